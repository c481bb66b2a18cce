// The "Insumos" page of the product's detail form: the technical sheet's item tree, the item buttons and
// the item dialog with its rules.
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/form_view.h"
#include "products/U_FichaTecnica.h"
#include "products/U_FichaTecnicaDetalhe.h"
#include "products/U_FichaTecnicaDetalheItem.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// The materials and units an item names and two sheets: 600 "TEMPERO", a component holding salt and the
// component 700 "ETIQUETAGEM" (a label per piece), and the product's sheet 500 when Ficha() asks for it.
class InsumosTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('KG', 'QUILOGRAMA')",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'UNIDADE')",
                 "INSERT INTO KORVA_MAT.UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('CX', 'CAIXA')",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA) VALUES (9001, "
                 "'CAIXA PAPELAO', 'UN')",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA) VALUES (9002, "
                 "'SACO PLASTICO', 'UN')",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA) VALUES (9003, 'SAL', "
                 "'KG')",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA) VALUES (9004, "
                 "'ETIQUETA ADESIVA', 'UN')",
                 "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "FATOR, CODIGO_FICHA_TECNICA) VALUES (600, 'C', 'TEMPERO', 'KG', 1, '600')",
                 "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, "
                 "FATOR, CODIGO_FICHA_TECNICA) VALUES (700, 'C', 'ETIQUETAGEM', 'UN', 1, '700')",
             })
            fresh.Exec(sql);
        Item(6001, 600, "NULL", "M", "NULL", "9003", "'KG'", "NULL", 0.02, 1);
        Item(6002, 600, "NULL", "C", "700", "NULL", "'UN'", "NULL", 1, 0);
        Item(7001, 700, "NULL", "M", "NULL", "9004", "'UN'", "NULL", 3, 1, "'U'", "'U'");
    }

    void Item(int id, int ficha, const char* pai, const char* tipo, const char* componente, const char* material,
              const char* unidade, const char* descricao, double quantidade, int sequencia,
              const char* previsto = "'F'", const char* real = "'F'") {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, ID_FICHA_TECNICA, "
            "ID_FICHA_TECNICA_ITEM_PAI, TIPO, ID_FICHA_TECNICA_COMPONENTE, CODIGO_MATERIAL, CODIGO_UNIDADE_MEDIDA, "
            "DESCRICAO, QUANTIDADE, CONSUMO_REAL, TIPO_CONSUMO_PREVISTO, TIPO_CONSUMO_REAL, ESPECIE, FORMA_CONSUMO, "
            "ALTERACAO_PRODUCAO, GERA_ITEM_SUB_OP, TIPO_EMBALAGEM, SEQUENCIA) VALUES (" +
            std::to_string(id) + ", " + std::to_string(ficha) + ", " + pai + ", '" + tipo + "', " + componente + ", " +
            material + ", " + unidade + ", " + descricao + ", " + FloatToStr(quantidade, InvariantSettings()) + ", " +
            FloatToStr(quantidade, InvariantSettings()) + ", " + previsto + ", " + real + ", 'E', 'R', 0, 0, 'P', " +
            (sequencia ? std::to_string(sequencia) : std::string("NULL")) + ")");
    }
    static const TFormatSettings& InvariantSettings() {
        static const TFormatSettings fs = [] {
            TFormatSettings s = FormatSettings;
            s.DecimalSeparator = '.';
            s.ThousandSeparator = ',';
            return s;
        }();
        return fs;
    }

    // The product's sheet 500: the component 600, a packaging group holding the box (sequence 1) and the
    // bag at the top (sequence 2).
    void Ficha() {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, "
            "CODIGO_FICHA_TECNICA) VALUES (500, 'P', 'FICHA PICANHA', 'KG', 1, '4001')");
        Item(5001, 500, "NULL", "C", "600", "NULL", "'KG'", "NULL", 0.02, 0);
        Item(5002, 500, "NULL", "G", "NULL", "NULL", "NULL", "'EMBALAGENS'", 0, 0);
        Item(5003, 500, "5002", "M", "NULL", "9001", "'UN'", "NULL", 1, 1);
        Item(5004, 500, "NULL", "M", "NULL", "9002", "'UN'", "NULL", 0.5, 2);
        fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = 500 WHERE SEQUENCIAL_PRODUTO = 1");
    }

    // The list shown and the product opened for a change on the "Insumos" page.
    TF_Produtos* Altera() {
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", "Ficha Técnica")
            .ChoosePage("pgFichaTecnica", "Insumos");
        return f;
    }
    void Fecha(TF_Produtos* f) {
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
    }
    // Records the tree as it stands at this step of the script.
    void Olha(std::vector<std::string>& onde) {
        user.In("F_ProdutosDetalhe").Do("read the tree", [this, &onde](TCustomForm& form) {
            onde.clear();
            hostapi::FormView view = vcl::DescribeForm(form);
            for (const auto& c : view.controls) {
                if (c.name != "TreeList1") continue;
                for (const auto& n : c.nodes) {
                    std::string text;
                    for (size_t i = 0; i < n.texts.size(); ++i) text += (i ? ";" : "") + n.texts[i];
                    onde.push_back(std::to_string(n.level) + "|" + std::to_string(n.image_index) + "|" + text);
                }
            }
        });
    }
    int64_t Conta(const std::string& sql) { return fresh.Value(sql).AsInteger(); }
};

TEST_F(InsumosTest, TheSheetShowsAsATreeWithItsComponentsExpanded) {
    Ficha();
    TF_Produtos* f = Altera();
    std::vector<std::string> arvore;
    Olha(arvore);
    Fecha(f);
    const std::vector<std::string> esperada = {
        "0|0|TEMPERO;0,02;KG;1 KG;0,02;KG;1 KG",
        "1|0|ETIQUETAGEM;1;UN;1 KG;1;UN;1 KG",
        "2|2|ETIQUETA ADESIVA;3;UN;1 KG;3;UN;1 PC",
        "1|2|SAL;0,02;KG;1 KG;0,02;KG;1 KG",
        "0|1|EMBALAGENS; ;;1 KG; ;;1 KG",
        "1|2|CAIXA PAPELAO;1;UN;1 KG;1;UN;1 KG",
        "0|2|SACO PLASTICO;0,5;UN;1 KG;0,5;UN;1 KG",
    };
    EXPECT_EQ(arvore, esperada);
}

TEST_F(InsumosTest, ASheetUsedTwiceShowsUnderBothAndACycleOfSheetsEnds) {
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, "
        "CODIGO_FICHA_TECNICA) VALUES (500, 'P', 'FICHA PICANHA', 'KG', 1, '4001')");
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, "
        "CODIGO_FICHA_TECNICA) VALUES (800, 'C', 'MOLHO', 'KG', 2, '800')");
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, "
        "CODIGO_FICHA_TECNICA) VALUES (900, 'C', 'CALDA', 'KG', 1, '900')");
    Item(5001, 500, "NULL", "C", "700", "NULL", "'UN'", "NULL", 1, 0);
    Item(5002, 500, "NULL", "C", "700", "NULL", "'UN'", "NULL", 2, 0);
    Item(5003, 500, "NULL", "C", "800", "NULL", "'KG'", "NULL", 1, 0);
    // 800 and 900 hold each other; 900 also holds the product's own sheet.
    Item(8001, 800, "NULL", "C", "900", "NULL", "'KG'", "NULL", 1, 0);
    Item(9001, 900, "NULL", "C", "800", "NULL", "'KG'", "NULL", 1, 0);
    Item(9002, 900, "NULL", "C", "500", "NULL", "'KG'", "NULL", 1, 0);
    // A row whose parent is not in the sheet.
    Item(5009, 500, "4999", "M", "NULL", "9003", "'KG'", "NULL", 1, 1);
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = 500 WHERE SEQUENCIAL_PRODUTO = 1");
    TF_Produtos* f = Altera();
    std::vector<std::string> arvore;
    Olha(arvore);
    Fecha(f);
    const std::vector<std::string> esperada = {
        "0|0|ETIQUETAGEM;1;UN;1 KG;1;UN;1 KG", "1|2|ETIQUETA ADESIVA;3;UN;1 KG;3;UN;1 PC",
        "0|0|ETIQUETAGEM;2;UN;1 KG;2;UN;1 KG", "1|2|ETIQUETA ADESIVA;3;UN;1 KG;3;UN;1 PC",
        "0|0|MOLHO;1;KG;1 KG;1;KG;1 KG",       "1|0|CALDA;1;KG;2 KG;1;KG;2 KG",
        "2|0|MOLHO;1;KG;1 KG;1;KG;1 KG",       "2|0|FICHA PICANHA;1;KG;1 KG;1;KG;1 KG",
    };
    EXPECT_EQ(arvore, esperada);
}

// A material typed into the item dialog with both consumptions, then saved.
void Material(testkit::ScriptedUser& user, const char* codigo, const char* quantidade) {
    user.In("F_FichaTecnicaDetalheItem")
        .Type("DBEdit1", codigo)
        .Key("Tab")
        .Type("DBEdit5", quantidade)
        .Type("DBEdit6", quantidade)
        .Click("B_Grava");
}

TEST_F(InsumosTest, AddingWithoutASheetCreatesOneCodedAsTheProductOrChangesNothing) {
    TF_Produtos* f = Altera();
    std::vector<std::string> arvore;
    user.In("F_ProdutosDetalhe").Click("btnAddFichaTecnica");
    user.Answer(mrCancel);
    user.In("F_ProdutosDetalhe").Do("no sheet yet", [this](TCustomForm&) {
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA WHERE TIPO = 'P'"), 0);
    });
    user.In("F_ProdutosDetalhe").Click("btnAddFichaTecnica");
    user.Answer(mrOk);
    Material(user, "9001", "2");
    Olha(arvore);
    Fecha(f);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA WHERE TIPO = 'P' AND CODIGO_FICHA_TECNICA = '4001' "
                    "AND DESCRICAO = 'PICANHA BOVINA RESFRIADA' AND CODIGO_UNIDADE_MEDIDA = 'KG' AND FATOR = 1"),
              1);
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO P, KORVA_PCP.FICHA_TECNICA F WHERE P.SEQUENCIAL_PRODUTO = 1 "
              "AND F.ID_FICHA_TECNICA = P.ID_FICHA_TECNICA AND F.CODIGO_FICHA_TECNICA = '4001'"),
        1);
    // The first item of a sheet gets sequence 1; the tree is built again after the dialog.
    EXPECT_EQ(Conta("SELECT SEQUENCIA FROM KORVA_PCP.FICHA_TECNICA_ITEM I, KORVA_PCP.FICHA_TECNICA F "
                    "WHERE F.ID_FICHA_TECNICA = I.ID_FICHA_TECNICA AND F.CODIGO_FICHA_TECNICA = '4001' "
                    "AND I.CODIGO_MATERIAL = 9001 AND I.ID_FICHA_TECNICA_ITEM_PAI IS NULL"),
              1);
    EXPECT_EQ(arvore, (std::vector<std::string>{"0|2|CAIXA PAPELAO;2;UN;1 KG;2;UN;1 KG"}));
    EXPECT_EQ(user.MessageTexts().size(), 2u);
}

// Choosing the type lays the dialog out for that type at once: "Grupo" takes a name in the code's place.
TEST_F(InsumosTest, ChoosingGroupLaysTheDialogOutForAGroupName) {
    Ficha();
    TF_Produtos* f = Altera();
    std::string legenda, campo;
    user.In("F_ProdutosDetalhe").ChooseRow("TreeList1", 4).Click("btnAddFichaTecnica");
    user.In("F_FichaTecnicaDetalheItem")
        .Select("AdrockDBRadioGroup1", "Grupo")
        .Do("the group layout",
            [&](TCustomForm&) {
                legenda = F_FichaTecnicaDetalheItem->lbTipo->Caption;
                campo = F_FichaTecnicaDetalheItem->DBEdit1->DataField();
            })
        .Type("DBEdit1", "TEMPEROS SECOS")
        .Click("B_Grava");
    Fecha(f);
    EXPECT_EQ(legenda, "Descrição");
    EXPECT_EQ(campo, "DESCRICAO");
    EXPECT_TRUE(user.Messages.empty()) << user.Messages.front().text;
    EXPECT_EQ(
        Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE TIPO = 'G' AND DESCRICAO = 'TEMPEROS SECOS'"),
        1);
}

TEST_F(InsumosTest, AnItemGoesUnderTheChosenGroupOfTheSheetElseToTheTop) {
    Ficha();
    struct Caso {
        const char* name;
        int row;  // the node chosen first, in the tree as it stands then
        const char* pai;
    };
    // The new items take keys of the sequence, below the fixture's. Rows before each addition: 0 TEMPERO, 1 ETIQUETAGEM
    // (its sub-item), 2 ETIQUETA ADESIVA, 3 SAL, 4 EMBALAGENS, 5 CAIXA PAPELAO, then what the earlier cases added.
    const Caso casos[] = {
        {"a group of the product's sheet", 4, "5002"},
        {"a sub-item of a component", 1, "-"},
        {"a component", 0, "-"},
        {"a material", 5, "-"},
    };
    TF_Produtos* f = Altera();
    std::vector<std::string> pais;
    for (const Caso& c : casos) {
        user.In("F_ProdutosDetalhe").ChooseRow("TreeList1", c.row).Click("btnAddFichaTecnica");
        Material(user, "9004", "1");
        user.In("F_ProdutosDetalhe").Do(c.name, [this, &pais](TCustomForm&) {
            pais.push_back(fresh
                               .Value("SELECT NVL(TO_CHAR(ID_FICHA_TECNICA_ITEM_PAI), '-') FROM "
                                      "KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA_ITEM = (SELECT "
                                      "MAX(ID_FICHA_TECNICA_ITEM) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE "
                                      "ID_FICHA_TECNICA_ITEM < 5000)")
                               .AsText());
        });
    }
    std::vector<std::string> arvore;
    Olha(arvore);
    Fecha(f);
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].name);
        ASSERT_LT(i, pais.size());
        EXPECT_EQ(pais[i], casos[i].pai);
    }
    ASSERT_GE(arvore.size(), 7u);
    EXPECT_EQ(arvore[6], "1|2|ETIQUETA ADESIVA;1;UN;1 KG;1;UN;1 KG");
}

TEST_F(InsumosTest, DeletingActsOnlyOnTheProductsItemsUnderTheRules) {
    Ficha();
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB (ID_FICHA_TECNICA_ITEM_SUB, ID_FICHA_TECNICA_ITEM, "
        "CODIGO_MATERIAL) VALUES (1, 5004, 9004)");
    TF_Produtos* f = Altera();
    auto exclui = [&](int row) {
        user.In("F_ProdutosDetalhe").ChooseRow("TreeList1", row).Click("btnExcluiFichaTecnica");
    };
    user.In("F_ProdutosDetalhe").Click("btnExcluiFichaTecnica");
    user.Answer(mrOk);
    // The group holds the box: refused.
    exclui(4);
    user.Answer(mrYes).Answer(mrOk);
    // The bag has a substitute: refused.
    exclui(6);
    user.Answer(mrYes).Answer(mrOk);
    // A sub-item of the component belongs to the component's sheet: nothing is asked, nothing goes.
    exclui(1);
    // Changing it does nothing either.
    user.In("F_ProdutosDetalhe").Click("btnAlteraFichaTecnica");
    // The component goes with its displayed sub-items; its sheet keeps them.
    exclui(0);
    user.Answer(mrYes);
    std::vector<std::string> arvore;
    Olha(arvore);
    Fecha(f);
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{
                                       "ATENÇÃO: Selecione o item que deseja excluir !",
                                       "Deseja excluir a opção selecionada?",
                                       "Opção possui itens subordinados! Exclusão não permitida.",
                                       "Deseja excluir a opção selecionada?",
                                       "Atenção! Exclua os itens substitutos antes para proceder com a exclusão!",
                                       "Deseja excluir a opção selecionada?",
                                   }));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA = 500"), 3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA = 600"), 2);
    EXPECT_EQ(arvore,
              (std::vector<std::string>{"0|1|EMBALAGENS; ;;1 KG; ;;1 KG", "1|2|CAIXA PAPELAO;1;UN;1 KG;1;UN;1 KG",
                                        "0|2|SACO PLASTICO;0,5;UN;1 KG;0,5;UN;1 KG"}));
}

TEST_F(InsumosTest, ASavedItemKeepsItsTypeAndItsSubstitutesKeepTheirSwitch) {
    Ficha();
    fresh.Exec("UPDATE KORVA_PCP.FICHA_TECNICA_ITEM SET ALTERACAO_PRODUCAO = 1 WHERE ID_FICHA_TECNICA_ITEM = 5004");
    fresh.Exec(
        "INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM_SUB (ID_FICHA_TECNICA_ITEM_SUB, ID_FICHA_TECNICA_ITEM, "
        "CODIGO_MATERIAL) VALUES (1, 5004, 9004)");
    TF_Produtos* f = Altera();
    bool tipo_livre = true, substitutos = false, marcado = false;
    user.In("F_ProdutosDetalhe").ChooseRow("TreeList1", 6).Click("btnAlteraFichaTecnica");
    user.In("F_FichaTecnicaDetalheItem").Do("the type and the substitutes", [&](TCustomForm&) {
        tipo_livre = F_FichaTecnicaDetalheItem->AdrockDBRadioGroup1->Enabled();
        substitutos = F_FichaTecnicaDetalheItem->grpItemSubstituto->Visible();
    });
    user.In("F_FichaTecnicaDetalheItem").Click("cbxAlteraProducao");
    user.Answer(mrOk);
    user.In("F_FichaTecnicaDetalheItem").Do("still ticked", [&](TCustomForm&) {
        marcado = F_FichaTecnicaDetalheItem->cbxAlteraProducao->Checked();
    });
    user.In("F_FichaTecnicaDetalheItem").Click("B_Sair");
    Fecha(f);
    EXPECT_FALSE(tipo_livre);
    EXPECT_TRUE(substitutos);
    EXPECT_TRUE(marcado);
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{"Atenção! Não é permitido desmarcar o parâmetro \"Sofrer Alteração Produção\" "
                                        "sem antes excluir os itens Substitutos!"}));
    EXPECT_EQ(Conta("SELECT ALTERACAO_PRODUCAO FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA_ITEM = 5004"),
              1);
}

TEST_F(InsumosTest, NovoSavesTheItemAndStartsAnotherUnderTheSameGroup) {
    Ficha();
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe").ChooseRow("TreeList1", 4).Click("btnAddFichaTecnica");
    user.In("F_FichaTecnicaDetalheItem")
        .Type("DBEdit1", "9004")
        .Key("Tab")
        .Type("DBEdit5", "1")
        .Type("DBEdit6", "1")
        .Click("B_Novo");
    Material(user, "9003", "2");
    Fecha(f);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA_ITEM_PAI = 5002 "
                    "AND CODIGO_MATERIAL IN (9003, 9004)"),
              2);
    EXPECT_EQ(Conta("SELECT MAX(SEQUENCIA) FROM KORVA_PCP.FICHA_TECNICA_ITEM WHERE ID_FICHA_TECNICA = 500"), 4);
}

// The holders of sheet 500 made as the page makes them, the item query inserting a row with its defaults.
class RegrasItemTest : public InsumosTest {
protected:
    void SetUp() override {
        InsumosTest::SetUp();
        Ficha();
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, TIPO, DESCRICAO, CODIGO_UNIDADE_MEDIDA, FATOR, "
            "CODIGO_FICHA_TECNICA) VALUES (510, 'P', 'OUTRO PRODUTO', 'KG', 1, '510')");
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA_UNIDADE (ID_FICHA_TECNICA_UNIDADE, ID_FICHA_TECNICA, "
            "CODIGO_UNIDADE_MEDIDA, FATOR) VALUES (1, 600, 'CX', 10)");
        fresh.Exec("INSERT INTO KORVA_PCP.COR (ID_COR, DESCRICAO) VALUES (1, 'VERMELHO')");
        fresh.Exec("INSERT INTO KORVA_PCP.COR (ID_COR, DESCRICAO) VALUES (2, 'AZUL')");
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA_COR (ID_FICHA_TECNICA_COR, ID_FICHA_TECNICA, ID_COR) VALUES (1, 500, "
            "1)");
        lista.reset(vcl::CreateForm<TF_FichaTecnica>(nullptr));
        F_FichaTecnica = lista.get();
        lista->AbreFicha(Variant(500.0));
    }
    void TearDown() override {
        lista.reset();
        InsumosTest::TearDown();
    }

public:
    TQuery* Itens() { return F_FichaTecnicaDetalhe->Q_Item; }
    void Poe(const char* campo, const Variant& valor) { Itens()->FieldByName(campo)->SetValue(valor); }
    vcl::Owned<TF_FichaTecnica> lista;
};

TEST_F(RegrasItemTest, TheItemRules) {
    struct Caso {
        const char* name;
        std::function<void(RegrasItemTest&)> poe;
        const char* mensagem;  // nullptr: saved
    };
    auto componente = [](double ficha, const char* unidade) {
        return [=](RegrasItemTest& t) {
            t.Poe("TIPO", Variant("C"));
            t.Poe("ID_FICHA_TECNICA_COMPONENTE", Variant(ficha));
            t.Poe("CODIGO_UNIDADE_MEDIDA", Variant(unidade));
            t.Poe("QUANTIDADE", Variant(1.0));
            t.Poe("CONSUMO_REAL", Variant(1.0));
        };
    };
    // A complete material item in a colour.
    auto material = [](double cor) {
        return [=](RegrasItemTest& t) {
            t.Poe("CODIGO_MATERIAL", Variant(9001.0));
            t.Poe("CODIGO_UNIDADE_MEDIDA", Variant("UN"));
            t.Poe("QUANTIDADE", Variant(1.0));
            t.Poe("CONSUMO_REAL", Variant(1.0));
            t.Poe("ID_COR", Variant(cor));
        };
    };
    const Caso casos[] = {
        {"a component of its own sheet", componente(500, "KG"),
         "Componente inválido! O componente não poder ser igual à Ficha Técnica !"},
        {"a component without planned consumption",
         [&](RegrasItemTest& t) {
             componente(600, "KG")(t);
             t.Poe("QUANTIDADE", Variant(0.0));
         },
         "É necessário que o consumo previsto seja maior que zero!"},
        {"a component without theoretical consumption",
         [&](RegrasItemTest& t) {
             componente(600, "KG")(t);
             t.Poe("CONSUMO_REAL", Null());
         },
         "É necessário que o consumo Real seja maior que zero!"},
        {"a component on a finished product's sheet", componente(510, "KG"), "Componente inválido !"},
        {"a component in a unit its sheet does not convert", componente(600, "UN"),
         "Unidade medida inválida para este componente !"},
        {"a component in a unit its sheet converts", componente(600, "CX"), nullptr},
        {"a component in its sheet's unit", componente(600, "KG"), nullptr},
        {"a material without its code", [](RegrasItemTest&) {}, "É necessário informar o material!"},
        {"a material without a unit", [](RegrasItemTest& t) { t.Poe("CODIGO_MATERIAL", Variant(9001.0)); },
         "É necessário informar a unidade de medida!"},
        {"a material consumed below zero",
         [](RegrasItemTest& t) {
             t.Poe("CODIGO_MATERIAL", Variant(9001.0));
             t.Poe("CODIGO_UNIDADE_MEDIDA", Variant("UN"));
             t.Poe("QUANTIDADE", Variant(-1.0));
             t.Poe("CONSUMO_REAL", Variant(1.0));
         },
         "É necessário que o consumo previsto seja maior que zero!"},
        {"a material in a colour the sheet lacks", material(2), "Cor inválida para esta ficha técnica !"},
        {"a material in a colour of the sheet", material(1), nullptr},
        {"a group with no consumption",
         [](RegrasItemTest& t) {
             t.Poe("TIPO", Variant("G"));
             t.Poe("DESCRICAO", Variant("OUTROS"));
         },
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.name);
        Itens()->Insert();
        c.poe(*this);
        const size_t antes = user.Messages.size();
        if (c.mensagem) {
            user.Answer(mrOk);
            EXPECT_THROW(Itens()->Post(), EAbort);
            ASSERT_EQ(user.Messages.size(), antes + 1);
            EXPECT_EQ(user.Messages.back().text, c.mensagem);
            EXPECT_EQ(user.Messages.back().kind, mtError);
            Itens()->Cancel();
        } else {
            EXPECT_NO_THROW(Itens()->Post());
            EXPECT_EQ(user.Messages.size(), antes);
            Itens()->CancelUpdates();
        }
    }
}

TEST_F(RegrasItemTest, ANewItemsDefaultsAndTheTextsItsSaveWrites) {
    Itens()->Insert();
    auto texto = [this](const char* c) { return Itens()->FieldByName(c)->AsString(); };
    EXPECT_EQ(texto("TIPO"), "M");
    EXPECT_EQ(texto("ID_FICHA_TECNICA"), "500");
    EXPECT_EQ(texto("SEQUENCIA"), "3");
    EXPECT_EQ(texto("ESPECIE"), "E");
    EXPECT_EQ(texto("FORMA_CONSUMO"), "R");
    EXPECT_EQ(texto("TIPO_CONSUMO_PREVISTO"), "F");
    EXPECT_EQ(texto("DESC_UNIDADE_MEDIDA_FICHA_TEC"), "KG");
    Poe("CODIGO_MATERIAL", Variant(9003.0));
    Poe("DESCRICAO_MATERIAL", Variant("SAL"));
    Poe("CODIGO_UNIDADE_MEDIDA", Variant("KG"));
    Poe("QUANTIDADE", Variant(1.0));
    Poe("CONSUMO_REAL", Variant(1.0));
    Poe("FORMA_CONSUMO", Variant("P"));
    Poe("GERA_ITEM_SUB_OP", Variant(1.0));
    Poe("ESPECIE", Variant("I"));
    Poe("TIPO_EMBALAGEM", Variant("S"));
    Poe("TIPO_CONSUMO_REAL", Variant("P"));
    Itens()->Post();
    EXPECT_EQ(texto("GERA_ITEM_SUB_OP"), "0");
    EXPECT_EQ(texto("TIPO_EMBALAGEM"), "P");
    EXPECT_EQ(texto("DESCRICAO_ITEM"), "SAL");
    EXPECT_EQ(texto("DESCRICAO_TIPO"), "Matéria-Prima");
    EXPECT_EQ(texto("DESC_CONSUMO_PREVISTO"), "1 KG");
    EXPECT_EQ(texto("DESC_CONSUMO_REAL"), "1 KG");
    Itens()->CancelUpdates();
}

TEST_F(RegrasItemTest, TheTypeLayout) {
    struct Caso {
        const char* tipo;
        const char* campo;
        int largura;
        const char* legenda;
        bool sequencia, pesquisa, consumo, tipo_item, unidade;
    };
    const Caso casos[] = {
        {"M", "CODIGO_MATERIAL", 71, "Material", true, true, true, true, false},
        {"G", "DESCRICAO", 355, "Descrição", false, false, false, false, false},
        {"C", "ID_FICHA_TECNICA_COMPONENTE", 71, "Componente", false, true, true, false, true},
    };
    TF_FichaTecnicaDetalheItem* d = F_FichaTecnicaDetalheItem;
    ASSERT_NE(d, nullptr);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        Itens()->Insert();
        Poe("CODIGO_MATERIAL", Variant(9001.0));
        Poe("DESCRICAO", Variant("TEXTO"));
        Poe("ID_FICHA_TECNICA_COMPONENTE", Variant(600.0));
        Poe("QUANTIDADE", Variant(2.0));
        Poe("TIPO", Variant(c.tipo));
        d->AplicaTipo();
        EXPECT_EQ(d->DBEdit1->DataField(), c.campo);
        EXPECT_EQ(d->DBEdit1->Width, c.largura);
        EXPECT_EQ(d->lbTipo->Caption, c.legenda);
        EXPECT_EQ(d->pnlSequencia->Visible(), c.sequencia);
        EXPECT_EQ(d->b_Pesquisa->Visible(), c.pesquisa);
        EXPECT_EQ(d->pnlConsumo->Visible(), c.consumo);
        EXPECT_EQ(d->pnlTipoItem->Visible(), c.tipo_item);
        EXPECT_EQ(d->b_PesquisaUnidade->Enabled(), c.unidade);
        EXPECT_EQ(d->DBEdit5->ReadOnly, !c.consumo);
        // What the type does not use is cleared.
        const std::string tipo = c.tipo;
        EXPECT_EQ(Itens()->FieldByName("CODIGO_MATERIAL")->IsNull(), tipo != "M");
        EXPECT_EQ(Itens()->FieldByName("DESCRICAO")->IsNull(), tipo != "G");
        EXPECT_EQ(Itens()->FieldByName("ID_FICHA_TECNICA_COMPONENTE")->IsNull(), tipo != "C");
        EXPECT_EQ(Itens()->FieldByName("QUANTIDADE")->AsFloat(), tipo == "G" ? 0 : 2);
        Itens()->Cancel();
    }
}

}  // namespace
