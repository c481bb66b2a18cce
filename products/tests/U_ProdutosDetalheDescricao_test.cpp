// Descriptions per language: the dialog's texts, kept as UTF-16 hexadecimal for a unicode language and
// written in the save's transaction; and the child-list buttons that save a new product first.

#include "products/U_ProdutosDetalheDescricao.h"

#include "framework/U_PesquisaGlobal.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

class DescricaoTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        fresh.Exec("INSERT INTO KORVA_PCP.IDIOMA (ID_IDIOMA, DESCRICAO, UNICODE) VALUES (2, 'CHINÊS', 1)");
    }
    TF_ProdutosDetalhe& Detail() { return *F_ProdutosDetalhe; }
    // The languages page of product 1's detail form, waiting for the next act.
    void OpenLanguages() {
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", "Ficha Técnica")
            .ChoosePage("pgFichaTecnica", "Idiomas");
    }
    // Adds a description in the language through the dialog.
    void Add(const std::string& idioma, const std::string& descricao, const std::string& ministerio) {
        user.In("F_ProdutosDetalhe").Click("B_AdicionaDescricao");
        user.In("F_ProdutosDetalheDescricao")
            .Type("DBEdit2", idioma)
            .Key("Tab")
            .Type("TntEdit1", descricao)
            .Type("TntEdit2", ministerio)
            .Click("B_Grava");
    }
    std::string Stored(const std::string& column, int idioma) {
        return Scalar("SELECT " + column + " FROM KORVA_VEN.PRODUTO_PCP WHERE ID_PRODUTO_PCP >= 100 AND ID_IDIOMA = " +
                      std::to_string(idioma));
    }
};

TEST_F(DescricaoTest, UnicodeLanguageKeepsItsTextsAsUtf16HexAndShowsThemDecoded) {
    TF_Produtos* f = ShownList();
    std::string grade_unicode, grade_simples, reaberto, reaberto_ministerio;
    OpenLanguages();
    Add("2", "ação 中文 😀", "b");
    Add("1", "picanha", "picanha bovina");
    user.In("F_ProdutosDetalhe").Do("reload the grid's query", [&](TCustomForm&) {
        TQuery* q = Detail().Q_Descricao;
        q->Close();
        q->Open();
        ASSERT_TRUE(q->Locate("ID_PRODUTO_PCP", Variant(101.0)));
        grade_simples = q->FieldByName("DESCRICAO")->AsString();
        ASSERT_TRUE(q->Locate("ID_PRODUTO_PCP", Variant(100.0)));
        grade_unicode =
            q->FieldByName("DESCRICAO")->AsString() + "|" + q->FieldByName("DESCRICAO_MINISTERIO")->AsString();
    });
    user.In("F_ProdutosDetalhe").Click("B_ModificaDescricao");
    user.In("F_ProdutosDetalheDescricao")
        .Do("read the texts",
            [&](TCustomForm&) {
                reaberto = F_ProdutosDetalheDescricao->TntEdit1->Text();
                reaberto_ministerio = F_ProdutosDetalheDescricao->TntEdit2->Text();
            })
        .Close();
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    // Upper-cased as typed; the emoji outside the BMP is two code units (3DD8 00DE).
    EXPECT_EQ(Stored("DESCRICAO", 2), "4100C700C3004F0020002D4E876520003DD800DE");
    EXPECT_EQ(Stored("DESCRICAO_MINISTERIO", 2), "4200");
    EXPECT_EQ(Stored("DESCRICAO", 1) + "|" + Stored("DESCRICAO_MINISTERIO", 1), "PICANHA|PICANHA BOVINA");
    EXPECT_EQ(grade_unicode, "(UNICODE)|(UNICODE)");
    EXPECT_EQ(grade_simples, "PICANHA");
    EXPECT_EQ(reaberto, "AÇÃO 中文 😀");
    EXPECT_EQ(reaberto_ministerio, "B");
}

TEST_F(DescricaoTest, FailedSaveWritesNeitherTheRowNorItsTexts) {
    TF_Produtos* f = ShownList();
    OpenLanguages();
    // 1,001 characters are 4,004 hexadecimal digits, more than the column takes: the texts' update fails.
    Add("2", std::string(1001, 'x'), "b");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalheDescricao").Close();
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_FALSE(user.Messages.empty());
    EXPECT_NE(user.Messages[0].text.find("ORA-12899"), std::string::npos) << user.Messages[0].text;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_PCP"), "1");
}

TEST_F(DescricaoTest, FirstChildButtonSavesANewProductWithoutTheChildListCheck) {
    fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP");
    fresh.Exec("DELETE KORVA_VEN.PRODUTO_EAN");
    struct Case {
        const char* name;
        const char* pagina;
        const char* subpagina;
        const char* botao;
        const char* dialogo;
    } const cases[] = {
        {"languages", "Ficha Técnica", "Idiomas", "B_AdicionaDescricao", "F_ProdutosDetalheDescricao"},
        {"GTIN", "Comercial", "GTIN", "btnAddGtin", "F_ProdutosDetalheGuiaEan13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO <> 1");
        TF_Produtos* f = ShownList();
        bool verifica_filhos = false;
        std::string estado;
        user.In("F_Produtos").Click("B_Novo");
        user.In("F_ProdutosDetalhe").Do("fill the required fields", [&](TCustomForm&) {
            TQuery* r = Record();
            r->FieldByName("DESCRICAO_PRODUTO")->SetAsString("NOVO");
            for (const char* campo : {"CODIGO_MARCA", "CODIGO_IDENTIFICACAO", "ID_TIPO_CONSERVACAO"})
                r->FieldByName(campo)->SetAsString("1");
            r->FieldByName("CODIGO_FAMILIA")->SetAsInteger(10);
            r->FieldByName("CODIGO_GRUPO")->SetAsInteger(1);
            r->FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString("KG");
            r->FieldByName("PESO_BRUTO")->SetAsFloat(1);
            r->FieldByName("PESO_LIQUIDO")->SetAsFloat(1);
            r->FieldByName("CODIGO_LINHA")->SetAsString("01");
            r->FieldByName("ESPECIE_VOLUME")->SetAsString("CX");
            r->FieldByName("DIAS_VALIDADE")->SetAsInteger(10);
            r->FieldByName("CODIGO_BARRA")->SetAsString("7891000000021");
        });
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", c.pagina)
            .ChoosePage(std::string(c.pagina) == "Comercial" ? "pgProdutosComercial" : "pgFichaTecnica", c.subpagina);
        user.In("F_ProdutosDetalhe").Click(c.botao);
        user.In(c.dialogo)
            .Do("look at the product",
                [&](TCustomForm&) {
                    verifica_filhos = F_Produtos->ValidarTabelasFilhasProduto;
                    estado = Record()->State() == dsEdit ? "edit" : "other";
                })
            .Close();
        user.Answer(mrNo);
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO WHERE DESCRICAO = 'NOVO'"), "1");
        EXPECT_TRUE(verifica_filhos) << "the check is on again once the product is saved";
        EXPECT_EQ(estado, "edit");
        f->Free();
    }
}

TEST_F(DescricaoTest, CertificateCompositionDialogKeepsTheRowsShareAsShown) {
    ShownList();
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SetCachedUpdates(true);
    q.SQL().Add("SELECT 'CARNE' DESCRICAO, 2 QUANTIDADE, 60 PERCENTUAL FROM DUAL");
    q.Open();
    // The detail form's own data source over the composition query, as the dialog finds it.
    F_ProdutosDetalhe->Own<TDataSource>("DS_Composicao")->SetDataSet(&q);
    double ao_alterar = -1, ao_incluir = -1;
    std::string descricao;
    user.In("F_ProdutosDetalheComposicaoCertificado")
        .Do("read",
            [&](TCustomForm&) {
                ao_alterar = F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior;
                descricao = F_ProdutosDetalheComposicaoCertificado->DBEdit1->Text();
            })
        .Close();
    F_ProdutosDetalheComposicaoCertificado->AlteraRegistro(&q);
    user.In("F_ProdutosDetalheComposicaoCertificado")
        .Do("read", [&](TCustomForm&) { ao_incluir = F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior; })
        .Close();
    F_ProdutosDetalheComposicaoCertificado->NovoRegistro(&q);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(ao_alterar, 60);
    EXPECT_EQ(descricao, "CARNE");
    EXPECT_EQ(ao_incluir, 0);
}

}  // namespace

namespace {

TEST_F(DescricaoTest, F3SearchesTheLanguageAndItsExitShowsItsName) {
    // The library's start block makes the search dialog; here the test does, and forgets it afterwards.
    vcl::Owned<TF_PesquisaGlobal> pesquisa(vcl::CreateForm<TF_PesquisaGlobal>(nullptr));
    F_PesquisaGlobal = pesquisa.get();
    struct Esquece {
        ~Esquece() { F_PesquisaGlobal = nullptr; }
    } esquece;
    TF_Produtos* f = ShownList();
    std::string idioma, nome;
    OpenLanguages();
    user.In("F_ProdutosDetalhe").Click("B_AdicionaDescricao");
    user.In("F_ProdutosDetalheDescricao").Focus("DBEdit2").Key("F3");
    user.In("F_PesquisaGlobal").Type("Word_Search", "CHI").Click("B_Pesquisa").ChooseRow("DBGrid1", 0).Click("B_OK");
    user.In("F_ProdutosDetalheDescricao")
        .Do("read the row",
            [&](TCustomForm&) {
                TQuery* q = F_ProdutosDetalhe->Q_Descricao;
                idioma = q->FieldByName("ID_IDIOMA")->AsString();
                nome = q->FieldByName("IDIOMA")->AsString();
            })
        .Close();
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(idioma, "2");
    EXPECT_EQ(nome, "CHINÊS");
}

}  // namespace
