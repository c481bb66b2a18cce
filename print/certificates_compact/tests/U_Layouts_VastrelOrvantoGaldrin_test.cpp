/*
 * Checks, as page text, transit guides and a sanitary certificate that can carry a memo below
 * their items. A test fills the form through the fixture, runs a print routine and reads the pages
 * by line and column. For the page frames, the body is reduced to one character a line, so a table
 * of cases can state a whole layout as a short string. Other tests look at what a print leaves
 * behind: stamped batches, the weight and consignee kept in the form, and a memo that must come
 * back unchanged even when the print fails.
 */
#include "print/certificates_compact/U_Layouts_VastrelOrvantoGaldrin.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "print/certificates_compact/tests/compact_fixture.h"

#include <gtest/gtest.h>

namespace {

using Rotina = void (*)(TDadosImpressaoCertificado**);

class LayoutsMemoTest : public CompactTest {
protected:
    // The guides' own footers unless a test asks for the alternative one.
    void SetUp() override {
        CompactTest::SetUp();
        // The alternative footer needs IMPRIME_DADOS_CERTIFICADO at 1 and SOMA_FRETE_NOTA at 0, so
        // 0 and 0 keeps it off.
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "0"}, {"SOMA_FRETE_NOTA", "0"}}};
    }

    // n rows with the columns these layouts' footers read besides the shared ones.
    void Itens(int n, const std::string& nota = "") {
        // The rows must exist before the loop adds columns to them; with n at 0 it adds nothing.
        // Every row gets the same nota, and 46000 differs from the 46001 that the Mirvolt test
        // puts in the form, so the two dates can be told apart.
        Linhas(n);
        for (auto& row : form.Itens.Data) {
            row["HORA_LACRE"] = "";
            row["OBSERVACAO_CERTIFICADO"] = nota;
            row["DATA_EMISSAO"] = "46000";
        }
    }
    // The marks of the batches of order 10: id and kind, "-" for none.
    std::string Marcas() {
        // NVL keeps an unstamped batch visible: 301 reads "301-" before a stamp and "301G" after a
        // guide. The fixed order makes the joined string comparable.
        return Rows("SELECT ID_LOTE_ENTRADA || NVL(TIPO_DOCUMENTO, '-') FROM KORVA_PCP.LOTE_ENTRADA ORDER BY 1");
    }
};

// The body lines of each page: '#' a product, '*' the separator, 'L' a memo line with its label, 'o' one
// without, '.' nothing; pages apart by '|'.
std::string Forma(const std::vector<std::string>& paginas, int base, int linhas, int coluna_item) {
    std::string out;
    for (const auto& p : paginas) {
        if (!out.empty()) out += "|";
        for (int l = base; l < base + linhas; ++l) {
            const std::string t = Linha(p, l);
            // The first match wins, so the order counts: a product line is settled before the
            // search for stars, and a labelled memo line before the test of column 12, where its
            // text begins too. Em drops trailing blanks but keeps leading ones, so six columns
            // holding the label compare equal to its five characters.
            out += Em(p, l, coluna_item, 1) == "P"       ? '#'
                   : t.find("****") != std::string::npos ? '*'
                   : Em(p, l, 6, 6) == "OBS :"           ? 'L'
                   : Em(p, l, 12, 1) != ""               ? 'o'
                                                         : '.';
        }
    }
    return out;
}

// One print and the body expected from it. base is the first body line and linhas the number of
// lines read from there on each page; coluna_item is the column where the product code, which
// starts with P, is printed.
struct FormaCase {
    const char* name;
    Rotina rotina;
    int base, linhas, coluna_item;
    int itens;
    std::vector<std::string> memo;
    std::string forma;
};

const FormaCase kFormaCases[] = {
    {"Vastrel, no items, empty memo: no separator, the footer on page 1",
     ImprimeGuiaTransitoVastrel,
     11,
     12,
     10,
     0,
     {},
     "............"},
    {"Vastrel, a full page, empty memo: no separator, no further page",
     ImprimeGuiaTransitoVastrel,
     11,
     12,
     10,
     12,
     {},
     "############"},
    {"Vastrel, a full page with memo: memo lines and the last footer on a new page",
     ImprimeGuiaTransitoVastrel,
     11,
     12,
     10,
     12,
     {"um", "dois"},
     "############|Lo.........."},
    {"Vastrel, memo past the page: the label again on the page's first line",
     ImprimeGuiaTransitoVastrel,
     11,
     12,
     10,
     10,
     {"um", "dois", "tres"},
     "##########*L|Lo.........."},
    {"Orvanto guide: 9 a page", ImprimeGuiaTransitoOrvanto, 13, 9, 10, 10, {"um"}, "#########|#*L......"},
    {"Mirvolt: 12 a page", ImprimeGuiaTransitoVastrelMirvolt, 11, 12, 2, 13, {}, "############|#*.........."},
    {"Galdrin: 13 items on one page, the last on the footer's first line",
     ImprimeGuiaTransitoGaldrin,
     15,
     14,
     7,
     13,
     {"um"},
     "#############*"},
};

TEST_F(LayoutsMemoTest, BodyLinesPerPage) {
    for (const auto& c : kFormaCases) {
        SCOPED_TRACE(c.name);
        Itens(c.itens);
        form.Observacao.Lines = c.memo;
        // Comparing the whole string also checks the number of pages, since each further page adds
        // a '|' and its own lines.
        EXPECT_EQ(Forma(Imprime(c.rotina), c.base, c.linhas, c.coluna_item), c.forma);
    }
}

TEST_F(LayoutsMemoTest, MemoLinesBesideTheirLabel) {
    Itens(1);
    form.Observacao.Lines = {"PRIMEIRA", "SEGUNDA"};
    const auto paginas = Imprime(ImprimeGuiaTransitoVastrel);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Linha(paginas[0], 12), std::string(7, ' ') + std::string(73, '*'));
    EXPECT_EQ(Linha(paginas[0], 13), "     OBS : PRIMEIRA");
    EXPECT_EQ(Linha(paginas[0], 14), "           SEGUNDA");
}

// An empty print must leave Verificado false, so that a later print with rows can still decide.
// The second half proves that the stamp does work once there is a row, and that it reaches batch
// 301 but not 302.
TEST_F(LayoutsMemoTest, NoItemsStampNothingAndDecideNothing) {
    Itens(0);
    const auto paginas = Imprime(ImprimeGuiaTransitoVastrel);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Marcas(), "301-|302-");
    EXPECT_FALSE(form.Verificado);
    Itens(1);
    form.TipoDocumento = 0;
    Imprime(ImprimeGuiaTransitoVastrel);
    EXPECT_EQ(Marcas(), "301G|302-");
}

TEST_F(LayoutsMemoTest, PageTotalsUnderMetodoC) {
    MetodoC(true);
    Itens(13);
    const auto paginas = Imprime(ImprimeGuiaTransitoVastrel);
    ASSERT_EQ(paginas.size(), 2u);
    // Item n weighs n, so page 1 holds 12 * 13 / 2 = 78 and page 2 only item 13. PesoTotal ends as
    // the last page's 13, not the document's 91.
    EXPECT_EQ(Em(paginas[0], 23, 71, 15), "         78,000");  // items 1 to 12
    EXPECT_EQ(Em(paginas[1], 23, 71, 15), "         13,000");
    EXPECT_EQ(form.PesoTotal, 13);
}

TEST_F(LayoutsMemoTest, TypedConsigneeInTheFooterOnly) {
    Itens(1);
    form.Consignatario = "DIGITADO";
    const auto paginas = Imprime(ImprimeGuiaTransitoVastrel);
    // UltimoCons keeps the row's consignee although one was typed; the typed text shows in the
    // footer cell alone.
    EXPECT_EQ(form.UltimoCons, "CLIENTE");
    EXPECT_EQ(Em(paginas[0], 25, 98, 20), "DIGITADO");
}

TEST_F(LayoutsMemoTest, GuideFooterChosenByTheCompanyParameters) {
    struct Case {
        const char *imprime, *soma;
        bool alternativo;
    };
    // Both guides must agree. The alternative footer puts the note number one line higher, on 22
    // instead of 23, and the opposite line is checked for blanks so that the two footers cannot
    // both print.
    for (Rotina rotina : {ImprimeGuiaTransitoVastrel, ImprimeGuiaTransitoOrvanto})
        for (const Case& c : {Case{"1", "0", true}, Case{"1", "1", false}, Case{"0", "0", false}}) {
            SCOPED_TRACE(std::string(c.imprime) + c.soma);
            form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", c.imprime}, {"SOMA_FRETE_NOTA", c.soma}}};
            Itens(1);
            const auto paginas = Imprime(rotina);
            EXPECT_EQ(Em(paginas[0], 22, 25, 2), c.alternativo ? "N1" : "");
            EXPECT_EQ(Em(paginas[0], 23, 25, 2), c.alternativo ? "" : "N1");
        }
}

TEST_F(LayoutsMemoTest, OrvantoCertificateMarkersAndPieces) {
    struct Case {
        const char* name;
        bool metodo_c;
        int itens;
        int observacao;                                         // characters of the memo's one line
        std::vector<std::pair<int, int>> continua, finalizado;  // page (from 0) and line
        int pedacos;                                            // observation lines on the last page
    };
    const Case cases[] = {
        {"10 items: finished on the tenth's line", false, 10, 0, {}, {{0, 21}}, 0},
        {"11 items: going on beside the tenth, finished beside the 11th", false, 11, 0, {{0, 21}}, {{1, 12}}, 0},
        {"a one-character observation prints", false, 1, 1, {}, {}, 1},
        {"253 characters: three pieces, the last with one character", false, 1, 253, {}, {}, 3},
        {"400 characters: three pieces", false, 1, 400, {}, {}, 3},
        {"METODO_C moves the body 10 columns left", true, 11, 0, {{0, 21}}, {{1, 12}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MetodoC(c.metodo_c);
        Itens(c.itens);
        form.Observacao.Lines.clear();
        if (c.observacao) form.Observacao.Lines = {std::string(c.observacao, 'a')};
        const auto paginas = Imprime(ImprimeCertificadoSanitarioOrvanto);
        // Every column below is shifted by this offset: the marker moves from 140 to 130, the
        // product from 20 to 10 and the observation from 15 to 5.
        const int o = c.metodo_c ? -10 : 0;
        for (size_t p = 0; p < paginas.size(); ++p)
            for (int l = 12; l <= 21; ++l) {
                const std::string marca = Em(paginas[p], l, o + 140, 13);
                const std::pair<int, int> aqui{static_cast<int>(p), l};
                const auto tem = [&](const auto& v) { return std::find(v.begin(), v.end(), aqui) != v.end(); };
                if (tem(c.continua))
                    EXPECT_EQ(marca, "CONTINUA...") << "page " << p << " line " << l;
                else if (tem(c.finalizado))
                    EXPECT_EQ(marca, "FINALIZADO") << "page " << p << " line " << l;
                else
                    EXPECT_TRUE(marca != "CONTINUA..." && marca != "FINALIZADO") << "page " << p << " line " << l;
            }
        int pedacos = 0;
        // Counts the lines whose observation column holds an 'a'. 253 characters make 126 + 126 +
        // 1, hence three lines, and 400 still give three.
        for (int l = 12; l <= 21; ++l) pedacos += Em(paginas.back(), l, o + 15, 1) == "a";
        EXPECT_EQ(pedacos, c.pedacos);
        EXPECT_EQ(Em(paginas.back(), 12, o + 20, 3), c.itens ? "P" + std::to_string(c.itens > 10 ? 11 : 1) : "");
    }
    // The 253rd character prints as the third piece.
    MetodoC(false);
    Itens(1);
    form.Observacao.Lines = {std::string(252, 'a') + "z"};
    const auto paginas = Imprime(ImprimeCertificadoSanitarioOrvanto);
    EXPECT_EQ(Em(paginas[0], 16, 15, 126), "z");
}

TEST_F(LayoutsMemoTest, GaldrinGivesTheMemoBackAsFound) {
    // The blanks around "um" are there on purpose: the print trims them and joins the rows' note
    // to the last line, so a memo that was not restored would differ in both lines.
    form.Observacao.Lines = {" um ", "dois"};
    Itens(1, "NOTA DO PEDIDO");
    auto paginas = Imprime(ImprimeGuiaTransitoGaldrin);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Em(paginas[0], 17, 12, 30), "um");
    EXPECT_EQ(Em(paginas[0], 18, 12, 30), "dois NOTA DO PEDIDO");
    EXPECT_EQ(form.Observacao.Lines, (std::vector<std::string>{" um ", "dois"}));

    // A print that fails after the memo changed gives it back too.
    for (auto& row : form.Itens.Data) row.erase("HORA_LACRE");
    // Without the HORA_LACRE column the print throws, which shows that the memo is restored on the
    // way out of an exception too.
    EXPECT_THROW(Imprime(ImprimeGuiaTransitoGaldrin), Exception);
    EXPECT_EQ(form.Observacao.Lines, (std::vector<std::string>{" um ", "dois"}));
}

TEST_F(LayoutsMemoTest, MirvoltFooterWithTheDocumentTexts) {
    Itens(1);
    form.Remetente = "REMETENTE DIGITADO";
    // One day after the rows' DATA_EMISSAO, so the day in the footer shows that the form's date is
    // the one printed.
    form.DataEmissao = 46001;
    form.Vias = 0;
    auto paginas = Imprime(ImprimeGuiaTransitoVastrelMirvolt);
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Em(paginas[0], 24, 68, 15), "          1,000");
    EXPECT_EQ(Em(paginas[0], 26, 84, 30), "REMETENTE DIGITADO");
    EXPECT_EQ(Em(paginas[0], 28, 22, 30), "MARCA - S.I.F 1234");
    EXPECT_EQ(Em(paginas[0], 31, 55, 10), "");
    EXPECT_EQ(Em(paginas[0], 35, 81, 2), FormatDateTime("DD", 46001.0));
    EXPECT_EQ(Em(paginas[0], 36, 120, 4), FormatDateTime("YYYY", 46001.0));

    MetodoC(true);
    form.Sifs.Data = {{{"SIF", "11"}}};
    Itens(1, "NOTA");
    paginas = Imprime(ImprimeGuiaTransitoVastrelMirvolt);
    EXPECT_EQ(Em(paginas[0], 28, 22, 20), "      S.I.F 11");  // the list's first blank over the label's end
    EXPECT_EQ(Em(paginas[0], 32, 10, 10), "NOTA");
    EXPECT_EQ(Em(paginas[0], 34, 115, 2), FormatDateTime("YY", 46001.0));
}

}  // namespace
