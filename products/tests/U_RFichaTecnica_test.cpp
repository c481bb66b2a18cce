#include "products/U_RFichaTecnica.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "framework/U_KORVA.h"
#include "products/tests/produtos_fixture.h"
#include "testkit/pdf_reader.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using dbengine::Value;

Value Bytes(const std::string& s) {
    return Value::Blob(std::vector<uint8_t>(s.begin(), s.end()));
}
using produtos_test::ProdutosTest;

struct MemoCase {
    const char* name;
    std::string text;
    int line;
    float expected;
};
const MemoCase kMemoCases[] = {
    {"empty text", "", 150, 0},
    {"an empty line adds nothing", "abc\n\ndef", 150, 2 * 0.1667f},
    {"exactly a line", std::string(150, 'x'), 150, 0.1667f},
    {"one character more takes two", std::string(151, 'x'), 150, 2 * 0.1667f},
    {"characters, not bytes", "ação", 4, 0.1667f},
};

TEST(retornaTamanhoMemo, Cases) {
    for (const auto& c : kMemoCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(retornaTamanhoMemo(c.text, c.line, 0.1667), c.expected);
    }
    EXPECT_THROW(retornaTamanhoMemo("abc", 0, 0.1667), Exception) << "the report falls back to one line";
}

TEST(TipoImagemFoto, FollowsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.bmp", "Bitmap"}, {"a.GIF", "GIF"}, {"a.ico", "Icon"},           {"a.jpeg", "JPEG"},
        {"a.JPG", "JPEG"},   {"a.png", "PNG"}, {"semextensao", "MetaFile"}, {"a.tif", "MetaFile"}};
    for (auto& [name, type] : cases) EXPECT_EQ(TipoImagemFoto(name), type) << name;
}

// Product 184 ("5184") with a sheet whose items reach a component sheet that has a component of its own
// (depth 2), and sheet 30 whose component leads back to it.
class FichaTecnicaTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        Product(184, "5184", "FRALDINHA BOVINA", "7891000001844");
        fresh.Exec(
            "UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = 10, CARACTERISTICA_PRODUTO = 'Corte limpo', "
            "DESCRITIVO_EMBALAGEM_PRIMARIA = NULL, DESCRITIVO_EMB_SECUNDARIA = 'Caixa de papelão' "
            "WHERE SEQUENCIAL_PRODUTO = 184");
        for (const char* ficha : {"10", "20", "25", "30", "31"})
            fresh.Exec(std::string("INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, DESCRICAO) VALUES (") +
                       ficha + ", 'FICHA " + ficha + "')");
        // The kind of packaging is the sheet item's, as the item dialog sets it; the materials' own columns
        // say the opposite, so a report reading them lists the wrong materials.
        struct Material {
            int code;
            const char* name;
            const char* especie;
            const char* tipo;
        } const materiais[] = {{9001, "FILME VACUO", "M", "S"},
                               {9002, "CAIXA PAPELAO", "M", "P"},
                               {9003, "ETIQUETA INTERNA", nullptr, nullptr},
                               {9004, "SAL", "E", "P"},
                               {9005, "SACO CICLICO", "M", "S"}};
        for (auto& m : materiais)
            fresh.Exec(
                "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, ESPECIE, TIPO_EMBALAGEM) VALUES (:C, :N, :E, "
                ":T)",
                {{"C", Value::Integer(m.code)},
                 {"N", Value::Text(m.name)},
                 {"E", m.especie ? Value::Text(m.especie) : Value()},
                 {"T", m.tipo ? Value::Text(m.tipo) : Value()}});
        // Sheet 10: film and the component 20; 20: the box and the component 25; 25: the label and salt.
        // Sheets 30 and 31 point at each other.
        Item(1, 10, "M", 9001, 0, "E", "P");
        Item(2, 10, "C", 0, 20);
        Item(3, 20, "M", 9002, 0, "E", "S");
        Item(4, 20, "C", 0, 25);
        Item(5, 25, "M", 9003, 0, "E", "P");
        Item(6, 25, "M", 9004, 0, "M", "P");
        Item(7, 30, "C", 0, 31);
        Item(8, 31, "C", 0, 30);
        Item(9, 31, "M", 9005, 0, "E", "P");
    }
    void Item(int id, int ficha, const char* tipo, int material, int componente, const char* especie = "M",
              const char* embalagem = "P") {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, ID_FICHA_TECNICA, TIPO, "
            "CODIGO_MATERIAL, ID_FICHA_TECNICA_COMPONENTE, ESPECIE, TIPO_EMBALAGEM) VALUES (:I, :F, :T, :M, :C, :E, "
            ":P)",
            {{"I", Value::Integer(id)},
             {"F", Value::Integer(ficha)},
             {"T", Value::Text(tipo)},
             {"M", material ? Value::Integer(material) : Value()},
             {"C", componente ? Value::Integer(componente) : Value()},
             {"E", Value::Text(especie)},
             {"P", Value::Text(embalagem)}});
    }
    void Nutricao(int linhas) {
        fresh.Exec("DELETE KORVA_VEN.TABELA_NUTRICIONAL");
        for (int i = 1; i <= linhas; ++i)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.TABELA_NUTRICIONAL (ID_TABELA_NUTRICIONAL, SEQUENCIAL_PRODUTO, DESCRICAO, "
                "QUANTIDADE, PERCENTUAL_DIARIO) VALUES (:I, 184, :D, '1 g', '1%')",
                {{"I", Value::Integer(i)}, {"D", Value::Text("N" + std::to_string(i))}});
    }
    static std::vector<std::string> Rows(TQuery* q, std::initializer_list<const char*> fields) {
        std::vector<std::string> rows;
        for (q->First(); !q->Eof(); q->Next()) {
            std::string row;
            for (const char* f : fields) row += (row.empty() ? "" : "|") + q->FieldByName(f)->AsString();
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Open(TQuery* q, const char* param, int value,
                                         std::initializer_list<const char*> fields) {
        q->Close();
        q->ParamByName(param)->SetAsInteger(value);
        q->Open();
        return Rows(q, fields);
    }
    vcl::Owned<TF_RFichaTecnica> Form() {
        return vcl::Owned<TF_RFichaTecnica>(vcl::CreateForm<TF_RFichaTecnica>(nullptr));
    }
};

TEST_F(FichaTecnicaTest, PackagingFollowsComponentSheetsAtAnyDepthAndThroughLoops) {
    auto f = Form();
    EXPECT_EQ(Open(f->Q_EmbalagemPrimaria, "ID_FICHA_TECNICA", 10, {"CODIGO_MATERIAL", "NOME"}),
              (std::vector<std::string>{"9001|FILME VACUO", "9003|ETIQUETA INTERNA"}))
        << "the label two sheets down, not the salt";
    EXPECT_EQ(Open(f->Q_EmbalagemSecundaria, "ID_FICHA_TECNICA", 10, {"CODIGO_MATERIAL"}),
              (std::vector<std::string>{"9002"}));
    EXPECT_EQ(Open(f->Q_EmbalagemPrimaria, "ID_FICHA_TECNICA", 30, {"CODIGO_MATERIAL"}),
              (std::vector<std::string>{"9005"}))
        << "a sheet whose components loop still prints";
}

TEST_F(FichaTecnicaTest, NutritionFillsTheLeftColumnPairFirst) {
    auto f = Form();
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {}},
        {3, {"N1|N3", "N2|"}},
        {4, {"N1|N3", "N2|N4"}},
    };
    for (auto& [linhas, esperado] : cases) {
        SCOPED_TRACE(linhas);
        Nutricao(linhas);
        EXPECT_EQ(Open(f->Q_InformacaoNutricional, "SEQUENCIAL_PRODUTO", 184, {"DESCRICAO_1", "DESCRICAO_2"}),
                  esperado);
    }
}

TEST_F(FichaTecnicaTest, RevisionsStartWithTheInclusion) {
    for (auto [id, numero, descricao] :
         {std::tuple{1, 1, "Peso, validade"}, std::tuple{2, 1, "Foto"}, std::tuple{3, 2, "Embalagem"},
          std::tuple{4, 1000, "Rótulo"}, std::tuple{5, 999, "Validade"}})
        fresh.Exec(
            "INSERT INTO KORVA_PCP.REVISAO_FICHA_TECNICA (ID_REVISAO_FICHA_TECNICA, SEQUENCIAL_PRODUTO, "
            "NUMERO_REVISAO, DESCRICAO) VALUES (:I, 184, :N, :D)",
            {{"I", Value::Integer(id)}, {"N", Value::Integer(numero)}, {"D", Value::Text(descricao)}});
    auto f = Form();
    EXPECT_EQ(Open(f->Q_Revisao, "SEQUENCIAL_PRODUTO", 184, {"NUMERO_REVISAO", "DESCRICAO"}),
              (std::vector<std::string>{"000|INCLUSÃO", "001|Peso; validade;Foto", "002|Embalagem", "999|Validade",
                                        "1000|Rótulo"}))
        << "by number, not as text, and a number of four digits printed whole";
    EXPECT_EQ(Open(f->Q_Revisao, "SEQUENCIAL_PRODUTO", 1, {"NUMERO_REVISAO"}), (std::vector<std::string>{"000"}));
}

// A Unicode language's description is stored as the hexadecimal digits of its UTF-16 units; the report prints
// the text, a plain language's as it stands.
TEST_F(FichaTecnicaTest, UnicodeDescriptionsPrintAsText) {
    fresh.Exec("INSERT INTO KORVA_PCP.IDIOMA (ID_IDIOMA, DESCRICAO, UNICODE) VALUES (2, 'CHINÊS', 1)");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.PRODUTO_PCP (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO, DESCRICAO, "
        "DESCRICAO_MINISTERIO) VALUES (185, 2, 184, :H, :H)",
        {{"H", Value::Text(StringParaHex("牛腩 ção"))}});
    auto f = Form();
    f->Q_DescricaoIdiomas->ParamByName("SEQUENCIAL_PRODUTO")->SetAsInteger(184);
    f->Q_DescricaoIdiomas->Open();
    report::DataPipeline* p = f->ppSubReportIdiomas->Child().Pipeline;
    std::vector<std::string> linhas;
    for (p->First(); !p->Eof(); p->Next())
        linhas.push_back(p->Value("NOME_COLUNA").Text + "|" + p->Value("DESCRICAO_MINISTERIO").Text);
    EXPECT_EQ(linhas, (std::vector<std::string>{"Descrição Português|", "Descrição Chinês|牛腩 ção"}));
}

// Which sections each layout prints, read back from its PDF.
TEST_F(FichaTecnicaTest, EachLayoutPrintsItsSections) {
    testkit::TempDir tmp;
    ::setenv("TMPDIR", tmp.Path("").c_str(), 1);
    Nutricao(3);
    fresh.Exec(
        "UPDATE KORVA_VEN.PRODUTO_PCP SET DESCRICAO_MINISTERIO = 'FRALDINHA EXPORTACAO' WHERE SEQUENCIAL_PRODUTO = "
        "184");
    // A photo whose bytes are no picture prints as an empty box.
    fresh.Exec(
        "INSERT INTO KORVA_PCP.IMAGENS_FICHA_TECNICA (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, "
        "DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (1, 184, 'PR', 'Peça inteira', 'peca.jpg', :A)",
        {{"A", Bytes("não é uma imagem")}});
    fresh.Exec(
        "INSERT INTO KORVA_PCP.IMAGENS_FICHA_TECNICA (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, TIPO_IMAGEM, "
        "DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (2, 184, 'EP', 'Filme', 'filme.png', :A)",
        {{"A", Bytes(testkit::MakePng(20, 10, 0x336699))}});
    struct Case {
        TLayoutType layout;
        std::vector<std::string> shown, hidden;
    } const cases[] = {
        {ltComercial,
         {"INFORMAÇÃO", "Industrial", "N1", "Corte", "Peça", "EMBALAGEM", "Filme", "SECUNDÁRIA", "papelão"},
         {"EXPORTACAO", "CÓDIGO", "9001", "INCLUSÃO"}},
        {ltExportacao, {"EXPORTACAO", "CARACTERÍSTICAS"}, {"Industrial", "INFORMAÇÃO", "9001", "INCLUSÃO"}},
        {ltFabrica, {"Industrial", "INFORMAÇÃO", "9001", "9003", "9002", "Filme"}, {"EXPORTACAO", "INCLUSÃO"}},
        {ltPD, {"9001", "REVISÃO", "INCLUSÃO"}, {"EXPORTACAO"}},
        {ltFiscal, {"Produtos", "Fiscal", "FATURAMENTO", "5184"}, {"INFORMAÇÃO"}},
    };
    auto f = Form();
    for (const auto& c : cases) {
        SCOPED_TRACE(LetraLayout(c.layout));
        const std::string arquivo = f->gerarPDF(184, c.layout);
        ASSERT_EQ(arquivo, RetornaDiretorioTemporario() + "Produto184.pdf");
        auto pages = testkit::ReadPdf(arquivo);
        ASSERT_FALSE(pages.empty());
        std::string text;
        for (auto& p : pages) text += p.Text() + " ";
        for (auto& w : c.shown) EXPECT_NE(text.find(w), std::string::npos) << w << " in: " << text;
        for (auto& w : c.hidden) EXPECT_EQ(text.find(w), std::string::npos) << w << " in: " << text;
    }
    ::unsetenv("TMPDIR");
}

TEST_F(FichaTecnicaTest, PdfGoesToThePrivateFolderOrNowhere) {
    testkit::TempDir tmp;
    ::setenv("TMPDIR", tmp.Path("").c_str(), 1);
    const std::string pasta = tmp.Path("korva-" + std::to_string(::geteuid()));
    auto f = Form();
    EXPECT_EQ(f->gerarPDF(184, ltPD), pasta + "/Produto184.pdf");
    EXPECT_FALSE(testkit::ReadPdf(pasta + "/Produto184.pdf").empty()) << "a readable PDF";
    const auto primeiro = testkit::ReadFile(pasta + "/Produto184.pdf");
    EXPECT_EQ(f->gerarPDF(184, ltFiscal), pasta + "/Produto184.pdf") << "a second call replaces the first";
    EXPECT_NE(testkit::ReadFile(pasta + "/Produto184.pdf"), primeiro);
    EXPECT_EQ(std::distance(fs::directory_iterator(pasta), fs::directory_iterator()), 1);

    fs::remove_all(pasta);
    fs::create_directory(tmp.Path("alheia"));
    fs::create_directory_symlink(tmp.Path("alheia"), pasta);
    EXPECT_THROW(f->gerarPDF(184, ltPD), Exception) << "a link in the folder's place";
    EXPECT_TRUE(fs::is_empty(tmp.Path("alheia")));
    fs::remove(pasta);
    if (::geteuid() == 0) {
        fs::create_directory(pasta);
        ASSERT_EQ(::chown(pasta.c_str(), 65534, 65534), 0);
        EXPECT_THROW(f->gerarPDF(184, ltPD), Exception) << "another user's folder";
        EXPECT_TRUE(fs::is_empty(pasta));
    }
    ::unsetenv("TMPDIR");
}

TEST_F(FichaTecnicaTest, ButtonsWarnOrShowEachTickedLayoutInOrder) {
    auto f = Form();
    f->Show();
    user.In("F_RFichaTecnica").Click("B_Visualiza").Answer(mrOk);
    user.ActOn(*f);
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text, "Atenção! É necessário informar um produto. Por favor verifique!");

    f->setSequencialProduto(184);
    f->habilitaPesquisaProduto(false);
    f->ckbLayoutComercial->SetChecked(false);
    user.In("F_RFichaTecnica").Click("B_Visualiza").Answer(mrOk);
    user.ActOn(*f);
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[1].text,
              "Atenção! É necessário selecionar ao menos uma opção de Relatório. Por favor verifique!");

    for (TCheckBox* c :
         {f->ckbLayoutComercial, f->ckbLayoutExportacao, f->ckbLayoutFabrica, f->ckbLayoutPD, f->ckbLayoutFiscal})
        c->SetChecked(true);
    std::vector<std::string> seen;
    user.In("F_RFichaTecnica").Click("B_Visualiza");
    for (int i = 0; i < 5; ++i)
        user.In("F_Preview").Do("note the layout", [&](TCustomForm&) { seen.push_back(f->tipoRelatorio); }).Key("Esc");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(seen, (std::vector<std::string>{"C", "E", "F", "P", "I"}));
}

}  // namespace

namespace {

// The print button of the "Insumos" page: the report of the product, its caption. A product only opened is
// neither saved nor given a new revision, and closes without asking.
TEST_F(ProdutosTest, PrintButtonShowsTheProductsReportAndAnUnchangedProductStaysUnchanged) {
    TF_Produtos* f = ShownList();
    f->localizaProdutoInsercao(1, "A");
    std::string caption;
    Variant produto;
    bool pesquisa = true;
    std::string revisao;
    user.In("F_Produtos").Click("B_Altera");
    user.In("F_ProdutosDetalhe")
        .ChoosePage("PageControl2", "Ficha Técnica")
        .ChoosePage("pgFichaTecnica", "Insumos")
        .Click("B_ImprimirFichaTecnica");
    user.In("F_RFichaTecnica")
        .Do("look at the report form",
            [&](TCustomForm& form) {
                auto& r = static_cast<TF_RFichaTecnica&>(form);
                caption = r.Caption;
                produto = r.vSequencialProduto;
                pesquisa = r.pnlProduto->Visible();
                revisao = fresh
                              .Value(
                                  "SELECT MAX(NUMERO_REVISAO) FROM KORVA_PCP.REVISAO_FICHA_TECNICA WHERE "
                                  "SEQUENCIAL_PRODUTO = 1")
                              .ToString();
            })
        .Close();
    user.In("F_ProdutosDetalhe").Close();
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_TRUE(user.Messages.empty()) << user.Messages.front().text;
    EXPECT_EQ(caption, "Impressão - 4001 - PICANHA BOVINA RESFRIADA");
    EXPECT_EQ(VarToStr(produto), "1");
    EXPECT_FALSE(pesquisa) << "the product is fixed";
    EXPECT_EQ(revisao, "");
    f->Free();
}

}  // namespace
