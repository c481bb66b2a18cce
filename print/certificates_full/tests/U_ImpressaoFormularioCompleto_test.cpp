/*
 * Prints whole certificates through ImprimeFormularioCompleto on a small test layout and compares
 * the resulting text pages. The fixture seeds the database and the form, Linhas fills the product
 * rows, and Imprime opens a fresh report and returns its pages. Forma reduces the item lines to
 * one symbol apiece, so page breaks, fill lines and observation lines can be compared as a short
 * string, while Linha picks out a line for exact cell checks. Other tests record the SQL sent
 * during a print, or script the answer to the message box.
 */
#include "print/certificates_full/U_ImpressaoFormularioCompleto.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/rtl/exceptions.h"
#include "platform/textreport/document.h"
#include "testkit/certificate_form.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

namespace {

// A test layout: item lines from F = 2, the footer below them, each footer cell on its own column.
ConjuntoCertificado Conjunto(int n) {
    const int r = 2 + n + 1;  // first footer line
    return {.PrimeiraLinha = 2,
            .Capacidade = n,
            .ColunaDescricao = 1,
            .ColunaPeso = 30,
            .ColunaQuantidade = 50,
            .ColunaNatureza = 70,
            .ColunaObservacao = 1,
            .Rodape = RodapeFormularioCompleto({
                .Notas = {.Linha = r, .Coluna = 1},
                .Serie = {.Linha = r, .Coluna = 20},
                .PesoPagina = {.Linha = r, .Coluna = 30},
                .QuantidadePagina = {.Linha = r, .Coluna = 50},
                .Temperatura = {.Linha = r, .Coluna = 70},
                .PontoEmbarque = {.Linha = r + 1, .Coluna = 1},
                .Remetente = {.Linha = r + 1, .Coluna = 40},
                .Marca = {.Linha = r + 2, .Coluna = 1},
                .Consignatario = {.Linha = r + 2, .Coluna = 40},
                .EstabelecimentoOrigem = {.Linha = r + 3, .Coluna = 1},
                .Embarcador = {.Linha = r + 3, .Coluna = 40},
                .Transporte = {.Linha = r + 4, .Coluna = 1},
                .Destino = {.Linha = r + 4, .Coluna = 40},
                .HoraLacre = {.Linha = r + 5, .Coluna = 1},
                .NumeroLacre = {.Linha = r + 5, .Coluna = 40},
                .Vias = {.Linha = r + 6, .Coluna = 1},
                .Cidade = {.Linha = r + 7, .Coluna = 1},
                .Dia = {.Linha = r + 7, .Coluna = 40},
                .Mes = {.Linha = r + 7, .Coluna = 50},
                .Ano = {.Linha = r + 7, .Coluna = 70},
            })};
}

LayoutFormularioCompleto Layout(int n) {
    LayoutFormularioCompleto l;
    l.Comestivel = Conjunto(n);
    l.Outros = Conjunto(n);
    l.Outros.ColunaBase = 5;  // tells set B from set A on the page
    return l;
}

class ImprimeFormularioCompletoTest : public testkit::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        auto& s = fresh.Session();
        testkit::certificado::InsereRemessa(s);
        form.Relatorio1.SetTamanhoQteLinhas(60);
        form.Relatorio1.SetTamanhoQteColunas(200);
        form.Empresa.Data = {{{"CIDADE", "CHAPECO - SC"}}};
        form.Parametros.Data = {{{"IMPRIME_DADOS_CERTIFICADO", "1"}}};
        form.NumeroDocumento = 77;
    }

    // n product rows of order 10 (edible), row i with weight i and its own NOTAS and observation.
    void Linhas(int n, const std::string& observacao_primeira = "", const std::string& observacao_ultima = "") {
        // With n = 1 the single row is both first and last, and it takes observacao_primeira
        // because i == 1 is tested first; observacao_ultima is then ignored. The weights make page
        // totals easy to tell apart: rows 1 and 2 add up to 3, rows 3 to 5 to 12.
        form.Itens.Data.clear();
        for (int i = 1; i <= n; ++i)
            form.Itens.Data.push_back({{"SEQUENCIAL_PEDIDO", "10"},
                                       {"SEQUENCIAL_PRODUTO", "1"},
                                       {"DESCRICAO", "P" + std::to_string(i)},
                                       {"PESO", std::to_string(i)},
                                       {"QUANTIDADE", "1"},
                                       {"NATUREZA_VOLUME", "CX"},
                                       {"NOTAS", "N" + std::to_string(i)},
                                       {"CONSIGNATARIO", "CLIENTE"},
                                       {"DESTINO", "DESTINO" + std::to_string(i)},
                                       {"REMETENTE", "REMETENTE"},
                                       {"EMBARCADOR", "EMBARCADOR"},
                                       {"PONTO_EMBARQUE", "CHAPECO - SC"},
                                       {"MARCA", "MARCA"},
                                       {"ESTABELECIMENTO_ORIGEM", ""},
                                       {"SIF", "1234"},
                                       {"PLACAS", "ABC1234"},
                                       {"NUMERO_LACRE", "L1"},
                                       {"DATA_EMISSAO", "46000"},
                                       {"OBSERVACAO_CERTIFICADO", i == 1   ? observacao_primeira
                                                                  : i == n ? observacao_ultima
                                                                           : ""}});
        // The rows were replaced under the cursor, so it goes back to the first one before
        // anything reads the current row.
        form.Itens.First();
    }

    // Can be called repeatedly in one test: a report still open from the last print, even one that
    // ended in an exception, is discarded first. The separate base pointer is needed because the
    // function takes the address of a pointer, and a pointer to a Form pointer does not convert to
    // that type. The pages are read while the report is still open.
    std::vector<std::string> Imprime(const LayoutFormularioCompleto& layout) {
        if (form.Relatorio1.Aberto()) form.Relatorio1.DESCARTAR();
        form.Relatorio1.ABRIR();
        TDadosImpressaoCertificado* variavel = &form;
        ImprimeFormularioCompleto(&variavel, layout);
        return textreport::TextPages(form.Relatorio1.Documento());
    }

    testkit::certificado::Form form;
    testkit::ScriptedUser user;
};

// Counts from 1. A line past the end of the page gives "", the same as an empty line, so callers
// can't tell the two apart.
std::string Linha(const std::string& pagina, int n) {
    std::istringstream in(pagina);
    std::string l;
    for (int i = 1; i <= n; ++i)
        if (!std::getline(in, l)) return "";
    return l;
}

// Each item line of each page: '#' a product, 'x' a fill line, 'o' an observation line, '.' nothing.
std::string Forma(const std::vector<std::string>& paginas, int n) {
    // The first character decides, which works because descriptions start with 'P' and the
    // observations used with it are runs of 'a' or 'o'. An observation starting with 'P' or 'x'
    // would be misread, and so would set B, whose lines start with blanks.
    std::string out;
    for (const auto& p : paginas) {
        if (!out.empty()) out += "|";
        for (int l = 2; l < 2 + n; ++l) {
            const std::string t = Linha(p, l);
            out += t.empty() ? '.' : t[0] == 'P' ? '#' : t[0] == 'x' ? 'x' : 'o';
        }
    }
    return out;
}

struct FormaCase {
    const char* name;
    int capacidade, linhas, observacao;  // observation: length of the memo's text
    std::string forma;
};
// N is the capacity and b the lines reserved for the observation, one per 120 characters begun, up
// to 960. For 121 characters b is 2, so with N = 10 one product is followed by 7 fill lines and
// the text takes the last two. From 961 on nothing is reserved and the text runs on from the
// products: 961 characters take 9 lines, and 1300 take 11, split 9 and 2 over two pages.
const FormaCase kFormaCases[] = {
    {"no observation: fill lines to the end", 4, 1, 0, "#xxx"},
    {"fewer than N - b rows", 4, 1, 100, "#xxo"},
    {"exactly N - b rows: the observation follows, no fill line", 4, 3, 120, "###o"},
    {"exactly N rows without observation", 4, 4, 0, "####"},
    {"more rows: observation on page 1 and again at the end, going on after a page of totals 0", 4, 5, 121,
     "##oo|###o|xxo."},
    {"band of 1 character", 10, 1, 1, "#xxxxxxxxo"},
    {"band of 120", 10, 1, 120, "#xxxxxxxxo"},
    {"band of 121", 10, 1, 121, "#xxxxxxxoo"},
    {"band of 240", 10, 1, 240, "#xxxxxxxoo"},
    {"band of 960", 10, 1, 960, "#xoooooooo"},
    {"past the bands: straight after the products", 10, 1, 961, "#ooooooooo"},
    {"past the bands on a full page: a fill line, then the text", 10, 10, 961, "##########|xooooooooo"},
    {"past the bands past page 1", 10, 11, 1300, "##########|#ooooooooo|xoo......."},
};

TEST_F(ImprimeFormularioCompletoTest, ProductFillAndObservationLines) {
    for (const auto& c : kFormaCases) {
        SCOPED_TRACE(c.name);
        form.Observacao.Lines = {std::string(c.observacao, 'a')};
        Linhas(c.linhas);
        EXPECT_EQ(Forma(Imprime(Layout(c.capacidade)), c.capacidade), c.forma);
        // The print walks the dataset itself and leaves the cursor past the last row, so a new
        // print needs the rows rewound, as Linhas does.
        EXPECT_TRUE(form.Itens.Eof());
    }
}

TEST_F(ImprimeFormularioCompletoTest, ClosingTextWithoutReservedLinesTakesItsBand) {
    // The first row has no observation, so no lines are known to be needed when printing starts.
    // The 130 characters turn up with the last row and still land at the bottom: 2 products, 6
    // fill lines and 2 pieces make 10.
    Linhas(2, "", std::string(130, 'o'));
    EXPECT_EQ(Forma(Imprime(Layout(10)), 10), "##xxxxxxoo");
}

TEST_F(ImprimeFormularioCompletoTest, ObservationCutEvery120CharactersTrimmedWithBreaksAsBlanks) {
    // The memo's lines joined by CR LF, a blank, the first row's observation; pieces trimmed on their own.
    form.Observacao.Lines = {std::string(100, 'a'), std::string(30, 'b') + "  "};
    Linhas(1, "fim ");
    const auto paginas = Imprime(Layout(10));
    ASSERT_EQ(paginas.size(), 1u);
    // Item lines end on 11, so the two pieces sit on 10 and 11. The first holds 100 + 2 + 18 = 120
    // characters, the CR LF counting as two blanks. The other 12 b's follow with a single blank
    // before "fim": the memo's own trailing blanks are gone before the row's text is joined.
    EXPECT_EQ(Linha(paginas[0], 10), std::string(100, 'a') + "  " + std::string(18, 'b'));
    EXPECT_EQ(Linha(paginas[0], 11), std::string(12, 'b') + " fim");
}

TEST_F(ImprimeFormularioCompletoTest, FooterTotalsAndRowCellsPerPage) {
    form.Observacao.Lines = {std::string(121, 'a')};
    // Five rows with a two-line observation give the shape "##oo|###o|xxo.". Page 1 carries rows 1
    // and 2, page 2 rows 3 to 5, and page 3 no product at all, which is where the zero totals come
    // from.
    Linhas(5);
    const auto paginas = Imprime(Layout(4));
    ASSERT_EQ(paginas.size(), 3u);
    // Footer line 7: invoice numbers, series, page weight, page quantity.
    const std::string pesos[] = {"3,000", "12,000", "0,000"};
    const std::string quantidades[] = {"2,00", "3,00", "0,00"};
    const std::string notas[] = {"N3", "N5", "N5"};  // a break footer reads the next page's first row
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const std::string l = Linha(paginas[p], 7);
        EXPECT_EQ(l.substr(0, 2), notas[p]);
        EXPECT_EQ(l.substr(19, 1), "0");
        // Numbers are right-aligned with a decimal comma, the weight in 15 characters from column
        // 30 and the quantity in 10 from column 50. The substr offsets are one less because they
        // count from 0.
        EXPECT_EQ(l.substr(29, 15), std::string(15 - pesos[p].size(), ' ') + pesos[p]);
        EXPECT_EQ(l.substr(49, 10), std::string(10 - quantidades[p].size(), ' ') + quantidades[p]);
    }
    EXPECT_EQ(Linha(paginas[0], 2).substr(29, 15), "          1,000");
    EXPECT_EQ(Linha(paginas[1], 11).substr(39), "DESTINO5");
}

struct RodapeCase {
    const char* name;
    // Runs after the defaults are restored and the rows are filled, so a case can change both the
    // form and its rows.
    std::function<void(testkit::certificado::Form&)> prepara;
    int linha;  // footer line, from the first one (7)
    int coluna;
    std::string esperado;  // "" : nothing starts there
};
// A typed value goes before the row's value. What counts as typed differs by cell: a consignee of
// blanks is kept and even beats DIVERSOS, while a SIF of blanks falls back to the row. Times are
// fractions of a day, so 14:30 is 870 / 1440. Dates are day numbers: 46000 is 9 December 2025 and
// 46023 is 1 January 2026.
const RodapeCase kRodapeCases[] = {
    {"invoice numbers typed", [](testkit::certificado::Form& f) { f.Notas = "123 a 125"; }, 0, 1, "123 a 125"},
    {"temperature 0 prints nothing", [](testkit::certificado::Form&) {}, 0, 70, ""},
    {"an empty temperature prints the blank and the unit", [](testkit::certificado::Form& f) { f.Temperatura = ""; }, 0,
     70, " GRAUS"},
    {"temperature", [](testkit::certificado::Form& f) { f.Temperatura = "-18"; }, 0, 70, "-18 GRAUS"},
    {"sender from the first row", [](testkit::certificado::Form&) {}, 1, 40, "REMETENTE"},
    {"sender typed", [](testkit::certificado::Form& f) { f.Remetente = "OUTRO"; }, 1, 40, "OUTRO"},
    {"transfer replaces boarding point, even when empty",
     [](testkit::certificado::Form& f) {
         f.Desdobramento = true;
         f.RemetenteT = "R2";
     },
     1, 1, ""},
    {"transfer sender",
     [](testkit::certificado::Form& f) {
         f.Desdobramento = true;
         f.RemetenteT = "R2";
     },
     1, 40, "R2"},
    {"consignee of blanks prints the blanks",
     [](testkit::certificado::Form& f) {
         f.Consignatario = "   ";
         f.Diversos = true;
     },
     2, 40, "   "},
    {"several consignees",
     [](testkit::certificado::Form& f) {
         f.Diversos = true;
         f.Verificado = true;
     },
     2, 40, "DIVERSOS"},
    {"consignee of the first row", [](testkit::certificado::Form&) {}, 2, 40, "CLIENTE"},
    {"origin from the typed SIF", [](testkit::certificado::Form& f) { f.Sif = "555"; }, 3, 1, "SIF - 555"},
    {"origin from the row's SIF", [](testkit::certificado::Form& f) { f.Sif = "  "; }, 3, 1, "SIF - 1234"},
    {"transport", [](testkit::certificado::Form&) {}, 4, 1, "ROD: ABC1234"},
    {"destination of the last row", [](testkit::certificado::Form&) {}, 4, 40, "DESTINO2"},
    {"destination of several consignees",
     [](testkit::certificado::Form& f) {
         f.Diversos = true;
         f.Verificado = true;
     },
     4, 40, "DIVERSOS"},
    {"seal time 0 prints nothing", [](testkit::certificado::Form&) {}, 5, 1, ""},
    {"seal time in the long time format", [](testkit::certificado::Form& f) { f.HoraLacre = (14 * 60 + 30) / 1440.0; },
     5, 1, "14:30:00"},
    {"copies 0 print nothing", [](testkit::certificado::Form&) {}, 6, 1, ""},
    {"copies with two digits", [](testkit::certificado::Form& f) { f.Vias = 3; }, 6, 1, "03"},
    {"city right-aligned in 30", [](testkit::certificado::Form&) {}, 7, 1, "                  CHAPECO - SC"},
    {"day of the first row's date", [](testkit::certificado::Form&) {}, 7, 40, "09"},
    {"month name", [](testkit::certificado::Form&) {}, 7, 50, "Dezembro"},
    {"year", [](testkit::certificado::Form&) {}, 7, 70, "2025"},
    {"the typed date", [](testkit::certificado::Form& f) { f.DataEmissao = 46023; }, 7, 50, "Janeiro"},
    {"no date anywhere leaves the date empty",
     [](testkit::certificado::Form& f) {
         // The form's DataEmissao is already 0 here, so clearing the rows takes away the last
         // source of a date.
         for (auto& r : f.Itens.Data) r["DATA_EMISSAO"] = "";
     },
     7, 40, ""},
};

TEST_F(ImprimeFormularioCompletoTest, FooterCells) {
    for (const auto& c : kRodapeCases) {
        SCOPED_TRACE(c.name);
        testkit::certificado::Form& f = form;
        // One form serves all the cases, so what the previous case typed has to be cleared before
        // the next one is prepared.
        f.Notas = f.Consignatario = f.Destino = f.Remetente = f.Sif = f.RemetenteT = "";
        f.Temperatura = "0";
        f.Diversos = f.Desdobramento = false;
        // With Verificado set, VerificaConsignatarioDestino leaves Diversos as it is, so a case
        // can choose its value without arranging rows to produce it.
        f.Verificado = true;
        f.HoraLacre = f.Vias = f.DataEmissao = 0;
        // Two rows let the cells that read the first row be told from those that read the last,
        // and they still fit one page of 4 lines.
        Linhas(2);
        c.prepara(f);
        const auto paginas = Imprime(Layout(4));
        ASSERT_EQ(paginas.size(), 1u);
        const std::string l = Linha(paginas[0], 7 + c.linha);
        // A line that ends before the column means nothing was printed there. The size test also
        // keeps substr from throwing on a start beyond the end.
        const std::string em = l.size() >= static_cast<size_t>(c.coluna) ? l.substr(c.coluna - 1) : "";
        // Blank and empty expectations are checked alike: the first 9 characters must hold no
        // text. That is wide enough to catch DIVERSOS, and short of the next cell even where cells
        // are 10 columns apart, as the day at 40 and the month at 50.
        if (c.esperado.find_first_not_of(' ') == std::string::npos)
            EXPECT_EQ(em.substr(0, 9).find_first_not_of(' '), std::string::npos) << l;
        else
            EXPECT_EQ(em.substr(0, c.esperado.size()), c.esperado) << l;
    }
}

TEST_F(ImprimeFormularioCompletoTest, EdibleCheckChoosesTheSet) {
    Linhas(1);
    EXPECT_EQ(Linha(Imprime(Layout(4))[0], 2).rfind("P1", 0), 0u);  // set A: column 1
    for (auto& r : form.Itens.Data) r["SEQUENCIAL_PEDIDO"] = "20";
    form.Itens.First();
    // Column 1 is counted from the base column, so P1 moves to column 6 behind five blanks.
    EXPECT_EQ(Linha(Imprime(Layout(4))[0], 2).rfind("     P1", 0), 0u);  // set B: base column 5
}

TEST_F(ImprimeFormularioCompletoTest, NoProductShowsTheBoxAndPrintsNothing) {
    for (const char* pedido : {"30", ""}) {
        SCOPED_TRACE(pedido);
        // Order 30 gives one row for which no product is found, and the empty string gives no rows
        // at all. Both must end the same way.
        Linhas(pedido[0] ? 1 : 0);
        for (auto& r : form.Itens.Data) r["SEQUENCIAL_PEDIDO"] = pedido;
        form.Itens.First();
        // The answer is queued before printing because the box opens inside the call.
        user.Answer(mrOk);
        EXPECT_THROW(Imprime(Layout(4)), EAbort);
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, "Não há produtos para imprimir!");
        EXPECT_EQ(user.Messages[0].kind, mtError);
        // The list would otherwise still hold this message on the next pass, and the size check
        // expects exactly one.
        user.Messages.clear();
        EXPECT_TRUE(textreport::TextPages(form.Relatorio1.Documento()).empty() ||
                    textreport::TextPages(form.Relatorio1.Documento())[0].empty());
        // No batch carries a document type, so the print gives up before it marks any.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA WHERE TIPO_DOCUMENTO IS NOT NULL"), "0");
    }
}

TEST_F(ImprimeFormularioCompletoTest, MarksTheBatchesOfEveryRowBeforePrinting) {
    struct Tipo {
        int indice;
        const char* marca;
    };
    // Index 0 is marked "G" and the other indexes tried, including -1 for no selection, are marked
    // "C".
    for (const Tipo t : {Tipo{0, "G"}, Tipo{1, "C"}, Tipo{2, "C"}, Tipo{-1, "C"}}) {
        SCOPED_TRACE(t.indice);
        form.TipoDocumento = t.indice;
        Linhas(2);
        const auto gravadas = Recorded([&] { Imprime(Layout(4)); });
        int marcas = 0;
        for (const auto& r : gravadas) {
            // The recording also holds the print's queries, such as the edible check. The marking
            // statements are the blocks that start with BEGIN.
            if (r.Text.rfind("BEGIN", 0) != 0) continue;
            ++marcas;
            EXPECT_NE(r.Text.find("FOR REG IN (SELECT /*PRG# 6111*/ LE.ID_LOTE_ENTRADA"), std::string::npos);
            // Stops the test here if the count is wrong, since the checks below index the binds.
            // Their order is order, product, mark and document number, the last being the 77 from
            // SetUp.
            ASSERT_EQ(r.Binds.size(), 4u);
            EXPECT_EQ(r.Binds[0].Name, "SEQUENCIAL_PEDIDO");
            EXPECT_EQ(r.Binds[0].Val.AsInteger(), 10);
            EXPECT_EQ(r.Binds[1].Name, "SEQUENCIAL_PRODUTO");
            EXPECT_EQ(r.Binds[2].Val.ToString(), t.marca);
            EXPECT_EQ(r.Binds[3].Val.AsInteger(), 77);
        }
        EXPECT_EQ(marcas, 2);  // a row repeating order and product is marked again
        // Only the batch whose SIF is the company's.
        EXPECT_EQ(Rows("SELECT NVL(TIPO_DOCUMENTO, '-') || NUMERO_DOCUMENTO FROM KORVA_PCP.LOTE_ENTRADA "
                       "ORDER BY ID_LOTE_ENTRADA"),
                  std::string(t.marca) + "77|-");
    }
}

TEST_F(ImprimeFormularioCompletoTest, EdibleCheckStatementAndGeometry) {
    Linhas(1);
    auto layout = Layout(4);
    // The 66 lines and 180 columns differ from the 60 and 200 of SetUp, so the values read back at
    // the end can only have come from the layout.
    layout.Geometria = GeometriaCertificado{66, 180, Oito, S20cpp, false};
    const auto gravadas = Recorded([&] { Imprime(layout); });
    ASSERT_FALSE(gravadas.empty());
    // The edible check is the first statement of the print, because its answer chooses the set of
    // columns. The text is compared exactly, including the blanks before the line breaks.
    EXPECT_EQ(gravadas[0].Text,
              "SELECT DISTINCT NVL(PROD.COMESTIVEL,0) COMESTIVEL \r\n"
              "  FROM KORVA_MAT.NOTA_SAIDA NOTA \r\n"
              "     , KORVA_VEN.ITEM_SAIDA_PRODUTO ITEM \r\n"
              "     , KORVA_VEN.PRODUTO PROD\r\n"
              " WHERE NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA\r\n"
              "   AND ITEM.SEQUENCIAL_PRODUTO    = PROD.SEQUENCIAL_PRODUTO \r\n"
              "   AND NOTA.SEQUENCIAL_PEDIDO     = :SEQUENCIAL_PEDIDO\r\n");
    EXPECT_EQ(form.Relatorio1.TamanhoQteLinhas(), 66);
    EXPECT_EQ(form.Relatorio1.TamanhoQteColunas(), 180);
    EXPECT_EQ(form.Relatorio1.TamanhoQteLPP(), Oito);
    EXPECT_EQ(form.Relatorio1.FonteTamanhoPadrao(), S20cpp);
}

}  // namespace
