#include "supplier_files/LayoutConfigurado.h"

#include <functional>

#include "supplier_files/tests/leitura_fixture.h"

namespace {

struct LayoutConfiguradoTest : LeituraTest {
    Resultado LerLayout(Leitor leitor, int layout, const std::vector<std::string>& linhas,
                        const std::string& nome = "f.txt") {
        return Ler(leitor, linhas, nome, layout);
    }
    Resultado LerJson(int layout, const std::string& texto, const std::string& nome = "f.json") {
        return Ler(ImportarLayoutJson, {}, nome, layout, texto);
    }
};

const Campos kPadrao = {{"NUMERO_CAIXA", "XXXXXXXXXX"},
                        {"CODIGO_PRODUTO", "XXXXXX"},
                        {"DATA_PRODUCAO", "DDMMYYYY"},
                        {"PESO", "999999,99"},
                        {"QTDE_PC_CX", "999"}};

TEST_F(LayoutConfiguradoTest, FieldQueryMapsCodesAndDerivesMaskQuantities) {
    const int id = Layout("F", {{"PESO", "999999,99"},
                                {"DATA_PRODUCAO", "DD/MM/YYYY"},
                                {"HORA_GERACAO_VOLUME", "HH24:MI:SS"},
                                {"NAO_EXISTE", "XX"},
                                {"TARA_CAIXA", "99999.999"},
                                {"BRANCOS", "XXX"},
                                {"QTDE_PC_CX", "999"},
                                {"CODIGO_PRODUTO", ""},
                                {"SEXO", "FM999,999.999"},
                                {"PESO", "HH24MI"}});
    const auto campos = consultas.CamposLayout(id);
    std::vector<std::string> linhas;
    for (const auto& c : campos)
        linhas.push_back(c.CampoLayout + " " + c.CampoTabela + " " + std::to_string(c.Ordem) + " " +
                         std::to_string(c.Tamanho) + " " + std::to_string(c.QtdeFixo) + " " + c.TipoFormato + " " +
                         std::to_string(c.QtdCampo) + " " + c.FormatoLayout);
    EXPECT_EQ(linhas, (std::vector<std::string>{
                          "PESO PESO_LIQUIDO 1 9 8 REAL 2 F",
                          "DATA_PRODUCAO DATA_PRODUCAO 2 10 10 DATA 1 F",
                          "HORA_GERACAO_VOLUME  3 8 8 STRING 1 F",
                          "TARA_CAIXA TARA_EXTERNA 5 9 8 REAL 1 F",
                          "BRANCOS  6 3 3 STRING 1 F",
                          "QTDE_PC_CX QUANTIDADE 7 3 3 STRING 1 F",
                          "CODIGO_PRODUTO CODIGO_PRODUTO_ARQUIVO 8 0 0 STRING 1 F",
                          "SEXO SEXO 9 13 11 STRING 1 F",
                          "PESO PESO_LIQUIDO 10 6 6 STRING 2 F",
                      }))
        << "an unknown code is dropped";
}

TEST(ProximoCampo, RawTextBetweenSeparators) {
    const struct {
        const char* name;
        std::string linha;
        std::vector<std::string> campos;
    } cases[] = {
        {"plain", "a;b;c", {"a", "b", "c"}},
        {"empty field stays empty", "a;;c", {"a", "", "c"}},
        {"quotes and blanks kept", "\"a\"; b ;c", {"\"a\"", " b ", "c"}},
        {"a tab ends a field", "a\tb;c", {"a", "b", "c"}},
        {"past the end", "a", {"a", "", ""}},
        {"characters, not bytes", "ção;é", {"ção", "é"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int posicao = 0;
        std::vector<std::string> campos;
        for (size_t i = 0; i < c.campos.size(); ++i) campos.push_back(ProximoCampo(c.linha, posicao, ';'));
        EXPECT_EQ(campos, c.campos);
    }
}

TEST(ConverteValorCampo, Numbers) {
    struct SemBanco : ConsultasLeitor {
        std::vector<TCampoLayout> CamposLayout(int) override { return {}; }
        TDateTime ConverteData(const std::string&, const std::string&) override { return 0.0; }
        bool FornecedorIntegrado(const std::string&) override { return false; }
        bool EspecieIntegrada(const std::string&, double) override { return false; }
        bool IdadeIntegrada(const std::string&, double) override { return false; }
    } sem_banco;
    const struct {
        const char *valor, *mascara;
        double numero;
    } cases[] = {
        {"1234567", "999999,99", 12345.67}, {"12345", "9999,9", 1234.5},
        {"12,5", "999999,99", 12.5},        {"12.5", "999999,99", 12.5},
        {" 0042 ", "99999.99", 0.42},       {"000000", "999,99", 0},
        {"-1234", "99,99", -12.34},         {"7", "999,", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.valor) + " with " + c.mascara);
        const Variant v = ConverteValorCampo(c.valor, "REAL", c.mascara, sem_banco);
        ASSERT_EQ(v.VarType(), varDouble);
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.numero);
    }
    EXPECT_EQ(ConverteValorCampo("", "REAL", "999,99", sem_banco).AsString(), "") << "empty stays empty";
    EXPECT_EQ(ConverteValorCampo("abc", "STRING", "XXX", sem_banco).AsString(), "abc");
    // The messages quote the file's own text, cut when it is long.
    const struct {
        std::string valor, mascara, mensagem;
    } falhas[] = {
        {"1,2,3", "999,99", "'1,2,3' is not a valid floating point value"},
        {"1.234,56", "999999.99", "'1.234,56' is not a valid floating point value"},
        {"12345678901234567", "999,99", "'12345678901234567' has more than 15 significant digits"},
        {std::string(100000, '9') + "x", "999,99",
         "'" + std::string(kCitacaoMaxima, '9') + "...' is not a valid floating point value"},
    };
    for (const auto& f : falhas) {
        SCOPED_TRACE(f.mensagem);
        try {
            ConverteValorCampo(f.valor, "REAL", f.mascara, sem_banco);
            ADD_FAILURE() << "converted";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, f.mensagem);
        }
    }
}

TEST_F(LayoutConfiguradoTest, DatesThroughTheDatabaseAtMidnight) {
    const Variant d = ConverteValorCampo("01122025", "DATA", "DDMMYYYY", consultas);
    ASSERT_EQ(d.VarType(), varDate);
    EXPECT_EQ(d.AsDateTime().Val, Dia(1, 12, 2025).Val);
    EXPECT_ANY_THROW(ConverteValorCampo("31022025", "DATA", "DDMMYYYY", consultas));
    try {
        ConverteValorCampo("01122025 1030", "DATA", "DDMMYYYY HH24MI", consultas);
        ADD_FAILURE() << "a time of day";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'01122025 1030' is not a valid date");
    }
    EXPECT_EQ(ConverteValorCampo("01122025 0000", "DATA", "DDMMYYYY HH24MI", consultas).AsDateTime().Val,
              Dia(1, 12, 2025).Val);
    // A date fills its mask with a four-digit year; the database alone would take "011225" as the year 25.
    const struct {
        const char *valor, *mascara;
        bool preenche;
    } mascaras[] = {
        {"01122025", "DDMMYYYY", true},
        {" 01122025 ", "DDMMYYYY", true},
        {"011225", "DDMMYYYY", false},
        {"0112202 ", "DDMMYYYY", false},
        {"01/12/2025", "DD/MM/YYYY", true},
        {"1/12/2025", "DD/MM/YYYY", false},
        {"01/12/25", "DD/MM/YYYY", false},
        {"011225", "DDMMYY", true},
        {"01122025 0000", "DDMMYYYY HH24MI", true},
        {"01-DEC-2025", "DD-MON-YYYY", true},
    };
    for (const auto& m : mascaras) {
        SCOPED_TRACE(std::string(m.valor) + " with " + m.mascara);
        EXPECT_EQ(PreencheMascaraData(m.valor, m.mascara), m.preenche);
    }
    try {
        ConverteValorCampo("011225", "DATA", "DDMMYYYY", consultas);
        ADD_FAILURE() << "a two-digit year";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'011225' is not a valid date");
    }
}

TEST_F(LayoutConfiguradoTest, DelimitedRowsStoredTyped) {
    Campos campos = kPadrao;
    campos.push_back({"CODIGO_SIF", "XXXX"});
    const int pv = Layout("P", campos);
    const Resultado r = LerLayout(ImportarLayoutPontoVirgula, pv,
                                  {" 0000000401 ;00123 ;01122025;21,35;2;SIF1", "402;00124;01122025;2050;1;"});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    ASSERT_EQ(r.Itens.size(), 2u);
    std::vector<std::string> colunas;
    for (const auto& c : r.Itens[0]) colunas.push_back(c.Coluna);
    EXPECT_EQ(colunas, (std::vector<std::string>{"NUMERO_CAIXA", "CODIGO_PRODUTO_ARQUIVO", "DATA_PRODUCAO",
                                                 "PESO_LIQUIDO", "QUANTIDADE", "CODIGO_SIF", "SEQUENCIAL_PRODUTO"}));
    EXPECT_EQ(Coluna(r.Itens[0], "NUMERO_CAIXA").AsString(), "0000000401") << "stored trimmed";
    EXPECT_EQ(Coluna(r.Itens[0], "CODIGO_PRODUTO_ARQUIVO").AsString(), "00123") << "stored trimmed";
    EXPECT_EQ(Coluna(r.Itens[0], "CODIGO_SIF").AsString(), "SIF1");
    EXPECT_EQ(Coluna(r.Itens[0], "DATA_PRODUCAO").AsDateTime().Val, Dia(1, 12, 2025).Val);
    EXPECT_DOUBLE_EQ(Coluna(r.Itens[0], "PESO_LIQUIDO").AsDouble(), 21.35);
    EXPECT_EQ(Coluna(r.Itens[0], "QUANTIDADE").AsDouble(), 2);
    EXPECT_EQ(Coluna(r.Itens[0], "SEQUENCIAL_PRODUTO").AsDouble(), 501);
    EXPECT_DOUBLE_EQ(Coluna(r.Itens[1], "PESO_LIQUIDO").AsDouble(), 20.5) << "digits take the mask's unit";
    EXPECT_TRUE(Coluna(r.Itens[1], "CODIGO_SIF").IsNull()) << "an empty field stores NULL";

    const int t = Layout("T", kPadrao);
    const Resultado v = LerLayout(ImportarLayoutVirgula, t, {"401,00123,01122025,2135,2"});
    ASSERT_FALSE(v.Falha) << *v.Falha;
    EXPECT_DOUBLE_EQ(Coluna(v.Itens.at(0), "PESO_LIQUIDO").AsDouble(), 21.35);
    EXPECT_EQ(verificacoes.Escopos.back(), TEscopoCaixa::MesmoFornecedor);
}

TEST_F(LayoutConfiguradoTest, Separators) {
    const int quatro = Layout("P", {{"NUMERO_CAIXA", "X"}, {"CODIGO_PRODUTO", "X"}, {"SEXO", "X"}, {"DIA", "X"}});
    const int um = Layout("P", {{"CODIGO_PRODUTO", "XXXXX"}});
    const int virgula = Layout("T", {{"NUMERO_CAIXA", "X"}, {"CODIGO_PRODUTO", "X"}});
    const struct {
        const char* name;
        Leitor leitor;
        int layout;
        std::string linha;
        std::string falha;  // empty: read
    } cases[] = {
        {"exactly n - 1", ImportarLayoutPontoVirgula, quatro, "1;00123;c;d", ""},
        {"fewer", ImportarLayoutPontoVirgula, quatro, "1;00123;c",
         "Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (3)\rLinha 0 (Padrão)"},
        {"more", ImportarLayoutPontoVirgula, quatro, "1;00123;c;d;",
         "Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (3)\rLinha 0 (Padrão)"},
        {"none", ImportarLayoutPontoVirgula, quatro, "1,00123,c,d",
         "Layout fora do Padrão. Náo encontrado Delimitador \";\"\rLinha 0 (Padrão)"},
        {"one field without separator", ImportarLayoutPontoVirgula, um, "00123", ""},
        {"one field with one", ImportarLayoutPontoVirgula, um, "00123;",
         "Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (0)\rLinha 0 (Padrão)"},
        {"comma layout", ImportarLayoutVirgula, virgula, "1;00123",
         "Layout fora do Padrão. Náo encontrado Delimitador \",\"\rLinha 0 (Padrão)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Resultado r = LerLayout(c.leitor, c.layout, {c.linha});
        EXPECT_EQ(r.Falha.value_or(""), c.falha);
        if (c.falha.empty()) continue;
        ASSERT_EQ(lista.Itens.size(), 1u);
        EXPECT_EQ(lista.Itens[0].Erro, " " + c.falha.substr(0, c.falha.find('\r')) + " ");
    }
}

TEST_F(LayoutConfiguradoTest, LayoutsRefusedBeforeReading) {
    const struct {
        const char* name;
        std::string formato;
        Campos campos;
        Leitor leitor;
        std::string nome, falha;
    } cases[] = {
        {"two fields feed one column",
         "P",
         {{"CODIGO_PRODUTO", "X"}, {"TARA_CAIXA", "9,9"}, {"TARA_EXTERNA", "9,9"}},
         ImportarLayoutPontoVirgula,
         "f.txt",
         "Campo TARA_EXTERNA está duplicado! Verifique o Layout de Importação!"},
        {"the same code twice",
         "J",
         {{"CODIGO_PRODUTO", "X"}, {"CODIGO_PRODUTO", "X"}},
         ImportarLayoutJson,
         "f.json",
         "Campo CODIGO_PRODUTO_ARQUIVO está duplicado! Verifique o Layout de Importação!"},
        {"no product code",
         "F",
         {{"NUMERO_CAIXA", "XXX"}},
         ImportarLayoutFixo,
         "f.txt",
         "O Layout de Importação não possui o campo CODIGO_PRODUTO. Verifique o Layout de Importação!"},
        {"E wants .CSV",
         "E",
         {{"CODIGO_PRODUTO", "X"}},
         ImportarLayoutPontoVirgula,
         "f.txt",
         "Extensão de arquivo inválida!"},
        {"P wants .TXT",
         "P",
         {{"CODIGO_PRODUTO", "X"}},
         ImportarLayoutPontoVirgula,
         "f.csv",
         "Extensão de arquivo inválida!"},
        {"empty file",
         "T",
         {{"CODIGO_PRODUTO", "X"}},
         ImportarLayoutVirgula,
         "f.txt",
         "ERRO! O arquivo está vazio. Por favor verifique."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = Layout(c.formato, c.campos);
        const std::vector<std::string> linhas =
            std::string(c.name) == "empty file" ? std::vector<std::string>{} : std::vector<std::string>{"x"};
        const Resultado r = Ler(c.leitor, linhas, c.nome, id, "[]");
        EXPECT_EQ(r.Falha.value_or(""), c.falha);
    }
    const int e = Layout("E", {{"CODIGO_PRODUTO", "XXXXX"}});
    EXPECT_FALSE(LerLayout(ImportarLayoutPontoVirgula, e, {"00123"}, "planilha.CSV").Falha);
}

TEST_F(LayoutConfiguradoTest, FixedWidthLines) {
    verificacoes.Produtos["BOX001"] = 9;
    const int id = Layout("F", {{"CODIGO_PRODUTO", "XXXXXX"}, {"PESO", "99999.99"}, {"SEXO", "X.X"}, {"DIA", "XX"}});
    const Resultado r = LerLayout(ImportarLayoutFixo, id, {"BOX00100123.45M.FAB", "BOX0010012345M.FAB", "BOX001001"});
    ASSERT_FALSE(r.Falha) << *r.Falha;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Coluna(r.Itens[i], "CODIGO_PRODUTO_ARQUIVO").AsString(), "BOX001");
        EXPECT_DOUBLE_EQ(Coluna(r.Itens[i], "PESO_LIQUIDO").AsDouble(), 123.45);
        EXPECT_EQ(Coluna(r.Itens[i], "SEXO").AsString(), "M.F") << "a text mask with \".\" takes its full width";
        EXPECT_EQ(Coluna(r.Itens[i], "DIA").AsString(), "AB");
    }
    EXPECT_DOUBLE_EQ(Coluna(r.Itens[2], "PESO_LIQUIDO").AsDouble(), 0.01);
    EXPECT_TRUE(Coluna(r.Itens[2], "SEXO").IsNull()) << "past the end of the line";
}

TEST_F(LayoutConfiguradoTest, ChecksAndMessagesNameLineAndField) {
    verificacoes.CaixasGravadas["0000000401"] = "antes.txt";
    const int pv = Layout("P", kPadrao);
    LerLayout(ImportarLayoutPontoVirgula, pv, {"0000000401;00123;01122025;21,35;2", "0000000000;99;;000000;"});
    std::vector<std::string> achados;
    for (const auto& i : lista.Itens)
        achados.push_back(std::to_string(i.Linha) + "|" + i.Posicao + "|" + i.Conteudo + "|" + i.Erro);
    EXPECT_EQ(achados, (std::vector<std::string>{
                           "0|Número Caixa|0000000401|A Caixa número (0000000401) já foi importada no arquivo "
                           "(antes.txt)",
                           "1|Número Caixa|0000000000|Número da Caixa não informado",
                           "1|Cód. Produto|99|" + MensagemProdutoNaoConfigurado("99", 1),
                           "1|Data Produção||Data Produção não informado",
                           "1|Quantidade Peças||Quantidade não informada ou deve ser maior do que ZERO",
                       }))
        << "a weight of zeros converts to 0 and passes";
    const int validade = Layout("P", {{"CODIGO_PRODUTO", "XXXXX"}, {"DATA_VALIDADE", "DDMMYYYY"}});
    LerLayout(ImportarLayoutPontoVirgula, validade, {"00123;"});
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Posicao, "Data Validade");

    const std::string cabecalho = "Falha ao importar o arquivo. Verifique se o arquivo possui cabeçalho!\rErro: ";
    EXPECT_EQ(LerLayout(ImportarLayoutPontoVirgula, pv, {"1;00123;01122025;21,35;2", "CAIXA;PRODUTO;DATA;PESO;QTDE"})
                  .Falha.value_or(""),
              cabecalho + "Linha 1 (DATA_PRODUCAO): 'DATA' is not a valid date\rProcessamento Cancelado !");
    EXPECT_EQ(LerLayout(ImportarLayoutPontoVirgula, pv, {"1;00123;01122025;1234567890123456;2"}).Falha.value_or(""),
              cabecalho +
                  "Linha 0 (PESO): '1234567890123456' has more than 15 significant digits\rProcessamento Cancelado !");
    EXPECT_EQ(LerLayout(ImportarLayoutPontoVirgula, pv, {"1;00123;01122025;1;2,5"}).Falha.value_or(""),
              "Linha 0 (QTDE_PC_CX): '2,5' is not a valid floating point value")
        << "a text field feeding a number column fails when the row is made";
    EXPECT_EQ(
        LerLayout(ImportarLayoutPontoVirgula, pv, {std::string(61, '1') + ";00123;01122025;1;2"}).Falha.value_or(""),
        cabecalho + "Linha 0 (NUMERO_CAIXA): '" + std::string(kCitacaoMaxima, '1') +
            "...' is longer than 60 characters\rProcessamento Cancelado !");
}

// A line that does not convert stops the reading in every configured format with the status line cleared
// and the progress back at 0, not on the pass it stopped in.
TEST_F(LayoutConfiguradoTest, AFailureInsideALineClearsTheStatus) {
    const int pv = Layout("P", kPadrao);
    const int fixo = Layout("F", {{"CODIGO_PRODUTO", "XXXXX"}, {"PESO", "99999.99"}});
    const int json = Layout("J", kPadrao);
    struct Caso {
        const char* nome;
        std::function<Resultado()> ler;
        const char* falha;
    };
    const Caso kCasos[] = {
        {"a semicolon file's header line",
         [&] {
             return LerLayout(ImportarLayoutPontoVirgula, pv, {"1;00123;01122025;21,35;2", "A;B;DATA;D;E"});
         },
         "Linha 1 (DATA_PRODUCAO): 'DATA' is not a valid date"},
        {"a fixed-width weight of letters", [&] { return LerLayout(ImportarLayoutFixo, fixo, {"00123ABCDEFG"}); },
         "Linha 0 (PESO)"},
        {"a JSON object at a field's place",
         [&] { return LerJson(json, R"([{"a": "1", "b": "00123", "c": {"x": 1}, "d": "1", "e": "1"}])"); },
         "Linha 1 (DATA_PRODUCAO)"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        progresso = ProgressoMemoria{};
        const Resultado r = c.ler();
        EXPECT_NE(r.Falha.value_or("").find(c.falha), std::string::npos) << r.Falha.value_or("");
        EXPECT_EQ(progresso.Texto, "");
        EXPECT_EQ(progresso.Atual, 0);
    }
}

TEST_F(LayoutConfiguradoTest, JsonStructureAndPairOrder) {
    const int id = Layout("J", kPadrao);
    const Resultado r = LerJson(id,
                                "\xEF\xBB\xBF[{\"z\": \" 601 \", \"y\": \"00123\", \"x\": \"01122025\", \"w\": 20.5, "
                                "\"v\": \"1\"},\n {\"a\": \"602\", \"a\": \"00124\", \"a\": \"01122025\", \"a\": "
                                "\"2135\", \"a\": 3}]");
    ASSERT_FALSE(r.Falha) << *r.Falha;
    ASSERT_EQ(r.Itens.size(), 2u);
    EXPECT_EQ(Coluna(r.Itens[0], "NUMERO_CAIXA").AsString(), "601");
    EXPECT_DOUBLE_EQ(Coluna(r.Itens[0], "PESO_LIQUIDO").AsDouble(), 20.5);
    EXPECT_EQ(Coluna(r.Itens[1], "SEQUENCIAL_PRODUTO").AsDouble(), 502) << "the names are not looked at";
    EXPECT_DOUBLE_EQ(Coluna(r.Itens[1], "PESO_LIQUIDO").AsDouble(), 21.35);

    // Windows-1252 text: "Ç" is one byte that is no UTF-8.
    verificacoes.Produtos["Ç1"] = 7;
    const Resultado ansi =
        LerJson(id, "[{\"a\": \"1\", \"b\": \"\xC7\x31\", \"c\": \"01122025\", \"d\": 1, \"e\": 1}]");
    ASSERT_FALSE(ansi.Falha) << *ansi.Falha;
    EXPECT_EQ(Coluna(ansi.Itens.at(0), "CODIGO_PRODUTO_ARQUIVO").AsString(), "Ç1");

    EXPECT_EQ(LerJson(id, "[{\"a\": \"1\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": 1, \"e\": 1}, {\"a\": 1}]")
                  .Falha.value_or(""),
              "Layout fora do Padrão. Quantidade de Campos Fora do Layout.\rLinha 2 (Padrão)");
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Erro, " Layout fora do Padrão. Quantidade de Campos Fora do Layout ");
    EXPECT_EQ(LerJson(id, "{\"a\": 1}").Falha.value_or(""),
              "Invalid JSON at line 1, column 1: an array of objects was expected");
    const std::string data_ruim =
        LerJson(id, "[{\"a\": \"1\", \"b\": \"00123\", \"c\": \"31022025\", \"d\": 1, \"e\": 1}]").Falha.value_or("");
    EXPECT_EQ(data_ruim.rfind("Linha 1 (DATA_PRODUCAO): ORA-", 0), 0u) << "the database's text, not wrapped";
    EXPECT_EQ(LerJson(id, "[{\"a\": \"1\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": 1, \"e\": 1}]", "f.txt")
                  .Falha.value_or(""),
              "Extensão de arquivo inválida!");
    EXPECT_EQ(LerJson(id, "").Falha.value_or(""), "ERRO! O arquivo está vazio. Por favor verifique.");
}

TEST_F(LayoutConfiguradoTest, JsonNullsAreNotGivenAndNestedValuesAreRefused) {
    Campos campos = kPadrao;
    campos.push_back({"CODIGO_SIF", "XXXX"});
    const int id = Layout("J", campos);
    const Resultado r =
        LerJson(id, "[{\"a\": \"1\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": 1, \"e\": 1, \"f\": null}]");
    ASSERT_FALSE(r.Falha) << *r.Falha;
    EXPECT_TRUE(Coluna(r.Itens.at(0), "CODIGO_SIF").IsNull()) << "not the text \"null\"";
    EXPECT_EQ(LerJson(id, "[{\"a\": null, \"b\": \"00123\", \"c\": \"01122025\", \"d\": 1, \"e\": 1, \"f\": 1}]")
                  .Falha.value_or(""),
              "Existem inconsistências no arquivo.\rProcessamento Cancelado !");
    ASSERT_EQ(lista.Itens.size(), 1u);
    EXPECT_EQ(lista.Itens[0].Erro, "Número da Caixa não informado");

    const struct {
        const char *name, *json, *falha;
    } cases[] = {
        {"an object", "[{\"a\": \"1\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": {\"kg\": 1}, \"e\": 1, \"f\": 1}]",
         "Linha 1 (PESO): '{\"kg\": 1}' is an object or an array, not a field's value"},
        {"an array", "[{\"a\": [\"1\"], \"b\": \"00123\", \"c\": \"01122025\", \"d\": 1, \"e\": 1, \"f\": 1}]",
         "Linha 1 (NUMERO_CAIXA): '[\"1\"]' is an object or an array, not a field's value"},
        {"an array without objects is an empty file", " [ ] ", "ERRO! O arquivo está vazio. Por favor verifique."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LerJson(id, c.json).Falha.value_or(""), c.falha);
    }
}

}  // namespace
