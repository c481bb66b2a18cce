#include "products/U_ProdutosDetalheComposicaoCertificado.h"

#include "framework/kit/builder.h"
#include "platform/db/datasource.h"
#include "products/U_ProdutosDetalhe.h"

TF_ProdutosDetalheComposicaoCertificado* F_ProdutosDetalheComposicaoCertificado = nullptr;

namespace {

// The detail form's data source over the dataset, where the dialog's controls are bound.
TDataSource* FonteDoDetalhe(TDataSet* dataset) {
    if (!F_ProdutosDetalhe || !dataset) return nullptr;
    for (int i = 0; i < F_ProdutosDetalhe->ComponentCount(); ++i)
        if (auto* d = dynamic_cast<TDataSource*>(F_ProdutosDetalhe->Components(i)); d && d->DataSet() == dataset)
            return d;
    return nullptr;
}

}  // namespace

TF_ProdutosDetalheComposicaoCertificado::TF_ProdutosDetalheComposicaoCertificado(TComponent* AOwner)
    : TF_DetailGrid2(AOwner) {
    using kit::Make;
    SetName("F_ProdutosDetalheComposicaoCertificado");
    Caption = "Detalhes da Composição do Certificado e Guia de Trânsito";
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit1 = Make<TDBEdit>(*this, "DBEdit1", Panel1, {.TabStop = true}, [](TDBEdit& e) {
        e.SetDataField("DESCRICAO");
        e.CharCase = ecUpperCase;
    });
    Label1 = Make<TLabel>(*this, "Label1", Panel1, {.Caption = "Descrição"},
                          [this](TLabel& l) { l.FocusControl = DBEdit1; });
    DBEdit2 =
        Make<TDBEdit>(*this, "DBEdit2", Panel1, {.TabStop = true}, [](TDBEdit& e) { e.SetDataField("QUANTIDADE"); });
    Label2 = Make<TLabel>(*this, "Label2", Panel1, {.Caption = "Quantidade"},
                          [this](TLabel& l) { l.FocusControl = DBEdit2; });
    DBEdit3 =
        Make<TDBEdit>(*this, "DBEdit3", Panel1, {.TabStop = true}, [](TDBEdit& e) { e.SetDataField("PERCENTUAL"); });
    Label3 = Make<TLabel>(*this, "Label3", Panel1, {.Caption = "%"}, [this](TLabel& l) { l.FocusControl = DBEdit3; });
}

TF_ProdutosDetalheComposicaoCertificado::~TF_ProdutosDetalheComposicaoCertificado() {
    if (F_ProdutosDetalheComposicaoCertificado == this) F_ProdutosDetalheComposicaoCertificado = nullptr;
}

void TF_ProdutosDetalheComposicaoCertificado::FormShow(TObject* Sender) {
    TDataSource* fonte = FonteDoDetalhe(MainTable.get());
    for (TDBEdit* e : {DBEdit1, DBEdit2, DBEdit3}) e->SetDataSource(fonte);
    TQuery* linha = MainTable.get();
    porcentagem_anterior = linha && linha->State() != dsInsert ? linha->FieldByName("PERCENTUAL")->AsFloat() : 0;
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
}
