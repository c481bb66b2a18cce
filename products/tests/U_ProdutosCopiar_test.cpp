// The product copy: the keys drawn on leaving the origin, the product and its child rows under new keys, the
// refusals before and inside the transaction.

#include "products/U_ProdutosCopiar.h"

#include "platform/rtl/sysutils.h"
#include "products/tests/produtos_fixture.h"

namespace {

using dbengine::Value;

// The source product 4001 (sequential 1) with a row in every child table the copy carries over.
class CopiarTest : public produtos_test::ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        Product(2, "4002", "ALCATRA BOVINA", "7891000000021");
        for (const char* sql : {
                 "INSERT INTO KORVA_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, "
                 "SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, "
                 "PERCENTUAL_PESO) VALUES (1, 1, 1, 2, 3, 1, 0, 40, 60)",
                 "INSERT INTO KORVA_VEN.COMPOSICAO_RASTREABILIDADE (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO, "
                 "SEQUENCIAL_PRODUTO_FILHO) VALUES (1, 1, 2)",
                 "INSERT INTO KORVA_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO) "
                 "VALUES (1, 1, 2)",
                 "INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, "
                 "DESCRICAO, QUANTIDADE, PERCENTUAL) VALUES (50, 1, 'CARNE', 1, 100)",
                 "INSERT INTO KORVA_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, CODIGO, "
                 "DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO) VALUES (1, 1, 1, 'PROTEINA', '20 g', '40')",
                 "INSERT INTO KORVA_VEN.PRODUTO_SIMILAR_PALLET (ID_PRODUTO_SIMILAR_PALLET, SEQUENCIAL_PRODUTO, "
                 "SEQUENCIAL_PRODUTO_FILHO) VALUES (1, 1, 2)",
                 "INSERT INTO KORVA_VEN.COTA_VENDA_PRODUTO (ID_COTA_VENDA_PRODUTO, ID_COTA_VENDA, SEQUENCIAL_PRODUTO) "
                 "VALUES (1, 77, 1)",
                 "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
                 "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR, DESCRICAO, CODIGO_UNIDADE_MEDIDA, CATEGORIA) "
                 "VALUES (1, 4001, 5, 'F-99', 'PICANHA DO FORNECEDOR', 'KG', 'CARNES')",
                 "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, QUANTIDADE, "
                 "ID_ENDERECO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ESTOQUE_MINIMO, ESTOQUE_MAXIMO, ATIVO, "
                 "CODIGO_IDENTIFICACAO, XYZ) VALUES (4001, 1, 35, 7, 'KG', 1, 9, 1, 1, 'X')",
                 "INSERT INTO KORVA_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                 "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (4001, 'CX', 20, 1)",
                 "INSERT INTO KORVA_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, "
                 "FATOR_CONVERSAO, UNIDADE_DEFAULT) VALUES (4001, 'UN', 1, 0)",
             })
            fresh.Exec(sql);
    }

    // The dialog as the list opens it on product 4001.
    TF_Produtos* AbreCopia() {
        TF_Produtos* f = ShownList();
        Go(1);
        user.In("F_Produtos").Click("btnCopiar");
        return f;
    }
    static TF_ProdutosCopiar& Dialogo(TCustomForm& d) { return dynamic_cast<TF_ProdutosCopiar&>(d); }
    std::string Count(const std::string& from) { return Scalar("SELECT COUNT(*) FROM " + from); }
    // Every table the copy writes, counted, "|" between them.
    std::string Contagens() {
        std::string r;
        for (const char* t : {"KORVA_VEN.PRODUTO", "KORVA_VEN.COMPOSICAO", "KORVA_VEN.COMPOSICAO_RASTREABILIDADE",
                              "KORVA_VEN.GRUPO_PRODUTO", "KORVA_VEN.PRODUTO_PCP", "KORVA_VEN.COMPOSICAO_CERTIFICADO",
                              "KORVA_VEN.TABELA_NUTRICIONAL", "KORVA_VEN.PRODUTO_SIMILAR_PALLET",
                              "KORVA_VEN.COTA_VENDA_PRODUTO", "KORVA_MAT.MATERIAL_FORNECEDOR", "KORVA_MAT.ESTOQUE",
                              "KORVA_MAT.CONVERSAO_UNIDADE", "KORVA_MAT.MATERIAL"})
            r += (r.empty() ? "" : "|") + Count(t);
        return r;
    }
};

TEST_F(CopiarTest, CopiesTheProductAndEveryChildTableUnderNewKeys) {
    const std::string antes = Contagens();
    TF_Produtos* f = AbreCopia();
    double sequencial = 0, codigo = 0;
    user.In("F_ProdutosCopiar")
        .Do("the origin is the current product",
            [&](TCustomForm& d) {
                EXPECT_EQ(d.Caption, "Copiar Produtos");
                EXPECT_EQ(Dialogo(d).edt_CodigoOrigem->Value(), 4001);
            })
        .Key("Tab")
        .Do("leaving the origin shows it and draws the keys",
            [&](TCustomForm& d) {
                auto& c = Dialogo(d);
                EXPECT_EQ(c.txt_DescricaoOrigem->Caption, "PICANHA BOVINA RESFRIADA");
                sequencial = c.vSQ_Produto;
                codigo = c.vCOD_Produto;
                EXPECT_EQ(c.edt_NovoCodigo->Value(), codigo);
                EXPECT_EQ(c.vCOD_Material, codigo);
                EXPECT_FALSE(c.geraNumero);
            })
        .Click("SpeedButton2")
        .Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?");
    EXPECT_EQ(Contagens(), "3|2|2|2|3|2|2|2|2|2|2|4|3") << "before: " << antes;

    const std::string seq = FloatToStr(sequencial), cod = FloatToStr(codigo);
    EXPECT_EQ(
        Scalar("SELECT CODIGO_PRODUTO || '|' || CODIGO_MATERIAL || '|' || CODIGO_BARRA || '|' || DESCRICAO || "
               "'|' || PESO_BRUTO || '|' || TIPO_CLASSIFICACAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = " +
               seq),
        cod + "|" + cod + "|" + seq + "|PICANHA BOVINA RESFRIADA|1,2|CSO")
        << "the sequence number is the bar code";
    struct Filho {
        const char* sql;
        std::string expected;
    } const filhos[] = {
        {"SELECT SEQUENCIAL_COMPOSICAO || '|' || CODIGO_ALMOXARIFADO || '|' || SEQUENCIAL_PRODUTO_FILHO || '|' || "
         "QUANTIDADE || '|' || BAIXA_ESTOQUE || '|' || BONIFICADO || '|' || PERCENTUAL_FINANCEIRO || '|' || "
         "PERCENTUAL_PESO FROM KORVA_VEN.COMPOSICAO WHERE SEQUENCIAL_PRODUTO = :N",
         "100|1|2|3|1|0|40|60"},
        {"SELECT ID_COMPOSICAO_RASTREABILIDADE || '|' || SEQUENCIAL_PRODUTO_FILHO FROM "
         "KORVA_VEN.COMPOSICAO_RASTREABILIDADE WHERE SEQUENCIAL_PRODUTO = :N",
         "100|2"},
        {"SELECT ID_GRUPO_PRODUTO || '|' || PRODUTO_SUBSTITUIDO FROM KORVA_VEN.GRUPO_PRODUTO WHERE SEQUENCIAL_PRODUTO "
         "= :N",
         "100|2"},
        {"SELECT ID_IDIOMA || '|' || DESCRICAO FROM KORVA_VEN.PRODUTO_PCP WHERE SEQUENCIAL_PRODUTO = :N AND "
         "ID_PRODUTO_PCP >= 100",
         "1|PICANHA BOVINA RESFRIADA"},
        {"SELECT DESCRICAO || '|' || QUANTIDADE || '|' || PERCENTUAL FROM KORVA_VEN.COMPOSICAO_CERTIFICADO WHERE "
         "SEQUENCIAL_PRODUTO = :N AND ID_COMPOSICAO_CERTIFICADO <> 50",
         "CARNE|1|100"},
        {"SELECT ID_TABELA_NUTRICIONAL || '|' || CODIGO || '|' || DESCRICAO || '|' || QUANTIDADE || '|' || "
         "PERCENTUAL_DIARIO FROM KORVA_VEN.TABELA_NUTRICIONAL WHERE SEQUENCIAL_PRODUTO = :N",
         "100|1|PROTEINA|20 g|40"},
        {"SELECT ID_PRODUTO_SIMILAR_PALLET || '|' || SEQUENCIAL_PRODUTO_FILHO FROM KORVA_VEN.PRODUTO_SIMILAR_PALLET "
         "WHERE SEQUENCIAL_PRODUTO = :N",
         "100|2"},
        {"SELECT ID_COTA_VENDA_PRODUTO || '|' || ID_COTA_VENDA FROM KORVA_VEN.COTA_VENDA_PRODUTO WHERE "
         "SEQUENCIAL_PRODUTO = :N",
         "100|77"},
        {"SELECT SEQUENCIAL_MATERIAL_FORNECEDOR || '|' || CODIGO_FORNECEDOR || '|' || CODIGO_MATERIAL_FORNECEDOR || "
         "'|' || DESCRICAO || '|' || CODIGO_UNIDADE_MEDIDA || '|' || CATEGORIA FROM KORVA_MAT.MATERIAL_FORNECEDOR "
         "WHERE CODIGO_MATERIAL = :M",
         "100|5|" + cod + "|PICANHA DO FORNECEDOR|KG|CARNES"},
        {"SELECT CODIGO_ALMOXARIFADO || '|' || NVL(TO_CHAR(QUANTIDADE), '-') || '|' || ID_ENDERECO_ALMOXARIFADO || "
         "'|' || CODIGO_UNIDADE_MEDIDA || '|' || ESTOQUE_MINIMO || '|' || ESTOQUE_MAXIMO || '|' || ATIVO || '|' || "
         "CODIGO_IDENTIFICACAO || '|' || XYZ FROM KORVA_MAT.ESTOQUE WHERE CODIGO_MATERIAL = :M",
         "1|-|7|KG|1|9|1|1|X"},
        {"SELECT LISTAGG(UNIDADE_MEDIDA_CONVERSAO || '|' || FATOR_CONVERSAO || '|' || UNIDADE_DEFAULT, ';') WITHIN "
         "GROUP (ORDER BY UNIDADE_MEDIDA_CONVERSAO) FROM KORVA_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M",
         "CX|20|1;UN|1|0"},
        {"SELECT DESCRICAO FROM KORVA_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M", "PICANHA BOVINA RESFRIADA"},
    };
    for (const auto& c : filhos) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(fresh.Session()
                      .QueryValue(c.sql, {{"N", Value::Integer(static_cast<int64_t>(sequencial))},
                                          {"M", Value::Integer(static_cast<int64_t>(codigo))}})
                      .ToString(),
                  c.expected);
    }
    EXPECT_EQ(Count("KORVA_VEN.PRODUTO_EAN"), "2") << "no GTIN row is copied";
    EXPECT_EQ(Count("KORVA_VEN.COMPOSICAO WHERE SEQUENCIAL_PRODUTO = 1"), "1") << "the source keeps its rows";
}

TEST_F(CopiarTest, BarCodeTakesZerosUntilUniqueAndYesDrawsNewKeys) {
    TF_Produtos* f = AbreCopia();
    double primeiro = 0;
    user.In("F_ProdutosCopiar")
        .Key("Tab")
        .Do("the sequence number and one zero before it are bar codes already",
            [&](TCustomForm& d) {
                const std::string seq = FloatToStr(Dialogo(d).vSQ_Produto);
                primeiro = Dialogo(d).vCOD_Produto;
                fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET CODIGO_BARRA = :B WHERE SEQUENCIAL_PRODUTO = 1",
                           {{"B", Value::Text(seq)}});
                fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET CODIGO_BARRA = :B WHERE SEQUENCIAL_PRODUTO = 2",
                           {{"B", Value::Text("0" + seq)}});
            })
        .Click("SpeedButton2")
        .Answer(mrYes)
        .Do("the copy keeps the dialog open and the next exit draws new keys",
            [&](TCustomForm& d) {
                auto& c = Dialogo(d);
                EXPECT_EQ(Scalar("SELECT CODIGO_BARRA FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = " +
                                 FloatToStr(c.vSQ_Produto)),
                          "00" + FloatToStr(c.vSQ_Produto));
                EXPECT_TRUE(c.geraNumero);
            })
        .Focus("edt_CodigoOrigem")
        .Key("Tab")
        .Do("fresh keys", [&](TCustomForm& d) { EXPECT_GT(Dialogo(d).vCOD_Produto, primeiro); })
        .Click("SpeedButton1");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Count("KORVA_VEN.PRODUTO"), "3");
}

TEST_F(CopiarTest, RefusalsWriteNothing) {
    fresh.Exec("INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (9, 'ETIQUETA ANTIGA', 0)");
    fresh.Exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (7000, 'SO MATERIAL')");
    const std::string antes = Contagens();
    struct Case {
        const char* name;
        std::function<void()> prepara;
        const char* novo_codigo;  // typed, or null to keep the drawn one
        std::string mensagem;
        TMsgDlgType tipo;
    } const cases[] = {
        {"an inactive label layout",
         [&] {
             fresh.Exec(
                 "UPDATE KORVA_MAT.MATERIAL SET ID_LAYOUT_EXP = 9 WHERE "
                 "CODIGO_MATERIAL = 4001");
         },
         nullptr,
         "ATENÇÃO: O Layout (9) parametrizado nos Parâmetros Materiais, encontra-se \"Inativo\", alterar o Layout no "
         "cadastro de Parâmetros! ",
         mtError},
        {"a typed code of a product", [&] { fresh.Exec("UPDATE KORVA_MAT.MATERIAL SET ID_LAYOUT_EXP = NULL"); }, "4002",
         "Código digitado já existe.", mtError},
        {"a typed code of a material only", [] {}, "7000",
         "Já existe um Material com este Código Informado 7000 informe outro Código", mtError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepara();
        user.Messages.clear();
        TF_Produtos* f = AbreCopia();
        user.In("F_ProdutosCopiar").Key("Tab");
        if (c.novo_codigo) user.In("F_ProdutosCopiar").Type("edt_NovoCodigo", c.novo_codigo).Key("Tab");
        user.In("F_ProdutosCopiar").Click("SpeedButton2").Answer(mrOk).Click("SpeedButton1");
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_EQ(user.Messages[0].text, c.mensagem);
        EXPECT_EQ(user.Messages.size(), 1u) << "the refusal only: " << user.Messages.back().text;
        EXPECT_EQ(Contagens(), antes);
        f->Close();
        f->Free();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }

    // Before the transaction: an origin that is no product, and none at all.
    user.Messages.clear();
    TF_Produtos* f = AbreCopia();
    user.In("F_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "999")
        .Key("Tab")
        .Answer(mrOk)
        .Do("the focus stayed on the origin",
            [](TCustomForm& d) { EXPECT_EQ(d.ActiveControl(), Dialogo(d).edt_CodigoOrigem); })
        .Type("edt_CodigoOrigem", "4001")
        .Key("Tab")
        .Do("the origin emptied behind the new code's back",
            [](TCustomForm& d) { Dialogo(d).edt_CodigoOrigem->SetText("0"); })
        .Click("SpeedButton2")
        .Answer(mrOk)
        .Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Produto não cadastrado.",
                                                             "Operação não realizada!\rCadastro de origem deve ser "
                                                             "informado."}));
    EXPECT_EQ(user.Messages[1].caption, ".:: Adivertência ::.");
    EXPECT_EQ(Contagens(), antes);
    EXPECT_THROW(TF_ProdutosCopiar(nullptr, ""), Exception);
}

TEST_F(CopiarTest, AProductWithoutChildRowsCopiesItsRowOnlyAndConversionsAreNeverDuplicated) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO) "
        "VALUES (3, '4003', 4003, 'CUPIM')");
    // A conversion left for the code the user types: the copy adds only the unit it lacks.
    fresh.Exec(
        "INSERT INTO KORVA_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
        "UNIDADE_DEFAULT) VALUES (7100, 'CX', 18, 0)");
    TF_Produtos* f = AbreCopia();
    user.In("F_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "4003")
        .Key("Tab")
        .Click("SpeedButton2")
        .Answer(mrYes)
        .Type("edt_CodigoOrigem", "4001")
        .Key("Tab")
        .Type("edt_NovoCodigo", "7100")
        .Key("Tab")
        .Click("SpeedButton2")
        .Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Count("KORVA_VEN.PRODUTO WHERE DESCRICAO = 'CUPIM'"), "2");
    EXPECT_EQ(Count("KORVA_VEN.PRODUTO_PCP WHERE DESCRICAO = 'CUPIM'"), "0");
    EXPECT_EQ(Scalar("SELECT LISTAGG(UNIDADE_MEDIDA_CONVERSAO || '|' || FATOR_CONVERSAO, ';') WITHIN GROUP (ORDER BY "
                     "UNIDADE_MEDIDA_CONVERSAO) FROM KORVA_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = 7100"),
              "CX|18;UN|1");
    EXPECT_EQ(Scalar("SELECT CODIGO_PRODUTO FROM KORVA_VEN.PRODUTO WHERE CODIGO_MATERIAL = 7100"), "7100");
}

}  // namespace

namespace {

// The supplier rows are keyed by their sequence: two codes of one supplier both come over, each under the new
// material's code, and the copy succeeds.
TEST_F(CopiarTest, TwoCodesOfOneSupplierAreBothCopied) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
        "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR) VALUES (2, 4001, 5, 'F-100')");
    TF_Produtos* f = AbreCopia();
    double codigo = 0;
    user.In("F_ProdutosCopiar")
        .Key("Tab")
        .Do("the new code", [&](TCustomForm& d) { codigo = Dialogo(d).vCOD_Material; })
        .Click("SpeedButton2")
        .Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?");
    const std::string cod = FloatToStr(codigo);
    EXPECT_EQ(Scalar("SELECT LISTAGG(CODIGO_FORNECEDOR || '|' || CODIGO_MATERIAL_FORNECEDOR, ';') WITHIN GROUP (ORDER "
                     "BY SEQUENCIAL_MATERIAL_FORNECEDOR) FROM KORVA_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL = " +
                     cod),
              "5|" + cod + ";5|" + cod);
}

}  // namespace

namespace {

// Leaving the origin empty asks nothing (the copy asks for it); the copy has no GTIN rows, so it names none as
// its exit bar code.
TEST_F(CopiarTest, AnEmptyOriginPassesAndTheCopyNamesNoGtinRow) {
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_PRODUTO_EAN = 1 WHERE SEQUENCIAL_PRODUTO = 1");
    TF_Produtos* f = AbreCopia();
    double sequencial = 0;
    user.In("F_ProdutosCopiar")
        .Type("edt_CodigoOrigem", "0")
        .Key("Tab")
        .Type("edt_CodigoOrigem", "4001")
        .Key("Tab")
        .Do("the new keys", [&](TCustomForm& d) { sequencial = Dialogo(d).vSQ_Produto; })
        .Click("SpeedButton2")
        .Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{
                  "Operação concluída com sucesso! \rNovo Produto cadastrado.\rDeseja realizar uma nova cópia?"}));
    EXPECT_EQ(Scalar("SELECT NVL(TO_CHAR(ID_PRODUTO_EAN), '-') FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = " +
                     FloatToStr(sequencial)),
              "-");
    EXPECT_EQ(Scalar("SELECT ID_PRODUTO_EAN FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), "1");
}

}  // namespace
