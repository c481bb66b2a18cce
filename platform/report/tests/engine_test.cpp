#include "platform/report/report.h"

#include <gtest/gtest.h>

#include "platform/report/render.h"
#include "platform/report/tests/report_fixture.h"
#include "platform/rtl/datetime.h"

using namespace report;
using report_test::ReadPdf;

namespace {

// A listing in millimetres: a page header with a title, a detail line per row, a footer with the print
// date and "Página n de N".
struct Listing {
    Report Rep;
    MemoryPipeline Rows;
    Band* Header;
    Band* Detail;
    Band* Footer;
    DBMemo* Description = nullptr;

    explicit Listing(int rows) {
        Rows.AddField("CODIGO", FieldKind::Integer);
        Rows.AddField("DESCRICAO");
        for (int i = 1; i <= rows; ++i)
            Rows.AddRow({FieldValue::OfNumber(i, std::to_string(i), FieldKind::Integer),
                         FieldValue::OfText("Coração de boi nº " + std::to_string(i))});
        Rep.Pipeline = &Rows;
        Rep.Page.DocumentName = "Relação de Produtos";
        Header = Rep.AddBand(BandKind::PageHeader, "Header");
        Header->Height = 15;
        auto* title = Header->Add<Label>("Titulo");
        title->Caption = "Relação Inconsistências Contabilização";
        title->Left = 0;
        title->Width = 190;
        title->Height = 8;
        title->Alignment = taRightJustify;
        title->Font.Size = 14;
        title->Font.Bold = true;
        Detail = Rep.AddBand(BandKind::Detail, "Detail");
        Detail->Height = 6;
        auto* code = Detail->Add<DBText>("Codigo");
        code->DataField = "CODIGO";
        code->Width = 20;
        code->Height = 5;
        code->Alignment = taRightJustify;
        auto* desc = Detail->Add<DBText>("Descricao");
        desc->DataField = "DESCRICAO";
        desc->Left = 30;
        desc->Width = 100;
        desc->Height = 5;
        Footer = Rep.AddBand(BandKind::PageFooter, "Footer");
        Footer->Height = 8;
        auto* date = Footer->Add<SystemData>("Data");
        date->VarType = SystemVariable::PrintDateTime;
        date->Text = "Emissão: ";
        date->Width = 80;
        date->Height = 5;
        auto* page = Footer->Add<SystemData>("Pagina");
        page->VarType = SystemVariable::PageSetDesc;
        page->Left = 130;
        page->Width = 60;
        page->Height = 5;
        page->Alignment = taRightJustify;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { SetPdfCreationDate("2026-01-02T03:04:05"); }
    void TearDown() override { SetPdfCreationDate(std::nullopt); }
    report_test::TempDir Dir;
    rtl::ScopedClock Clock{EncodeDateTime(2026, 12, 15, 19, 30, 0, 0)};
};

TEST_F(EngineTest, ListingBreaksPagesAndNumbersThemWithTheCount) {
    Listing l(100);
    const std::string pdf = Dir.Path("listagem.pdf");
    WritePdf(l.Rep.Generate(), pdf);
    auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pages[i].Width, 595.3, 0.5);
        EXPECT_NEAR(pages[i].Height, 841.9, 0.5);
        const std::string text = pages[i].Text();
        EXPECT_NE(text.find("Relação Inconsistências Contabilização"), std::string::npos);
        EXPECT_NE(text.find("Emissão: 15/12/2026 19:30:00"), std::string::npos);
        EXPECT_NE(text.find("Página " + std::to_string(i + 1) + " de 3"), std::string::npos);
    }
    // Rows continue on the next page in order: the first page's last row is followed by the next one.
    const auto* first_row = pages[0].Find("Coração");
    ASSERT_NE(first_row, nullptr);
    EXPECT_NE(pages[0].Text().find("Coração de boi nº 1 "), std::string::npos);
    EXPECT_NE(pages[2].Text().find("Coração de boi nº 100"), std::string::npos);
    // Below the header (10 mm margin + 15 mm band) and at 30 mm from the margin.
    EXPECT_NEAR(first_row->XMin, (10 + 30) * 72 / 25.4, 1.0);
    EXPECT_GT(first_row->YMin, (10 + 15) * 72 / 25.4 - 1);
    // The right-justified title ends at the right margin, the footer sits in the bottom margin area.
    const auto* title_end = pages[0].Find("Contabilização");
    ASSERT_NE(title_end, nullptr);
    EXPECT_NEAR(title_end->XMax, (210 - 10) * 72 / 25.4, 1.5);
    const auto* footer = pages[0].Find("Emissão:");
    ASSERT_NE(footer, nullptr);
    EXPECT_GT(footer->YMin, (297 - 10 - 8) * 72 / 25.4 - 1);
    EXPECT_LT(footer->YMax, (297 - 10) * 72 / 25.4);
}

TEST_F(EngineTest, LandscapeTurnsThePageAndWidensTheBands) {
    Listing l(3);
    EXPECT_NEAR(l.Detail->Width(), 190, 1e-9);
    l.Rep.Page.Orientation = poLandscape;
    EXPECT_NEAR(l.Detail->Width(), 277, 1e-9);
    const std::string pdf = Dir.Path("paisagem.pdf");
    WritePdf(l.Rep.Generate(), pdf);
    auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].Width, 841.9, 0.5);
    EXPECT_NEAR(pages[0].Height, 595.3, 0.5);
    const auto* title_end = pages[0].Find("Contabilização");
    ASSERT_NE(title_end, nullptr);
    EXPECT_NEAR(title_end->XMax, (10 + 190) * 72 / 25.4, 1.5);  // the title keeps its own box
}

TEST_F(EngineTest, EmptyDataPrintsTheFrameOrNothing) {
    Listing l(0);
    Document doc = l.Rep.Generate();
    ASSERT_EQ(doc.PageCount(), 1);
    l.Rep.PrintIfEmpty = false;
    EXPECT_EQ(l.Rep.Generate().PageCount(), 0);
    // Even a report without pages gives a readable PDF.
    const std::string pdf = Dir.Path("vazio.pdf");
    WritePdf(l.Rep.Generate(), pdf);
    EXPECT_EQ(ReadPdf(pdf).size(), 1u);
}

TEST_F(EngineTest, SameReportGivesTheSameBytes) {
    Listing l(40);
    WritePdf(l.Rep.Generate(), Dir.Path("a.pdf"));
    WritePdf(l.Rep.Generate(), Dir.Path("b.pdf"));
    const std::string a = report_test::ReadFile(Dir.Path("a.pdf"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, report_test::ReadFile(Dir.Path("b.pdf")));
    EXPECT_NE(a.find("20260102030405"), std::string::npos);
}

}  // namespace
