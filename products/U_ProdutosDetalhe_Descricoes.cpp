// The languages page of the product's detail form: the descriptions per language, kept through the
// description dialog. The texts themselves are written by the dialog; this query's own columns carry the
// language and, for a unicode language, the marker "(UNICODE)".

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheDescricao.h"
#include "products/U_ProdutosDetalhe_Comum.h"

// The descriptions per language and their page's buttons.
void TF_ProdutosDetalhe::CriaDescricoes() {
    Q_Descricao = kit::Query(
        *this, "Q_Descricao",
        {"SELECT /*PRG# 1737*/ P.ID_PRODUTO_PCP, P.ID_IDIOMA, P.SEQUENCIAL_PRODUTO,",
         "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO, 1, 255), '(UNICODE)') DESCRICAO,",
         "       DECODE(I.UNICODE, 0, SUBSTR(P.DESCRICAO_MINISTERIO, 1, 255), '(UNICODE)') DESCRICAO_MINISTERIO,",
         "       I.DESCRICAO IDIOMA", "  FROM KORVA_VEN.PRODUTO_PCP P, KORVA_PCP.IDIOMA I",
         " WHERE P.ID_IDIOMA = I.ID_IDIOMA", "   AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    DSQ_Descricao = kit::Source(*this, "DSQ_Descricao", Q_Descricao);
    cxGridDBTableViewIdiomas->DataController.DataSource = DSQ_Descricao;
    CriaIdiomas();
}

void TF_ProdutosDetalhe::CriaIdiomas() {
    using kit::Make, kit::On;
    B_AdicionaDescricao = Make<TSpeedButton>(*this, "B_AdicionaDescricao", pnlBotaoIdiomas,
                                             {.Caption = "Adiciona",
                                              .Hint = "Adiciona Idioma",
                                              .OnClick = On(this, &TF_ProdutosDetalhe::B_AdicionaDescricao_Click)});
    B_ModificaDescricao = Make<TSpeedButton>(*this, "B_ModificaDescricao", pnlBotaoIdiomas,
                                             {.Caption = "Modifica",
                                              .Hint = "Modifica Idioma",
                                              .OnClick = On(this, &TF_ProdutosDetalhe::B_ModificaDescricaoClick)});
    B_ExcluiDescricao = Make<TSpeedButton>(*this, "B_ExcluiDescricao", pnlBotaoIdiomas,
                                           {.Caption = "Exclui",
                                            .Hint = "Exclui Idioma",
                                            .OnClick = On(this, &TF_ProdutosDetalhe::B_ExcluiDescricaoClick)});
    PopupMenuIdiomas = Make<TPopupMenu>(*this, "PopupMenuIdiomas");
    AdicionaDescricao1 = Make<TMenuItem>(
        *this, "AdicionaDescricao1", PopupMenuIdiomas, {.Caption = "Adiciona", .ShortCut = "Ins"},
        [this](TMenuItem& m) { m.OnClick = [this](TObject*) { ClicaSeHabilitado(B_AdicionaDescricao); }; });
    ModificaDescricao1 = Make<TMenuItem>(
        *this, "ModificaDescricao1", PopupMenuIdiomas, {.Caption = "Modifica", .ShortCut = "Enter"},
        [this](TMenuItem& m) { m.OnClick = [this](TObject*) { ClicaSeHabilitado(B_ModificaDescricao); }; });
    ExcluiDescricao1 = Make<TMenuItem>(
        *this, "ExcluiDescricao1", PopupMenuIdiomas, {.Caption = "Exclui", .ShortCut = "Ctrl+Del"},
        [this](TMenuItem& m) { m.OnClick = [this](TObject*) { ClicaSeHabilitado(B_ExcluiDescricao); }; });
    cxGridIdiomas->PopupMenu = PopupMenuIdiomas;
    // The descriptions are kept through the dialog, which writes their texts; the grid only shows them.
    cxGridDBTableViewIdiomas->OptionsData.Editing = false;
    cxGridDBTableViewIdiomas->OnDblClick = On(this, &TF_ProdutosDetalhe::cxGridDBTableViewIdiomasDblClick);
    kit::ViewColumn(this, cxGridDBTableViewIdiomas, "ID_IDIOMA", "Código", 60);
    kit::ViewColumn(this, cxGridDBTableViewIdiomas, "IDIOMA", "Idioma", 120);
    kit::ViewColumn(this, cxGridDBTableViewIdiomas, "DESCRICAO", "Descrição", 300);
    kit::ViewColumn(this, cxGridDBTableViewIdiomas, "DESCRICAO_MINISTERIO", "Descrição Ministério", 300);

    Q_Descricao->SetCachedUpdates(true);
    Upd_Descricao = Make<TUpdateSQL>(*this, "Upd_Descricao", {}, [](TUpdateSQL& u) {
        for (const char* l :
             {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.PRODUTO_PCP",
              "  (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO, DESCRICAO, DESCRICAO_MINISTERIO)", "VALUES",
              "  (:ID_PRODUTO_PCP, :ID_IDIOMA, :SEQUENCIAL_PRODUTO, '(UNICODE)', '(UNICODE)')"})
            u.InsertSQL().Add(l);
        for (const char* l :
             {"UPDATE /*PRG# 1737*/ KORVA_VEN.PRODUTO_PCP", "   SET ID_IDIOMA = :ID_IDIOMA,",
              "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", " WHERE ID_PRODUTO_PCP = :OLD_ID_PRODUTO_PCP"})
            u.ModifySQL().Add(l);
        for (const char* l :
             {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.PRODUTO_PCP", " WHERE ID_PRODUTO_PCP = :OLD_ID_PRODUTO_PCP"})
            u.DeleteSQL().Add(l);
    });
    Q_Descricao->SetUpdateObject(Upd_Descricao);
    Q_Descricao->AfterInsert = On(this, &TF_ProdutosDetalhe::Q_DescricaoAfterInsert);
    Q_Descricao->BeforePost = On(this, &TF_ProdutosDetalhe::Q_DescricaoBeforePost);
}

void TF_ProdutosDetalhe::Q_DescricaoAfterInsert(TDataSet*) {
    Q_Descricao->FieldByName("SEQUENCIAL_PRODUTO")
        ->SetValue(F_Produtos->Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value());
    Q_Descricao->FieldByName("ID_PRODUTO_PCP")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_PRODUTO_PCP"));
}

void TF_ProdutosDetalhe::Q_DescricaoBeforePost(TDataSet*) {
    TField* sequencial = Q_Descricao->FieldByName("SEQUENCIAL_PRODUTO");
    if (sequencial->IsNull()) sequencial->SetValue(F_Produtos->Q_Produto->FieldByName("SEQUENCIAL_PRODUTO")->Value());
}

void TF_ProdutosDetalhe::B_AdicionaDescricao_Click(TObject*) {
    if (!B_AdicionaDescricao->Enabled()) return;
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheDescricao->NovoRegistro(Q_Descricao);
}

void TF_ProdutosDetalhe::B_ModificaDescricaoClick(TObject*) {
    if (!B_ModificaDescricao->Enabled()) return;
    GravaProdutoAntesDoFilho();
    F_ProdutosDetalheDescricao->AlteraRegistro(Q_Descricao);
}

void TF_ProdutosDetalhe::B_ExcluiDescricaoClick(TObject*) {
    if (!B_ExcluiDescricao->Enabled()) return;
    F_ProdutosDetalheDescricao->ExcluiRegistro(Q_Descricao);
}

void TF_ProdutosDetalhe::cxGridDBTableViewIdiomasDblClick(TObject*) {
    B_ModificaDescricaoClick(B_ModificaDescricao);
}
