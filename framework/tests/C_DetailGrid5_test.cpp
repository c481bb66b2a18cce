/*
 * Tests the record-edit base with an item editor: saving, closing, deleting, consulting, user
 * rights, the Enter key and sorting by title. The fixture owns a query with cached updates, and
 * Editor builds a form on it whose OnCommit hook records each operation and can be made to fail.
 * Tests queue the user's steps and answers, then call an opening method, which plays them before
 * it returns. Table contents, query state, recorded operations and messages together show whether
 * a save went through completely or was undone.
 */
#include "framework/C_DetailGrid5.h"

#include "framework/U_KORVA.h"
#include "framework/tests/form_bases_fixture.h"
#include "platform/vcl/dialogs.h"

#include <gtest/gtest.h>

namespace {

using bases_test::Column;
using bases_test::Lines;

// An item editor on the record-edit base: code and name edits (the name is looked up when left), a
// note memo and a grid; the required-field check runs before each post.
class TF_ItemDetalhe : public TF_DetailGrid5 {
    VCL_CLASS(TF_ItemDetalhe)
public:
    TF_ItemDetalhe(TComponent* AOwner, TDataSource* source) : TF_DetailGrid5(AOwner) {
        SetName("F_ItemDetalhe");
        Caption = "Item";
        E_Codigo = Own<TDBEdit>("E_Codigo", this);
        E_Codigo->SetDataSource(source);
        E_Codigo->SetDataField("CODIGO");
        E_Codigo->TabStop = true;
        E_Nome = Own<TDBEdit>("E_Nome", this);
        E_Nome->SetDataSource(source);
        E_Nome->SetDataField("NOME");
        E_Nome->TabStop = true;
        E_Nome->OnExit = [this](TObject*) {
            Exits.push_back(E_Nome->Text());
            if (E_Nome->Text() == "???") {
                MessageDlg("Nome inválido", mtWarning, mbOK);
                Abort();
            }
        };
        M_Obs = Own<TMemo>("M_Obs", this);
        M_Obs->TabStop = true;
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(source);
        DBGrid1->OnTitleClick = [this](TColumn* c) { CliqueTitulo(c); };
        // The hook sits on the caller's dataset and points at this form, so each editor built on
        // the same query replaces the hook of the one before.
        source->DataSet()->BeforePost = [this](TDataSet* d) { ValidaCamposObrigatorios(d, {"NOME"}, this); };
    }
    void FormShow(TObject* Sender) override {
        TF_DetailGrid5::FormShow(Sender);
        // Counts the runs of the show handler, which happens at openings and again when B_Novo
        // starts another row.
        ++Shows;
    }
    TDBEdit* E_Codigo = nullptr;
    TDBEdit* E_Nome = nullptr;
    TMemo* M_Obs = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    std::vector<std::string> Exits;
    int Shows = 0;
};

class DetailGrid5Test : public bases_test::BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        Owner = new TComponent(Application);
        Q = Owner->Own<TQuery>("Q_Item");
        Q->SetDatabaseName("Data_Base");
        // Posting only fills the cache. The table changes when the updates are applied through
        // UPD_Item, which is what lets a failed save be undone.
        Q->SetCachedUpdates(true);
        auto* upd = Owner->Own<TUpdateSQL>("UPD_Item");
        upd->InsertSQL().SetText("INSERT INTO KORVA.TESTE_ITEM (CODIGO, NOME) VALUES (:CODIGO, :NOME)");
        // The old code finds the row even when the user has changed CODIGO.
        upd->ModifySQL().SetText("UPDATE KORVA.TESTE_ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        upd->DeleteSQL().SetText("DELETE KORVA.TESTE_ITEM WHERE CODIGO = :OLD_CODIGO");
        Q->SetUpdateObject(upd);
        Q->SQL().SetText("SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM ORDER BY CODIGO");
        DS = Owner->Own<TDataSource>("DS_Item");
        DS->SetDataSet(Q);
        Rights(false, false, false);
    }
    TF_ItemDetalhe* Editor() {
        auto* f = new TF_ItemDetalhe(Owner, DS);
        f->AfterConstruction();
        f->OnCommit = [this](int op) {
            // Recorded before the throw, so a commit that fails is listed as well.
            Commits.push_back(op);
            if (FailCommit) throw Exception("Falha no envio");
        };
        return f;
    }
    // Asks the table and not Q, so a change still waiting in the cache does not count as saved.
    std::string Names() { return Rows("SELECT NOME FROM KORVA.TESTE_ITEM ORDER BY CODIGO"); }

    TComponent* Owner = nullptr;
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
    std::vector<int> Commits;
    bool FailCommit = false;
};

TEST_F(DetailGrid5Test, NewRecordIsSavedInOneTransactionAfterTheExitCheckRanOnce) {
    Q->Open();
    auto* f = Editor();
    user.In("F_ItemDetalhe").Type("E_Codigo", "5").Type("E_Nome", "Fraldinha").Click("B_Grava");
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Names(), "Fraldinha");
    EXPECT_EQ(Commits, (std::vector<int>{kit::kSaveOperation}));
    // The focus was still in E_Nome at the click. One entry means that the save ran the pending
    // exit check, and ran it just once.
    EXPECT_EQ(f->Exits, (std::vector<std::string>{"Fraldinha"}));
    EXPECT_EQ(Q->State(), dsBrowse);
    // An empty cache and a closed transaction show that the save finished its work and left
    // nothing for the caller to commit.
    EXPECT_FALSE(Q->UpdatesPending());
    EXPECT_FALSE(DataModule_Library->Database1->InTransaction());
}

TEST_F(DetailGrid5Test, AFailingExitCheckStopsTheSave) {
    Q->Open();
    auto* f = Editor();
    user.In("F_ItemDetalhe").Type("E_Codigo", "5").Type("E_Nome", "???").Click("B_Grava");
    // Answers the "Nome inválido" warning. The form stays open after it, so the next steps can
    // correct the name.
    user.Answer(mrOk);
    user.In("F_ItemDetalhe").Type("E_Nome", "Cupim").Click("B_Grava");
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Nome inválido"}));
    EXPECT_EQ(Names(), "Cupim");
    // The rejected click never reached the commit hook; only the save of "Cupim" did.
    EXPECT_EQ(Commits.size(), 1u);
}

TEST_F(DetailGrid5Test, AFailingCommitHookUndoesTheSaveAndKeepsTheUsersValues) {
    Q->Open();
    // Makes the hook throw after the user's values have been posted, so the save has to be taken
    // back.
    FailCommit = true;
    auto* f = Editor();
    user.In("F_ItemDetalhe").Type("E_Codigo", "5").Type("E_Nome", "Fraldinha").Click("B_Grava");
    user.Answer(mrOk);  // the error as the application shows it
    user.In("F_ItemDetalhe").Do("still editing", [&](TCustomForm& form) {
        EXPECT_TRUE(form.Visible());
        // The new row is already in the query's cache, so it is reopened with dsEdit and not
        // dsInsert, still holding the typed name.
        EXPECT_EQ(Q->State(), dsEdit);
        EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "Fraldinha");
        EXPECT_FALSE(DataModule_Library->Database1->InTransaction());
    });
    user.In("F_ItemDetalhe").Key("Esc");
    user.Answer(mrNo);  // do not save
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.Messages.size(), 2u);
    // The hook threw the text without a full stop; the application adds it when it shows the
    // error.
    EXPECT_EQ(user.Messages[0].text, "Falha no envio.");
    EXPECT_EQ(user.Messages[1].text, "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(Names(), "");
    EXPECT_EQ(Q->RecordCount(), 0) << "No cancels the cached insert";
}

TEST_F(DetailGrid5Test, TheCallersTransactionIsUsedAndCommitted) {
    Item(1, "Picanha");
    Q->Open();
    auto* f = Editor();
    // The fixture gave Database1 the session of the fresh database, so the insert below runs
    // inside this transaction.
    DataModule_Library->Database1->StartTransaction();
    fresh.Exec("INSERT INTO KORVA.TESTE_ITEM (CODIGO, NOME) VALUES (2, 'Alcatra')");
    user.In("F_ItemDetalhe").Type("E_Nome", "Picanha Maturada").Click("B_Grava");
    f->AlteraRegistro(Q);
    EXPECT_FALSE(DataModule_Library->Database1->InTransaction());
    // After a real commit this has nothing to undo. Had the save left the transaction open, both
    // writes would vanish here and Names would show it.
    DataModule_Library->Database1->Rollback();
    EXPECT_EQ(Names(), "Picanha Maturada|Alcatra") << "both writes were committed together";
}

TEST_F(DetailGrid5Test, ClosingAsksOnlyAboutRealChanges) {
    Item(1, "Picanha");
    Q->Open();
    auto* f = Editor();
    // No change: no question.
    user.In("F_ItemDetalhe").Click("B_Sair");
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Messages.empty());
    // Typed without leaving the field: the exit check runs once, then the question; Cancel keeps the form.
    f->Exits.clear();
    user.In("F_ItemDetalhe").Type("E_Nome", "Maminha").Key("Esc");
    // Cancel brings the user back to the form with "Maminha" intact; the second question, answered
    // Yes, saves it.
    user.Answer(mrCancel);
    user.In("F_ItemDetalhe").Click("B_Sair");
    user.Answer(mrYes);
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Dados alterados. Deseja gravar o registro?",
                                                             "Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(f->Exits.front(), "Maminha");
    EXPECT_EQ(Names(), "Maminha");
}

TEST_F(DetailGrid5Test, ViewOnlyPassDisablesSavingAndIsUndoneByTheNextOpening) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    Q->Open();
    auto* f = Editor();
    // Set after the editor exists, because the rights are looked up at each opening.
    Rights(false, true, false);
    // Shared by two openings in a row, so that the second shows the same restrictions on another
    // record. Leaving stays possible through B_Sair and Sair1.
    auto view_only = [&](TCustomForm&) {
        EXPECT_FALSE(f->B_Novo->Enabled());
        EXPECT_FALSE(f->B_Grava->Enabled());
        EXPECT_TRUE(f->B_Sair->Enabled());
        EXPECT_FALSE(f->Novo1->Enabled());
        EXPECT_FALSE(f->Grava1->Enabled());
        EXPECT_FALSE(f->Adiciona1->Enabled());
        EXPECT_TRUE(f->Sair1->Enabled());
        EXPECT_TRUE(f->DBGrid1->ReadOnly);
    };
    // Typing into the view must neither reach the table nor raise the question about changed data.
    user.In("F_ItemDetalhe").Do("view only", view_only).Type("E_Nome", "Mudou").Key("Esc");
    f->AlteraRegistro(Q);
    Q->Next();
    user.In("F_ItemDetalhe").Do("view only", view_only).Key("Esc");
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Messages.empty()) << "closing a view asks nothing";
    EXPECT_EQ(Names(), "Picanha|Alcatra");
    EXPECT_EQ(Q->State(), dsBrowse);

    // The same form is opened again with nothing denied, so anything the views switched off must
    // come back.
    Rights(false, false, false);
    user.In("F_ItemDetalhe")
        .Do("editable",
            [&](TCustomForm&) {
                EXPECT_TRUE(f->B_Novo->Enabled());
                EXPECT_TRUE(f->B_Grava->Enabled());
                EXPECT_TRUE(f->Grava1->Enabled());
                EXPECT_FALSE(f->DBGrid1->ReadOnly);
            })
        .Type("E_Codigo", "3")
        .Type("E_Nome", "Cupim")
        .Click("B_Grava");
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Names(), "Picanha|Alcatra|Cupim");
    // Two view-only openings and one editable opening make three.
    EXPECT_EQ(f->Shows, 3) << "the show handler came back with the editable opening";
}

TEST_F(DetailGrid5Test, NewWithAnEmptyRequiredFieldInsertsNothing) {
    Q->Open();
    auto* f = Editor();
    // NOME is still empty, so the BeforePost check refuses the row and the query stays on the same
    // insert.
    user.In("F_ItemDetalhe").Type("E_Codigo", "5").Click("B_Novo");
    user.Answer(mrOk);
    user.In("F_ItemDetalhe")
        .Do("still inserting", [&](TCustomForm&) { EXPECT_EQ(Q->State(), dsInsert); })
        .Type("E_Nome", "Cupim")
        .Click("B_Novo")
        .Do("a new row", [&](TCustomForm&) { EXPECT_EQ(Q->State(), dsInsert); })
        .Key("Esc");
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.MessageTexts().size(), 1u);
    EXPECT_EQ(user.MessageTexts()[0], "Atenção! O Campo NOME deve ser preenchido. Por favor verifique!");
    EXPECT_EQ(Names(), "Cupim");
    // One run for the opening and one for the B_Novo that succeeded. The refused click adds none.
    EXPECT_EQ(f->Shows, 2) << "B_Novo runs the show handler again for the new row";
    EXPECT_EQ(Q->State(), dsBrowse);
}

// One way of calling ExcluiRegistro. With pergunta the user is asked; without it the Retorno
// passed in decides as if it were the answer.
struct DeleteCase {
    const char* name;
    bool pergunta;
    int answer;  // the scripted answer or the Retorno passed
    bool deleted;
};
// The last row passes mrOk to show that a positive answer other than mrYes does not delete.
const DeleteCase kDeletes[] = {
    {"asked, Yes", true, mrYes, true},
    {"asked, No", true, mrNo, false},
    {"not asked, Retorno Yes", false, mrYes, true},
    {"not asked, Retorno other than Yes", false, mrOk, false},
};

TEST_F(DetailGrid5Test, ExcluiRegistroDeletesOnlyOnYes) {
    for (const auto& c : kDeletes) {
        SCOPED_TRACE(c.name);
        // The case before may have deleted the row or left it, so each one starts again from a
        // single item and a freshly opened query.
        fresh.Exec("DELETE KORVA.TESTE_ITEM");
        Item(1, "Picanha");
        Q->Close();
        Q->Open();
        Commits.clear();
        auto* f = Editor();
        // Queued only where a question is expected; an answer nobody asks for would be left over
        // in the script.
        if (c.pergunta) user.Answer(c.answer);
        // When asking, Retorno is 0, so only the scripted answer can cause the deletion.
        f->ExcluiRegistro(Q, c.pergunta, c.pergunta ? 0 : c.answer);
        EXPECT_TRUE(user.Finished());
        EXPECT_EQ(Names(), c.deleted ? "" : "Picanha");
        // A refused deletion must not reach the commit hook at all.
        EXPECT_EQ(Commits, c.deleted ? std::vector<int>{kit::kDeleteOperation} : std::vector<int>{});
        // The next round builds another F_ItemDetalhe under the same Owner, so this one goes
        // first.
        f->Free();
    }
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Deseja excluir registro?");
}

TEST_F(DetailGrid5Test, AFailedDeleteRestoresTheRow) {
    Item(1, "Picanha");
    Q->Open();
    FailCommit = true;
    auto* f = Editor();
    // mrYes without a question goes straight to deleting. The hook's exception must reach the
    // caller and not be swallowed.
    EXPECT_THROW(f->ExcluiRegistro(Q, false, mrYes), Exception);
    EXPECT_EQ(Names(), "Picanha");
    // The table and the query are checked separately, because the row had also been removed from
    // the query's cache.
    EXPECT_EQ(Column(Q, "NOME"), "Picanha");
    EXPECT_FALSE(Q->UpdatesPending());
}

TEST_F(DetailGrid5Test, ConsultaRegistroShowsWithoutSavingAndGivesTheButtonsBack) {
    Item(1, "Picanha");
    Q->Open();
    auto* f = Editor();
    // Switched off before the call to tell giving back the earlier state from simply enabling
    // everything: the save buttons return enabled, these two stay disabled.
    f->Novo1->SetEnabled(false);
    f->B_Novo->SetEnabled(false);
    user.In("F_ItemDetalhe")
        .Do("consult",
            [&](TCustomForm&) {
                EXPECT_FALSE(f->B_Grava->Enabled());
                EXPECT_FALSE(f->Grava1->Enabled());
                EXPECT_EQ(Q->State(), dsBrowse);
            })
        .Click("B_Sair");
    // Collects the statements sent during the whole consult, from opening to closing.
    auto sent = Recorded([&] { f->ConsultaRegistro(Q); });
    EXPECT_TRUE(user.Finished()) << user.Pending();
    for (const auto& s : sent) EXPECT_EQ(s.Text.find("get_NO_INSERT"), std::string::npos) << "no rights query";
    EXPECT_TRUE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->Grava1->Enabled());
    EXPECT_FALSE(f->B_Novo->Enabled());
    EXPECT_FALSE(f->Novo1->Enabled());
}

TEST_F(DetailGrid5Test, AFailingRightsQueryLeavesTheCallersQueryAlone) {
    Item(1, "Picanha");
    Q->Open();
    auto* f = Editor();
    // Without this table the lookup of the user's rights fails inside AlteraRegistro.
    fresh.Exec("DROP TABLE KORVA.DIREITO_USUARIO");
    EXPECT_THROW(f->AlteraRegistro(Q), EDatabaseError);
    // Still browsing, so the rights are read before the record is put into edit mode, and no form
    // has been shown either.
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_TRUE(user.Forms.empty());
}

TEST_F(DetailGrid5Test, EnterTakesLineBreaksInMemosAndWalksGridColumns) {
    Item(1, "Picanha");
    Q->Open();
    auto* f = Editor();
    std::vector<int> columns;
    // Notes the grid's selected column after each Enter.
    auto note = [&](TCustomForm&) { columns.push_back(f->DBGrid1->SelectedIndex()); };
    user.In("F_ItemDetalhe")
        .Type("M_Obs", "a")
        .Key("Enter")
        .Focus("DBGrid1")
        .Key("Enter")
        .Do("note", note)
        .Key("Enter")
        .Do("note", note)
        .Focus("E_Codigo")
        .Key("Enter")
        .Do("next", [&](TCustomForm& form) { EXPECT_EQ(form.FocusedControl(), f->E_Nome); })
        .Click("B_Sair");
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_NE(f->M_Obs->Text().find('\n'), std::string::npos);
    // The grid has two columns: from 0 the first Enter selects 1, and the second would reach 2,
    // which is past the end and wraps to 0.
    EXPECT_EQ(columns, (std::vector<int>{1, 0}));
}

TEST_F(DetailGrid5Test, TitleClickAddsTheSearchMarkerWhenThereIsNoOrderMarker) {
    Item(1, "Picanha");
    Item(2, "Alcatra");
    // The query has a search marker but no order marker, the case in which the first title click
    // adds both.
    Q->SQL().SetText("SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM\n/* Clausula WHERE */");
    Q->Open();
    auto* f = Editor();
    user.In("F_ItemDetalhe").ClickTitle("DBGrid1", "NOME").ClickTitle("DBGrid1", "CODIGO").Click("B_Sair");
    f->ConsultaRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // The search marker appears twice because the click looks only for the order marker. The
    // second click finds that one, so it adds no markers and replaces the NOME ordering with
    // CODIGO.
    EXPECT_EQ(Lines(Q->SQL()),
              (std::vector<std::string>{"SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM", "/* Clausula WHERE */",
                                        "/* Clausula WHERE */", "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
    // Code order puts Picanha (1) before Alcatra (2), so the last title clicked decides.
    EXPECT_EQ(Column(Q, "NOME"), "Picanha|Alcatra");
}

}  // namespace
