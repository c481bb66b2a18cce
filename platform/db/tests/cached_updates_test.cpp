#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

namespace {

class CachedUpdates : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("create table korva.fam (id number(9,0) not null primary key, nome varchar2(30) not null)");
        Exec("insert into korva.fam values (1, 'Bovinos')");
        Exec("insert into korva.fam values (2, 'Suinos')");
        Exec("insert into korva.fam values (3, 'Aves')");
        Upd = Form->Own<TUpdateSQL>("UPD_Fam");
        Upd->ModifySQL().SetText("update korva.fam set id = :id, nome = :nome where id = :old_id");
        Upd->InsertSQL().SetText("insert into korva.fam (id, nome) values (:id, :nome)");
        Upd->DeleteSQL().SetText("delete korva.fam where id = :OLD_ID");
        Q = NewQuery("select id, nome from korva.fam order by id", "MainTable");
        Q->SetCachedUpdates(true);
        Q->SetUpdateObject(Upd);
        Q->Open();
    }

    std::string Rows() {
        std::string out;
        auto st = Host->Prepare("select id || '=' || nome from korva.fam order by id");
        st->Open();
        while (st->Next()) out += (out.empty() ? "" : " ") + st->Get(0).ToString();
        return out;
    }
    std::string Cache() {
        std::string out;
        TBookmark here = Q->GetBookmark();
        Q->DisableControls();
        for (Q->First(); !Q->Eof(); Q->Next())
            out +=
                (out.empty() ? "" : " ") + Q->FieldByName("ID")->AsString() + "=" + Q->FieldByName("NOME")->AsString();
        if (here) Q->GotoBookmark(here);
        Q->EnableControls();
        return out;
    }
    void Insert(int id, const char* nome) {
        Q->Append();
        Q->FieldByName("ID")->SetAsInteger(id);
        Q->FieldByName("NOME")->SetAsString(nome);
        Q->Post();
    }
    void Rename(int id, const char* nome) {
        ASSERT_TRUE(Q->Locate("ID", id));
        Q->Edit();
        Q->FieldByName("NOME")->SetAsString(nome);
        Q->Post();
    }
    void Remove(int id) {
        ASSERT_TRUE(Q->Locate("ID", id));
        Q->Delete();
    }
    std::vector<std::string> Sent() {
        std::vector<std::string> out;
        for (const auto& e : Host->StatementRecorder().Entries()) out.push_back(e.Text);
        return out;
    }

    TUpdateSQL* Upd = nullptr;
    TQuery* Q = nullptr;
};

}  // namespace

TEST_F(CachedUpdates, OneLogEntryPerRecordWithItsOriginalValues) {
    struct LogCase {
        const char* name;
        std::function<void()> changes;
        std::vector<std::string> statements;
        std::string rows;
    };
    const LogCase cases[] = {
        {"insert then edit stays one insert",
         [&] {
             Insert(4, "Ovinos");
             Rename(4, "Caprinos");
         },
         {"insert into korva.fam (id, nome) values (:id, :nome)\r\n"},
         "1=Bovinos 2=Suinos 3=Aves 4=Caprinos"},
        {"insert then delete sends nothing",
         [&] {
             Insert(4, "Ovinos");
             Remove(4);
         },
         {},
         "1=Bovinos 2=Suinos 3=Aves"},
        {"edit then delete deletes by the original key",
         [&] {
             ASSERT_TRUE(Q->Locate("ID", 2));
             Q->Edit();
             Q->FieldByName("ID")->SetAsInteger(20);
             Q->Post();
             Remove(20);
         },
         {"delete korva.fam where id = :OLD_ID\r\n"},
         "1=Bovinos 3=Aves"},
        {"two edits of one record are one update",
         [&] {
             Rename(1, "Bois");
             Rename(1, "Bovinos de corte");
         },
         {"update korva.fam set id = :id, nome = :nome where id = :old_id\r\n"},
         "1=Bovinos de corte 2=Suinos 3=Aves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.changes();
        Host->StatementRecorder().Clear();
        Host->StatementRecorder().Start();
        Q->ApplyUpdates();
        Host->StatementRecorder().Stop();
        Q->CommitUpdates();
        EXPECT_FALSE(Q->UpdatesPending());
        std::vector<std::string> sent = Sent();
        EXPECT_EQ(sent, c.statements);
        EXPECT_EQ(Rows(), c.rows);
        TearDown();
    }
}

TEST_F(CachedUpdates, UpdateStatementsBindOldAndNewValues) {
    Rename(2, "Suinos de granja");
    Host->StatementRecorder().Start();
    Q->ApplyUpdates();
    Host->StatementRecorder().Stop();
    const auto& binds = Host->StatementRecorder().Entries().at(0).Binds;
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& b : binds) got.emplace_back(b.Name, b.Val.ToString());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"ID", "2"}, {"NOME", "Suinos de granja"}, {"OLD_ID", "2"}}));
}

TEST_F(CachedUpdates, AFailingApplyLeavesTheCacheAndTheDatabaseAsTheyWere) {
    Rename(1, "Bois");
    Insert(2, "Duplicado");  // the key exists: the insert fails after the update ran
    std::string error = ErrorOf([&] { Q->ApplyUpdates(); });
    EXPECT_NE(error.find("ORA-00001"), std::string::npos) << error;
    EXPECT_EQ(Rows(), "1=Bovinos 2=Suinos 3=Aves");
    EXPECT_TRUE(Q->UpdatesPending());
    EXPECT_EQ(Cache(), "1=Bois 2=Suinos 3=Aves 2=Duplicado");
    // Corrected, the same log applies.
    ASSERT_TRUE(Q->Locate("NOME", "Duplicado"));
    Q->Edit();
    Q->FieldByName("ID")->SetAsInteger(5);
    Q->Post();
    Q->ApplyUpdates();
    Q->CommitUpdates();
    EXPECT_EQ(Rows(), "1=Bois 2=Suinos 3=Aves 5=Duplicado");
}

TEST_F(CachedUpdates, ARollbackAfterApplyLosesNoEdit) {
    Rename(3, "Frangos");
    Database->StartTransaction();
    Q->ApplyUpdates();
    EXPECT_EQ(Rows(), "1=Bovinos 2=Suinos 3=Frangos");
    Database->Rollback();
    EXPECT_EQ(Rows(), "1=Bovinos 2=Suinos 3=Aves");
    ASSERT_TRUE(Q->UpdatesPending());
    Database->StartTransaction();
    Q->ApplyUpdates();
    Database->Commit();
    Q->CommitUpdates();
    EXPECT_EQ(Rows(), "1=Bovinos 2=Suinos 3=Frangos");
}

TEST_F(CachedUpdates, CancelUpdatesRestoresEveryRowInPlace) {
    Rename(1, "Bois");
    Remove(2);
    Insert(7, "Peixes");
    EXPECT_EQ(Cache(), "1=Bois 3=Aves 7=Peixes");
    Q->CancelUpdates();
    EXPECT_FALSE(Q->UpdatesPending());
    EXPECT_EQ(Cache(), "1=Bovinos 2=Suinos 3=Aves");
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_EQ(Rows(), "1=Bovinos 2=Suinos 3=Aves");
}

TEST_F(CachedUpdates, RowsOfADataSetWhoseUpdatesAreCommentsLiveOnlyInTheCache) {
    TUpdateSQL* criterio_upd = Form->Own<TUpdateSQL>("Upd_Criterio");
    criterio_upd->ModifySQL().SetText("/* inserido para permitir alterar */");
    criterio_upd->InsertSQL().SetText("/* inserido para permitir inserir */");
    criterio_upd->DeleteSQL().SetText("/* inserido para permitir excluir */");
    TQuery* criterio = NewQuery(
        "select rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador, rpad(' ', 40) valor1, "
        "rpad(' ', 40) valor2 from dual where 1 = 0",
        "Q_Criterio_Filtro2");
    criterio->SetCachedUpdates(true);
    criterio->SetUpdateObject(criterio_upd);
    criterio->Open();
    EXPECT_TRUE(criterio->IsEmpty());
    criterio->Append();
    criterio->FieldByName("CONECTOR")->SetAsString("E");
    criterio->FieldByName("CAMPO")->SetAsString("NOME");
    criterio->Post();
    criterio->Append();
    criterio->FieldByName("CAMPO")->SetAsString("ID");
    criterio->Post();
    EXPECT_EQ(criterio->RecordCount(), 2);
    Host->StatementRecorder().Start();
    criterio->ApplyUpdates();
    Host->StatementRecorder().Stop();
    EXPECT_TRUE(Host->StatementRecorder().Entries().empty());
    EXPECT_EQ(criterio->RecordCount(), 2);
    criterio->Close();
    criterio->Open();
    EXPECT_TRUE(criterio->IsEmpty());
}

TEST_F(CachedUpdates, WithoutCachedUpdatesEachPostIsWrittenAtOnce) {
    TQuery* live = NewQuery("select id, nome from korva.fam order by id", "Q_Live");
    live->SetUpdateObject(Upd);
    live->Open();
    live->Edit();
    live->FieldByName("NOME")->SetAsString("Bois");
    live->Post();
    EXPECT_EQ(Rows(), "1=Bois 2=Suinos 3=Aves");
    live->Append();
    live->FieldByName("ID")->SetAsInteger(3);
    live->FieldByName("NOME")->SetAsString("Repetido");
    EXPECT_NE(ErrorOf([&] { live->Post(); }).find("ORA-00001"), std::string::npos);
    EXPECT_EQ(live->State(), dsInsert);  // nothing lost: still being inserted
    live->Cancel();
    live->Last();
    live->Delete();
    EXPECT_EQ(Rows(), "1=Bois 2=Suinos");
    EXPECT_FALSE(live->UpdatesPending());
}

TEST_F(CachedUpdates, AStatementThatFindsNoRowFailsTheApply) {
    Rename(2, "Suinos de granja");
    Exec("delete korva.fam where id = 2");  // someone else removed it meanwhile
    EXPECT_EQ(ErrorOf([&] { Q->ApplyUpdates(); }), "MainTable: Update failed");
    EXPECT_TRUE(Q->UpdatesPending());
}
