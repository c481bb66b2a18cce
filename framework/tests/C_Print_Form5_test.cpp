/*
 * Checks the report parameter form: the guard that keeps a second report from starting while one
 * is open, and the exports to spreadsheet and PDF. The fixture supplies a form with a one-label
 * report and an open query over two inserted rows. Tests either click through the form or call the
 * export methods directly and read the resulting files back. The two spreadsheet exports differ in
 * typing: exportar_excel2 keeps a text column as text, while exportar_excel turns digits into
 * numbers. Answers to message boxes have to be queued before the call that raises them.
 */
#include "framework/C_Print_Form5.h"

#include <cstdlib>
#include <filesystem>

#include "framework/U_Preview.h"
#include "framework/tests/RelatorioFixture.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/xlsx_reader.h"

#include <gtest/gtest.h>

namespace {

// A parameter form as the modules write them: one handler bound to both buttons, which previews.
class TF_Parametros : public TF_Print_Form5 {
    VCL_CLASS(TF_Parametros)
public:
    explicit TF_Parametros(TComponent* AOwner) : TF_Print_Form5(AOwner) {
        SetName("F_Parametros");
        Edit1 = Own<TEdit>("Edit1", this);
        Edit1->TabStop = true;
        // Recording the exit in the same list as the clicks shows their order: the field is left
        // before the button's handler runs.
        Edit1->OnExit = [this](TObject*) { Eventos.push_back("exit"); };
        B_Visualiza->OnClick = [this](TObject* s) { Executa(s); };
        B_Imprime->OnClick = [this](TObject* s) { Executa(s); };
        auto* band = Rel.AddBand(report::BandKind::Title);
        auto* l = band->Add<TppLabel>("Titulo");
        l->Caption = "Ficha Técnica";
        l->Width = 3;
        l->Height = 0.3;
    }
    // One handler serves both buttons, so the sender is what tells them apart, here and in
    // Preview.
    void Executa(TObject* Sender) {
        Eventos.push_back(Sender == B_Visualiza ? "visualiza" : "imprime");
        Preview(Sender, &Rel);
    }
    TEdit* Edit1 = nullptr;
    TppReport Rel;
    std::vector<std::string> Eventos;
};

class PrintFormTest : public RelatorioTest {
protected:
    PrintFormTest() {
        // The form has no owner component; the Owned member of the fixture holds it.
        Form.reset(vcl::CreateForm<TF_Parametros>(nullptr));
        // The two rows differ on purpose: this one has a key with letters and no document, the
        // next a key made only of digits.
        Fresh.Exec(
            "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
            "DOCUMENTO, DESCRICAO_ERRO) VALUES (1, TO_DATE('09/12/2025', 'DD/MM/YYYY'), 'NF 20', 'NFE', "
            "NULL, 'Conta contábil não informada')");
        Fresh.Exec(
            "INSERT INTO KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
            "DOCUMENTO, DESCRICAO_ERRO) VALUES (12, TO_DATE('10/12/2025', 'DD/MM/YYYY'), '1234', 'CTE', "
            "'7', 'Centro de custo inválido')");
        Q = Form->Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        // The order fixes where the rows land in the sheets: headings in row 0, company 1 in row
        // 1, company 12 in row 2.
        Q->SQL().SetText(
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, DOCUMENTO, DESCRICAO_ERRO "
            "FROM KORVA_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY CODIGO_EMPRESA");
        Q->Open();
    }
    vcl::Owned<TF_Parametros> Form;
    TQuery* Q = nullptr;
};

// Three clicks are made but two are handled. The middle one comes from inside the open preview,
// while the first handler has not yet returned; without the guard, "imprime" would be listed twice
// and another preview would open.
TEST_F(PrintFormTest, TheGuardDropsASecondClickWhileAReportRuns) {
    Form->Show();
    User.Focus("Edit1")
        .Click("B_Visualiza")
        .In("F_Preview")
        .Do("clicks print on the parameter form while the preview is open",
            [&](TCustomForm&) { Form->B_Imprime->Click(); })
        .Key("Esc")
        .In("F_Parametros")
        .Click("B_Imprime")
        .In("F_Preview")
        .Key("Esc");
    // The form is shown without a modal loop, so the queued steps are played on it here.
    User.ActOn(*Form);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    // The parameter's exit ran first; the click during the preview was dropped without a word.
    EXPECT_EQ(Form->Eventos, (std::vector<std::string>{"exit", "visualiza", "imprime"}));
    EXPECT_TRUE(User.Messages.empty());
    // The flag must be down again after the last preview, or later clicks would be dropped too.
    EXPECT_FALSE(Form->BotaoClicado);
    EXPECT_EQ(User.Forms.size(), 3u);  // the parameter form and two previews
}

TEST_F(PrintFormTest, SpreadsheetFileHoldsTheQueryAsNumbersDatesAndTexts) {
    const std::string arquivo = Dir.Path("inconsistencias.xlsx");
    // Declines the offer to view the finished spreadsheet, so no program is started.
    User.Answer(mrNo);
    Form->exportar_excel2(Q, arquivo);
    ASSERT_EQ(User.Messages.size(), 1u);
    EXPECT_EQ(User.Messages[0].text, "Exportação concluída! \nDeseja visualizar a planilha?");
    EXPECT_EQ(User.Messages[0].caption, ".:: Processo Concluído ::.");

    auto sheets = testkit::ReadXlsx(arquivo);
    ASSERT_GE(sheets.size(), 1u);
    const auto& s = sheets[0];
    EXPECT_EQ(s.Name, "Relatório");
    // A cell that was never written reads as "<vazia>" instead of raising an exception, which lets
    // the missing document be compared like a value.
    auto cell = [&](int r, int c) { return s.Cells.count({r, c}) ? s.Cells.at({r, c}).Value : std::string("<vazia>"); };
    EXPECT_EQ(cell(0, 0), "CODIGO_EMPRESA");
    EXPECT_EQ(cell(0, 4), "DESCRICAO_ERRO");
    EXPECT_EQ(s.Cells.at({1, 0}).Type, "n");
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(2, 0), "12");
    EXPECT_EQ(s.Cells.at({1, 1}).Type, "n");
    EXPECT_EQ(cell(1, 1), "46000");  // 09/12/2025 as the spreadsheet counts days
    // A date is stored as a plain number, so its cell needs a format to be shown as a date.
    EXPECT_FALSE(s.Cells.at({1, 1}).Format.empty());
    EXPECT_EQ(s.Cells.at({2, 2}).Type, "s");  // a key of digits stays text
    EXPECT_EQ(cell(2, 2), "1234");
    EXPECT_EQ(cell(1, 3), "<vazia>");  // no document: an empty cell
    EXPECT_EQ(cell(1, 4), "Conta contábil não informada");
}

TEST_F(PrintFormTest, OpeningTheSpreadsheetAndFailingToWriteIt) {
    const std::string arquivo = Dir.Path("inconsistencias.xlsx");
    std::filesystem::create_directories(Dir.Path("bin"));
    // Copied into a string because the pointer from getenv may no longer hold the old value once
    // setenv has run.
    const std::string caminho_antigo = std::getenv("PATH");
    setenv("PATH", Dir.Path("bin").c_str(), 1);  // no desktop program and no LibreOffice
    // Yes asks to view the file, which cannot work with the empty directory as PATH; OK closes the
    // warning that follows.
    User.Answer(mrYes).Answer(mrOk);
    Form->exportar_excel2(Q, arquivo);
    // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
    // the changed PATH for later ones.
    setenv("PATH", caminho_antigo.c_str(), 1);
    ASSERT_EQ(User.Messages.size(), 2u);
    EXPECT_EQ(User.Messages[1].text,
              "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique se algum destes softwares "
              "estão instalado!");
    ASSERT_GE(User.Messages.size(), 2u);
    EXPECT_EQ(User.Messages[1].caption, ".:: Advertência ::.");
    EXPECT_EQ(User.Messages[1].kind, mtWarning);
    EXPECT_TRUE(std::filesystem::exists(arquivo));  // the file stays

    // The target directory does not exist, so writing fails and the offer to view the file is not
    // made. Messages pile up over both calls, hence index 2.
    User.Answer(mrOk);
    Form->exportar_excel2(Q, Dir.Path("nao/existe/planilha.xlsx"));
    ASSERT_EQ(User.Messages.size(), 3u);
    EXPECT_EQ(User.Messages[2].text,
              "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.");
    ASSERT_GE(User.Messages.size(), 3u);
    EXPECT_EQ(User.Messages[2].kind, mtInformation);
}

TEST_F(PrintFormTest, ExportsAskBeforeOverwritingAFile) {
    struct Caso {
        const char* name;
        std::function<void(const std::string&)> exporta;
    };
    // The wrappers give both exports the same signature, so one loop can check them.
    const Caso casos[] = {
        {"spreadsheet program", [&](const std::string& p) { Form->exportar_excel(Q, p, 0); }},
        {"PDF", [&](const std::string& p) { Form->exportar_pdf(&Form->Rel, p); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        const std::string arquivo = Dir.Path(std::string(c.name) + ".out");
        // The question comes up only if the file exists, and the known content shows whether it
        // was replaced.
        testkit::WriteFile(arquivo, "anterior");
        // The list is emptied for each case, so the counts below start from zero: one message
        // after No, then two more after Yes (the question and the success note), three in all.
        User.Messages.clear();
        User.Answer(mrNo);
        c.exporta(arquivo);
        EXPECT_EQ(testkit::ReadFile(arquivo), "anterior");
        ASSERT_EQ(User.Messages.size(), 1u);
        EXPECT_EQ(User.Messages[0].text, "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
        EXPECT_EQ(User.Messages[0].kind, mtWarning);

        User.Answer(mrYes).Answer(mrOk);
        c.exporta(arquivo);
        EXPECT_NE(testkit::ReadFile(arquivo), "anterior");
        ASSERT_EQ(User.Messages.size(), 3u);
        EXPECT_EQ(User.Messages[2].text, "Relatório exportado com sucesso");
    }
    // The file name is the case's name plus ".out"; reading the label back shows that a real
    // report replaced the old text.
    EXPECT_EQ(testkit::ReadPdf(Dir.Path("PDF.out")).at(0).Text(), "Ficha Técnica");
}

// The file is new, so a single OK for the final message is enough. Asking for three columns fills
// indexes 0 to 2.
TEST_F(PrintFormTest, TheSpreadsheetProgramWidensColumnsAndReadsNumbersFromTheText) {
    const std::string arquivo = Dir.Path("automacao.xlsx");
    User.Answer(mrOk);
    Form->exportar_excel(Q, arquivo, 3);
    auto sheets = testkit::ReadXlsx(arquivo);
    ASSERT_EQ(sheets.size(), 1u);
    const auto& s = sheets[0];
    EXPECT_EQ(s.Cells.at({0, 0}).Value, "CODIGO_EMPRESA");
    EXPECT_EQ(s.Cells.count({0, 3}), 0u);  // three columns asked for
    // CODIGO_EMPRESA has 14 characters and the column gets 3 more; for the date column it is 10
    // characters plus 5.
    EXPECT_NEAR(s.Widths.at(0), 14 + 3,
                0.75);  // the header is wider than the standard column (the file adds its padding)
    // The same key stays text in exportar_excel2. Here the type comes from the cell's text, so "NF
    // 20" remains a string.
    EXPECT_EQ(s.Cells.at({2, 2}).Type, "n");  // the key "1234" reads as a number
    EXPECT_EQ(s.Cells.at({1, 2}).Type, "s");
    EXPECT_EQ(s.Cells.at({1, 1}).Type, "n");    // the date
    EXPECT_NEAR(s.Widths.at(1), 10 + 5, 0.75);  // "09/12/2025" is wider than the column
    EXPECT_EQ(Form->Cursor, crDefault);

    User.Answer(mrYes).Answer(mrOk);  // overwrite; more columns asked for than the query has
    // The query has five columns, so asking for nine still ends with the last one at index 4.
    Form->exportar_excel(Q, arquivo, 9);
    EXPECT_EQ(testkit::ReadXlsx(arquivo).at(0).Cells.at({0, 4}).Value, "DESCRICAO_ERRO");
}

}  // namespace
