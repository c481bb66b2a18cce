// The stock pages of the product's detail form: the stock rows with their addressing and company rights,
// the purchase-unit conversions and the suppliers' codes, each kept through its page's buttons.
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal2.h"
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

// A stock row stored without a unit stays in the grid, where it can be seen and changed.
TEST_F(EstoqueTest, ARowWithoutAUnitStaysListed) {
    fresh.Exec("INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES (4001, 3, 1)");
    TF_Produtos* f = Altera();
    std::vector<std::string> armazens;
    user.In("F_ProdutosDetalhe").Do("the stock rows", [&](TCustomForm&) {
        TQuery* q = F_ProdutosDetalhe->Q_Enderecamento;
        for (q->First(); !q->Eof(); q->Next()) armazens.push_back(q->FieldByName("CODIGO_ALMOXARIFADO")->AsString());
    });
    Fecha(f);
    EXPECT_EQ(armazens, (std::vector<std::string>{"1", "3"}));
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

// Unticked on a product not being edited, automatic addressing locks its edits and keeps their values.
TEST_F(EstoqueTest, StorageUntickedOutsideAnEditKeepsItsValues) {
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET ENDERECAR_AUTOMATICAMENTE = 1, ID_CAMARA = 1, ID_ENDERECO_ALMOXARIFADO = 1");
    ShownList();
    F_ProdutosDetalhe->Show();
    TF_ProdutosDetalhe* d = F_ProdutosDetalhe;
    d->chkEnderecar->SetChecked(false);
    d->chkEnderecarClick(nullptr);
    EXPECT_FALSE(d->edtCamara->Enabled());
    EXPECT_EQ(F_Produtos->Q_Produto->FieldByName("CODIGO_CAMARA")->AsString(), "1");
    EXPECT_EQ(F_Produtos->Q_Produto->FieldByName("CODIGO_ENDERECO")->AsString(), "A0101");
}

TEST_F(EstoqueTest, StorageClearsWhileEditingAndKeepsToTheStockingWarehouses) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, SEQUENCIAL_PRODUTO, SEQUENCIAL_PRODUTO_FILHO) VALUES "
        "(1, 7, 1)");
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET ENDERECAR_AUTOMATICAMENTE = 1, ID_CAMARA = 1, ID_ENDERECO_ALMOXARIFADO = 1");
    TF_Produtos* f = Altera();
    std::vector<std::string> vistos;
    auto olha = [&](TCustomForm&) {
        vistos.push_back(F_Produtos->Q_Produto->FieldByName("CODIGO_CAMARA")->AsString() + "/" +
                         F_Produtos->Q_Produto->FieldByName("CODIGO_ENDERECO")->AsString() +
                         (F_ProdutosDetalhe->edtCamara->Enabled() ? " enabled" : " disabled"));
    };
    // Chamber 2 has addresses only in warehouse 2, which does not stock the material.
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Ficha Técnica")
        .ChoosePage("pgFichaTecnica", "Geral")
        .ChoosePage("pgMovimentacao", "Estocagem")
        .Do("as opened", olha)
        .Type("edtCamara", "2")
        .Key("Tab")
        .Answer(mrOk);
    user.In("F_ProdutosDetalhe").Do("chamber 2 refused", olha).Click("chkEnderecar").Do("unticked", olha);
    // Counting by label is refused for a product inside a composition.
    user.In("F_ProdutosDetalhe").Select("rgApuracaoExpedicao", "Por Etiqueta").Answer(mrOk);
    user.In("F_ProdutosDetalhe").Close().Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(vistos, (std::vector<std::string>{"1/A0101 enabled", "/A0101 enabled", "/ disabled"}));
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{
                  "Câmara não localizada para o almoxarifado padrão!",
                  "Este Produto possui \"Composição Produto\" cadastrada. Para Apurar Expedição \"Por etiquetas\" "
                  "lidas o produto não deve fazer parte de nenhuma composição.",
                  "Dados alterados. Deseja gravar o registro?"}));
}

// The detail opens with the storage controls as the product's settings leave them.
TEST_F(EstoqueTest, TheDetailOpensWithTheStorageControlsOfTheProductsSettings) {
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ENDERECAR_AUTOMATICAMENTE = 0, MOVIMENTACAO_PRODUCAO = 'M'");
    ShownList();
    F_ProdutosDetalhe->Show();
    TF_ProdutosDetalhe* d = F_ProdutosDetalhe;
    EXPECT_FALSE(d->edtCamara->Enabled());
    EXPECT_FALSE(d->btnCamara->Enabled());
    EXPECT_FALSE(d->edtEnderecoAlmoxarifado->Enabled());
    EXPECT_FALSE(d->btnEnderecoAlmoxarifado->Enabled());
    EXPECT_FALSE(IsEditState(F_Produtos->Q_Produto->State()) && F_Produtos->Q_Produto->Modified())
        << "opening changes nothing";
}

// The technical data's checks, each run as the user leaves its field.
TEST_F(EstoqueTest, TechnicalDataChecks) {
    fresh.Exec("INSERT INTO KORVA_PCP.GRUPO (ID_GRUPO, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (1, '10', 'BOVINO', 1)");
    fresh.Exec("INSERT INTO KORVA_PCP.GRUPO (ID_GRUPO, CODIGO_GRUPO, DESCRICAO, ATIVO) VALUES (2, '20', 'ANTIGO', 0)");
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FAMILIA_COMPOSICAO_PRODUTO (ID_FAMILIA_COMPOSICAO_PRODUTO, SEQUENCIAL_PRODUTO) "
        "VALUES (1, 1)");
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET RENDIMENTO_COMPOSTO = 1, TIPO_CLASSIFICACAO = 'CSO', "
        "MOVIMENTACAO_PRODUCAO = 'A', FORMA_MOVIMENTACAO = 'C', FORMA_RECEBIMENTO = 'EI', REGRA_SAIDA = 'CI'");
    TF_Produtos* f = Altera();
    auto campo = [](const char* c) { return F_Produtos->Q_Produto->FieldByName(c); };
    std::vector<std::string> vistos;
    auto olha = [&](std::initializer_list<const char*> campos) {
        return [&vistos, &campo, campos = std::vector<const char*>(campos)](TCustomForm&) {
            std::string v;
            for (size_t i = 0; i < campos.size(); ++i) v += (i ? ":" : "") + campo(campos[i])->AsString();
            vistos.push_back(v);
        };
    };
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Ficha Técnica")
        .ChoosePage("pgFichaTecnica", "Geral")
        .ChoosePage("pgMovimentacao", "Peças/Embalagem");
    // Piece weights: a minimum above an empty maximum passes the minimum and stops at the maximum.
    user.In("F_ProdutosDetalhe")
        .Type("DBEdit17", "")
        .Key(VK_BACK)
        .Type("DBEdit15", "5")
        .Focus("DBEdit17")
        .Focus("DBEdit15")
        .Answer(mrOk);
    user.In("F_ProdutosDetalhe")
        .Do("the maximum refused", olha({"PESO_PECA_MINIMO", "PESO_PECA_MAXIMO"}))
        .Type("DBEdit17", "5")
        .Focus("DBEdit15")
        .Do("the maximum taken", olha({"PESO_PECA_MINIMO", "PESO_PECA_MAXIMO"}));

    // Yield groups: unknown and inactive are both refused and cleared; an active one gives its key.
    user.In("F_ProdutosDetalhe").ChoosePage("pgMovimentacao", "Rendimento");
    for (const char* grupo : {"99", "20", "10"}) {
        user.In("F_ProdutosDetalhe").Type("DBEdit37", grupo).Key("Tab");
        if (std::string(grupo) != "10") user.Answer(mrOk);
        user.In("F_ProdutosDetalhe").Do(std::string("group ") + grupo, olha({"CODIGO_GRUPO_RENDIMENTO", "ID_GRUPO"}));
    }

    // The composed yield is checked again each time it is unticked.
    for (int vez = 0; vez < 2; ++vez)
        user.In("F_ProdutosDetalhe")
            .Click("dbCkRendComposto")
            .Answer(mrOk)
            .In("F_ProdutosDetalhe")
            .Do("composed yield", olha({"RENDIMENTO_COMPOSTO"}));

    // Manual production movement with labels in stock names the warehouse.
    user.In("F_ProdutosDetalhe")
        .Do("labels in stock",
            [&](TCustomForm&) {
                fresh.Exec(
                    "INSERT INTO KORVA.POSICAO_ETIQUETA (ID_ETIQUETA, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, TIPO, "
                    "CANCELADO, EXPEDIDO) VALUES (1, 1, 3, 'E', 0, 0)");
            })
        .ChoosePage("pgMovimentacao", "Movimentação")
        .Select("DBLookupComboBoxmoviment", "Manual")
        .Answer(mrOk);
    user.In("F_ProdutosDetalhe").Do("movement", olha({"MOVIMENTACAO_PRODUCAO"})).Close().Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();

    EXPECT_EQ(vistos, (std::vector<std::string>{"5:", "5:5", ":", ":", "10:1", "1", "1", "A"}));
    const std::string inativa = "Atenção! Família Rendimento Inativa no sistema!";
    const std::string composto =
        "Este Produto possui \"Rendimento Composto\" cadastrado nos parâmetros de Rendimentos.\r"
        "Exclua a composição de rendimento para poder desmarcá-lo!";
    const std::vector<std::string> esperadas = {
        "O Peso máximo deverá ser maior que o Peso mínino!",
        inativa,
        inativa,
        composto,
        composto,
        "Não foi possível alterar o tipo de movimentação da produção para \"Manual\" pois existem etiquetas ativas no "
        "estoque(Almoxarifado 3). Efetue um inventário para que as etiquetas sejam canceladas e então proceda com a "
        "alteração!",
        "Dados alterados. Deseja gravar o registro?"};
    EXPECT_EQ(user.MessageTexts(), esperadas);
}

// The reception rules by the chosen reception item, on a product moved by bar code and being edited.
TEST_F(EstoqueTest, ReceptionAndExpeditionRules) {
    struct Caso {
        const char* name;
        const char* entrada;
        const char* saida;
        int saida_escolhida;
        std::string saidas_desabilitadas;
        bool paletizacao, paletizacao_habilitada, imprime_habilitada;
    } const casos[] = {
        {"without label: manual expedition", "SE", "EL", 4, "0 1 5", false, false, false},
        {"lot label, lot expedition", "EL", "EL", 0, "5 6", false, true, false},
        {"lot label, pallet expedition", "EL", "EP", 1, "5 6", true, false, false},
        {"pallet label forces palletizing", "EP", "MA", 4, "5", true, false, true},
    };
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO SET MOVIMENTACAO_PRODUCAO = 'M', FORMA_MOVIMENTACAO = 'C', "
        "PALETIZACAO_OBRIGATORIA = 0, IMPRIMIR_ETIQUETA_PRODUTO = 1");
    ShownList();
    F_ProdutosDetalhe->Show();
    TF_ProdutosDetalhe* d = F_ProdutosDetalhe;
    TQuery* r = F_Produtos->Q_Produto;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        r->Edit();
        for (TcxDBRadioGroup* g : {d->rgFormaRecebimento, d->rgFormaExpedicao})
            for (int i = 0; i < g->Properties.Items.Count(); ++i) g->Properties.Items[i].SetEnabled(true);
        for (TDBCheckBox* c : {d->cbPaletizacaoObrigatoria, d->cbImprimirEtiquetaProduto}) c->SetEnabled(true);
        r->FieldByName("PALETIZACAO_OBRIGATORIA")->SetAsInteger(0);
        r->FieldByName("IMPRIMIR_ETIQUETA_PRODUTO")->SetAsInteger(1);
        r->FieldByName("REGRA_SAIDA")->SetAsString(c.saida);
        r->FieldByName("FORMA_RECEBIMENTO")->SetAsString(c.entrada);
        d->rgFormaRecebimentoPropertiesChange(nullptr);
        std::string desabilitadas;
        for (int i = 0; i < d->rgFormaExpedicao->Properties.Items.Count(); ++i)
            if (!d->rgFormaExpedicao->Properties.Items[i].Enabled())
                desabilitadas += (desabilitadas.empty() ? "" : " ") + std::to_string(i);
        EXPECT_EQ(d->rgFormaExpedicao->ItemIndex(), c.saida_escolhida);
        EXPECT_EQ(desabilitadas, c.saidas_desabilitadas);
        EXPECT_EQ(d->cbPaletizacaoObrigatoria->Checked(), c.paletizacao);
        EXPECT_EQ(d->cbPaletizacaoObrigatoria->Enabled(), c.paletizacao_habilitada);
        EXPECT_EQ(d->cbImprimirEtiquetaProduto->Enabled(), c.imprime_habilitada);
        r->Cancel();
    }
}

// F3 in the storage page's chamber and address edits presses their search buttons: the chambers with addresses in
// a warehouse that stocks the material, then the chosen chamber's active addresses; without a chamber the address
// search is refused, and with automatic addressing off the edits and their F3 are out of reach.
TEST_F(EstoqueTest, F3SearchesTheStockingWarehousesChambersAndTheChambersActiveAddresses) {
    Application->CreateForm(F_PesquisaGlobal2);
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET CODIGO_ALMOXARIFADO = 1, ENDERECAR_AUTOMATICAMENTE = 1");
    TF_Produtos* f = Altera();
    std::vector<std::string> listados;
    auto lista = [&](TCustomForm& d) {
        TQuery* q = dynamic_cast<TF_PesquisaGlobal2&>(d).Query;
        std::string r;
        for (q->First(); !q->Eof(); q->Next()) r += (r.empty() ? "" : "|") + q->Fields()[0]->AsString();
        listados.push_back(r);
    };
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Ficha Técnica")
        .ChoosePage("pgFichaTecnica", "Geral")
        .ChoosePage("pgMovimentacao", "Estocagem")
        .Focus("edtEnderecoAlmoxarifado")
        .Key("F3")
        .Answer(mrOk)
        .Focus("edtCamara")
        .Key("F3");
    user.In("F_PesquisaGlobal2").Do("the chambers", lista).Click("B_OK");
    user.In("F_ProdutosDetalhe").Focus("edtEnderecoAlmoxarifado").Key("F3");
    user.In("F_PesquisaGlobal2").Do("the addresses", lista).Click("B_OK");
    std::string escolhido;
    user.In("F_ProdutosDetalhe").Do("what was chosen", [&](TCustomForm&) {
        TQuery* r = F_Produtos->Q_Produto;
        for (const char* c :
             {"CODIGO_CAMARA", "DESCRICAO_CAMARA", "CODIGO_ENDERECO", "DESCRICAO_ENDERECO", "ID_ENDERECO_ALMOXARIFADO"})
            escolhido += r->FieldByName(c)->AsString() + "|";
    });
    user.In("F_ProdutosDetalhe").Click("chkEnderecar").Do("unticked", [&](TCustomForm&) {
        EXPECT_FALSE(F_ProdutosDetalhe->edtCamara->CanFocus());
        EXPECT_FALSE(F_ProdutosDetalhe->btnCamara->Enabled());
    });
    user.In("F_ProdutosDetalhe").Close().Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(listados, (std::vector<std::string>{"1", "A0101"}));
    EXPECT_EQ(escolhido, "1|CAMARA 01|A0101|A-01-01|1|");
    EXPECT_EQ(user.MessageTexts().front(), "Atenção! Informe uma Câmara!");
}

}  // namespace
