/*
 * Builds the fiscal page of the product form and answers its events. CriaFiscal makes the tabs and
 * the first fields, and CriaBuscasFiscais then adds the search buttons and remaining fields to
 * them. CriaComposicaoCertificado fills the certificate tab with a grid over its own query. On the
 * look-ups, a search button that returns a choice runs the matching exit handler, so typing a code
 * and picking one end in the same refresh of description and id on the product record. Certificate
 * rows are changed through a dialog, and the query's events give a new row its keys and check the
 * percentage total before a post.
 */
#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosPesquisa.h"

using produtos_detalhe::BuscaCadastro;
using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Registro;

// The fiscal page: invoicing, EFD, certificate and fuel.
void TF_ProdutosDetalhe::CriaFiscal() {
    using kit::Make, kit::On;
    // The data-aware controls made here share this one source, so they show and edit the same
    // product record. PageControl2 must exist already, since the fiscal tab is placed on it.
    TDataSource* p = FonteProduto();
    tabFiscal = kit::Sheet(*this, "tabFiscal", PageControl2, "Fiscal");
    // A second page control nested inside the fiscal tab; the invoicing, EFD, certificate and fuel
    // sheets hang from this one and not from PageControl2.
    PageControl1 = Make<TPageControl>(*this, "PageControl1", tabFiscal, {.Align = alClient});
    tabFaturamento = kit::Sheet(*this, "tabFaturamento", PageControl1, "Faturamento");
    Panel14 = Make<TPanel>(*this, "Panel14", tabFaturamento, {.Align = alTop});
    DBEdit16 = kit::Field<TDBEdit>(*this, "DBEdit16", Panel14, p, "CODIGO_CLASSIFICACAO_FISCAL");
    DBEdit16->OnExit = On(this, &TF_ProdutosDetalhe::DBEdit16Exit);
    lblClassificacao = kit::Label(*this, "lblClassificacao", Panel14, "Classificação Fiscal", DBEdit16);
    dbGrpICMS = kit::Field<TDBEdit>(*this, "dbGrpICMS", Panel14, p, "CODIGO_GRUPO_ICMS");
    lblGrupoICMS = kit::Label(*this, "lblGrupoICMS", Panel14, "Grupo ICMS", dbGrpICMS);
    DBText9 = kit::Field<TDBText>(*this, "DBText9", Panel14, p, "DESCRICAO_GRUPO_ICMS");
    DBCheckBox3 = kit::Check(*this, "DBCheckBox3", Panel14, p, "SUBSTITUICAO_PIS_COFINS",
                             {.Caption = "Sustituição Tributária PIS/COFINS "});
    DBCheckBox4 = kit::Check(*this, "DBCheckBox4", Panel14, p, "SUBSTITUICAO_RETENCAO",
                             {.Caption = "Sustituição Tributária Retenção "});
    DBCheckBox4->OnClick = On(this, &TF_ProdutosDetalhe::DBCheckBox4Click);
    DBEdit10 = kit::Field<TDBEdit>(*this, "DBEdit10", Panel14, p, "VALOR_UNITARIO_RETENCAO");
    lblValorUnitario = kit::Label(*this, "lblValorUnitario", Panel14, "Valor Unitário", DBEdit10);
    DBEdit11 = kit::Field<TDBEdit>(*this, "DBEdit11", Panel14, p, "ALIQUOTA_RETENCAO");
    lblAliquota = kit::Label(*this, "lblAliquota", Panel14, "Alíquota", DBEdit11);
    // The percent sign follows the rate and belongs to no edit of its own, hence the null. It is
    // still hidden and shown together with the rate by DBCheckBox4Click.
    lblPercentual = kit::Label(*this, "lblPercentual", Panel14, "%", nullptr);
    tabEFD = kit::Sheet(*this, "tabEFD", PageControl1, "EFD");
    edtEFDTipo = kit::Field<TDBEdit>(*this, "edtEFDTipo", tabEFD, p, "CODIGO_TIPO_EFD");
    lblEFDTipo = kit::Label(*this, "lblEFDTipo", tabEFD, "Tipo Item", edtEFDTipo);
    tabCertificado = kit::Sheet(*this, "tabCertificado", PageControl1, "Certificado e Guia de Trânsito");
    // Kept apart from the button panel because DBEdit16Exit hides this panel alone: the
    // certificate's description disappears while the composition buttons and grid stay.
    Panel4 = Make<TPanel>(*this, "Panel4", tabCertificado, {.Align = alTop});
    DBEdit27 = kit::Field<TDBEdit>(*this, "DBEdit27", Panel4, p, "DESCRICAO_CERTIFICADO");
    pnlBotaoCertificadoGuiaTransito =
        Make<TPanel>(*this, "pnlBotaoCertificadoGuiaTransito", tabCertificado, {.Align = alTop});
    tabCombustivel = kit::Sheet(*this, "tabCombustivel", PageControl1, "Combustível");
}

// The fiscal classification's, ICMS group's and EFD codes' look-ups and the fields beside them, made after
// the pages as the resource has them.
void TF_ProdutosDetalhe::CriaBuscasFiscais() {
    using kit::Make, kit::On;
    // CriaFiscal must have run before this point: Panel14, Panel4, tabEFD and the edits DBEdit16,
    // dbGrpICMS, edtEFDTipo and DBEdit27 are used below without being created here.
    TDataSource* p = FonteProduto();
    B_Classificacao = Make<TSpeedButton>(*this, "B_Classificacao", Panel14,
                                         {.OnClick = On(this, &TF_ProdutosDetalhe::B_ClassificacaoClick)});
    DBText3 = kit::Field<TDBText>(*this, "DBText3", Panel14, p, "DESCRICAO_CLASSIFICACAO");
    DBText11 = kit::Field<TDBText>(*this, "DBText11", Panel14, p, "CODIGO_NCM");
    lblNCM = kit::Label(*this, "lblNCM", Panel14, "Código NCM", DBText11);
    DBCheckBox2 = kit::Check(*this, "DBCheckBox2", Panel14, p, "DESTACA_IPI_BASE_CALCULO_ICMS",
                             {.Caption = "Destaca IPI Base de Cálculo Imposto"});
    B_ICMS = Make<TSpeedButton>(*this, "B_ICMS", Panel14, {.OnClick = On(this, &TF_ProdutosDetalhe::B_ICMSClick)});
    // This handler is attached here and not where the edit is made, so until this method has run,
    // leaving the ICMS group does not refresh its description.
    dbGrpICMS->OnExit = On(this, &TF_ProdutosDetalhe::dbGrpICMSExit);
    DBCheckBox5 = kit::Check(*this, "DBCheckBox5", Panel14, p, "DESCONTA_DIFERENCA_ICMS",
                             {.Caption = "Permite Desconto Diferença ICMS "});
    DBCheckBox5->OnClick = On(this, &TF_ProdutosDetalhe::DBCheckBox4Click);
    cbkPapelImune = kit::Check(*this, "cbkPapelImune", Panel14, p, "PAPEL_IMUNE", {.Caption = "Papel Imune"});
    edtNumeroRecopi = kit::Field<TDBEdit>(*this, "edtNumeroRecopi", Panel14, p, "NUMERO_RECOPI");
    lblNumeroRecopi = kit::Label(*this, "lblNumeroRecopi", Panel14, "Número RECOPI", edtNumeroRecopi);

    edtEFDTipo->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDTipoExit);
    btnEFDTipo =
        Make<TSpeedButton>(*this, "btnEFDTipo", tabEFD, {.OnClick = On(this, &TF_ProdutosDetalhe::btnEFDTipoClick)});
    txtEFDTipo = kit::Field<TDBText>(*this, "txtEFDTipo", tabEFD, p, "DESC_TIPO_EFD");
    edtEFDGenero = kit::Field<TDBEdit>(*this, "edtEFDGenero", tabEFD, p, "CODIGO_GENERO");
    edtEFDGenero->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDGeneroExit);
    lblEFDGenero = kit::Label(*this, "lblEFDGenero", tabEFD, "Gênero", edtEFDGenero);
    btnEFDGenero = Make<TSpeedButton>(*this, "btnEFDGenero", tabEFD,
                                      {.OnClick = On(this, &TF_ProdutosDetalhe::btnEFDGeneroClick)});
    txtEFDGenero = kit::Field<TDBText>(*this, "txtEFDGenero", tabEFD, p, "DESC_GENERO");
    // CODIGO_CLASSIFICACAO is the product's item classification for this tab. It is a different
    // field from CODIGO_CLASSIFICACAO_FISCAL on the invoicing tab, although the fiscal
    // classification table names its own key column CODIGO_CLASSIFICACAO as well.
    edtEFDClassificacao = kit::Field<TDBEdit>(*this, "edtEFDClassificacao", tabEFD, p, "CODIGO_CLASSIFICACAO");
    edtEFDClassificacao->OnExit = On(this, &TF_ProdutosDetalhe::edtEFDClassificacaoExit);
    lblEFDClassificacao = kit::Label(*this, "lblEFDClassificacao", tabEFD, "Classificação", edtEFDClassificacao);
    btnEFDClassificacao = Make<TSpeedButton>(*this, "btnEFDClassificacao", tabEFD,
                                             {.OnClick = On(this, &TF_ProdutosDetalhe::btnEFDClassificacaoClick)});
    txtEFDClassificacao = kit::Field<TDBText>(*this, "txtEFDClassificacao", tabEFD, p, "DESC_CLASSIFICACAO");
    edtEFDCodigoEX = kit::Field<TDBEdit>(*this, "edtEFDCodigoEX", tabEFD, p, "CODIGO_EX_IPI");
    lblEFDCodigoEX = kit::Label(*this, "lblEFDCodigoEX", tabEFD, "Código EX", edtEFDCodigoEX);
    edtEFDCodigoServico = kit::Field<TDBEdit>(*this, "edtEFDCodigoServico", tabEFD, p, "CODIGO_LST");
    lblEFDCodigoServico = kit::Label(*this, "lblEFDCodigoServico", tabEFD, "Código do Serviço", edtEFDCodigoServico);
    edtEFDAliquotaICMS = kit::Field<TDBEdit>(*this, "edtEFDAliquotaICMS", tabEFD, p, "ALIQUOTA_ICMS_INTERNO");
    lblEFDAliquotaICMS = kit::Label(*this, "lblEFDAliquotaICMS", tabEFD, "Alíquota ICMS", edtEFDAliquotaICMS);
    lblDescricaoCertificado = kit::Label(*this, "lblDescricaoCertificado", Panel4, "Descrição Certificado", DBEdit27);
    // F3 presses the search button while it can be pressed, as on the identity codes.
    for (auto [edit, botao] :
         std::initializer_list<std::pair<TDBEdit*, TSpeedButton*>>{{DBEdit16, B_Classificacao},
                                                                   {dbGrpICMS, B_ICMS},
                                                                   {edtEFDTipo, btnEFDTipo},
                                                                   {edtEFDGenero, btnEFDGenero},
                                                                   {edtEFDClassificacao, btnEFDClassificacao}})
        kit::SearchKey(edit, botao);
}

// The exit handler is called by hand after a successful search, because the choice was made
// through the button and the description, id, NCM code and certificate panel must still follow the
// new code. When the search returns false, nothing is refreshed. The description is cut and
// upper-cased by the same expression DBEdit16Exit uses, so the list and the form show the same
// text.
void TF_ProdutosDetalhe::B_ClassificacaoClick(TObject*) {
    if (PesquisaCodigo2(DBEdit16, CampoProduto("CODIGO_CLASSIFICACAO_FISCAL"),
                        "SELECT /*PRG# 1737*/ codigo_classificacao \"Código\", codigo_ncm \"Código NCM\", "
                        "UPPER(substr(descricao,1,255)) \"Descrição\"   FROM KORVA_FIS.Classificacao_Fiscal ",
                        3))
        DBEdit16Exit(DBEdit16);
}

// Same pattern as the classification search, but through PesquisaCodigo, which takes the SQL as a
// list of lines. The description comes before the code in this list, the reverse of the EFD
// searches.
void TF_ProdutosDetalhe::B_ICMSClick(TObject*) {
    if (PesquisaCodigo(dbGrpICMS, CampoProduto("CODIGO_GRUPO_ICMS"),
                       {"SELECT /*PRG# 1737*/ descricao \"Descrição\", Codigo_Grupo_Icms \"Código\" ",
                        "FROM KORVA_VEN.Grupo_Icms"},
                       2, false))
        dbGrpICMSExit(dbGrpICMS);
}

// On a true result edtEFDTipoExit brings the description and ID_TIPO_ITEM_EFD into line with the
// chosen code.
void TF_ProdutosDetalhe::btnEFDTipoClick(TObject*) {
    if (PesquisaCodigo2(edtEFDTipo, CampoProduto("CODIGO_TIPO_EFD"),
                        "SELECT CODIGO_TIPO_EFD\"Código\", DESCRICAO \"Descrição\" FROM KORVA_FIS.TIPO_ITEM_EFD", 2))
        edtEFDTipoExit(edtEFDTipo);
}

// The list shows only the first 150 characters of a description, while edtEFDGeneroExit reads the
// whole column for the product.
void TF_ProdutosDetalhe::btnEFDGeneroClick(TObject*) {
    if (PesquisaCodigo2(edtEFDGenero, CampoProduto("CODIGO_GENERO"),
                        "SELECT CODIGO\"Código\", SUBSTR(DESCRICAO,1,150)\"Descrição\" FROM KORVA_FIS.GENERO_ITEM", 2))
        edtEFDGeneroExit(edtEFDGenero);
}

// The table's key column is CODIGO and the product's field is CODIGO_CLASSIFICACAO; the search
// works on the first and the edit on the second, so the two names must not be swapped.
void TF_ProdutosDetalhe::btnEFDClassificacaoClick(TObject*) {
    if (PesquisaCodigo2(edtEFDClassificacao, CampoProduto("CODIGO_CLASSIFICACAO"),
                        "SELECT CODIGO\"Código\", SUBSTR(DESCRICAO,1,150) \"Descrição\" FROM "
                        "KORVA_FIS.CLASSIFICACAO_ITEM_NFe",
                        2))
        edtEFDClassificacaoExit(edtEFDClassificacao);
}

// The arguments are the table, its key column, the product field holding the code, and then pairs
// of table column and product field. Here the group's description goes to the field DBText9 shows,
// and its sequential goes to the product along with it.
void TF_ProdutosDetalhe::dbGrpICMSExit(TObject*) {
    BuscaCadastro("KORVA_VEN.Grupo_Icms", "Codigo_Grupo_Icms", "CODIGO_GRUPO_ICMS",
                  {{"Descricao", "DESCRICAO_GRUPO_ICMS"}, {"SEQUENCIAL_GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS"}});
}

// Besides the description shown in txtEFDTipo, the row's id is carried to the product, so code and
// id change together. The exit handlers for genus and classification do the same with their own
// tables.
void TF_ProdutosDetalhe::edtEFDTipoExit(TObject*) {
    BuscaCadastro("KORVA_FIS.TIPO_ITEM_EFD", "CODIGO_TIPO_EFD", "CODIGO_TIPO_EFD",
                  {{"DESCRICAO", "DESC_TIPO_EFD"}, {"ID_TIPO_ITEM_EFD", "ID_TIPO_ITEM_EFD"}});
}

// In each pair the names differ by side: DESCRICAO is the table's column, DESC_GENERO the
// product's field bound to txtEFDGenero.
void TF_ProdutosDetalhe::edtEFDGeneroExit(TObject*) {
    BuscaCadastro("KORVA_FIS.GENERO_ITEM", "CODIGO", "CODIGO_GENERO",
                  {{"DESCRICAO", "DESC_GENERO"}, {"ID_GENERO_ITEM", "ID_GENERO_ITEM"}});
}

// Fills DESC_CLASSIFICACAO, shown by txtEFDClassificacao, and the id of the item classification.
// The fiscal classification has its own handler and fields.
void TF_ProdutosDetalhe::edtEFDClassificacaoExit(TObject*) {
    BuscaCadastro("KORVA_FIS.CLASSIFICACAO_ITEM_NFE", "CODIGO", "CODIGO_CLASSIFICACAO",
                  {{"DESCRICAO", "DESC_CLASSIFICACAO"}, {"ID_CLASSIFICACAO_ITEM_NFE", "ID_CLASSIFICACAO_ITEM_NFE"}});
}

// Also run as the form opens. Only a classification of taxation type 1 carries the IPI highlight and the
// certificate's own description.
void TF_ProdutosDetalhe::DBEdit16Exit(TObject*) {
    const char* const tabela = "KORVA_FIS.CLASSIFICACAO_FISCAL";
    // The first element of a pair may be an SQL expression and not just a column, as with the
    // upper-cased description cut at 255 characters. The code is read from the product field and
    // not from the edit, so the handler needs no focus or sender.
    BuscaCadastro(tabela, "CODIGO_CLASSIFICACAO", "CODIGO_CLASSIFICACAO_FISCAL",
                  {{"UPPER(SUBSTR(DESCRICAO,1,255))", "DESCRICAO_CLASSIFICACAO"},
                   {"ID_CLASSIFICACAO_FISCAL", "ID_CLASSIFICACAO_FISCAL"},
                   {"CODIGO_NCM", "CODIGO_NCM"}});
    // The taxation type is needed only for the decision below and is not kept on the product, so
    // it is fetched separately from the fields filled above.
    const Variant tributacao = BuscaCodigo(tabela, "CODIGO_TIPO_TRIBUTACAO", "CODIGO_CLASSIFICACAO",
                                           CampoProduto("CODIGO_CLASSIFICACAO_FISCAL")->Value());
    // A null result, as for a classification without a type, counts as not type 1. The null test
    // comes first so that the conversion to a number is never tried on a null.
    const bool tipo1 = !VarIsNull(tributacao) && tributacao.AsDouble() == 1;
    Panel4->SetVisible(tipo1);
    // An empty flag is unticked already: it stays as it is, so opening a product does not change it.
    TField* destaca = CampoProduto("DESTACA_IPI_BASE_CALCULO_ICMS");
    // With type 2 and the flag at 1, the panel is hidden and the flag written back to 0; with type
    // 1 the flag is left as the user set it. Writing only when the value is non-zero also avoids a
    // needless change to a flag that is already 0.
    if (!tipo1 && destaca->AsFloat() != 0) EscreveCampo(destaca, Variant(0));
}

// Expects tabCertificado and pnlBotaoCertificadoGuiaTransito from CriaFiscal. Inside, the query
// comes before the data source, and the data source before the grid view, because each is handed
// to the next. The query is not opened here; its SEQUENCIAL_PRODUTO parameter has to be set before
// it is.
void TF_ProdutosDetalhe::CriaComposicaoCertificado() {
    using kit::Make, kit::On;
    Q_Composicao_Certificado =
        kit::Query(*this, "Q_Composicao_Certificado",
                   {"SELECT /*PRG# 1737*/ C.ID_COMPOSICAO_CERTIFICADO, C.SEQUENCIAL_PRODUTO, C.DESCRICAO,",
                    "       C.QUANTIDADE, C.PERCENTUAL", "  FROM KORVA_VEN.COMPOSICAO_CERTIFICADO C",
                    " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    // With cached updates a post changes only the local copy of the rows; the statements of the
    // update object below reach the database when the cache is applied.
    Q_Composicao_Certificado->SetCachedUpdates(true);
    Upd_Composicao_Certificado = Make<TUpdateSQL>(*this, "Upd_Composicao_Certificado", {}, [](TUpdateSQL& u) {
        u.InsertSQL().Add("INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.InsertSQL().Add("  (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, DESCRICAO, QUANTIDADE, PERCENTUAL)");
        u.InsertSQL().Add(
            "VALUES (:ID_COMPOSICAO_CERTIFICADO, :SEQUENCIAL_PRODUTO, :DESCRICAO, :QUANTIDADE, :PERCENTUAL)");
        // SEQUENCIAL_PRODUTO is left out of the SET list, so an edited row stays with the product
        // it was inserted for.
        u.ModifySQL().Add("UPDATE KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.ModifySQL().Add("   SET DESCRICAO = :DESCRICAO, QUANTIDADE = :QUANTIDADE, PERCENTUAL = :PERCENTUAL");
        // The OLD_ prefix asks for the value the field had before the edit, so the row is found by
        // the key it has in the table.
        u.ModifySQL().Add(" WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO");
        u.DeleteSQL().Add("DELETE FROM KORVA_VEN.COMPOSICAO_CERTIFICADO");
        u.DeleteSQL().Add(" WHERE ID_COMPOSICAO_CERTIFICADO = :OLD_ID_COMPOSICAO_CERTIFICADO");
    });
    Q_Composicao_Certificado->SetUpdateObject(Upd_Composicao_Certificado);
    Q_Composicao_Certificado->AfterOpen = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterOpen);
    Q_Composicao_Certificado->AfterInsert = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterInsert);
    Q_Composicao_Certificado->BeforePost = On(this, &TF_ProdutosDetalhe::Q_Composicao_CertificadoBeforePost);
    DS_Composicao_Certificado = Make<TDataSource>(*this, "DS_Composicao_Certificado", {},
                                                  [this](TDataSource& d) { d.SetDataSet(Q_Composicao_Certificado); });
    // The three buttons differ only in name, caption and handler; the lambda takes the handler as
    // a member pointer and binds it to this form.
    auto botao = [this](const char* name, const char* caption, void (TF_ProdutosDetalhe::*handler)(TObject*)) {
        return Make<TSpeedButton>(*this, name, pnlBotaoCertificadoGuiaTransito,
                                  {.Caption = caption, .OnClick = On(this, handler)});
    };
    btnAddCertificado = botao("btnAddCertificado", "Adicionar", &TF_ProdutosDetalhe::btnAddCertificadoClick);
    btnAlteraCertificado = botao("btnAlteraCertificado", "Alterar", &TF_ProdutosDetalhe::btnAlteraCertificadoClick);
    btnExcluiCertificado = botao("btnExcluiCertificado", "Excluir", &TF_ProdutosDetalhe::btnExcluiCertificadoClick);
    cxGridCertificado = Make<TcxGrid>(*this, "cxGridCertificado", tabCertificado, {.Align = alClient});
    cxGridCertificadoDBTableView = Make<TcxGridDBTableView>(*this, "cxGridCertificadoDBTableView");
    cxGridCertificadoDBTableView->SetParent(cxGridCertificado);
    cxGridCertificadoDBTableView->DataController.DataSource = DS_Composicao_Certificado;
    // The grid is for viewing only: adding, changing and deleting go through the buttons and the
    // composition dialog, which also keeps the previous share that the check before posting
    // depends on.
    cxGridCertificadoDBTableView->OptionsData.Editing = false;
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "DESCRICAO", "Descrição", 300);
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "QUANTIDADE", "Quantidade", 90);
    kit::ViewColumn(this, cxGridCertificadoDBTableView, "PERCENTUAL", "Percentual", 90);
}

// The formats are set after each opening, when the fields are there to be found by name. They
// affect display only: a share of 7.5 is shown with two decimals, while the field keeps its value.
void TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterOpen(TDataSet* DataSet) {
    DataSet->FieldByName("QUANTIDADE")->DisplayFormat = "##,###,##0.00";
    DataSet->FieldByName("PERCENTUAL")->DisplayFormat = "##0.00";
}

// Gives a new row its own key from the sequence and ties it to the product on screen. The product
// must therefore have its SEQUENCIAL_PRODUTO before a row is added; both values are parameters of
// the INSERT above.
void TF_ProdutosDetalhe::Q_Composicao_CertificadoAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("ID_COMPOSICAO_CERTIFICADO")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_COMPOSICAO_CERTIFICADO"));
    DataSet->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
}

// The shares of a product sum to 100 % at most: the stored total, less the row's share before the change
// (kept by the composition dialog), plus its new one.
void TF_ProdutosDetalhe::Q_Composicao_CertificadoBeforePost(TDataSet* DataSet) {
    auto q = kit::CallQuery();
    q->SQL().Add(" select /*PRG# 1737*/ sum(percentual) percentual from korva_ven.composicao_certificado ");
    q->SQL().Add(" where sequencial_produto = :sequencial_produto ");
    q->ParamByName("sequencial_produto")->SetValue(DataSet->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    q->Open();
    // For a product with no stored rows the sum is null, which reads as 0 here.
    double total = q->FieldByName("PERCENTUAL")->AsFloat();
    // An inserted row has no earlier share in the stored total, so nothing is taken off. For an
    // edited row the dialog must have set porcentagem_anterior before the post, or the old share
    // would be counted along with the new one.
    if (DataSet->State() != dsInsert && F_ProdutosDetalheComposicaoCertificado)
        total -= F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior;
    total += DataSet->FieldByName("PERCENTUAL")->AsFloat();
    // With 90 stored and a row going from 30 to 45, the total is 90 - 30 + 45 = 105 and the post
    // is refused; going to 40 gives exactly 100 and passes. Rounding first keeps a tiny
    // floating-point excess, as may arise from adding decimal shares, from being taken for more
    // than 100.
    if (Arredonda(2, total) > 100) {
        MessageDlg("Porcentagem não deve ultrapassar a 100% !", mtInformation, mbOK);
        // Abort raises the silent exception, so the post is cancelled with no message beyond the
        // one just shown, and the row stays in edit for the user to correct.
        Abort();
    }
}

// The test on Enabled makes the handler do nothing when it is called other than by a click while
// the button is disabled. GravaProdutoEmEdicao comes before the dialog, so the product is dealt
// with before any of its composition rows is touched.
void TF_ProdutosDetalhe::btnAddCertificadoClick(TObject*) {
    if (!btnAddCertificado->Enabled()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheComposicaoCertificado->NovoRegistro(Q_Composicao_Certificado);
}

// Same guard and order as for adding; the dialog then works on the current row of the query, the
// one selected in the grid.
void TF_ProdutosDetalhe::btnAlteraCertificadoClick(TObject*) {
    if (!btnAlteraCertificado->Enabled()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheComposicaoCertificado->AlteraRegistro(Q_Composicao_Certificado);
}

// The deletion itself, like the other two operations, is left to the dialog, which receives the
// same query the grid shows.
void TF_ProdutosDetalhe::btnExcluiCertificadoClick(TObject*) {
    if (!btnExcluiCertificado->Enabled()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheComposicaoCertificado->ExcluiRegistro(Q_Composicao_Certificado);
}

// Shows the unit value and rate of the retention, with their labels, only while DBCheckBox4 is
// ticked. The state is read from that box and not from the sender, so the result is the same
// whoever calls. Hiding does not clear the fields: values already entered remain on the product
// and reappear when the box is ticked again.
void TF_ProdutosDetalhe::DBCheckBox4Click(TObject*) {
    const bool mostra = DBCheckBox4->Checked();
    // Labels and edits have different classes, so the list is typed by their common base,
    // TControl, which is enough to set visibility. A control added to this group must be listed
    // here too, or it would stay visible.
    for (TControl* c :
         std::initializer_list<TControl*>{lblValorUnitario, lblAliquota, lblPercentual, DBEdit10, DBEdit11})
        c->SetVisible(mostra);
}
