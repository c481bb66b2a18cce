#include "framework/C_DetailGrid5.h"

#include <memory>

#include "framework/C_Form5.h"
#include "framework/U_DataModule_Library.h"
#include "framework/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"

const char* const kSQLDireitosUsuario =
    "SELECT NVL(korva.pkg_korva.get_NO_INSERT,0) NO_INSERT, NVL(korva.pkg_korva.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korva.pkg_korva.get_NO_DELETE,0) NO_DELETE from DUAL";

TDireitosUsuario LeDireitosUsuario() {
    auto q = std::make_unique<TQuery>(nullptr);
    q->SetDatabaseName("Data_Base");
    q->SQL().Add(kSQLDireitosUsuario);
    q->Open();
    // A null answer reads as 0: allowed.
    auto denied = [&](const char* name) {
        TField* f = q->FieldByName(name);
        return !f->IsNull() && f->AsFloat() == 1;
    };
    TDireitosUsuario d;
    d.NO_Insert = denied("NO_INSERT");
    d.NO_Update = denied("NO_UPDATE");
    d.NO_Delete = denied("NO_DELETE");
    return d;
}

std::string NomeCampoSQL(const std::string& field_name) {
    return "\"" + StringReplace(field_name, "\"", "\"\"", rfReplaceAll) + "\"";
}

namespace {

// The SQL-wait cursor while a sort runs; the default one afterwards, also on error.
struct SQLWaitCursor {
    SQLWaitCursor() { Screen->SetCursor(crSQLWait); }
    ~SQLWaitCursor() { Screen->SetCursor(crDefault); }
    SQLWaitCursor(const SQLWaitCursor&) = delete;
    SQLWaitCursor& operator=(const SQLWaitCursor&) = delete;
};

int LastLineContaining(const TStrings& sql, std::string_view text) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(text) != std::string::npos) return i;
    return -1;
}

void LinkTranslations(TsiLang* store) {
    if (DataModule_Library && DataModule_Library->siLangDispatcher_Main)
        store->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);
}

}  // namespace

void OrdenaPorTitulo(TColumn* Column) {
    if (!Column) return;
    TField* field = Column->Field();
    auto* query = field ? dynamic_cast<TQuery*>(field->DataSet()) : nullptr;
    if (!query) return;
    SQLWaitCursor cursor;
    TStringList& sql = query->SQL();
    int order = LastLineContaining(sql, "/* Clausula ORDER BY */");
    if (order > 0) {
        while (sql.Count() > order) sql.Delete(sql.Count() - 1);
    } else if (order < 0) {
        sql.Add("/* Clausula WHERE */");
    }
    sql.Add("/* Clausula ORDER BY */");
    sql.Add("ORDER BY " + NomeCampoSQL(Column->FieldName));
    query->Open();
}

namespace record_edit {

void Grava(TQuery& table, const TCommitEvent& on_commit) {
    TDatabase* database = table.Database();
    try {
        // A transaction the caller opened is used, and committed here too.
        if (!database->InTransaction()) database->StartTransaction();
        table.Post();
        table.ApplyUpdates();
        if (on_commit) on_commit(kOperacaoGrava);
        if (database->InTransaction()) database->Commit();
    } catch (...) {
        if (database->InTransaction()) database->Rollback();
        // The change log is kept: the row goes back into edit with the user's values.
        try {
            table.Edit();
        } catch (const Exception&) {
            // The first failure is the one the user must see.
        }
        throw;
    }
    table.CommitUpdates();
}

void Exclui(TQuery& table, const TCommitEvent& on_commit) {
    TDatabase* database = table.Database();
    try {
        if (!database->InTransaction()) database->StartTransaction();
        table.Delete();
        table.ApplyUpdates();
        if (on_commit) on_commit(kOperacaoExclui);
        if (database->InTransaction()) database->Commit();
    } catch (...) {
        if (database->InTransaction()) database->Rollback();
        try {
            table.CancelUpdates();
        } catch (const Exception&) {
        }
        throw;
    }
    table.CommitUpdates();
}

void ArmaSomenteLeitura(TCustomForm& form, std::vector<TSavedObject>& saved, const TComponent* keep_button,
                        const TComponent* keep_item) {
    saved.clear();
    TSavedObject show;
    show.SavedObject = &form;
    show.SavedClass = form.ClassName();
    show.OnShow = form.OnShow;
    saved.push_back(std::move(show));
    form.OnShow = nullptr;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        TComponent* c = form.Components(i);
        std::string class_name = c->ClassName();
        TSavedObject entry;
        entry.SavedObject = c;
        entry.SavedClass = class_name;
        if (class_name == "TSpeedButton" && c != keep_button) {
            auto* b = static_cast<TSpeedButton*>(c);
            entry.Enabled = b->Enabled();
            b->SetEnabled(false);
        } else if (class_name == "TMenuItem" && c != keep_item) {
            auto* m = static_cast<TMenuItem*>(c);
            entry.Enabled = m->Enabled();
            m->SetEnabled(false);
        } else if (class_name == "TDBGrid") {
            auto* g = static_cast<TDBGrid*>(c);
            entry.ReadOnly = g->ReadOnly;
            g->ReadOnly = true;
        } else {
            continue;
        }
        saved.push_back(std::move(entry));
    }
}

void DesfazSomenteLeitura(TCustomForm& form, std::vector<TSavedObject>& saved) {
    if (saved.empty()) return;
    form.OnShow = saved[0].OnShow;
    for (size_t i = 1; i < saved.size(); ++i) {
        TComponent* c = saved[i].SavedObject;
        if (!c) continue;  // freed since the pass
        if (saved[i].SavedClass == "TSpeedButton")
            static_cast<TSpeedButton*>(c)->SetEnabled(saved[i].Enabled);
        else if (saved[i].SavedClass == "TMenuItem")
            static_cast<TMenuItem*>(c)->SetEnabled(saved[i].Enabled);
        else if (saved[i].SavedClass == "TDBGrid")
            static_cast<TDBGrid*>(c)->ReadOnly = saved[i].ReadOnly;
    }
    saved.clear();
}

}  // namespace record_edit

TF_DetailGrid5::TF_DetailGrid5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_DetailGrid5");
    Caption = "F_DetailGrid5";
    BorderStyle = bsSingle;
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
    B_Novo->Hint = "Gravar e inserir um registro";
    B_Novo->ShowHint = true;
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };

    B_Grava = Own<TSpeedButton>("B_Grava", ToolBar1);
    B_Grava->Caption = "&Grava";
    B_Grava->Hint = "Gravar e fechar a tela";
    B_Grava->ShowHint = true;
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };

    Template_Separator1 = Own<TToolButton>("Template_Separator1", ToolBar1);
    Template_Separator1->Style = tbsSeparator;

    B_Sair = Own<TSpeedButton>("B_Sair", ToolBar1);
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fechar a janela";
    B_Sair->ShowHint = true;
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    Template_Separator2 = Own<TToolButton>("Template_Separator2", ToolBar1);
    Template_Separator2->Style = tbsSeparator;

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
    Modifica1->ShortCut = TextToShortCut("Enter");
    Exclui1 = Own<TMenuItem>("Exclui1", PopupMenu2);
    Exclui1->Caption = "&Exclui";
    Exclui1->ShortCut = TextToShortCut("Ctrl+Del");

    siLang_F_DetailGrid5 = Own<TsiLang>("siLang_F_DetailGrid5");
    siLang_F_DetailGrid5->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid5->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid5->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid5->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    siLang_F_DetailGrid5->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?",
                                              "Do you delete record?"});
    siLang_F_DetailGrid5->AddString("IDS_1", {"Dados alterados. Deseja gravar o registro?",
                                              "Desea gravar el registro?", "Do you save record?"});
    LinkTranslations(siLang_F_DetailGrid5);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_DetailGrid5::ReadRights() {
    TDireitosUsuario d = LeDireitosUsuario();
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

// The caller's query is left in browse state: saved, or cancelled here.
void TF_DetailGrid5::ShowAndSettle(TQuery* MTable) {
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

void TF_DetailGrid5::NovoRegistro(TQuery* MTable) {
    ReadRights();
    MainTable = MTable;
    record_edit::DesfazSomenteLeitura(*this, SavedObjects);
    SaveObjectsNow = false;
    Novo();
    ShowAndSettle(MTable);
}

void TF_DetailGrid5::AlteraRegistro(TQuery* MTable) {
    ReadRights();
    MainTable = MTable;
    record_edit::DesfazSomenteLeitura(*this, SavedObjects);
    SaveObjectsNow = NO_Update;
    Altera();
    ShowAndSettle(MTable);
}

void TF_DetailGrid5::ExcluiRegistro(TQuery* MTable, bool Pergunta, int Retorno) {
    int resposta = Pergunta ? MessageDlg(siLang_F_DetailGrid5->GetText("IDS_0"), mtConfirmation, mbYes | mbNo)
                            : Retorno;
    if (resposta != mrYes) return;
    MainTable = MTable;
    record_edit::Exclui(*MTable, OnCommit);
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
    try {
        ShowModal();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void TF_DetailGrid5::Novo() { MainTable->Insert(); }

void TF_DetailGrid5::Altera() { MainTable->Edit(); }

void TF_DetailGrid5::Grava() { record_edit::Grava(*MainTable, OnCommit); }

void TF_DetailGrid5::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid5::ExecutaOnExit() {
    vcl::Ref<TWinControl> control(ActiveControl());
    // The edit's own exit handler is taken off while the focus leaves, so it runs exactly once, here.
    vcl::Ref<TWinControl> edit(dynamic_cast<TDBEdit*>(control.get()));
    TNotifyEvent handler;
    if (edit) {
        handler = edit->OnExit;
        edit->OnExit = nullptr;
    }
    auto give_back = [&] {
        if (edit) edit->OnExit = handler;
        if (control && control->CanFocus()) control->SetFocus();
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

void TF_DetailGrid5::FormCreate(TObject*) {
    OnCommit = [](int) {};
    OnCancel = [] {};
    FirstTabField = ActiveControl();
}

void TF_DetailGrid5::FormShow(TObject*) {
    if (FirstTabField && FirstTabField->CanFocus()) FirstTabField->SetFocus();
}

void TF_DetailGrid5::FormActivate(TObject*) {
    if (!SaveObjectsNow) return;
    record_edit::ArmaSomenteLeitura(*this, SavedObjects, B_Sair, Sair1);
    SaveObjectsNow = false;
}

void TF_DetailGrid5::FormClose(TObject*, TCloseAction& Action) {
    if (!MainTable || NO_Update) return;
    if (IsEditState(MainTable->State())) ExecutaOnExit();
    if (!MainTable->CachedUpdates() || !(MainTable->UpdatesPending() || RegistroAlterado(MainTable))) return;
    switch (MessageDlg(siLang_F_DetailGrid5->GetText("IDS_1"), mtConfirmation, mbYesNoCancel)) {
        case mrYes: Grava(); break;
        case mrNo: Cancela(); break;
        default: Action = caNone; break;
    }
}

void TF_DetailGrid5::FormKeyPress(TObject*, char32_t& Key) { EnterMovesFocus(*this, Key); }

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

void TF_DetailGrid5::B_SairClick(TObject*) { Close(); }

void TF_DetailGrid5::Novo1Click(TObject*) { B_Novo->Click(); }

void TF_DetailGrid5::Grava1Click(TObject*) { B_Grava->Click(); }

void TF_DetailGrid5::Sair1Click(TObject*) { B_Sair->Click(); }

void TF_DetailGrid5::CliqueTitulo(TColumn* Column) { OrdenaPorTitulo(Column); }
