#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include <regex>

#include "framework/U_Erro.h"
#include "framework/tests/RelatorioFixture.h"
#include "platform/report/devices.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "testkit/host.h"

#include <gtest/gtest.h>

namespace {

class InconsistenciaTest : public RelatorioTest {
protected:
    InconsistenciaTest() {
        Fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico São João')");
    }
    ~InconsistenciaTest() override { report::SetPrintDialogHandler({}); }
    int Linhas() {
        return static_cast<int>(
            Fresh.Value("SELECT COUNT(*) FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO").AsInteger());
    }
    // What the failed posting noted: two documents of the same day, the first with a long description.
    void Notas() {
        host::NotaInconsistencia(Fresh.Session(), {1, 46000, "NF 20", "NFE", "20", "Conta contábil não informada"});
        host::NotaInconsistencia(Fresh.Session(), {1, 46000, "CT 7", "CTE", "7", Longa()});
    }
    static std::string Longa() { return DupeString("Centro de custo inválido. ", 12) + "Fim da descrição."; }
};

TEST_F(InconsistenciaTest, TheListShowsThePostingsNotesPrintsThemAndClearsThem) {
    Notas();
    const std::string impressora = Dir.Path("impressora.pdf");
    report::SetPrintDialogHandler([&](report::PrintRequest& r) {
        r.PrinterName = impressora;  // a printer configured as a file
        return true;
    });
    std::vector<std::string> captions;
    std::string rodape, descricao;
    User.In("F_ProcessarContabilizacaoInconsistencia")
        .Do("reads the list",
            [&](TCustomForm& f) {
                auto& form = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(f);
                TcxGridDBTableView* v = form.cxGrid1DBTableView1;
                for (int i = 0; i < v->ColumnCount(); ++i) captions.push_back(v->Columns(i)->Caption);
                rodape = v->FooterSummaryText(0);
                form.Q_Inconsistencia->First();
                descricao = form.Q_Inconsistencia->FieldByName("DESCRICAO")->AsString();  // CTE comes first
            })
        .Click("B_Imprime")
        .Key("Esc");
    EXPECT_TRUE(ProcessaInconsistenciaContabilizacao());
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(captions, (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(rodape, "Total:2");
    EXPECT_EQ(Length(descricao), 250);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

    auto pages = testkit::ReadPdf(impressora);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].Width, pages[0].Height);
    const std::string texto = pages[0].Text();
    const std::string hoje = DateToStr(Date());
    for (const std::string& t :
         {std::string("Relação Inconsistências Contabilização"), std::string("Empresa: FRIGORÍFICO SÃO JOÃO"),
          "Período: " + hoje + " a " + hoje, std::string("Conta contábil não informada"),
          std::string("Fim da descrição."), std::string("KORVA - Sistemas Corporativos - RB"), "Emissão: " + hoje,
          std::string("Pag.: 1")})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
    // The footer gives the date of printing, without the time.
    EXPECT_FALSE(std::regex_search(texto, std::regex("[0-9][0-9]:[0-9][0-9]"))) << texto;
    // The column captions on one line, left to right.
    double x = -1;
    for (const char* c : {"Espécie", "Documento", "Descrição", "Data", "Chave"}) {
        const testkit::Word* w = pages[0].Find(c);
        ASSERT_NE(w, nullptr) << c;
        EXPECT_NEAR(w->YMin, pages[0].Find("Espécie")->YMin, 0.5) << c;
        EXPECT_GT(w->XMin, x) << c;
        x = w->XMin;
    }
    // The documents in the order of date, then kind; the long description grows below its first line.
    EXPECT_LT(pages[0].Find("CTE")->YMin, pages[0].Find("NFE")->YMin);
    EXPECT_GT(pages[0].Find("Fim")->YMin, pages[0].Find("CTE")->YMax);
    EXPECT_NEAR(pages[0].Find("Relação")->XMin, 0, 400);  // right-aligned title, far from the left edge
    EXPECT_NEAR(pages[0].Find("Contabilização")->XMax, (210 - 6.35) * 72 / 25.4, 3);
}

TEST_F(InconsistenciaTest, WithoutNotesNothingShowsAndAFailedListStillClears) {
    EXPECT_FALSE(ProcessaInconsistenciaContabilizacao());
    EXPECT_TRUE(User.Forms.empty());

    Notas();
    // The user's side gives out while the list is on screen: the failure travels on, the rows still go.
    EXPECT_THROW(ProcessaInconsistenciaContabilizacao(), vcl::ScriptFailure);
    EXPECT_EQ(Linhas(), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    Application->ProcessMessages();
}

TEST_F(InconsistenciaTest, TheErrorHandlerTurnsPostingErrorsIntoTheList) {
    vcl::Owned<TF_Erro> erro(vcl::CreateForm<TF_Erro>(nullptr));
    erro->sMensagemTecnica = "anterior";
    auto mostrados = [&] {
        std::vector<std::string> nomes;
        for (const auto& f : User.Forms) nomes.push_back(f.name);
        User.Forms.clear();
        return nomes;
    };

    // Anywhere in the message: the list instead of the error dialog, and the technical text is kept.
    Notas();
    User.In("F_ProcessarContabilizacaoInconsistencia").Key("Esc");
    erro->Translate(nullptr, Exception("ORA-20100: Falha na contabilização online (CTB_ONLINE)"));
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(mostrados(), std::vector<std::string>{"F_ProcessarContabilizacaoInconsistencia"});
    EXPECT_EQ(erro->sMensagemTecnica, "anterior");
    EXPECT_EQ(Linhas(), 0);
    Application->ProcessMessages();

    // Nothing to list: the user is still told that the posting failed.
    User.In("F_Erro").Click("SpeedButton1");
    erro->Translate(nullptr, Exception("ORA-20100: CTB_ONLINE sem lançamentos"));
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(mostrados(), std::vector<std::string>{"F_Erro"});
    EXPECT_EQ(Trim(erro->Memo1->Lines().Text()), "CTB_ONLINE sem lançamentos");

    // Only the exact text counts: in lower case it is an ordinary error and the notes stay unwritten.
    Notas();
    User.In("F_Erro").Click("SpeedButton1");
    erro->Translate(nullptr, Exception("ORA-20100: ctb_online"));
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(mostrados(), std::vector<std::string>{"F_Erro"});
    EXPECT_EQ(erro->sMensagemTecnica, "ORA-20100: ctb_online");
    EXPECT_EQ(Linhas(), 0);
}

}  // namespace
