// The product's bar code generated from its EAN contract, the GTIN rows and their dialog, and the exit
// bar-code chooser.

#include "products/U_ProdutosCodigoBarras.h"

#include "products/U_ProdutosDetalheGuiaEan13.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

TEST(CodigoBarras, BaseIsTheContractAndTheCodesLastThreeDigits) {
    EXPECT_EQ(BaseCodigoBarras("789100000", 7), "789100000007");
    EXPECT_EQ(BaseCodigoBarras("789100000", 4001), "789100000001");
    EXPECT_EQ(BaseCodigoBarras("789100000", 12345), "789100000345");
}

struct GtinCase {
    const char* name;
    std::string padrao, codigo, recusa;
};
const GtinCase kGtin[] = {
    {"GTIN-13 of 13 digits passes", "13", "7891000000014", ""},
    {"GTIN-13 of 12 digits", "13", "789100000001",
     "É necessario que o código de Barras tenha 13 caracteres para o padrão GTIN-13!"},
    {"GTIN-13 with a letter", "13", "78910000000A4", "Para padrão GTIN-13 é permitido somente números!"},
    {"length counts characters, not bytes", "13", "789100000001é", "Para padrão GTIN-13 é permitido somente números!"},
    {"GTIN-8 length names GTIN-08", "8", "1234567",
     "É necessario que o código de Barras tenha 8 caracteres para o padrão GTIN-08!"},
    {"GTIN-8 with a backspace character", "8", "1234567\b", "Para padrão GTIN-08 é permitido somente números!"},
    {"GTIN-8 with a carriage return", "8", "1234567\r", "Para padrão GTIN-08 é permitido somente números!"},
    {"GTIN-12 of 12 digits passes", "12", "036000291452", ""},
    {"GTIN-14 of 13 digits", "14", "1789100000001",
     "É necessario que o código de Barras tenha 14 caracteres para o padrão GTIN-14!"},
    {"GTIN-14 with an escape character", "14", "1789100000001\x1b", "Para padrão GTIN-14 é permitido somente números!"},
    {"internal use takes anything", "UI", "cx-01 ação", ""},
    {"internal use takes nothing", "UI", "", ""},
};

TEST(CodigoBarras, GtinRowsFollowTheirStandard) {
    for (const auto& c : kGtin) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecusaGtin(c.padrao, c.codigo), c.recusa);
    }
}

class CodigosTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET VALIDAR_EAN_PRODUTO = 1");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.EAN_HOMOLOGADO (ID_EAN_HOMOLOGADO, CODIGO_EMPRESA, CONTRATO, "
            "FAIXA_PRODUTO_INICIAL, FAIXA_PRODUTO_FINAL) VALUES (1, 1, '789100000', 1, 20000)");
        fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO MODELO')");
        fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FILIAL DOIS')");
    }
    std::string BarCode() { return Record()->FieldByName("CODIGO_BARRA")->AsString(); }
    TF_ProdutosDetalhe& Detail() { return *F_ProdutosDetalhe; }
};

TEST_F(CodigosTest, NewProductTakesItsBarCodeFromTheContractEachTimeItsCodeIsLeft) {
    TF_Produtos* f = ShownList();
    std::vector<std::string> seen;
    auto look = [&](TCustomForm&) { seen.push_back(BarCode()); };
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe")
        .Type("DBEdit1", "7")
        .Key("Tab")
        .Do("after 7", look)
        .Focus("DBEdit1")
        .Type("DBEdit1", "12345")
        .Key("Tab")
        .Do("after 12345", look)
        .Focus("DBEdit1")
        .Type("DBEdit1", "50000")
        .Key("Tab");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe")
        .Do("after a code without a contract",
            [&](TCustomForm& d) {
                look(d);
                EXPECT_EQ(d.ActiveControl(), Detail().DBEdit1);
            })
        .Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"7891000000076", "7891000003459", "7891000003459"}));
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Contrato EAN não encontrado para o código do produto!");
}

TEST_F(CodigosTest, ExistingProductGetsABarCodeOnlyWhenItHasNone) {
    struct Case {
        const char* name;
        const char* stored;
        std::string expected;
    } const cases[] = {
        {"no bar code: generated", nullptr, "7891000000014"},
        {"a bar code of its own: kept", "7890000000010", "7890000000010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET CODIGO_BARRA = :B",
                   {{"B", c.stored ? dbengine::Value::Text(c.stored) : dbengine::Value()}});
        TF_Produtos* f = ShownList();
        std::string seen;
        user.In("F_Produtos").Click("B_Altera");
        // A change keeps the code edit disabled, so no exit of it runs: the rule is the form's own method.
        user.In("F_ProdutosDetalhe").Do("generate the bar code", [&](TCustomForm&) {
            EXPECT_FALSE(Detail().DBEdit1->Enabled());
            Detail().GeraCodigoBarras();
            seen = BarCode();
        });
        user.In("F_ProdutosDetalhe").Close();
        if (!c.stored) user.Answer(mrNo);
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(seen, c.expected);
        f->Free();
    }
}

}  // namespace

namespace {

// Opens product 1's GTIN page; the list is shown and the detail form waits on that page.
void OpenGtinPage(testkit::ScriptedUser& user) {
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").ChoosePage("PageControl2", "Comercial").ChoosePage("pgProdutosComercial", "GTIN");
}

TEST_F(CodigosTest, GtinDialogStoresOnlyRowsThatFitTheirStandard) {
    struct Case {
        const char* name;
        const char* padrao;  // the standard's caption in the dialog
        const char* codigo;  // typed while the row is still for internal use
        std::string recusa, guardado, descricao;
    } const cases[] = {
        {"GTIN-13 of 13 digits", "GTIN-13", "7891000000021", "", "7891000000021|13|2", "GTIN-13"},
        {"GTIN-08 of 8 digits, described as the dialog lists it", "GTIN-08", "12345670", "", "12345670|8|2", "GTIN-08"},
        {"GTIN-13 of 12 digits", "GTIN-13", "789100000002",
         "É necessario que o código de Barras tenha 13 caracteres para o padrão GTIN-13!", "", ""},
        {"GTIN-13 with a letter", "GTIN-13", "78910000000X1", "Para padrão GTIN-13 é permitido somente números!", "",
         ""},
        {"internal use takes anything", "Uso Interno", "CX-01 A", "", "CX-01 A|UI|2", "Uso Interno"},
        {"internal use longer than the column", "Uso Interno", "CODIGO-INTERNO-DE-32-CARACTERES!",
         "Atenção! O campo Código Barras aceita no máximo 20 caracteres. Por favor verifique!", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_VEN.PRODUTO_EAN WHERE ID_PRODUTO_EAN >= 100");
        TF_Produtos* f = ShownList();
        std::string descricao;
        OpenGtinPage(user);
        user.In("F_ProdutosDetalhe").Click("btnAddGtin");
        user.In("F_ProdutosDetalheGuiaEan13")
            .Type("DBEdit1", "2")
            .Key("Tab")
            .Type("DBEdit3", c.codigo)
            .Select("cmbPadrao", c.padrao)
            .Click("B_Grava");
        if (!c.recusa.empty()) {
            user.Answer(mrOk);
            user.In("F_ProdutosDetalheGuiaEan13").Close();
            user.Answer(mrNo);
        }
        user.In("F_ProdutosDetalhe")
            .Do("read the new row's standard",
                [&](TCustomForm&) {
                    TQuery* q = Detail().Q_EAN13;
                    if (q->Locate("CODIGO_EAN", Variant(std::string(c.codigo))))
                        descricao = q->FieldByName("DESCRICAO_PADRAO")->AsString();
                })
            .Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        if (!c.recusa.empty()) {
            ASSERT_FALSE(user.Messages.empty());
            EXPECT_EQ(user.Messages[0].text, c.recusa);
        }
        EXPECT_EQ(Scalar("SELECT CODIGO_EAN || '|' || PADRAO || '|' || CODIGO_EMPRESA FROM KORVA_VEN.PRODUTO_EAN "
                         "WHERE ID_PRODUTO_EAN >= 100"),
                  c.guardado);
        EXPECT_EQ(descricao, c.descricao);
        user.Messages.clear();
        f->Free();
    }
}

TEST_F(CodigosTest, GtinDialogDefaultsTheCodeAndTakesOnlyDigitsOutsideInternalUse) {
    TF_Produtos* f = ShownList();
    std::string padrao, ao_abrir, digitos, livre, depois_da_empresa, empresa;
    auto codigo = [&] { return Detail().Q_EAN13->FieldByName("CODIGO_EAN")->AsString(); };
    OpenGtinPage(user);
    user.In("F_ProdutosDetalhe").Click("btnAddGtin");
    user.In("F_ProdutosDetalheGuiaEan13")
        .Do("opened",
            [&](TCustomForm&) {
                padrao = Detail().Q_EAN13->FieldByName("PADRAO")->AsString();
                ao_abrir = codigo();
            })
        .Type("DBEdit3", "78a9-")
        .Do("internal use", [&](TCustomForm&) { livre = F_ProdutosDetalheGuiaEan13->DBEdit3->Text(); })
        .Select("cmbPadrao", "GTIN-13")
        .Type("DBEdit3", "78a9-1")
        .Key("Tab")
        .Do("GTIN-13", [&](TCustomForm&) { digitos = codigo(); })
        .Type("DBEdit1", "1")
        .Key("Tab")
        .Do("after the company",
            [&](TCustomForm&) {
                depois_da_empresa = codigo();
                empresa = F_ProdutosDetalheGuiaEan13->Label4->Caption;
            })
        .Close();
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(padrao, "UI");
    EXPECT_EQ(ao_abrir, "7891000000014") << "a new row starts with the product's bar code";
    EXPECT_EQ(livre, "78a9-");
    EXPECT_EQ(digitos, "7891");
    EXPECT_EQ(depois_da_empresa, "7891") << "a typed code stays when the company changes";
    EXPECT_EQ(empresa, "FRIGORIFICO MODELO");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_EAN"), "1");
}

// Deleting the GTIN row the product ships by takes that choice away in the same transaction; deleting
// another row leaves it.
TEST_F(CodigosTest, DeletingTheExitBarCodesRowClearsTheProductsChoice) {
    struct Case {
        const char* name;
        int saida;
        std::string registro, tabela;
    } const cases[] = {
        {"the exit bar code's row", 1, "", ""},
        {"another row", 5, "5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_VEN.PRODUTO_EAN");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
            "VALUES (1, 1, '7891000000014', '13')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
            "VALUES (5, 1, '12345670', '8')");
        fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_PRODUTO_EAN = " + std::to_string(c.saida) +
                   " WHERE SEQUENCIAL_PRODUTO = 1");
        TF_Produtos* f = ShownList();
        std::string registro = "?";
        OpenGtinPage(user);
        user.In("F_ProdutosDetalhe").Do("choose row 1", [&](TCustomForm&) {
            ASSERT_TRUE(Detail().Q_EAN13->Locate("ID_PRODUTO_EAN", Variant(1)));
        });
        user.In("F_ProdutosDetalhe").Click("btnExcluiGtin");
        user.Answer(mrYes);
        user.In("F_ProdutosDetalhe")
            .Do("read the record",
                [&](TCustomForm&) { registro = Record()->FieldByName("ID_PRODUTO_EAN")->AsString(); })
            .Close();
        // The cleared choice is a change of the record; the close asks about it.
        if (c.registro.empty()) user.Answer(mrNo);
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(registro, c.registro);
        EXPECT_EQ(Scalar("SELECT ID_PRODUTO_EAN FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), c.tabela);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_EAN"), "1");
        user.Messages.clear();
        f->Free();
    }
}

TEST_F(CodigosTest, ExitBarCodeChooserListsNoInternalUseRows) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
        "VALUES (2, 1, 'CX-01', 'UI')");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
        "VALUES (3, 1, 'SEM PADRAO', NULL)");
    TF_Produtos* f = ShownList();
    std::vector<std::string> listados, com_outra_regra;
    auto lista = [&] {
        std::vector<std::string> out;
        TQuery* q = Detail().Q_PadraoCodBar;
        if (!q->Active()) return out;
        for (q->First(); !q->Eof(); q->Next())
            out.push_back(q->FieldByName("CODIGO_EAN")->AsString() + " " +
                          q->FieldByName("DESCRICAO_PADRAO")->AsString());
        return out;
    };
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Do("drop the chooser down", [&](TCustomForm&) {
        TF_ProdutosDetalhe& d = Detail();
        Record()->FieldByName("REGRA_SAIDA")->SetAsString("CB");
        d.comboCodigoBarrasPropertiesInitPopup(d.comboCodigoBarras);
        listados = lista();
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
            "VALUES (4, 1, '12345670', '8')");
        Record()->FieldByName("REGRA_SAIDA")->SetAsString("MA");
        d.comboCodigoBarrasPropertiesInitPopup(d.comboCodigoBarras);
        com_outra_regra = lista();
    });
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(listados, (std::vector<std::string>{"7891000000014 GTIN-13"}));
    EXPECT_EQ(com_outra_regra, listados) << "another exit rule keeps the list as it was";
}

}  // namespace

namespace {

TEST_F(CodigosTest, GtinMenuItemsActThroughTheirButtonsOnlyWhileEnabled) {
    struct Case {
        const char* name;
        bool pd;
        std::string depois;
    } const cases[] = {
        {"fiscal right only: the buttons are locked and the menu does nothing", false, "1"},
        {"development right: the delete goes through", true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rights(c.pd, true);
        TF_Produtos* f = ShownList();
        bool botao = !c.pd;
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Do("delete from the menu", [&](TCustomForm&) {
            botao = Detail().btnExcluiGtin->Enabled();
            Detail().Exclui6->Click();
        });
        if (c.pd) user.Answer(mrYes);
        user.In("F_ProdutosDetalhe").Do("add from the menu", [&](TCustomForm&) {
            if (!c.pd) Detail().Adiciona6->Click();
        });
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(botao, c.pd);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_EAN"), c.depois);
        f->Free();
    }
}

}  // namespace
