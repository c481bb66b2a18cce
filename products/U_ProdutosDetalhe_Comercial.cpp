#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosCodigoBarras.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheGuiaEan13.h"
#include "products/U_ProdutosDetalhe_Comum.h"

using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

// The commercial page: dispatch, composition, the GTIN rows and the similar products.
void TF_ProdutosDetalhe::CriaComercial() {
    using kit::Make;
    TDataSource* p = FonteProduto();
    TabComercial = kit::Sheet(*this, "TabComercial", PageControl2, "Comercial");
    pgProdutosComercial = Make<TPageControl>(*this, "pgProdutosComercial", TabComercial, {.Align = alClient});
    tabExpedicao = kit::Sheet(*this, "tabExpedicao", pgProdutosComercial, "Expedição");
    DBCheckBox10 = kit::Check(*this, "DBCheckBox10", tabExpedicao, p, "PERMITE_PEDIDO_SEM_LEITOR",
                              {.Caption = "Permite Pedido Manual"});
    tabComposicao = kit::Sheet(*this, "tabComposicao", pgProdutosComercial, "Composição");
    tabGtin = kit::Sheet(*this, "tabGtin", pgProdutosComercial, "GTIN");
    Panel28 = Make<TPanel>(*this, "Panel28", tabGtin, {.Align = alTop});
    DBEdit2 = kit::Field<TDBEdit>(*this, "DBEdit2", Panel28, p, "CODIGO_BARRA");
    lblCodigoBarra = kit::Label(*this, "lblCodigoBarra", Panel28, "Código Barras Principal", DBEdit2);
    pnlBotaoGTIN = Make<TPanel>(*this, "pnlBotaoGTIN", tabGtin, {.Align = alTop});
    cxGridGtin = Make<TcxGrid>(*this, "cxGridGtin", tabGtin, {.Align = alClient});
    cxGridDBTableViewGtin = Make<TcxGridDBTableView>(*this, "cxGridDBTableViewGtin");
    cxGridDBTableViewGtin->SetParent(cxGridGtin);
    tabSimilares = kit::Sheet(*this, "tabSimilares", pgProdutosComercial, "Similares");
}

// The GTIN rows and the bar-code components.
void TF_ProdutosDetalhe::CriaCodigos() {
    Q_EAN13 = kit::Query(*this, "Q_EAN13",
                         {"SELECT /*PRG# 1737*/ E.ID_PRODUTO_EAN, E.SEQUENCIAL_PRODUTO, E.CODIGO_EMPRESA, E.EMPRESA,",
                          "       E.CODIGO_EAN, NVL(E.PADRAO, 'UI') PADRAO,",
                          "       DECODE(E.PADRAO, '8', 'GTIN-8', '12', 'GTIN-12', '13', 'GTIN-13', '14', 'GTIN-14',",
                          "              'Uso Interno') DESCRICAO_PADRAO", "  FROM KORVA_VEN.PRODUTO_EAN E",
                          " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    DSQ_EAN13 = kit::Source(*this, "DSQ_EAN13", Q_EAN13);
    cxGridDBTableViewGtin->DataController.DataSource = DSQ_EAN13;
    CriaCodigosBarras();
}

void TF_ProdutosDetalhe::CriaCodigosBarras() {
    using kit::Make, kit::On;
    btnAddGtin = Make<TSpeedButton>(
        *this, "btnAddGtin", pnlBotaoGTIN,
        {.Caption = "Adiciona", .Hint = "Adiciona GTIN", .OnClick = On(this, &TF_ProdutosDetalhe::btnAddGtinClick)});
    btnAlteraGtin = Make<TSpeedButton>(
        *this, "btnAlteraGtin", pnlBotaoGTIN,
        {.Caption = "Modifica", .Hint = "Modifica GTIN", .OnClick = On(this, &TF_ProdutosDetalhe::btnAlteraGtinClick)});
    btnExcluiGtin = Make<TSpeedButton>(
        *this, "btnExcluiGtin", pnlBotaoGTIN,
        {.Caption = "Exclui", .Hint = "Exclui GTIN", .OnClick = On(this, &TF_ProdutosDetalhe::btnExcluiGtinClick)});
    PopupMenuGtin = Make<TPopupMenu>(*this, "PopupMenuGtin");
    Adiciona6 = Make<TMenuItem>(
        *this, "Adiciona6", PopupMenuGtin,
        {.Caption = "Adiciona", .ShortCut = "Ins", .OnClick = On(this, &TF_ProdutosDetalhe::Adiciona6Click)});
    Modifica5 = Make<TMenuItem>(
        *this, "Modifica5", PopupMenuGtin,
        {.Caption = "Modifica", .ShortCut = "Enter", .OnClick = On(this, &TF_ProdutosDetalhe::Modifica5Click)});
    Exclui6 = Make<TMenuItem>(
        *this, "Exclui6", PopupMenuGtin,
        {.Caption = "Exclui", .ShortCut = "Ctrl+D", .OnClick = On(this, &TF_ProdutosDetalhe::Exclui6Click)});
    cxGridGtin->PopupMenu = PopupMenuGtin;
    // The rows are kept through the GTIN dialog, whose save checks them; the grid only shows them.
    cxGridDBTableViewGtin->OptionsData.Editing = false;
    kit::ViewColumn(this, cxGridDBTableViewGtin, "CODIGO_EMPRESA", "Código Empresa", 90);
    kit::ViewColumn(this, cxGridDBTableViewGtin, "CODIGO_EAN", "Código Barras", 140);
    kit::ViewColumn(this, cxGridDBTableViewGtin, "EMPRESA", "Empresa", 250);
    kit::ViewColumn(this, cxGridDBTableViewGtin, "DESCRICAO_PADRAO", "Padrão", 100);

    Q_EAN13->SetCachedUpdates(true);
    Upd_EAN13 = Make<TUpdateSQL>(*this, "Upd_EAN13", {}, [](TUpdateSQL& u) {
        for (const char* l :
             {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.PRODUTO_EAN",
              "  (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EMPRESA, EMPRESA, CODIGO_EAN, PADRAO)", "VALUES",
              "  (:ID_PRODUTO_EAN, :SEQUENCIAL_PRODUTO, :CODIGO_EMPRESA, :EMPRESA, :CODIGO_EAN, :PADRAO)"})
            u.InsertSQL().Add(l);
        for (const char* l :
             {"UPDATE /*PRG# 1737*/ KORVA_VEN.PRODUTO_EAN", "   SET ID_PRODUTO_EAN = :ID_PRODUTO_EAN,",
              "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,", "       CODIGO_EMPRESA = :CODIGO_EMPRESA,",
              "       EMPRESA = :EMPRESA,", "       CODIGO_EAN = :CODIGO_EAN,", "       PADRAO = :PADRAO",
              " WHERE ID_PRODUTO_EAN = :OLD_ID_PRODUTO_EAN"})
            u.ModifySQL().Add(l);
        for (const char* l :
             {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.PRODUTO_EAN", " WHERE ID_PRODUTO_EAN = :OLD_ID_PRODUTO_EAN"})
            u.DeleteSQL().Add(l);
    });
    Q_EAN13->SetUpdateObject(Upd_EAN13);
    Q_EAN13->AfterInsert = On(this, &TF_ProdutosDetalhe::Q_EAN13AfterInsert);
    Q_EAN13->BeforePost = On(this, &TF_ProdutosDetalhe::Q_EAN13BeforePost);

    Q_PadraoCodBar =
        kit::Query(*this, "Q_PadraoCodBar",
                   {"SELECT /*PRG# 1737*/ E.ID_PRODUTO_EAN, E.CODIGO_EAN,",
                    "       DECODE(E.PADRAO, '8', 'GTIN-8', '12', 'GTIN-12', '13', 'GTIN-13', '14', 'GTIN-14',",
                    "              'Uso Interno') DESCRICAO_PADRAO,", "       E.CODIGO_EMPRESA, E.EMPRESA",
                    "  FROM KORVA_VEN.PRODUTO_EAN E", " WHERE E.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                    "   AND E.PADRAO <> 'UI'"});
    DSQ_PadraoCodBar =
        Make<TDataSource>(*this, "DSQ_PadraoCodBar", {}, [this](TDataSource& d) { d.SetDataSet(Q_PadraoCodBar); });
    comboCodigoBarras->Properties.SetListSource(DSQ_PadraoCodBar);
    comboCodigoBarras->Properties.SetKeyFieldNames("ID_PRODUTO_EAN");
    for (const char* c : {"DESCRICAO_PADRAO", "ID_PRODUTO_EAN", "CODIGO_EAN", "EMPRESA"})
        comboCodigoBarras->Properties.AddListColumn(c);
    comboCodigoBarras->Properties.OnInitPopup = On(this, &TF_ProdutosDetalhe::comboCodigoBarrasPropertiesInitPopup);
}

void TF_ProdutosDetalhe::GeraCodigoBarras() {
    const Variant valida = RetornaConfiguracao("VALIDAR_EAN_PRODUTO");
    if (VarIsNull(valida) || valida.AsDouble() != 1) return;
    TQuery* r = Registro();
    // Only a product being edited takes a bar code; one that is only looked at keeps what it has.
    if (!r || !r->Active() || !IsEditState(r->State())) return;
    if (!r->FieldByName("CODIGO_BARRA")->IsNull() && r->State() != dsInsert) return;
    const double codigo = r->FieldByName("CODIGO_PRODUTO")->AsFloat();
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1737*/ * FROM KORVA_MAT.EAN_HOMOLOGADO EH");
    q->SQL().Add(" WHERE EH.FAIXA_PRODUTO_INICIAL <= :CODIGO_PRODUTO");
    q->SQL().Add("   AND EH.FAIXA_PRODUTO_FINAL   >= :CODIGO_PRODUTO");
    q->ParamByName("CODIGO_PRODUTO")->SetAsFloat(codigo);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Contrato EAN não encontrado para o código do produto!", mtInformation, mbOK);
        TDBEdit* foco = DBEdit1->Enabled() ? DBEdit1 : DBEdit8;
        if (foco->CanFocus()) foco->SetFocus();
        Abort();
    }
    const std::string base = BaseCodigoBarras(q->FieldByName("CONTRATO")->AsString(), codigo);
    r->FieldByName("CODIGO_BARRA")->SetAsString(base + RetornaDigitoCodigoBarras(13, base));
}

std::string TF_ProdutosDetalhe::RetornaDigitoCodigoBarras(int tipo, const std::string& codigo) {
    auto q = kit::CallQuery();
    q->SQL().Add("SELECT /*PRG# 1737*/ KORVA.GERA_DIGITO_BARCODE(:P_TIPO, :P_BARCODE) DIGITO FROM DUAL");
    q->ParamByName("P_TIPO")->SetAsInteger(tipo);
    q->ParamByName("P_BARCODE")->SetAsString(codigo);
    q->Open();
    return q->FieldByName("DIGITO")->AsString();
}

void TF_ProdutosDetalhe::Q_EAN13AfterInsert(TDataSet*) {
    Q_EAN13->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_EAN13->FieldByName("ID_PRODUTO_EAN")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_Produto_EAN"));
    Q_EAN13->FieldByName("PADRAO")->SetAsString("UI");
}

void TF_ProdutosDetalhe::Q_EAN13BeforePost(TDataSet*) {
    const std::string recusa =
        RecusaGtin(Q_EAN13->FieldByName("PADRAO")->AsString(), Trim(Q_EAN13->FieldByName("CODIGO_EAN")->AsString()));
    if (!recusa.empty()) {
        MessageDlg(recusa, mtError, mbOK);
        Abort();
    }
    TField* codigo = Q_EAN13->FieldByName("CODIGO_EAN");
    produtos_detalhe::RecusaTextoLongo(codigo->AsString(), codigo->Size(), codigo->Size(), "Código Barras",
                                       F_ProdutosDetalheGuiaEan13 ? F_ProdutosDetalheGuiaEan13->DBEdit3 : nullptr);
    if (F_ProdutosDetalheGuiaEan13 && F_ProdutosDetalheGuiaEan13->Q_padrao->Active())
        Q_EAN13->FieldByName("DESCRICAO_PADRAO")->SetAsString(F_ProdutosDetalheGuiaEan13->DescricaoPadraoEscolhido());
}

void TF_ProdutosDetalhe::btnAddGtinClick(TObject*) {
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheGuiaEan13->NovoRegistro(Q_EAN13);
}

void TF_ProdutosDetalhe::btnAlteraGtinClick(TObject*) {
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheGuiaEan13->AlteraRegistro(Q_EAN13);
}

void TF_ProdutosDetalhe::btnExcluiGtinClick(TObject*) {
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheGuiaEan13->ExcluiGtin(Q_EAN13);
}

void TF_ProdutosDetalhe::Adiciona6Click(TObject*) {
    ClicaSeHabilitado(btnAddGtin);
}

void TF_ProdutosDetalhe::Modifica5Click(TObject*) {
    ClicaSeHabilitado(btnAlteraGtin);
}

void TF_ProdutosDetalhe::Exclui6Click(TObject*) {
    ClicaSeHabilitado(btnExcluiGtin);
}

void TF_ProdutosDetalhe::comboCodigoBarrasPropertiesInitPopup(TObject*) {
    if (rgFormaExpedicao->ItemIndex() != 3) return;
    Q_PadraoCodBar->Close();
    Q_PadraoCodBar->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(Registro()->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_PadraoCodBar->Open();
}
