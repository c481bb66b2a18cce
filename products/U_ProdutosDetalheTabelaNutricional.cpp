#include "products/U_ProdutosDetalheTabelaNutricional.h"

#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "products/U_ProdutosDetalhe.h"

TF_ProdutosDetalheTabelaNutricional* F_ProdutosDetalheTabelaNutricional = nullptr;

TF_ProdutosDetalheTabelaNutricional::TF_ProdutosDetalheTabelaNutricional(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make;
    SetName("F_ProdutosDetalheTabelaNutricional");
    Caption = "Detalhes da Tabela Nutricional";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Tabela_Nutricional : nullptr;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    // The code is given when the line is added; it is only shown.
    DBEdit4 = kit::Field<TDBEdit>(*this, "DBEdit4", Panel1, d, "CODIGO", {.TabStop = false}, [](TDBEdit& e) {
        e.ReadOnly = true;
        e.Color = clBtnFace;
    });
    Label4 = kit::Label(*this, "Label4", Panel1, "Código", DBEdit4);
    DBEdit1 = kit::Field<TDBEdit>(*this, "DBEdit1", Panel1, d, "DESCRICAO");
    Label1 = kit::Label(*this, "Label1", Panel1, "Descrição", DBEdit1);
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel1, d, "QUANTIDADE");
    Label2 = kit::Label(*this, "Label2", Panel1, "Quantidade", DBEdit2);
    DBEdit3 = kit::Field<TDBEdit>(*this, "DBEdit3", Panel1, d, "PERCENTUAL_DIARIO");
    Label3 = kit::Label(*this, "Label3", Panel1, "Percentual Diário", DBEdit3);
}

TF_ProdutosDetalheTabelaNutricional::~TF_ProdutosDetalheTabelaNutricional() {
    if (F_ProdutosDetalheTabelaNutricional == this) F_ProdutosDetalheTabelaNutricional = nullptr;
}

void TF_ProdutosDetalheTabelaNutricional::FormShow(TObject* Sender) {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
}
