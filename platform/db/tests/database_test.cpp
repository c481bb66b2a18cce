#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

namespace {

class DatabaseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("create table korva.t (id number(9,0))");
        Exec("insert into korva.t values (1)");
        Exec(
            "create table korva.usuario (usuario varchar2(30) primary key, senha_hash varchar2(200), "
            "senha_sal varchar2(100))");
        Engine->CreateUser("APP", "segredo");
        db::RegisterServer("ERP_TESTE", Engine.get());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        db::UnregisterServer("ERP_TESTE");
    }
    // A database of its own that connects from its parameters.
    TDatabase* OwnDatabase(const char* name) {
        auto* d = new TDatabase(Form.get());
        d->SetDatabaseName(name);
        d->LoginPrompt = false;
        d->Params().SetText("SERVER NAME=ERP_TESTE\nUSER NAME=APP\nPASSWORD=segredo\n");
        return d;
    }
};

}  // namespace

TEST_F(DatabaseTest, DatabaseNamesMatchWithoutRegardToCase) {
    for (const char* name : {"Data_Base", "data_base", "Data_base", "DATA_BASE"}) {
        SCOPED_TRACE(name);
        auto* q = new TQuery(Form.get());
        q->SetDatabaseName(name);
        q->SQL().Add("select id from korva.t");
        q->Open();
        EXPECT_EQ(q->Database(), Database);
        EXPECT_EQ(q->FieldByName("ID")->AsInteger(), 1);
        q->Free();
    }
    EXPECT_EQ(Session()->FindDatabase("DATA_base"), Database);
    EXPECT_EQ(ErrorOf([&] { OwnDatabase("data_BASE"); }), "Duplicate database name 'data_BASE'");
    TQuery* lost = NewQuery("select 1 from dual");
    lost->SetDatabaseName("Outra_Base");
    EXPECT_EQ(ErrorOf([&] { lost->Open(); }), "Unknown database: 'Outra_Base'");
}

TEST_F(DatabaseTest, AnAdoptedHandleIsNeverClosedByTheDatabase) {
    EXPECT_TRUE(Database->Connected());
    EXPECT_TRUE(Database->Borrowed());
    TQuery* q = NewQuery("select id from korva.t");
    q->Open();
    // Releasing the handle closes the datasets on it, never the host's connection.
    Database->SetHandle(nullptr);
    EXPECT_FALSE(Database->Connected());
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(Scalar("select count(*) from korva.t"), "1");
    // Parameters change only while not connected.
    Database->Params().SetText("LANGUAGE=3\n");
    Database->SetHandle(Host.get());
    EXPECT_EQ(ErrorOf([&] { Database->Params().Add("X=1"); }),
              "Database1: Cannot perform this operation on an open database");
    EXPECT_EQ(Database->Params().Values("LANGUAGE"), "3");
    Database->Close();
    Database->SetHandle(Host.get());
    q->Open();
    Form->RemoveComponent(Database).reset();  // freeing the database lets the handle go
    EXPECT_EQ(Scalar("select count(*) from korva.t"), "1");
    Host->Execute("insert into korva.t values (2)");
}

TEST_F(DatabaseTest, AfterConnectRunsOnlyWhenTheDatabaseConnectsByItself) {
    int after_connect = 0;
    Database->AfterConnect = [&](TObject*) { ++after_connect; };
    Database->SetHandle(nullptr);
    Database->SetHandle(Host.get());
    EXPECT_EQ(after_connect, 0);

    TDatabase* own = OwnDatabase("Base_Propria");
    own->AfterConnect = [&](TObject* sender) {
        ++after_connect;
        EXPECT_EQ(sender, own);
    };
    TQuery* q = NewQuery("select user u from dual");
    q->SetDatabaseName("base_propria");
    q->Open();  // connects the database on first use
    EXPECT_EQ(after_connect, 1);
    EXPECT_TRUE(own->Connected());
    EXPECT_FALSE(own->Borrowed());
    EXPECT_EQ(q->FieldByName("U")->AsString(), "APP");
    own->Close();
    EXPECT_FALSE(q->Active());

    own->Params().SetValues("PASSWORD", "errada");
    std::string error = ErrorOf([&] { own->Open(); });
    EXPECT_NE(error.find("ORA-01017"), std::string::npos) << error;
    EXPECT_EQ(error.find("errada"), std::string::npos) << "the password must not show";
    EXPECT_FALSE(own->Connected());
}

TEST_F(DatabaseTest, AHandleOfAnotherSessionIsRefused) {
    auto* other_session = new TSession(Form.get(), "Outra");
    TDatabase* other = OwnDatabase("Base_Outra");
    other->SetSessionName("Outra");
    other->Open();
    Database->SetHandle(nullptr);
    EXPECT_EQ(ErrorOf([&] { Database->SetHandle(other->Handle()); }),
              "Database1: Database handle belongs to another session");
    EXPECT_FALSE(Database->Connected());
    EXPECT_EQ(other_session->FindDatabase("BASE_OUTRA"), other);
    EXPECT_EQ(Session()->FindDatabase("Base_Outra"), nullptr);
}

TEST_F(DatabaseTest, TransactionsOnTheAdoptedConnection) {
    EXPECT_FALSE(Database->InTransaction());
    Database->StartTransaction();
    EXPECT_TRUE(Database->InTransaction());
    TQuery* q = NewQuery("insert into korva.t values (:id)");
    q->ParamByName("id")->SetAsInteger(5);
    q->ExecSQL();
    Database->Rollback();
    EXPECT_FALSE(Database->InTransaction());
    EXPECT_EQ(Scalar("select count(*) from korva.t"), "1");
    Database->StartTransaction();
    q->ExecSQL();
    Database->Commit();
    EXPECT_EQ(Scalar("select count(*) from korva.t"), "2");
}
