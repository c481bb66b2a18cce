// The pre-printed layouts of the plants and clients, each through its export on the fixture's invoices.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using dbengine::Value;
using invoice_test::InvoicePrint;
using invoice_test::Nota;

using Export = void (*)(hostapi::HostComponent*, TRDprint*, double);

struct Cell {
    int line, column;
    std::string text;
    bool operator==(const Cell&) const = default;
};
void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.line << "," << c.column << ": \"" << c.text << "\"";
}

// The page as kept in tests/pages/NAME.txt (the entry time of day as {HORA}); ERP_PRINTS_UPDATE=1 writes it
// anew, for a deliberate change of a layout.
void ConfereKept(const std::string& name, std::string page) {
    page = std::regex_replace(page, std::regex("\\b\\d\\d:\\d\\d:\\d\\d\\b"), "{HORA}");
    const fs::path p = fs::path(std::getenv("ERP_SOURCE_DIR")) / "print/entry_invoice/tests/pages" / (name + ".txt");
    const char* update = std::getenv("ERP_PRINTS_UPDATE");
    if (update && std::string(update) == "1") {
        std::ofstream(p, std::ios::binary) << page;
        return;
    }
    std::ifstream f(p, std::ios::binary);
    ASSERT_TRUE(f) << p << " is missing: run with ERP_PRINTS_UPDATE=1";
    std::stringstream kept;
    kept << f.rdbuf();
    EXPECT_EQ(kept.str(), page) << p;
}

class Layouts : public InvoicePrint {
protected:
    // A print that ends with the silent abort.
    void Aborted(Export e, double key) { EXPECT_THROW(e(nullptr, &rd, key), EAbort); }
    // The text of the cell printed at that place of the first page, "" when there is none.
    std::string TextAt(int line, int column) const {
        if (rd.Documento().Paginas.empty()) return "";
        for (const auto& c : rd.Documento().Paginas[0].Celulas)
            if (c.Linha == line && c.Coluna == column) return FromCodePoints(c.Texto);
        return "";
    }
    // Prints a new invoice through the export after the component's first print (no set-up at the end;
    // Vastrel's after opening confirmed); true when it printed, false after the refusal's message.
    bool Prints(Export e, const Nota& n, bool refused) {
        Insere(n);
        spooled.clear();
        rd.SetTag(1);
        if (e == &ex_imprime_nota_entrada_vastrel) user.ConfirmPrinterSetup();
        if (refused) user.Answer(mrOk);
        const size_t messages = user.Messages.size();
        try {
            e(nullptr, &rd, n.key);
        } catch (const EAbort&) {
            EXPECT_EQ(user.Messages.size(), messages + 1);
            if (user.Messages.size() > messages) {
                EXPECT_EQ(user.Messages.back().text, kMsgMaisItens);
                EXPECT_EQ(user.Messages.back().kind, mtInformation);
            }
            EXPECT_TRUE(spooled.empty());
            EXPECT_FALSE(rd.Aberto()) << "the refused report is discarded";
            EXPECT_EQ(UsoInterno(n.key), "-");
            return false;
        }
        EXPECT_EQ(spooled.size(), 1u);
        EXPECT_EQ(UsoInterno(n.key), "I");
        return true;
    }
};

struct LayoutCase {
    const char* name;
    Export print;
    int empresa;
    int linhas, colunas;
    TTamanhoLPP lpp;
    std::optional<bool> gerenciador;                      // empty: the host's setting stays
    int setups;                                           // on a first print through the component
    std::map<std::pair<int, int>, TFonteEstilo> estilos;  // the cells not in the default 20 cpi
    std::vector<std::string> statements;                  // the first line of each of the layout's statements
    std::string mark;                                     // the printed mark's UPDATE line
};

const TFonteEstilo kExpandido = Sexpandido | S20cpi;
// Every continuous form's statements: the company look-up, the header, the items, the mark.
const std::vector<std::string> kContinuo = {" SELECT /*PRG #7955*/ codigo_empresa",
                                            "SELECT /*PRG #7955*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
                                            "SELECT /*PRG #7955*/ I.QUANTIDADE_UND,", "BEGIN"};

const LayoutCase kLayouts[] = {
    {"tremanta",
     &ex_imprime_nota_entrada_brestova_tremanta,
     1,
     96,
     150,
     Oito,
     true,
     1,
     {{{3, 120}, kExpandido}, {{48, 92}, S12cpi}, {{66, 118}, kExpandido}},
     {"SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "SELECT TITULO_PAGAR.NUMERO_TITULO,",
      "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7783*/ KORVA_MAT.NOTA_ENTRADA "},
    {"lomvarra",
     &ex_imprime_nota_entrada_brestova_lomvarra,
     1,
     96,
     150,
     Oito,
     true,
     1,
     {{{2, 120}, kExpandido}, {{45, 92}, S12cpi}, {{64, 118}, kExpandido}},
     {"SELECT /*PRG#7921*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "SELECT /*PRG#7921*/ TITULO_PAGAR.NUMERO_TITULO,",
      "SELECT /*PRG#7921*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7921*/ KORVA_MAT.NOTA_ENTRADA "},
    {"marvessa",
     &ex_imprime_nota_entrada_marvessa,
     1,
     66,
     160,
     Seis,
     false,
     1,
     {{{4, 144}, S12cpi}, {{44, 102}, S12cpi}, {{62, 144}, S12cpi}},
     {"SELECT /*PRG #7591*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
      "SELECT /*PRG #7591*/ DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada,",
      "SELECT /*PRG #7591*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG #7591*/ KORVA_MAT.NOTA_ENTRADA "},
    {"vastrel",
     &ex_imprime_nota_entrada_vastrel,
     1,
     72,
     170,
     Seis,
     std::nullopt,
     2,
     {{{7, 150}, S12cpi}, {{50, 103}, S12cpi}, {{68, 107}, S12cpi}},
     {"SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "SELECT TITULO_PAGAR.NUMERO_TITULO,",
      "SELECT * FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA", "SELECT I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE KORVA_MAT.NOTA_ENTRADA "},
    {"calvosta",
     &ex_imprime_nota_entrada_calvosta,
     1,
     86,
     160,
     Oito,
     true,
     1,
     {{{6, 113}, kExpandido}, {{63, 100}, S12cpi}},
     {" SELECT codigo_empresa", "SELECT /*PRG#7873*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
      "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7873*/ KORVA_MAT.NOTA_ENTRADA "},
    {"pelmoro",
     &ex_ImprimeNotaEntradaPelmoro,
     1,
     100,
     160,
     Oito,
     true,
     1,
     {{{1, 127}, kExpandido}, {{65, 107}, S12cpi}},
     {" SELECT codigo_empresa", "SELECT /*PRG#7873*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
      "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7873*/ KORVA_MAT.NOTA_ENTRADA "},
    {"empresa3",
     &ex_imprime_nota_entrada_calvosta,
     3,
     86,
     160,
     Oito,
     true,
     1,
     {{{5, 116}, kExpandido}, {{71, 90}, S12cpi}},
     {" SELECT codigo_empresa", "SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
      "SELECT TITULO_PAGAR.NUMERO_TITULO,", "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7783*/ KORVA_MAT.NOTA_ENTRADA "},
    {"ruvestal",
     &ex_ImpressaoNotaEntradaRuvestal,
     1,
     66,
     160,
     Seis,
     true,
     1,
     {{{4, 128}, kExpandido}, {{46, 79}, S12cpi}},
     {"SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,", "SELECT TITULO_PAGAR.NUMERO_TITULO,",
      "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"},
     " UPDATE /*PRG#7783*/ KORVA_MAT.NOTA_ENTRADA "},
    {"brestova_continuo",
     &ex_imprime_nota_entrada_brestova_continuo,
     1,
     88,
     160,
     Oito,
     true,
     1,
     {{{4, 147}, kExpandido}, {{84, 147}, kExpandido}, {{63, 107}, S12cpi}},
     kContinuo,
     " UPDATE /*PRG #7955*/ KORVA_MAT.NOTA_ENTRADA "},
    {"sardovel",
     &ex_imprime_nota_entrada_brestova_sardovel,
     1,
     88,
     165,
     Oito,
     true,
     1,
     {{{1, 147}, kExpandido}, {{81, 147}, kExpandido}, {{60, 98}, S12cpi}},
     kContinuo,
     " UPDATE /*PRG #7955*/ KORVA_MAT.NOTA_ENTRADA "},
    {"ventrosa",
     &ex_imprime_nota_entrada_brestova_ventrosa,
     1,
     88,
     165,
     Oito,
     false,
     1,
     {{{3, 147}, kExpandido}, {{83, 147}, kExpandido}, {{58, 107}, S12cpi}},
     kContinuo,
     " UPDATE /*PRG #7955*/ KORVA_MAT.NOTA_ENTRADA "},
    {"fendarikelvora",
     &ex_ImpressaoNotaEntradaFendariKelvora,
     1,
     88,
     165,
     Oito,
     true,
     1,
     {{{2, 147}, Snegrito | S12cpi}, {{83, 147}, S12cpi}, {{9, 1}, S17cpi}, {{64, 107}, S12cpi}},
     kContinuo,
     " UPDATE /*PRG #7955*/ KORVA_MAT.NOTA_ENTRADA "},
};

TEST_F(Layouts, EachPrintsTheFixtureInvoiceThroughItsExport) {
    fresh.Exec("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_TIPO_NOTA) VALUES (1, 2)");
    int key = 0;
    for (const auto& c : kLayouts) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.empresa = c.empresa;
        n.itens = 2;
        n.titulos = 2;
        n.valor_total = 1234.56;
        n.observacoes = "Primeira linha\r\n  Segunda linha  ";
        Insere(n);
        spooled.clear();
        rd.SetTag(0);
        rd.SetUsaGerenciadorImpr(true);
        for (int i = 0; i < c.setups; ++i) user.ConfirmPrinterSetup();
        const size_t setups = user.PrinterSetups.size();
        std::string mark_at_print;
        rd.SpoolHook = [&](const std::string&, const std::string& bytes) {
            spooled.push_back(bytes);
            mark_at_print = UsoInterno(key);
        };
        // Company 3's layout is reached only through Calvosta's and Pelmoro's, which then end silently.
        const auto statements = Recorded([&] {
            if (c.empresa == 3)
                Aborted(c.print, key);
            else
                c.print(nullptr, &rd, key);
        });

        ASSERT_EQ(spooled.size(), 1u);
        EXPECT_EQ(mark_at_print, "-") << "every layout marks only after FECHAR delivered the report";
        EXPECT_EQ(UsoInterno(key), "I");
        EXPECT_EQ(user.PrinterSetups.size() - setups, static_cast<size_t>(c.setups));
        EXPECT_TRUE(user.Messages.empty());
        EXPECT_EQ(rd.Tag(), 1);
        EXPECT_EQ(rd.TamanhoQteLinhas(), c.linhas);
        EXPECT_EQ(rd.TamanhoQteColunas(), c.colunas);
        EXPECT_EQ(rd.TamanhoQteLPP(), c.lpp);
        EXPECT_EQ(rd.FonteTamanhoPadrao(), S20cpp);
        EXPECT_EQ(rd.UsaGerenciadorImpr(), c.gerenciador.value_or(true));
        ASSERT_EQ(Pages().size(), 1u);
        ConfereKept(c.name, Pages()[0]);
        for (const auto& cell : rd.Documento().Paginas[0].Celulas) {
            SCOPED_TRACE(std::to_string(cell.Linha) + "," + std::to_string(cell.Coluna));
            const auto it = c.estilos.find({cell.Linha, cell.Coluna});
            EXPECT_EQ(cell.Estilo, it == c.estilos.end() ? S20cpi : it->second);
        }

        std::vector<std::string> first_lines;
        std::string mark;
        for (const auto& s : statements) {
            if (s.Text.find(":NOTA") != std::string::npos || s.Text.find("NVL(USO_INTERNO") != std::string::npos)
                continue;  // the invoice functions' own statements and the spooler's check
            first_lines.push_back(s.Text.substr(0, s.Text.find_first_of("\r\n")));
            if (first_lines.back() == "BEGIN") mark = s.Text;
        }
        EXPECT_EQ(first_lines, c.statements);
        EXPECT_EQ(mark, "BEGIN\r\n" + c.mark + "\r\n    SET USO_INTERNO = 'I' \r\n" +
                            "  WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA; \r\n COMMIT; \r\nEND; \r\n");
    }
    EXPECT_TRUE(user.Finished());
}

// Item areas at their limits: the lines counted, the blank line, the observation pieces.
struct AreaCase {
    const char* name;
    Export print;
    int items;
    std::string observacoes;
    bool prints;
    std::map<int, std::string> lines;  // lines of the page, outer blanks cut, when it prints
};
const std::string k300 = std::string(133, 'a') + std::string(133, 'b') + std::string(34, 'c');
const AreaCase kAreas[] = {
    {"Marvessa: 13 items print, the observations on their own lines",
     &ex_imprime_nota_entrada_marvessa,
     13,
     std::string(170, 'o') + "  fim  ",
     true,
     {{31, "101       Boi gordo"}, {35, std::string(10, 'o') + "  fim"}}},
    {"Marvessa: 14 items are refused", &ex_imprime_nota_entrada_marvessa, 14, "", false, {}},
    {"Vastrel: 13 items print", &ex_imprime_nota_entrada_vastrel, 13, "Linha um", true, {{41, "Linha um"}}},
    {"Vastrel: 14 items are refused", &ex_imprime_nota_entrada_vastrel, 14, "", false, {}},
    {"Ruvestal: 13 items and no observation print", &ex_ImpressaoNotaEntradaRuvestal, 13, "", true, {}},
    {"Ruvestal: 12 items and an observation of one piece print",
     &ex_ImpressaoNotaEntradaRuvestal,
     12,
     std::string(80, 'o'),
     true,
     {{34, std::string(80, 'o')}}},
    {"Ruvestal: 12 items and two observation pieces are refused",
     &ex_ImpressaoNotaEntradaRuvestal,
     12,
     std::string(81, 'o'),
     false,
     {}},
    {"Calvosta: 20 items and no observation print", &ex_imprime_nota_entrada_calvosta, 20, "", true, {}},
    {"Calvosta: 20 items and an observation are refused", &ex_imprime_nota_entrada_calvosta, 20, "o", false, {}},
    {"Calvosta: 17 items, a blank line and three pieces of 133",
     &ex_imprime_nota_entrada_calvosta,
     17,
     k300 + std::string(120, 'd'),
     true,
     {{46, ""},
      {47, std::string(133, 'a')},
      {48, std::string(133, 'b')},
      {49, std::string(34, 'c') + std::string(99, 'd')}}},
    {"Calvosta: 18 items and the same observation are refused", &ex_imprime_nota_entrada_calvosta, 18, k300, false, {}},
    {"Pelmoro: 20 items print from line 26", &ex_ImprimeNotaEntradaPelmoro, 20, "", true, {{45, "101"}}},
    {"Tremanta: 18 items and two observation lines, then the second list",
     &ex_imprime_nota_entrada_brestova_tremanta,
     18,
     std::string(200, 'o'),
     true,
     {{40, std::string(122, 'o')}, {41, std::string(78, 'o')}, {89, "101     Boi gordo"}, {90, ""}}},
    {"Tremanta: 20 items and an observation are refused",
     &ex_imprime_nota_entrada_brestova_tremanta,
     20,
     "o",
     false,
     {}},
    {"Lomvarra: 20 items print from line 21", &ex_imprime_nota_entrada_brestova_lomvarra, 20, "", true, {}},
    {"Lomvarra: 19 items and two observation lines are refused",
     &ex_imprime_nota_entrada_brestova_lomvarra,
     19,
     std::string(123, 'o'),
     false,
     {}},
};

TEST_F(Layouts, ItemAreaLimits) {
    int key = 0;
    for (const auto& c : kAreas) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.itens = c.items;
        n.observacoes = c.observacoes;
        ASSERT_EQ(Prints(c.print, n, !c.prints), c.prints);
        for (const auto& [line, text] : c.lines) {
            SCOPED_TRACE(line);
            EXPECT_EQ(Copy(Trim(Line(line)), 1, Length(text) ? Length(text) : 999), text);
        }
    }
    EXPECT_TRUE(user.Finished());
}

// A title's three cells: number, due date and value at those columns.
std::vector<Cell> Title(int line, int n, int number, int due, int value) {
    return {{line, number, "T" + std::to_string(n)}, {line, due, "14/01/2027"}, {line, value, "  1.234,56"}};
}
std::vector<Cell> Join(std::initializer_list<std::vector<Cell>> parts) {
    std::vector<Cell> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Where the payable titles go: Tremanta's two blocks and fifth title, Lomvarra's four, company 3's two,
// Ruvestal's flow along the lines and Vastrel's one cell.
struct TitlesCase {
    const char* name;
    Export print;
    int empresa;
    int titles;
    std::string titulo;
    std::vector<int> lines;   // the lines of the titles' area
    std::vector<Cell> cells;  // every cell printed there, in print order
};
const std::string kT28 = "  14/01/2027  1.234,56";
const TitlesCase kTitles[] = {
    {"Tremanta: five titles, the fifth in the right block of line 19, no sixth",
     &ex_imprime_nota_entrada_brestova_tremanta,
     1,
     6,
     "T",
     {17, 18, 19, 20},
     Join({Title(17, 1, 12, 38, 57), Title(17, 2, 79, 104, 123), Title(18, 3, 12, 38, 57), Title(18, 4, 79, 104, 123),
           Title(19, 5, 79, 104, 123)})},
    {"Lomvarra: four titles, no fifth",
     &ex_imprime_nota_entrada_brestova_lomvarra,
     1,
     5,
     "T",
     {17, 18, 19},
     Join(
         {Title(17, 1, 12, 38, 57), Title(17, 2, 79, 104, 123), Title(18, 3, 12, 38, 57), Title(18, 4, 79, 104, 123)})},
    {"company 3: two titles on lines 22 and 23, no third",
     &ex_ImprimeNotaEntradaPelmoro,
     3,
     3,
     "T",
     {22, 23, 24},
     Join({{{22, 1, "T1"}, {22, 22, "  1.234,56"}, {22, 40, "14/01/2027"}},
           {{23, 1, "T2"}, {23, 22, "  1.234,56"}, {23, 40, "14/01/2027"}}})},
    {"Ruvestal: titles of 28 characters, four on a line",
     &ex_ImpressaoNotaEntradaRuvestal,
     1,
     6,
     "00000",
     {18, 19, 20},
     {{18, 1, "000001" + kT28},
      {18, 38, "000002" + kT28},
      {18, 75, "000003" + kT28},
      {18, 112, "000004" + kT28},
      {19, 1, "000005" + kT28},
      {19, 38, "000006" + kT28}}},
    {"Vastrel: every title in one cell",
     &ex_imprime_nota_entrada_vastrel,
     1,
     3,
     "T",
     {24},
     {{24, 9, "T1 - 14/01/2027 - 1.234,56 / T2 - 14/01/2027 - 1.234,56 / T3 - 14/01/2027 - 1.234,56"}}},
};

TEST_F(Layouts, Titles) {
    int key = 0;
    for (const auto& c : kTitles) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.empresa = c.empresa;
        n.titulos = c.titles;
        n.titulo = c.titulo;
        n.valor_total = 0;     // no words on company 3's title line
        if (c.empresa == 3) {  // handed over to company 3's layout
            Insere(n);
            rd.SetTag(1);
            Aborted(c.print, n.key);
            EXPECT_EQ(UsoInterno(n.key), "I");
        } else {
            ASSERT_TRUE(Prints(c.print, n, false));
        }
        std::vector<Cell> cells;
        for (const auto& cell : rd.Documento().Paginas.at(0).Celulas)
            if (std::find(c.lines.begin(), c.lines.end(), cell.Linha) != c.lines.end())
                cells.push_back({cell.Linha, cell.Coluna, FromCodePoints(cell.Texto)});
        EXPECT_EQ(cells, c.cells);
    }
    // Without titles, Ruvestal's lines 18 to 20 stay empty and line 21 holds only the registration.
    Nota n;
    n.key = ++key;
    ASSERT_TRUE(Prints(&ex_ImpressaoNotaEntradaRuvestal, n, false));
    for (int l : {18, 19, 20}) EXPECT_EQ(Line(l), "") << l;
    EXPECT_EQ(Trim(Line(21)), "IE-77");
    EXPECT_EQ(TextAt(21, 96), "IE-77");
}

// The hand-overs: companies 4 and 5 from the reference layout, company 3 from Calvosta and Pelmoro. The
// plant's layout prints once, as through its own export, without a message; nothing of the caller's
// layout runs but its company look-up.
TEST_F(Layouts, HandOvers) {
    struct Case {
        const char* name;
        Export caller, plant;
        int empresa;
        std::vector<std::string> statements;  // the first lines of the caller's call
    };
    const std::vector<std::string> tremanta = {
        " SELECT codigo_empresa", "SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
        "SELECT TITULO_PAGAR.NUMERO_TITULO,", "SELECT /*PRG#7783*/ I.QUANTIDADE_UND,", "BEGIN"};
    const std::vector<std::string> lomvarra = {
        " SELECT codigo_empresa", "SELECT /*PRG#7921*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
        "SELECT /*PRG#7921*/ TITULO_PAGAR.NUMERO_TITULO,", "SELECT /*PRG#7921*/ I.QUANTIDADE_UND,", "BEGIN"};
    const Case cases[] = {
        {"company 4 from Brestova", &ex_imprime_nota_entrada_brestova, &ex_imprime_nota_entrada_brestova_tremanta, 4,
         tremanta},
        {"company 5 from Brestova", &ex_imprime_nota_entrada_brestova, &ex_imprime_nota_entrada_brestova_lomvarra, 5,
         lomvarra},
        {"company 3 from Calvosta", &ex_imprime_nota_entrada_calvosta, &ex_ImprimeNotaEntradaPelmoro, 3,
         tremanta},  // the company-3 layout's statements have the reference's tags
        {"company 3 from Pelmoro", &ex_ImprimeNotaEntradaPelmoro, &ex_imprime_nota_entrada_calvosta, 3, tremanta},
    };
    const std::regex hora("\\b\\d\\d:\\d\\d:\\d\\d\\b");
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.empresa = c.empresa;
        n.titulos = 1;
        n.observacoes = "Obs";
        Insere(n);
        spooled.clear();
        rd.SetTag(0);
        user.ConfirmPrinterSetup();
        const auto statements = Recorded([&] { Aborted(c.caller, key); });
        EXPECT_EQ(spooled.size(), 1u);
        EXPECT_EQ(user.PrinterSetups.size(), static_cast<size_t>(key));
        EXPECT_TRUE(user.Messages.empty());
        EXPECT_EQ(UsoInterno(key), "I");
        std::vector<std::string> first_lines;
        for (const auto& st : statements)
            if (st.Text.find(":NOTA") == std::string::npos)
                first_lines.push_back(st.Text.substr(0, st.Text.find_first_of("\r\n")));
        EXPECT_EQ(first_lines, c.statements);
        ASSERT_EQ(Pages().size(), 1u);
        const std::string handed = std::regex_replace(Pages()[0], hora, "{HORA}");
        // The same invoice through the plant's own export (company 3: through the other caller).
        fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET USO_INTERNO = NULL");
        rd.SetTag(1);
        if (c.empresa == 3)
            Aborted(c.plant, key);
        else
            c.plant(nullptr, &rd, key);
        EXPECT_EQ(std::regex_replace(Pages().at(0), hora, "{HORA}"), handed);
    }
    EXPECT_EQ(TextAt(7, 116), "XX") << "company 3's form";
    EXPECT_TRUE(user.Finished());
}

// Vastrel shows the set-up right after opening on every print, and once per component at the end; a cancel
// after opening prints and marks nothing, and the next print through the component works.
TEST_F(Layouts, VastrelSetUpAfterOpening) {
    for (int key : {1, 2, 3, 4}) {
        Nota n;
        n.key = key;
        Insere(n);
    }
    user.ConfirmPrinterSetup(false);
    Aborted(&ex_imprime_nota_entrada_vastrel, 1);
    EXPECT_EQ(rd.Tag(), 0) << "the set-up at the end was not reached";
    user.ConfirmPrinterSetup().ConfirmPrinterSetup(false);
    ex_imprime_nota_entrada_vastrel(nullptr, &rd, 2);
    EXPECT_EQ(user.PrinterSetups.size(), 3u) << "twice on the first print";
    EXPECT_EQ(spooled.size(), 1u) << "the set-up at the end is not consulted";
    user.ConfirmPrinterSetup(false);
    Aborted(&ex_imprime_nota_entrada_vastrel, 3);
    user.ConfirmPrinterSetup();
    ex_imprime_nota_entrada_vastrel(nullptr, &rd, 4);
    EXPECT_EQ(user.PrinterSetups.size(), 5u) << "once on a later print";
    EXPECT_EQ(spooled.size(), 2u);
    EXPECT_TRUE(user.Messages.empty());
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(UsoInterno(1) + UsoInterno(2) + UsoInterno(3) + UsoInterno(4), "-I-I");
    EXPECT_TRUE(user.Finished());
}

// Marvessa prints the number a never-printed invoice is going to receive: the next of the parameter's kind
// and series when the company numbers them apart, else of all its 'NF' invoices (returns aside); once
// printed, its own number.
TEST_F(Layouts, MarvessaNumber) {
    Nota n;
    Insere(n);
    for (auto [key, numero, empresa] : {std::tuple{2, 200, 1}, {3, 300, 1}, {4, 250, 1}, {5, 900, 2}}) {
        Nota o;
        o.key = key;
        o.numero = numero;
        o.empresa = empresa;
        o.itens = 0;
        Insere(o);
    }
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET ORIGEM = 'D' WHERE SEQUENCIAL_NOTA_ENTRADA = 3");
    fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET ESPECIE = 'NFE', SERIE = '2' WHERE SEQUENCIAL_NOTA_ENTRADA = 4");
    struct Case {
        const char* name;
        const char* parametros;  // the company's parameter row, nullptr for none
        const char* uso_interno;
        std::string numero;
    };
    const Case cases[] = {
        {"no parameter row: 0", nullptr, nullptr, "000000"},
        {"all the company's NF invoices but returns", "0, NULL, NULL", nullptr, "000201"},
        {"the parameter's kind and series", "1, 'NFE', '2'", nullptr, "000251"},
        {"no invoice of the parameter's kind and series: 1", "1, 'NFE', '9'", nullptr, "000001"},
        {"printed before: its own number", "0, NULL, NULL", "I", "000123"},
    };
    rd.SetTag(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE FROM KORVA_VEN.PARAMETROS");
        if (c.parametros)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, CONTROLA_NUMERACAO_NOTA, ESPECIE_NOTA, "
                "SERIE_NOTA) VALUES (1, " +
                std::string(c.parametros) + ")");
        fresh.Exec("UPDATE KORVA_MAT.NOTA_ENTRADA SET USO_INTERNO = :U WHERE SEQUENCIAL_NOTA_ENTRADA = 1",
                   {{"U", c.uso_interno ? Value::Text(c.uso_interno) : Value()}});
        ex_imprime_nota_entrada_marvessa(nullptr, &rd, 1);
        EXPECT_EQ(TextAt(4, 144), c.numero);
        EXPECT_EQ(TextAt(62, 144), c.numero);
        EXPECT_EQ(Scalar("SELECT NOTA_ENTRADA FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = 1"), "123");
    }
}

// Vastrel's kind mark follows the company's parameter: "XX" for 2 and 3 only.
TEST_F(Layouts, VastrelKindMark) {
    int key = 0;
    for (const char* tipo : {"none", "1", "2", "3"}) {
        SCOPED_TRACE(tipo);
        fresh.Exec("DELETE FROM KORVA_VEN.PARAMETROS");
        if (std::string(tipo) != "none")
            fresh.Exec(std::string("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA, IMPRIME_TIPO_NOTA) VALUES (1, ") +
                       tipo + ")");
        Nota n;
        n.key = ++key;
        ASSERT_TRUE(Prints(&ex_imprime_nota_entrada_vastrel, n, false));
        EXPECT_EQ(Trim(Line(8)), key >= 3 ? "XX" : "");
    }
}

// Item values of zero or below leave their cells empty, except on Vastrel's form, which prints them all.
TEST_F(Layouts, ZeroItemValues) {
    Nota n;
    n.quantidade = 0;
    n.unitario = -1;
    n.total_item = 0;
    n.icms = 0;
    ASSERT_TRUE(Prints(&ex_ImpressaoNotaEntradaRuvestal, n, false));
    EXPECT_EQ(Line(22), "101     Boi gordo" + std::string(75, ' ') + "CB");
    n.key = 2;
    ASSERT_TRUE(Prints(&ex_imprime_nota_entrada_vastrel, n, false));
    EXPECT_EQ(TextAt(28, 110), "000");
    EXPECT_EQ(TextAt(28, 122), "     -1,00");
    EXPECT_EQ(TextAt(28, 148), "      0,00");
    EXPECT_EQ(TextAt(28, 159), "0,00");
}

// Company 3's words take one line: the first 80 characters, accents folded.
TEST_F(Layouts, Company3WordsOnOneLine) {
    Nota n;
    n.empresa = 3;
    n.valor_total = 777777777777.77;
    Insere(n);
    rd.SetTag(1);
    Aborted(&ex_ImprimeNotaEntradaPelmoro, 1);
    const std::string words = TextAt(22, 58);
    EXPECT_EQ(Length(words), 80);
    EXPECT_EQ(words.rfind("SETECENTOS E SETENTA E SETE BILHOES", 0), 0u) << words;
    EXPECT_EQ(Trim(Line(23)), "");
}

}  // namespace
