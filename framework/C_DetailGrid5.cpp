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

int LastLineContaining(const TStrings& sql, std::string_view text) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(text) != std::string::npos) return i;
    return -1;
}

}  // namespace

namespace base_forms {

SQLWaitCursor::SQLWaitCursor() { Screen->SetCursor(crSQLWait); }

SQLWaitCursor::~SQLWaitCursor() { Screen->SetCursor(crDefault); }

TPanel* Painel(TComponent& form, const char* name, TWinControl* parent, TAlign align) {
    auto* panel = form.Own<TPanel>(name, parent);
    panel->Align = align;
    panel->Color = clWhite;
    panel->BevelOuter = bvNone;
    return panel;
}

TMolduraBarra MontaMoldura(TComponent& form, TWinControl* parent, TAlign align) {
    TMolduraBarra m;
    m.Panel_ToolBar = Painel(form, "Panel_ToolBar", parent, align);
    m.Panel_TopToolBar = Painel(form, "Panel_TopToolBar", m.Panel_ToolBar, alTop);
    m.Panel_TopToolBar->Height = 5;
    m.ToolBar1 = form.Own<TToolBar>("ToolBar1", m.Panel_ToolBar);
    m.ToolBar1->Color = clWhite;
    m.ToolBar1->ShowCaptions = true;
    return m;
}

TBevel* MontaBevel(TComponent& form, TPanel* panel) {
    auto* bevel = form.Own<TBevel>("Bevel_Panel", panel);
    bevel->Align = alBottom;
    bevel->Shape = bsBottomLine;
    return bevel;
}

TSpeedButton* Botao(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint) {
    auto* b = form.Own<TSpeedButton>(name, bar);
    b->Caption = caption;
    if (hint) {
        b->Hint = hint;
        b->ShowHint = true;
    }
    return b;
}

TSpeedButton* BotaoLista(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint) {
    TSpeedButton* b = Botao(form, bar, name, caption, hint);
    b->Flat = true;
    b->Width = 65;
    b->Height = 26;
    b->Layout = blGlyphTop;
    b->Font.Style = {fsBold};
    b->Font.Color = clNavy;
    return b;
}

TMenuItem* Item(TComponent& form, TMenu* menu, const char* name, const char* caption, const char* shortcut) {
    auto* m = form.Own<TMenuItem>(name, menu);
    m->Caption = caption;
    m->ShortCut = TextToShortCut(shortcut);
    return m;
}

void LigaTraducoes(TsiLang* store) {
    if (DataModule_Library && DataModule_Library->siLangDispatcher_Main)
        store->SetLangDispatcher(DataModule_Library->siLangDispatcher_Main);
}

}  // namespace base_forms

void OrdenaPorTitulo(TColumn* Column) {
    if (!Column) return;
    TField* field = Column->Field();
    auto* query = field ? dynamic_cast<TQuery*>(field->DataSet()) : nullptr;
    if (!query) return;
    base_forms::SQLWaitCursor cursor;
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

void Traducoes(TsiLang* store) {
    store->AddCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
    store->AddCaption("B_Sair", {"&Sair", "&Salir", "E&xit"});
    store->AddCaption("Adiciona1", {"&Adiciona", "&Añade", "&Adds"});
    store->AddCaption("Exclui1", {"&Exclui", "&Borra", "&Delete"});
    store->AddString("IDS_0", {"Deseja excluir registro?", "Desea borrar el registro?", "Do you delete record?"});
    store->AddString("IDS_1", {"Dados alterados. Deseja gravar o registro?", "Desea gravar el registro?",
                               "Do you save record?"});
    base_forms::LigaTraducoes(store);
}

void MostraEAcomoda(TCustomForm& form, TQuery* table) {
    auto settle = [table] {
        if (table->Active() && IsEditState(table->State())) table->Cancel();
    };
    try {
        form.ShowModal();
    } catch (...) {
        settle();
        throw;
    }
    settle();
}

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

    // This generation changes a row with Enter alone.
    record_edit::MontaBarraEMenus(*this, {.DicaNovo = "Gravar e inserir um registro",
                                          .DicaGrava = "Gravar e fechar a tela",
                                          .DicaSair = "Fechar a janela",
                                          .AtalhoModifica = "Enter"});

    siLang_F_DetailGrid5 = Own<TsiLang>("siLang_F_DetailGrid5");
    record_edit::Traducoes(siLang_F_DetailGrid5);

    record_edit::LigaEventos(*this);
}

void TF_DetailGrid5::NovoRegistro(TQuery* MTable) {
    record_edit::AbreRegistro(*this, MTable, record_edit::TAbertura::Novo);
}

void TF_DetailGrid5::AlteraRegistro(TQuery* MTable) {
    record_edit::AbreRegistro(*this, MTable, record_edit::TAbertura::Altera);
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

void TF_DetailGrid5::FormActivate(TObject*) { record_edit::AtivaSomenteLeitura(*this); }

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
