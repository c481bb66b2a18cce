// Pontavel's layout through its export: products and services over as many pages as they need.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/tests/invoice_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using dbengine::Value;
using invoice_test::InvoicePrint;
using invoice_test::Nota;

// Fixture of the Pontavel layout. A test sets `numero` and `observacoes` if it needs other values,
// calls Itens to store an invoice, runs the export on `rd`, then reads the document back with
// Coluna and At. The document stays readable in `rd` after the export returns, so cells are
// checked by page, line and column instead of by parsing printed text.
class Pontavel : public InvoicePrint {
protected:
    // The base set-up must run first, because the hook and the insert use `rd` and `fresh` from
    // it. Classification 2 is the one Itens gives each product row.
    void SetUp() override {
        InvoicePrint::SetUp();
        rd.PreviewHook = [this](const textreport::Document&) { ++previews; };
        fresh.Exec(
            "INSERT INTO KORVA_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, CODIGO_CLASSIFICACAO) "
            "VALUES (2, '0201', '02')");
    }

    // An invoice of `produtos` products and `servicos` services, each its own material ("Produto 01", ...).
    void Itens(int key, int produtos, int servicos, double valor = 10) {
        // `itens` is 0 because the item rows are written below, with names, types and values
        // chosen by the caller.
        Nota n;
        n.key = key;
        n.itens = 0;
        n.numero = numero;
        n.observacoes = observacoes;
        Insere(n);
        auto item = [&](int i, const std::string& tipo, const std::string& nome) {
            // The number serves as material, product and item key at once, and the invoice key in
            // front keeps invoices apart: invoice 2, product 1 is 2001. Services start at 101, so
            // an invoice can have up to 100 products before the numbers meet.
            const int material = key * 1000 + i;
            fresh.Exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, TIPO_MATERIAL) VALUES (:M, :N, :T)",
                       {{"M", Value::Integer(material)}, {"N", Value::Text(nome)}, {"T", Value::Text(tipo)}});
            fresh.Exec(
                "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, ID_CLASSIFICACAO_FISCAL) VALUES "
                "(:M, :M, 2)",
                {{"M", Value::Integer(material)}});
            fresh.Exec(
                "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                "CODIGO_MATERIAL, UNIDADE_ENTRADA, QUANTIDADE_UND, VALOR_UNITARIO_ITEM, VALOR_TOTAL, ICMS, "
                "CODIGO_SITUACAO_TRIBUTARIA) VALUES (:I, :K, :M, 'UN', 2, :U, :V, 12, '000')",
                {{"I", Value::Integer(material)},
                 {"K", Value::Integer(key)},
                 {"M", Value::Integer(material)},
                 {"U", Value::Number(valor / 2)},
                 {"V", Value::Number(valor)}});
        };
        char nome[32];
        for (int i = 1; i <= produtos; ++i) {
            std::snprintf(nome, sizeof nome, "Produto %02d", i);
            // Odd products get type P and even ones M, so both types have to appear in the product
            // area for the counts to hold.
            item(i, i % 2 ? "P" : "M", nome);
        }
        for (int i = 1; i <= servicos; ++i) {
            std::snprintf(nome, sizeof nome, "Servico %02d", i);
            item(100 + i, "S", nome);
        }
    }

    // The texts of a page's cells at that column that begin with `prefixo`, with their lines.
    std::vector<std::pair<int, std::string>> Coluna(int pagina, int coluna, const std::string& prefixo) const {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& c : rd.Documento().Paginas.at(pagina).Celulas) {
            const std::string t = FromCodePoints(c.Texto);
            // rfind from position 0 tests for a prefix only. Carry lines have other text in other
            // columns, so they don't enter the counts.
            if (c.Coluna == coluna && t.rfind(prefixo, 0) == 0) out.emplace_back(c.Linha, t);
        }
        return out;
    }
    std::string At(int pagina, int linha, int coluna) const {
        // A cell that is absent gives the same "" as one with empty text, so comparing with ""
        // shows that nothing is printed there. A page out of range throws through at().
        for (const auto& c : rd.Documento().Paginas.at(pagina).Celulas)
            if (c.Linha == linha && c.Coluna == coluna) return FromCodePoints(c.Texto);
        return "";
    }

    int previews = 0;
    // Itens copies these two into the invoice, so a test has to change them before it calls Itens.
    int numero = 4321;
    std::string observacoes = "Primeira linha\r\nSegunda linha\r\nTerceira";
};

TEST_F(Pontavel, PrintsTheFixtureInvoiceInThePreviewAndMarksIt) {
    Itens(1, 4, 2);
    fresh.Exec(
        "INSERT INTO KORVA_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, IMPOSTO_CREDITADO) "
        "VALUES (1, 11, 1.5)");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_TIPO_IMPOSTO, IMPOSTO_CREDITADO) "
        "VALUES (1, 12, 99)");
    std::string mark_at_preview;
    // This replaces the hook of SetUp, so it has to count the preview itself. It reads the mark
    // from the database at that moment, which proves the order of marking and preview; reading it
    // after the call would not.
    rd.PreviewHook = [&](const textreport::Document&) {
        ++previews;
        mark_at_preview = UsoInterno(1);
    };
    ex_imprime_nota_entrada_pontavel(nullptr, &rd, 1);

    EXPECT_EQ(previews, 1);
    EXPECT_EQ(mark_at_preview, "I") << "the mark is set before FECHAR shows the preview";
    EXPECT_TRUE(spooled.empty()) << "the preview prints, not the routine";
    EXPECT_TRUE(user.Messages.empty()) << "no set-up, no message";
    EXPECT_EQ(rd.Tag(), 0);
    EXPECT_EQ(UsoInterno(1), "I");
    const auto& g = rd.Documento();
    ASSERT_EQ(g.Paginas.size(), 1u);
    EXPECT_EQ(rd.TamanhoQteLinhas(), 88);

    const auto pages = Pages();
    const fs::path p = fs::path(std::getenv("ERP_SOURCE_DIR")) / "print/entry_invoice/tests/pages/pontavel.txt";
    const char* update = std::getenv("ERP_PRINTS_UPDATE");
    // With ERP_PRINTS_UPDATE=1 the kept page is rewritten first. The temporary stream closes at
    // the end of this statement, so the read below sees the complete new file. Both sides use
    // binary mode, which keeps line endings from being translated and every byte compared.
    if (update && std::string(update) == "1") std::ofstream(p, std::ios::binary) << pages.front();
    std::ifstream f(p, std::ios::binary);
    std::stringstream kept;
    kept << f.rdbuf();
    EXPECT_EQ(kept.str(), pages.front()) << p;

    // Products from 26, the observation after them unchanged, services from 42, the ISS of kind 11 only.
    EXPECT_EQ(At(0, 3, 86), "004321");
    EXPECT_EQ(At(0, 26, 11), "Produto 01");
    EXPECT_EQ(At(0, 26, 65), "   2,00");
    EXPECT_EQ(At(0, 26, 84), "     10,00");
    EXPECT_EQ(At(0, 26, 95), "12");
    EXPECT_EQ(At(0, 30, 2), "Primeira linha");
    EXPECT_EQ(At(0, 32, 2), "Terceira");
    EXPECT_EQ(At(0, 42, 5), "Servico 01");
    EXPECT_EQ(At(0, 48, 84), "      1,50");
    EXPECT_EQ(At(0, 53, 84), "     20,00");
    EXPECT_EQ(At(0, 84, 87), "004321");
    EXPECT_EQ(At(0, 14, 63), "98.765.432/0001-10");
}

// Products and services over the pages: on each page the products and services it holds (the carry lines
// not counted) and the line of its "A TRANSPORTAR" of each area.
struct Quebra {
    int produtos, servicos;
    // One pair for each expected page, products first and services second; the size of the list is
    // the expected number of pages.
    std::vector<std::pair<int, int>> paginas;
};

class PontavelQuebras : public Pontavel, public testing::WithParamInterface<Quebra> {};

TEST_P(PontavelQuebras, HoldTheCapacitiesAndEndTheLastProductBesideTheLastService) {
    const Quebra q = GetParam();
    observacoes = "";
    Itens(1, q.produtos, q.servicos);
    ex_imprime_nota_entrada_pontavel(nullptr, &rd, 1);
    const auto& paginas = rd.Documento().Paginas;
    ASSERT_EQ(paginas.size(), q.paginas.size());
    // Amounts carried from the pages already checked, 10 for each item. They are raised only after
    // the checks of a page's first lines, so there they still hold what came before that page.
    double produtos = 0, servicos = 0;
    for (size_t i = 0; i < paginas.size(); ++i) {
        const auto p = Coluna(static_cast<int>(i), 11, "Produto");
        const auto s = Coluna(static_cast<int>(i), 5, "Servico");
        EXPECT_EQ(static_cast<int>(p.size()), q.paginas[i].first) << "page " << i + 1;
        EXPECT_EQ(static_cast<int>(s.size()), q.paginas[i].second) << "page " << i + 1;
        const bool continua = i > 0;
        if (!p.empty()) {
            // A continued area starts one line lower, because its first line takes the carried
            // amount. With 12 products and 3 services, page 2 starts products at 27 after 100,00
            // carried and services at 43. With 1 product and 13 services, page 2 starts its
            // product at 26, since no product came before.
            EXPECT_EQ(p.front().first, continua && produtos > 0 ? 27 : 26);
        }
        if (!s.empty()) {
            EXPECT_EQ(s.front().first, continua && servicos > 0 ? 43 : 42);
        }
        if (continua && produtos > 0) {
            EXPECT_EQ(At(static_cast<int>(i), 26, 2), "DE TRANSPORTE ..... " + FormatFloat(kMascaraValor, produtos));
        }
        produtos += 10 * p.size();
        servicos += 10 * s.size();
        const bool ultima = i + 1 == paginas.size();
        if (!ultima && !p.empty()) {
            EXPECT_EQ(At(static_cast<int>(i), p.back().first + 1, 28),
                      "A TRANSPORTAR....    " + FormatFloat("##,###,##0.00", produtos));
        }
        // Asterisks stand at this position on each page but the last. The position checked next
        // has them only if the invoice has services too.
        EXPECT_EQ(At(static_cast<int>(i), 58, 8) == "******", !ultima);
        EXPECT_EQ(At(static_cast<int>(i), 48, 86), !ultima && q.servicos ? "******" : "");
    }
    char ultimo[32];
    std::snprintf(ultimo, sizeof ultimo, "Produto %02d", q.produtos);
    // The last product must be on the last page even when it would fit earlier. Without products
    // the name would be "Produto 00", so there is nothing to look for.
    if (q.produtos) {
        EXPECT_EQ(Coluna(static_cast<int>(paginas.size()) - 1, 11, ultimo).size(), 1u);
    }
    EXPECT_EQ(UsoInterno(1), "I");
}

// The cases sit on both sides of each limit: 10 products or 13 services fill one page, and one
// more opens a second. 1 product with 13 services breaks after 12, so that the last service is
// left to share the final page with the product; with 14, page 1 takes its full 13.
INSTANTIATE_TEST_SUITE_P(Paginas, PontavelQuebras,
                         testing::Values(Quebra{10, 0, {{10, 0}}}, Quebra{11, 0, {{10, 0}, {1, 0}}},
                                         Quebra{0, 13, {{0, 13}}}, Quebra{0, 14, {{0, 13}, {0, 1}}},
                                         Quebra{5, 12, {{5, 12}}}, Quebra{12, 3, {{10, 2}, {2, 1}}},
                                         Quebra{1, 13, {{0, 12}, {1, 1}}}, Quebra{1, 14, {{0, 13}, {1, 1}}},
                                         Quebra{1, 20, {{0, 13}, {1, 7}}}));

// The number in full (6 digits at least) in the headers and on the last page; at the foot of a continued page
// its plain text, the last 6 digits of a longer one.
TEST_F(Pontavel, NumbersPrintInFullBesideTheirPlainTextAtTheFootOfAContinuedPage) {
    struct Caso {
        int numero;
        const char *cabecalho, *rodape;
    };
    for (const Caso c : {Caso{1234567, "1234567", "234567"}, Caso{4321, "004321", "4321"}}) {
        SCOPED_TRACE(c.numero);
        numero = c.numero;
        // The last two digits of the number give keys 67 and 21, so both invoices can stay in the
        // same database. Eleven products are one more than a page holds, which forces the
        // continued page.
        Itens(c.numero % 100, 11, 0);
        ex_imprime_nota_entrada_pontavel(nullptr, &rd, c.numero % 100);
        ASSERT_EQ(rd.Documento().Paginas.size(), 2u);
        EXPECT_EQ(At(0, 3, 86), c.cabecalho);
        EXPECT_EQ(At(1, 3, 86), c.cabecalho);
        EXPECT_EQ(At(0, 84, 87), c.rodape);
        EXPECT_EQ(At(1, 84, 87), c.cabecalho);
    }
}

TEST_F(Pontavel, AFailureInTheItemLoopDiscardsTheReportAndTheNextPrintWorks) {
    // Invoice 1 needs a page break and so reaches the failing hook; invoice 2 fits on one page and
    // is printed after the failure.
    Itens(1, 11, 0);
    Itens(2, 2, 1);
    // The page break of the item loop fails.
    rd.OnNovaPagina = [](int) { throw Exception("falha na quebra"); };
    EXPECT_THROW(ex_imprime_nota_entrada_pontavel(nullptr, &rd, 1), Exception);
    EXPECT_EQ(previews, 0);
    EXPECT_FALSE(rd.Aberto());
    // The mark is still "-", so a print that fails in the loop leaves the invoice as it was.
    EXPECT_EQ(UsoInterno(1), "-");
    // The hook belongs to `rd`, which the second print reuses, so it has to go before that call.
    rd.OnNovaPagina = nullptr;
    ex_imprime_nota_entrada_pontavel(nullptr, &rd, 2);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(UsoInterno(2), "I");
}

TEST_F(Pontavel, AKeyWithoutAnInvoiceOpensAndClosesAnEmptyReportAndMarksNothing) {
    // No invoice is inserted, so key 99 finds no row. The export has to return normally, without
    // an exception.
    ex_imprime_nota_entrada_pontavel(nullptr, &rd, 99);
    EXPECT_FALSE(rd.Aberto());
    EXPECT_TRUE(user.Messages.empty());
}

}  // namespace
