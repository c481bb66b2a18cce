/*
 * Tests the older record-edit base through a small editor of codes and names. The fixture builds a
 * query with cached updates, and the editor's edits are bound to it through a data source. Each
 * test queues the user's steps and answers first, then calls one of the editor's opening methods,
 * which plays them. The results are read from the messages, the editor's own counters and a
 * separate SELECT on the table.
 */
#include "framework/C_DetailGrid2.h"

#include "framework/tests/form_bases_fixture.h"

#include <gtest/gtest.h>

namespace {

// A family editor on the older record-edit base that overrides the save to count it.
class TF_FamiliaDetalhe : public TF_DetailGrid2 {
    VCL_CLASS(TF_FamiliaDetalhe)
public:
    TF_FamiliaDetalhe(TComponent* AOwner, TDataSource* source) : TF_DetailGrid2(AOwner) {
        SetName("F_FamiliaDetalhe");
        E_Codigo = Own<TDBEdit>("E_Codigo", this);
        E_Codigo->SetDataSource(source);
        E_Codigo->SetDataField("CODIGO");
        E_Codigo->TabStop = true;
        E_Nome = Own<TDBEdit>("E_Nome", this);
        E_Nome->SetDataSource(source);
        E_Nome->SetDataField("NOME");
        E_Nome->TabStop = true;
        // Logs the text at each run of the exit check, so tests can tell how often it ran and on
        // which value.
        E_Nome->OnExit = [this](TObject*) { Exits.push_back(E_Nome->Text()); };
    }
    void Grava() override {
        // Counted before the base saves, so a save that fails is counted too.
        ++Saves;
        TF_DetailGrid2::Grava();
    }
    TDBEdit* E_Codigo = nullptr;
    TDBEdit* E_Nome = nullptr;
    std::vector<std::string> Exits;
    int Saves = 0;
};

class DetailGrid2Test : public bases_test::BasesTest {
protected:
    void SetUp() override {
        BasesTest::SetUp();
        // Starts with nothing denied. A true second argument, used further down, denies changes.
        Rights(false, false, false);
        Owner = new TComponent(Application);
        Q = Owner->Own<TQuery>("Q_Familia");
        Q->SetDatabaseName("Data_Base");
        // Posted changes wait in the query's cache until they are applied through the statements
        // of UPD_Familia.
        Q->SetCachedUpdates(true);
        auto* upd = Owner->Own<TUpdateSQL>("UPD_Familia");
        upd->InsertSQL().SetText("INSERT INTO KORVA.TESTE_ITEM (CODIGO, NOME) VALUES (:CODIGO, :NOME)");
        // OLD_CODIGO is the code as it was read, so the row is still found when the user has
        // edited its code.
        upd->ModifySQL().SetText("UPDATE KORVA.TESTE_ITEM SET NOME = :NOME WHERE CODIGO = :OLD_CODIGO");
        upd->DeleteSQL().SetText("DELETE KORVA.TESTE_ITEM WHERE CODIGO = :OLD_CODIGO");
        Q->SetUpdateObject(upd);
        Q->SQL().SetText("SELECT CODIGO, NOME FROM KORVA.TESTE_ITEM ORDER BY CODIGO");
        DS = Owner->Own<TDataSource>("DS_Familia");
        DS->SetDataSet(Q);
    }
    TF_FamiliaDetalhe* Editor() {
        auto* f = new TF_FamiliaDetalhe(Owner, DS);
        // Called by hand, since a plain new only runs the constructors.
        f->AfterConstruction();
        return f;
    }
    // Reads the table with its own SELECT, so changes that only wait in Q's cache do not show up.
    std::string Names() { return Rows("SELECT NOME FROM KORVA.TESTE_ITEM ORDER BY CODIGO"); }
    TComponent* Owner = nullptr;
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
};

TEST_F(DetailGrid2Test, TheButtonsSaveThroughTheOverridableSaveWhichRunsTheExitCheck) {
    Q->Open();
    auto* f = Editor();
    user.In("F_FamiliaDetalhe")
        .Type("E_Codigo", "1")
        .Type("E_Nome", "Bovinos")
        .Click("B_Novo")
        .Type("E_Codigo", "2")
        .Type("E_Nome", "Suínos")
        .Key("Ctrl+S");
    f->NovoRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Names(), "Bovinos|Suínos");
    // B_Novo saves the first row before it opens the next, and Ctrl+S saves the second: two passes
    // through the override.
    EXPECT_EQ(f->Saves, 2);
    // Once per save, and once more when the user left the emptied name for the new row's code.
    EXPECT_EQ(f->Exits, (std::vector<std::string>{"Bovinos", "", "Suínos"}));
}

TEST_F(DetailGrid2Test, ClosingAsksTheFixedQuestionWithoutAnExitCheck) {
    Item(1, "Bovinos");
    Q->Open();
    auto* f = Editor();
    // Text still in the edit is not in the record: nothing is asked.
    user.In("F_FamiliaDetalhe").Type("E_Nome", "Aves").Key("Esc");
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Messages.empty());
    // Esc closes without running the exit check, so the text still in the edit is not even logged.
    EXPECT_TRUE(f->Exits.empty());
    // A change that reached the record is asked about.
    user.In("F_FamiliaDetalhe").Type("E_Nome", "Aves").Focus("E_Codigo").Key("Esc");
    user.Answer(mrYes);
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Dados alterados. Deseja gravar o registro?"}));
    EXPECT_EQ(Names(), "Aves");
}

TEST_F(DetailGrid2Test, DeleteAlwaysAsksAndConsultEnablesSavingAfterwards) {
    Item(1, "Bovinos");
    Q->Open();
    auto* f = Editor();
    // The answer must be queued before the call, because the question comes up inside
    // ExcluiRegistro.
    user.Answer(mrNo);
    f->ExcluiRegistro(Q);
    EXPECT_EQ(Names(), "Bovinos");
    user.Answer(mrYes);
    f->ExcluiRegistro(Q);
    EXPECT_EQ(Names(), "");
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Deseja excluir registro?");

    // Switched off beforehand to show that ConsultaRegistro leaves saving enabled whatever the
    // state was before. The DetailGrid5 base gives the earlier state back instead.
    f->B_Grava->SetEnabled(false);
    f->Grava1->SetEnabled(false);
    user.In("F_FamiliaDetalhe").Do("consult", [&](TCustomForm&) { EXPECT_FALSE(f->B_Novo->Enabled()); }).Key("Esc");
    f->ConsultaRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_TRUE(f->B_Grava->Enabled());
    EXPECT_TRUE(f->Grava1->Enabled());
    EXPECT_TRUE(f->B_Novo->Enabled());
    EXPECT_TRUE(f->Novo1->Enabled());
}

TEST_F(DetailGrid2Test, ViewOnlyPassForAUserDeniedChanges) {
    Item(1, "Bovinos");
    Q->Open();
    auto* f = Editor();
    // Changed after the editor was built and still effective, so the rights are read at the
    // opening and not at construction.
    Rights(false, true, false);
    user.In("F_FamiliaDetalhe")
        .Do("view only",
            [&](TCustomForm&) {
                EXPECT_FALSE(f->B_Grava->Enabled());
                EXPECT_FALSE(f->Grava1->Enabled());
                EXPECT_TRUE(f->B_Sair->Enabled());
            })
        .Type("E_Nome", "Aves")
        .Focus("E_Codigo")
        .Key("Esc");
    f->AlteraRegistro(Q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // The name was typed and the field left, yet nothing is asked and the table keeps its value.
    EXPECT_TRUE(user.Messages.empty());
    EXPECT_EQ(Names(), "Bovinos");
}

}  // namespace
