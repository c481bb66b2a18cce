#include "supplier_files/LayoutTxt251.h"

#include "supplier_files/tests/leitura_fixture.h"

namespace {

const std::vector<CampoPosicional> kCampos = {
    {4, 6, "001", "", "Série Nota não informado"},
    {7, 12, "012345", "000000", "Número Documento não informado"},
    {34, 45, "00123", "000000000000", "Código do Produto não informado"},
    {50, 57, "01122025", "00000000", "Data Produção não informado"},
    {58, 65, "01032026", "00000000", "Data Validade não informada"},
    {82, 87, "053500", "000000", "Peso Líquido não informado"},
    {88, 93, "000100", nullptr, nullptr},
    {94, 99, "001000", nullptr, nullptr},
    {138, 140, "002", "000", "Quantidade não informada ou deve ser maior do que ZERO"},
    {179, 203, "000000000123", "000000000000", "Número da Caixa não informado"},
};

std::string Linha251(const std::map<int, std::string>& trocas = {}, int tamanho = 251) {
    return LinhaPosicional(kCampos, tamanho, trocas);
}

struct LayoutTxt251Test : LeituraTest {
    Resultado Ler(const std::vector<std::string>& linhas) {
        return LeituraTest::Ler(ImportarLayoutTxt251, linhas, "f251.txt");
    }
};

TEST_F(LayoutTxt251Test, StoredRow) {
    const Resultado r = Ler({Linha251()});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    const TItemImportado& i = r.Itens.at(0);
    EXPECT_EQ(Coluna(i, "NUMERO_CAIXA").AsString(), "123");
    EXPECT_EQ(Coluna(i, "QUANTIDADE").AsDouble(), 2) << "a plain count";
    EXPECT_DOUBLE_EQ(Coluna(i, "PESO_LIQUIDO").AsDouble(), 53.5);
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_INTERNA").AsDouble(), 0.1);
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_EXTERNA").AsDouble(), 1);
    EXPECT_DOUBLE_EQ(Coluna(i, "TARA_TOTAL").AsDouble(), 1.1);
    EXPECT_EQ(Coluna(i, "SERIE").AsDouble(), 1);
    EXPECT_EQ(Coluna(i, "NUMERO_DOCUMENTO").AsDouble(), 12345);
    EXPECT_EQ(Coluna(i, "DATA_VALIDADE").AsDateTime().Val, Dia(1, 3, 2026).Val);
    for (const char* ausente : {"PESO_BRUTO", "SEQUENCIA_PESAGEM", "CODIGO_SIF"}) EXPECT_FALSE(TemColuna(i, ausente));
    EXPECT_EQ(Coluna(Ler({Linha251({{4, "000"}})}).Itens.at(0), "SERIE").AsDouble(), 0) << "no zero test";
    EXPECT_EQ(Coluna(Ler({Linha251({{179, "00000000000"}})}).Itens.at(0), "NUMERO_CAIXA").AsString(), "00000000000")
        << "zeros of another length are a box number";
}

TEST_F(LayoutTxt251Test, Lengths) {
    const struct {
        const char* name;
        std::string linha;
        const char* falha;
    } cases[] = {
        {"251 ending in a blank", Linha251(), nullptr},
        {"blanks past 251", Linha251() + "   ", nullptr},
        {"250", Linha251({}, 250), "Não possui a quantidade mínima de caracteres necessários.\rLinha 1 (1 a 251)"},
        {"252", Linha251({}, 251) + "X", "Excedeu a quantidade máxima de caracteres permitidos.\rLinha 1 (1 a 251)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({c.linha});
        EXPECT_EQ(r.Falha.value_or(""), c.falha ? c.falha : "");
    }
    // A leading blank is a character of the line: the fields stay where they are.
    const Resultado r = Ler({Linha251({{1, " "}})});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    EXPECT_EQ(Coluna(r.Itens.at(0), "NUMERO_DOCUMENTO").AsDouble(), 12345);
}

TEST_F(LayoutTxt251Test, MissingFields) {
    EsperaCamposAusentes(ImportarLayoutTxt251, kCampos, 251, "f251.txt");
}

TEST_F(LayoutTxt251Test, TaresAndBoxZeros) {
    Ler({Linha251({{88, "000000"}, {94, "000000"}, {82, "000000"}})});
    ASSERT_EQ(lista.Itens.size(), 2u);
    EXPECT_EQ(lista.Itens[0].Erro, "Peso Líquido não informado");
    EXPECT_EQ(lista.Itens[1].Posicao, "88 a 93 e 94 a 99");
    EXPECT_EQ(lista.Itens[1].Conteudo, "000000e000000");
    EXPECT_EQ(lista.Itens[1].Erro, "Soma de Tara Embalagem com Tara Total ficando zerada");
    EXPECT_FALSE(Ler({Linha251({{88, "000000"}, {94, "000000"}})}).Falha) << "the net weight stands for the tares";
    EXPECT_EQ(Ler({Linha251({{94, "      "}})}).Falha.value_or(""),
              "Linha 1 (94 a 99): '' is not a valid floating point value");

    verificacoes.CaixasGravadas["123"] = "antes.txt";
    Ler({Linha251()});
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Conteudo, "000000000123");
    EXPECT_EQ(lista.Itens[0].Erro, "A Caixa número (000000000123) já foi importada no arquivo (antes.txt)");
}

TEST(RemoveZerosEsquerda, Cases) {
    const struct {
        const char *in, *out;
    } cases[] = {{"000123", "123"}, {"0000", "0000"}, {"", ""}, {"1020", "1020"}, {"0 1", " 1"}};
    for (const auto& c : cases) EXPECT_EQ(RemoveZerosEsquerda(c.in), c.out) << c.in;
}

}  // namespace
