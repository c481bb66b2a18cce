/*
 * Runs semicolon-separated lines through ImportarLayoutCsv and checks the stored columns, the
 * recorded inconsistencies and the failure text. LinhaCsv supplies a good ten-field line, and a
 * test swaps in just the fields it is about. Ler returns the stored items and the failure, while
 * the findings land in the fixture's lista, which the tests read after the call. The last test
 * skips the import and calls the splitting functions directly.
 */
#include "supplier_files/LayoutCsv.h"

#include "supplier_files/tests/leitura_fixture.h"

namespace {

// A line from its ten fields.
std::string LinhaCsv(std::map<int, std::string> trocas = {}) {
    // By index: 0 box number, 1 product code, 2 production date, 3 expiry date, 4 net weight, 5
    // inner tare, 6 outer tare, 7 gross weight, 8 quantity, 9 SIF code.
    std::vector<std::string> campos = {"0000000301", "00123", "01122025", "01032026", "21,358",
                                       "0,1",        "0,5",   "22,000",   "2",        "1234"};
    // Keys are zero-based field indexes and must stay within 0 to 9, because operator[] does not
    // check the range.
    for (auto& [i, v] : trocas) campos[static_cast<size_t>(i)] = v;
    std::string linha;
    // The separator goes before each field except the first, so ten fields give the nine
    // separators the layout demands.
    for (size_t i = 0; i < campos.size(); ++i) linha += (i ? ";" : "") + campos[i];
    return linha;
}

struct LayoutCsvTest : LeituraTest {
    Resultado Ler(const std::vector<std::string>& linhas, const std::string& nome = "f.CSV") {
        return LeituraTest::Ler(ImportarLayoutCsv, linhas, nome);
    }
};

TEST_F(LayoutCsvTest, StoredRowAsWritten) {
    const Resultado r = Ler({LinhaCsv(), LinhaCsv({{4, "21358"}, {9, ""}})});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    const TItemImportado& i = r.Itens.at(0);
    EXPECT_EQ(Coluna(i, "NUMERO_CAIXA").AsString(), "0000000301");
    // The line holds product code 00123; the stored 501 is the number the product check resolves
    // it to.
    EXPECT_EQ(Coluna(i, "SEQUENCIAL_PRODUTO").AsDouble(), 501);
    EXPECT_DOUBLE_EQ(Coluna(i, "PESO_LIQUIDO").AsDouble(), 21.358) << "decimal comma";
    // 0,1 plus 0,5. The sum is binary floating point, hence the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_TOTAL").AsDouble(), 0.6);
    EXPECT_EQ(Coluna(i, "QUANTIDADE").AsDouble(), 2);
    EXPECT_EQ(Coluna(i, "CODIGO_SIF").AsString(), "1234");
    EXPECT_EQ(Coluna(i, "DATA_VALIDADE").AsDateTime().Val, Dia(1, 3, 2026).Val);
    for (const char* nulo : {"SERIE", "NUMERO_DOCUMENTO", "SEQUENCIA_PESAGEM"}) EXPECT_TRUE(Coluna(i, nulo).IsNull());
    EXPECT_EQ(Coluna(r.Itens[1], "PESO_LIQUIDO").AsDouble(), 21358) << "no factor";
    EXPECT_TRUE(Coluna(r.Itens[1], "CODIGO_SIF").IsNull()) << "an empty SIF";
}

TEST_F(LayoutCsvTest, Separators) {
    // The recorded text and the failure text differ in their outer blanks, and the failure adds
    // the line and position after a carriage return.
    const struct {
        const char* name;
        std::string linha;
        std::string inconsistencia, falha;
    } cases[] = {
        {"none", "abc", " Layout fora do Padrão. Náo encontrado Delimitador \";\" ",
         "Layout fora do Padrão. Náo encontrado Delimitador \";\" \rLinha 1 (Padrão)"},
        {"empty line", "", " Layout fora do Padrão. Náo encontrado Delimitador \";\" ",
         "Layout fora do Padrão. Náo encontrado Delimitador \";\" \rLinha 1 (Padrão)"},
        {"eight", "a;b;c;d;e;f;g;h;i",
         " Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (9) ",
         "Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (9)\rLinha 1 (Padrão)"},
        {"ten", LinhaCsv() + ";", " Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (9) ",
         "Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (9) \rLinha 1 (Padrão)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad line is given twice but one finding is expected, so a wrong separator count ends
        // the reading at once. The good line before it puts the bad one at index 1.
        EXPECT_EQ(Ler({LinhaCsv(), c.linha, c.linha}).Falha.value_or(""), c.falha);
        ASSERT_EQ(lista.Itens.size(), 1u);
        EXPECT_EQ(lista.Itens[0].Linha, 1) << "lines count from 0";
        EXPECT_EQ(lista.Itens[0].Posicao, "Padrão");
        EXPECT_EQ(lista.Itens[0].Erro, c.inconsistencia);
    }
}

TEST_F(LayoutCsvTest, EmptyFieldsAndChecks) {
    verificacoes.CaixasGravadas["0000000301"] = "antes.csv";
    // Seven bad fields in one line give seven findings in field order: unlike a wrong separator
    // count, a missing value does not stop the checks. The second line keeps the default box
    // number and so meets the one registered above.
    Ler({LinhaCsv({{0, ""}, {1, "99"}, {2, "00000000"}, {3, ""}, {4, "000000"}, {7, ""}, {8, "000000"}}),
         LinhaCsv({{4, "0,000"}})});
    std::vector<std::string> achados;
    for (const auto& i : lista.Itens)
        achados.push_back(std::to_string(i.Linha) + "|" + i.Posicao + "|" + i.Conteudo + "|" + i.Erro);
    EXPECT_EQ(achados,
              (std::vector<std::string>{
                  "0|Número Caixa||Número da Caixa não informado",
                  "0|Cód. Produto|99|" + MensagemProdutoNaoConfigurado("99", 0),
                  "0|Data Produção|00000000|Data Produção não informado",
                  "0|Data Validade||Data Validade não informada",
                  "0|Peso Líquido|000000|Peso Líquido não informado",
                  "0|Peso Bruto||Peso Bruto não informado",
                  "0|Quantidade Peças|000000|Quantidade não informada ou deve ser maior do que ZERO",
                  "1|Número Caixa|0000000301|A Caixa número (0000000301) já foi importada no arquivo (antes.csv)",
              }))
        << "a net weight of 0,000 is given";
    // An empty tare is no finding of the content checks; it fails later, when the text is
    // converted to a number.
    EXPECT_EQ(Ler({LinhaCsv({{5, ""}})}).Falha.value_or(""),
              "Linha 0 (Emb. Primária): '' is not a valid floating point value");
}

TEST_F(LayoutCsvTest, TareRule) {
    // With both tares zero, the weights are compared as text and as value: 21,5 against 21,50 is
    // the same weight in different texts and is reported, while identical texts pass.
    const struct {
        const char* name;
        const char *interna, *externa, *bruto, *liquido;
        bool reportado;
    } cases[] = {
        {"tares given", "0,1", "0", "22", "21", false},
        {"zero tares, gross above net", "0", "0", "22", "21", false},
        {"zero tares, same texts", "0", "0", "21,5", "21,5", false},
        {"zero tares, same weight written differently", "0", "0,0", "21,5", "21,50", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({LinhaCsv({{5, c.interna}, {6, c.externa}, {7, c.bruto}, {4, c.liquido}})});
        EXPECT_EQ(r.Falha.has_value(), c.reportado);
        if (!c.reportado) continue;
        ASSERT_EQ(lista.Itens.size(), 1u);
        EXPECT_EQ(lista.Itens[0].Posicao, "Emb. Primária e Emb. Secundária");
        // The two tare texts, "0" and "0,0", joined by the letter e.
        EXPECT_EQ(lista.Itens[0].Conteudo, "0e0,0");
        EXPECT_EQ(lista.Itens[0].Erro, "Soma de Tara Embalagem com Tara Total ficando zerada");
    }
}

TEST(SplittingALine, LocalizaSeparadorExtraiCampoCampoCsv) {
    EXPECT_GT(LocalizaSeparador(2, "a;b;c", ";"), 0);
    EXPECT_EQ(LocalizaSeparador(3, "a;b;c", ";"), 0);
    EXPECT_GT(LocalizaSeparador(0, "a;b", ";"), 0) << "0 counts as 1";
    EXPECT_EQ(LocalizaSeparador(-1, "a;b", ";"), 0);
    // In UTF-8 the semicolon is the sixth byte, but the fourth character.
    EXPECT_EQ(LocalizaSeparador(1, "ção;x", ";"), 4) << "counted in characters";
    // A number past the last field yields the last one (9 of "a;b" is "b"), 0 yields the first,
    // and text without a separator is returned whole.
    const struct {
        int n;
        const char *texto, *campo;
    } cases[] = {{1, "a;b;c", "a"}, {2, "a;b;c", "b"}, {3, "a;b;c", "c"}, {0, "a;b", "a"},  {9, "a;b", "b"},
                 {2, "a;;c", ""},   {1, ";b", ""},     {3, "a;b;", ""},   {1, "abc", "abc"}};
    for (const auto& c : cases) EXPECT_EQ(ExtraiCampo(c.n, c.texto, ";"), c.campo) << c.n << " of " << c.texto;
    EXPECT_EQ(CampoCsv(clcCodigoSif, "1;2;3;4;5;6;7;8;9;10"), "10");
    // A value outside the enumeration falls back to the first field.
    EXPECT_EQ(CampoCsv(static_cast<CampoLayoutCsv>(42), "1;2"), "1");
}

}  // namespace
