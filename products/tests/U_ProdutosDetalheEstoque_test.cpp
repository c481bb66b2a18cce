// The stock pages of the product's detail form: the stock rows with their addressing and company rights,
// the purchase-unit conversions and the suppliers' codes, each kept through its page's buttons.
#include <string>
#include <vector>

#include "products/U_ProdutosDetalheConversaoUnidade.h"
#include "products/U_ProdutosDetalheEnderecamento.h"
#include "products/U_ProdutosDetalheFornecimento.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// Company 1 the user may use, company 6 he may not; warehouses 1 and 3 of company 1 and 2 of company 6;
// chamber 1 with an active and an inactive address in warehouse 1, where the product is stocked.
class EstoqueTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'MATRIZ')",
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (6, 'FILIAL')",
                 "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TESTE', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 1, "
                 "'CENTRAL', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (6, 2, "
                 "'DEPOSITO FILIAL', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 3, "
                 "'EXPEDICAO 03', 1)",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'QUILOGRAMA')",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE')",
                 "INSERT INTO KORVA_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO) VALUES (1, 'IN NATURA')",
                 "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ATIVO) "
                 "VALUES (4001, 1, 'KG', 1)",
                 "INSERT INTO KORVA_MAT.CAMARA (CODIGO_CAMARA, DESCRICAO, ID_CAMARA) VALUES (1, 'CAMARA 01', 1)",
                 "INSERT INTO KORVA_MAT.CAMARA (CODIGO_CAMARA, DESCRICAO, ID_CAMARA) VALUES (2, 'CAMARA 02', 2)",
                 "INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, "
                 "CODIGO_ALMOXARIFADO, DESCRICAO, BUSCA, ATIVO) VALUES (1, 1, 1, 'A-01-01', 'A0101', 1)",
                 "INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, "
                 "CODIGO_ALMOXARIFADO, DESCRICAO, BUSCA, ATIVO) VALUES (2, 1, 1, 'A-01-02', 'A0102', 0)",
                 "INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, "
                 "CODIGO_ALMOXARIFADO, DESCRICAO, BUSCA, ATIVO) VALUES (3, 2, 2, 'B-01-01', 'B0101', 1)",
                 "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL) VALUES (1, 'FORNECEDOR MODELO')",
             })
            fresh.Exec(sql);
    }

    // The list shown and the product opened for a change; the script runs once the steps are given.
    TF_Produtos* Altera() {
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        return f;
    }
    void Fecha(TF_Produtos* f) {
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
    }
    std::string Endereco(int almoxarifado) {
        return Scalar(
            "SELECT NVL(TO_CHAR(ID_ENDERECO_ALMOXARIFADO), '-') FROM KORVA_MAT.ESTOQUE WHERE CODIGO_MATERIAL "
            "= 4001 AND CODIGO_ALMOXARIFADO = " +
            std::to_string(almoxarifado));
    }
};

TEST_F(EstoqueTest, StockRowsAreStoredForPermittedWarehousesWithAnActiveAddressOrNone) {
    TF_Produtos* f = Altera();
    // Warehouse 3 with an address of another warehouse: stored without address.
    user.In("F_ProdutosDetalhe").Click("btnAdicionaAlmoxarifado");
    user.In("F_ProdutosDetalheEnderecamento")
        .Type("DBEdit1", "3")
        .Key("Tab")
        .Type("DBEdit11", "KG")
        .Key("Tab")
        .Click("B_Grava");
    // Warehouse 2 belongs to a company the user may not use: refused, the dialog stays open.
    user.In("F_ProdutosDetalhe").Click("btnAdicionaAlmoxarifado");
    user.In("F_ProdutosDetalheEnderecamento").Type("DBEdit1", "2").Type("DBEdit11", "KG").Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheEnderecamento").Close();
    user.Answer(mrNo);
    // An inactive address of the row's warehouse is refused on its exit; an active one is stored.
    user.In("F_ProdutosDetalhe").Click("btnModificaAlmoxarifado");
    user.In("F_ProdutosDetalheEnderecamento").Type("DBEdit2", "A-01-02").Key("Tab");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheEnderecamento").Type("DBEdit2", "A-01-01").Key("Tab").Click("B_Grava");
    Fecha(f);
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"ATENÇÃO: Almoxarifado inexistente ou a empresa não tem permissão !",
                                  "Dados alterados. Deseja gravar o registro?",
                                  "ATENÇÃO: Endereçamento A-01-02, não está ativo no Sistema. Por favor verifique!"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = 2"), "0");
    EXPECT_EQ(Endereco(3), "-");
    EXPECT_EQ(
        Scalar("SELECT ATIVO || XYZ || CODIGO_IDENTIFICACAO FROM KORVA_MAT.ESTOQUE WHERE CODIGO_ALMOXARIFADO = 3"),
        "1X1");
    EXPECT_EQ(Endereco(1), "1");
}

TEST_F(EstoqueTest, TheInactiveAddressIsRefusedOnPostAsWell) {
    ShownList();
    TQuery* q = F_ProdutosDetalhe->Q_Enderecamento;
    produtos_detalhe::Reabre(q, "CODIGO_MATERIAL", Variant(4001));
    q->Edit();
    q->FieldByName("ENDERECAMENTO")->SetAsString("A-01-02");
    user.Answer(mrOk);
    EXPECT_THROW(q->Post(), EAbort);
    q->FieldByName("ENDERECAMENTO")->SetAsString("NENHUM");
    q->Post();
    EXPECT_TRUE(q->FieldByName("ID_ENDERECO_ALMOXARIFADO")->IsNull());
    q->CancelUpdates();
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"ATENÇÃO: Endereçamento A-01-02, não está ativo no Sistema. Por favor verifique!"}));
}

TEST_F(EstoqueTest, ARowOfAForbiddenCompanyCannotBeChangedOrDeleted) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_UNIDADE_MEDIDA, ATIVO) VALUES "
        "(4001, 2, 'KG', 1)");
    TF_Produtos* f = Altera();
    std::vector<bool> habilitados;
    auto olha = [&](TCustomForm&) {
        habilitados.push_back(F_ProdutosDetalhe->btnModificaAlmoxarifado->Enabled());
        habilitados.push_back(F_ProdutosDetalhe->btnExcluiAlmoxarifado->Enabled());
    };
    user.In("F_ProdutosDetalhe")
        .Do("first row, warehouse 1", olha)
        .Do("next row", [](TCustomForm&) { F_ProdutosDetalhe->Q_Enderecamento->Next(); })
        .Do("warehouse 2", olha)
        .Focus("cxGridEnderecamento")
        .Key("Ctrl+Del")
        .Key(VK_RETURN);
    Fecha(f);
    EXPECT_EQ(habilitados, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(user.Forms.size() == 2) << "the menu's items are inert while their buttons are disabled";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_MAT.ESTOQUE WHERE CODIGO_MATERIAL = 4001"), "2");
}

// The first add of a new product stores it without the checks of the other tabs' fields; the flag is off
// again afterwards, also when the dialog fails.
TEST_F(EstoqueTest, TheFirstAddStoresANewProductAndTheFlagFallsBackAfterAnError) {
    TF_Produtos* f = ShownList();
    bool durante = false;
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe").Do("a new product without its required fields", [](TCustomForm&) {
        F_Produtos->Q_Produto->FieldByName("DESCRICAO_PRODUTO")->SetAsString("NOVO");
    });
    user.In("F_ProdutosDetalhe").ChoosePage("pgEstoque", "Conversão Unidades").Click("btnAdicionaConversaoUnidades");
    user.In("F_ProdutosDetalheConversaoUnidade")
        .Do("look", [&](TCustomForm&) { durante = F_ProdutosDetalhe->V_ALTERANDO_ESTOQUE; })
        .Close();
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Do("the dialog fails", [](TCustomForm&) {
        TQuery* q = F_ProdutosDetalhe->Q_Conversao_Unidade;
        q->BeforeInsert = [](TDataSet*) { throw Exception("falha"); };
        EXPECT_THROW(F_ProdutosDetalhe->btnAdicionaConversaoUnidadesClick(nullptr), Exception);
        q->BeforeInsert = nullptr;
        EXPECT_FALSE(F_ProdutosDetalhe->V_ALTERANDO_ESTOQUE);
    });
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_TRUE(durante);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO WHERE DESCRICAO = 'NOVO'"), "1");
}

TEST_F(EstoqueTest, ConversionsNeedAPositiveFactorAndOneDefault) {
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe").ChoosePage("pgEstoque", "Conversão Unidades");
    for (const char* fator : {"0", "-2", ""}) {
        user.In("F_ProdutosDetalhe").Click("btnAdicionaConversaoUnidades");
        user.In("F_ProdutosDetalheConversaoUnidade")
            .Type("DBEdit11", "CX")
            .Key("Tab")
            .Type("DBEdit1", fator)
            .Click("B_Grava");
        user.Answer(mrOk);
        user.In("F_ProdutosDetalheConversaoUnidade").Close();
        user.Answer(mrNo);
    }
    user.In("F_ProdutosDetalhe").Click("btnAdicionaConversaoUnidades");
    user.In("F_ProdutosDetalheConversaoUnidade")
        .Type("DBEdit11", "CX")
        .Key("Tab")
        .Type("DBEdit1", "20")
        .Click("DBCheckBox1")
        .Click("B_Grava");
    std::string padrao;
    user.In("F_ProdutosDetalhe").Do("the grid's mark", [&](TCustomForm&) {
        padrao = F_ProdutosDetalhe->Q_Conversao_Unidade->FieldByName("DESCRICAO_DEFAULT")->AsString();
    });
    // A second default is refused by both buttons of the dialog.
    user.In("F_ProdutosDetalhe").Click("btnAdicionaConversaoUnidades");
    user.In("F_ProdutosDetalheConversaoUnidade")
        .Type("DBEdit11", "UN")
        .Key("Tab")
        .Type("DBEdit1", "1")
        .Click("DBCheckBox1")
        .Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheConversaoUnidade").Click("B_Novo");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheConversaoUnidade").Click("DBCheckBox1").Click("B_Grava");
    Fecha(f);
    const std::string fator = "Atenção! O Fator de Conversão tem que ser maior que zero";
    const std::string dois = "Já existe uma outra unidade conversão marcada como default !";
    const std::string fecha = "Dados alterados. Deseja gravar o registro?";
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{fator, fecha, fator, fecha, fator, fecha, dois, dois}));
    EXPECT_EQ(padrao, "Sim");
    EXPECT_EQ(
        Scalar("SELECT LISTAGG(UNIDADE_MEDIDA_CONVERSAO || '=' || FATOR_CONVERSAO || '/' || UNIDADE_DEFAULT, ' ') "
               "WITHIN GROUP (ORDER BY UNIDADE_MEDIDA_CONVERSAO) FROM KORVA_MAT.CONVERSAO_UNIDADE"),
        "CX=20/1 UN=1/0");
}

TEST_F(EstoqueTest, ASupplierCodeOccursOncePerSupplierAndNewRowsProposeTheMaterialsCode) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
        "CODIGO_FORNECEDOR, "
        "CODIGO_MATERIAL_FORNECEDOR) VALUES (1, 4001, 1, 'ABC')");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
        "CODIGO_FORNECEDOR, "
        "CODIGO_MATERIAL_FORNECEDOR) VALUES (2, 4001, 1, 'XYZ')");
    TF_Produtos* f = Altera();
    std::string proposto;
    user.In("F_ProdutosDetalhe").ChoosePage("pgEstoque", "Compra").Click("btnAdicionaMaterialFornecedor");
    user.In("F_ProdutosDetalheFornecimento")
        .Do("the proposed code", [&](TCustomForm&) { proposto = F_ProdutosDetalheFornecimento->DBEdit3->Text(); })
        .Type("DBEdit1", "1")
        .Key("Tab")
        .Type("DBEdit3", "ABC")
        .Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheFornecimento").Type("DBEdit3", "DEF").Click("B_Grava");
    // Editing the row of "XYZ" into "ABC" meets the first row.
    user.In("F_ProdutosDetalhe").Do("the row of XYZ", [](TCustomForm&) {
        ASSERT_TRUE(F_ProdutosDetalhe->Q_Fornecimento->Locate("CODIGO_MATERIAL_FORNECEDOR", Variant("XYZ")));
    });
    user.In("F_ProdutosDetalhe").Click("btnAlterarMaterialFornecedor");
    user.In("F_ProdutosDetalheFornecimento").Type("DBEdit3", "ABC").Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheFornecimento").Type("DBEdit3", "XYZ").Click("B_Grava");
    Fecha(f);
    EXPECT_EQ(proposto, "4001");
    const std::string duplicado =
        "Atenção! Este material já está cadastrado para este fornecedor! Por favor, verifique!";
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{duplicado, duplicado}));
    EXPECT_EQ(Scalar("SELECT LISTAGG(CODIGO_MATERIAL_FORNECEDOR, ' ') WITHIN GROUP (ORDER BY "
                     "CODIGO_MATERIAL_FORNECEDOR) FROM KORVA_MAT.V_MATERIAL_FORNECEDOR WHERE RAZAO_SOCIAL_FORNECEDOR "
                     "= 'FORNECEDOR MODELO'"),
              "ABC DEF XYZ");
}

}  // namespace
