#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

// The user's rights in the module of the database session (true = denied), read with the one statement
// every list and record editor runs when it opens.
struct TDireitosUsuario {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
TDireitosUsuario LeDireitosUsuario();
// Reads the rights into a form's NO_Insert, NO_Update and NO_Delete.
template <class Form>
void AplicaDireitosUsuario(Form& form) {
    TDireitosUsuario d = LeDireitosUsuario();
    form.NO_Insert = d.NO_Insert;
    form.NO_Update = d.NO_Update;
    form.NO_Delete = d.NO_Delete;
}
// The statement behind LeDireitosUsuario, as it reaches the database.
extern const char* const kSQLDireitosUsuario;

// Title-click sort of a data-aware grid: the query behind the column is cut at its last order marker
// line (a statement without one gets the search marker line instead) and sorted ascending by the
// column's field.
void OrdenaPorTitulo(TColumn* Column);
// A field name as an Oracle quoted identifier: "NOME", with an embedded double quote doubled.
std::string NomeCampoSQL(const std::string& field_name);

// Operation codes of OnCommit.
constexpr int kOperacaoGrava = 0;
constexpr int kOperacaoExclui = 1;
using TCommitEvent = std::function<void(int Operacao)>;
using TCancelEvent = std::function<void()>;

// The state a view-only pass took from a control (entry 0 keeps the form's show handler).
struct TSavedObject {
    vcl::Ref<TComponent> SavedObject;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
};

// What the base forms' toolbars share.
namespace base_forms {
// The SQL-wait cursor while a statement runs; the default one afterwards, also on error.
struct SQLWaitCursor {
    SQLWaitCursor();
    ~SQLWaitCursor();
    SQLWaitCursor(const SQLWaitCursor&) = delete;
    SQLWaitCursor& operator=(const SQLWaitCursor&) = delete;
};
// The toolbar frame: the white panel (Panel_ToolBar) on parent with the given alignment, its 5-pixel
// top strip (Panel_TopToolBar) and the toolbar showing captions (ToolBar1).
struct TMolduraBarra {
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
};
// A white panel without bevel.
TPanel* Painel(TComponent& form, const char* name, TWinControl* parent, TAlign align);
TMolduraBarra MontaMoldura(TComponent& form, TWinControl* parent, TAlign align);
// The line under the toolbar (Bevel_Panel).
TBevel* MontaBevel(TComponent& form, TPanel* panel);
// A toolbar button with its caption and, when given, its hint.
TSpeedButton* Botao(TComponent& form, TToolBar* bar, const char* name, const char* caption,
                    const char* hint = nullptr);
// A button of the list forms' flat toolbar: bold navy caption over the glyph.
TSpeedButton* BotaoLista(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint);
// A menu item with its caption and shortcut ("" for none).
TMenuItem* Item(TComponent& form, TMenu* menu, const char* name, const char* caption, const char* shortcut);
// Links a form's translation store to the library's dispatcher, once there is one.
void LigaTraducoes(TsiLang* store);
}  // namespace base_forms

// What both record-edit bases share.
namespace record_edit {
// What the two generations of the editor's toolbar and menus say differently.
struct TTextosEditor {
    const char* DicaNovo;
    const char* DicaGrava;
    const char* DicaSair;
    const char* AtalhoModifica;
};
// Builds the editor's toolbar (with the separators around Sair where the form declares them), its two
// menus and their bindings, in the resource's order.
template <class Form>
void MontaBarraEMenus(Form& f, const TTextosEditor& t);
// Binds the form's create, show, activate, close and key-press events to its handlers.
template <class Form>
void LigaEventos(Form& f);
// Opens the editor on the caller's query: reads the rights, gives back what an earlier view-only pass
// took, starts the new row (or the change, view-only when changes are denied) and shows the form.
enum class TAbertura { Novo, Altera };
template <class Form>
void AbreRegistro(Form& f, TQuery* table, TAbertura abertura);
// The view-only pass that a change without the right arms when the form activates.
template <class Form>
void AtivaSomenteLeitura(Form& f);
// The captions and texts of the record editors' translation store, linked to the dispatcher.
void Traducoes(TsiLang* store);
// Shows the editor; the caller's query is left in browse state: saved, or cancelled here.
void MostraEAcomoda(TCustomForm& form, TQuery* table);
// The save transaction: post, apply, commit hook, commit; on failure roll back, put the row back into
// edit and raise again, keeping the change log so the user's values can be corrected and saved again.
void Grava(TQuery& table, const TCommitEvent& on_commit);
// The delete transaction; on failure roll back, undo the cached changes and raise again.
void Exclui(TQuery& table, const TCommitEvent& on_commit);
// Disables every speed button and menu item (but the two that close the form) and makes every
// data-aware grid read-only, saving their states after the form's show handler in entry 0.
void ArmaSomenteLeitura(TCustomForm& form, std::vector<TSavedObject>& saved, const TComponent* keep_button,
                        const TComponent* keep_item);
// Gives back what a view-only pass took; nothing when nothing was saved.
void DesfazSomenteLeitura(TCustomForm& form, std::vector<TSavedObject>& saved);
}  // namespace record_edit

// Base of the modal record editors: the caller hands over one of its cached-updates queries, the editor
// inserts, changes or deletes its current row and saves it in one transaction.
class TF_DetailGrid5 : public TForm {
    VCL_CLASS(TF_DetailGrid5)
public:
    explicit TF_DetailGrid5(TComponent* AOwner);

    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_Novo = nullptr;
    TSpeedButton* B_Grava = nullptr;
    TToolButton* Template_Separator1 = nullptr;
    TSpeedButton* B_Sair = nullptr;
    TToolButton* Template_Separator2 = nullptr;
    TBevel* Bevel_Panel = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Novo1 = nullptr;
    TMenuItem* Grava1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* Sair1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Adiciona1 = nullptr;
    TMenuItem* Modifica1 = nullptr;
    TMenuItem* Exclui1 = nullptr;
    TsiLang* siLang_F_DetailGrid5 = nullptr;

    vcl::Ref<TQuery> MainTable;
    vcl::Ref<TWinControl> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Called with kOperacaoGrava or kOperacaoExclui inside the transaction, after the cached updates were
    // applied and before the commit; raising undoes the operation. FormCreate installs empty defaults, so
    // a descendant assigns its own in its FormCreate after calling the base one.
    TCommitEvent OnCommit;
    TCancelEvent OnCancel;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount() const { return static_cast<int>(SavedObjects.size()); }
    bool SaveObjectsNow = false;

    // Entry operations of the query's owner.
    void NovoRegistro(TQuery* MTable);
    void AlteraRegistro(TQuery* MTable);
    void ExcluiRegistro(TQuery* MTable, bool Pergunta, int Retorno);
    void ConsultaRegistro(TQuery* MTable);

    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormActivate(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void B_NovoClick(TObject* Sender);
    virtual void B_GravaClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void CliqueTitulo(TColumn* Column);
};

template <class Form>
void record_edit::MontaBarraEMenus(Form& f, const TTextosEditor& t) {
    auto moldura = base_forms::MontaMoldura(f, &f, alTop);
    f.Panel_ToolBar = moldura.Panel_ToolBar;
    f.Panel_TopToolBar = moldura.Panel_TopToolBar;
    f.ToolBar1 = moldura.ToolBar1;

    f.B_Novo = base_forms::Botao(f, f.ToolBar1, "B_Novo", "&Novo", t.DicaNovo);
    f.B_Novo->OnClick = [&f](TObject* s) { f.B_NovoClick(s); };
    f.B_Grava = base_forms::Botao(f, f.ToolBar1, "B_Grava", "&Grava", t.DicaGrava);
    f.B_Grava->OnClick = [&f](TObject* s) { f.B_GravaClick(s); };
    if constexpr (requires { f.Template_Separator1; }) {
        f.Template_Separator1 = f.template Own<TToolButton>("Template_Separator1", f.ToolBar1);
        f.Template_Separator1->Style = tbsSeparator;
    }
    f.B_Sair = base_forms::Botao(f, f.ToolBar1, "B_Sair", "&Sair", t.DicaSair);
    f.B_Sair->OnClick = [&f](TObject* s) { f.B_SairClick(s); };
    if constexpr (requires { f.Template_Separator2; }) {
        f.Template_Separator2 = f.template Own<TToolButton>("Template_Separator2", f.ToolBar1);
        f.Template_Separator2->Style = tbsSeparator;
    }
    f.Bevel_Panel = base_forms::MontaBevel(f, f.Panel_ToolBar);

    f.PopupMenu1 = f.template Own<TPopupMenu>("PopupMenu1");
    f.Novo1 = base_forms::Item(f, f.PopupMenu1, "Novo1", "&Novo", "Ins");
    f.Novo1->OnClick = [&f](TObject* s) { f.Novo1Click(s); };
    f.Grava1 = base_forms::Item(f, f.PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    f.Grava1->OnClick = [&f](TObject* s) { f.Grava1Click(s); };
    f.N1 = base_forms::Item(f, f.PopupMenu1, "N1", "-", "");
    f.Sair1 = base_forms::Item(f, f.PopupMenu1, "Sair1", "&Sair", "Esc");
    f.Sair1->OnClick = [&f](TObject* s) { f.Sair1Click(s); };
    f.PopupMenu = f.PopupMenu1;

    f.PopupMenu2 = f.template Own<TPopupMenu>("PopupMenu2");
    f.Adiciona1 = base_forms::Item(f, f.PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
    f.Modifica1 = base_forms::Item(f, f.PopupMenu2, "Modifica1", "&Modifica", t.AtalhoModifica);
    f.Exclui1 = base_forms::Item(f, f.PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");
}

template <class Form>
void record_edit::AbreRegistro(Form& f, TQuery* table, TAbertura abertura) {
    AplicaDireitosUsuario(f);
    f.MainTable = table;
    DesfazSomenteLeitura(f, f.SavedObjects);
    if (abertura == TAbertura::Novo) {
        f.SaveObjectsNow = false;
        f.Novo();
    } else {
        f.SaveObjectsNow = f.NO_Update;
        f.Altera();
    }
    MostraEAcomoda(f, table);
}

template <class Form>
void record_edit::AtivaSomenteLeitura(Form& f) {
    if (!f.SaveObjectsNow) return;
    ArmaSomenteLeitura(f, f.SavedObjects, f.B_Sair, f.Sair1);
    f.SaveObjectsNow = false;
}

template <class Form>
void record_edit::LigaEventos(Form& f) {
    f.OnCreate = [&f](TObject* s) { f.FormCreate(s); };
    f.OnShow = [&f](TObject* s) { f.FormShow(s); };
    f.OnActivate = [&f](TObject* s) { f.FormActivate(s); };
    f.OnClose = [&f](TObject* s, TCloseAction& a) { f.FormClose(s, a); };
    f.OnKeyPress = [&f](TObject* s, char32_t& k) { f.FormKeyPress(s, k); };
}
