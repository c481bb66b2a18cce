#include "platform/textreport/text_report.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/textreport/escp.h"
#include "platform/vcl/forms.h"
#include "testkit/recording_printer.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

using textreport::TextReport;

struct Error {
    int numero;
    std::string mensagem;
    bool operator==(const Error&) const = default;
};

// A component as the host designs it, with every outside effect recorded instead of shown or printed.
class Component : public ::testing::Test {
protected:
    void SetUp() override {
        rd.SetTamanhoQteLinhas(10);
        rd.SetTamanhoQteColunas(20);
        rd.ErrorBoxHook = [this](const std::string& m) { boxes.push_back(m); };
        rd.SpoolHook = [this](const std::string& printer, const std::string& bytes) {
            spooled.push_back({printer, bytes});
        };
        rd.PreviewHook = [this](const textreport::Document& doc) { previews.push_back(doc); };
    }
    void RecordErrors() {
        rd.OnErro = [this](int n, const std::string& m) { errors.push_back({n, m}); };
    }
    std::vector<std::string> Pages() const { return textreport::TextPages(rd.Documento()); }

    testkit::ScriptedUser user;
    TextReport rd;
    std::vector<Error> errors;
    std::vector<std::string> boxes;
    std::vector<std::pair<std::string, std::string>> spooled;
    std::vector<textreport::Document> previews;
};

// What a print routine does, seen only through the interface the libraries get.
void PrintInvoiceLike(TRDprint* report) {
    report->SetTamanhoQteLinhas(12);
    report->SetTamanhoQteColunas(30);
    report->SetTamanhoQteLPP(Oito);
    report->SetFonteTamanhoPadrao(S20cpp);
    report->SetUsaGerenciadorImpr(true);
    report->ABRIR();
    report->IMPF(4, 17, "000123", 8, kCorPadrao);
    report->IMP(2, 1, "NATUREZA: COMPRA", kCorPadrao);
    report->IMPF(6, 3, "Ação", 33, kCorPadrao);
    report->NovaPagina();
    report->IMP(1, 1, "segunda", kCorPadrao);
    report->NovaPagina();
    if (report->Tag() == 0) {
        report->SETUP();
        report->SetTag(1);
    }
    report->FECHAR();
}

TEST_F(Component, PrintsCellByCellIntoExactTextPages) {
    user.ConfirmPrinterSetup();
    PrintInvoiceLike(&rd);
    EXPECT_TRUE(user.Finished());
    EXPECT_EQ(user.PrinterSetups, (std::vector<std::string>{""}));
    // The empty page left by the final new page is no sheet of the report.
    EXPECT_EQ(Pages(), (std::vector<std::string>{
                           "\n"
                           "NATUREZA: COMPRA\n"
                           "\n"
                           "                000123\n"
                           "\n"
                           "  Ação\n",
                           "segunda\n",
                       }));
    EXPECT_EQ(rd.Tag(), 1);
    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_EQ(spooled[0].second, rd.Fluxo(rd.Documento()));
    const auto& page = rd.Documento().Paginas[0];
    EXPECT_EQ(page.Geometria.Linhas, 12);  // geometry set before ABRIR
    EXPECT_EQ(page.Geometria.Lpp, Oito);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Component, CellsOverlapColumnsAndControls) {
    rd.ABRIR();
    rd.IMP(1, 1, "abcdefghij", kCorPadrao);
    rd.IMP(1, 4, "XY", kCorPadrao);   // written later: covers what it meets
    rd.IMP(1, 8, "  ", kCorPadrao);   // blanks cover too
    rd.IMP(2, 3, "pão", kCorPadrao);  // columns count characters, not bytes
    rd.IMP(2, 7, "|", kCorPadrao);
    rd.IMP(3, 1, "a\r\nb\tc", kCorPadrao);    // line breaks and tabs print as blanks in their columns
    rd.IMP(4, 15, "0123456789", kCorPadrao);  // runs past column 20: cut there
    rd.IMP(5, 20, "last", kCorPadrao);
    rd.IMP(6, 5, "", kCorPadrao);  // an empty text still reaches its line
    EXPECT_EQ(Pages()[0],
              "abcXYfg  j\n"
              "  pão |\n"
              "a  b c\n"
              "              012345\n"
              "                   l\n"
              "\n");
}

struct PositionCase {
    const char* name;
    int linha, coluna;
    bool printed;
};
const PositionCase kPositionCases[] = {
    {"first cell", 1, 1, true},
    {"last line, last column", 10, 20, true},
    {"line zero", 0, 1, false},
    {"negative column", 1, -3, false},
    {"column past the page width", 1, 21, false},
    {"line past the page length, as a form may ask", 11, 1, true},
    {"line past 999", 1000, 1, false},
};

TEST_F(Component, RefusesCellsOutsideThePage) {
    RecordErrors();
    rd.ABRIR();
    for (const auto& c : kPositionCases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        EXPECT_EQ(rd.IMPF(c.linha, c.coluna, "x", 64, kCorPadrao), c.printed);
        if (c.printed) {
            EXPECT_TRUE(errors.empty());
        } else {
            EXPECT_EQ(errors, (std::vector<Error>{{9, "Erro #09 - (POSIÇÃO INVÁLIDA) Linha " + std::to_string(c.linha) +
                                                          ", Coluna " + std::to_string(c.coluna)}}));
        }
    }
    EXPECT_EQ(rd.Documento().Paginas[0].Celulas.size(), 3u);

    // Without an error event an invalid position is dropped silently: no box interrupts the print.
    rd.OnErro = nullptr;
    EXPECT_FALSE(rd.IMPF(999, 999, "x", 0, kCorPadrao));
    EXPECT_TRUE(boxes.empty());
    // Every refusal is counted for the report, from 0 at the next ABRIR.
    EXPECT_EQ(rd.CelulasForaDaPagina(), 5);
    rd.DESCARTAR();
    rd.ABRIR();
    EXPECT_EQ(rd.CelulasForaDaPagina(), 0);
}

TEST_F(Component, ReportStateErrorsGoToTheEventOrTheBox) {
    const std::vector<Error> expected = {
        {6, "Erro #06 - (IMP/IMPF) Relatório não foi aberto..."},
        {6, "Erro #06 - (IMP/IMPF) Relatório não foi aberto..."},
        {4, "Erro #04 - (NOVA PÁGINA) Relatório não foi aberto..."},
        {2, "Erro #02 - (FECHAR) Relatório não foi aberto..."},
        {1, "Erro #01 - (ABRIR) Relatório já foi aberto..."},
    };
    auto misuse = [this] {
        EXPECT_FALSE(rd.IMP(1, 1, "x", kCorPadrao));
        EXPECT_FALSE(rd.IMPF(1, 1, "x", 64, kCorPadrao));
        EXPECT_EQ(rd.NovaPagina(), 0);
        EXPECT_FALSE(rd.FECHAR());
        EXPECT_EQ(rd.ABRIR(), 1);
        EXPECT_EQ(rd.ABRIR(), 0);
        EXPECT_TRUE(rd.DESCARTAR());
    };
    RecordErrors();
    misuse();
    EXPECT_EQ(errors, expected);
    EXPECT_TRUE(boxes.empty());

    rd.OnErro = nullptr;
    misuse();
    std::vector<std::string> messages;
    for (const auto& e : expected) messages.push_back(e.mensagem);
    EXPECT_EQ(boxes, messages);
    EXPECT_TRUE(spooled.empty());
}

struct StyleCase {
    const char* name;
    TFonteEstilo given;
    TFonteEstilo stored;
};
const StyleCase kStyleCases[] = {
    {"empty set takes the default pitch and styles", 0, S20cpi | Ssublinhado},
    {"expanded alone keeps the defaults", 8, Sexpandido | S20cpi | Ssublinhado},
    {"a pitch of its own drops the defaults", 33, Snegrito | S12cpi},
    {"17 cpi", 64, S17cpi},
    {"two pitches keep the first", S12cpi | S17cpi, S12cpi},
    {"bits outside the set are ignored", static_cast<TFonteEstilo>(0x8000 | 128), S20cpi},
};

TEST_F(Component, ResolvesTheStyleSet) {
    rd.SetFonteTamanhoPadrao(S20cpp);
    rd.FonteEstiloPadrao = Ssublinhado | S10cpi;  // a pitch among the default styles is not a style
    rd.ABRIR();
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(rd.IMPF(1, 1, "x", c.given, 0x0000FF));
        EXPECT_EQ(rd.Documento().Paginas[0].Celulas.back().Estilo, c.stored);
        EXPECT_EQ(rd.Documento().Paginas[0].Celulas.back().Cor, 0x0000FF);
    }
}

TEST_F(Component, ErrorBoxesAreThePresentersByDefault) {
    rd.ErrorBoxHook = nullptr;
    user.Answer(mrOk);
    EXPECT_FALSE(rd.FECHAR());
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].kind, mtError);
    EXPECT_EQ(user.Messages[0].text, "Erro #02 - (FECHAR) Relatório não foi aberto...");
    EXPECT_EQ(user.Messages[0].buttons, mbOK);
}

TEST_F(Component, GeometryChangesApplyToAnEmptyPageOrTheNext) {
    rd.ABRIR();
    rd.SetTamanhoQteColunas(40);  // right after ABRIR: the first page takes it
    EXPECT_TRUE(rd.IMP(1, 40, "x", kCorPadrao));
    rd.SetTamanhoQteLinhas(5);  // page 1 holds a cell: from the next page on
    rd.SetTamanhoQteColunas(20);
    EXPECT_TRUE(rd.IMP(8, 30, "y", kCorPadrao));
    rd.NovaPagina();
    EXPECT_FALSE(rd.IMP(1, 30, "z", kCorPadrao));
    EXPECT_EQ(rd.Documento().Paginas[0].Geometria.Linhas, 10);
    EXPECT_EQ(rd.Documento().Paginas[1].Geometria.Linhas, 5);

    rd.SetTamanhoQteColunas(0);
    rd.SetTamanhoQteLinhas(1000);
    rd.SetTamanhoQteLPP(static_cast<TTamanhoLPP>(7));
    EXPECT_EQ(rd.TamanhoQteColunas(), 20);
    EXPECT_EQ(rd.TamanhoQteLinhas(), 5);
    EXPECT_EQ(rd.TamanhoQteLPP(), Seis);
    EXPECT_EQ(boxes, (std::vector<std::string>{"TamanhoQteColunas inválido: 0 (de 1 a 999).",
                                               "TamanhoQteLinhas inválido: 1000 (de 1 a 999).",
                                               "TamanhoQteLPP inválido: 7."}));
}

TEST_F(Component, NewPageEventAndPageNumbers) {
    std::vector<int> fired;
    rd.OnNovaPagina = [&](int page) {
        fired.push_back(page);
        rd.IMP(1, 1, "cabeçalho " + std::to_string(page), kCorPadrao);  // the host's handler prints on the new page
    };
    rd.ABRIR();
    EXPECT_EQ(rd.NovaPagina(), 2);
    EXPECT_EQ(rd.NovaPagina(), 3);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
    rd.FECHAR();
    EXPECT_EQ(Pages(), (std::vector<std::string>{"", "cabeçalho 2\n", "cabeçalho 3\n"}));
}

TEST_F(Component, EmptyReportFeedsNoForm) {
    rd.ABRIR();
    rd.NovaPagina();
    EXPECT_TRUE(rd.FECHAR());
    EXPECT_TRUE(spooled.empty());
    EXPECT_EQ(rd.Documento().Paginas.size(), 1u);
}

TEST_F(Component, SetupCancelKeepsTheSettingsAndConfirmApplies) {
    rd.Configuracao.Impressora = "Epson_LX";
    user.ConfirmPrinterSetup(false).ConfirmPrinterSetup(true);
    EXPECT_FALSE(rd.SETUP());  // the presenter's set-up, unless hooked
    EXPECT_TRUE(rd.SETUP());
    EXPECT_EQ(user.PrinterSetups, (std::vector<std::string>{"Epson_LX", "Epson_LX"}));
    rd.Configuracao.Impressora = "";

    rd.SetupHook = [](textreport::PrinterSetup& s) {
        s.Copias = 3;
        s.Impressora = "Epson";
        return false;
    };
    EXPECT_FALSE(rd.SETUP());
    EXPECT_EQ(rd.Configuracao.Copias, 1);
    EXPECT_EQ(rd.Configuracao.Impressora, "");

    rd.SetupHook = [](textreport::PrinterSetup& s) {
        s.Copias = 2;
        s.Impressora = "Epson";
        s.PaginaInicial = 2;
        return true;
    };
    EXPECT_TRUE(rd.SETUP());
    rd.ABRIR();
    rd.IMP(1, 1, "um", kCorPadrao);
    rd.NovaPagina();
    rd.IMP(1, 1, "dois", kCorPadrao);
    rd.FECHAR();
    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_EQ(spooled[0].first, "Epson");
    const std::string one_copy = textreport::EscPStream(rd.Documento(), rd.Acentuacao, 2, 0);
    EXPECT_EQ(spooled[0].second, one_copy + one_copy);
    EXPECT_EQ(spooled[0].second.find("um"), std::string::npos);
}

TEST_F(Component, PreviewReplacesPrintingUntilSwitchedOff) {
    rd.OpcoesPreview().SetPreview(true);
    for (int i = 0; i < 2; ++i) {
        rd.ABRIR();
        rd.IMP(1, 1, "prévia", kCorPadrao);
        EXPECT_TRUE(rd.FECHAR());
    }
    EXPECT_EQ(previews.size(), 2u);
    EXPECT_EQ(textreport::TextPages(previews[1])[0], "prévia\n");
    EXPECT_TRUE(spooled.empty());

    rd.SetupHook = [](textreport::PrinterSetup& s) {
        s.Preview = false;
        return true;
    };
    rd.SETUP();
    EXPECT_FALSE(rd.OpcoesPreview().Preview());
}

TEST_F(Component, FailedPrintIsReportedAndTheReportKept) {
    rd.SpoolHook = [](const std::string&, const std::string&) { throw Exception("sem papel"); };
    rd.ABRIR();
    rd.IMP(1, 1, "nota", kCorPadrao);
    EXPECT_FALSE(rd.FECHAR());
    EXPECT_EQ(boxes, (std::vector<std::string>{"Não foi possível imprimir o relatório: sem papel"}));
    EXPECT_EQ(Pages()[0], "nota\n");
    rd.SpoolHook = [this](const std::string& p, const std::string& b) { spooled.push_back({p, b}); };
    EXPECT_TRUE(rd.Imprime(rd.Documento()));  // printed again from what was kept
    EXPECT_EQ(spooled.size(), 1u);
}

TEST_F(Component, DiscardEndsTheReportWithoutPrinting) {
    rd.ABRIR();
    rd.IMP(1, 1, "recusada", kCorPadrao);
    EXPECT_TRUE(rd.DESCARTAR());
    EXPECT_FALSE(rd.DESCARTAR());
    EXPECT_EQ(rd.ABRIR(), 1);
    EXPECT_TRUE(spooled.empty());
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST(ComponentPreview, DefaultPreviewOpensAPdfFromTheTemporaryFolder) {
    char tmpl[] = "/tmp/textreport_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("TMPDIR", dir.c_str(), 1);
    ::setenv("PATH", dir.c_str(), 1);  // only the fake opener is found
    std::vector<std::string> boxes;
    TextReport rd;
    rd.ErrorBoxHook = [&](const std::string& m) { boxes.push_back(m); };
    rd.OpcoesPreview().SetPreview(true);
    rd.ABRIR();
    rd.IMP(1, 1, "visualização", kCorPadrao);
    EXPECT_FALSE(rd.FECHAR());  // no program to open PDFs: said so, not hidden
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("xdg-open"), std::string::npos);

    const std::string opener = dir + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nhead -c 5 \"$1\" > '" << dir << "/opened.tmp'\n"
                          << "mv '" << dir << "/opened.tmp' '" << dir << "/opened'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir + ":" + old_path).c_str(), 1);
    rd.ABRIR();
    rd.IMP(1, 1, "visualização", kCorPadrao);
    EXPECT_TRUE(rd.FECHAR());
    for (int i = 0; i < 300 && !std::filesystem::exists(dir + "/opened"); ++i) ::usleep(10000);
    std::ifstream in(dir + "/opened");
    std::string head;
    in >> head;
    EXPECT_EQ(head, "%PDF-");
    ::setenv("PATH", old_path.c_str(), 1);
    ::unsetenv("TMPDIR");
    std::filesystem::remove_all(dir);
}

TEST(ComponentPrinter, DefaultSpoolerSendsARawJobToTheQueue) {
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX"}, "Epson_LX");
    TextReport rd;
    rd.ABRIR();
    rd.IMP(1, 1, "Guia de Trânsito", kCorPadrao);
    EXPECT_TRUE(rd.FECHAR());
    const auto jobs = printer.Jobs("Epson_LX");
    ASSERT_EQ(jobs.size(), 1u) << "the default queue takes the job";
    EXPECT_TRUE(jobs[0].Raw);
    EXPECT_EQ(jobs[0].Title, "Relatório");
    EXPECT_EQ(jobs[0].Data, rd.Fluxo(rd.Documento()));
}

TEST(ComponentPrinter, DefaultSpoolerWritesAFilePrinter) {
    char tmpl[] = "/tmp/textreport_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    std::string path = std::string(tmpl) + "/lpt1.prn";
    TextReport rd;
    rd.Configuracao.Impressora = path;
    rd.ABRIR();
    rd.IMP(1, 1, "Guia de Trânsito", kCorPadrao);
    EXPECT_TRUE(rd.FECHAR());
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), rd.Fluxo(rd.Documento()));
    std::filesystem::remove_all(tmpl);
}

}  // namespace
