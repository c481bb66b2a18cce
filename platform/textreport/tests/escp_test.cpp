#include "platform/textreport/escp.h"

#include "platform/textreport/text_report.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using textreport::Acentuacao;

std::string Esc(std::string s) {
    return "\x1b"s + s;
}

TEST(EscP, SmallDocumentByteForByte) {
    textreport::TextReport rd;
    rd.SetTamanhoQteLinhas(4);
    rd.SetTamanhoQteColunas(20);
    rd.SetTamanhoQteLPP(Oito);
    rd.SetFonteTamanhoPadrao(S20cpp);
    rd.SpoolHook = [](const std::string&, const std::string&) {};
    rd.ABRIR();
    rd.IMPF(1, 1, "Nº", 0, kCorPadrao);
    rd.IMPF(1, 11, "ção", Snegrito, kCorPadrao);
    rd.IMPF(3, 5, "X", Sexpandido | S10cpi, kCorPadrao);
    rd.NovaPagina();
    rd.IMPF(2, 2, "fim", Ssublinhado | Sitalico, kCorPadrao);
    rd.NovaPagina();
    rd.FECHAR();

    const std::string page_setup = Esc("0") + Esc("C\x04");
    const std::string pitch20 = "\x12"s + Esc("M") + "\x0f";
    const std::string pitch10 = "\x12"s + Esc("P");
    const std::string expected = Esc("@") +
                                 // page 1
                                 page_setup + Esc("$\x00\x00"s) + pitch20 + "N\xBA" + Esc("$\x1e\x00"s) + Esc("E") +
                                 "\xE7\xE3o" + Esc("F") + "\r\n" + "\r\n" + Esc("$\x0c\x00"s) + pitch10 + Esc("W\x01") +
                                 "X" + Esc("W\x00"s) + "\r" + "\f" +
                                 // page 2: the pitch changes back; the empty page after it is not sent
                                 page_setup + "\r\n" + Esc("$\x03\x00"s) + pitch20 + Esc("4") + Esc("-\x01") + "fim" +
                                 Esc("-\x00"s) + Esc("5") + "\r" + "\f";
    EXPECT_EQ(textreport::EscPStream(rd.Documento(), Acentuacao::Normal), expected);

    // Transliterated, the accented letters fold and the other Windows-1252 characters stay.
    std::string folded = textreport::EscPStream(rd.Documento(), Acentuacao::Transliterate);
    EXPECT_NE(folded.find("N\xBA"), std::string::npos);
    EXPECT_NE(folded.find(Esc("E") + "cao" + Esc("F")), std::string::npos);
    // The component sends what the host designed: transliterated.
    EXPECT_EQ(rd.Fluxo(rd.Documento()), folded);
}

// A line past the form length prints on the page's last line, over what it meets there, so every page
// takes exactly its form length and the next one starts on its own sheet; the plain text keeps its line.
TEST(EscP, ALinePastTheFormLengthPrintsOnTheLastLine) {
    textreport::TextReport rd;
    rd.SetTamanhoQteLinhas(2);
    rd.SetTamanhoQteColunas(20);
    rd.SpoolHook = [](const std::string&, const std::string&) {};
    rd.ABRIR();
    rd.IMPF(2, 1, "AAAA", S10cpi, kCorPadrao);
    EXPECT_TRUE(rd.IMPF(3, 3, "B", S10cpi, kCorPadrao));
    rd.NovaPagina();
    rd.IMPF(1, 1, "C", S10cpi, kCorPadrao);
    const std::string pitch10 = "\x12"s + Esc("P");
    const std::string setup = Esc("2") + Esc("C\x02");
    const std::string expected = Esc("@") + setup + "\r\n" + Esc("$\x00\x00"s) + pitch10 + "AA" + Esc("$\x0c\x00"s) +
                                 "B" + Esc("$\x12\x00"s) + "A" + "\r" + "\f" + setup + Esc("$\x00\x00"s) + "C" + "\r" +
                                 "\f";
    EXPECT_EQ(textreport::EscPStream(rd.Documento(), Acentuacao::Normal), expected);
    EXPECT_EQ(textreport::TextPages(rd.Documento())[0], "\nAAAA\n  B\n");
    // B covered part of line 2: counted as past the page; a line past the length that meets nothing is not.
    EXPECT_EQ(rd.CelulasForaDaPagina(), 1);
    rd.IMPF(3, 10, "D", S10cpi, kCorPadrao);
    EXPECT_EQ(rd.CelulasForaDaPagina(), 1);
    rd.DESCARTAR();
}

struct GeometryCase {
    const char* name;
    int lines;
    TTamanhoLPP lpp;
    TFonteTamanho pitch;
    std::string page_setup;
    int column_11_at;  // 1/60 inch
};
const GeometryCase kGeometryCases[] = {
    {"6 lines per inch, 10 cpi", 66, Seis, S10cpp, Esc("2") + Esc("C\x42"), 60},
    {"8 lines per inch, 12 cpi", 88, Oito, S12cpp, Esc("0") + Esc("C\x58"), 50},
    {"17 cpi", 44, Seis, S17cpp, Esc("2") + Esc("C\x2c"), 35},
    {"15 cpi", 66, Seis, S15cpp, Esc("2") + Esc("C\x42"), 40},
    {"expanded 5 cpi", 66, Seis, S05cpp, Esc("2") + Esc("C\x42"), 120},
    {"form longer than 127 lines is set in inches", 164, Oito, S20cpp, Esc("0") + Esc("C\x00\x15"s), 30},
};

TEST(EscP, LineSpacingFormLengthAndColumnPositions) {
    for (const auto& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        textreport::Document doc;
        doc.Paginas.push_back({{c.lines, 80, c.lpp, c.pitch}, {}});
        doc.Paginas[0].Celulas.push_back({1, 11, U"a", S10cpi, kCorPadrao});
        std::string out = textreport::EscPStream(doc, Acentuacao::Normal);
        EXPECT_EQ(out.substr(2, c.page_setup.size()), c.page_setup);
        std::string position =
            Esc("$") + static_cast<char>(c.column_11_at & 0xFF) + static_cast<char>(c.column_11_at >> 8);
        EXPECT_EQ(out.substr(2 + c.page_setup.size(), 4), position);
    }
}

TEST(EscP, FoldAccents) {
    EXPECT_EQ(textreport::FoldAccents(U"AÇÃO São Paulo ÿ º"), U"ACAO Sao Paulo y º");
}

}  // namespace
