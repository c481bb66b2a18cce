/*
 * Runs fixed-position lines of at least 218 characters through ImportarLayoutTxt218. Linha218
 * builds a good line from the kCampos table, Ler returns the stored items and the failure, and
 * findings are read from lista afterwards. The layout has no tare, quantity or sequence field, so
 * the tests also pin down how those columns are derived.
 */
#include "supplier_files/LayoutTxt218.h"

#include "supplier_files/tests/leitura_fixture.h"

namespace {

// Weights are five digits with three implied decimals, so 21358 is 21.358. A field is missing when
// it holds the zeros in the fourth column.
const std::vector<CampoPosicional> kCampos = {
    {5, 14, "0000000101", "0000000000", "Código de Barras (Número da Caixa) não informado"},
    {48, 52, "00123", "00000", "Código do Produto não informado"},
    {158, 162, "21358", "00000", "Peso Líquido não informado"},
    {168, 172, "22000", "00000", "Peso Bruto não informado"},
    {173, 180, "01122020", "00000000", "Data de Fabricação (Produção) não informada"},
    {181, 188, "01032021", "00000000", "Data Validade não informada"},
};

// 218 is the shortest accepted length. Longer lines are read as well, as the 300-character line in
// the first test shows.
std::string Linha218(const std::map<int, std::string>& trocas = {}, int tamanho = 218) {
    return LinhaPosicional(kCampos, tamanho, trocas);
}

struct LayoutTxt218Test : LeituraTest {
    Resultado Ler(const std::vector<std::string>& linhas) {
        return LeituraTest::Ler(ImportarLayoutTxt218, linhas, "f218.TXT");
    }
};

TEST_F(LayoutTxt218Test, StoredRowsCarryTheHeadersDocumentAndTheLineAsSequence) {
    const Resultado r = Ler({Linha218(), Linha218({{5, "0000000102"}}), Linha218({{5, "0"}}, 300)});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    ASSERT_EQ(r.Itens.size(), 3u);
    const TItemImportado& i = r.Itens[0];
    EXPECT_EQ(Coluna(i, "NUMERO_CAIXA").AsString(), "0000000101");
    EXPECT_EQ(Coluna(i, "SEQUENCIAL_PRODUTO").AsDouble(), 501);
    EXPECT_DOUBLE_EQ(Coluna(i, "PESO_LIQUIDO").AsDouble(), 21.358);
    EXPECT_DOUBLE_EQ(Coluna(i, "PESO_BRUTO").AsDouble(), 22);
    // Derived as gross less net, 22.000 - 21.358 = 0.642. All of it goes to the outer tare, and
    // the inner tare stays 0.
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_EXTERNA").AsDouble(), 0.642);
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_TOTAL").AsDouble(), 0.642);
    EXPECT_EQ(Coluna(i, "TARA_INTERNA").AsDouble(), 0);
    // The line gives no quantity; one box counts as one.
    EXPECT_EQ(Coluna(i, "QUANTIDADE").AsDouble(), 1);
    EXPECT_EQ(Coluna(i, "DATA_PRODUCAO").AsDateTime().Val, Dia(1, 12, 2020).Val);
    // Neither the document number nor the series is in the line built above; both come from the
    // import's header data.
    EXPECT_EQ(Coluna(i, "NUMERO_DOCUMENTO").AsDouble(), 4321);
    EXPECT_EQ(Coluna(i, "SERIE").AsDouble(), 2);
    // The weighing sequence is the line number, counted from 1.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(Coluna(r.Itens[n], "SEQUENCIA_PESAGEM").AsDouble(), n + 1);
    EXPECT_EQ(Coluna(r.Itens[2], "NUMERO_CAIXA").AsString(), "0") << "one zero is a box number";
}

TEST_F(LayoutTxt218Test, LengthsAndMissingFields) {
    EXPECT_EQ(Ler({Linha218(), Linha218({}, 217), ""}).Falha.value_or(""),
              "Não possui a quantidade mínima de caracteres necessários.\rLinha 2 (1 a 218)");
    ASSERT_EQ(lista.Itens.size(), 1u) << "later lines are not examined";
    EXPECT_EQ(Ler({Linha218(), ""}).Falha.value_or(""),
              "Não possui a quantidade mínima de caracteres necessários.\rLinha 2 (1 a 218)")
        << "an empty last line";
    EsperaCamposAusentes(ImportarLayoutTxt218, kCampos, 218, "f218.TXT", true);
}

TEST_F(LayoutTxt218Test, Weights) {
    // Net above gross is a finding and gets the general refusal, while text that is no whole
    // number fails in conversion and names its line and position. Equal weights are accepted.
    const struct {
        const char* name;
        const char *liquido, *bruto;
        const char* falha;  // nullptr: read
    } cases[] = {
        {"net above gross", "22000", "21358", kInconsistenciasPadrao},
        {"equal weights", "21358", "21358", nullptr},
        {"not a whole number", "21,35", "22000", "Linha 1 (158 a 162): '21,35' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({Linha218({{158, c.liquido}, {168, c.bruto}})});
        EXPECT_EQ(r.Falha.value_or(""), c.falha ? c.falha : "");
    }
    const Resultado r = Ler({Linha218({{158, "22000"}, {168, "21358"}})});
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Posicao, "158 a 162 e 168 a 172");
    // Only the gross weight is quoted, although the position names both fields.
    EXPECT_EQ(lista.Itens[0].Conteudo, "21358");
    EXPECT_EQ(lista.Itens[0].Erro, "Peso Liquido maior que o Peso Bruto");
    // Equal weights leave a total tare of exactly 0.
    EXPECT_EQ(Coluna(Ler({Linha218({{158, "21358"}, {168, "21358"}})}).Itens.at(0), "TARA_TOTAL").AsDouble(), 0);
}

// A number of the layout holds digits, and a date fills its eight positions with a four-digit year; the
// message quotes the file's own text.
TEST_F(LayoutTxt218Test, NumbersAndDatesMustFillTheirFields) {
    // Outer blanks are trimmed first: "  500" is read as a weight, while "0112202 " shrinks to
    // seven characters and no longer fills its eight positions. The sign is refused even where the
    // digits would convert.
    const struct {
        const char* name;
        std::map<int, std::string> trocas;
        const char* falha;  // nullptr: read
    } cases[] = {
        {"a signed net weight", {{158, "-1000"}}, "Linha 2 (158 a 162): '-1000' is not a valid integer value"},
        {"a signed gross weight", {{168, "-0500"}}, "Linha 2 (168 a 172): '-0500' is not a valid integer value"},
        {"a weight padded with blanks", {{158, "  500"}}, nullptr},
        {"an impossible date", {{173, "31022020"}}, "Linha 2 (173 a 180): '31022020' is not a valid date"},
        {"a date short of its field", {{173, "011225  "}}, "Linha 2 (173 a 180): '011225' is not a valid date"},
        {"a three-digit year", {{181, "0112202 "}}, "Linha 2 (181 a 188): '0112202' is not a valid date"},
        {"a blank inside a date", {{181, "01 12021"}}, "Linha 2 (181 a 188): '01 12021' is not a valid date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({Linha218(), Linha218(c.trocas)});
        EXPECT_EQ(r.Falha.value_or(""), c.falha ? c.falha : "");
        // A failed conversion shows up in the failure text alone and leaves no entry in the list.
        EXPECT_TRUE(lista.Itens.empty());
    }
}

TEST_F(LayoutTxt218Test, ABoxTwiceInTheFileIsLeftToTheFrame) {
    verificacoes.CaixasGravadas["0000000101"] = "outro.txt";
    const Resultado r = Ler({Linha218({{5, "0000000102"}}), Linha218({{5, "0000000102"}}), Linha218()});
    ASSERT_TRUE(r.Falha);
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Linha, 3);
    EXPECT_EQ(lista.Itens[0].Conteudo, "0000000101");
}

}  // namespace
