#include <map>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

using invoice_test::InvoicePrint;
using invoice_test::Nota;

struct Cell {
    int line, column;
    std::string text;
};

// A page as the plain-text rendering shows it: the cells placed on blank lines, trailing blanks cut.
std::string PageOf(const std::vector<Cell>& cells) {
    std::map<int, std::u32string> lines;
    int last = 0;
    for (const auto& c : cells) {
        std::u32string& l = lines[c.line];
        const std::u32string t = ToCodePoints(c.text);
        if (l.size() < c.column - 1 + t.size()) l.resize(c.column - 1 + t.size(), U' ');
        l.replace(c.column - 1, t.size(), t);
        last = std::max(last, c.line);
    }
    std::string out;
    for (int i = 1; i <= last; ++i) {
        std::u32string l = lines[i];
        while (!l.empty() && l.back() == U' ') l.pop_back();
        out += FromCodePoints(l) + "\n";
    }
    return out;
}

class Brestova : public InvoicePrint {
protected:
    void Print(double key) { ex_imprime_nota_entrada_brestova(nullptr, &rd, key); }
    // Prints and expects the silent abort.
    void PrintAborted(double key) { EXPECT_THROW(Print(key), EAbort); }
    std::string Hora() const {
        for (const auto& c : rd.Documento().Paginas.at(0).Celulas)
            if (c.Linha == 21 && c.Coluna == 140) return FromCodePoints(c.Texto);
        return "";
    }
};

TEST_F(Brestova, ReferenceInvoiceThroughItsExport) {
    Nota n;
    n.observacoes = "Primeira linha\r\n  Segunda linha  ";
    n.titulos = 2;
    n.valor_total = 1234.56;
    Insere(n);
    user.ConfirmPrinterSetup();
    std::string mark_at_print;
    rd.SpoolHook = [&](const std::string&, const std::string& bytes) {
        spooled.push_back(bytes);
        mark_at_print = UsoInterno(1);
    };
    const auto statements = Recorded([&] { Print(1); });

    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_EQ(mark_at_print, "-") << "the mark is set after FECHAR";
    EXPECT_EQ(UsoInterno(1), "I");
    EXPECT_EQ(rd.Tag(), 1);
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(user.PrinterSetups.size(), 1u);
    EXPECT_EQ(rd.TamanhoQteLinhas(), 86);
    EXPECT_EQ(rd.TamanhoQteColunas(), 160);
    EXPECT_EQ(rd.TamanhoQteLPP(), Oito);
    EXPECT_EQ(rd.FonteTamanhoPadrao(), S20cpp);
    EXPECT_TRUE(rd.UsaGerenciadorImpr());

    const std::string hora = Hora();
    EXPECT_EQ(hora.size(), 8u);
    ASSERT_EQ(Pages().size(), 1u);
    EXPECT_EQ(Pages()[0], PageOf({
                              {4, 117, "000123"},
                              {6, 116, "XX"},
                              {12, 1, "Compra para industrialização"},
                              {12, 51, "1101"},
                              {16, 1, " 00000042 - Fazendeiro José"},
                              {16, 96, "123.456.789-01"},
                              {16, 140, "14/12/2026"},
                              {19, 1, "Rua A 10"},
                              {19, 112, "77000-000"},
                              {19, 140, "15/12/2026"},
                              {21, 1, "Palmas"},
                              {21, 61, "3333-4444"},
                              {21, 89, "TO"},
                              {21, 96, "RG-55"},
                              {21, 140, hora},
                              {27, 14, "MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
                              {27, 101, "T1"},
                              {27, 123, "14/01/2027"},
                              {27, 145, "  1.234,56"},
                              {28, 101, "T2"},
                              {28, 123, "14/01/2027"},
                              {28, 145, "  1.234,56"},
                              {33, 1, "101"},
                              {33, 11, "Boi gordo"},
                              {33, 84, "CB"},
                              {33, 97, "012,5"},
                              {33, 113, "      4,25"},
                              {33, 135, "     53,13"},
                              {33, 149, "12,0"},
                              {34, 11, "Primeira linha Segunda linha"},
                              {56, 19, "53,13"},
                              {56, 50, "6,38"},
                              {56, 85, "0,00"},
                              {56, 115, "0,00"},
                              {56, 145, "  1.234,56"},
                              {59, 19, "10,00"},
                              {59, 50, "0,00"},
                              {59, 85, "0,00"},
                              {59, 115, "0,00"},
                              {59, 145, "  1.234,56"},
                              {63, 2, "Transportes Rápidos Ltda"},
                              {63, 95, "2"},
                              {63, 100, "ABC1D23"},
                              {63, 126, "45.678.912/0001-33"},
                              {65, 2, "Av. Brasil 1500"},
                              {65, 90, "Goiânia"},
                              {65, 120, "GO"},
                              {65, 126, "IE-1"},
                              {68, 11, "12,5"},
                              {68, 20, "CX"},
                              {68, 120, "  1.234,50"},
                              {68, 146, "  1.200,00"},
                          }));

    // The invoice number prints expanded and the plate in 12 cpi; every other cell in the default 20 cpi.
    for (const auto& c : rd.Documento().Paginas[0].Celulas) {
        SCOPED_TRACE(std::to_string(c.Linha) + "," + std::to_string(c.Coluna));
        const TFonteEstilo expected = c.Linha == 4                       ? (Sexpandido | S20cpi)
                                      : c.Linha == 63 && c.Coluna == 100 ? S12cpi
                                                                         : S20cpi;
        EXPECT_EQ(c.Estilo, expected);
        EXPECT_EQ(c.Cor, kCorPadrao);
    }

    // The layout's statements in order, each binding the key as a float by its name.
    struct Sent {
        std::string first_line, bind;
    };
    const std::vector<Sent> expected = {
        {" SELECT codigo_empresa", "NOTA_ENTRADA"},
        {"SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "SEQUENCIAL_NOTA_ENTRADA"},
        {"SELECT TITULO_PAGAR.NUMERO_TITULO,", "SEQUENCIAL_NOTA_ENTRADA"},
        {"SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "SEQUENCIAL_NOTA_ENTRADA"},
        {"BEGIN", "SEQUENCIAL_NOTA_ENTRADA"},
    };
    std::vector<dbengine::RecordedStatement> layout;
    for (const auto& s : statements)
        if (s.Text.find(":NOTA") == std::string::npos && s.Text.find("NVL(USO_INTERNO") == std::string::npos)
            layout.push_back(s);  // not the invoice functions' own statements, nor the spooler's check
    ASSERT_EQ(layout.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first_line);
        EXPECT_EQ(layout[i].Text.substr(0, layout[i].Text.find_first_of("\r\n")), expected[i].first_line);
        ASSERT_EQ(layout[i].Binds.size(), 1u);
        EXPECT_EQ(layout[i].Binds[0].Name, expected[i].bind);
        EXPECT_EQ(layout[i].Binds[0].Val.Type(), dbengine::ValueType::Number);
        EXPECT_EQ(layout[i].Binds[0].Val.AsNumber(), 1.0);
    }
    EXPECT_EQ(layout[4].Text,
              "BEGIN\r\n UPDATE /*PRG#7783*/ KORVA_MAT.NOTA_ENTRADA \r\n    SET USO_INTERNO = 'I' \r\n"
              "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; \r\n COMMIT; \r\nEND; \r\n");
}

// Items plus observation lines fill at most 20 lines of the item area.
struct AreaCase {
    const char* name;
    int items;
    std::string observacoes;
    bool prints;
};
const AreaCase kAreaCases[] = {
    {"20 items and no observations print", 20, "", true},
    {"19 items and two observation lines joined into one print", 19, "Linha um\r\nLinha dois", true},
    {"19 items and observations of two pieces are refused", 19, std::string(81, 'o'), false},
    {"20 items and an observation line are refused", 20, "Obs", false},
};

TEST_F(Brestova, ItemArea) {
    for (const auto& c : kAreaCases) {
        SCOPED_TRACE(c.name);
        static int key = 0;
        ++key;
        Nota n;
        n.key = key;
        n.itens = c.items;
        n.observacoes = c.observacoes;
        Insere(n);
        spooled.clear();
        if (key == 1) user.ConfirmPrinterSetup();
        const size_t messages = user.Messages.size();
        if (c.prints) {
            Print(key);
            ASSERT_EQ(spooled.size(), 1u);
            EXPECT_EQ(UsoInterno(key), "I");
            EXPECT_EQ(Line(32 + c.items), "101       Boi gordo" + std::string(64, ' ') + "CB           012,5" +
                                              std::string(17, ' ') + "4,25" + std::string(17, ' ') + "53,13    12,0");
            EXPECT_EQ(Trim(Line(33 + c.items)), c.observacoes.empty() ? "" : "Linha um Linha dois");
        } else {
            user.Answer(mrOk);
            PrintAborted(key);
            ASSERT_EQ(user.Messages.size(), messages + 1);
            EXPECT_EQ(user.Messages.back().text, kMsgMaisItens);
            EXPECT_EQ(user.Messages.back().kind, mtInformation);
            EXPECT_TRUE(spooled.empty());
            EXPECT_FALSE(rd.Aberto()) << "the refused report is discarded";
            EXPECT_EQ(UsoInterno(key), "-");
        }
    }
    // The component prints again after the refusal.
    spooled.clear();
    Print(1);
    EXPECT_EQ(spooled.size(), 1u);
    EXPECT_TRUE(user.Finished());
}

// A report the printer refused was not delivered: the component shows why, the invoice stays unmarked and
// the print ends silently; printed again, it is marked.
TEST_F(Brestova, ARefusedPrintLeavesNoMark) {
    Insere(Nota{});
    user.ConfirmPrinterSetup();
    rd.SpoolHook = [](const std::string&, const std::string&) { throw Exception("impressora desligada"); };
    user.Answer(mrOk);
    PrintAborted(1);
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].kind, mtError);
    EXPECT_NE(user.Messages[0].text.find("impressora desligada"), std::string::npos);
    EXPECT_EQ(UsoInterno(1), "-");
    rd.SpoolHook = [this](const std::string&, const std::string& bytes) { spooled.push_back(bytes); };
    Print(1);
    EXPECT_EQ(spooled.size(), 1u);
    EXPECT_EQ(UsoInterno(1), "I");
}

// The words take up to three lines from 27; the titles start on the last of them.
struct WordsCase {
    const char* name;
    double total;
    int titles;
    int first_title_line;
    int word_lines;
};
const WordsCase kWordsCases[] = {
    {"a total of zero prints no words: titles from 27", 0, 3, 27, 0},
    {"one line of words", 1234.56, 3, 27, 1},
    {"two lines of words move the titles to 28", 1234567.89, 3, 28, 2},
    {"three lines of words", 777777777777.77, 2, 29, 3},
    {"a fourth title is not printed", 3, 4, 27, 1},
};

TEST_F(Brestova, WordsAndTitles) {
    user.ConfirmPrinterSetup();
    int key = 0;
    for (const auto& c : kWordsCases) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.valor_total = c.total;
        n.titulos = c.titles;
        Insere(n);
        Print(key);
        for (int l = 27; l <= 32; ++l) {
            SCOPED_TRACE(l);
            const std::string line = Line(l);
            const int title = l - c.first_title_line + 1;
            const bool has_title = title >= 1 && title <= std::min(c.titles, 3);
            EXPECT_EQ(Trim(Copy(line, 101, 8)), has_title ? "T" + std::to_string(title) : "");
            EXPECT_EQ(Trim(Copy(line, 14, 80)).empty(), l >= 27 + c.word_lines);
        }
    }
    // Accented words print as plain capitals.
    EXPECT_EQ(Trim(Copy(Line(27), 14, 80)), "TRES REAIS");
    EXPECT_EQ(Trim(Copy(Line(30), 101, 8)), "") << "the fourth title";
}

TEST_F(Brestova, ZeroItemValuesLeaveTheirCellsEmpty) {
    user.ConfirmPrinterSetup();
    Nota n;
    n.quantidade = 0;
    n.unitario = -1;
    n.total_item = 0;
    n.icms = 0;
    Insere(n);
    Print(1);
    EXPECT_EQ(Line(33), "101       Boi gordo" + std::string(64, ' ') + "CB");
}

TEST_F(Brestova, CarrierAndIssuerAddress) {
    user.ConfirmPrinterSetup();
    struct Case {
        const char* name;
        Nota nota;
        std::string line63;
    };
    Nota sem;
    sem.transportadora = false;
    sem.placa_nota = "NOT1234";
    Nota sem_placa;
    sem_placa.key = 2;
    sem_placa.transportadora = false;
    Nota proprio;
    proprio.key = 3;
    proprio.razao_transportadora = "PROPRIO";
    const Case cases[] = {
        {"no carrier: the same, freight 2, the invoice's plate", sem,
         " O Mesmo" + std::string(86, ' ') + "2    NOT1234                   ..-"},
        {"no carrier nor plate: DVS", sem_placa,
         " O Mesmo" + std::string(86, ' ') + "2    DVS                       ..-"},
        {"a carrier named PROPRIO is freight 1", proprio,
         " PROPRIO" + std::string(86, ' ') + "1    ABC1D23                   45.678.912/0001-33"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Insere(c.nota);
        Print(c.nota.key);
        EXPECT_EQ(Line(63), c.line63);
    }

    // With a rural property its registration, description, district and postal code stand in for the
    // entity's, the city and state come from the property's postal code.
    Nota fazenda;
    fazenda.key = 4;
    fazenda.propriedade = true;
    Insere(fazenda);
    Print(4);
    EXPECT_EQ(Line(19), "Fazenda Boa Vista" + std::string(94, ' ') + "77800-000" + std::string(19, ' ') + "15/12/2026");
    EXPECT_EQ(Copy(Line(21), 1, 99),
              "Araguaína" + std::string(51, ' ') + "3333-4444" + std::string(19, ' ') + "PA     PR-9");
}

TEST_F(Brestova, NoHeaderRow) {
    // An invoice without a client has no header row either.
    Nota n;
    Insere(n);
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET CODIGO_CLIENTE = NULL");
    for (double key : {1.0, 99.0}) {
        SCOPED_TRACE(key);
        user.Answer(mrOk);
        PrintAborted(key);
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_EQ(user.Messages.back().text, kMsgNotaNaoEncontrada);
        EXPECT_EQ(user.Messages.back().caption, kCaptionAdvertencia);
        EXPECT_EQ(user.Messages.back().kind, mtWarning);
        EXPECT_TRUE(rd.Documento().Paginas.empty()) << "no report opened";
        EXPECT_FALSE(rd.Aberto());
    }
    EXPECT_TRUE(spooled.empty());
    EXPECT_EQ(UsoInterno(1), "-");
    EXPECT_EQ(rd.Tag(), 0);
}

TEST_F(Brestova, SetupOnTheFirstPrintOnlyAndCancelStillPrints) {
    Nota n;
    Insere(n);
    n.key = 2;
    Insere(n);
    user.ConfirmPrinterSetup(false);
    Print(1);
    EXPECT_EQ(user.PrinterSetups.size(), 1u);
    EXPECT_EQ(spooled.size(), 1u) << "the cancelled set-up is not consulted";
    EXPECT_EQ(UsoInterno(1), "I");
    EXPECT_EQ(rd.Tag(), 1);
    Print(2);
    EXPECT_EQ(user.PrinterSetups.size(), 1u);
    EXPECT_EQ(spooled.size(), 2u);
    EXPECT_EQ(UsoInterno(2), "I");
}

}  // namespace
