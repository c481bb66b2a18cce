/*
 * Tests the rule that builds a PDF path and a whole export through the dialog. CaminhoPdf is
 * checked from a table, without a form. For the dialog, the fixture prepares a print form, an open
 * query and a report with one label, and the test queues every user step before the call that
 * shows the dialog. The messages and the two written files are examined once that call returns.
 */
#include "framework/U_RelatorioExportar.h"

#include <filesystem>

#include "framework/C_Print_Form5.h"
#include "framework/tests/RelatorioFixture.h"
#include "testkit/xlsx_reader.h"

#include <gtest/gtest.h>

namespace {

struct PdfCase {
    const char* name;
    std::string caminho, esperado;
};
// The ending .xlsx is dropped in any case before .pdf is added, and the rest of the path keeps its
// own capitals. Another ending counts as part of the name, so saida.txt becomes saida.txt.pdf.
const PdfCase kPdfCases[] = {
    {"a path without extension gets .pdf", "/tmp/saida", "/tmp/saida.pdf"},
    {"the dialog's .xlsx is replaced", "/tmp/saida.xlsx", "/tmp/saida.pdf"},
    {"in any case", "/tmp/SAIDA.XLSX", "/tmp/SAIDA.pdf"},
    {"another extension stays", "/tmp/saida.txt", "/tmp/saida.txt.pdf"},
};
TEST(CaminhoPdf, Cases) {
    for (const auto& c : kPdfCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaminhoPdf(c.caminho), c.esperado);
    }
}

class ExportarTest : public RelatorioTest {
protected:
    // The company is inserted before Q opens, because its name is what the test later expects in
    // the spreadsheet. The label is the only item put on the report, so the text of the PDF can be
    // compared as a whole.
    ExportarTest() {
        Fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico São João')");
        Print.reset(vcl::CreateForm<TF_Print_Form5>(nullptr));
        Q = Print->Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA");
        Q->Open();
        auto* l = Rel.AddBand(report::BandKind::Title)->Add<TppLabel>("Titulo");
        l->Caption = "Relação";
        l->Width = 3;
        l->Height = 0.3;
    }
    vcl::Owned<TF_Print_Form5> Print;
    TQuery* Q = nullptr;
    TppReport Rel;
};

// The script saves three times: without a path, as PDF and as Excel. Each save leads to one
// message, answered in turn with OK, OK and No, which is why exactly three texts are expected. The
// format is read before anything is selected, so it shows the dialog's initial choice.
TEST_F(ExportarTest, SaveNeedsAPathThenWritesThePdfOrTheSpreadsheet) {
    const std::string escolhido = Dir.Path("relatorio");
    const std::string planilha = Dir.Path("planilha.xlsx");
    std::string formato;
    User.In("F_RelatorioExportar")
        .Do("reads the format",
            [&](TCustomForm& f) { formato = static_cast<TF_RelatorioExportar&>(f).cxComboFormaExportar->Text(); })
        .Click("B_Localiza")
        .Answer(mrOk)
        .In("F_RelatorioExportar")
        .Select("cxComboFormaExportar", "PDF")
        .Click("b_arquivo")
        .ChooseFile(escolhido)
        .In("F_RelatorioExportar")
        .Click("B_Localiza")
        .Answer(mrOk)
        .In("F_RelatorioExportar")
        .Select("cxComboFormaExportar", "Excel")
        .Type("caminho", planilha)
        .Click("B_Localiza")
        .Answer(mrNo)
        .In("F_RelatorioExportar")
        .Click("B_Sair");
    Print->exportar_relatorio(Q, &Rel, 0);
    EXPECT_TRUE(User.Finished()) << User.Pending();
    EXPECT_EQ(formato, "Excel");
    const auto textos = User.MessageTexts();
    // Stops the test on a wrong count, since the lines below index the three texts.
    ASSERT_EQ(textos.size(), 3u);
    EXPECT_EQ(textos[0], "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!");
    EXPECT_EQ(textos[1], "Relatório exportado com sucesso");
    EXPECT_EQ(textos[2], "Exportação concluída! \nDeseja visualizar a planilha?");
    // The dialog proposed "relatorio.xlsx"; the PDF takes its name, not "relatorio.xlsx.pdf".
    EXPECT_FALSE(std::filesystem::exists(escolhido + ".xlsx.pdf"));
    EXPECT_EQ(testkit::ReadPdf(escolhido + ".pdf").at(0).Text(), "Relação");
    // The company name comes from the query's row, while the PDF above holds the report's label,
    // so the two formats are told apart by their content.
    EXPECT_EQ(testkit::ReadXlsx(planilha).at(0).Cells.at({1, 1}).Value, "Frigorífico São João");
}

}  // namespace
