#include "products/U_ProdutosDetalheConversaoUnidade.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"
#include "products/pesquisa_codigo.h"

TF_ProdutosDetalheConversaoUnidade* F_ProdutosDetalheConversaoUnidade = nullptr;

TF_ProdutosDetalheConversaoUnidade::TF_ProdutosDetalheConversaoUnidade(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalheConversaoUnidade;
    SetName("F_ProdutosDetalheConversaoUnidade");
    Caption = "Detalhes Conversão Unidade Medida";
    TDataSource* d = F_ProdutosDetalhe ? F_ProdutosDetalhe->DS_Conversao_Unidade : nullptr;
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit11 =
        kit::Field<TDBEdit>(*this, "DBEdit11", Panel1, d, "UNIDADE_MEDIDA_CONVERSAO",
                            {.OnExit = On(this, &S::DBEdit11Exit)}, [](TDBEdit& e) { e.CharCase = ecUpperCase; });
    Label1 = kit::Label(*this, "Label1", Panel1, "Unidade Compra", DBEdit11);
    b_unidade = Make<TSpeedButton>(*this, "b_unidade", Panel1,
                                   {.Hint = "Pesquisa Unidade Medida", .OnClick = On(this, &S::b_unidadeClick)});
    DBText1 = kit::Field<TDBText>(*this, "DBText1", Panel1, d, "UNIDADE_MEDIDA");
    DBEdit1 = kit::Field<TDBEdit>(*this, "DBEdit1", Panel1, d, "FATOR_CONVERSAO");
    Label2 = kit::Label(*this, "Label2", Panel1, "Fator Conversão", DBEdit1);
    DBCheckBox1 = kit::Check(*this, "DBCheckBox1", Panel1, d, "UNIDADE_DEFAULT", {.Caption = "Padrão"});
    kit::SearchKey(DBEdit11, b_unidade);
}

TF_ProdutosDetalheConversaoUnidade::~TF_ProdutosDetalheConversaoUnidade() {
    if (F_ProdutosDetalheConversaoUnidade == this) F_ProdutosDetalheConversaoUnidade = nullptr;
}

// The conversion of the product's own unit is fixed; any other unit may be chosen and converted.
void TF_ProdutosDetalheConversaoUnidade::FormShow(TObject* Sender) {
    TQuery* linha = MainTable.get();
    const bool outra = !linha || linha->FieldByName("UNIDADE_MEDIDA_CONVERSAO")->AsString() !=
                                     produtos_detalhe::Texto("CODIGO_UNIDADE_MEDIDA");
    for (TDBEdit* e : {DBEdit1, DBEdit11}) {
        e->SetEnabled(outra);
        e->Color = outra ? clWindow : clMenu;
    }
    b_unidade->SetEnabled(outra);
    FirstTabField = DBEdit11;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::B_NovoClick(TObject* Sender) {
    VerificaPadrao();
    TF_DetailGrid2::B_NovoClick(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::B_GravaClick(TObject* Sender) {
    VerificaPadrao();
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_ProdutosDetalheConversaoUnidade::VerificaPadrao() {
    if (!DBCheckBox1->Checked()) return;
    auto q = kit::CallQuery(
        {"select /*PRG# 1733*/ 1 from KORVA_MAT.Conversao_Unidade", " where codigo_material = :codigo_material",
         "   and unidade_medida_conversao <> :unidade_medida_conversao", "   and unidade_default = 1"});
    q->ParamByName("codigo_material")->SetValue(produtos_detalhe::CampoProduto("codigo_material")->Value());
    q->ParamByName("unidade_medida_conversao")
        ->SetAsString(DBEdit11->DataSource()->DataSet()->FieldByName("UNIDADE_MEDIDA_CONVERSAO")->AsString());
    q->Open();
    if (q->IsEmpty()) return;
    MessageDlg("Já existe uma outra unidade conversão marcada como default !", mtError, mbOK);
    if (DBCheckBox1->CanFocus()) DBCheckBox1->SetFocus();
    Abort();
}

void TF_ProdutosDetalheConversaoUnidade::DBEdit11Exit(TObject*) {
    TDataSet* linha = DBEdit11->DataSource()->DataSet();
    EscreveCampo(linha->FieldByName("UNIDADE_MEDIDA"),
                 BuscaCodigo("Korva_Mat.Unidade_Medida", "descricao", "codigo_unidade_medida",
                             linha->FieldByName("UNIDADE_MEDIDA_CONVERSAO")->Value()));
}

void TF_ProdutosDetalheConversaoUnidade::b_unidadeClick(TObject*) {
    PesquisaCodigo(DBEdit11,
                   {"select /*PRG# 1733*/ descricao \"Descrição\", codigo_unidade_medida \"Código\"",
                    "  from korva_mat.unidade_medida"},
                   2, false);
}
