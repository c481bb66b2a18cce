#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/kit/rights.h"
#include "framework/kit/toolbar.h"
#include "platform/db/query.h"
#include "platform/vcl/forms.h"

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

// What both record-edit bases share.
namespace kit {

// Operation codes of a record editor's OnCommit.
constexpr int kSaveOperation = 0;
constexpr int kDeleteOperation = 1;
using CommitEvent = std::function<void(int Operacao)>;
using CancelEvent = std::function<void()>;

// What the two generations of the editor's toolbar and menus say differently.
struct EditorTexts {
    const char* NewHint;
    const char* SaveHint;
    const char* ExitHint;
    const char* ChangeShortcut;
};
// Builds the editor's toolbar (with the separators around Sair where the form declares them), its two
// menus and their bindings, in the resource's order.
template <class Form>
void BuildEditorToolbarAndMenus(Form& f, const EditorTexts& t);
// Binds the form's create, show, activate, close and key-press events to its handlers.
template <class Form>
void BindEditorEvents(Form& f);
// Opens the editor on the caller's query: reads the rights, gives back what an earlier view-only pass
// took, starts the new row (or the change, view-only when changes are denied) and shows the form.
enum class Opening { New, Change };
template <class Form>
void OpenRecord(Form& f, TQuery* table, Opening opening);
// The view-only pass that a change without the right arms when the form activates.
template <class Form>
void ActivateViewOnly(Form& f);
// The captions and texts of the record editors' translation store, linked to the dispatcher.
void EditorTranslations(TsiLang* store, TsiLangDispatcher* dispatcher);
// Shows the editor; the caller's query is left in browse state: saved, or cancelled here.
void ShowAndSettle(TCustomForm& form, TQuery* table);
// The save transaction: post, apply, commit hook, commit; on failure roll back, put the row back into
// edit and raise again, keeping the change log so the user's values can be corrected and saved again.
void SaveRecord(TQuery& table, const CommitEvent& on_commit);
// The delete transaction; on failure roll back, undo the cached changes and raise again.
void DeleteRecord(TQuery& table, const CommitEvent& on_commit);
// Disables every speed button and menu item (but the two that close the form) and makes every
// data-aware grid read-only, saving their states after the form's show handler in entry 0.
void ArmViewOnly(TCustomForm& form, std::vector<TSavedObject>& saved, const TComponent* keep_button,
                 const TComponent* keep_item);
// Gives back what a view-only pass took; nothing when nothing was saved.
void UndoViewOnly(TCustomForm& form, std::vector<TSavedObject>& saved);

template <class Form>
void BuildEditorToolbarAndMenus(Form& f, const EditorTexts& t) {
    auto frame = BuildToolbarFrame(f, &f, alTop);
    f.Panel_ToolBar = frame.Panel_ToolBar;
    f.Panel_TopToolBar = frame.Panel_TopToolBar;
    f.ToolBar1 = frame.ToolBar1;

    f.B_Novo = ToolbarButton(f, f.ToolBar1, "B_Novo", "&Novo", t.NewHint);
    f.B_Novo->OnClick = [&f](TObject* s) { f.B_NovoClick(s); };
    f.B_Grava = ToolbarButton(f, f.ToolBar1, "B_Grava", "&Grava", t.SaveHint);
    f.B_Grava->OnClick = [&f](TObject* s) { f.B_GravaClick(s); };
    if constexpr (requires { f.Template_Separator1; }) {
        f.Template_Separator1 = f.template Own<TToolButton>("Template_Separator1", f.ToolBar1);
        f.Template_Separator1->Style = tbsSeparator;
    }
    f.B_Sair = ToolbarButton(f, f.ToolBar1, "B_Sair", "&Sair", t.ExitHint);
    f.B_Sair->OnClick = [&f](TObject* s) { f.B_SairClick(s); };
    if constexpr (requires { f.Template_Separator2; }) {
        f.Template_Separator2 = f.template Own<TToolButton>("Template_Separator2", f.ToolBar1);
        f.Template_Separator2->Style = tbsSeparator;
    }
    f.Bevel_Panel = BuildBevel(f, f.Panel_ToolBar);

    f.PopupMenu1 = f.template Own<TPopupMenu>("PopupMenu1");
    f.Novo1 = MenuItem(f, f.PopupMenu1, "Novo1", "&Novo", "Ins");
    f.Novo1->OnClick = [&f](TObject* s) { f.Novo1Click(s); };
    f.Grava1 = MenuItem(f, f.PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    f.Grava1->OnClick = [&f](TObject* s) { f.Grava1Click(s); };
    f.N1 = MenuItem(f, f.PopupMenu1, "N1", "-", "");
    f.Sair1 = MenuItem(f, f.PopupMenu1, "Sair1", "&Sair", "Esc");
    f.Sair1->OnClick = [&f](TObject* s) { f.Sair1Click(s); };
    f.PopupMenu = f.PopupMenu1;

    f.PopupMenu2 = f.template Own<TPopupMenu>("PopupMenu2");
    f.Adiciona1 = MenuItem(f, f.PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
    f.Modifica1 = MenuItem(f, f.PopupMenu2, "Modifica1", "&Modifica", t.ChangeShortcut);
    f.Exclui1 = MenuItem(f, f.PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");
}

template <class Form>
void OpenRecord(Form& f, TQuery* table, Opening opening) {
    ApplyUserRights(f);
    f.MainTable = table;
    UndoViewOnly(f, f.SavedObjects);
    if (opening == Opening::New) {
        f.SaveObjectsNow = false;
        f.Novo();
    } else {
        f.SaveObjectsNow = f.NO_Update;
        f.Altera();
    }
    ShowAndSettle(f, table);
}

template <class Form>
void ActivateViewOnly(Form& f) {
    if (!f.SaveObjectsNow) return;
    ArmViewOnly(f, f.SavedObjects, f.B_Sair, f.Sair1);
    f.SaveObjectsNow = false;
}

template <class Form>
void BindEditorEvents(Form& f) {
    f.OnCreate = [&f](TObject* s) { f.FormCreate(s); };
    f.OnShow = [&f](TObject* s) { f.FormShow(s); };
    f.OnActivate = [&f](TObject* s) { f.FormActivate(s); };
    f.OnClose = [&f](TObject* s, TCloseAction& a) { f.FormClose(s, a); };
    f.OnKeyPress = [&f](TObject* s, char32_t& k) { f.FormKeyPress(s, k); };
}

}  // namespace kit
