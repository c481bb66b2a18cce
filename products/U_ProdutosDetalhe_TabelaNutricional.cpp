// The nutrition table and the two standards pages (microbiological and quality) of the technical sheet.
// The nutrition lines are kept through their dialog; the standards are edited in place, each row written
// as soon as it is posted (a new one empty, as it is added). Both lists can be copied from another
// product: the copy adds to what the product has.

#include <functional>
#include <string>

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
#include "products/U_ProdutosDetalheTabelaNutricional.h"
#include "products/U_ProdutosDetalhe_Comum.h"

using produtos_detalhe::Botao;
using produtos_detalhe::CampoProduto;
using produtos_detalhe::FonteProduto;
using produtos_detalhe::Grade;
using produtos_detalhe::Reabre;

namespace {

// The search dialog's "Iniciado", as a position of its operator list.
constexpr int kOperadorIniciado = 2;

// The product chosen in the global search over the statement (its sequential), or Null.
Variant EscolheProduto(const std::string& sql, std::initializer_list<std::pair<const char*, Variant>> parametros) {
    // The numbers are columns of the caller's statement: the result is column 3 and the search
    // starts on column 2. Every statement passed here must therefore select code, description and
    // sequential in that order; with another order the caller would receive the wrong value as the
    // product's sequential.
    return F_PesquisaGlobal2->Open(sql, 3, 2, kOperadorIniciado, pgWordSearch, parametros);
}

}  // namespace

// Builds the nutrition page first and the two standards pages after it. Queries and sources come
// before the grids that show them, and panels before their buttons. The menu items look up their
// buttons at the moment of the click, through the form's members.
void TF_ProdutosDetalhe::CriaTabelaNutricional() {
    using kit::Make, kit::On;
    using S = TF_ProdutosDetalhe;

    // Nutrition lines.
    Q_Tabela_Nutricional = kit::Query(
        *this, "Q_Tabela_Nutricional",
        {"SELECT /*PRG# 1737*/ T.ID_TABELA_NUTRICIONAL, T.SEQUENCIAL_PRODUTO, T.CODIGO, T.DESCRICAO,",
         "       T.QUANTIDADE, T.PERCENTUAL_DIARIO", "  FROM KORVA_VEN.TABELA_NUTRICIONAL T",
         " WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO", " ORDER BY T.CODIGO, T.ID_TABELA_NUTRICIONAL"});
    // Changes to the lines stay in the cache until they are applied, at which point the update
    // object below supplies the statement for each kind of change.
    Q_Tabela_Nutricional->SetCachedUpdates(true);
    Upd_Tabela_Nutricional = Make<TUpdateSQL>(*this, "Upd_Tabela_Nutricional", {}, [](TUpdateSQL& u) {
        kit::SetLines(
            u.InsertSQL(),
            {"INSERT /*PRG# 1737*/ INTO KORVA_VEN.TABELA_NUTRICIONAL",
             "  (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, CODIGO, DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO)",
             "VALUES (:ID_TABELA_NUTRICIONAL, :SEQUENCIAL_PRODUTO, :CODIGO, :DESCRICAO, :QUANTIDADE,",
             "        :PERCENTUAL_DIARIO)"});
        // The key appears both in the SET list and, as its OLD_ value, in the WHERE clause: the
        // row is found by the key it was read with, even if the field had been given another
        // value.
        kit::SetLines(
            u.ModifySQL(),
            {"UPDATE /*PRG# 1737*/ KORVA_VEN.TABELA_NUTRICIONAL",
             "   SET ID_TABELA_NUTRICIONAL = :ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,",
             "       CODIGO = :CODIGO, DESCRICAO = :DESCRICAO, QUANTIDADE = :QUANTIDADE,",
             "       PERCENTUAL_DIARIO = :PERCENTUAL_DIARIO",
             " WHERE ID_TABELA_NUTRICIONAL = :OLD_ID_TABELA_NUTRICIONAL"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_VEN.TABELA_NUTRICIONAL",
                                      " WHERE ID_TABELA_NUTRICIONAL = :OLD_ID_TABELA_NUTRICIONAL"});
    });
    Q_Tabela_Nutricional->SetUpdateObject(Upd_Tabela_Nutricional);
    // Attached to the query and not to the add button, so a line inserted by the dialog is
    // numbered as well.
    Q_Tabela_Nutricional->AfterInsert = On(this, &S::Q_Tabela_NutricionalAfterInsert);
    DS_Tabela_Nutricional = kit::Source(*this, "DS_Tabela_Nutricional", Q_Tabela_Nutricional);

    TWinControl* n = tabTabelaNutricional;
    pnlBotaoTabelaNutricional = Make<TPanel>(*this, "pnlBotaoTabelaNutricional", n, {.Align = alTop});
    TPanel* pn = pnlBotaoTabelaNutricional;
    b_adiciona_tabela =
        Botao(*this, pn, "b_adiciona_tabela", "Adiciona", "Adiciona Item", On(this, &S::b_adiciona_tabela_Click));
    b_Modifica_tabela =
        Botao(*this, pn, "b_Modifica_tabela", "Modifica", "Modifica Item", On(this, &S::b_Modifica_tabela_Click));
    b_Exclui_tabela = Botao(*this, pn, "b_Exclui_tabela", "Exclui", "Exclui Item", On(this, &S::b_Exclui_tabela_Click));
    b_copiar = Botao(*this, pn, "b_copiar", "Copiar Tabela", "Copiar Tabela", On(this, &S::b_copiar_Click));
    // The lines are kept through the dialog; the grid only shows them.
    TcxGridDBTableView* v = Grade(*this, cxGridTabelaNutricional, "cxGridTabelaNutricional",
                                  "cxGridDBTableViewTabelaNutricional", n, DS_Tabela_Nutricional);
    cxGridDBTableViewTabelaNutricional = v;
    kit::ViewColumn(this, v, "CODIGO", "Código", 60);
    kit::ViewColumn(this, v, "DESCRICAO", "Descrição", 300);
    kit::ViewColumn(this, v, "QUANTIDADE", "Quantidade", 120);
    kit::ViewColumn(this, v, "PERCENTUAL_DIARIO", "Percentual Diário ", 120);
    // A double click on a line does the same as the Modifica button.
    v->OnDblClick = On(this, &S::cxGridDBTableViewTabelaNutricionalDblClick);
    GroupBoxIngredientes =
        Make<TGroupBox>(*this, "GroupBoxIngredientes", n, {.Caption = "Ingredientes", .Align = alBottom});
    // This memo is bound to the product record itself, not to the nutrition lines, so the
    // ingredients text is edited and saved along with the product.
    DBMemoIngredientes =
        kit::Field<TDBMemo>(*this, "DBMemoIngredientes", GroupBoxIngredientes, FonteProduto(), "INGREDIENTES");
    PopupMenuTabelaNutricional = Make<TPopupMenu>(*this, "PopupMenuTabelaNutricional");
    // Makes one menu item from a plain action. The action is copied into the click handler because
    // the parameter is gone by the time the user clicks. The same helper serves the standards menu
    // further down.
    auto item = [this](const char* nome, TPopupMenu* menu, const char* caption, const char* atalho,
                       std::function<void()> acao) {
        return Make<TMenuItem>(*this, nome, menu,
                               {.Caption = caption, .ShortCut = atalho, .OnClick = [acao](TObject*) { acao(); }});
    };
    TPopupMenu* mn = PopupMenuTabelaNutricional;
    // The items go through the buttons, so a disabled button also disables its shortcut: Ins does
    // nothing while b_adiciona_tabela is disabled.
    Adiciona5 = item("Adiciona5", mn, "Adiciona", "Ins", [this] { ClicaSeHabilitado(b_adiciona_tabela); });
    Modifica2 = item("Modifica2", mn, "Modifica", "Enter", [this] { ClicaSeHabilitado(b_Modifica_tabela); });
    Exclui5 = item("Exclui5", mn, "Excluir", "Ctrl+Del", [this] { ClicaSeHabilitado(b_Exclui_tabela); });
    Copiar1 = item("Copiar1", mn, "Copiar", "Ctrl+C", [this] { ClicaSeHabilitado(b_copiar); });
    cxGridTabelaNutricional->PopupMenu = mn;

    // Standards: one query for both pages, told apart by the type letter.
    Q_PadraoProduto = kit::Query(*this, "Q_PadraoProduto",
                                 {"SELECT /*PRG# 1737*/ P.ID_PADRAO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.TIPO_PADRAO,",
                                  "       P.DESCRICAO, P.REFERENCIA", "  FROM KORVA_PCP.PADRAO_PRODUTO P",
                                  " WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO",
                                  "   AND P.TIPO_PADRAO = :TIPO_PADRAO", " ORDER BY P.ID_PADRAO_PRODUTO"});
    // The cache is emptied after every post by Q_PadraoProdutoAfterPost, so here it is just the
    // step between the grid and the update statements, not a place where changes wait for a save
    // button.
    Q_PadraoProduto->SetCachedUpdates(true);
    // All three statements are needed: a row is inserted blank, updated as its cells are filled
    // in, and deleted from its button.
    UPD_PadraoProduto = Make<TUpdateSQL>(*this, "UPD_PadraoProduto", {}, [](TUpdateSQL& u) {
        kit::SetLines(u.InsertSQL(),
                      {"INSERT /*PRG# 1737*/ INTO KORVA_PCP.PADRAO_PRODUTO",
                       "  (ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO, TIPO_PADRAO, DESCRICAO, REFERENCIA)",
                       "VALUES (:ID_PADRAO_PRODUTO, :SEQUENCIAL_PRODUTO, :TIPO_PADRAO, :DESCRICAO, :REFERENCIA)"});
        kit::SetLines(u.ModifySQL(), {"UPDATE /*PRG# 1737*/ KORVA_PCP.PADRAO_PRODUTO",
                                      "   SET ID_PADRAO_PRODUTO = :ID_PADRAO_PRODUTO,",
                                      "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO, TIPO_PADRAO = :TIPO_PADRAO,",
                                      "       DESCRICAO = :DESCRICAO, REFERENCIA = :REFERENCIA",
                                      " WHERE ID_PADRAO_PRODUTO = :OLD_ID_PADRAO_PRODUTO"});
        kit::SetLines(u.DeleteSQL(), {"DELETE /*PRG# 1737*/ FROM KORVA_PCP.PADRAO_PRODUTO",
                                      " WHERE ID_PADRAO_PRODUTO = :OLD_ID_PADRAO_PRODUTO"});
    });
    Q_PadraoProduto->SetUpdateObject(UPD_PadraoProduto);
    Q_PadraoProduto->AfterInsert = On(this, &S::Q_PadraoProdutoAfterInsert);
    // This hook is what writes an added or edited row; without it posted rows would stay in the
    // cache. Deleting does not post, so OperaPadrao applies that itself.
    Q_PadraoProduto->AfterPost = On(this, &S::Q_PadraoProdutoAfterPost);
    // A single source feeds both grids, so they show the same rows and share the current one;
    // which standards these are depends on the TIPO_PADRAO the query was opened with.
    DS_PadraoProduto = kit::Source(*this, "DS_PadraoProduto", Q_PadraoProduto);

    // Describes one standards page so that both can be built by the same loop. The members
    // declared as references are bound to the form's own fields: assigning through them fills the
    // form's pointers, which the handlers use later. A plain pointer here would leave those fields
    // unset.
    struct Pagina {
        TTabSheet* pagina;
        TPanel*& painel;
        const char* nome_painel;
        TSpeedButton*& adiciona;
        const char* nome_adiciona;
        void (S::*clique_adiciona)(TObject*);
        TSpeedButton*& altera;
        const char* nome_altera;
        void (S::*clique_altera)(TObject*);
        TSpeedButton*& exclui;
        const char* nome_exclui;
        void (S::*clique_exclui)(TObject*);
        TSpeedButton*& copia;
        const char* nome_copia;
        const char* caption_copia;
        TcxGrid*& grade;
        const char* nome_grade;
        TcxGridDBTableView*& vista;
        const char* nome_vista;
    };
    PopupMenuPadrao = Make<TPopupMenu>(*this, "PopupMenuPadrao");
    // The values are given by position, so they must follow the order of the struct's members. The
    // entry is const, but that does not extend to what its references are bound to, so the loop
    // can still assign the form's fields.
    for (const Pagina& p :
         {Pagina{tabPadraoMicrobiologico, pnlBotaoMicrobiologio, "pnlBotaoMicrobiologio", btnAddMicrobiologico,
                 "btnAddMicrobiologico", &S::btnAddMicrobiologicoClick, btnAlteraMicrobiologico,
                 "btnAlteraMicrobiologico", &S::btnAlteraMicrobiologicoClick, btnExcluiMicrobiologico,
                 "btnExcluiMicrobiologico", &S::btnExcluiMicrobiologicoClick, btnCopiaMicrobiologico,
                 "btnCopiaMicrobiologico", "Copiar Tabela Padrão Microbiológico", cxGridMicrobiologico,
                 "cxGridMicrobiologico", cxGridDBTableViewMicrobiologico, "cxGridDBTableViewMicrobiologico"},
          Pagina{tabCaracteristicasQualidade, pnlBotaoQualidade, "pnlBotaoQualidade", btnAddCaracteristicasQualidade,
                 "btnAddCaracteristicasQualidade", &S::btnAddCaracteristicasQualidadeClick,
                 btnAlteraCaracteristicasQualidade, "btnAlteraCaracteristicasQualidade",
                 &S::btnAlteraCaracteristicasQualidadeClick, btnExcluiCaracteristicasQualidade,
                 "btnExcluiCaracteristicasQualidade", &S::btnExcluiCaracteristicasQualidadeClick,
                 btnCopiaCaracteristicasQualidade, "btnCopiaCaracteristicasQualidade", "Copiar Tabela", cxGridQualidade,
                 "cxGridQualidade", cxGridDBTableViewQualidade, "cxGridDBTableViewQualidade"}}) {
        // The panel is assigned first because the four buttons below take it as their parent.
        p.painel = Make<TPanel>(*this, p.nome_painel, p.pagina, {.Align = alTop});
        p.adiciona = Botao(*this, p.painel, p.nome_adiciona, "Adiciona", "Adiciona", On(this, p.clique_adiciona));
        p.altera = Botao(*this, p.painel, p.nome_altera, "Modifica", "Modifica", On(this, p.clique_altera));
        p.exclui = Botao(*this, p.painel, p.nome_exclui, "Exclui", "Exclui", On(this, p.clique_exclui));
        // Both pages' copy buttons lead to the same handler, which finds out from the page shown
        // which type of standard to copy.
        p.copia = Botao(*this, p.painel, p.nome_copia, p.caption_copia, p.caption_copia,
                        On(this, &S::btnCopiaMicrobiologicoClick));
        p.vista = Grade(*this, p.grade, p.nome_grade, p.nome_vista, p.pagina, DS_PadraoProduto);
        // The rows are edited in place: the grid neither inserts nor deletes by itself, and a cell the user
        // leaves posts its row, which writes it at once.
        p.vista->OptionsData.Editing = true;
        p.vista->OptionsData.Inserting = false;
        p.vista->OptionsData.Deleting = false;
        for (auto [campo, caption] : {std::pair{"DESCRICAO", "Descrição"}, {"REFERENCIA", "Referência"}})
            kit::ViewColumn(this, p.vista, campo, caption, 350)->Options.Editing = true;
        // Posting outside an edit state raises an error, hence the test. A change in one cell
        // therefore goes straight through: Post, then AfterPost, then the update statement. A row
        // with both cells filled in is written twice, once per cell.
        p.vista->OnEditValueChanged = [this](TObject*, TcxGridDBColumn*) {
            if (IsEditState(Q_PadraoProduto->State())) Q_PadraoProduto->Post();
        };
        p.grade->PopupMenu = PopupMenuPadrao;
    }
    // The menu is shared by both grids and acts on the page shown.
    auto ativo = [this](TSpeedButton* microbiologico, TSpeedButton* qualidade) {
        ClicaSeHabilitado(pgFichaTecnica->ActivePage() == tabCaracteristicasQualidade ? qualidade : microbiologico);
    };
    // The items copy the local helper into their action, since it no longer exists once this
    // method returns.
    MenuItem1 = item("MenuItem1", PopupMenuPadrao, "Adiciona", "Ins",
                     [ativo, this] { ativo(btnAddMicrobiologico, btnAddCaracteristicasQualidade); });
    MenuItem2 = item("MenuItem2", PopupMenuPadrao, "Modifica", "Enter",
                     [ativo, this] { ativo(btnAlteraMicrobiologico, btnAlteraCaracteristicasQualidade); });
    MenuItem3 = item("MenuItem3", PopupMenuPadrao, "Exclui", "Ctrl+Del",
                     [ativo, this] { ativo(btnExcluiMicrobiologico, btnExcluiCaracteristicasQualidade); });
    MenuItemCopiaPadrao = item("MenuItemCopiaPadrao", PopupMenuPadrao, "Copiar", "Ctrl+C",
                               [ativo, this] { ativo(btnCopiaMicrobiologico, btnCopiaCaracteristicasQualidade); });
}

// ---- nutrition lines

// The code follows the highest one stored for the product.
void TF_ProdutosDetalhe::Q_Tabela_NutricionalAfterInsert(TDataSet*) {
    // Gives a new line its owner, key and code before the user sees it. The sequential is read
    // once and used for both the field and the query, so the code is counted within the same
    // product.
    const Variant sequencial = CampoProduto("SEQUENCIAL_PRODUTO")->Value();
    Q_Tabela_Nutricional->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
    Q_Tabela_Nutricional->FieldByName("ID_TABELA_NUTRICIONAL")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_TABELA_NUTRICIONAL"));
    // With no stored lines MAX is null, NVL makes it 0 and the first code is 1. With codes 1, 2
    // and 5 the next is 6: gaps are not filled. Lines still in the cache are not counted, as the
    // query reads the table.
    auto q = kit::CallQuery({"SELECT /*PRG# 1737*/ NVL(MAX(T.CODIGO), 0) + 1 FROM KORVA_VEN.TABELA_NUTRICIONAL T",
                             " WHERE T.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"});
    q->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
    q->Open();
    Q_Tabela_Nutricional->FieldByName("CODIGO")->SetValue(q->Fields()[0]->Value());
}

void TF_ProdutosDetalhe::b_adiciona_tabela_Click(TObject*) {
    if (!b_adiciona_tabela->Enabled()) return;
    // The product's own edit is dealt with before the dialog opens on its child rows; the other
    // two handlers keep the same order.
    GravaProdutoEmEdicao();
    F_ProdutosDetalheTabelaNutricional->NovoRegistro(Q_Tabela_Nutricional);
}

void TF_ProdutosDetalhe::b_Modifica_tabela_Click(TObject*) {
    if (!b_Modifica_tabela->Enabled()) return;
    GravaProdutoEmEdicao();
    // The dialog receives the grid's own query, so it works on the line that is current in the
    // grid.
    F_ProdutosDetalheTabelaNutricional->AlteraRegistro(Q_Tabela_Nutricional);
}

void TF_ProdutosDetalhe::b_Exclui_tabela_Click(TObject*) {
    if (!b_Exclui_tabela->Enabled()) return;
    GravaProdutoEmEdicao();
    F_ProdutosDetalheTabelaNutricional->ExcluiRegistro(Q_Tabela_Nutricional);
}

void TF_ProdutosDetalhe::cxGridDBTableViewTabelaNutricionalDblClick(TObject*) {
    // Calls the handler directly instead of clicking the button, so the Enabled test inside the
    // handler is what stops a double click while the button is disabled.
    b_Modifica_tabela_Click(b_Modifica_tabela);
}

// The chosen product's lines are added to this product's with their own codes; no line is replaced.
void TF_ProdutosDetalhe::b_copiar_Click(TObject*) {
    if (!b_copiar->Enabled()) return;
    const Variant sequencial = CampoProduto("SEQUENCIAL_PRODUTO")->Value();
    // Offers every product but this one, including those without nutrition lines; choosing such a
    // product copies nothing.
    const Variant origem = EscolheProduto(
        "SELECT /*PRG# 1737*/ p.codigo_produto \"Código\", p.descricao \"Descrição\", "
        "p.sequencial_produto \"Sequencial\" FROM KORVA_VEN.PRODUTO p "
        "WHERE p.sequencial_produto <> :sequencial_produto",
        {{"sequencial_produto", sequencial}});
    // Runs even when the search was left without a choice, and has to come before the block, which
    // ends with a COMMIT.
    GravaProdutoEmEdicao();
    if (VarIsNull(origem)) return;
    // One statement copies the whole list, drawing a new key for each line from the sequence.
    // Codes are kept, so they can repeat: with 1, 2, 3 here and 1, 2 copied, the list becomes 1,
    // 1, 2, 2, 3, the key deciding between equal codes, and the next line added gets 4. Copying
    // the same product twice adds its lines twice. The COMMIT makes the copy permanent at once,
    // along with anything else open in the same session.
    auto bloco = kit::CallQuery(
        {"BEGIN", "  INSERT /*PRG# 1737*/ INTO KORVA_VEN.TABELA_NUTRICIONAL",
         "    (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, CODIGO, DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO)",
         "  SELECT KORVA_VEN.SQ_TABELA_NUTRICIONAL.NEXTVAL, :sequencial_produto, T.CODIGO, T.DESCRICAO,",
         "         T.QUANTIDADE, T.PERCENTUAL_DIARIO", "    FROM KORVA_VEN.TABELA_NUTRICIONAL T",
         "   WHERE T.SEQUENCIAL_PRODUTO = :sequencial_produto_origem;", "  COMMIT;", "END;"});
    bloco->ParamByName("sequencial_produto")->SetValue(sequencial);
    bloco->ParamByName("sequencial_produto_origem")->SetValue(origem);
    bloco->ExecSQL();
    // The block wrote behind the dataset's back, so the list has to be read again to show the
    // copied lines.
    Reabre(Q_Tabela_Nutricional, "SEQUENCIAL_PRODUTO", sequencial);
}

// ---- standards

std::string TF_ProdutosDetalhe::TipoPadraoAtivo() const {
    // The letter stored in TIPO_PADRAO: Q on the quality page, M on any other. New rows and the
    // copy both take their type from here.
    return pgFichaTecnica->ActivePage() == tabCaracteristicasQualidade ? "Q" : "M";
}

// Completes a new standard before its first post. The type comes from the page shown at the time
// of the insert; if it differed from the TIPO_PADRAO the query was opened with, the row would
// disappear from the list at the next opening.
void TF_ProdutosDetalhe::Q_PadraoProdutoAfterInsert(TDataSet*) {
    Q_PadraoProduto->FieldByName("ID_PADRAO_PRODUTO")->SetAsFloat(ProximoSequencial("KORVA_PCP.SQ_PADRAO_PRODUTO"));
    Q_PadraoProduto->FieldByName("SEQUENCIAL_PRODUTO")->SetValue(CampoProduto("SEQUENCIAL_PRODUTO")->Value());
    Q_PadraoProduto->FieldByName("TIPO_PADRAO")->SetAsString(TipoPadraoAtivo());
}

void TF_ProdutosDetalhe::Q_PadraoProdutoAfterPost(TDataSet*) {
    // Sends the cached change to the database, and the next call then clears it from the cache. If
    // the sending fails, the exception skips the clearing and the change remains pending.
    Q_PadraoProduto->ApplyUpdates();
    Q_PadraoProduto->CommitUpdates();
}

void TF_ProdutosDetalhe::OperaPadrao(TSpeedButton* botao, char operacao) {
    if (!botao->Enabled()) return;
    GravaProdutoEmEdicao();
    TQuery* q = Q_PadraoProduto;
    // A new row is written empty at once, so that its cells can be edited like those of the others.
    if (operacao == 'I') {
        // Append fires AfterInsert, which sets key, product and type; Post then fires AfterPost,
        // which stores the row with description and reference still blank.
        q->Append();
        q->Post();
        return;
    }
    // Editing and deleting need a current row; adding has already returned above, so it works on
    // an empty list.
    if (q->IsEmpty()) return;
    if (operacao == 'A') {
        // Just opens the row for editing. It is written when a cell's new value is accepted and
        // the grid's handler posts it.
        q->Edit();
        return;
    }
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    // Delete does not fire AfterPost, so the two calls that follow do here what that event does
    // for added and edited rows.
    q->Delete();
    q->ApplyUpdates();
    q->CommitUpdates();
}

void TF_ProdutosDetalhe::btnAddMicrobiologicoClick(TObject*) {
    OperaPadrao(btnAddMicrobiologico, 'I');
}

void TF_ProdutosDetalhe::btnAddCaracteristicasQualidadeClick(TObject*) {
    OperaPadrao(btnAddCaracteristicasQualidade, 'I');
}

void TF_ProdutosDetalhe::btnAlteraMicrobiologicoClick(TObject*) {
    OperaPadrao(btnAlteraMicrobiologico, 'A');
}

void TF_ProdutosDetalhe::btnAlteraCaracteristicasQualidadeClick(TObject*) {
    OperaPadrao(btnAlteraCaracteristicasQualidade, 'A');
}

void TF_ProdutosDetalhe::btnExcluiMicrobiologicoClick(TObject*) {
    OperaPadrao(btnExcluiMicrobiologico, 'E');
}

void TF_ProdutosDetalhe::btnExcluiCaracteristicasQualidadeClick(TObject*) {
    OperaPadrao(btnExcluiCaracteristicasQualidade, 'E');
}

// The chosen product's standards of the page's type are added to this product's once the user confirms,
// naming the source.
void TF_ProdutosDetalhe::btnCopiaMicrobiologicoClick(TObject*) {
    if (!btnCopiaMicrobiologico->Enabled()) return;
    // Read once and kept, so the search, the question and the copy all refer to the same type.
    const std::string tipo = TipoPadraoAtivo();
    const Variant sequencial = CampoProduto("SEQUENCIAL_PRODUTO")->Value();
    // Unlike the nutrition copy, this search offers only products that have at least one standard
    // of the page's type, so the chosen source had something to copy when the search ran.
    const Variant origem = EscolheProduto(
        "SELECT /*PRG# 1737*/ P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\", "
        "P.SEQUENCIAL_PRODUTO \"Sequencial\" FROM KORVA_VEN.PRODUTO P "
        "WHERE P.SEQUENCIAL_PRODUTO <> :SEQUENCIAL_PRODUTO AND EXISTS (SELECT 1 FROM KORVA_PCP.PADRAO_PRODUTO PP "
        "WHERE PP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND PP.TIPO_PADRAO = :TIPO_PADRAO)",
        {{"SEQUENCIAL_PRODUTO", sequencial}, {"TIPO_PADRAO", Variant(tipo)}});
    GravaProdutoEmEdicao();
    if (VarIsNull(origem)) return;
    // The field argument is an SQL expression, so a single lookup brings both parts: code 120 with
    // description FARINHA gives "120 - FARINHA" for the question.
    const std::string fonte = VarToStr(
        RetornaCampo("KORVA_VEN.PRODUTO", "CODIGO_PRODUTO || ' - ' || DESCRICAO", "SEQUENCIAL_PRODUTO", "", origem));
    const std::string lista = tipo == "Q" ? "das Características de Qualidade do " : "do Padrão Microbiológico do ";
    if (MessageDlg("Confirma a cópia " + lista + fonte + " ?", mtWarning, mbYes | mbNo) == mrYes) {
        // Copies the source's rows of this type, each with a new key, and commits within the
        // block. Existing rows are neither compared nor replaced, so a second copy of the same
        // product duplicates them.
        auto bloco = kit::CallQuery(
            {"BEGIN", "  INSERT /*PRG# 1737*/ INTO KORVA_PCP.PADRAO_PRODUTO",
             "    (ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO, TIPO_PADRAO, DESCRICAO, REFERENCIA)",
             "  SELECT KORVA_PCP.SQ_PADRAO_PRODUTO.NEXTVAL, :SEQUENCIAL_PRODUTO, P.TIPO_PADRAO, P.DESCRICAO,",
             "         P.REFERENCIA", "    FROM KORVA_PCP.PADRAO_PRODUTO P",
             "   WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO_ORIGEM", "     AND P.TIPO_PADRAO = :TIPO_PADRAO;",
             "  COMMIT;", "END;"});
        bloco->ParamByName("SEQUENCIAL_PRODUTO")->SetValue(sequencial);
        bloco->ParamByName("SEQUENCIAL_PRODUTO_ORIGEM")->SetValue(origem);
        bloco->ParamByName("TIPO_PADRAO")->SetAsString(tipo);
        bloco->ExecSQL();
    }
    // Closing and opening runs the query again with the parameters it already has, so the list
    // stays on the same product and type. This happens after a No as well, when it simply rereads
    // the stored rows.
    Q_PadraoProduto->Close();
    Q_PadraoProduto->Open();
}
