/*
 * Checks the page engine behind the compact certificates on a very small frame of three body
 * lines, so that a few items already force a page break. The Engine tests run ImprimeDoisNiveis
 * with a format and read back the items, observation, footers and "CONTINUA..." marker. The Blocos
 * tests open the reports themselves and call single blocks and footer cells on ImpressaoCompacta
 * or PaginaCompacta, whose running Linha carries the position from one block to the next. The last
 * test covers the guard that puts the memo's text back.
 */
#include "print/certificates_compact/U_ImpressaoCompacta.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "print/certificates_compact/tests/compact_fixture.h"

namespace {

// The marker line follows from the other two: a full page leaves the running line at 2 + 3 = 5,
// and the footer's advance of 1 makes it 6.
constexpr int kF = 2, kN = 3, kMarcador = 6;

// A test format: body lines 2 to 4, the footer's notes on line 7; the footer moves the running line one
// down, so the marker goes at column 40 of line 6.
FormatoEstrelas Formato() {
    FormatoEstrelas f;
    f.Quadro.PrimeiraLinha = kF;
    f.Quadro.LinhasPagina = kN;
    f.Quadro.ColunaMarcador = 40;
    f.Quadro.AvancoRodape = 1;
    // An item cell holds column, field, format and width. The weight is set right in 15 from
    // column 10, so it ends at column 24, as does the footer's page weight.
    f.Itens = {{1, "DESCRICAO", "", 0}, {10, "PESO", ",0.000", 15}};
    f.Observacao.Largura = 10;
    f.Observacao.Coluna = 1;
    f.Rodape = {CelulaCertificado::Em(7, 1, FonteCelula::Notas),
                CelulaCertificado::Em(7, 10, FonteCelula::PesoPagina).Formata(",0.000", 15)};
    return f;
}

LayoutEstrelas Layout(const FormatoEstrelas& formato) {
    LayoutEstrelas l;
    // The format is captured by reference, so it must outlive the layout, and later changes to it
    // are seen. The explicit return type hands back that object instead of a copy.
    l.Formato = [&formato](TDadosImpressaoCertificado&, int) -> const FormatoEstrelas& { return formato; };
    return l;
}

// Each body line of each page: '#' an item, 'o' an observation line, '*' a star line, '.' nothing; "M" when
// the page carries the marker.
std::string Forma(const std::vector<std::string>& paginas) {
    std::string out;
    for (const auto& p : paginas) {
        if (!out.empty()) out += "|";
        for (int l = kF; l < kF + kN; ++l) {
            const std::string t = Linha(p, l);
            // Items are known by the 'P' that starts their description, so an observation line
            // must not begin with 'P' or '*'.
            out += t.empty() ? '.' : t[0] == 'P' ? '#' : t[0] == '*' ? '*' : 'o';
        }
        if (Em(p, kMarcador, 40, 11) == "CONTINUA...") out += "M";
    }
    return out;
}

class Engine : public CompactTest {};

struct PaginaCase {
    const char* name;
    int itens;
    std::string observacao;
    std::string forma;
};
const PaginaCase kPaginaCases[] = {
    {"no items and no observation: star lines and one footer", 0, "", "***"},
    {"fewer items than N: stars below them", 1, "", "#**"},
    {"exactly N items and no observation: no marker, no empty page", 3, "", "###"},
    {"N + 1 items: the marker, then the last item on a new page", 4, "", "###M|#**"},
    {"exactly N items and an observation: the observation goes to a new page", 3, "a", "###M|o**"},
    {"an observation past the last page's lines breaks again", 2, std::string(14, 'a'), "##oM|o**"},
};

// In the last case "OBS: " and 14 letters make 19 characters, two lines of width 10. Two items
// leave one free line, so the first piece closes page 1 and the second opens page 2, followed by
// two star lines.
TEST_F(Engine, PageFullTestAndMarker) {
    const auto formato = Formato();
    for (const auto& c : kPaginaCases) {
        SCOPED_TRACE(c.name);
        Linhas(c.itens);
        form.Observacao.Lines = {c.observacao};
        EXPECT_EQ(Forma(Imprime([&](auto f) { ImprimeDoisNiveis(f, Layout(formato)); })), c.forma);
        // The print must have gone through the whole dataset, with no items as well.
        EXPECT_TRUE(form.Itens.Eof());
    }
}

// The footer of page 1 prints once the dataset has moved on, so its notes show "N4" while its
// weight is 1 + 2 + 3 = 6. Page 2 starts again from zero and shows only the 4 of its single item.
TEST_F(Engine, FooterAtEveryPageWithThatPagesTotalsAndNextRow) {
    const auto formato = Formato();
    Linhas(4);
    const auto paginas = Imprime([&](auto f) { ImprimeDoisNiveis(f, Layout(formato)); });
    ASSERT_EQ(paginas.size(), 2u);
    // The next page's first row, the weight of items 1 to 3; then the last row and page 2's weight.
    EXPECT_EQ(Linha(paginas[0], 7), "N4" + std::string(17, ' ') + "6,000");
    EXPECT_EQ(Linha(paginas[1], 7), "N4" + std::string(17, ' ') + "4,000");
    // The bookkeeping leaves the last page's totals and the document texts.
    EXPECT_EQ(form.PesoAcumulado, 4);
    EXPECT_EQ(form.QtdAcumulada, 1);
    EXPECT_EQ(form.UltimoCons, "CLIENTE");
    EXPECT_EQ(form.UltimoDest, "DESTINO");
}

// The four body lines could hold both items, so the break after the first shows LimiteItem at
// work.
TEST_F(Engine, TwoLineItemsBreakAtTheirLimitWithTheMarkerWhereTheFrameSays) {
    // Every item takes a second line; the page breaks before an item once 2 lines are used.
    auto formato = Formato();
    formato.Quadro.LimiteItem = 2;
    formato.Quadro.LinhasPagina = 4;
    auto layout = Layout(formato);
    // The hook moves the running line itself before printing, so the engine counts the second line
    // as used and goes on below it.
    layout.AposItem = [](ImpressaoCompacta& p) { p.ImprimeCorpo(++p.Linha, 1, "segunda"); };
    struct Caso {
        LinhaMarcador marcador;
        int linha;  // of the marker on page 1
    };
    for (const Caso c : {Caso{LinhaMarcador::Corrente, 5}, Caso{LinhaMarcador::UltimaImpressa, 3}}) {
        // The layout built above refers to this format, so the change reaches the next print
        // without building the layout again.
        formato.Quadro.MarcadorItens = c.marcador;
        Linhas(2);
        const auto paginas = Imprime([&](auto f) { ImprimeDoisNiveis(f, layout); });
        ASSERT_EQ(paginas.size(), 2u);
        EXPECT_EQ(Em(paginas[0], 2, 1, 2), "P1");
        EXPECT_EQ(Em(paginas[0], 3, 1, 7), "segunda");
        EXPECT_EQ(Em(paginas[0], c.linha, 40, 11), "CONTINUA...");
        EXPECT_EQ(Em(paginas[1], 2, 1, 2), "P2");
    }
}

struct EstrelasCase {
    const char* name;
    // The general text, the memo and the order's text are joined in this order with separador
    // between them: "x", "y" and "z" without one give "OBS: xyz" and two stars.
    std::string geral, corpo, pedido, separador;
    std::vector<std::string> linhas;  // body lines 2 to 4
};
const EstrelasCase kEstrelasCases[] = {
    {"exactly W with the prefix: one line without stars",
     "",
     "abcde",
     "",
     "",
     {"OBS: abcde", "**********", "**********"}},
    {"W + 1: the second line one character and W - 1 stars",
     "",
     "abcdef",
     "",
     "",
     {"OBS: abcde", "f*********", "**********"}},
    {"empty: no OBS line", "", "", "", " ", {"**********", "**********", "**********"}},
    {"blanks only count as empty", " ", "  ", "", " ", {"**********", "**********", "**********"}},
    {"an empty first source and the separator: one blank between the lines",
     "",
     "a\r\nb",
     "c",
     " ",
     {"OBS: a b c", "**********", "**********"}},
    {"without separator the sources touch", "x", "y", "z", "", {"OBS: xyz**", "**********", "**********"}},
    {"each source is trimmed before the join", " x ", " y\r\n", "  z", "", {"OBS: xyz**", "**********", "**********"}},
};

TEST_F(Engine, StarPaddedObservation) {
    // The width W is 10 and the "OBS: " prefix takes 5 of it, so the first line has room for five
    // characters of text.
    auto formato = Formato();
    for (const auto& c : kEstrelasCases) {
        SCOPED_TRACE(c.name);
        formato.Observacao.Separador = c.separador;
        form.ObservacaoGeral = c.geral;
        form.Observacao.Lines.clear();
        form.Observacao.SetText(c.corpo);
        form.ObservacaoPedido = c.pedido;
        // Without items the observation starts on the first body line, so all three lines can be
        // compared.
        Linhas(0);
        const auto paginas = Imprime([&](auto f) { ImprimeDoisNiveis(f, Layout(formato)); });
        ASSERT_EQ(paginas.size(), 1u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Linha(paginas[0], kF + i), c.linhas[i]) << i;
    }
}

// A running print on the test frame, for the blocks and cells called one by one.
class Blocos : public CompactTest {
protected:
    // The override has to call the base set-up itself. The blocks print straight into a report, so
    // both are opened here.
    void SetUp() override {
        CompactTest::SetUp();
        quadro = Formato().Quadro;
        Linhas(1);
        for (auto* r : {&form.Relatorio1, &form.Relatorio2}) r->ABRIR();
    }
    // Reads Relatorio1 only; a test printing to Relatorio2 has to read that report itself.
    std::vector<std::string> Paginas() { return textreport::TextPages(form.Relatorio1.Documento()); }

    // Rebuilt for each test; a test that needs another frame changes it before constructing the
    // print.
    QuadroCompacto quadro;
    // The print takes the address of this pointer, so it is a member that lasts as long as the
    // test.
    TDadosImpressaoCertificado* variavel = &form;
};

// A further piece prints only when the length is greater than the characters before it: 10 gives
// two pieces, 11 gives a third holding just "k". At 20 the limit of three applies and the last
// five characters are left out.
TEST_F(Blocos, PiecesPrintWhileTheLengthPassesTheirStart) {
    struct Caso {
        int comprimento, pecas;
    };
    // Pieces of 5, at most 3: the third piece prints from 11 characters on, none is lost below 16.
    for (const Caso c : {Caso{0, 0}, Caso{1, 1}, Caso{5, 1}, Caso{6, 2}, Caso{10, 2}, Caso{11, 3}, Caso{20, 3}}) {
        SCOPED_TRACE(c.comprimento);
        // A fresh report for each case, so the lines of the previous one cannot be read by
        // mistake.
        form.Relatorio1.DESCARTAR();
        form.Relatorio1.ABRIR();
        // Ten body lines keep the three pieces on one page, so the running line counts the pieces
        // printed.
        quadro.LinhasPagina = 10;
        ImpressaoCompacta p(&variavel, quadro);
        const std::string texto = std::string("abcdefghijklmnopqrst").substr(0, c.comprimento);
        p.Pedacos(texto, c.comprimento, 5, 3, 3, S17cpi, LinhaMarcador::Corrente);
        EXPECT_EQ(p.Linha, kF + c.pecas);
        const auto paginas = Paginas();
        if (c.pecas >= 1) {
            EXPECT_EQ(Linha(paginas[0], 2), "  " + texto.substr(0, 5));
        }
        if (c.pecas == 3) {
            EXPECT_EQ(Linha(paginas[0], 4), "  " + texto.substr(10, 5));
        }
    }
}

TEST_F(Blocos, PiecesAreTrimmedWithBreaksAsBlanksAndBreakThePage) {
    ImpressaoCompacta p(&variavel, quadro);
    p.Linha = kF + kN;  // the page is full
    // The block calls this when it closes the full page, before its own text goes to the top of
    // the next one.
    p.Rodape = [&](bool) { p.Imprime(7, 1, "RODAPE"); };
    // The length given is that of the trimmed text, 4. The carriage return and line feed each
    // become a blank, hence two blanks between "a" and "b"; the star-padded observation puts only
    // one there.
    p.Pedacos(" a\r\nb ", 4, 6, 1, 1, S17cpi, LinhaMarcador::Corrente);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Linha(paginas[0], 7), "RODAPE");
    EXPECT_EQ(Em(paginas[0], kMarcador, 40, 11), "CONTINUA...");
    EXPECT_EQ(Linha(paginas[1], 2), "a  b");
}

TEST_F(Blocos, MemoLinesWithTheLabelOnTheFirstLineOfTheTextAndOfEveryPage) {
    form.Observacao.Lines = {"um", "dois", "tres"};
    // An empty marker text turns the marker off.
    quadro.Marcador = "";
    ImpressaoCompacta p(&variavel, quadro);
    // Starting on the second body line leaves room for two memo lines, so the third falls on a new
    // page and shows the label again.
    p.Linha = kF + 1;
    // The six characters of the label from column 6 end just before the text's column 12, so later
    // lines align under the first.
    p.LinhasMemo("OBS : ", 6, 12, S10cpi, true, LinhaMarcador::Corrente);
    const auto paginas = Paginas();
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_EQ(Linha(paginas[0], 3), "     OBS : um");
    EXPECT_EQ(Linha(paginas[0], 4), "           dois");
    EXPECT_EQ(Linha(paginas[0], 5), "");  // no marker in this frame
    EXPECT_EQ(Linha(paginas[1], 2), "     OBS : tres");
}

TEST_F(Blocos, FilledLinesPadTheLastPieceAndFillTheArea) {
    BlocoPreenchido bloco;
    bloco.Largura = 6;
    bloco.Coluna = 1;
    bloco.Preenchimento = "X";
    bloco.Apara = true;
    ImpressaoCompacta p(&variavel, quadro);
    // The text is cut before it is trimmed: the first six characters are a blank and "abcde", so
    // "f" belongs to the second piece. Only the short last piece is padded, and the rest of the
    // area gets full lines of X.
    p.LinhasPreenchidas(" abcdefgh", bloco, 3, LinhaMarcador::Corrente);
    const auto paginas = Paginas();
    EXPECT_EQ(Linha(paginas[0], 2), "abcde");  // the piece trimmed
    EXPECT_EQ(Linha(paginas[0], 3), "fghXXX");
    EXPECT_EQ(Linha(paginas[0], 4), "XXXXXX");
}

struct CelulaCase {
    const char* name;
    CelulaCertificado celula;
    std::string esperado;  // line 1 from column 1; "-" when nothing prints
};

TEST_F(Blocos, FooterCellsBySourceConditionFormatAndWidth) {
    using F = FonteCelula;
    auto c = [](FonteCelula f, std::string nome = "") { return CelulaCertificado::Em(1, 1, f, std::move(nome)); };
    const std::vector<CelulaCase> casos = {
        {"page weight with thousands, right in 15", c(F::PesoPagina).Formata(",0.000", 15), "      1.234,500"},
        {"a width shorter than the text never cuts", c(F::PesoPagina).Formata(",0.000", 3), "1.234,500"},
        {"page quantity", c(F::QuantidadePagina).Formata(",0.000", 9), "    2,000"},
        {"column with prefix and suffix, aligned", c(F::Coluna, "CIDADE").Envolve("", ",").Alinha(10), "  CHAPECO,"},
        {"typed consignee cut", c(F::Consignatario).Corta(4), "LOJA"},
        {"typed destination whole", c(F::Destino), "PORTO"},
        {"seal time only when set", c(F::HoraLacre), "-"},
        {"copies only above 0", c(F::Vias), "-"},
        {"copies always", c(F::ViasSempre), "00"},
        {"temperature with a 0", c(F::Temperatura), "0 GRAUS"},
        {"origin from brand and SIF", c(F::Origem), "MARCA - S.I.F 1234"},
        {"origin left out under METODO_C only", c(F::OrigemForaMetodoC), "MARCA - S.I.F 1234"},
        {"company column", c(F::ColunaEmpresa, "NOME_EMPRESA"), "FRIGORIFICO"},
        {"year in two digits", c(F::Ano).Formata("YY"), "26"},
        {"year in four", c(F::Ano).Formata("YYYY"), "2026"},
        {"month name", c(F::Mes), "Dezembro"},
        {"METODO_C cell outside it", c(F::Texto, "M").Se(kMetodoC), "-"},
        {"outside METODO_C", c(F::Texto, "N").Se(kForaMetodoC), "N"},
        {"IMPRIME_DADOS_CERTIFICADO 1", c(F::Texto, "I").Se(kImprimeDados), "I"},
        {"not IMPRIME_DADOS", c(F::Texto, "I").Se(kSemImprimeDados), "-"},
        {"transfer cell without transfer", c(F::Texto, "T").Se(kDesdobramento), "-"},
        {"all conditions must hold", c(F::Texto, "X").Se(kForaMetodoC | kSemImprimeDados), "-"},
        {"a page-break cell on the last footer", c(F::Texto, "Q").Se(kNaQuebra), "-"},
        {"a last-page cell", c(F::Texto, "F").Se(kNoFinal), "F"},
    };
    form.Consignatario = "LOJA CENTRAL";
    form.Destino = "PORTO";
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.name);
        form.Relatorio1.DESCARTAR();
        form.Relatorio1.ABRIR();
        ImpressaoCompacta p(&variavel, quadro);
        p.PesoPagina = 1234.5;
        p.QuantidadePagina = 2;
        // A fixed date makes the year and month cells independent of the day the test runs.
        p.Data = EncodeDate(2026, 12, 10);
        // The true marks the last footer: the kNoFinal cell prints and the kNaQuebra cell does
        // not. Conditions joined with | must all hold, so kForaMetodoC, which is met, does not
        // help when kSemImprimeDados is not.
        p.ImprimeCelulas({caso.celula}, true);
        const auto paginas = Paginas();
        EXPECT_EQ(Linha(paginas[0], 1), caso.esperado == "-" ? "" : caso.esperado);
    }
}

TEST_F(Blocos, TransferMethodCAndRelativeLines) {
    using F = FonteCelula;
    form.Desdobramento = true;
    form.MarcaT = "MARCA T";
    form.OrigemT = "ORIGEM T";
    MetodoC(true);
    form.Diversos = true;
    quadro.RodapeRelativo = true;
    ImpressaoCompacta p(&variavel, quadro);
    p.Linha = 3;
    // This name must not appear: with Diversos set, the consignee cell prints "DIVERSOS" instead.
    p.Consignatario = "DOCUMENTO";
    // The final 2 shifts the columns, so column 1 prints at 3 and column 5 at 7. The false stands
    // for a footer at a page break, which is why "Q" prints.
    p.ImprimeCelulas(
        {CelulaCertificado::Em(0, 1, F::Marca), CelulaCertificado::Em(1, 1, F::OrigemForaMetodoC),
         CelulaCertificado::Em(2, 1, F::Consignatario), CelulaCertificado::Em(3, 1, F::Texto, "M").Se(kMetodoC),
         CelulaCertificado::Em(3, 5, F::Texto, "Q").Se(kNaQuebra)},
        false, 2);
    const auto pagina = Paginas()[0];
    EXPECT_EQ(Linha(pagina, 3), "  MARCA T");
    EXPECT_EQ(Linha(pagina, 4), "  ORIGEM T");  // the transfer text even under METODO_C
    EXPECT_EQ(Linha(pagina, 5), "  DIVERSOS");
    EXPECT_EQ(Linha(pagina, 6), "  M   Q");
}

TEST_F(Blocos, APageOverItsOwnAccessorsPrintsWhereTheyLead) {
    // As the loose form's prints use it: a component, items and memo that are not the certificate form's.
    testkit::certificado::Rows itens;
    itens.Data = {{{"DESCRICAO", "AVULSO"}, {"VOLUME", "2.5"}}};
    // ImprimeItem prints the current row and does not move the dataset, so the row is chosen
    // first.
    itens.First();
    testkit::certificado::Memo memo;
    memo.Lines = {"NOTA"};
    // The accessors return references to objects declared before the page, which therefore outlive
    // it.
    PaginaCompacta p([&]() -> TRDprint& { return form.Relatorio2; }, [&]() -> hostapi::FormDataset& { return itens; },
                     [&]() -> hostapi::FormMemo& { return memo; }, quadro);
    p.ImprimeItem({{1, "DESCRICAO", "", 0}, {10, "VOLUME", ",0.00", 6}});
    // ImprimeItem leaves the running line on the item, so the caller steps down before the memo;
    // UltimaLinhaItem still tells where the item was.
    ++p.Linha;
    p.LinhasMemo("OBS:", 1, 6, S17cpi, false, LinhaMarcador::Corrente);
    const auto pagina = textreport::TextPages(form.Relatorio2.Documento())[0];
    EXPECT_EQ(Linha(pagina, 2), "AVULSO     2,50");
    EXPECT_EQ(Linha(pagina, 3), "OBS: NOTA");
    EXPECT_EQ(p.UltimaLinhaItem, 2);
    // The form's first report was open all along and must have stayed empty.
    EXPECT_TRUE(Paginas()[0].empty());
}

TEST_F(Blocos, TheMemoTextComesBackAsFoundAlsoOnFailure) {
    form.Observacao.Lines = {"  um ", "dois"};
    const std::string antes = form.Observacao.Text();
    try {
        // The guard lives inside the try block, so unwinding destroys it before the comparison
        // below. The blanks around "um" show that the text comes back untrimmed.
        GuardaObservacao guarda(&variavel);
        form.Observacao.SetText("outro");
        throw Exception("falha");
    } catch (const Exception&) {
    }
    EXPECT_EQ(form.Observacao.Text(), antes);
}

}  // namespace
