// The nutrition table and the quality standards of the product's detail form: the line codes, the copies
// from another product (which add to what the product has) and the standards told apart by their page.
#include "products/U_ProdutosDetalheTabelaNutricional.h"

#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal2.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// Products 4001 (sequential 1), 4002 (2) and 4003 (3).
class TabelaNutricionalTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        Product(2, "4002", "COSTELA BOVINA", "7891000000021");
        Product(3, "4003", "ACEM BOVINO", "7891000000038");
        Application->CreateForm(F_PesquisaGlobal2);
    }
    void Linha(int id, int produto, int codigo, const std::string& descricao) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, CODIGO, "
            "DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(produto) + ", " + std::to_string(codigo) + ", '" + descricao +
            "', '1 g', '1%')");
    }
    void Padrao(int id, int produto, const std::string& tipo, const std::string& descricao) {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.PADRAO_PRODUTO (ID_PADRAO_PRODUTO, SEQUENCIAL_PRODUTO, TIPO_PADRAO, "
            "DESCRICAO, REFERENCIA) VALUES (" +
            std::to_string(id) + ", " + std::to_string(produto) + ", '" + tipo + "', '" + descricao + "', 'REF')");
    }
    // The list shown, moved to the product and its detail opened on the page of the technical sheet.
    TF_Produtos* Abre(double seq, const std::string& pagina) {
        TF_Produtos* f = ShownList();
        Go(seq);
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").ChoosePage("PageControl2", "Ficha Técnica").ChoosePage("pgFichaTecnica", pagina);
        return f;
    }
    std::string Linhas(int produto) {
        return Scalar(
            "SELECT LISTAGG(CODIGO || ':' || DESCRICAO, ',') WITHIN GROUP (ORDER BY ID_TABELA_NUTRICIONAL) "
            "FROM KORVA_VEN.TABELA_NUTRICIONAL WHERE SEQUENCIAL_PRODUTO = " +
            std::to_string(produto));
    }
    std::string Padroes(int produto) {
        return Scalar(
            "SELECT LISTAGG(TIPO_PADRAO || ':' || DESCRICAO, ',') WITHIN GROUP (ORDER BY ID_PADRAO_PRODUTO) "
            "FROM KORVA_PCP.PADRAO_PRODUTO WHERE SEQUENCIAL_PRODUTO = " +
            std::to_string(produto));
    }
};

// A new line takes the code after the highest one stored for the product, whatever other products hold.
TEST_F(TabelaNutricionalTest, ANewLineTakesTheCodeAfterTheHighestStored) {
    Linha(1, 1, 7, "PROTEINAS");
    Linha(2, 1, 3, "SODIO");
    Linha(3, 2, 20, "GORDURAS");
    struct Caso {
        double produto;
        std::string esperado;
    };
    TF_Produtos* f = ShownList();
    for (const Caso& c : {Caso{1, "7:PROTEINAS,3:SODIO,8:FIBRAS"}, Caso{3, "1:FIBRAS"}}) {
        SCOPED_TRACE(c.produto);
        Go(c.produto);
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", "Ficha Técnica")
            .ChoosePage("pgFichaTecnica", "Tabela Nutricional")
            .Click("b_adiciona_tabela");
        user.In("F_ProdutosDetalheTabelaNutricional")
            .Type("DBEdit1", "FIBRAS")
            .Type("DBEdit2", "2 g")
            .Type("DBEdit3", "8%")
            .Click("B_Grava");
        Fecha(f);
        EXPECT_EQ(Linhas(static_cast<int>(c.produto)), c.esperado);
    }
    EXPECT_EQ(Scalar("SELECT QUANTIDADE || ' ' || PERCENTUAL_DIARIO FROM KORVA_VEN.TABELA_NUTRICIONAL "
                     "WHERE SEQUENCIAL_PRODUTO = 3"),
              "2 g 8%");
}

// The copy offers every other product, asks nothing and adds the source's lines, with their codes, after
// the product's own; a search left without a choice copies nothing.
TEST_F(TabelaNutricionalTest, TheNutritionCopyAddsTheChosenProductsLinesAfterTheProductsOwn) {
    Linha(1, 1, 1, "VALOR ENERGETICO");
    Linha(2, 2, 1, "PROTEINAS");
    Linha(3, 2, 2, "SODIO");
    std::vector<std::string> listados;
    TF_Produtos* f = Abre(1, "Tabela Nutricional");
    user.In("F_ProdutosDetalhe").Click("b_copiar");
    user.In("F_PesquisaGlobal2").Do("the products", ListaPesquisa(listados)).Click("B_Cancela");
    user.In("F_ProdutosDetalhe").Click("b_copiar");
    user.In("F_PesquisaGlobal2").Do("the products", ListaPesquisa(listados)).Click("B_OK");
    user.In("F_ProdutosDetalhe").Do("the grid's rows", [](TCustomForm& d) {
        EXPECT_EQ(dynamic_cast<TF_ProdutosDetalhe&>(d).Q_Tabela_Nutricional->RecordCount(), 3);
    });
    Fecha(f);
    EXPECT_EQ(listados, (std::vector<std::string>{"4002|4003", "4002|4003"}));
    EXPECT_EQ(Linhas(1), "1:VALOR ENERGETICO,1:PROTEINAS,2:SODIO");
    EXPECT_EQ(Linhas(2), "1:PROTEINAS,2:SODIO");
    EXPECT_TRUE(user.MessageTexts().empty());
}

// Each standards page shows the rows of its type; a row added on the quality page is a quality row,
// written as soon as its cell is left, and a delete is written once confirmed.
TEST_F(TabelaNutricionalTest, EachStandardsPageShowsAndAddsRowsOfItsType) {
    Padrao(1, 1, "M", "SALMONELLA");
    Padrao(2, 1, "Q", "COR");
    std::vector<std::string> vistos;
    auto linhas = [&vistos](TCustomForm& d) {
        TQuery* q = dynamic_cast<TF_ProdutosDetalhe&>(d).Q_PadraoProduto;
        std::string r;
        for (q->First(); !q->Eof(); q->Next()) r += (r.empty() ? "" : "|") + q->FieldByName("DESCRICAO")->AsString();
        vistos.push_back(r);
    };
    TF_Produtos* f = Abre(1, "Padrão Microbiológico");
    user.In("F_ProdutosDetalhe")
        .Do("the microbiological rows", linhas)
        .ChoosePage("pgFichaTecnica", "Características Qualidade")
        .Do("the quality rows", linhas)
        .Click("btnAddCaracteristicasQualidade")
        .EditCell("cxGridQualidade", 1, "Descrição", "ODOR")
        .EditCell("cxGridQualidade", 1, "Referência", "PROPRIO")
        .ChooseRow("cxGridQualidade", 0)
        .Click("btnExcluiCaracteristicasQualidade")
        .Answer(mrNo)
        .Click("btnExcluiCaracteristicasQualidade")
        .Answer(mrYes)
        .ChoosePage("pgFichaTecnica", "Padrão Microbiológico")
        .Do("the microbiological rows again", linhas);
    Fecha(f);
    EXPECT_EQ(vistos, (std::vector<std::string>{"SALMONELLA", "COR", "SALMONELLA"}));
    EXPECT_EQ(Padroes(1), "M:SALMONELLA,Q:ODOR");
    EXPECT_EQ(Scalar("SELECT REFERENCIA FROM KORVA_PCP.PADRAO_PRODUTO WHERE DESCRICAO = 'ODOR'"), "PROPRIO");
}

// The standards copy offers only the other products with standards of the page's type and asks, naming the
// source; declined it copies nothing, confirmed it adds the source's rows of that type.
TEST_F(TabelaNutricionalTest, TheStandardsCopyOffersProductsWithThatTypeAndConfirmsNamingTheSource) {
    Padrao(1, 1, "Q", "COR");
    Padrao(2, 2, "M", "SALMONELLA");
    Padrao(3, 2, "Q", "TEXTURA");
    Padrao(4, 3, "Q", "ODOR");
    std::vector<std::string> listados;
    TF_Produtos* f = Abre(1, "Padrão Microbiológico");
    user.In("F_ProdutosDetalhe").Click("btnCopiaMicrobiologico");
    user.In("F_PesquisaGlobal2").Do("the products", ListaPesquisa(listados)).Click("B_OK");
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Click("btnCopiaMicrobiologico");
    user.In("F_PesquisaGlobal2").Click("B_OK");
    user.Answer(mrYes);
    user.In("F_ProdutosDetalhe")
        .ChoosePage("pgFichaTecnica", "Características Qualidade")
        .Click("btnCopiaCaracteristicasQualidade");
    user.In("F_PesquisaGlobal2").Do("the products", ListaPesquisa(listados)).Click("B_OK");
    user.Answer(mrYes);
    Fecha(f);
    EXPECT_EQ(listados, (std::vector<std::string>{"4002", "4002|4003"}));
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{"Confirma a cópia do Padrão Microbiológico do 4002 - COSTELA BOVINA ?",
                                  "Confirma a cópia do Padrão Microbiológico do 4002 - COSTELA BOVINA ?",
                                  "Confirma a cópia das Características de Qualidade do 4002 - COSTELA BOVINA ?"}));
    EXPECT_EQ(Padroes(1), "Q:COR,M:SALMONELLA,Q:TEXTURA");
    EXPECT_EQ(Padroes(2), "M:SALMONELLA,Q:TEXTURA");
}

}  // namespace
