#include "framework/C_DetailGrid2.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/dialogs.h"

TF_DetailGrid2::TF_DetailGrid2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_DetailGrid2");
    Caption = "F_DetailGrid2";
    BorderStyle = bsSizeable;
    Position = poScreenCenter;
    KeyPreview = true;

    // This generation changes a row with Alt+Enter.
    kit::BuildEditorToolbarAndMenus(*this, {.NewHint = "Grava e insere um novo registro",
                                            .SaveHint = "Grava e fecha a tela",
                                            .ExitHint = "Fechar a tela",
                                            .ChangeShortcut = "Alt+Enter"});

    siLang_F_DetailGrid2 = Own<TsiLang>("siLang_F_DetailGrid2");
    kit::EditorTranslations(siLang_F_DetailGrid2, DispatcherDaBiblioteca());

    kit::BindEditorEvents(*this);
}

void TF_DetailGrid2::NovoRegistro(TQuery* MTable) {
    kit::OpenRecord(*this, MTable, kit::Opening::New);
}

void TF_DetailGrid2::AlteraRegistro(TQuery* MTable) {
    kit::OpenRecord(*this, MTable, kit::Opening::Change);
}

void TF_DetailGrid2::ExcluiRegistro(TQuery* MTable) {
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    MainTable = MTable;
    kit::DeleteRecord(*MTable, OnCommit);
}

void TF_DetailGrid2::ConsultaRegistro(TQuery* MTable) {
    MainTable = MTable;
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->SetEnabled(false);
    Novo1->SetEnabled(false);
    auto enable = [this] {
        B_Grava->SetEnabled(true);
        B_Novo->SetEnabled(true);
        Grava1->SetEnabled(true);
        Novo1->SetEnabled(true);
    };
    vcl::ScopeExit restaura([&] { enable(); });
    ShowModal();
}

void TF_DetailGrid2::Novo() {
    MainTable->Insert();
}

void TF_DetailGrid2::Altera() {
    MainTable->Edit();
}

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    kit::SaveRecord(*MainTable, OnCommit);
}

void TF_DetailGrid2::Cancela() {
    MainTable->CancelUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    vcl::Ref<TWinControl> edit(dynamic_cast<TDBEdit*>(ActiveControl()));
    if (!edit) return;
    TNotifyEvent handler = edit->OnExit;
    edit->OnExit = nullptr;
    // However the handler ends, it goes back on the edit and the focus returns to it.
    vcl::ScopeExit give_back([&] {
        if (!edit) return;
        edit->OnExit = handler;
        if (edit->CanFocus()) edit->SetFocus();
    });
    SetActiveControl(nullptr);
    if (handler) handler(edit.get());
}

void TF_DetailGrid2::FormCreate(TObject*) {
    OnCommit = [](int) {};
    OnCancel = [] {};
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow(TObject*) {
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (const Exception&) {
        // The first field could not take the focus: the form opens where the focus falls.
    }
}

void TF_DetailGrid2::FormActivate(TObject*) {
    kit::ActivateViewOnly(*this);
}

void TF_DetailGrid2::FormClose(TObject*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) return;
    switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel)) {
        case mrYes:
            Grava();
            break;
        case mrNo:
            Cancela();
            break;
        default:
            Action = caNone;
            break;
    }
}

void TF_DetailGrid2::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key);
}

void TF_DetailGrid2::B_NovoClick(TObject*) {
    Grava();
    Novo();
    vcl::Fire(OnShow, this);
}

void TF_DetailGrid2::B_GravaClick(TObject*) {
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(TObject*) {
    Close();
}

void TF_DetailGrid2::Novo1Click(TObject*) {
    B_Novo->Click();
}

void TF_DetailGrid2::Grava1Click(TObject*) {
    B_Grava->Click();
}

void TF_DetailGrid2::Sair1Click(TObject*) {
    B_Sair->Click();
}
