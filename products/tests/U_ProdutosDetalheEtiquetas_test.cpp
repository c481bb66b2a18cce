// The label pages of the product's detail form: the layout and language look-ups, the registrations per
// company with the sheet's revision, and the locking of these tabs and of the nutrition and standards pages.
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal2.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// Layout 1 active and 9 inactive; companies 1 and 2, product 4001 registered with company 1.
class EtiquetasTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (1, 'ETIQUETA PADRAO', 1)",
                 "INSERT INTO KORVA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (9, 'ETIQUETA ANTIGA', 0)",
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'MATRIZ')",
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FILIAL')",
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'DEPOSITO')",
                 "INSERT INTO KORVA_VEN.PRODUTO_REGISTRO_ROTULO (ID_REGISTRO_ROTULO, SEQUENCIAL_PRODUTO, "
                 "CODIGO_EMPRESA, REGISTRO_ROTULO) VALUES (1, 1, 1, 'SIF 0001')",
             })
            fresh.Exec(sql);
        Application->CreateForm(F_PesquisaGlobal2);
    }
    // The list shown and the product's detail opened on the page of the general technical data.
    TF_Produtos* Abre(const std::string& pagina) {
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", "Ficha Técnica")
            .ChoosePage("pgFichaTecnica", "Geral")
            .ChoosePage("pgMovimentacao", pagina);
        return f;
    }
    std::string Registros() {
        return Scalar(
            "SELECT LISTAGG(CODIGO_EMPRESA || ':' || REGISTRO_ROTULO, ',') WITHIN GROUP (ORDER BY CODIGO_EMPRESA) "
            "FROM KORVA_VEN.PRODUTO_REGISTRO_ROTULO WHERE SEQUENCIAL_PRODUTO = 1");
    }
    std::string Revisoes() { return Scalar("SELECT COUNT(*) FROM KORVA_PCP.REVISAO_FICHA_TECNICA"); }
};

// An unknown or inactive layout and an unknown language are refused with their warning, the focus staying;
// an active layout writes its description and a code of 0 clears it without a word.
TEST_F(EtiquetasTest, LayoutsMustBeActiveAndLanguagesKnown) {
    struct Caso {
        const char* edit;
        const char* recusado;
        const char* aceito;
        const char* descricao;
        const char* esperado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"EdtID_LAYOUT_ETQ_INTERNA", "9", "1", "DESCRICAO_LAYOUT_ETQ_INTERNA", "ETIQUETA PADRAO",
         "Layout de Etiqueta Interna não encontrado no Sistema!"},
        {"edtTesteiraPadrao", "9", "1", "DESCRICAO_TESTEIRA_PADRAO", "ETIQUETA PADRAO",
         "Layout de Etiqueta não encontrado no Sistema!"},
        {"edtEtiquetaPallet", "77", "1", "DESCRICAO_TESTEIRA_PALLET", "ETIQUETA PADRAO",
         "Layout de Etiqueta não encontrado no Sistema!"},
        {"edtIdioma", "5", "1", "DESCRICAO_IDIOMA", "PORTUGUÊS", "Idioma não cadastrado no Sistema!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.edit);
        user.Messages.clear();
        TF_Produtos* f = Abre("Etiquetas");
        std::string aceito, limpo;
        bool foco = false;
        user.In("F_ProdutosDetalhe").Type(c.edit, c.recusado).Key("Tab").Answer(mrOk);
        user.In("F_ProdutosDetalhe")
            .Do("where the focus is",
                [&](TCustomForm& d) { foco = d.ActiveControl() && d.ActiveControl()->Name() == c.edit; })
            .Type(c.edit, c.aceito)
            .Key("Tab")
            .Do("the description", [&](TCustomForm&) { aceito = Record()->FieldByName(c.descricao)->AsString(); })
            .Type(c.edit, "0")
            .Key("Tab")
            .Do("the description cleared",
                [&](TCustomForm&) { limpo = Record()->FieldByName(c.descricao)->AsString(); });
        user.In("F_ProdutosDetalhe").Close().Answer(mrNo);
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_TRUE(foco);
        EXPECT_EQ(aceito, c.esperado);
        EXPECT_EQ(limpo, "");
        EXPECT_EQ(user.MessageTexts(),
                  (std::vector<std::string>{c.mensagem, "Dados alterados. Deseja gravar o registro?"}));
        f->Free();
    }
}

// F3 in a layout edit searches the active layouts only; the chosen one is stored with its description.
TEST_F(EtiquetasTest, TheLayoutSearchOffersOnlyActiveLayouts) {
    std::vector<std::string> listados;
    TF_Produtos* f = Abre("Etiquetas");
    user.In("F_ProdutosDetalhe").Focus("edtInternaSecundaria").Key("F3");
    user.In("F_PesquisaGlobal2").Do("the layouts", ListaPesquisa(listados)).Click("B_OK");
    user.In("F_ProdutosDetalhe").Click("B_Grava");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(listados, (std::vector<std::string>{"1"}));
    EXPECT_EQ(Scalar("SELECT ID_LAYOUT_ETQ_INTERNA_SEC FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"), "1");
}

// A company holds one registration of the product (its search offers only the others); the sheet's revision
// is raised after every operation of the dialog, also a cancelled one or a declined delete.
TEST_F(EtiquetasTest, RegistrationsAreOnePerCompanyAndEachOperationRaisesTheRevision) {
    std::vector<std::string> listados, revisoes;
    auto revisao = [&](const char* quando) {
        return [&, quando](TCustomForm&) {
            revisoes.push_back(std::string(quando) + " " + Revisoes() + " " + Registros());
        };
    };
    TF_Produtos* f = Abre("Registro Rótulo");
    user.In("F_ProdutosDetalhe").Click("pbtNovoRotulo");
    user.In("F_ProdutosDetalhe_Rotulo").Type("edtEmpresa", "99").Key("Tab").Answer(mrOk);
    user.In("F_ProdutosDetalhe_Rotulo").Type("edtEmpresa", "1").Type("edtRotulo", "SIF 0002").Click("B_Grava");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe_Rotulo").Focus("edtEmpresa").Key("F3");
    user.In("F_PesquisaGlobal2").Do("the companies", ListaPesquisa(listados)).Click("B_OK");
    user.In("F_ProdutosDetalhe_Rotulo").Click("B_Grava");
    user.In("F_ProdutosDetalhe").Do("after the save", revisao("saved"));
    user.In("F_ProdutosDetalhe").Click("pbtNovoRotulo");
    user.In("F_ProdutosDetalhe_Rotulo").Close().Answer(mrNo);
    user.In("F_ProdutosDetalhe").Do("after the cancel", revisao("cancelled")).Click("sbtnExcluiRotulo").Answer(mrNo);
    user.In("F_ProdutosDetalhe").Do("after the declined delete", revisao("declined"));
    user.In("F_ProdutosDetalhe").Click("sbtnExcluiRotulo").Answer(mrYes);
    user.In("F_ProdutosDetalhe").Do("after the delete", revisao("deleted"));
    Fecha(f);
    EXPECT_EQ(listados, (std::vector<std::string>{"2|3"}));
    EXPECT_EQ(revisoes, (std::vector<std::string>{"saved 1 1:SIF 0001,2:SIF 0002", "cancelled 2 1:SIF 0001,2:SIF 0002",
                                                  "declined 3 1:SIF 0001,2:SIF 0002", "deleted 4 1:SIF 0001"}));
    EXPECT_EQ(
        user.MessageTexts(),
        (std::vector<std::string>{
            "Código Empresa não encontrado!", "Já existe empresa cadastrada para esse produto. Por Favor, verifique!",
            "Dados alterados. Deseja gravar o registro?", "Deseja excluir registro?", "Deseja excluir registro?"}));
}

// The label, nutrition and standards areas follow the development right, and a product awaiting approval
// keeps them locked; the nutrition grid is never edited in place.
TEST_F(EtiquetasTest, TheTabsAreasFollowTheDevelopmentRight) {
    struct Caso {
        const char* nome;
        bool pd, pendente;
    } const casos[] = {{"development", true, false}, {"fiscal only", false, false}, {"pending", true, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<bool> vistos;
        TF_Produtos* f = AlteraComAprovacao(c.pd, true, c.pendente);
        user.In("F_ProdutosDetalhe").Do("the areas", [&](TCustomForm&) {
            TF_ProdutosDetalhe& d = *F_ProdutosDetalhe;
            vistos = {d.pbtNovoRotulo->Enabled(),
                      d.cxgRegistroRotulo->Enabled(),
                      d.b_adiciona_tabela->Enabled(),
                      d.b_copiar->Enabled(),
                      d.DBMemoIngredientes->Enabled(),
                      d.btnAddMicrobiologico->Enabled(),
                      d.btnCopiaCaracteristicasQualidade->Enabled(),
                      d.cxGridDBTableViewQualidade->OptionsData.Editing,
                      !d.EdtID_LAYOUT_ETQ_INTERNA->ReadOnly};
            EXPECT_FALSE(d.cxGridDBTableViewTabelaNutricional->OptionsData.Editing);
        });
        Fecha(f);
        const bool livre = c.pd && !c.pendente;
        EXPECT_EQ(vistos, std::vector<bool>(9, livre));
        f->Free();
    }
}

}  // namespace
