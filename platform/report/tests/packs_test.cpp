#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/report/devices.h"
#include "platform/report/ppreport.h"
#include "platform/report/quickrep.h"
#include "platform/report/render.h"
#include "platform/report/viewer.h"
#include "platform/vcl/presenter.h"
#include "testkit/pdf_reader.h"

#include <gtest/gtest.h>

using namespace report;
using testkit::ReadPdf;

namespace {

// A report of `rows` detail lines, one per row, 20 lines a page.
void Fill(TppReport& rep, MemoryPipeline& rows, int count) {
    rows.AddField("NOME");
    for (int i = 1; i <= count; ++i) rows.AddRow({FieldValue::OfText("Linha " + std::to_string(i))});
    rep.Pipeline = &rows;
    rep.Page.DocumentName = "Pré-Recebimento";
    Band* detail = rep.AddBand(BandKind::Detail);
    detail->Height = (11.69 - 0.8) / 20.0;
    auto* text = detail->Add<TppDBText>("Nome");
    text->DataField = "NOME";
    text->Width = 3;
    text->Height = 0.2;
}

// A presenter that answers the print dialog and the file dialog as told.
struct PrintOnly : vcl::Presenter {
    int MessageBox(const vcl::MessageRequest&) override { return 0; }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void FormShown(const hostapi::FormView&) override {}
    void FormChanged(const hostapi::FormView&) override {}
    void FormHidden(const hostapi::FormView&) override {}
    vcl::UserAct ModalStep(const hostapi::FormView&) override { throw vcl::ScriptFailure("no modal form expected"); }
    void ActRefused(const hostapi::FormView&, const std::string&) override {}
    std::optional<std::string> FileDialog(const vcl::FileDialogRequest& r) override {
        Files.push_back(r);
        return File;
    }
    bool PrintDialog(vcl::PrintDialogRequest& r) override { return Answer(r); }
    bool PrinterSetup(const std::string&) override { return true; }
    void OpenWithProgram(const std::string&) override {}
    void CursorChanged(int) override {}
    void SetClipboardText(const std::string&) override {}
    std::string ClipboardText() override { return {}; }
    void Beep() override {}
    bool Confirm = true;
    std::function<bool(vcl::PrintDialogRequest&)> Answer;
    std::optional<std::string> File;
    std::vector<vcl::FileDialogRequest> Files;
};

class PacksTest : public ::testing::Test {
protected:
    void SetUp() override { SetPdfCreationDate("2026-01-02T03:04:05"); }
    void TearDown() override {
        SetPdfCreationDate(std::nullopt);
        SetPrintDialogHandler({});
        SetPreviewHandler({});
    }
    testkit::TempDir Dir;
};

TEST_F(PacksTest, BandReportAddsPrintablesToTheRightAndHonoursPrintBand) {
    TQuickRep rep;
    TQRBand* header = rep.AddBand(rbColumnHeader, "ColumnHeaderBand1");
    // An A4 portrait page with 10 mm margins is 718 screen pixels wide; landscape adds 328 and more.
    EXPECT_EQ(static_cast<int>(header->Width()), 718);
    auto* first = header->AddPrintable<TQRLabel>();
    EXPECT_DOUBLE_EQ(first->Left, 10);
    first->Width = 100;
    auto* second = header->AddPrintable<TQRLabel>();
    EXPECT_DOUBLE_EQ(second->Left, 120);
    second->Width = 50;
    header->Remove(second);
    EXPECT_DOUBLE_EQ(header->AddPrintable<TQRLabel>()->Left, 120);  // as if the removed one never was
    rep.Page.Orientation = poLandscape;
    EXPECT_GE(header->Width() - 718, 328);
    EXPECT_THROW(rep.AddBand(rbColumnHeader), EReportError);

    first->Caption = "Cabeçalho";
    int calls = 0;
    header->BeforePrint = [&](TObject* sender, bool& print) {
        EXPECT_EQ(sender, header);
        print = ++calls > 1;
    };
    Document doc = rep.Generate();
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_TRUE(doc.Pages[0].Items.empty());  // the band was left out of this print
    doc = rep.Generate();
    ASSERT_FALSE(doc.Pages[0].Items.empty());
    EXPECT_EQ(doc.Pages[0].Items[0].Str, "Cabeçalho");

    rep.BeforePrint = [](TObject*, bool& print) { print = false; };
    EXPECT_EQ(rep.Generate().PageCount(), 0);
}

TEST_F(PacksTest, DevicesWriteTheFileOrThePrinterOrStop) {
    TppReport rep;
    MemoryPipeline rows;
    Fill(rep, rows, 45);
    const std::string pdf = Dir.Path("Produto184.pdf");

    rep.DeviceType = "PDF";
    EXPECT_THROW(rep.Print(), EReportError);  // no file name
    rep.TextFileName = pdf;
    EXPECT_TRUE(rep.Print());
    auto pages = ReadPdf(pdf);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].Text(), "Linha 41 Linha 42 Linha 43 Linha 44 Linha 45");

    // The printer: a printer configured as a file receives the PDF job.
    const std::string printed = Dir.Path("impressora.pdf");
    rep.DeviceType = "Printer";
    rep.Page.PrinterName = printed;
    rep.ShowPrintDialog = true;
    int dialogs = 0;
    SetPrintDialogHandler([&](PrintRequest& r) {
        ++dialogs;
        EXPECT_EQ(r.PageCount, 3);
        return false;  // cancelled
    });
    EXPECT_FALSE(rep.Print());
    EXPECT_TRUE(testkit::ReadFile(printed).empty());
    SetPrintDialogHandler([&](PrintRequest& r) {
        ++dialogs;
        r.FromPage = r.ToPage = 2;
        return true;
    });
    EXPECT_TRUE(rep.Print());
    pages = ReadPdf(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Text().find("Linha 21"), std::string::npos);
    rep.ShowPrintDialog = false;
    std::remove(printed.c_str());
    EXPECT_TRUE(rep.Print());
    EXPECT_EQ(ReadPdf(printed).size(), 3u);
    EXPECT_EQ(dialogs, 2);

    // Printing to a file when the dialog allows it.
    rep.ShowPrintDialog = true;
    rep.AllowPrintToFile = true;
    const std::string chosen = Dir.Path("escolhido.pdf");
    SetPrintDialogHandler([&](PrintRequest& r) {
        EXPECT_TRUE(r.AllowPrintToFile);
        r.PrintToFile = true;
        r.FileName = chosen;
        return true;
    });
    EXPECT_TRUE(rep.Print());
    EXPECT_EQ(ReadPdf(chosen).size(), 3u);

    // Without a dialog of its own the class library's print dialog asks the presenter.
    PrintOnly presenter;
    presenter.Answer = [&](vcl::PrintDialogRequest& r) {
        EXPECT_TRUE(r.page_numbers);
        EXPECT_EQ(r.max_page, 3);
        r.selected_pages = true;
        r.from_page = 3;
        r.to_page = 3;
        return presenter.Confirm;
    };
    vcl::PresenterScope scope(presenter);
    SetPrintDialogHandler({});
    rep.AllowPrintToFile = false;
    std::remove(printed.c_str());
    EXPECT_TRUE(rep.Print());
    pages = ReadPdf(printed);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Text().find("Linha 41"), std::string::npos);
    presenter.Confirm = false;
    EXPECT_FALSE(rep.Print());

    rep.DeviceType = "Fax";
    EXPECT_THROW(rep.Print(), EReportError);
}

// The presenter's print dialog lists the machine's printer queues (the report's own printer first where
// the machine has no queue of its name) and a PDF file; the job goes where the user chose.
TEST_F(PacksTest, ThePrintDialogOffersThePrintersAndAPdfFile) {
    // lpstat names two queues, the second the default; lp records its arguments and its input.
    const std::string bin = Dir.Path("bin");
    std::filesystem::create_directory(bin);
    testkit::WriteFile(bin + "/lpstat",
                       "#!/bin/sh\n[ -n \"$NO_QUEUES\" ] && exit 1\n"
                       "[ \"$1\" = -e ] && printf 'Expedicao\\nEscritorio\\n'\n"
                       "[ \"$1\" = -d ] && echo 'system default destination: Escritorio'\nexit 0\n");
    testkit::WriteFile(bin + "/lp", "#!/bin/sh\necho \"$@\" > \"$0.args\"\ncat > \"$0.in\"\n");
    for (const char* program : {"/lpstat", "/lp"})
        std::filesystem::permissions(bin + program, std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", (bin + ":" + path).c_str(), 1);

    TppReport rep;
    MemoryPipeline rows;
    Fill(rep, rows, 45);
    rep.DeviceType = "Printer";
    rep.ShowPrintDialog = true;
    const std::string file_printer = Dir.Path("impressora.pdf");
    struct Case {
        const char* name;
        std::string report_printer;
        bool queues;
        std::vector<std::string> offered;
        std::string proposed;
        std::function<void(vcl::PrintDialogRequest&)> choose;
        std::optional<std::string> file;  // the file dialog's answer
        bool printed;
        std::string where;  // the file written, or "lp" for the queue
    };
    const std::vector<Case> cases = {
        {"the report's printer is proposed before the queues",
         file_printer,
         true,
         {file_printer, "Expedicao", "Escritorio"},
         file_printer,
         [](auto&) {},
         {},
         true,
         file_printer},
        {"without one the default queue is proposed; another queue chosen",
         "",
         true,
         {"Expedicao", "Escritorio"},
         "Escritorio",
         [](auto& r) { r.printer = "Expedicao"; },
         {},
         true,
         "lp"},
        {"the PDF file, named without its extension",
         "",
         true,
         {"Expedicao", "Escritorio"},
         "Escritorio",
         [](auto& r) { r.to_pdf_file = true; },
         Dir.Path("copia"),
         true,
         Dir.Path("copia.pdf")},
        {"the PDF file, its name cancelled",
         "",
         true,
         {"Expedicao", "Escritorio"},
         "Escritorio",
         [](auto& r) { r.to_pdf_file = true; },
         std::nullopt,
         false,
         ""},
        {"no queue: only the PDF file is offered",
         "",
         false,
         {},
         "",
         [](auto& r) { r.to_pdf_file = true; },
         Dir.Path("sem-fila.pdf"),
         true,
         Dir.Path("sem-fila.pdf")},
    };
    PrintOnly presenter;
    vcl::PresenterScope scope(presenter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rep.Page.PrinterName = c.report_printer;
        if (c.queues)
            ::unsetenv("NO_QUEUES");
        else
            ::setenv("NO_QUEUES", "1", 1);
        vcl::PrintDialogRequest asked;
        presenter.Answer = [&](vcl::PrintDialogRequest& r) {
            asked = r;
            c.choose(r);
            return true;
        };
        presenter.File = c.file;
        presenter.Files.clear();
        std::remove((bin + "/lp.in").c_str());
        EXPECT_EQ(rep.Print(), c.printed);
        EXPECT_EQ(asked.printers, c.offered);
        EXPECT_EQ(asked.printer, c.proposed);
        EXPECT_TRUE(asked.pdf_file);
        if (c.file || !c.printed) {
            ASSERT_EQ(presenter.Files.size(), 1u);
            EXPECT_TRUE(presenter.Files[0].save);
            EXPECT_EQ(presenter.Files[0].default_ext, "pdf");
        }
        if (c.where == "lp") {
            EXPECT_EQ(testkit::ReadFile(bin + "/lp.args"), "-d Expedicao -t Pré-Recebimento\n");
            EXPECT_EQ(testkit::ReadFile(bin + "/lp.in").rfind("%PDF", 0), 0u);
        } else if (!c.where.empty()) {
            EXPECT_EQ(ReadPdf(c.where).size(), 3u);
        }
    }
    // A confirmed dialog with no printer to print on says so.
    rep.Page.PrinterName.clear();
    ::setenv("NO_QUEUES", "1", 1);
    presenter.Answer = [](vcl::PrintDialogRequest&) { return true; };
    EXPECT_THROW(rep.Print(), EReportError);
    ::unsetenv("NO_QUEUES");
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(PacksTest, ViewerNavigatesZoomsAndScrolls) {
    TppReport rep;
    MemoryPipeline rows;
    Fill(rep, rows, 70);
    TppViewer viewer;
    viewer.SetReport(&rep);
    std::vector<int> changes;
    viewer.OnPageChange = [&](TObject*) { changes.push_back(viewer.AbsolutePageNo()); };
    SetPrintDialogHandler([](PrintRequest& r) { return r.PageCount == 4 && false; });
    EXPECT_FALSE(viewer.Print());  // printing before the pages are shown generates them for the print only
    EXPECT_EQ(viewer.AbsolutePageNo(), 0);
    viewer.PrintToDevices();
    EXPECT_EQ(viewer.PageCount(), 4);
    EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    EXPECT_EQ(viewer.Status(), "Página 1 de 4");
    viewer.PriorPage();  // already on the first
    viewer.GotoPage(3);
    viewer.NextPage();
    viewer.NextPage();  // already on the last
    viewer.FirstPage();
    viewer.LastPage();
    EXPECT_EQ(changes, (std::vector<int>{1, 3, 4, 1, 4}));
    EXPECT_NE(viewer.Document().Pages[3].Items.back().Str.find("Linha 70"), std::string::npos);

    viewer.SetClientSize(800, 600);
    viewer.SetZoomSetting(zs100Percent);
    const double normal = viewer.Zoom();
    viewer.SetZoomPercentage(100);
    EXPECT_DOUBLE_EQ(viewer.Zoom(), normal);
    EXPECT_EQ(viewer.VertRange(), 1123 + 2 * viewer.DeadSpace);  // A4 at 96 pixels an inch
    viewer.SetVertPosition(100000);
    EXPECT_EQ(viewer.VertPosition(), viewer.VertRange() - viewer.ClientHeight());
    viewer.SetVertPosition(-5);
    EXPECT_EQ(viewer.VertPosition(), 0);
    viewer.SetZoomSetting(zsPageWidth);
    EXPECT_EQ(viewer.HorzRange(), viewer.ClientWidth());
    viewer.SetZoomSetting(zsWholePage);
    EXPECT_LE(viewer.VertRange(), viewer.ClientHeight());
    PageBitmap shown = viewer.RenderCurrentPage();
    EXPECT_EQ(shown.Height, viewer.VertRange() - 2 * viewer.DeadSpace);
}

// On a form the viewer's view carries its current page as a PNG at the zoom in effect.
TEST_F(PacksTest, TheViewersViewCarriesItsPageAsAnImage) {
    TppReport rep;
    MemoryPipeline rows;
    Fill(rep, rows, 70);
    TppViewer viewer;
    viewer.SetReport(&rep);
    auto image = [&] {
        hostapi::ControlView view;
        viewer.Describe(view);
        return view.image;
    };
    EXPECT_EQ(image(), "") << "nothing generated yet";
    viewer.PrintToDevices();
    const std::string first = image();
    ASSERT_GT(first.size(), 8u);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(image(), first);
    viewer.NextPage();
    const std::string second = image();
    EXPECT_NE(second, first);
    viewer.SetClientSize(800, 600);
    viewer.SetZoomSetting(zsWholePage);
    EXPECT_LT(image().size(), second.size()) << "a smaller page at a smaller zoom";
}

TEST_F(PacksTest, PreviewGoesToThePresenter) {
    TQuickRep rep;
    rep.AddBand(rbDetail)->Height = 20;
    EXPECT_THROW(rep.Preview(), EReportError);  // no presenter installed
    int shown = 0;
    SetPreviewHandler([&](TppViewer& viewer) {
        ++shown;
        EXPECT_EQ(viewer.PageCount(), 1);
        EXPECT_EQ(viewer.AbsolutePageNo(), 1);
    });
    rep.Preview();
    EXPECT_EQ(shown, 1);
}

struct BadData {
    const char* name;
    std::string bytes;
};

TEST(Pictures, ReadByContentAndRefuseWhatTheyCannotRead) {
    auto png = Picture::FromBytes(testkit::MakePng(7, 5, 0x102030));
    EXPECT_EQ(png->Width, 7);
    EXPECT_EQ(png->Height, 5);
    auto jpeg = Picture::FromBytes(testkit::MakeJpeg(9, 4, 0xFF0000));
    EXPECT_EQ(jpeg->Width, 9);
    EXPECT_FALSE(jpeg->Jpeg.empty());
    // A 2x1 24-bit bottom-up bitmap: a red and a green pixel.
    std::string bmp = "BM";
    auto le = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le(62, 4), le(0, 4), le(54, 4), le(40, 4), le(2, 4), le(1, 4), le(1, 2), le(24, 2), le(0, 4), le(8, 4);
    le(0, 4), le(0, 4), le(0, 4), le(0, 4);
    bmp += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    auto b = Picture::FromBytes(bmp);
    ASSERT_EQ(b->Width, 2);
    const auto* px = reinterpret_cast<const std::uint32_t*>(b->Pixels.data());
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[1], 0xFF00FF00u);

    const BadData bad[] = {
        {"unknown format", "GIF89a...."},
        {"empty", ""},
        {"truncated PNG", testkit::MakePng(4, 4, 0).substr(0, 30)},
        {"truncated JPEG", testkit::MakeJpeg(16, 16, 0).substr(0, 40)},
        {"truncated BMP", bmp.substr(0, 58)},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Picture::FromBytes(c.bytes), EReportError);
    }
    EXPECT_THROW(Picture::FromFile("/nonexistent/logo.png"), EReportError);

    // A logo handed over as the class library's bitmap is copied into the image.
    TBitmap logo;
    const std::string png_bytes = testkit::MakePng(3, 2, 0);
    logo.LoadFromBytes(std::vector<std::uint8_t>(png_bytes.begin(), png_bytes.end()));
    Image image;
    image.Assign(&logo);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(image.Picture->Width, 3);
    image.Assign(nullptr);
    EXPECT_TRUE(image.Empty());
}

TEST(Pipelines, UnknownFieldNamesTheField) {
    MemoryPipeline rows;
    rows.AddField("CODIGO");
    rows.AddRow({FieldValue::OfText("1")});
    EXPECT_THROW(rows.AddRow({}), EReportError);
    rows.First();
    EXPECT_EQ(rows.Value("codigo").Text, "1");
    try {
        rows.Value("DESCRICAO");
        FAIL();
    } catch (const EReportError& e) {
        EXPECT_NE(e.Message.find("DESCRICAO"), std::string::npos);
    }
}

}  // namespace
