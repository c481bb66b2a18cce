/*
 * Exercises a connection component with a session of its own beside the host's, the statements its
 * queries generate from cached changes, and an in-memory dataset filled through a provider. SetUp
 * registers the fixture's engine under a server name, and the connection reaches it through its
 * Database parameter. Changes to the log go through Post, then ApplyUpdates, which sends the
 * statements, then CommitUpdates. Results are read back through the fixture, outside the component
 * under test.
 */
#include "platform/db/client_dataset.h"
#include "platform/db/fd_client.h"
#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

namespace {

class SecondLayer : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec(
            "create table korva.usuario (usuario varchar2(30) primary key, senha_hash varchar2(200), "
            "senha_sal varchar2(100))");
        // The name and password must agree with User_Name and Password in the connection
        // parameters set below.
        Engine->CreateUser("APP", "segredo");
        db::RegisterServer("ERP_TESTE", Engine.get());
        Exec("create table korva.produto (id number(9,0), nome varchar2(20))");
        Exec(
            "create table korva_mat.integracao_log (id_integracao_log number(9,0) primary key, chave "
            "varchar2(20), situacao varchar2(60), resolve_integracao number(1,0))");
        Exec("insert into korva_mat.integracao_log values (1, 'P1', 'Integração Pendente (Cliente)', 1)");
        Conexao = Form->Own<TFDConnection>("Conexao");
        // With the prompt off, Open takes the credentials from Params and asks nobody.
        Conexao->LoginPrompt = false;
        Conexao->Params().SetText("DriverID=Ora\nDatabase=ERP_TESTE\nUser_Name=APP\nPassword=segredo\n");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // Takes back the registration made in SetUp; without it the name would go on pointing at
        // this test's engine.
        db::UnregisterServer("ERP_TESTE");
    }
    TFDQuery* LogQuery() {
        auto* q = Form->Own<TFDQuery>("TIntegracaoLog");
        q->SetConnection(Conexao);
        q->SetCachedUpdates(true);
        // No update statements are supplied, so this key is what the generated WHERE clauses use
        // to find the row.
        q->UpdateOptions.KeyFields = "ID_INTEGRACAO_LOG";
        // The generated statements take their table from this select, with the schema kept and the
        // alias il dropped.
        q->SQL().SetText("select il.* from korva_mat.integracao_log il where il.chave = :chave");
        return q;
    }
    TFDConnection* Conexao = nullptr;
};

}  // namespace

TEST_F(SecondLayer, ItsOwnConnectionKeepsLogRowsWhenTheHostRollsBack) {
    int connected = 0;
    Conexao->AfterConnect = [&](TObject*) { ++connected; };
    Conexao->Open();
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(Conexao->Session().User(), "APP");

    // The host's insert stays uncommitted while the second connection writes its log rows, so the
    // rollback below has something to undo.
    Database->StartTransaction();
    TQuery* save = NewQuery("insert into korva.produto values (7, 'Cupim')");
    save->ExecSQL();

    TFDQuery* log = LogQuery();
    EXPECT_EQ(log->RowsAffected(), -1);  // nothing ran yet
    log->ParamByName("chave")->SetAsString("P1");
    log->Open();
    ASSERT_EQ(log->RecordCount(), 1);
    log->Edit();  // the earlier pending exchange is resolved
    log->FieldByName("RESOLVE_INTEGRACAO")->SetAsInteger(0);
    log->Post();
    log->ApplyUpdates();
    log->CommitUpdates();
    log->Append();
    log->FieldByName("ID_INTEGRACAO_LOG")->SetAsInteger(2);
    log->FieldByName("CHAVE")->SetAsString("P1");
    log->FieldByName("SITUACAO")->SetAsString("Integração Concluida");
    log->FieldByName("RESOLVE_INTEGRACAO")->SetAsInteger(0);
    log->Post();
    log->ApplyUpdates();
    log->CommitUpdates();

    // Undoes the host's work alone: product 7 disappears, while the resolved log row and the added
    // one both remain, which gives the count of 2.
    Database->Rollback();
    EXPECT_EQ(Scalar("select count(*) from korva.produto"), "0");
    EXPECT_EQ(Scalar("select count(*) from korva_mat.integracao_log where resolve_integracao = 0"), "2");
    EXPECT_EQ(Scalar("select situacao from korva_mat.integracao_log where id_integracao_log = 2"),
              "Integração Concluida");
}

TEST_F(SecondLayer, GeneratedStatementsWriteOnlyWhatChangedByTheKey) {
    TFDQuery* log = LogQuery();
    log->ParamByName("chave")->SetAsString("P1");
    log->Open();
    log->Edit();
    log->FieldByName("SITUACAO")->SetAsString("Outra");
    log->Post();
    // The log query works on Conexao's session, so the recorder of that session is used and not
    // the host's.
    Conexao->Session().StatementRecorder().Start();
    log->ApplyUpdates();
    log->CommitUpdates();
    log->Delete();
    log->ApplyUpdates();
    log->CommitUpdates();
    Conexao->Session().StatementRecorder().Stop();
    std::vector<std::string> sent;
    for (const auto& e : Conexao->Session().StatementRecorder().Entries()) sent.push_back(e.Text);
    // SITUACAO is the one column edited, so it is the one column set. Parameters are numbered
    // afresh in each statement: the key is :P2 in the update and :P1 in the delete.
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "UPDATE korva_mat.integracao_log SET SITUACAO = :P1 WHERE ID_INTEGRACAO_LOG = :P2",
                        "DELETE FROM korva_mat.integracao_log WHERE ID_INTEGRACAO_LOG = :P1"}));
    EXPECT_EQ(Scalar("select count(*) from korva_mat.integracao_log"), "0");
}

TEST_F(SecondLayer, AWrongPasswordOrServerIsAClearError) {
    Conexao->Params().SetValues("Password", "errada");
    EXPECT_NE(ErrorOf([&] { Conexao->Open(); }).find("ORA-01017"), std::string::npos);
    // The password is still wrong at this point, so the exact message shows that the server name
    // is checked before the login.
    Conexao->Params().SetValues("Database", "SEM_SERVIDOR");
    EXPECT_EQ(ErrorOf([&] { Conexao->Open(); }), "Conexao: Cannot connect to server 'SEM_SERVIDOR'");
    EXPECT_FALSE(Conexao->Connected());
}

TEST_F(SecondLayer, AClientDataSetFetchesThroughItsProviderAndRefetchesOnReopen) {
    Exec("insert into korva.produto values (1, 'Alcatra')");
    TQuery* query = NewQuery("select id, nome from korva.produto order by id", "query");
    auto* provider = Form->Own<TDataSetProvider>("dspMain");
    provider->SetDataSet(query);
    auto* cds = Form->Own<TClientDataSet>("cdsMain");
    // The provider is given by component name, not by pointer; once it is freed at the end of the
    // test, the name leads nowhere and Open fails.
    cds->SetProviderName("dspMain");
    cds->Open();
    EXPECT_FALSE(query->Active());  // the provider closes what it opened
    EXPECT_EQ(cds->RecordCount(), 1);
    EXPECT_STREQ(cds->FieldByName("ID")->ClassName(), "TIntegerField");
    EXPECT_EQ(cds->FieldByName("NOME")->AsString(), "Alcatra");
    Exec("insert into korva.produto values (2, 'Cupim')");
    // The client dataset holds its own copy of the rows, so the new one appears after a reopen.
    cds->Close();
    cds->Open();
    EXPECT_EQ(cds->RecordCount(), 2);
    // Edits stay in memory.
    cds->Last();
    cds->Edit();
    cds->FieldByName("NOME")->SetAsString("Cupim Casqueira");
    cds->Post();
    EXPECT_EQ(cds->ChangeCount(), 1);
    EXPECT_EQ(Scalar("select nome from korva.produto where id = 2"), "Cupim");
    // Drops the pending change, and the current row shows the fetched value again.
    cds->CancelUpdates();
    EXPECT_EQ(cds->FieldByName("NOME")->AsString(), "Cupim");
    cds->Close();
    provider->Free();
    EXPECT_EQ(ErrorOf([&] { cds->Open(); }), "cdsMain: Missing data provider or data packet");
}
