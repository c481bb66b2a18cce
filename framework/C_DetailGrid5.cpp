#include "framework/C_DetailGrid5.h"

#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "framework/kit/sort.h"
#include "framework/kit/toolbar.h"
#include "platform/vcl/dialogs.h"

TF_DetailGrid5::TF_DetailGrid5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_DetailGrid5");
    Caption = "F_DetailGrid5";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    KeyPreview = true;

    // This generation changes a row with Enter alone.
    kit::BuildEditorToolbarAndMenus(*this, {.NewHint = "Gravar e inserir um registro",
                                            .SaveHint = "Gravar e fechar a tela",
                                            .ExitHint = "Fechar a janela",
                                            .ChangeShortcut = "Enter"});

    siLang_F_DetailGrid5 = Own<TsiLang>("siLang_F_DetailGrid5");
    kit::EditorTranslations(siLang_F_DetailGrid5, DispatcherDaBiblioteca());

    kit::BindEditorEvents(*this);
}

void TF_DetailGrid5::NovoRegistro(TQuery* MTable) {
    kit::OpenRecord(*this, MTable, kit::Opening::New);
}

void TF_DetailGrid5::AlteraRegistro(TQuery* MTable) {
    kit::OpenRecord(*this, MTable, kit::Opening::Change);
}

void TF_DetailGrid5::ExcluiRegistro(TQuery* MTable, bool Pergunta, int Retorno) {
    int resposta =
        Pergunta ? MessageDlg(siLang_F_DetailGrid5->GetText("IDS_0"), mtConfirmation, mbYes | mbNo) : Retorno;
    if (resposta != mrYes) return;
    MainTable = MTable;
    kit::DeleteRecord(*MTable, OnCommit);
}

void TF_DetailGrid5::ConsultaRegistro(TQuery* MTable) {
    MainTable = MTable;
    bool grava = Grava1->Enabled();
    bool novo = Novo1->Enabled();
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->SetEnabled(false);
    Novo1->SetEnabled(false);
    auto restore = [&] {
        B_Grava->SetEnabled(grava);
        Grava1->SetEnabled(grava);
        B_Novo->SetEnabled(novo);
        Novo1->SetEnabled(novo);
    };
    vcl::ScopeExit restaura([&] { restore(); });
    ShowModal();
}

void TF_DetailGrid5::Novo() {
    MainTable->Insert();
}

void TF_DetailGrid5::Altera() {
    MainTable->Edit();
}

void TF_DetailGrid5::Grava() {
    kit::SaveRecord(*MainTable, OnCommit);
}

void TF_DetailGrid5::Cancela() {
    MainTable->CancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    vcl::Ref<TWinControl> control(ActiveControl());
    // The edit's own exit handler is taken off while the focus leaves, so it runs exactly once, here.
    vcl::Ref<TWinControl> edit(dynamic_cast<TDBEdit*>(control.get()));
    TNotifyEvent handler;
    if (edit) {
        handler = edit->OnExit;
        edit->OnExit = nullptr;
    }
    // However the handler ends, it goes back on the edit and the focus returns to the control.
    vcl::ScopeExit give_back([&] {
        if (edit) edit->OnExit = handler;
        if (control && control->CanFocus()) control->SetFocus();
    });
    SetActiveControl(nullptr);
    if (handler) handler(edit.get());
}

void TF_DetailGrid5::FormCreate(TObject*) {
    OnCommit = [](int) {};
    OnCancel = [] {};
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(TObject*) {
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormActivate(TObject*) {
    kit::ActivateViewOnly(*this);
}

void TF_DetailGrid5::FormClose(TObject*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    if (IsEditState(MainTable->State())) ExecutaOnExit();
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) return;
    switch (MessageDlg(siLang_F_DetailGrid5->GetText("IDS_1"), mtConfirmation, mbYesNoCancel)) {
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

void TF_DetailGrid5::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key);
}

void TF_DetailGrid5::B_NovoClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Novo();
    // The descendant resets its controls for the new row in its show handler.
    vcl::Fire(OnShow, this);
}

void TF_DetailGrid5::B_GravaClick(TObject*) {
    ExecutaOnExit();
    Grava();
    Close();
}

void TF_DetailGrid5::B_SairClick(TObject*) {
    Close();
}

void TF_DetailGrid5::Novo1Click(TObject*) {
    B_Novo->Click();
}

void TF_DetailGrid5::Grava1Click(TObject*) {
    B_Grava->Click();
}

void TF_DetailGrid5::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_DetailGrid5::CliqueTitulo(TColumn* Column) {
    kit::SortByTitle(Column);
}
