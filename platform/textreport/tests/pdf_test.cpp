#include "platform/textreport/pdf.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace {

textreport::Document TwoPages() {
    textreport::Document doc;
    textreport::Page first{{20, 40, Seis, S10cpp}, {}};
    first.Celulas.push_back({1, 1, U"CERTIFICADO SANITÁRIO", Snegrito | S10cpi, kCorPadrao});
    first.Celulas.push_back({3, 5, U"Peso 1.234,500", S17cpi | Ssublinhado, kCorPadrao});
    first.Celulas.push_back({5, 10, U"X", S10cpi | Sexpandido, 0x0000FF});
    doc.Paginas.push_back(first);
    textreport::Page second{{20, 40, Oito, S20cpp}, {}};
    second.Celulas.push_back({2, 2, U"fim", S20cpi | Sitalico, kCorPadrao});
    doc.Paginas.push_back(second);
    return doc;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(Pdf, RendersOnePdfPagePerPageAndTheSameBytesEveryTime) {
    std::string pdf = textreport::PdfBytes(TwoPages());
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page "), 2);
    EXPECT_NE(pdf.find("DejaVuSansMono"), std::string::npos);
    EXPECT_EQ(textreport::PdfBytes(TwoPages()), pdf);
    EXPECT_EQ(textreport::PdfBytes({}).rfind("%PDF-", 0), 0u);  // an empty report still previews
}

TEST(Pdf, TextCanBeReadBackFromThePreview) {
    char tmpl[] = "/tmp/textreport_pdf_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::string path = std::string(tmpl) + "/preview.pdf";
    textreport::WritePdf(TwoPages(), path);
    os::ProcessResult r;
    try {
        r = os::RunProgram({"pdftotext", "-layout", path, "-"});
    } catch (const os::OsError&) {
        std::filesystem::remove_all(tmpl);
        FAIL() << "pdftotext is not installed (scripts/install-deps installs poppler-utils)";
    }
    std::filesystem::remove_all(tmpl);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_NE(r.Output.find("CERTIFICADO SANITÁRIO"), std::string::npos);
    EXPECT_NE(r.Output.find("Peso 1.234,500"), std::string::npos);
    EXPECT_NE(r.Output.find("fim"), std::string::npos);
    EXPECT_NE(r.Output.find('\f'), std::string::npos);  // two pages
}

TEST(Pdf, UnwritablePathIsAClearError) {
    EXPECT_THROW(textreport::WritePdf(TwoPages(), "/no/such/folder/x.pdf"), Exception);
}

}  // namespace
