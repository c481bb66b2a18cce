// Blocking and unblocking from the list: the reason dialog, the history row under each approval state, the
// technical sheets stored for the approving sectors, and the refusals.

#include "products/U_Motivo_Bloqueio.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "framework/U_DataModule_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "products/tests/produtos_fixture.h"
#include "testkit/pdf_reader.h"

namespace {

namespace fs = std::filesystem;
using dbengine::Value;

// The registry with the reasons, the sheets written into a temporary folder of the test's own.
class BloqueioTest : public produtos_test::ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        ::setenv("TMPDIR", tmp.Path("").c_str(), 1);
        fresh.Exec(
            "INSERT INTO KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO, ATIVO) "
            "VALUES (1, 'PRODUTO FORA DE LINHA', 'B', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO, ATIVO) "
            "VALUES (2, 'LIBERADO PELA QUALIDADE', 'D', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.MOTIVO_BLOQUEIO_MATERIAL (ID_MOTIVO_BLOQUEIO_MATERIAL, DESCRICAO, TIPO, ATIVO) "
            "VALUES (3, 'MOTIVO ANTIGO', 'B', 0)");
    }
    void TearDown() override {
        ProdutosTest::TearDown();
        ::unsetenv("TMPDIR");
    }
    // A history row of material 4001 as the workflow left it.
    void Historico(int id, const char* tipo, const char* situacao) {
        fresh.Exec(
            "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, DATA, "
            "MOTIVO, TIPO, USUARIO, SITUACAO_APROVACAO, SETOR_APROVACAO, CODIGO_EMPRESA) "
            "VALUES (:I, 4001, SYSDATE - 1, 'ANTES', :T, 'TESTE', :S, 'A', 1)",
            {{"I", Value::Integer(id)}, {"T", Value::Text(tipo)}, {"S", Value::Text(situacao)}});
    }
    // The history rows written by the test (keys from the sequence), "TIPO|SITUACAO|SETOR|MOTIVO|EMPRESA".
    std::string Novos() {
        return Scalar(
            "SELECT LISTAGG(TIPO || '|' || SITUACAO_APROVACAO || '|' || SETOR_APROVACAO || '|' || MOTIVO || '|' || "
            "CODIGO_EMPRESA || '|' || ID_MOTIVO_BLOQUEIO_MATERIAL, ';') WITHIN GROUP (ORDER BY "
            "ID_HISTORICO_BLOQUEIO_MATERIAL) FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL WHERE "
            "ID_HISTORICO_BLOQUEIO_MATERIAL >= 100");
    }
    // The attachments' sectors, each checked to be a readable PDF of product 4001's sheet.
    std::string Anexos() {
        auto rows = fresh.Session().Prepare(
            "SELECT A.SETOR_APROVACAO, A.ARQUIVO, A.ID_HISTORICO_BLOQUEIO_MATERIAL FROM "
            "KORVA_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS A ORDER BY A.ID_HIST_BLOQUEIO_MAT_ANEXOS");
        rows->Open();
        std::string setores;
        while (rows->Next()) {
            setores += (setores.empty() ? "" : "|") + rows->Get(0).ToString();
            const Value blob = rows->Get(1);
            const auto& bytes = blob.AsBlob();
            const std::string arquivo = tmp.Path("anexo.pdf");
            testkit::WriteFile(arquivo, std::string(bytes.begin(), bytes.end()));
            std::string texto;
            for (auto& p : testkit::ReadPdf(arquivo)) texto += p.Text();
            EXPECT_NE(texto.find("PICANHA BOVINA RESFRIADA"), std::string::npos) << texto;
            EXPECT_GE(rows->Get(2).AsInteger(), 100) << "the attachment belongs to the new history row";
        }
        return setores;
    }
    // What is left in the user's private temporary folder.
    int ArquivosTemporarios() {
        const std::string pasta = tmp.Path("korva-" + std::to_string(::geteuid()));
        if (!fs::exists(pasta)) return 0;
        return static_cast<int>(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()));
    }
    // Clicks the block button with the reason typed and confirmed by Enter.
    void Bloqueia(TF_Produtos* f, const char* motivo) {
        user.In("F_Produtos").Click("b_bloquear");
        user.In("F_Motivo_Bloqueio").Type("edtMotivo", motivo).Key("Enter");
        user.ActOn(*f);
    }

    testkit::TempDir tmp;
};

struct EstadoCase {
    const char* name;
    bool workflow;
    const char* ultimo_tipo;      // the newest history row before, or null for none
    const char* ultima_situacao;  // its approval state
    const char* pendente;         // a pending change of the material: "fiscal", "ficha", "ambos" or null
    const char* motivo;           // the reason typed
    std::string caption_antes;
    std::string historico;  // the row written, empty when refused
    std::string anexos;     // the sectors stored
    std::string mensagem;   // the refusal, if any
};
const EstadoCase kEstados[] = {
    {"block, workflow off", false, nullptr, nullptr, nullptr, "1", "&Bloquear", "B|A|A|PRODUTO FORA DE LINHA|1|1",
     "P|F", ""},
    {"block, workflow on", true, nullptr, nullptr, nullptr, "1", "&Bloquear", "B|A|A|PRODUTO FORA DE LINHA|1|1", "P|F",
     ""},
    {"unblock, workflow off", false, "B", "A", nullptr, "2", "&Desbloquear", "D|A|A|LIBERADO PELA QUALIDADE|1|2", "P|F",
     ""},
    {"unblock request, nothing pending: every sector", true, "B", "A", nullptr, "2", "S&olicitar Aprovação",
     "D|P|A|LIBERADO PELA QUALIDADE|1|2", "P|F", ""},
    {"unblock request, fiscal changes pending: the fiscal sector", true, "B", "A", "fiscal", "2",
     "S&olicitar Aprovação", "D|P|F|LIBERADO PELA QUALIDADE|1|2", "F", ""},
    {"unblock request, sheet revisions pending: development", true, "B", "A", "ficha", "2", "S&olicitar Aprovação",
     "D|P|P|LIBERADO PELA QUALIDADE|1|2", "P", ""},
    {"a request already pending is refused", true, "D", "P", nullptr, "2", "S&olicitar Aprovação", "", "",
     "OPERAÇÃO NÃO PERMITIDA! Já existe uma Solicitação de Desbloqueio aguardando Aprovação."},
    {"rejected with a pending change: a new request", true, "D", "R", "ambos", "2", "S&olicitar Aprovação",
     "D|P|A|LIBERADO PELA QUALIDADE|1|2", "P|F", ""},
    {"rejected without new changes is refused", true, "D", "R", nullptr, "2", "S&olicitar Aprovação", "", "",
     "OPERAÇÃO NÃO PERMITIDA! A Solicitação de Desbloqueio foi reprovada e não existem novas alterações a serem "
     "aprovadas."},
};

TEST_F(BloqueioTest, EachStateWritesItsHistoryRowAndTheSectorsSheets) {
    for (const auto& c : kEstados) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"KORVA_MAT.HIST_BLOQUEIO_MATERIAL_ANEXOS", "KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL",
                              "KORVA_VEN.LOG_PRODUTO_FISCAL", "KORVA_PCP.REVISAO_FICHA_TECNICA"})
            fresh.Exec(std::string("DELETE ") + t);
        Workflow(c.workflow);
        if (c.ultimo_tipo) Historico(50, c.ultimo_tipo, c.ultima_situacao);
        const std::string pendente = c.pendente ? c.pendente : "";
        if (pendente == "fiscal" || pendente == "ambos")
            fresh.Exec(
                "INSERT INTO KORVA_VEN.LOG_PRODUTO_FISCAL (ID_LOG_PRODUTO_FISCAL, SEQUENCIAL_PRODUTO, "
                "SITUACAO_APROVACAO) VALUES (1, 1, 'P')");
        if (pendente == "ficha" || pendente == "ambos")
            fresh.Exec(
                "INSERT INTO KORVA_PCP.REVISAO_FICHA_TECNICA (ID_REVISAO_FICHA_TECNICA, SEQUENCIAL_PRODUTO, "
                "NUMERO_REVISAO, SITUACAO_APROVACAO) VALUES (1, 1, 1, 'P')");
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        const std::string situacao = c.ultima_situacao && c.workflow ? c.ultima_situacao : "A";
        f->localizaProdutoInsercao(1, situacao);
        EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
        EXPECT_EQ(f->b_bloquear->Caption, c.caption_antes);
        if (c.mensagem.empty()) {
            Bloqueia(f, c.motivo);
            EXPECT_TRUE(user.Messages.empty()) << user.Messages.front().text;
        } else {
            user.In("F_Produtos").Click("b_bloquear").Answer(mrOk);
            user.ActOn(*f);
            ASSERT_EQ(user.Messages.size(), 1u);
            EXPECT_EQ(user.Messages[0].text, c.mensagem);
            EXPECT_EQ(user.Messages[0].kind, mtError);
        }
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(Novos(), c.historico);
        EXPECT_EQ(Anexos(), c.anexos);
        EXPECT_EQ(ArquivosTemporarios(), 0) << "each sheet is removed once stored";
        if (!c.historico.empty()) {
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.REVISAO_FICHA_TECNICA WHERE SITUACAO_APROVACAO IS NULL"),
                      "1")
                << "the sheet's revision is raised";
        }
        // The list is reread at the same row: a block shows the unblock button, an unblock the block button;
        // a workflow request waits blocked, under the pending tab.
        if (c.historico.rfind("B|", 0) == 0) {
            EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
            EXPECT_EQ(f->b_bloquear->Caption, c.workflow ? "S&olicitar Aprovação" : "&Desbloquear");
        }
        if (c.historico.rfind("D|A", 0) == 0) {
            EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
            EXPECT_EQ(f->b_bloquear->Caption, "&Bloquear");
        }
        if (c.historico.rfind("D|P", 0) == 0) {
            f->localizaProdutoInsercao(1, "P");
            EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1) << "listed as waiting";
        }
        f->Close();
        f->Free();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }
}

// The list rereads its rows after each block; the next block must act on the same product, not on whichever
// row the reread left current. 4001 sits between two other products, so neither end of the list hides it.
TEST_F(BloqueioTest, TheRereadListStaysOnTheBlockedProduct) {
    Product(2, "500", "FRALDINHA BOVINA", "7891000000021");
    Product(3, "5000", "ACEM BOVINO", "7891000000038");
    TF_Produtos* f = ShownList();
    Go(1);
    ASSERT_NE(Record()->RecNo(), 1) << "the product under test must not be the list's first row";
    Bloqueia(f, "1");
    EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
    EXPECT_EQ(f->b_bloquear->Caption, "&Desbloquear");
    Bloqueia(f, "2");
    EXPECT_EQ(Record()->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1);
    EXPECT_EQ(f->b_bloquear->Caption, "&Bloquear");
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Scalar("SELECT LISTAGG(CODIGO_MATERIAL || TIPO, ';') WITHIN GROUP (ORDER BY "
                     "ID_HISTORICO_BLOQUEIO_MATERIAL) FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL"),
              "4001B;4001D");
}

// A product the record's checks refuse (no family) cannot take the raised revision, so the block is undone
// whole: no history row without its sheets. The check's message says why.
TEST_F(BloqueioTest, ABlockARecordCheckRefusesWritesNothing) {
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET CODIGO_FAMILIA = NULL WHERE SEQUENCIAL_PRODUTO = 1");
    TF_Produtos* f = ShownList();
    Go(1);
    user.In("F_Produtos").Click("b_bloquear");
    user.In("F_Motivo_Bloqueio").Type("edtMotivo", "1").Key("Enter");
    user.Answer(mrOk);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_NE(user.Messages[0].text.find("Família"), std::string::npos) << user.Messages[0].text;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL"), "0");
    EXPECT_EQ(Anexos(), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.REVISAO_FICHA_TECNICA"), "0");
    EXPECT_EQ(f->b_bloquear->Caption, "&Bloquear");
    EXPECT_FALSE(DataModule_Library->Database1->InTransaction());
}

TEST_F(BloqueioTest, TheDialogAcceptsOnlyAnActiveReasonOfItsTypeAndCancelWritesNothing) {
    Application->CreateForm(F_PesquisaGlobal5);
    TF_Produtos* f = ShownList();
    Go(1);
    user.In("F_Produtos").Click("b_bloquear");
    user.In("F_Motivo_Bloqueio")
        .Do("note the type", [](TCustomForm& d) { EXPECT_EQ(dynamic_cast<TF_Motivo_Bloqueio&>(d).tipoMotivo, "B"); })
        .Click("B_OK")
        .Answer(mrOk)
        .Type("edtMotivo", "3")
        .Key("Enter")
        .Answer(mrOk)
        .Type("edtMotivo", "2")
        .Click("B_OK")
        .Answer(mrOk)
        .Type("edtMotivo", "")
        .Key("F3");
    // The search lists the active block reasons only: the first row is reason 1.
    user.In("F_PesquisaGlobal5")
        .Do("one reason listed",
            [](TCustomForm& d) { EXPECT_EQ(dynamic_cast<TF_PesquisaGlobal5&>(d).Query->RecordCount(), 1); })
        .Click("B_OK");
    user.In("F_Motivo_Bloqueio")
        .Do("the description shows",
            [](TCustomForm& d) {
                EXPECT_EQ(dynamic_cast<TF_Motivo_Bloqueio&>(d).txtMotivo->Caption, "PRODUTO FORA DE LINHA");
            })
        .Key("Esc");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{
                                       "Atenção! É obrigatório informar o motivo. Por favor verifique!",
                                       "Atenção! Motivo não localizado. Por favor verifique!",
                                       "Atenção! Motivo não localizado. Por favor verifique!",
                                   }));
    EXPECT_EQ(Novos(), "") << "cancel writes nothing";
    EXPECT_EQ(Anexos(), "");
    EXPECT_EQ(f->b_bloquear->Caption, "&Bloquear");

    // Without either right nothing opens.
    Rights(false, false);
    f->Close();
    f->Free();
    F_Produtos = nullptr;
    F_ProdutosDetalhe = nullptr;
    f = ShownList();
    user.In("F_Produtos").Click("b_bloquear").Answer(mrOk);
    user.ActOn(*f);
    EXPECT_EQ(user.Messages.back().text,
              "Usuário (TESTE) não possui permissão para Bloquear/Desbloquear Produtos. Verifique o cadastro de "
              "Permissão Produto.");
    EXPECT_EQ(Novos(), "");

    // An empty list has nothing to block: no dialog opens and nothing is written.
    Rights(true, false);
    fresh.Exec("DELETE KORVA_VEN.PRODUTO");
    f->Close();
    f->Free();
    F_Produtos = nullptr;
    F_ProdutosDetalhe = nullptr;
    f = ShownList();
    user.In("F_Produtos").Click("b_bloquear");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Novos(), "");
}

TEST_F(BloqueioTest, AReportThatWritesNoFileStoresNothing) {
    TF_Produtos* f = List();
    f->anexaFichaTecnicaPDF(999, 100, "P");
    EXPECT_EQ(Anexos(), "");
    EXPECT_EQ(ArquivosTemporarios(), 0);
}

}  // namespace
