#include "framework/C_DetailGrid2.h"

#include "framework/C_Form5.h"
#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "platform/vcl/dialogs.h"

TF_DetailGrid2::TF_DetailGrid2(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_DetailGrid2");
    Caption = "F_DetailGrid2";
    BorderStyle = bsSizeable;
    Position = poScreenCenter;
    KeyPreview = true;

    Panel_ToolBar = Own<TPanel>("Panel_ToolBar", this);
    Panel_ToolBar->Align = alTop;
    Panel_ToolBar->Color = clWhite;
    Panel_ToolBar->BevelOuter = bvNone;
    Panel_TopToolBar = Own<TPanel>("Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->Align = alTop;
    Panel_TopToolBar->Color = clWhite;
    Panel_TopToolBar->Height = 5;
    Panel_TopToolBar->BevelOuter = bvNone;
    ToolBar1 = Own<TToolBar>("ToolBar1", Panel_ToolBar);
    ToolBar1->Color = clWhite;
    ToolBar1->ShowCaptions = true;

    B_Novo = Own<TSpeedButton>("B_Novo", ToolBar1);
    B_Novo->Caption = "&Novo";
    B_Novo->Hint = "Grava e insere um novo registro";
    B_Novo->ShowHint = true;
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava = Own<TSpeedButton>("B_Grava", ToolBar1);
    B_Grava->Caption = "&Grava";
    B_Grava->Hint = "Grava e fecha a tela";
    B_Grava->ShowHint = true;
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    B_Sair = Own<TSpeedButton>("B_Sair", ToolBar1);
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fechar a tela";
    B_Sair->ShowHint = true;
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };
    Bevel_Panel = Own<TBevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;

    PopupMenu1 = Own<TPopupMenu>("PopupMenu1");
    Novo1 = Own<TMenuItem>("Novo1", PopupMenu1);
    Novo1->Caption = "&Novo";
    Novo1->ShortCut = TextToShortCut("Ins");
    Novo1->OnClick = [this](TObject* s) { Novo1Click(s); };
    Grava1 = Own<TMenuItem>("Grava1", PopupMenu1);
    Grava1->Caption = "&Grava";
    Grava1->ShortCut = TextToShortCut("Ctrl+S");
    Grava1->OnClick = [this](TObject* s) { Grava1Click(s); };
    N1 = Own<TMenuItem>("N1", PopupMenu1);
    N1->Caption = "-";
    Sair1 = Own<TMenuItem>("Sair1", PopupMenu1);
    Sair1->Caption = "&Sair";
    Sair1->ShortCut = TextToShortCut("Esc");
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    PopupMenu = PopupMenu1;

    PopupMenu2 = Own<TPopupMenu>("PopupMenu2");
    Adiciona1 = Own<TMenuItem>("Adiciona1", PopupMenu2);
    Adiciona1->Caption = "&Adiciona";
    Adiciona1->ShortCut = TextToShortCut("Ins");
    Modifica1 = Own<TMenuItem>("Modifica1", PopupMenu2);
    Modifica1->Caption = "&Modifica";
    Modifica1->ShortCut = TextToShortCut("Alt+Enter");
    Exclui1 = Own<TMenuItem>("Exclui1", PopupMenu2);
    Exclui1->Caption = "&Exclui";
    Exclui1->ShortCut = TextToShortCut("Ctrl+Del");

    siLang_F_DetailGrid2 = Own<TsiLang>("siLang_F_DetailGrid2");
    siLang_F_DetailGrid2->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid2->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid2->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    siLang_F_DetailGrid2->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?",
                                              "Do you delete record?"});
    siLang_F_DetailGrid2->AddString("IDS_1", {"Dados alterados. Deseja gravar o registro?",
                                              "Desea gravar el registro?", "Do you save record?"});
    if (DataModule_Library && DataModule_Library->siLangDispatcher_Main)
        siLang_F_DetailGrid2->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_DetailGrid2::ReadRights() {
    TDireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid2::ShowAndSettle(TQuery* MTable) {
    auto settle = [MTable] {
        if (MTable->Active() && IsEditState(MTable->State())) MTable->Cancel();
    };
    try {
        ShowModal();
    } catch (...) {
        settle();
        throw;
    }
    settle();
}

void TF_DetailGrid2::NovoRegistro(TQuery* MTable) {
    ReadRights();
    MainTable = MTable;
    record_edit::DesfazSomenteLeitura(*this, SavedObjects);
    SaveObjectsNow = false;
    Novo();
    ShowAndSettle(MTable);
}

void TF_DetailGrid2::AlteraRegistro(TQuery* MTable) {
    ReadRights();
    MainTable = MTable;
    record_edit::DesfazSomenteLeitura(*this, SavedObjects);
    SaveObjectsNow = NO_Update;
    Altera();
    ShowAndSettle(MTable);
}

void TF_DetailGrid2::ExcluiRegistro(TQuery* MTable) {
    if (MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo) != mrYes) return;
    MainTable = MTable;
    record_edit::Exclui(*MTable, OnCommit);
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
    try {
        ShowModal();
    } catch (...) {
        enable();
        throw;
    }
    enable();
}

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Altera() { MainTable->Edit(); }

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    record_edit::Grava(*MainTable, OnCommit);
}

void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::ExecutaOnExit() {
    vcl::Ref<TWinControl> edit(dynamic_cast<TDBEdit*>(ActiveControl()));
    if (!edit) return;
    TNotifyEvent handler = edit->OnExit;
    edit->OnExit = nullptr;
    auto give_back = [&] {
        if (!edit) return;
        edit->OnExit = handler;
        if (edit->CanFocus()) edit->SetFocus();
    };
    try {
        SetActiveControl(nullptr);
        if (handler) handler(edit.get());
    } catch (...) {
        try {
            give_back();
        } catch (const Exception&) {
        }
        throw;
    }
    give_back();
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
    if (!SaveObjectsNow) return;
    record_edit::ArmaSomenteLeitura(*this, SavedObjects, B_Sair, Sair1);
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormClose(TObject*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) return;
    switch (MessageDlg("Dados alterados. Deseja gravar o registro?", mtConfirmation, mbYesNoCancel)) {
        case mrYes: Grava(); break;
        case mrNo: Cancela(); break;
        default: Action = caNone; break;
    }
}

void TF_DetailGrid2::FormKeyPress(TObject*, char32_t& Key) { EnterMovesFocus(*this, Key); }

void TF_DetailGrid2::B_NovoClick(TObject*) {
    Grava();
    Novo();
    vcl::Fire(OnShow, this);
}

void TF_DetailGrid2::B_GravaClick(TObject*) {
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(TObject*) { Close(); }

void TF_DetailGrid2::Novo1Click(TObject*) { B_Novo->Click(); }

void TF_DetailGrid2::Grava1Click(TObject*) { B_Grava->Click(); }

void TF_DetailGrid2::Sair1Click(TObject*) { B_Sair->Click(); }
