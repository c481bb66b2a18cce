/*
 * Prints the loose form's transit guide and sanitary certificate and checks where the text lands
 * on the page. A test form answers each accessor from public members, Imprime fills its products
 * and memo, runs one routine on an open report and returns the text of each page. Forma reduces
 * the body of those pages to one character a line, so the tables can state page breaks, separators
 * and filler as short patterns. The remaining tests compare whole lines, built by Celulas, to fix
 * columns, totals and footers.
 */
#include "print/certificates_compact/U_ImpressaoAvulso.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework_recv/U_TextoImpressao.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "platform/textreport/document.h"
#include "platform/textreport/text_report.h"
#include "print/certificates_compact/tests/compact_fixture.h"

namespace {

// The loose form: typed texts, the product lines and the memo, with a report of the host's design size.
class FormAvulso final : public TDadosImpressaoCertificadoAvulso {
public:
    // These members are public so that a test can refill them between two prints; the accessors
    // below hand out these same objects, not copies.
    testkit::certificado::Rows Itens, Empresa;
    testkit::certificado::Memo Observacao;
    textreport::TextReport Relatorio1;
    std::string Notas = "4501", Serie = "1", PontoEmbarque = "CHAPECO", Remetente = "REMETENTE",
                Consignatario = "CONSIGNATARIO", Origem = "SIF 1234", Embarcador = "EMBARCADOR", Meio = "MLK1A23",
                Destino = "DESTINO", HoraLacre = "14:30", NumeroLacre = "778899", Vias = "2", Temperatura = "-18",
                Unidade = "GRAUS";

    FormAvulso() {
        Relatorio1.SetTamanhoQteLinhas(44);
        Relatorio1.SetTamanhoQteColunas(136);
        Empresa.Data = {{{"DESCRICAO_CIDADE", "CHAPECO - SC"}}};
    }

    // The datasets, the report and the memo go out by reference, so the routine prints from the
    // rows the test has filled and into the report the test reads afterwards.
    hostapi::FormDataset& itens() override { return Itens; }
    TRDprint& relatorio1() override { return Relatorio1; }
    hostapi::FormDataset& empresa() override { return Empresa; }
    std::string notas() const override { return Notas; }
    std::string serie() const override { return Serie; }
    std::string pontoEmbarque() const override { return PontoEmbarque; }
    std::string remetente() const override { return Remetente; }
    std::string consignatario() const override { return Consignatario; }
    std::string estabelecimentoOrigem() const override { return Origem; }
    std::string embarcador() const override { return Embarcador; }
    std::string meioTransporte() const override { return Meio; }
    std::string destino() const override { return Destino; }
    std::string horaLacre() const override { return HoraLacre; }
    std::string numeroLacre() const override { return NumeroLacre; }
    std::string vias() const override { return Vias; }
    std::string temperatura() const override { return Temperatura; }
    std::string unidadeTemperatura() const override { return Unidade; }
    hostapi::FormMemo& observacaoCorpo() override { return Observacao; }
};

using Rotina = void (*)(TDadosImpressaoCertificadoAvulso**);

// n product lines, line i weighing i and of volume 1; the memo holds the text as one line, or none.
std::vector<std::string> Imprime(FormAvulso& form, Rotina rotina, int n, const std::string& observacao) {
    // Rows of an earlier print are dropped first, so one form can serve several prints, as the
    // footer test does with 16 products and then 1.
    form.Itens.Data.clear();
    for (int i = 1; i <= n; ++i)
        form.Itens.Data.push_back(
            {{"DESCRICAO", "P" + std::to_string(i)}, {"PESO", std::to_string(i)}, {"VOLUME", "1"}, {"NATUREZA", "CX"}});
    form.Observacao.Lines.clear();
    // An empty text leaves the memo without lines instead of with one empty line.
    if (!observacao.empty()) form.Observacao.Lines = {observacao};
    form.Relatorio1.ABRIR();
    // The routine takes the address of a base-class pointer, and a FormAvulso** does not convert
    // to that type, so a base pointer variable is needed.
    TDadosImpressaoCertificadoAvulso* variavel = &form;
    rotina(&variavel);
    // The pages are taken as text before DESCARTAR drops the report; discarding it lets the next
    // call open the same report again.
    auto paginas = textreport::TextPages(form.Relatorio1.Documento());
    form.Relatorio1.DESCARTAR();
    return paginas;
}

// The text from a column to the end of the line.
std::string Desde(const std::string& linha, int coluna) {
    // Columns count from 1: from column 5, a line of 5 characters gives its last one and a line of
    // 4 gives an empty text.
    return static_cast<int>(linha.size()) >= coluna ? linha.substr(coluna - 1) : "";
}

// The body lines of each page: '#' a product, '*' the separator, 'o' observation text, 'x' a line of "X"
// only, '.' nothing; pages apart by '|'.
std::string Forma(const std::vector<std::string>& paginas, int base, int linhas, int coluna) {
    std::string out;
    for (const auto& p : paginas) {
        // Each page adds one character per body line, so the result is empty only before the first
        // page and no leading '|' appears.
        if (!out.empty()) out += "|";
        for (int l = base; l < base + linhas; ++l) {
            const std::string t = Desde(Linha(p, l), coluna);
            // The order of the tests matters. Only the first character marks a product or
            // separator, so an observation beginning with 'P' would count as a product; the cases
            // use 'a' and the "OBS:" label. A last text line padded with X still counts as 'o',
            // because it holds something other than X.
            out += t.empty()                                       ? '.'
                   : t[0] == 'P'                                   ? '#'
                   : t[0] == '*'                                   ? '*'
                   : t.find_first_not_of('X') == std::string::npos ? 'x'
                                                                   : 'o';
        }
    }
    return out;
}

// A line built of texts at their columns.
std::string Celulas(const std::vector<std::pair<int, std::string>>& celulas) {
    std::string l;
    for (const auto& [coluna, texto] : celulas) {
        // resize pads with blanks up to the column, but would also cut text already reaching past
        // it, so cells must come in ascending column order without overlapping. For {5, "P1"} the
        // line becomes 4 blanks and "P1", 6 characters long.
        l.resize(coluna - 1, ' ');
        l += texto;
    }
    return l;
}

// One row of a body table: the input sizes and the pattern Forma must give for them.
struct FormaCase {
    const char* name;
    int itens;
    int observacao;  // characters of the memo's text
    std::string forma;
};

// Guide: items from line 12, 15 a page; the observation area is lines 12 to 25.
const FormaCase kGuiaCases[] = {
    {"no items, no observation: the area is all X lines", 0, 0, "xxxxxxxxxxxxxx."},
    {"no items: the text, then X lines", 0, 300, "oooxxxxxxxxxxx."},
    {"12 items: the separator, then the area's last line", 12, 10, "############*o."},
    {"13 items: the area is used up, the observation goes to the next page", 13, 10, "#############*.|oxxxxxxxxxxxxx."},
    {"14 items: likewise", 14, 10, "##############*|oxxxxxxxxxxxxx."},
    {"13 items without observation: the separator and one page", 13, 0, "#############*."},
    {"a full page without observation: one page, no separator", 15, 0, "###############"},
    {"a full page with observation: the next page's area, no separator", 15, 10, "###############|oxxxxxxxxxxxxx."},
    {"a text past the area goes on on the next page", 0, 15 * 126 - 4, "oooooooooooooo.|oxxxxxxxxxxxxx."},
    {"16 items: one on the second page", 16, 0, "###############|#*xxxxxxxxxxxx."},
};

TEST(ImpressaoAvulso, GuideBodyLinesPerPage) {
    for (const auto& c : kGuiaCases) {
        SCOPED_TRACE(c.name);
        FormAvulso form;
        EXPECT_EQ(
            Forma(Imprime(form, ImprimeGuiaTransitoAvulsoHollvard, c.itens, std::string(c.observacao, 'a')), 12, 15, 5),
            c.forma);
    }
}

// Certificate: items from line 11, 12 a page; the observation area is lines 11 to 22.
const FormaCase kCertificadoCases[] = {
    {"no items, no observation", 0, 0, "xxxxxxxxxxxx"},
    {"11 items: the area is used up, the observation goes to the next page", 11, 10, "###########*|oxxxxxxxxxxx"},
    {"a full page without observation: one page", 12, 0, "############"},
    {"a full page with observation: the next page's area", 12, 10, "############|oxxxxxxxxxxx"},
    {"a last character past the area goes on on the next page", 0, 12 * 126 + 1, "oooooooooooo|oxxxxxxxxxxx"},
};

// Here products and observation share the same 12 lines, so no line is left over below the area.
// There is no label to count either: 12 * 126 + 1 characters leave exactly one for page 2.
TEST(ImpressaoAvulso, CertificateBodyLinesPerPage) {
    for (const auto& c : kCertificadoCases) {
        SCOPED_TRACE(c.name);
        FormAvulso form;
        EXPECT_EQ(
            Forma(Imprime(form, ImprimeCertificadoSanitarioAvulsoHollvard, c.itens, std::string(c.observacao, 'a')), 11,
                  12, 9),
            c.forma);
    }
}

TEST(ImpressaoAvulso, CertificateMarksThePageThatGoesOn) {
    struct Case {
        const char* name;
        int itens, observacao;
        int linha;  // of "CONTINUA..." on page 1
    };
    const Case cases[] = {
        {"a full page with observation: beside the last item", 12, 10, 22},
        {"11 items: beside the 11th", 11, 10, 21},
        {"13 items", 13, 0, 22},
        {"no item printed: below the item area", 0, 12 * 126 + 1, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormAvulso form;
        const auto paginas =
            Imprime(form, ImprimeCertificadoSanitarioAvulsoHollvard, c.itens, std::string(c.observacao, 'a'));
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(Desde(Linha(paginas[0], c.linha), 124), "CONTINUA...");
        EXPECT_EQ(paginas[1].find("CONTINUA"), std::string::npos);
    }
    // A page of observation alone has no item to stand beside.
    FormAvulso form;
    // Three pages: 12 products, then 12 full lines of text, then the one remaining character.
    const auto paginas = Imprime(form, ImprimeCertificadoSanitarioAvulsoHollvard, 12, std::string(12 * 126 + 1, 'a'));
    ASSERT_EQ(paginas.size(), 3u);
    EXPECT_EQ(Desde(Linha(paginas[0], 22), 124), "CONTINUA...");
    EXPECT_EQ(Desde(Linha(paginas[1], 23), 124), "CONTINUA...");
    // The full text line ends at column 134 and so covers the marker's columns; the exact
    // comparison proves that nothing was printed over it.
    EXPECT_EQ(Linha(paginas[1], 22), std::string(8, ' ') + std::string(126, 'a'));
}

TEST(ImpressaoAvulso, ObservationLinesOf126CharactersFilledWithX) {
    FormAvulso form;
    // The outer blanks must not count. The 300 letters split into 122 after the label, then 126,
    // then 52 with 74 X to reach the width.
    auto paginas = Imprime(form, ImprimeGuiaTransitoAvulsoHollvard, 0, "  " + std::string(300, 'a') + " ");
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(Desde(Linha(paginas[0], 12), 5), "OBS:" + std::string(122, 'a'));
    EXPECT_EQ(Desde(Linha(paginas[0], 13), 5), std::string(126, 'a'));
    EXPECT_EQ(Desde(Linha(paginas[0], 14), 5), std::string(52, 'a') + std::string(74, 'X'));

    // The memo's line break prints as blanks; the certificate has no label.
    form.Observacao.Lines = {"um", "dois"};
    // Imprime can set only a one-line memo, so this print is run by hand in the same order: open,
    // call, read.
    form.Relatorio1.ABRIR();
    TDadosImpressaoCertificadoAvulso* variavel = &form;
    form.Itens.Data.clear();
    ImprimeCertificadoSanitarioAvulsoHollvard(&variavel);
    paginas = textreport::TextPages(form.Relatorio1.Documento());
    ASSERT_EQ(paginas.size(), 1u);
    // "um", two blanks and "dois" make 8 characters, so 118 X complete the 126.
    EXPECT_EQ(Desde(Linha(paginas[0], 11), 9), "um  dois" + std::string(118, 'X'));
}

TEST(ImpressaoAvulso, ItemLinesAndFootersWithPageTotals) {
    // The footers print the current date, so the expected day, month and year are computed rather
    // than fixed.
    const std::string dia = FormatDateTime("DD", Date());
    const std::string mes = NomeMes(static_cast<std::uint8_t>(DecompoeDataHora(Date()).Mes));
    FormAvulso form;
    form.Itens.Data.clear();

    auto guia = Imprime(form, ImprimeGuiaTransitoAvulsoHollvard, 16, "");
    ASSERT_EQ(guia.size(), 2u);
    EXPECT_EQ(Linha(guia[0], 12), Celulas({{5, "P1"}, {76, "          1,000"}, {96, "     1,00"}, {115, "CX"}}));
    // Each footer totals its own page: weights 1 to 15 add up to 120 and the 16th stands alone.
    // The comma is the decimal sign, so "120,000" is one hundred and twenty.
    const std::pair<const char*, const char*> totais[] = {{"        120,000", "    15,00"},
                                                          {"         16,000", "     1,00"}};
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(
            Linha(guia[p], 27),
            Celulas({{18, "4501"}, {58, "1"}, {76, totais[p].first}, {96, totais[p].second}, {122, "-18 GRAUS"}}));
        EXPECT_EQ(Linha(guia[p], 29), Celulas({{28, "CHAPECO"}, {84, "REMETENTE"}}));
        EXPECT_EQ(Linha(guia[p], 31), Celulas({{28, "CARIMBO OFICIAL"}, {84, "CONSIGNATARIO"}}));
        EXPECT_EQ(Linha(guia[p], 32), Celulas({{35, "SIF 1234"}, {86, "EMBARCADOR"}}));
        EXPECT_EQ(Linha(guia[p], 34), Celulas({{33, "MLK1A23"}, {84, "DESTINO"}}));
        // The seal line joins the seal number and the origin, which is also printed by itself
        // further up.
        EXPECT_EQ(Linha(guia[p], 35), Celulas({{35, "14:30"}, {84, "778899 / SIF 1234"}}));
        EXPECT_EQ(Linha(guia[p], 37), Celulas({{74, "2"}}));
        EXPECT_EQ(Linha(guia[p], 39),
                  Celulas({{72, "CHAPECO - SC"}, {98, dia}, {110, mes}, {128, FormatDateTime("YYYY", Date())}}));
    }

    auto certificado = Imprime(form, ImprimeCertificadoSanitarioAvulsoHollvard, 1, "");
    ASSERT_EQ(certificado.size(), 1u);
    const std::string& c = certificado[0];
    EXPECT_EQ(Linha(c, 11), Celulas({{9, "P1"}, {76, "          1,000"}, {97, "      1,00"}, {110, "CX"}}));
    // The separator's 73 stars end at column 81, well short of the observation's width.
    EXPECT_EQ(Linha(c, 12), Celulas({{9, std::string(73, '*')}}));
    EXPECT_EQ(Linha(c, 24),
              Celulas({{22, "4501"}, {52, "1"}, {76, "          1,000"}, {97, "      1,00"}, {116, "-18 GRAUS"}}));
    EXPECT_EQ(Linha(c, 25), "");
    EXPECT_EQ(Linha(c, 26), Celulas({{86, "REMETENTE"}}));
    EXPECT_EQ(Linha(c, 27), Celulas({{86, "CONSIGNATARIO"}}));
    EXPECT_EQ(Linha(c, 28), Celulas({{36, "SIF 1234"}, {86, "EMBARCADOR"}}));
    EXPECT_EQ(Linha(c, 29), Celulas({{29, "MLK1A23"}, {86, "DESTINO"}}));
    EXPECT_EQ(Linha(c, 30), Celulas({{30, "14:30"}, {86, "778899 / SIF 1234"}}));
    EXPECT_EQ(Linha(c, 31), Celulas({{61, "2"}}));
    // The certificate prints a two-digit year, the guide a four-digit one.
    EXPECT_EQ(Linha(c, 34), Celulas({{76, dia}, {86, mes}, {126, FormatDateTime("YY", Date())}}));
}

}  // namespace
