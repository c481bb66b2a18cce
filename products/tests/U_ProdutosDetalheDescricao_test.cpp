// Descriptions per language: the dialog's texts, kept as UTF-16 hexadecimal for a unicode language and
// written in the save's transaction; and the child-list buttons that save a new product first.

#include "products/U_ProdutosDetalheDescricao.h"

#include "framework/U_PesquisaGlobal.h"
#include "products/U_ProdutosDetalheComposicaoCertificado.h"
#include "products/tests/produtos_fixture.h"

namespace {

using produtos_test::ProdutosTest;

// Fixture for the description tests. Its helpers queue steps on the scripted user and return
// before they run; the script plays once ActOn or a dialog call opens the form, so locals captured
// by a Do step must outlive that call. Steps are queued in the order the windows and questions
// appear, and Finished() afterwards proves none was left over.
class DescricaoTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        // UNICODE = 1 makes language 2 the one whose texts are stored as hexadecimal; the tests
        // use language 1 for plain text.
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
        // Tab leaves the language field before the texts are typed, so the field's exit has dealt
        // with the language by the time B_Grava is clicked.
        user.In("F_ProdutosDetalheDescricao")
            .Type("DBEdit2", idioma)
            .Key("Tab")
            .Type("TntEdit1", descricao)
            .Type("TntEdit2", ministerio)
            .Click("B_Grava");
    }
    // IDs from 100 up belong to descriptions added by a test, which keeps the fixture's own row
    // out of the result. The column name goes into the SQL as it stands, so pass a literal.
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
    // The query is reopened so that the grid's values come from its SQL and not from the rows just
    // edited. A failed ASSERT in here leaves the lambda alone; the rest of the script still runs.
    user.In("F_ProdutosDetalhe").Do("reload the grid's query", [&](TCustomForm&) {
        TQuery* q = Detail().Q_Descricao;
        q->Close();
        q->Open();
        ASSERT_TRUE(q->Locate("ID_PRODUTO_PCP", Variant(101.0)));
        grade_simples = q->FieldByName("DESCRICAO")->AsString();
        // The unicode row, added first and so numbered 100, is located last on purpose: the cursor
        // stays on it, and B_ModificaDescricao then opens that row.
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
    // Units are written low byte first: B is U+0042 and gives 4200, just as 中, U+4E2D, gives 2D4E
    // in the description.
    EXPECT_EQ(Stored("DESCRICAO_MINISTERIO", 2), "4200");
    EXPECT_EQ(Stored("DESCRICAO", 1) + "|" + Stored("DESCRICAO_MINISTERIO", 1), "PICANHA|PICANHA BOVINA");
    // The grid shows a fixed marker in place of the hexadecimal digits; the readable text comes
    // back when the dialog reopens the row, as checked below.
    EXPECT_EQ(grade_unicode, "(UNICODE)|(UNICODE)");
    EXPECT_EQ(grade_simples, "PICANHA");
    EXPECT_EQ(reaberto, "AÇÃO 中文 😀");
    EXPECT_EQ(reaberto_ministerio, "B");
}

// A text longer than the column holds is refused by the dialog before anything is written: a unicode
// language keeps four hexadecimal digits per UTF-16 unit, so 1,001 characters are too many there, while
// 4,000 fit another language.
TEST_F(DescricaoTest, TooLongATextIsRefusedBeforeAnythingIsWritten) {
    // An empty recusa means the text is accepted. linhas is the expected row count of the whole
    // table: 1 is the fixture's row alone, 2 adds the new one. The unicode limit follows from the
    // plain one: 1,001 characters take 4,004 digits, over the 4,000 that fit.
    struct Case {
        const char* name;
        const char* idioma;
        std::string descricao, ministerio, recusa, linhas;
    } const cases[] = {
        {"unicode, 1,001 characters", "2", std::string(1001, 'x'), "b",
         "Atenção! O campo Descrição aceita no máximo 1000 caracteres. Por favor verifique!", "1"},
        {"unicode ministry text, 1,001 characters", "2", "a", std::string(1001, 'y'),
         "Atenção! O campo Descrição Ministério aceita no máximo 1000 caracteres. Por favor verifique!", "1"},
        {"plain, 4,001 characters", "1", std::string(4001, 'x'), "b",
         "Atenção! O campo Descrição aceita no máximo 4000 caracteres. Por favor verifique!", "1"},
        {"plain, 4,000 characters fit", "1", std::string(4000, 'x'), "b", "", "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what an earlier case added but keeps the fixture's row, on which the expected
        // counts rest.
        fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP WHERE ID_PRODUTO_PCP >= 100");
        // Emptied so that Messages[0] below is this case's first message.
        user.Messages.clear();
        TF_Produtos* f = ShownList();
        OpenLanguages();
        Add(c.idioma, c.descricao, c.ministerio);
        // A refusal leaves the dialog open, so its message is answered first, then the dialog is
        // closed and the question about saving gets No. An accepted text closes the dialog by
        // itself and needs none of these steps.
        if (!c.recusa.empty()) {
            user.Answer(mrOk);
            user.In("F_ProdutosDetalheDescricao").Close();
            user.Answer(mrNo);
        }
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        if (c.recusa.empty()) {
            EXPECT_TRUE(user.Messages.empty());
        } else {
            ASSERT_FALSE(user.Messages.empty());
            // The first message is the refusal; the question asked on closing comes after it, so
            // the whole list is not compared.
            EXPECT_EQ(user.Messages[0].text, c.recusa);
        }
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO_PCP"), c.linhas);
        f->Free();
    }
}

// A new product has to be stored before it can have children, yet it cannot pass a check that
// demands children. The button therefore saves it with that check off, and the check must be on
// again when the child dialog opens.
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
        // Both cases insert a product with the same description and barcode, so the previous one
        // goes first; the count of 1 below depends on it.
        fresh.Exec("DELETE KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO <> 1");
        TF_Produtos* f = ShownList();
        // Starts false, the opposite of what is expected, so the test fails if the dialog never
        // opens and the lambda does not run.
        bool verifica_filhos = false;
        std::string estado;
        user.In("F_Produtos").Click("B_Novo");
        user.In("F_ProdutosDetalhe").Do("fill the required fields", [&](TCustomForm&) {
            FillRequired(*Record(), "NOVO", "7891000000021");
        });
        // The page name is wrapped in std::string because == between two const char* would compare
        // addresses, not text.
        user.In("F_ProdutosDetalhe")
            .ChoosePage("PageControl2", c.pagina)
            .ChoosePage(std::string(c.pagina) == "Comercial" ? "pgProdutosComercial" : "pgFichaTecnica", c.subpagina);
        user.In("F_ProdutosDetalhe").Click(c.botao);
        // Read while the child dialog is open: the product is already saved, but its record is
        // back in edit state so the user can go on changing it.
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
        // The child dialog was closed with No, so the stored product comes from the button's own
        // save.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.PRODUTO WHERE DESCRICAO = 'NOVO'"), "1");
        EXPECT_TRUE(verifica_filhos) << "the check is on again once the product is saved";
        EXPECT_EQ(estado, "edit");
        f->Free();
    }
}

// The certificate-composition buttons save the product with its child-list check: a product without a
// language is stopped there and the dialog does not open.
TEST_F(DescricaoTest, CertificateButtonsSaveTheProductWithItsChildListCheck) {
    fresh.Exec("DELETE KORVA_VEN.PRODUTO_PCP");
    TF_Produtos* f = ShownList();
    user.In("F_Produtos").Click("B_Altera");
    // The changed description gives the save something to write, so the unchanged text in the
    // table at the end shows that the save was stopped.
    user.In("F_ProdutosDetalhe")
        .Type("DBEdit8", "PICANHA NOVA")
        .Key("Tab")
        .ChoosePage("PageControl2", "Fiscal")
        .ChoosePage("PageControl1", "Certificado e Guia de Trânsito")
        .Click("btnAddCertificado");
    user.Answer(mrOk);
    user.In("F_ProdutosDetalhe").Close();
    // Refuses the save offered on closing, since the edited description is still pending after the
    // check stopped the button's save.
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "É obrigatório informar ao menos um Idioma para o Produto!");
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM KORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1"),
              "PICANHA BOVINA RESFRIADA");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.COMPOSICAO_CERTIFICADO"), "0");
}

// Changing a row must start from that row's share, 60 here, and a new row from 0, even though the
// query still holds the row with 60.
TEST_F(DescricaoTest, CertificateCompositionDialogKeepsTheRowsShareAsShown) {
    ShownList();
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    // Cached updates keep changes in memory, which this query needs because a SELECT of constants
    // has no table to write to.
    q.SetCachedUpdates(true);
    q.SQL().Add("SELECT 'CARNE' DESCRICAO, 2 QUANTIDADE, 60 PERCENTUAL FROM DUAL");
    q.Open();
    // The detail form's own data source over the composition query, as the dialog finds it.
    F_ProdutosDetalhe->Own<TDataSource>("DS_CertificadoDoTeste")->SetDataSet(&q);
    // -1 is neither expected result, so a value that was not read cannot pass as 60 or 0.
    double ao_alterar = -1, ao_incluir = -1;
    std::string descricao;
    user.In("F_ProdutosDetalheComposicaoCertificado")
        .Do("read",
            [&](TCustomForm&) {
                ao_alterar = F_ProdutosDetalheComposicaoCertificado->porcentagem_anterior;
                descricao = F_ProdutosDetalheComposicaoCertificado->DBEdit1->Text();
            })
        .Close();
    // Shows the dialog and returns after the script queued above has closed it, which is why the
    // steps come before the call.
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
    // Declared after the owner, so it is destroyed first: the global pointer is cleared before the
    // form is freed, also when the test leaves early.
    struct Esquece {
        ~Esquece() { F_PesquisaGlobal = nullptr; }
    } esquece;
    TF_Produtos* f = ShownList();
    std::string idioma, nome;
    OpenLanguages();
    user.In("F_ProdutosDetalhe").Click("B_AdicionaDescricao");
    user.In("F_ProdutosDetalheDescricao").Focus("DBEdit2").Key("F3");
    // CHI matches CHINÊS, the language added in SetUp, and the chosen row brings back its code 2
    // and its name.
    user.In("F_PesquisaGlobal").Type("Word_Search", "CHI").Click("B_Pesquisa").ChooseRow("DBGrid1", 0).Click("B_OK");
    user.In("F_ProdutosDetalheDescricao")
        .Do("read the row",
            [&](TCustomForm&) {
                TQuery* q = F_ProdutosDetalhe->Q_Descricao;
                idioma = q->FieldByName("ID_IDIOMA")->AsString();
                nome = q->FieldByName("IDIOMA")->AsString();
            })
        .Close();
    // The new description was given a language but not saved, so closing its dialog asks about it;
    // No drops the row.
    user.Answer(mrNo);
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(idioma, "2");
    EXPECT_EQ(nome, "CHINÊS");
}

}  // namespace
