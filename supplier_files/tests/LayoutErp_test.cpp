/*
 * Runs fixed-position lines through ImportarLayoutErp, where the length of a line decides which
 * blocks of fields are read. The kCampos table describes a good line, LinhaErp cuts it to a length
 * with some fields replaced, and Ler returns the stored items and the failure. Findings of the
 * content checks gather in lista, whereas a failed conversion ends the reading with a message of
 * its own and leaves lista empty. SetUp adds the supplier, species and age mappings that the
 * slaughter block is checked against.
 */
#include "supplier_files/LayoutErp.h"

#include "supplier_files/tests/leitura_fixture.h"

namespace {

// Each entry gives the first and last position, counted from 1 and inclusive, a good value, the
// text that counts as missing and the message for it. Entries with nullptr have no such check.
// Weights, tares and quantity carry three implied decimals: 021358 is 21.358 and 002000 is 2. The
// CNPJ is 14 wide but its missing text has nine zeros, which matters in the mapping test.
const std::vector<CampoPosicional> kCampos = {
    {4, 6, "001", "", "Série Nota não informado"},
    {7, 15, "000012345", "000000000", "Número Documento não informado"},
    {19, 24, "000007", nullptr, nullptr},
    {37, 48, "00123", "000000000000", "Código do Produto não informado"},
    {53, 60, "01122025", "00000000", "Data Produção não informado"},
    {61, 68, "01032026", "00000000", "Data Validade não informada"},
    {85, 90, "021358", "000000", "Peso Líquido não informado"},
    {91, 96, "000100", nullptr, nullptr},
    {97, 102, "000500", nullptr, nullptr},
    {150, 155, "022000", nullptr, nullptr},
    {175, 180, "002000", "000000", "Quantidade não informada ou deve ser maior do que ZERO"},
    {182, 206, "0000000001", "0000000000", "Número da Caixa não informado"},
    {377, 377, "1", "0", "Banda não informada"},
    {378, 381, "0042", "0000", "Sequência de Abate não informada"},
    {382, 389, "28112025", "00000000", "Data de Abate não informada"},
    {390, 398, "000000001", "000000000", "Id Espécie Animal não informado"},
    {399, 399, "M", "0", "Sexo não informado"},
    {400, 408, "000000002", "000000000", "Idade do Animal não informada"},
    {409, 424, "DIA0000000000001", "0000000000000000", "D.I.A. do Animal não informado"},
    {425, 433, "000000077", "000000000", "ID Registro Abate não informado"},
    {434, 447, "12345678000195", "000000000", "CNPJ do Fornecedor não informado"},
};

// Replacements are keyed by the first position of a field. The length selects the blocks: 206 ends
// with the box number field, 376 takes in the packing date, SIF and pallet block, and 447 adds the
// slaughter block.
std::string LinhaErp(int tamanho, const std::map<int, std::string>& trocas = {}) {
    return LinhaPosicional(kCampos, tamanho, trocas);
}

struct LayoutErpTest : LeituraTest {
    // Both suppliers are registered, but species and age are mapped for the first alone: origin
    // species 1 to 10 and origin age 2 to 20. The default line uses exactly these codes, so it
    // passes, while a line with the second CNPJ finds its supplier and then fails both mappings.
    void SetUp() override {
        LeituraTest::SetUp();
        fresh.Exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, CGC) VALUES (100, '12345678000195')");
        fresh.Exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, CGC) VALUES (101, '99999999000199')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.FORNECEDOR_INTEGRACAO (ID_FORNECEDOR_INTEGRACAO, CNPJ) VALUES (1, "
            "'12345678000195')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.FORNECEDOR_INTEGRACAO (ID_FORNECEDOR_INTEGRACAO, CNPJ) VALUES (2, "
            "'99999999000199')");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.ESPECIE_GADO_INTEGRA (ID_ESPECIE_GADO_INTEGRA, ID_FORNECEDOR_INTEGRACAO, CNPJ, "
            "ID_ESPECIE_GADO_ORIGEM, ID_ESPECIE_GADO) VALUES (1, 1, '12345678000195', 1, 10)");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.IDADE_INTEGRA (ID_IDADE_INTEGRA, ID_FORNECEDOR_INTEGRACAO, CNPJ, "
            "ID_IDADE_ORIGEM, ID_IDADE) VALUES (1, 1, '12345678000195', 2, 20)");
    }
    Resultado Ler(const std::vector<std::string>& linhas, const std::string& nome = "erp.txt") {
        return LeituraTest::Ler(ImportarLayoutErp, linhas, nome);
    }
};

TEST_F(LayoutErpTest, LineLengths) {
    const std::string curta = LinhaErp(191);
    // The limits follow from the positions. The box number starts at 182 and has ten digits, so
    // 191 is the shortest line that holds it whole and 190 loses a digit. The slaughter block
    // begins at 377 and ends at 447. A line that is too short stops the reading with its own
    // message; one that is too long becomes a finding and gets the general refusal.
    const struct {
        const char* name;
        std::string linha;
        const char* falha;  // nullptr: read
        bool abate;
    } cases[] = {
        {"190 stops the reading", LinhaErp(190),
         "Não possui a quantidade mínima de caracteres necessários.\rLinha 1 (1 a 206)", false},
        {"191 ends on the box number", LinhaErp(191), nullptr, false},
        {"300 is read without the slaughter block", LinhaErp(300), nullptr, false},
        {"376 is read", LinhaErp(376), nullptr, false},
        {"447 reads the slaughter block", LinhaErp(447), nullptr, true},
        {"448 is one inconsistency", LinhaErp(447) + "X",
         "Existem inconsistências no arquivo. Por favor verifique.\rProcessamento Cancelado !", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({c.linha});
        if (c.falha) {
            EXPECT_EQ(r.Falha.value_or(""), c.falha);
            ASSERT_EQ(lista.Itens.size(), 1u);
            EXPECT_EQ(lista.Itens[0].Linha, 1);
            continue;
        }
        ASSERT_FALSE(r.Falha) << *r.Falha;
        ASSERT_EQ(r.Itens.size(), 1u);
        // Without the slaughter block the columns are left out of the item altogether, not stored
        // as null.
        EXPECT_EQ(TemColuna(r.Itens[0], "BANDA"), c.abate);
        EXPECT_EQ(TemColuna(r.Itens[0], "CNPJ_FORNECEDOR"), c.abate);
    }
    // These lines look at what the last case left in lista, so the 448 case must stay at the end
    // of the table.
    EXPECT_EQ(lista.Itens[0].Posicao, "1 a 447");
    EXPECT_EQ(lista.Itens[0].Erro, "Não possui a quantidade máxima de caracteres permitidos.");
}

TEST_F(LayoutErpTest, EveryMissingFieldIsReportedWithItsPositionAndTheFileIsRefused) {
    // The full length of 447 is needed here, since the slaughter fields are not read from shorter
    // lines and their absence would go unreported.
    EsperaCamposAusentes(ImportarLayoutErp, kCampos, 447, "erp.txt");
}

TEST_F(LayoutErpTest, StoredRowOfEachLength) {
    const Resultado base = Ler({LinhaErp(206)});
    ASSERT_FALSE(base.Falha) << *base.Falha;
    const TItemImportado& b = base.Itens[0];
    EXPECT_EQ(Coluna(b, "CODIGO_PRODUTO_ARQUIVO").AsString(), "00123");
    EXPECT_EQ(Coluna(b, "SEQUENCIAL_PRODUTO").AsDouble(), 501);
    EXPECT_EQ(Coluna(b, "SEQUENCIA_PESAGEM").AsDouble(), 7);
    EXPECT_EQ(Coluna(b, "NUMERO_CAIXA").AsString(), "0000000001");
    EXPECT_EQ(Coluna(b, "DATA_PRODUCAO").AsDateTime().Val, Dia(1, 12, 2025).Val);
    EXPECT_EQ(Coluna(b, "DATA_VALIDADE").AsDateTime().Val, Dia(1, 3, 2026).Val);
    // Three implied decimals: 002000 becomes 2, 022000 becomes 22 and 021358 becomes 21.358.
    EXPECT_DOUBLE_EQ(Coluna(b, "QUANTIDADE").AsDouble(), 2);
    EXPECT_DOUBLE_EQ(Coluna(b, "PESO_BRUTO").AsDouble(), 22);
    EXPECT_DOUBLE_EQ(Coluna(b, "PESO_LIQUIDO").AsDouble(), 21.358);
    EXPECT_DOUBLE_EQ(Coluna(b, "TARA_INTERNA").AsDouble(), 0.1);
    EXPECT_DOUBLE_EQ(Coluna(b, "TARA_EXTERNA").AsDouble(), 0.5);
    // Inner tare 000100 plus outer tare 000500, that is 0.1 plus 0.5.
    EXPECT_DOUBLE_EQ(Coluna(b, "TARA_TOTAL").AsDouble(), 0.6);
    EXPECT_EQ(Coluna(b, "SERIE").AsDouble(), 1);
    EXPECT_EQ(Coluna(b, "NUMERO_DOCUMENTO").AsDouble(), 12345);
    // SIF is stored as null when the line ends before it, whereas the pallet and slaughter columns
    // checked next are missing from the item.
    EXPECT_TRUE(Coluna(b, "CODIGO_SIF").IsNull());
    for (const char* ausente : {"ID_PALLET", "TARA_PALLET", "DATA_ABATE", "BANDA"}) EXPECT_FALSE(TemColuna(b, ausente));

    // 376: packing date, SIF and the pallet block; a tare of zeros or blanks is not given, and the
    // pallet tares stay as written.
    const Resultado palete = Ler({LinhaErp(376, {{321, "30112025"},
                                                 {329, "SIF1"},
                                                 {333, "00000000000000000007"},
                                                 {353, "000025"},
                                                 {359, "000000"},
                                                 {371, "000003"}})});
    ASSERT_FALSE(palete.Falha) << *palete.Falha;
    const TItemImportado& p = palete.Itens[0];
    // At this length the slaughter date column is filled from the packing date at position 321.
    EXPECT_EQ(Coluna(p, "DATA_ABATE").AsDateTime().Val, Dia(30, 11, 2025).Val);
    EXPECT_EQ(Coluna(p, "CODIGO_SIF").AsString(), "SIF1");
    EXPECT_EQ(Coluna(p, "ID_PALLET").AsDouble(), 7);
    // No implied decimals here: 000025 is stored as 25, while a box tare of 000100 is stored as
    // 0.1.
    EXPECT_EQ(Coluna(p, "TARA_PALLET").AsDouble(), 25);
    // Positions 359 to 364 hold zeros and 365 to 370 were left blank; either way the column is
    // dropped.
    EXPECT_FALSE(TemColuna(p, "TARA_RACK"));
    EXPECT_FALSE(TemColuna(p, "TARA_STRECH"));
    EXPECT_EQ(Coluna(p, "TARA_CANTONEIRA").AsDouble(), 3);

    // Blanks where the packing date and the pallet block would be are not given either.
    const Resultado vazio = Ler({LinhaErp(376, {{321, "00000000"}})});
    ASSERT_FALSE(vazio.Falha) << *vazio.Falha;
    EXPECT_FALSE(TemColuna(vazio.Itens[0], "DATA_ABATE"));
    EXPECT_FALSE(TemColuna(vazio.Itens[0], "ID_PALLET"));

    const Resultado abate = Ler({LinhaErp(447)});
    ASSERT_FALSE(abate.Falha) << *abate.Falha;
    const TItemImportado& a = abate.Itens[0];
    EXPECT_EQ(Coluna(a, "BANDA").AsDouble(), 1);
    EXPECT_EQ(Coluna(a, "SEQUENCIA_ABATE").AsDouble(), 42);
    // With the slaughter block present the date comes from positions 382 to 389.
    EXPECT_EQ(Coluna(a, "DATA_ABATE").AsDateTime().Val, Dia(28, 11, 2025).Val);
    // The item keeps the supplier's own codes, species 1 here and age 2 below, not the 10 and 20
    // they are mapped to.
    EXPECT_EQ(Coluna(a, "ID_ESPECIE").AsDouble(), 1);
    EXPECT_EQ(Coluna(a, "SEXO").AsString(), "M");
    EXPECT_EQ(Coluna(a, "ID_IDADE").AsDouble(), 2);
    EXPECT_EQ(Coluna(a, "DIA").AsString(), "DIA0000000000001");
    EXPECT_EQ(Coluna(a, "ID_REGISTRO_ABATE").AsDouble(), 77);
    EXPECT_EQ(Coluna(a, "CNPJ_FORNECEDOR").AsString(), "12345678000195");
}

TEST_F(LayoutErpTest, TareRule) {
    // The reported case needs both tares zero and the same weight in two spellings: "053500" and "
    // 53500" are both 53.5 but differ as text. Identical texts are accepted even though they leave
    // no tare at all.
    const struct {
        const char* name;
        const char *interna, *externa, *bruto, *liquido;
        bool reportado;
    } cases[] = {
        {"tares given", "000100", "000000", "022000", "021358", false},
        {"zero tares, gross above net", "000000", "000000", "022000", "021358", false},
        {"zero tares, equal texts", "000000", "000000", "021358", "021358", false},
        {"zero tares, same weight written differently", "000000", "000000", "053500", " 53500", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({LinhaErp(206, {{91, c.interna}, {97, c.externa}, {150, c.bruto}, {85, c.liquido}})});
        EXPECT_EQ(r.Falha.has_value(), c.reportado);
        if (!c.reportado) {
            ASSERT_EQ(r.Itens.size(), 1u);
            continue;
        }
        ASSERT_EQ(lista.Itens.size(), 1u);
        EXPECT_EQ(lista.Itens[0].Posicao, "91 a 96 e 97 a 102");
        // The position names both tare fields, and the content joins their texts with the letter
        // e.
        EXPECT_EQ(lista.Itens[0].Conteudo, "000000e000000");
        EXPECT_EQ(lista.Itens[0].Erro, "Soma de Tara Embalagem com Tara Total ficando zerada");
    }
    // The accepted case with equal texts is stored with a total tare of zero.
    const Resultado r = Ler({LinhaErp(206, {{91, "000000"}, {97, "000000"}, {150, "021358"}, {85, "021358"}})});
    EXPECT_EQ(Coluna(r.Itens.at(0), "TARA_TOTAL").AsDouble(), 0);
}

TEST_F(LayoutErpTest, MappingsAreRememberedPerCnpjAndCode) {
    // Species 5 is mapped for no one; the second supplier maps nothing.
    const std::string outro = "99999999000199";
    const Resultado r = Ler({
        LinhaErp(447, {{390, "000000005"}}),                // 1: species looked up, not found
        LinhaErp(447, {{390, "000000005"}}),                // 2: same CNPJ and species: not again
        LinhaErp(447, {{390, "000000001"}}),                // 3: another species: found
        LinhaErp(447, {{390, "000000005"}}),                // 4: back to 5: looked up again
        LinhaErp(447, {{390, "000000005"}, {434, outro}}),  // 5: another CNPJ: species and age again
        LinhaErp(447, {{434, "00000000000000"}}),           // 6: fourteen zeros count as given
    });
    ASSERT_TRUE(r.Falha);
    std::vector<std::string> achados;
    for (const auto& i : lista.Itens) achados.push_back(std::to_string(i.Linha) + " " + i.Posicao + " " + i.Conteudo);
    EXPECT_EQ(achados,
              (std::vector<std::string>{"1 390 a 398 000000005", "4 390 a 398 000000005", "5 390 a 398 000000005",
                                        "5 400 a 408 000000002", "6 434 a 447 00000000000000", "6 390 a 398 000000001",
                                        "6 400 a 408 000000002"}));
    EXPECT_EQ(lista.Itens[0].Erro,
              "Espécie não parametrizada em Fornecedor Integração - Ex_F_FornecedorIntegracao - Tolbrine.Dll");
    EXPECT_EQ(lista.Itens[3].Erro,
              "Idade  não parametrizada em Fornecedor Integração - Ex_F_FornecedorIntegracao - Tolbrine.Dll");
    EXPECT_EQ(lista.Itens[4].Erro,
              "Fornecedor não localizado em Fornecedor Integração - Ex_F_FornecedorIntegracao - Tolbrine.Dll");
}

TEST_F(LayoutErpTest, BoxAndProductChecks) {
    verificacoes.CaixasGravadas["0000000001"] = "anterior.txt";
    // Each line trips one check: the first repeats a box already stored from another file, the
    // second has an unknown product and a new box number.
    const Resultado r = Ler({LinhaErp(206), LinhaErp(206, {{37, "99999"}, {182, "0000000002"}})});
    ASSERT_TRUE(r.Falha);
    ASSERT_EQ(lista.Itens.size(), 2u);
    EXPECT_EQ(lista.Itens[0].Posicao, "182 a 206");
    EXPECT_EQ(lista.Itens[0].Erro, "A Caixa número (0000000001) já foi importada no arquivo (anterior.txt)");
    EXPECT_EQ(lista.Itens[1].Linha, 2);
    EXPECT_EQ(lista.Itens[1].Posicao, "37 a 48");
    EXPECT_EQ(lista.Itens[1].Erro, MensagemProdutoNaoConfigurado("99999", 2));
    // The box was looked up among the boxes of all suppliers, not just those of the one being
    // imported.
    EXPECT_EQ(verificacoes.Escopos.at(0), TEscopoCaixa::TodosFornecedores);
}

TEST_F(LayoutErpTest, ConversionFailuresNameLineAndPosition) {
    // Fields are trimmed before conversion, so a blank tare is quoted as ''. A comma is refused
    // because the decimals are implied by position. The pallet number has room for 20 digits, but
    // a double is sure to keep only 15 significant decimal digits, so a longer number is refused
    // instead of being rounded.
    const struct {
        const char* name;
        std::map<int, std::string> trocas;
        std::string falha;
    } cases[] = {
        {"impossible date", {{53, "31022025"}}, "Linha 2 (53 a 60): '31022025' is not a valid date"},
        {"letters in a number", {{19, "00A001"}}, "Linha 2 (19 a 24): '00A001' is not a valid floating point value"},
        {"a signed number", {{19, "-00001"}}, "Linha 2 (19 a 24): '-00001' is not a valid floating point value"},
        {"a decimal comma in a number",
         {{85, "0021,5"}},
         "Linha 2 (85 a 90): '0021,5' is not a valid floating point value"},
        {"blank tare", {{91, "      "}}, "Linha 2 (91 a 96): '' is not a valid floating point value"},
        {"more than 15 digits",
         {{333, "12345678901234567890"}},
         "Linha 2 (333 a 352): '12345678901234567890' has more than 15 significant digits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = Ler({LinhaErp(376), LinhaErp(376, c.trocas)});
        EXPECT_EQ(r.Falha.value_or(""), c.falha);
        EXPECT_TRUE(lista.Itens.empty());
    }
}

TEST_F(LayoutErpTest, FrameFailures) {
    EXPECT_EQ(Ler({LinhaErp(206)}, "erp.csv").Falha.value_or(""), "Extensão de arquivo inválida!");
    EXPECT_EQ(Ler({}).Falha.value_or(""), "ERRO! O arquivo está vazio. Por favor verifique.");
    verificacoes.Produtos.erase("00123");
    // The content pass found the product; the store pass no longer does.
    struct Some : VerificacoesMemoria {
        // Counts the lookups: the first, from the content pass, finds the product, and the second,
        // from the store pass, does not.
        int chamadas = 0;
        std::optional<double> ProdutoFornecedor(const std::string&) override {
            return ++chamadas == 1 ? std::optional<double>(1) : std::nullopt;
        }
    } muda;
    // The context is filled in by hand so that muda takes the place of the fixture's checks.
    TContextoLeitura c;
    c.NomeArquivo = "erp.txt";
    c.Linhas = {LinhaErp(206)};
    c.Verificacoes = &muda;
    c.Consultas = &consultas;
    c.Inconsistencias = &lista;
    try {
        ImportarLayoutErp(c);
        // Reached only if the import returns normally, which would mean the lost product went
        // unnoticed.
        ADD_FAILURE();
    } catch (const ELeituraArquivo& e) {
        EXPECT_EQ(e.Message, MensagemProdutoNaoConfigurado("00123", 1));
    }
}

}  // namespace
