// The product's identity and fiscal fields: the family's defaults and the family editor that completes a
// family, the group, the sales unit's question, the fiscal classification, a search button.

#include <map>
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal.h"
#include "platform/rtl/exceptions.h"
#include "products/U_Familia.h"
#include "products/U_Familia_Detalhe.h"
#include "products/tests/produtos_fixture.h"

namespace {

// The registers a family's defaults point to, a complete family (30) and one without a brand (40).
class CadastroTest : public produtos_test::ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'QUILOGRAMA')",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')",
                 "INSERT INTO KORVA_MAT.IDENTIFICACAO (CODIGO_IDENTIFICACAO, DESCRICAO) VALUES (2, 'CARNE IN NATURA')",
                 "INSERT INTO KORVA_MAT.MARCA (CODIGO_MARCA, DESCRICAO) VALUES (2, 'MODELO')",
                 "INSERT INTO KORVA_VEN.GRUPO_ICMS (SEQUENCIAL_GRUPO_ICMS, CODIGO_GRUPO_ICMS, DESCRICAO) VALUES (5, 7, "
                 "'CARNES')",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 3, "
                 "'CENTRAL', 1)",
                 "INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
                 "CODIGO_IDENTIFICACAO, CODIGO_MARCA, ID_TIPO_ITEM_EFD, SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_LINHA, "
                 "ESPECIE_VOLUME) VALUES (30, 'SUINOS', 'CX', 3, 2, 2, 1, 5, 1, 'PC')",
                 "INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_ALMOXARIFADO, "
                 "CODIGO_IDENTIFICACAO, ID_TIPO_ITEM_EFD, SEQUENCIAL_GRUPO_ICMS, SEQUENCIAL_LINHA, ESPECIE_VOLUME) "
                 "VALUES (40, 'AVES', 'CX', 3, 2, 1, 5, 1, 'PC')",
                 "INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) VALUES (10, 2, 'ANTIGOS', 0)",
                 "INSERT INTO KORVA_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, "
                 "CODIGO_NCM, "
                 "DESCRICAO, CODIGO_TIPO_TRIBUTACAO) VALUES (3, '02013000', '02013000', 'Carnes frescas', 1)",
                 "INSERT INTO KORVA_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_CLASSIFICACAO, "
                 "CODIGO_NCM, "
                 "DESCRICAO, CODIGO_TIPO_TRIBUTACAO) VALUES (4, '02023000', '02023000', 'Carnes congeladas', 2)",
             })
            fresh.Exec(sql);
    }
    std::string Field(const char* name) { return Record()->FieldByName(name)->AsString(); }
};

TEST_F(CadastroTest, ANewProductTakesTheFamilysDefaultsWithTheirLookUps) {
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe").Type("edtFamilia", "30").Key("Tab");
    user.Answer(mrOk);  // the sales unit taken over also becomes the invoice's unit
    std::map<std::string, std::string> seen;
    user.In("F_ProdutosDetalhe").Do("look at the record", [&](TCustomForm&) {
        for (const char* c : {"FAMILIA", "CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDADE_PESO", "CODIGO_ALMOXARIFADO",
                              "DESCRICAO_IDENTIFICACAO", "MARCA", "DESCRICAO_MARCA", "CODIGO_TIPO_EFD", "DESC_TIPO_EFD",
                              "ID_TIPO_ITEM_EFD", "CODIGO_GRUPO_ICMS", "DESCRICAO_GRUPO_ICMS", "SEQUENCIAL_GRUPO_ICMS",
                              "CODIGO_LINHA", "DESCRICAO_LINHA", "SEQUENCIAL_LINHA", "ESPECIE_VOLUME"})
            seen[c] = Field(c);
    });
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    const std::map<std::string, std::string> expected = {
        {"FAMILIA", "SUINOS"},
        {"CODIGO_UNIDADE_MEDIDA", "CX"},
        {"CODIGO_UNIDADE_PESO", "CX"},
        {"CODIGO_ALMOXARIFADO", "3"},
        {"DESCRICAO_IDENTIFICACAO", "CARNE IN NATURA"},
        {"MARCA", "MODELO"},
        {"DESCRICAO_MARCA", "MODELO"},
        {"CODIGO_TIPO_EFD", "04"},
        {"DESC_TIPO_EFD", "ACABADO"},
        {"ID_TIPO_ITEM_EFD", "1"},
        {"CODIGO_GRUPO_ICMS", "7"},
        {"DESCRICAO_GRUPO_ICMS", "CARNES"},
        {"SEQUENCIAL_GRUPO_ICMS", "5"},
        {"CODIGO_LINHA", "01"},
        {"DESCRICAO_LINHA", "BOVINA"},
        {"SEQUENCIAL_LINHA", "1"},
        {"ESPECIE_VOLUME", "PC"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(CadastroTest, AChangedProductKeepsItsValuesAndAnUnknownFamilyWritesNothing) {
    TF_Produtos* f = ShownList();
    std::vector<std::string> seen;
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Type("edtFamilia", "30").Key("Tab").Do("look", [&](TCustomForm&) {
        seen = {Field("FAMILIA"), Field("CODIGO_UNIDADE_MEDIDA"), Field("ESPECIE_VOLUME")};
    });
    // Leaving the group's edit for the family's checks the group: family 30 has no group 1.
    user.In("F_ProdutosDetalhe").Type("edtFamilia", "99");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe").Key("Tab").Do("look again", [&](TCustomForm&) { seen.push_back(Field("FAMILIA")); });
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"SUINOS", "KG", "CX", "SUINOS"}));
}

TEST_F(CadastroTest, AFamilyWithoutABrandIsCompletedInItsEditorFirst) {
    TF_Produtos* f = ShownList();
    struct {
        std::string pagina;
        bool geral = true, codigo_fixo = false, nome_fixo = false, novo = true;
    } editor;
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe").Type("edtFamilia", "40").Key("Tab");
    user.In("F_Familia_Detalhe")
        .Do("look at the editor",
            [&](TCustomForm&) {
                TF_Familia_Detalhe& e = *F_Familia_Detalhe;
                editor = {e.PageControl1->ActivePage()->Name(), e.tabGeral->TabVisible, e.DBEdit12->ReadOnly,
                          e.DBEdit2->ReadOnly, e.B_Novo->Visible()};
            })
        .Type("DBEdit1", "2")
        .Key("Tab")
        .Click("B_Grava");
    user.Answer(mrOk);  // the sales unit question of the defaults
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(editor.pagina, "tabInformacoesIniciais");
    EXPECT_FALSE(editor.geral);
    EXPECT_TRUE(editor.codigo_fixo);
    EXPECT_TRUE(editor.nome_fixo);
    EXPECT_FALSE(editor.novo);
    EXPECT_EQ(Scalar("SELECT CODIGO_MARCA FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = 40"), "2");
    ASSERT_GE(user.Forms.size(), 3u);
    EXPECT_EQ(user.Forms[2].name, "F_Familia_Detalhe");
    EXPECT_EQ(user.Forms[2].caption, "Detalhes Família");
}

// The family form over one family, its editor shown: what the check before posting and the exits do.
class FamiliaTest : public CadastroTest {
protected:
    void SetUp() override {
        CadastroTest::SetUp();
        Application->CreateForm(Familia);
    }
    void TearDown() override {
        Familia->Free();
        CadastroTest::TearDown();
    }
    TF_Familia* Familia = nullptr;
};

TEST_F(FamiliaTest, TheRequiredDefaultsFollowTheSwitch) {
    for (int ativa : {1, 0}) {
        SCOPED_TRACE(ativa);
        fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = " + std::to_string(ativa));
        user.In("F_Familia_Detalhe").Type("DBEdit10", std::to_string(10 + ativa)).Key("Tab").Click("B_Grava");
        if (ativa) {
            user.Answer(mrOk);
            user.In("F_Familia_Detalhe").Close();
            user.Answer(mrNo);
        }
        // The family lacks its brand, so the editor opens.
        Familia->ValidarAbrirModoEdicao(40);
        EXPECT_TRUE(user.Finished()) << user.Pending();
    }
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].text, "Atenção! É Obrigatório informar a Marca. Por favor verifique!");
    EXPECT_EQ(Scalar("SELECT LEAD_TIME FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = 40"), "10");
}

TEST_F(FamiliaTest, ACompleteOrUnknownFamilyOpensNothing) {
    Familia->ValidarAbrirModoEdicao(30);
    Familia->ValidarAbrirModoEdicao(99);
    EXPECT_TRUE(user.Forms.empty());
}

TEST_F(FamiliaTest, ExitsLookTheCodesUp) {
    fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET ATIVA_CAD_PRODUTO_SUPRIMENTO = 0");
    std::vector<std::string> seen;
    auto look = [&](const char* campo) {
        return [&, campo](TCustomForm&) { seen.push_back(Familia->Q_Familia->FieldByName(campo)->AsString()); };
    };
    user.In("F_Familia_Detalhe")
        .Type("edtLinha", "77")
        .Key("Tab")
        .Do("unknown line", look("SEQUENCIAL_LINHA"))
        .Focus("edtLinha")
        .Key("Delete")
        .Key("Tab")
        .Do("no line", look("SEQUENCIAL_LINHA"))
        .Type("DBEdit5", "8")
        .Key("Tab");
    user.Answer(mrOk);
    user.In("F_Familia_Detalhe").Do("unknown storage", look("CODIGO_ALMOXARIFADO")).Type("edtTipoEFD", "99").Key("Tab");
    user.Answer(mrOk);
    user.In("F_Familia_Detalhe")
        .Do("unknown EFD type", look("ID_TIPO_ITEM_EFD"))
        .Type("edtTipoEFD", "04")
        .Key("Tab")
        .Do("known EFD type", look("DESCRICAO_TIPO_ITEM_EFD"))
        .Type("DBEdit1", "2")
        .Key("Tab")
        .Do("brand", look("DESCRICAO_MARCA"))
        .Click("B_Grava");
    Familia->ValidarAbrirModoEdicao(40);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "", "", "", "ACABADO", "MODELO"}));
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"Almoxarifado não cadastrado ou inativo no Sistema!",
                                                             "Tipo EFD não localizado!"}));
    // The emptied line and storage reach the table.
    EXPECT_EQ(
        Scalar("SELECT NVL(SEQUENCIAL_LINHA, -1) || '|' || NVL(CODIGO_ALMOXARIFADO, -1) || '|' || ID_TIPO_ITEM_EFD "
               "FROM KORVA_MAT.FAMILIA WHERE CODIGO_FAMILIA = 40"),
        "-1|-1|1");
}

TEST_F(CadastroTest, TheGroupMustBeActive) {
    struct Caso {
        const char* name;
        const char* familia;
        const char* grupo;
        std::string nome;
        bool aviso;
    };
    const Caso casos[] = {
        {"active", "10", "1", "CORTES", false},
        {"inactive", "10", "2", "ANTIGOS", true},
        {"missing", "10", "9", "", true},
        {"no family", "", "1", "", false},
    };
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    for (const auto& c : casos) {
        user.In("F_ProdutosDetalhe").Do(c.name, [&](TCustomForm&) {
            Record()->FieldByName("CODIGO_FAMILIA")->SetAsString(c.familia);
        });
        user.In("F_ProdutosDetalhe").Type("edtGrupoProduto", c.grupo).Key("Tab");
        if (c.aviso) user.Answer(mrOk);
        user.In("F_ProdutosDetalhe").Do(c.name, [&](TCustomForm&) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Field("GRUPO"), c.nome);
            EXPECT_EQ(Field("CODIGO_GRUPO"), c.grupo);
        });
    }
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{"ATENÇÃO: O grupo informado não está ativo !",
                                                             "ATENÇÃO: O grupo informado não está ativo !",
                                                             "Dados alterados. Deseja gravar o registro?"}));
}

TEST_F(CadastroTest, TheSalesUnitAsksOnEachExitOfANewProduct) {
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Novo");
    user.In("F_ProdutosDetalhe").Type("edtUnidadeVenda", "CX").Key("Tab");
    user.Answer(mrCancel);
    std::string peso_depois_cancel;
    user.In("F_ProdutosDetalhe").Do("look", [&](TCustomForm&) { peso_depois_cancel = Field("CODIGO_UNIDADE_PESO"); });
    user.In("F_ProdutosDetalhe").Focus("edtUnidadeVenda").Key("Tab");
    user.Answer(mrOk);
    std::string peso;
    user.In("F_ProdutosDetalhe").Type("edtUnidadeVenda", "XX").Key("Tab");
    user.Answer(mrCancel);  // the unknown unit is emptied and differs again
    user.In("F_ProdutosDetalhe").Do("look", [&](TCustomForm&) {
        peso = Field("CODIGO_UNIDADE_PESO") + "|" + Field("CODIGO_UNIDADE_MEDIDA");
    });
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(peso_depois_cancel, "");
    EXPECT_EQ(peso, "CX|");
    ASSERT_EQ(user.Messages.size(), 4u);
    EXPECT_EQ(user.Messages[0].text, "Igualar \"Unidade Venda\" e \"Unidade Impressão Nota\" ?");
}

TEST_F(CadastroTest, ATaxationTypeOtherThanOneDropsTheIpiHighlightAndTheCertificateDescription) {
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_CLASSIFICACAO_FISCAL = 3, DESTACA_IPI_BASE_CALCULO_ICMS = 1");
    TF_Produtos* f = ShownList();
    std::vector<std::string> seen;
    auto look = [&](TCustomForm&) {
        TF_ProdutosDetalhe& d = *F_ProdutosDetalhe;
        seen.push_back(Field("DESTACA_IPI_BASE_CALCULO_ICMS") + "|" + Field("CODIGO_NCM") + "|" +
                       Field("DESCRICAO_CLASSIFICACAO") + "|" + (d.Panel4->Visible() ? "certificado" : "-"));
    };
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Do("as opened", look).ChoosePage("PageControl2", "tabFiscal");
    user.In("F_ProdutosDetalhe").Type("DBEdit16", "02023000").Key("Tab").Do("type 2", look);
    user.In("F_ProdutosDetalhe").Type("DBEdit16", "99").Key("Tab").Do("unknown", look).Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"1|02013000|CARNES FRESCAS|certificado", "0|02023000|CARNES CONGELADAS|-",
                                              "0|||-"}));
}

TEST_F(CadastroTest, F3SearchesAndTheChosenFamilyIsLookedUp) {
    Application->CreateForm(F_PesquisaGlobal);
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").Focus("edtFamilia").Key("F3");
    user.In("F_PesquisaGlobal").ChooseRow("DBGrid1", 1).Key("Enter");
    std::string seen;
    user.In("F_ProdutosDetalhe").Do("look", [&](TCustomForm&) {
        seen = Field("CODIGO_FAMILIA") + "|" + Field("FAMILIA");
    });
    user.In("F_ProdutosDetalhe").Close();
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, "30|SUINOS");
}

TEST_F(CadastroTest, CertificateSharesSumToAHundredAtMost) {
    TF_Produtos* f = ShownList();
    auto linha = [&](const char* descricao, const char* percentual) {
        user.In("F_ProdutosDetalheComposicaoCertificado")
            .Type("DBEdit1", descricao)
            .Type("DBEdit2", "1")
            .Type("DBEdit3", percentual)
            .Click("B_Grava");
    };
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe").ChoosePage("PageControl2", "tabFiscal").ChoosePage("PageControl1", "tabCertificado");
    user.In("F_ProdutosDetalhe").Click("btnAddCertificado");
    linha("carne", "60");
    user.In("F_ProdutosDetalhe").Click("btnAddCertificado");
    linha("gordura", "40");
    user.In("F_ProdutosDetalhe").Click("btnAddCertificado");
    linha("sal", "0,01");
    user.Answer(mrOk);  // refused
    user.In("F_ProdutosDetalheComposicaoCertificado").Close();
    user.Answer(mrNo);
    // A change takes the row's previous share out of the stored total: 60 + 39 passes.
    user.In("F_ProdutosDetalhe").Do("go to the 40 % row", [&](TCustomForm&) {
        ASSERT_TRUE(F_ProdutosDetalhe->Q_Composicao_Certificado->Locate("DESCRICAO", Variant("GORDURA")));
    });
    user.In("F_ProdutosDetalhe").Click("btnAlteraCertificado");
    user.In("F_ProdutosDetalheComposicaoCertificado").Type("DBEdit3", "39").Click("B_Grava");
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Rows("SELECT DESCRICAO || ' ' || PERCENTUAL FROM KORVA_VEN.COMPOSICAO_CERTIFICADO "
                   "WHERE SEQUENCIAL_PRODUTO = 1 ORDER BY ID_COMPOSICAO_CERTIFICADO"),
              "CARNE 60|GORDURA 39");
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Porcentagem não deve ultrapassar a 100% !");
}

}  // namespace
