/*
 * Builds the two pages of similar products on the product detail form and handles their buttons.
 * Substitutes go through a cached query: adding puts an empty row in the cache, the cell's search
 * button fills it, and from there it is stored and the list read back. Pallet similars have no
 * cached row; each one is inserted or deleted by a statement of its own, after which the list is
 * reopened. The substitutes' handlers share the view's editing switch and the query's pending
 * state, which together tell whether a row is waiting for its product. A product with a
 * composition takes no substitutes.
 */
#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal2.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/U_ProdutosDetalhe_Linhas.h"

using produtos_detalhe::Reabre;
using produtos_detalhe::SequencialProduto;

namespace {

// Passed as the operator of both product searches here; it is a position in the search dialog's
// operator list.
constexpr int kOperadorIniciado = 2;

// Asks the database on each call, so the answer reflects the composition rows stored at that
// moment and not what another page of the form may show. Adding, posting and excluding a
// substitute all depend on it.
bool TemComposicao() {
    return produtos_detalhe::TemLinhas("KORVA_VEN.COMPOSICAO");
}

}  // namespace

// The similar products: the products this one substitutes, chosen in the grid's product cell, and those
// that may share a pallet with it.
void TF_ProdutosDetalhe::CriaSimilares() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;
    using produtos_detalhe::Botao;
    using produtos_detalhe::Grade;
    using produtos_detalhe::MenuDaGrade;
    // The inner page control comes first because both sheets are created on it, and each sheet in
    // turn is the parent of its panel and grid.
    pgSimilares = Make<TPageControl>(*this, "pgSimilares", tabSimilares, {.Align = alClient});
    tabSimilaresProduto = kit::Sheet(*this, "tabSimilaresProduto", pgSimilares, "Similares");
    tabSimilaresPallet = kit::Sheet(*this, "tabSimilaresPallet", pgSimilares, "Similares Pallet");

    // The outer join keeps a substitute row in the list even when its product is not found; its
    // code and description then come back null. These two columns belong to PRODUTO and serve
    // display only, which is why the insert statement below leaves them out.
    Q_Grupo_Produto =
        kit::Query(*this, "Q_Grupo_Produto",
                   {"SELECT /*PRG# 1737*/ G.ID_GRUPO_PRODUTO, G.SEQUENCIAL_PRODUTO, G.PRODUTO_SUBSTITUIDO,",
                    "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO",
                    "  FROM KORVA_VEN.GRUPO_PRODUTO G, KORVA_VEN.PRODUTO P",
                    " WHERE G.PRODUTO_SUBSTITUIDO = P.SEQUENCIAL_PRODUTO(+)",
                    "   AND G.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", " ORDER BY P.CODIGO_PRODUTO"});
    // With cached updates a Post stays in memory. That is what lets a row without a product sit in
    // the grid until one is chosen, and lets CancelUpdates drop it without touching the database.
    Q_Grupo_Produto->SetCachedUpdates(true);
    // There is an insert and a delete but no update statement, since a stored substitute is never
    // changed here. The row being added is edited after its first Post, yet it still counts as
    // inserted and goes out through the insert.
    Upd_Grupo_Produto = Make<TUpdateSQL>(*this, "Upd_Grupo_Produto", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(), {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.GRUPO_PRODUTO",
                                      "  (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO)",
                                      "VALUES (:ID_GRUPO_PRODUTO, :SEQUENCIAL_PRODUTO, :PRODUTO_SUBSTITUIDO)"});
        // The OLD_ prefix takes the value the key had when the row was read, so the delete finds
        // the stored row.
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.GRUPO_PRODUTO",
                                      " WHERE ID_GRUPO_PRODUTO = :OLD_ID_GRUPO_PRODUTO"});
    });
    Q_Grupo_Produto->SetUpdateObject(Upd_Grupo_Produto);
    Q_Grupo_Produto->AfterInsert = On(this, &S::Q_Grupo_ProdutoAfterInsert);
    Q_Grupo_Produto->BeforePost = On(this, &S::Q_Grupo_ProdutoBeforePost);
    DS_Grupo_Produto = kit::Source(*this, "DS_Grupo_Produto", Q_Grupo_Produto);
    pnlBotaoSimilares = Make<TPanel>(*this, "pnlBotaoSimilares", tabSimilaresProduto, {.Align = alTop});
    b_add_grupo = Botao(*this, pnlBotaoSimilares, "b_add_grupo", "Adiciona", "Adiciona Produto Similar",
                        On(this, &S::b_add_grupo_Click));
    b_exclui_grupo = Botao(*this, pnlBotaoSimilares, "b_exclui_grupo", "Exclui", "Exclui Produto Similar",
                           On(this, &S::b_exclui_grupo_Click));
    // The view shows the query through DS_Grupo_Produto, so that source has to exist by now.
    cxGridDBTableViewSimilares = Grade(*this, cxGridSimilares, "cxGridSimilares", "cxGridDBTableViewSimilares",
                                       tabSimilaresProduto, DS_Grupo_Produto);
    // The substitute is chosen with the cell's search button (or F3), never typed.
    cxGridDBColumn5 = kit::ViewColumn(this, cxGridDBTableViewSimilares, "CODIGO_PRODUTO", "Produto", 90);
    // The column allows editing so that its button can be reached, while ReadOnly below blocks
    // typing. The button also needs the view's own OptionsData.Editing, which the handlers turn on
    // when a row is waiting and off again afterwards.
    cxGridDBColumn5->Options.Editing = true;
    cxGridDBColumn5->Properties.Kind = ekButtonEdit;
    cxGridDBColumn5->Properties.ReadOnly = true;
    cxGridDBColumn5->Properties.OnButtonClick = On(this, &S::cxGridDBColumn5PropertiesButtonClick);
    kit::ViewColumn(this, cxGridDBTableViewSimilares, "DESCRICAO_PRODUTO", "Descrição", 300);
    // Each menu item keeps a copy of the button pointer, so the menu can be built only after both
    // buttons exist.
    PopupMenuSimilares = MenuDaGrade(*this, cxGridSimilares, "PopupMenuSimilares",
                                     {{"AdicionaSimilar1", "Adiciona", "Ins", b_add_grupo},
                                      {"ExcluiSimilar1", "Exclui", "Ctrl+Del", b_exclui_grupo}});

    // An inner join here: a pallet row whose product is missing would not be listed. The query has
    // no update object because the handlers write with separate statements and then reopen it.
    Q_Similar_Pallet = kit::Query(
        *this, "Q_Similar_Pallet",
        {"SELECT /*PRG# 1737*/ S.ID_PRODUTO_SIMILAR_PALLET, S.SEQUENCIAL_PRODUTO, S.SEQUENCIAL_PRODUTO_FILHO,",
         "       P.DESCRICAO PRODUTO_FILHO, P.CODIGO_PRODUTO CODIGO_PRODUTO_FILHO",
         "  FROM KORVA_VEN.PRODUTO_SIMILAR_PALLET S, KORVA_VEN.PRODUTO P",
         " WHERE S.SEQUENCIAL_PRODUTO_FILHO = P.SEQUENCIAL_PRODUTO",
         "   AND S.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", " ORDER BY P.CODIGO_PRODUTO"});
    DS_Similar_Pallet = kit::Source(*this, "DS_Similar_Pallet", Q_Similar_Pallet);
    pnlBotaoSimilaresPallet = Make<TPanel>(*this, "pnlBotaoSimilaresPallet", tabSimilaresPallet, {.Align = alTop});
    btnAddSimilaresPallet = Botao(*this, pnlBotaoSimilaresPallet, "btnAddSimilaresPallet", "Adiciona",
                                  "Adiciona Produto Similar Pallet", On(this, &S::btnAddSimilaresPalletClick));
    btnExcluiSimilaresPallet = Botao(*this, pnlBotaoSimilaresPallet, "btnExcluiSimilaresPallet", "Exclui",
                                     "Exclui Produto Similar Pallet", On(this, &S::btnExcluiSimilaresPalletClick));
    cxGridDBTableViewSimilaresPallet = Grade(*this, cxGridSimilaresPallet, "cxGridSimilaresPallet",
                                             "cxGridDBTableViewSimilaresPallet", tabSimilaresPallet, DS_Similar_Pallet);
    kit::ViewColumn(this, cxGridDBTableViewSimilaresPallet, "CODIGO_PRODUTO_FILHO", "Produto", 90);
    kit::ViewColumn(this, cxGridDBTableViewSimilaresPallet, "PRODUTO_FILHO", "Descrição", 300);
    PopupMenuSimilaresPallet = MenuDaGrade(*this, cxGridSimilaresPallet, "PopupMenuSimilaresPallet",
                                           {{"AdicionaSimilarPallet1", "Adiciona", "Ins", btnAddSimilaresPallet},
                                            {"ExcluiSimilarPallet1", "Exclui", "Ctrl+Del", btnExcluiSimilaresPallet}});
}

// ---- substitutes

void TF_ProdutosDetalhe::Q_Grupo_ProdutoAfterInsert(TDataSet*) {
    // Fires inside Append, before the empty row is posted, so the row already carries its key and
    // its owner while the substitute is still null.
    Q_Grupo_Produto->FieldByName("ID_GRUPO_PRODUTO")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_GRUPO_PRODUTO"));
    Q_Grupo_Produto->FieldByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
}

// Runs twice for one substitute: when the empty row is posted to the cache, and again when the
// chosen product is saved. The second run catches a composition stored in between.
void TF_ProdutosDetalhe::Q_Grupo_ProdutoBeforePost(TDataSet*) {
    if (TemComposicao()) {
        MessageDlg(
            "Atneção! Ja existe composição cadastrada para este produto, não é possivel cadastrar produtos "
            "similares.",
            mtError, mbOK);
        // Abort raises the silent exception, so the Post stops without a second message. During
        // the final save GravaLinhaJa reacts to it by cancelling the edit and dropping the row.
        Abort();
    }
}

void TF_ProdutosDetalhe::b_add_grupo_Click(TObject*) {
    if (!b_add_grupo->Enabled()) return;
    // The product's own edit is dealt with before any child row is added for it.
    GravaProdutoEmEdicao();
    if (TemComposicao()) {
        MessageDlg(
            "Atenção! Não é possivel cadastrar Produtos Similares para este produto pois o mesmo é um produto "
            "composto.",
            mtError, mbOK);
        // Closes the view again in case an earlier click had opened it for editing.
        cxGridDBTableViewSimilares->OptionsData.Editing = false;
        return;
    }
    // The new row waits in the grid, not yet stored, for the product its cell's button chooses; one row is
    // added at a time.
    TQuery* q = Q_Grupo_Produto;
    // The first click finds nothing pending and appends a row; a second click before a product is
    // chosen finds that row pending and merely turns editing on again. The Post ends the insert
    // state but writes nothing to the database.
    if (!q->UpdatesPending()) {
        q->Append();
        q->Post();
    }
    cxGridDBTableViewSimilares->OptionsData.Editing = true;
}

void TF_ProdutosDetalhe::cxGridDBColumn5PropertiesButtonClick(TObject*, int) {
    TQuery* q = Q_Grupo_Produto;
    // Stored rows are only deleted; the button chooses the product of the row being added.
    if (q->UpdateStatus() != usInserted) return;
    GravaProdutoEmEdicao();
    // The result is column 3 of the list, the sequential, which is what PRODUTO_SUBSTITUIDO
    // stores; the search starts on column 2, the description. Products already stored as
    // substitutes of this one are not offered.
    const Variant escolhido = produtos_detalhe::PesquisaOutroProduto(
        "P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", P.SEQUENCIAL_PRODUTO \"Sequencial\"",
        "KORVA_VEN.GRUPO_PRODUTO", "PRODUTO_SUBSTITUIDO", "", 3, 2, kOperadorIniciado);
    // Leaving the search without a choice keeps the empty row waiting, with editing still on, so
    // the button can be used again.
    if (VarIsNull(escolhido)) return;
    q->Edit();
    q->FieldByName("PRODUTO_SUBSTITUIDO")->SetValue(escolhido);
    q->FieldByName("CODIGO_PRODUTO")
        ->SetValue(RetornaCampo("KORVA_VEN.PRODUTO", "CODIGO_PRODUTO", "SEQUENCIAL_PRODUTO", "", escolhido));
    q->FieldByName("DESCRICAO_PRODUTO")
        ->SetValue(RetornaCampo("KORVA_VEN.PRODUTO", "DESCRICAO", "SEQUENCIAL_PRODUTO", "", escolhido));
    // A refusal leaves the grid read-only and drops the row; a stored row is read back with the others.
    cxGridDBTableViewSimilares->OptionsData.Editing = false;
    // Editing was switched off before this call because a failure here leaves the method at once,
    // skipping the reopening and controlaComposicaoGrupo.
    produtos_detalhe::GravaLinhaJa(*q, {});
    Reabre(q, "SEQUENCIAL_PRODUTO", Variant(SequencialProduto()));
    controlaComposicaoGrupo();
}

void TF_ProdutosDetalhe::b_exclui_grupo_Click(TObject*) {
    // With a composition present the click is ignored without a message, unlike the add button,
    // which explains the refusal.
    if (!b_exclui_grupo->Enabled() || TemComposicao()) return;
    TQuery* q = Q_Grupo_Produto;
    // A row still waiting for its product is only dropped.
    if (q->UpdatesPending()) {
        q->CancelUpdates();
        cxGridDBTableViewSimilares->OptionsData.Editing = false;
        return;
    }
    // The empty test comes first, so no question is asked when there is nothing to delete.
    if (q->IsEmpty() || MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    kit::DeleteRecord(*q, {});
    controlaComposicaoGrupo();
}

// ---- pallet-similar products

void TF_ProdutosDetalhe::btnAddSimilaresPalletClick(TObject*) {
    if (!btnAddSimilaresPallet->Enabled()) return;
    // Here the list has two columns and the result is column 2, the product code, not the
    // sequential; it is translated back before the insert. The search starts on column 1, the
    // description.
    const Variant escolhido = produtos_detalhe::PesquisaOutroProduto(
        "P.DESCRICAO \"Produto\", P.CODIGO_PRODUTO \"Código\"", "KORVA_VEN.PRODUTO_SIMILAR_PALLET",
        "SEQUENCIAL_PRODUTO_FILHO", "", 2, 1, kOperadorIniciado);
    if (VarIsNull(escolhido)) return;
    // Comes after the choice, so cancelling the search leaves the product's edit as it was.
    GravaProdutoEmEdicao();
    auto q = kit::CallQuery({"INSERT /*PRG# 1737*/ INTO KORVA_VEN.PRODUTO_SIMILAR_PALLET",
                             "  (ID_PRODUTO_SIMILAR_PALLET, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO)",
                             "VALUES (:ID, :SEQUENCIAL_PRODUTO, :SEQUENCIAL_PRODUTO_FILHO)"});
    q->ParamByName("ID")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_PRODUTO_SIMILAR_PALLET"));
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetAsFloat(SequencialProduto());
    // Turns the chosen code into the sequential the table stores, by looking the product up by
    // CODIGO_PRODUTO.
    q->ParamByName("SEQUENCIAL_PRODUTO_FILHO")
        ->SetValue(RetornaCampo("KORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "", escolhido));
    q->ExecSQL();
    // The insert bypassed the grid's query, so the new row appears only once the query is
    // reopened.
    Reabre(Q_Similar_Pallet, "SEQUENCIAL_PRODUTO", Variant(SequencialProduto()));
}

void TF_ProdutosDetalhe::btnExcluiSimilaresPalletClick(TObject*) {
    if (!btnExcluiSimilaresPallet->Enabled() || Q_Similar_Pallet->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o Registro? ", mtConfirmation, mbYes | mbNo) != mrYes) return;
    auto q = kit::CallQuery({"DELETE /*PRG# 1737*/ FROM KORVA_VEN.PRODUTO_SIMILAR_PALLET",
                             " WHERE ID_PRODUTO_SIMILAR_PALLET = :ID_PRODUTO_SIMILAR_PALLET"});
    // The key comes from the grid's current row, so the reopening has to wait until the delete has
    // run.
    q->ParamByName("ID_PRODUTO_SIMILAR_PALLET")
        ->SetValue(Q_Similar_Pallet->FieldByName("ID_PRODUTO_SIMILAR_PALLET")->Value());
    q->ExecSQL();
    Reabre(Q_Similar_Pallet, "SEQUENCIAL_PRODUTO", Variant(SequencialProduto()));
}
