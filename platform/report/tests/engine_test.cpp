#include <cstdlib>

#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/rtl/datetime.h"
#include "testkit/pdf_reader.h"

#include <gtest/gtest.h>

using namespace report;
using testkit::ReadPdf;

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
        page->Width = 20;
        page->Height = 5;
        page->Alignment = taRightJustify;
        page->AlignToBand = true;
    }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { SetPdfCreationDate("2026-01-02T03:04:05"); }
    void TearDown() override { SetPdfCreationDate(std::nullopt); }
    testkit::TempDir Dir;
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
    // The page number is right-justified to the band: it ends at the right margin.
    const auto* page_count = &pages[0].Words.back();
    ASSERT_EQ(page_count->Text, "3");
    EXPECT_NEAR(page_count->XMax, (210 - 10) * 72 / 25.4, 1.5);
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

TEST_F(EngineTest, CreatorIsTheInstallationsSettingElseTheProgramsDefault) {
    struct Case {
        const char* name;
        const char* setting;            // KORVA_PDF_CREATOR, nullptr: unset
        std::string fallback, creator;  // creator "": none written
    };
    const Case cases[] = {
        {"no setting: the program's default", nullptr, "Sistema Demo", "Sistema Demo"},
        {"the installation's setting", "Planta Norte ERP", "Sistema Demo", "Planta Norte ERP"},
        {"neither: no creator", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetPdfCreatorDefault(c.fallback);
        if (c.setting)
            ::setenv("KORVA_PDF_CREATOR", c.setting, 1);
        else
            ::unsetenv("KORVA_PDF_CREATOR");
        const std::string pdf = RenderPdf(Document{});
        ::unsetenv("KORVA_PDF_CREATOR");
        SetPdfCreatorDefault("");
        if (c.creator.empty())
            EXPECT_EQ(pdf.find("/Creator"), std::string::npos);
        else
            EXPECT_NE(pdf.find("/Creator (" + c.creator + ")"), std::string::npos);
    }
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

TEST_F(EngineTest, APageWithoutRoomForTheDataIsRefused) {
    Listing l(5);
    l.Header->Height = 280;  // with the footer and the margins, nothing is left for a detail line
    EXPECT_THROW(l.Rep.Generate(), EReportError);
}

TEST_F(EngineTest, SameReportGivesTheSameBytes) {
    Listing l(40);
    WritePdf(l.Rep.Generate(), Dir.Path("a.pdf"));
    WritePdf(l.Rep.Generate(), Dir.Path("b.pdf"));
    const std::string a = testkit::ReadFile(Dir.Path("a.pdf"));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, testkit::ReadFile(Dir.Path("b.pdf")));
    EXPECT_NE(a.find("20260102030405"), std::string::npos);
}

}  // namespace

namespace {

// A technical-sheet-like report in inches: a group per product on its own page, a region that can hide,
// a framed memo that grows, a sub-report of photos in two columns shifted below the memo.
struct Sheet {
    Report Rep;
    MemoryPipeline Products;
    MemoryPipeline Photos;
    Group* ByProduct;
    Region* Standards;
    Shape* Frame;
    DBMemo* Characteristic;
    SubReport* PhotoList;

    explicit Sheet(const std::string& memo_text) {
        Rep.Units = Units::Inches;
        Rep.Page.TopMargin = Rep.Page.LeftMargin = Rep.Page.RightMargin = Rep.Page.BottomMargin = 6.35;
        Products.AddField("CODIGO_PRODUTO");
        Products.AddField("CARACTERISTICA_PRODUTO", FieldKind::Memo);
        Products.AddField("FLAG");
        Products.AddRow({FieldValue::OfText("101"), FieldValue::OfText(memo_text), FieldValue::OfText("1")});
        Products.AddRow({FieldValue::OfText("202"), FieldValue::OfText(memo_text), FieldValue::OfText("0")});
        Rep.Pipeline = &Products;

        ByProduct = Rep.AddGroup("GrupoProduto", "CODIGO_PRODUTO");
        ByProduct->NewPage = true;
        ByProduct->Header->Height = 0.5;
        auto* title = ByProduct->Header->Add<DBText>("Codigo");
        title->DataField = "CODIGO_PRODUTO";
        title->Width = 2;
        title->Height = 0.3;
        ByProduct->Footer->Height = 0.3;
        auto* footer_code = ByProduct->Footer->Add<DBText>("CodigoRodape");
        footer_code->DataField = "CODIGO_PRODUTO";
        footer_code->Left = 5;
        footer_code->Width = 1;
        footer_code->Height = 0.2;
        auto* elaboracao = ByProduct->Footer->Add<Label>("Elaboracao");
        elaboracao->Caption = "Elaboração:";
        elaboracao->Width = 2;
        elaboracao->Height = 0.2;

        Band* detail = Rep.AddBand(BandKind::Detail);
        detail->Height = 0.1;
        detail->PrintHeight = PrintHeightMode::Dynamic;
        Standards = detail->Add<Region>("RegionPadraoProduto");
        Standards->Top = 0;
        Standards->Width = 7;
        Standards->Height = 0.5;
        auto* quality = detail->Add<Label>("Qualidade");
        quality->Caption = "CARACTERÍSTICAS DA QUALIDADE";
        quality->Top = 0.1;
        quality->Width = 4;
        quality->Height = 0.2;
        quality->SetRegion(Standards);
        auto* tick = detail->Add<DBCheckBox>("Flag");
        tick->DataField = "FLAG";
        tick->Left = 5;
        tick->Top = 0.1;
        tick->Width = tick->Height = 0.15;
        tick->SetRegion(Standards);

        Frame = detail->Add<Shape>("Moldura");
        Frame->Top = 0.6;
        Frame->Width = 7;
        Frame->Height = 0.3;
        Frame->ShiftRelativeTo = Standards;
        Characteristic = detail->Add<DBMemo>("Caracteristica");
        Characteristic->DataField = "CARACTERISTICA_PRODUTO";
        Characteristic->Left = 0.05;
        Characteristic->Top = 0.65;
        Characteristic->Width = 6.9;
        Characteristic->Height = 0.2;
        Characteristic->Stretch = true;
        Characteristic->ShiftRelativeTo = Standards;

        Photos.AddField("ARQUIVO", FieldKind::Blob);
        Photos.AddField("DESCRICAO");
        PhotoList = detail->Add<SubReport>("Fotos");
        PhotoList->Top = 1.0;
        PhotoList->Width = 7;
        PhotoList->Height = 0.1;
        PhotoList->ShiftRelativeTo = Characteristic;
        Report& child = PhotoList->Child();
        child.Pipeline = &Photos;
        child.Columns = 2;
        Band* photo = child.AddBand(BandKind::Detail);
        photo->Height = 1.2;
        auto* image = photo->Add<DBImage>("Imagem");
        image->DataField = "ARQUIVO";
        image->Width = 3;
        image->Height = 1;
        image->Stretch = true;
        auto* caption = photo->Add<DBText>("Descricao");
        caption->DataField = "DESCRICAO";
        caption->Top = 1.0;
        caption->Width = 3;
        caption->Height = 0.2;
    }
};

}  // namespace

TEST_F(EngineTest, UndecodablePhotoFailsTheReportUnlessSkipped) {
    Sheet s("Corte.");
    s.Photos.AddRow({FieldValue::OfBlob("não é uma imagem"), FieldValue::OfText("Foto estragada")});
    EXPECT_THROW(WritePdf(s.Rep.Generate(), Dir.Path("falha.pdf")), EReportError);
    auto* image = static_cast<DBImage*>(s.PhotoList->Child().FindBand(BandKind::Detail)->Find("Imagem"));
    image->SkipUndecodable = true;
    const std::string pdf = Dir.Path("estragada.pdf");
    WritePdf(s.Rep.Generate(), pdf);
    EXPECT_NE(ReadPdf(pdf)[0].Text().find("estragada"), std::string::npos) << "the row prints, its box empty";
}

TEST_F(EngineTest, GroupsRegionsShiftsAndPhotoColumns) {
    Sheet s("Corte de dianteiro com osso.");
    s.Photos.AddRow({FieldValue::OfBlob(testkit::MakePng(40, 30, 0xCC2222)), FieldValue::OfText("Foto um")});
    s.Photos.AddRow({FieldValue::OfBlob(testkit::MakeJpeg(40, 30, 0x2222CC)), FieldValue::OfText("Foto dois")});
    s.Photos.AddRow({FieldValue::OfBlob(testkit::MakePng(40, 30, 0x22CC22)), FieldValue::OfText("Foto três")});
    const std::string pdf = Dir.Path("ficha.pdf");
    Document doc = s.Rep.Generate();
    WritePdf(doc, pdf);
    auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);  // one page per product
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The group's header and footer both show its own product, never the next one.
        const std::string own = i == 0 ? "101" : "202", other = i == 0 ? "202" : "101";
        int own_count = 0;
        for (const auto& w : pages[i].Words) {
            own_count += w.Text == own;
            EXPECT_NE(w.Text, other);
        }
        EXPECT_EQ(own_count, 2) << pages[i].Text();
        EXPECT_NE(pages[i].Text().find("Elaboração:"), std::string::npos);
        const auto* um = pages[i].Find("um");
        const auto* dois = pages[i].Find("dois");
        const auto* tres = pages[i].Find("três");
        ASSERT_TRUE(um && dois && tres);
        // Two columns: the second photo beside the first, the third under the first.
        EXPECT_NEAR(dois->YMin, um->YMin, 0.5);
        EXPECT_NEAR(dois->XMin - um->XMin, 3.5 * 72, 1.0);
        EXPECT_NEAR(tres->XMin, um->XMin, 0.5);
        EXPECT_NEAR(tres->YMin - um->YMin, 1.2 * 72, 1.0);
    }
    int images = 0, ticked = 0, boxes = 0;
    for (const auto& item : doc.Pages[0].Items) {
        images += item.ItemKind == DrawItem::Image;
        boxes += item.ItemKind == DrawItem::CheckBox;
        ticked += item.ItemKind == DrawItem::CheckBox && item.Checked;
    }
    EXPECT_EQ(images, 3);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(ticked, 1);  // FLAG "1" on the first product
    // The JPEG photo is embedded as it came, not re-encoded.
    EXPECT_NE(testkit::ReadFile(pdf).find("/DCTDecode"), std::string::npos);

    // Hiding the region moves the frame, the memo and the photos up by the region's height.
    const double memo_top = pages[0].Find("Corte")->YMin;
    const double photos_top = pages[0].Find("um")->YMin;
    s.Standards->Enabled = false;
    WritePdf(s.Rep.Generate(), pdf);
    pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Find("CARACTERÍSTICAS"), nullptr);
    EXPECT_NEAR(pages[0].Find("Corte")->YMin, memo_top - 0.5 * 72, 0.5);
    EXPECT_NEAR(pages[0].Find("um")->YMin, photos_top - 0.5 * 72, 0.5);
}

TEST_F(EngineTest, GrowingMemoPushesWhatFollowsAndContinuesOnTheNextPage) {
    std::string text;
    for (int i = 1; i <= 120; ++i) text += "Linha " + std::to_string(i) + " da característica do produto\n";
    Sheet s(text);
    s.Products.Clear();
    s.Products.AddRow({FieldValue::OfText("101"), FieldValue::OfText(text), FieldValue::OfText("0")});
    s.Photos.AddRow({FieldValue::OfBlob(testkit::MakePng(20, 20, 0)), FieldValue::OfText("Foto final")});
    const std::string pdf = Dir.Path("memo.pdf");
    WritePdf(s.Rep.Generate(), pdf);
    auto pages = ReadPdf(pdf);
    ASSERT_GE(pages.size(), 2u);
    // Every line is printed once, in order, none cut between pages.
    std::string all;
    for (const auto& p : pages) all += p.Text() + " ";
    size_t at = 0;
    for (int i = 1; i <= 120; ++i) {
        SCOPED_TRACE(i);
        const size_t found = all.find("Linha " + std::to_string(i) + " da", at);
        ASSERT_NE(found, std::string::npos);
        at = found;
    }
    EXPECT_EQ(all.find("Linha 1 da", at), std::string::npos);
    // The photos follow the memo's end on the last page, and nothing passes the bottom margin.
    const auto& last = pages.back();
    ASSERT_NE(last.Find("final"), nullptr);
    EXPECT_GT(last.Find("final")->YMin, last.Find("120")->YMax);
    for (const auto& p : pages)
        for (const auto& w : p.Words) EXPECT_LT(w.YMax, p.Height - 6.35 * 72 / 25.4 + 0.5) << w.Text;
}

TEST_F(EngineTest, PageImageShowsThePage) {
    Sheet s("Texto");
    s.Photos.AddRow({FieldValue::OfBlob(testkit::MakeJpeg(40, 30, 0x2222CC)), FieldValue::OfText("Azul")});
    Document doc = s.Rep.Generate();
    PageBitmap bmp = RenderPage(doc, 0, 96);
    EXPECT_EQ(bmp.Width, 794);
    EXPECT_EQ(bmp.Height, 1123);
    // The photo's box is blue in the middle; the margin is white paper.
    auto pixel = [&](double x_in, double y_in) {
        const int x = static_cast<int>(x_in * 96), y = static_cast<int>(y_in * 96);
        return *reinterpret_cast<const std::uint32_t*>(bmp.Pixels.data() + static_cast<size_t>(y) * bmp.Stride +
                                                       static_cast<size_t>(x) * 4) &
               0xFFFFFF;
    };
    EXPECT_EQ(pixel(0.1, 0.1), 0xFFFFFFu);
    const double margin = 6.35 / 25.4;
    const std::uint32_t blue = pixel(margin + 1.5, margin + 0.5 + 1.0 + 0.5);
    EXPECT_LT((blue >> 16) & 0xFF, 0x40u);
    EXPECT_GT(blue & 0xFF, 0xB0u);
    EXPECT_THROW(RenderPage(doc, 5, 96), EReportError);
}

// A right-justified text wider than its box shows its start when it keeps its start (a name in a
// right-justified column), its end otherwise (a figure); one that fits keeps its alignment either way.
TEST_F(EngineTest, AWideRightJustifiedTextKeepsItsStartWhereAsked) {
    struct Case {
        const char* name;
        std::string text;
        bool keep_start;
        TAlignment expected;
    };
    const Case cases[] = {
        {"a name too wide shows its start", "Desbloqueado", true, taLeftJustify},
        {"a figure too wide keeps its end", "1.234.567,89", false, taRightJustify},
        {"a name that fits stays at the right", "Sim", true, taRightJustify},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Report rep;
        Band* header = rep.AddBand(BandKind::PageHeader, "Header");
        header->Height = 6;
        auto* label = header->Add<Label>("Situacao");
        label->Caption = c.text;
        label->Width = 8;
        label->Height = 5;
        label->Alignment = taRightJustify;
        label->KeepStart = c.keep_start;
        Document doc = rep.Generate();
        ASSERT_FALSE(doc.Pages.empty());
        const DrawItem* shown = nullptr;
        for (const auto& item : doc.Pages[0].Items)
            if (item.ItemKind == DrawItem::Text && item.Str == c.text) shown = &item;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Alignment, c.expected);
    }
}
