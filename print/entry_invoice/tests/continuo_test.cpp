// The continuous forms through their exports: items over pages with the carried and brought-forward amounts,
// the observations after the last item, the hand-overs and a failure in the item loop.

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

using invoice_test::InvoicePrint;
using invoice_test::Nota;

using Export = void (*)(hostapi::HostComponent*, TRDprint*, double);

const std::string kTransportar = "A TRANSPORTAR....           ";
const std::string kTransporte = "DE TRANSPORTE....           ";

class Continuo : public InvoicePrint {
protected:
    int Paginas() const { return static_cast<int>(rd.Documento().Paginas.size()); }
    std::string At(int pagina, int linha, int coluna) const {
        for (const auto& c : rd.Documento().Paginas.at(pagina).Celulas)
            if (c.Linha == linha && c.Coluna == coluna) return FromCodePoints(c.Texto);
        return "";
    }
    // The lines of a page's cells at that column whose text begins with `prefixo`.
    std::vector<int> Linhas(int pagina, int coluna, const std::string& prefixo) const {
        std::vector<int> out;
        for (const auto& c : rd.Documento().Paginas.at(pagina).Celulas)
            if (c.Coluna == coluna && FromCodePoints(c.Texto).rfind(prefixo, 0) == 0) out.push_back(c.Linha);
        return out;
    }
    // Lines from `primeira`, `n` of them.
    static std::vector<int> Seguidas(int primeira, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(primeira + i);
        return out;
    }
};

// What a page holds: its item lines, the line of its carried-forward amount (0: the last page) and its
// observation lines.
struct Pagina {
    int primeiro_item, itens, transporta = 0, primeira_obs = 0, obs = 0;
};
struct QuebraCase {
    const char* name;
    Export print;
    int descricao, observacao;        // the columns of the item description and of the observations
    int rodape_linha, rodape_coluna;  // a footer fill, the last page's tax base in its place
    int itens;
    std::string observacoes;
    std::vector<Pagina> paginas;
};
const std::string kDuasLinhas(200, 'o');
const std::string kVinteECinco(25 * 130, 'o');
const Export kRef = &ex_imprime_nota_entrada_brestova_continuo;
const Export kSardovel = &ex_imprime_nota_entrada_brestova_sardovel;
const Export kVentrosa = &ex_imprime_nota_entrada_brestova_ventrosa;
const Export kFendari = &ex_ImpressaoNotaEntradaFendariKelvora;
const QuebraCase kQuebras[] = {
    {"25 items print on one page", kRef, 14, 11, 57, 17, 25, "", {{28, 25}}},
    {"26 items: the last after the carried-forward line", kRef, 14, 11, 57, 17, 26, "", {{28, 25, 53}, {29, 1}}},
    {"23 items and a reserve of 2 fit", kRef, 14, 11, 57, 17, 23, kDuasLinhas, {{28, 23, 0, 51, 2}}},
    {"24 items and a reserve of 2: the last item moves with the observations",
     kRef,
     14,
     11,
     57,
     17,
     24,
     kDuasLinhas,
     {{28, 23, 51}, {29, 1, 0, 30, 2}}},
    {"a continued page holds 24 items", kRef, 14, 11, 57, 17, 50, "", {{28, 25, 53}, {29, 24, 53}, {29, 1}}},
    {"one item and 25 observation lines: a first page without items",
     kRef,
     14,
     11,
     57,
     17,
     1,
     kVinteECinco,
     {{0, 0, 28}, {29, 1, 0, 30, 25}}},
    {"an invoice without items: no observation lines", kRef, 14, 11, 57, 17, 0, kDuasLinhas, {{0, 0}}},
    {"Sardovel: 24 items print on one page", kSardovel, 10, 10, 53, 18, 24, "", {{28, 24}}},
    {"Sardovel: the 25th item after line 52", kSardovel, 10, 10, 53, 18, 25, "o", {{28, 24, 52}, {29, 1, 0, 30, 1}}},
    {"Ventrosa: 25 items from line 26", kVentrosa, 14, 11, 52, 19, 25, "", {{26, 25}}},
    {"Ventrosa: the 26th item after line 51", kVentrosa, 14, 11, 52, 19, 26, "", {{26, 25, 51}, {27, 1}}},
    {"FendariKelvora: 32 items from line 24", kFendari, 11, 11, 59, 17, 32, "", {{24, 32}}},
    {"FendariKelvora: the 33rd item after line 56", kFendari, 11, 11, 59, 17, 33, "", {{24, 32, 56}, {25, 1}}},
};

TEST_F(Continuo, PageBreaks) {
    int key = 0;
    for (const auto& c : kQuebras) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.itens = c.itens;
        n.observacoes = c.observacoes;
        Insere(n);
        spooled.clear();
        rd.SetTag(1);
        c.print(nullptr, &rd, n.key);
        EXPECT_EQ(spooled.size(), 1u);
        EXPECT_EQ(UsoInterno(n.key), "I");
        ASSERT_EQ(Paginas(), static_cast<int>(c.paginas.size()));
        int impressos = 0;
        for (int i = 0; i < Paginas(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const Pagina& p = c.paginas[i];
            EXPECT_EQ(Linhas(i, c.descricao, "Boi gordo"), Seguidas(p.primeiro_item, p.itens));
            EXPECT_EQ(Linhas(i, c.observacao, "o"), Seguidas(p.primeira_obs, p.obs));
            const std::string levado = FormatFloat("##,###,##0.00", 53.13 * impressos);
            // A continued page begins with the amount of the earlier pages, on the line before its first item.
            if (i > 0) {
                EXPECT_EQ(At(i, p.primeiro_item - 1, 10), kTransporte + levado);
            }
            impressos += p.itens;
            const bool ultima = i + 1 == Paginas();
            EXPECT_EQ(Linhas(i, 10, "A TRANSPORTAR"), ultima ? std::vector<int>{} : std::vector<int>{p.transporta});
            if (!ultima) {
                EXPECT_EQ(At(i, p.transporta, 10), kTransportar + FormatFloat("##,###,##0.00", 53.13 * impressos));
            }
            EXPECT_EQ(At(i, c.rodape_linha, c.rodape_coluna) == "********", !ultima);
        }
        EXPECT_EQ(impressos, c.itens);
    }
    EXPECT_TRUE(user.Messages.empty());
}

// The cells of the last page that only some forms print: Ventrosa's number at 69/108, FendariKelvora's client
// (cut to 60 characters with its label) and total at line 83.
TEST_F(Continuo, CellsOfTheLastPageOnly) {
    fresh.Exec("UPDATE KORVA_VEN.ENTIDADE SET NOME = :N WHERE ID_ENTIDADE = 7",
               {{"N", dbengine::Value::Text(std::string(52, 'N'))}});
    Nota n;
    n.itens = 33;
    n.valor_total = 1234.56;
    Insere(n);
    rd.SetTag(1);
    ex_ImpressaoNotaEntradaFendariKelvora(nullptr, &rd, 1);
    ASSERT_EQ(Paginas(), 2);
    EXPECT_EQ(At(0, 83, 35), "");
    EXPECT_EQ(At(0, 83, 100), "");
    EXPECT_EQ(At(1, 83, 35), "Cliente:  00000042 - " + std::string(39, 'N'));
    EXPECT_EQ(At(1, 83, 100), "Valor Total: 1.234,56");
    EXPECT_EQ(At(1, 83, 147), "000123");
    EXPECT_EQ(At(1, 14, 84), "Centro") << "the supplier's district in every header";

    Nota v;
    v.key = 2;
    v.itens = 26;
    Insere(v);
    ex_imprime_nota_entrada_brestova_ventrosa(nullptr, &rd, 2);
    ASSERT_EQ(Paginas(), 2);
    EXPECT_EQ(At(0, 69, 108), "");
    EXPECT_EQ(At(1, 69, 108), "000123");
    EXPECT_FALSE(rd.UsaGerenciadorImpr()) << "straight to the printer port";
}

// Item values of zero or below leave their cells empty; a negative total still lowers the carried amount.
TEST_F(Continuo, ItemValuesOfZeroOrBelow) {
    Nota n;
    n.itens = 26;
    n.quantidade = 0;
    n.unitario = 0;
    n.total_item = -2;
    n.icms = 0;
    Insere(n);
    rd.SetTag(1);
    ex_imprime_nota_entrada_brestova_continuo(nullptr, &rd, 1);
    ASSERT_EQ(Paginas(), 2);
    EXPECT_EQ(At(0, 28, 14), "Boi gordo");
    for (int coluna : {100, 120, 140, 153}) EXPECT_EQ(At(0, 28, coluna), "") << coluna;
    EXPECT_EQ(At(0, 53, 10), kTransportar + "-50,00");
    EXPECT_EQ(At(1, 28, 10), kTransporte + "-50,00");
}

// Companies 4 and 5 from the three Brestova continuous layouts: the plant's layout prints once, as through its
// own export, without a message, after the continuous company look-up only. FendariKelvora prints them itself.
TEST_F(Continuo, HandOvers) {
    struct Case {
        const char* name;
        Export caller;
        int empresa;
        const char* plant_header;  // the first statement after the look-up
    };
    const char* tremanta = "SELECT /*PRG#7783*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,";
    const char* lomvarra = "SELECT /*PRG#7921*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,";
    const Case cases[] = {
        {"company 4 from Brestova continuous", kRef, 4, tremanta},
        {"company 5 from Brestova continuous", kRef, 5, lomvarra},
        {"company 4 from Sardovel", kSardovel, 4, tremanta},
        {"company 5 from Sardovel", kSardovel, 5, lomvarra},
        {"company 4 from Ventrosa", kVentrosa, 4, tremanta},
        {"company 5 from Ventrosa", kVentrosa, 5, lomvarra},
    };
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Nota n;
        n.key = ++key;
        n.empresa = c.empresa;
        Insere(n);
        spooled.clear();
        rd.SetTag(1);
        const auto statements = Recorded([&] { EXPECT_THROW(c.caller(nullptr, &rd, key), EAbort); });
        EXPECT_EQ(spooled.size(), 1u);
        EXPECT_TRUE(user.Messages.empty());
        EXPECT_EQ(UsoInterno(key), "I");
        EXPECT_EQ(rd.TamanhoQteLinhas(), 96) << "the plant's form";
        ASSERT_GE(statements.size(), 2u);
        EXPECT_EQ(statements[0].Text.substr(0, statements[0].Text.find('\r')), " SELECT /*PRG #7955*/ codigo_empresa");
        EXPECT_EQ(statements[1].Text.substr(0, statements[1].Text.find('\r')), c.plant_header);
        for (const auto& s : statements) EXPECT_EQ(s.Text.find("#7955*/ NOTA_ENTRADA"), std::string::npos);
    }
    for (int empresa : {4, 5}) {
        SCOPED_TRACE(empresa);
        Nota n;
        n.key = ++key;
        n.empresa = empresa;
        Insere(n);
        spooled.clear();
        ex_ImpressaoNotaEntradaFendariKelvora(nullptr, &rd, key);
        EXPECT_EQ(spooled.size(), 1u);
        EXPECT_EQ(rd.TamanhoQteColunas(), 165);
        EXPECT_EQ(UsoInterno(key), "I");
    }
    EXPECT_TRUE(user.Messages.empty());
}

// A failure inside the item loop discards the report: nothing prints, the invoice stays unmarked, and the next
// print through the component works. The item statement counts the invoice's items on every row.
TEST_F(Continuo, AFailureInTheItemLoopPrintsNothingAndTheNextPrintWorks) {
    for (int key : {1, 2}) {
        Nota n;
        n.key = key;
        n.itens = key == 1 ? 26 : 2;
        Insere(n);
    }
    rd.SetTag(0);
    rd.OnNovaPagina = [](int) { throw Exception("falha na quebra"); };
    EXPECT_THROW(ex_imprime_nota_entrada_brestova_continuo(nullptr, &rd, 1), Exception);
    EXPECT_TRUE(spooled.empty());
    EXPECT_FALSE(rd.Aberto());
    EXPECT_EQ(UsoInterno(1), "-");
    EXPECT_TRUE(user.PrinterSetups.empty()) << "the set-up runs on the normal path only";
    EXPECT_EQ(rd.Tag(), 0);

    rd.OnNovaPagina = nullptr;
    user.ConfirmPrinterSetup();
    std::string itens;
    for (const auto& s : Recorded([&] { ex_imprime_nota_entrada_brestova_sardovel(nullptr, &rd, 2); }))
        if (s.Text.rfind("SELECT /*PRG #7955*/ I.", 0) == 0) itens = s.Text;
    EXPECT_EQ(spooled.size(), 1u);
    EXPECT_EQ(UsoInterno(2), "I");
    EXPECT_EQ(rd.Tag(), 1);
    EXPECT_NE(itens.find("I.ICMS ALIQUOTA_ICMS,\r\n       COUNT(1) OVER() QTD_ITENS\r\nFROM KORVA_MAT.ITEM_ENTRADA I,"),
              std::string::npos)
        << itens;
    EXPECT_TRUE(user.Finished());
}

// A report the printer refused was not delivered: the component shows why, the invoice stays unmarked and
// the print ends silently, on every continuous form; printed again, it is marked.
TEST_F(Continuo, ARefusedPrintLeavesNoMark) {
    const Export formularios[] = {kRef, kSardovel, kVentrosa, kFendari};
    int key = 0;
    for (Export print : formularios) {
        SCOPED_TRACE(key);
        Nota n;
        n.key = ++key;
        Insere(n);
        rd.SetTag(1);
        rd.SpoolHook = [](const std::string&, const std::string&) { throw Exception("impressora desligada"); };
        user.Answer(mrOk);
        EXPECT_THROW(print(nullptr, &rd, key), EAbort);
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_NE(user.Messages.back().text.find("impressora desligada"), std::string::npos);
        EXPECT_EQ(UsoInterno(key), "-");
        rd.SpoolHook = [this](const std::string&, const std::string& bytes) { spooled.push_back(bytes); };
        print(nullptr, &rd, key);
        EXPECT_EQ(UsoInterno(key), "I");
    }
    EXPECT_EQ(spooled.size(), 4u);
    EXPECT_TRUE(user.Finished());
}

// A key without an invoice: an empty report is opened and closed (the set-up shown on the component's first
// print), no message, nothing marked.
TEST_F(Continuo, AKeyWithoutAnInvoiceClosesAnEmptyReport) {
    rd.SetTag(0);
    user.ConfirmPrinterSetup();
    ex_imprime_nota_entrada_brestova_continuo(nullptr, &rd, 99);
    EXPECT_FALSE(rd.Aberto());
    EXPECT_TRUE(user.Messages.empty());
    EXPECT_EQ(rd.Tag(), 1);
    ASSERT_EQ(Paginas(), 1);
    EXPECT_TRUE(rd.Documento().Paginas[0].Celulas.empty());
    EXPECT_TRUE(user.Finished());
}

}  // namespace
