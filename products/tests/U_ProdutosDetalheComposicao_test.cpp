// The commercial pages of the product's detail form: the composition lines and their checks, the
// traceability composition, the substitutes chosen in the grid's cell and the pallet-similar products, with
// the rule that keeps composition and substitutes apart.
#include <functional>
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal.h"
#include "framework/U_PesquisaGlobal2.h"
#include "products/U_ProdutosDetalheComposicaoProduto.h"
#include "products/U_ProdutosDetalhe_Comum.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// Product 1 ("4001") is stocked in warehouses 1 and 2 of company 1; warehouse 3 holds none of it. Products
// 2 ("4002") and 3 ("4003") are the components and similar products; product 1 already has a line of 60 %
// of product 2 in warehouse 1 and product 3 as its traceability child.
class ComposicaoTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        Product(2, "4002", "ALCATRA BOVINA", "7891000000021");
        Product(3, "4003", "PATINHO BOVINO", "7891000000038");
        for (const char* sql : {
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'MATRIZ')",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 1, "
                 "'CENTRAL', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 2, "
                 "'EXPEDICAO', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 3, "
                 "'VAZIO', 1)",
                 "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES (4001, 1, 1)",
                 "INSERT INTO KORVA_MAT.ESTOQUE (CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, ATIVO) VALUES (4001, 2, 1)",
                 "INSERT INTO KORVA_VEN.COMPOSICAO (SEQUENCIAL_COMPOSICAO, CODIGO_ALMOXARIFADO, SEQUENCIAL_PRODUTO, "
                 "SEQUENCIAL_PRODUTO_FILHO, QUANTIDADE, BAIXA_ESTOQUE, BONIFICADO, PERCENTUAL_FINANCEIRO, "
                 "PERCENTUAL_PESO) VALUES (1, 1, 1, 2, 1, 0, 0, 50, 60)",
                 "INSERT INTO KORVA_VEN.COMPOSICAO_RASTREABILIDADE (ID_COMPOSICAO_RASTREABILIDADE, SEQUENCIAL_PRODUTO, "
                 "SEQUENCIAL_PRODUTO_FILHO) VALUES (1, 1, 3)",
                 "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (1, 1)",
                 "INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                 "EXPEDIDO) VALUES (1, 1, 1, 1)",
             })
            fresh.Exec(sql);
        Application->CreateForm(F_PesquisaGlobal);
        Application->CreateForm(F_PesquisaGlobal2);
    }

    // What the search dialog lists in its first column, one text per search.
    std::function<void(TCustomForm&)> Lista(std::vector<std::string>& listados) {
        return [&listados](TCustomForm& d) {
            TQuery* q = dynamic_cast<TF_PesquisaGlobal2&>(d).Query;
            std::string r;
            for (q->First(); !q->Eof(); q->Next()) r += (r.empty() ? "" : "|") + q->Fields()[0]->AsString();
            listados.push_back(r);
        };
    }
};

// Each line is posted on the detail form's query as the dialog posts it, over product 1's stored 60 % in
// warehouse 1; the message the check shows, or none.
TEST_F(ComposicaoTest, ALineIsCheckedForItsWarehouseTheHundredPercentItsComponentAndItsWeightShare) {
    ShownList();
    TQuery* q = F_ProdutosDetalhe->Q_Composicao;
    produtos_detalhe::Reabre(q, "SEQUENCIAL_PRODUTO", Variant(1));
    const struct {
        const char* caso;
        int almoxarifado;
        const char* produto;
        double peso;
        const char* mensagem;
    } casos[] = {
        {"the rest of 100 % passes", 1, "4003", 40, ""},
        {"more than 100 % is refused", 1, "4003", 40.01,
         "A soma dos Percentuais para este produto e almoxarifado 1 não pode ultrapassar 100%!"},
        {"another warehouse sums apart", 2, "4003", 60, ""},
        {"a warehouse without the product is refused", 3, "4003", 10,
         "ATENÇÃO: Almoxarifado inexistente ou não permitido ! É necessário informar o Almoxarifado Padrão ou algum "
         "pertencente aos Depósitos!"},
        {"an unknown component is refused", 1, "9999", 10, "Produto não encontrado!"},
        {"a new line needs its weight share", 1, "4003", 0,
         "ATENÇÃO: É Necessário informar o Percentual de Peso para a Composição"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const size_t antes = user.MessageTexts().size();
        q->Insert();
        q->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(c.almoxarifado);
        q->FieldByName("CODIGO_PRODUTO")->SetAsString(c.produto);
        q->FieldByName("PERCENTUAL_PESO")->SetAsFloat(c.peso);
        if (*c.mensagem) {
            user.Answer(mrOk);
            EXPECT_THROW(q->Post(), EAbort);
            ASSERT_EQ(user.MessageTexts().size(), antes + 1);
            EXPECT_EQ(user.MessageTexts().back(), c.mensagem);
            q->Cancel();
        } else {
            q->Post();
            EXPECT_EQ(q->FieldByName("SEQUENCIAL_PRODUTO_FILHO")->AsInteger(), 3);
            EXPECT_EQ(user.MessageTexts().size(), antes);
        }
        q->CancelUpdates();
    }
    // A stored line whose share stays 0 is changed without the question; a share changed to 0 is asked for.
    fresh.Exec("UPDATE KORVA_VEN.COMPOSICAO SET PERCENTUAL_PESO = 0");
    produtos_detalhe::Reabre(q, "SEQUENCIAL_PRODUTO", Variant(1));
    q->Edit();
    q->FieldByName("QUANTIDADE")->SetAsFloat(2);
    q->Post();
    q->CancelUpdates();
    EXPECT_TRUE(user.Finished()) << user.Pending();
}

// Through the page's buttons: a line added in its dialog, the substitute buttons then disabled; the delete
// refused while a shipped order of the product exists for the warehouse's company, and the last delete
// unticking "Por Composição Produto".
TEST_F(ComposicaoTest, TheDialogAddsALineAndTheLastDeleteUnticksTheShippingByComposition) {
    fresh.Exec("DELETE KORVA_VEN.COMPOSICAO");
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 1 WHERE SEQUENCIAL_PRODUTO = 1");
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Comercial")
        .ChoosePage("pgProdutosComercial", "Composição")
        .Click("b_add_composicao");
    user.In("F_ProdutosDetalheComposicaoProduto")
        .Type("DBEdit2", "4002")
        .Key("Tab")
        .Type("DBEdit3", "1")
        .Type("DBEdit5", "100")
        .Type("DBEdit1", "2")
        .Key("Tab")
        .Click("B_Grava");
    bool substitutos = true;
    std::string linha;
    user.In("F_ProdutosDetalhe").Do("look at the page", [&](TCustomForm&) {
        TQuery* q = F_ProdutosDetalhe->Q_Composicao;
        linha = q->FieldByName("DESCRICAO")->AsString() + "|" + q->FieldByName("NOME")->AsString();
        substitutos = F_ProdutosDetalhe->b_add_grupo->Enabled() || F_ProdutosDetalhe->b_exclui_grupo->Enabled();
    });
    user.In("F_ProdutosDetalhe").Click("b_exclui_composicao").Answer(mrOk);
    user.In("F_ProdutosDetalhe").Do("ship nothing", [&](TCustomForm&) {
        fresh.Exec("UPDATE KORVA_VEN.ITEM_PEDIDO SET EXPEDIDO = 0");
    });
    user.In("F_ProdutosDetalhe").Click("b_exclui_composicao").Answer(mrYes);
    bool marcado = true, substitutos_depois = false;
    user.In("F_ProdutosDetalhe").Do("look again", [&](TCustomForm&) {
        marcado = F_ProdutosDetalhe->DBCheckBox1->Checked();
        substitutos_depois = F_ProdutosDetalhe->b_add_grupo->Enabled();
    });
    user.In("F_ProdutosDetalhe").Close().Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(linha, "ALCATRA BOVINA|EXPEDICAO");
    EXPECT_FALSE(substitutos);
    EXPECT_FALSE(marcado);
    EXPECT_TRUE(substitutos_depois);
    EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{
                                       "Atenção! A Composição não pode ser excluída!\rExistem Pedidos Expedidos com o "
                                       "Produto 4001.",
                                       "Deseja excluir registro?",
                                       "Dados alterados. Deseja gravar o registro?",
                                   }));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.COMPOSICAO"), "0");
}

// "Por Composição Produto" cannot be ticked while no product of the material has composition.
TEST_F(ComposicaoTest, TickingShippingByCompositionWithoutCompositionIsRefused) {
    fresh.Exec("DELETE KORVA_VEN.COMPOSICAO");
    fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ROMANEIO_COMPOSICAO = 0 WHERE SEQUENCIAL_PRODUTO = 1");
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe").Click("DBCheckBox1").Answer(mrOk);
    bool marcado = true;
    user.In("F_ProdutosDetalhe").Do("look", [&](TCustomForm&) { marcado = F_ProdutosDetalhe->DBCheckBox1->Checked(); });
    Fecha(f);
    EXPECT_FALSE(marcado);
    EXPECT_EQ(user.MessageTexts().front(),
              "ATENÇÃO: Não é possível ativar este parametro pois não há Composições cadastradas para o produto!");
}

// A product with composition lines has its substitute buttons disabled and its substitute rows refused; one
// with substitutes has its composition buttons disabled. Without the development right nothing is unlocked.
TEST_F(ComposicaoTest, CompositionAndSubstitutesExcludeEachOther) {
    TF_Produtos* f = ShownList();
    struct Visto {
        bool composicao = false, substitutos = false;
    };
    auto abre = [&] {
        Visto visto;
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").Do("look at the buttons", [&](TCustomForm&) {
            visto.composicao = F_ProdutosDetalhe->b_add_composicao->Enabled();
            visto.substitutos = F_ProdutosDetalhe->b_add_grupo->Enabled();
        });
        Fecha(f);
        return visto;
    };
    const Visto composto = abre();
    EXPECT_TRUE(composto.composicao);
    EXPECT_FALSE(composto.substitutos);
    TQuery* g = F_ProdutosDetalhe->Q_Grupo_Produto;
    g->Append();
    g->FieldByName("PRODUTO_SUBSTITUIDO")->SetAsInteger(3);
    user.Answer(mrOk);
    EXPECT_THROW(g->Post(), EAbort);
    g->Cancel();

    fresh.Exec("DELETE KORVA_VEN.COMPOSICAO");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO) "
        "VALUES (1, 1, 2)");
    const Visto grupo = abre();
    EXPECT_FALSE(grupo.composicao);
    EXPECT_TRUE(grupo.substitutos);

    fresh.Exec("DELETE KORVA_VEN.GRUPO_PRODUTO");
    F_Produtos->vPermissaoProdutoPD = false;
    const Visto sem_direito = abre();
    EXPECT_FALSE(sem_direito.composicao);
    EXPECT_FALSE(sem_direito.substitutos);
    EXPECT_EQ(user.MessageTexts(),
              (std::vector<std::string>{"Atneção! Ja existe composição cadastrada para este produto, não é possivel "
                                        "cadastrar produtos similares."}));
}

// A substitute is chosen with the product cell's search button, which offers neither the product nor one
// already listed; the stored row's cell no longer takes the button.
TEST_F(ComposicaoTest, ASubstituteIsChosenThroughTheCellsButton) {
    fresh.Exec("DELETE KORVA_VEN.COMPOSICAO");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.GRUPO_PRODUTO (ID_GRUPO_PRODUTO, SEQUENCIAL_PRODUTO, PRODUTO_SUBSTITUIDO) "
        "VALUES (1, 1, 3)");
    std::vector<std::string> listados;
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Comercial")
        .ChoosePage("pgProdutosComercial", "Similares")
        .Click("b_add_grupo");
    user.In("F_ProdutosDetalhe").CellButton("cxGridSimilares", 1, "CODIGO_PRODUTO");
    user.In("F_PesquisaGlobal2").Do("the products offered", Lista(listados)).ChooseRow("DBGrid1", 0).Click("B_OK");
    std::string linhas;
    bool editavel = true;
    user.In("F_ProdutosDetalhe").Do("look at the rows", [&](TCustomForm&) {
        TQuery* q = F_ProdutosDetalhe->Q_Grupo_Produto;
        for (q->First(); !q->Eof(); q->Next())
            linhas += q->FieldByName("CODIGO_PRODUTO")->AsString() + " " +
                      q->FieldByName("DESCRICAO_PRODUTO")->AsString() + "|";
        editavel = F_ProdutosDetalhe->cxGridDBColumn5->CellEditable();
    });
    Fecha(f);
    EXPECT_EQ(listados, (std::vector<std::string>{"4002"}));
    EXPECT_EQ(linhas, "4002 ALCATRA BOVINA|4003 PATINHO BOVINO|");
    EXPECT_FALSE(editavel);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.GRUPO_PRODUTO WHERE PRODUTO_SUBSTITUIDO = 2"), "1");
}

// The traceability and pallet searches leave out the product and the listed ones; the chosen product is
// stored at once, and a confirmed delete removes it.
TEST_F(ComposicaoTest, TraceabilityAndPalletChildrenAreStoredAtOnce) {
    std::vector<std::string> listados;
    TF_Produtos* f = Altera();
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Comercial")
        .ChoosePage("pgProdutosComercial", "Composição")
        .Click("btnAddComposicaoRast");
    user.In("F_PesquisaGlobal2").Do("traceability offered", Lista(listados)).ChooseRow("DBGrid1", 0).Click("B_OK");
    user.In("F_ProdutosDetalhe")
        .ChoosePage("pgProdutosComercial", "Similares")
        .ChoosePage("pgSimilares", "Similares Pallet")
        .Click("btnAddSimilaresPallet");
    user.In("F_PesquisaGlobal2").Do("pallet offered", Lista(listados)).ChooseRow("DBGrid1", 1).Click("B_OK");
    user.In("F_ProdutosDetalhe").Click("btnAddSimilaresPallet");
    user.In("F_PesquisaGlobal2").Do("pallet offered again", Lista(listados)).Click("B_Cancela");
    user.In("F_ProdutosDetalhe")
        .ChoosePage("pgProdutosComercial", "Composição")
        .ChooseRow("grdComposicaoRastreabilidade", 0)
        .Click("btnExcluiComposicaoRast")
        .Answer(mrYes);
    Fecha(f);
    EXPECT_EQ(listados, (std::vector<std::string>{"4002", "ALCATRA BOVINA|PATINHO BOVINO", "ALCATRA BOVINA"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) || '>' || MAX(SEQUENCIAL_PRODUTO_FILHO) FROM "
                     "KORVA_VEN.COMPOSICAO_RASTREABILIDADE"),
              "1>3");
    EXPECT_EQ(Scalar("SELECT SEQUENCIAL_PRODUTO || '>' || SEQUENCIAL_PRODUTO_FILHO FROM "
                     "KORVA_VEN.PRODUTO_SIMILAR_PALLET"),
              "1>3");
}

}  // namespace
