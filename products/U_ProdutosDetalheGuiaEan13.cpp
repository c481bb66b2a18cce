#include "products/U_ProdutosDetalheGuiaEan13.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/pesquisa_codigo.h"

TF_ProdutosDetalheGuiaEan13* F_ProdutosDetalheGuiaEan13 = nullptr;

TF_ProdutosDetalheGuiaEan13::TF_ProdutosDetalheGuiaEan13(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    using kit::Make, kit::On;
    SetName("F_ProdutosDetalheGuiaEan13");
    Caption = "Detalhes GTIN";
    TDataSource* ean = F_ProdutosDetalhe ? F_ProdutosDetalhe->DSQ_EAN13 : nullptr;
    auto liga = [ean](const char* campo) {
        return [ean, campo](TDBEdit& e) {
            e.SetDataSource(ean);
            e.SetDataField(campo);
        };
    };

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alClient});
    DBEdit1 = Make<TDBEdit>(*this, "DBEdit1", Panel1,
                            {.TabStop = true,
                             .OnExit = On(this, &TF_ProdutosDetalheGuiaEan13::DBEdit1Exit),
                             .OnKeyDown = On(this, &TF_ProdutosDetalheGuiaEan13::DBEdit1KeyDown)},
                            liga("CODIGO_EMPRESA"));
    Label1 = Make<TLabel>(*this, "Label1", Panel1, {.Caption = "Código Empresa"},
                          [this](TLabel& l) { l.FocusControl = DBEdit1; });
    b_idioma = Make<TSpeedButton>(
        *this, "b_idioma", Panel1,
        {.Hint = "Pesquisa Empresa", .OnClick = On(this, &TF_ProdutosDetalheGuiaEan13::b_idiomaClick)});
    Label4 = Make<TLabel>(*this, "Label4", Panel1, {.Caption = ""});
    DBEdit2 = Make<TDBEdit>(*this, "DBEdit2", Panel1, {.TabStop = true}, liga("EMPRESA"));
    Label2 =
        Make<TLabel>(*this, "Label2", Panel1, {.Caption = "Empresa"}, [this](TLabel& l) { l.FocusControl = DBEdit2; });
    DBEdit3 = Make<TDBEdit>(*this, "DBEdit3", Panel1,
                            {.TabStop = true, .OnKeyPress = On(this, &TF_ProdutosDetalheGuiaEan13::DBEdit3KeyPress)},
                            liga("CODIGO_EAN"));
    Label3 = Make<TLabel>(*this, "Label3", Panel1, {.Caption = "Código Barras"},
                          [this](TLabel& l) { l.FocusControl = DBEdit3; });
    Q_padrao = kit::Query(
        *this, "Q_padrao",
        {"SELECT '8' CODIGO, 'GTIN-08' DESCRICAO FROM DUAL UNION ALL", "SELECT '12', 'GTIN-12' FROM DUAL UNION ALL",
         "SELECT '13', 'GTIN-13' FROM DUAL UNION ALL", "SELECT '14', 'GTIN-14' FROM DUAL UNION ALL",
         "SELECT 'UI', 'Uso Interno' FROM DUAL", "ORDER BY 2"});
    DS_padrao = Make<TDataSource>(*this, "DS_padrao", {}, [this](TDataSource& d) { d.SetDataSet(Q_padrao); });
    cmbPadrao =
        Make<TDBLookupComboBox>(*this, "cmbPadrao", Panel1, {.TabStop = true}, [this, ean](TDBLookupComboBox& c) {
            c.SetDataSource(ean);
            c.SetDataField("PADRAO");
            c.SetListSource(DS_padrao);
            c.KeyField = "CODIGO";
            c.ListField = "DESCRICAO";
        });
    Label5 =
        Make<TLabel>(*this, "Label5", Panel1, {.Caption = "Padrão"}, [this](TLabel& l) { l.FocusControl = cmbPadrao; });
}

TF_ProdutosDetalheGuiaEan13::~TF_ProdutosDetalheGuiaEan13() {
    if (F_ProdutosDetalheGuiaEan13 == this) F_ProdutosDetalheGuiaEan13 = nullptr;
}

void TF_ProdutosDetalheGuiaEan13::FormShow(TObject* Sender) {
    DBEdit1Exit(DBEdit1);
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    Q_padrao->Close();
    Q_padrao->Open();
}

void TF_ProdutosDetalheGuiaEan13::DBEdit1Exit(TObject*) {
    const std::string empresa = Trim(DBEdit1->Text());
    if (!empresa.empty())
        Label4->Caption =
            VarToStr(RetornaCampo("KORVA_FIS.Empresa", "Razao_Social", "Codigo_empresa", "", Variant(empresa)));
    TQuery* ean = MainTable.get();
    if (!ean || ean->State() != dsInsert) return;
    TField* codigo_ean = ean->FieldByName("CODIGO_EAN");
    // A code the user already typed stays; only an empty one takes the product's bar code.
    if (!codigo_ean->IsNull()) return;
    const Variant barra = F_Produtos->Q_Produto->FieldByName("CODIGO_BARRA")->Value();
    auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ 1 FROM KORVA_VEN.PRODUTO_EAN E",
                             " WHERE E.CODIGO_EAN = :CODIGO_EAN AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    q->ParamByName("CODIGO_EAN")->SetValue(barra);
    q->ParamByName("CODIGO_EMPRESA")->SetValue(ean->FieldByName("CODIGO_EMPRESA")->Value());
    q->Open();
    if (q->IsEmpty()) codigo_ean->SetValue(barra);
}

void TF_ProdutosDetalheGuiaEan13::DBEdit1KeyDown(TObject*, WORD& Key, TShiftState) {
    if (Key == VK_F3) b_idioma->Click();
}

void TF_ProdutosDetalheGuiaEan13::b_idiomaClick(TObject*) {
    PesquisaCodigo(DBEdit1,
                   {"SELECT /*PRG# 1737*/ codigo_empresa \"Codigo\", razao_social \"Razão social\"",
                    "  FROM korva_fis.empresa", " WHERE razao_social LIKE :WordSearch"},
                   1);
}

bool TF_ProdutosDetalheGuiaEan13::PosicionaPadrao() {
    if (!Q_padrao->Active()) return false;
    const Variant escolhido = cmbPadrao->KeyValue();
    return !VarIsNull(escolhido) && Q_padrao->Locate("CODIGO", escolhido);
}

std::string TF_ProdutosDetalheGuiaEan13::DescricaoPadraoEscolhido() {
    PosicionaPadrao();
    return Q_padrao->FieldByName("DESCRICAO")->AsString();
}

void TF_ProdutosDetalheGuiaEan13::DBEdit3KeyPress(TObject*, char32_t& Key) {
    PosicionaPadrao();
    if (Q_padrao->Active() && Q_padrao->FieldByName("CODIGO")->AsString() == "UI") return;
    if ((Key >= U'0' && Key <= U'9') || Key == VK_BACK) return;
    Key = 0;
}

void TF_ProdutosDetalheGuiaEan13::ExcluiGtin(TQuery* linhas) {
    TQuery* produto = F_Produtos->Q_Produto;
    const Variant sequencial = produto->FieldByName("SEQUENCIAL_PRODUTO")->Value();
    const Variant id = linhas->FieldByName("ID_PRODUTO_EAN")->Value();
    bool soltou = false;
    OnCommit = [&](int operacao) {
        if (operacao != kit::kDeleteOperation) return;
        auto q =
            kit::CallQuery({"UPDATE /*PRG# 1737*/ KORVA_VEN.PRODUTO SET ID_PRODUTO_EAN = NULL",
                            " WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND ID_PRODUTO_EAN = :ID_PRODUTO_EAN"});
        q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
        q->ParamByName("ID_PRODUTO_EAN")->SetValue(id);
        q->ExecSQL();
        soltou = q->RowsAffected() > 0;
    };
    struct Restaura {
        TF_ProdutosDetalheGuiaEan13* dialogo;
        ~Restaura() {
            dialogo->OnCommit = [](int) {};
        }
    } restaura{this};
    ExcluiRegistro(linhas);
    TField* saida = produto->FieldByName("ID_PRODUTO_EAN");
    if (soltou && IsEditState(produto->State()) && saida->Value() == id) saida->Clear();
}
