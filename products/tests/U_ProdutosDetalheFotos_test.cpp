// The photo pages of the product's detail form and the technical sheet's document link: photos are PNG by
// their bytes, kept per page, opened from a copy in the user's private folder; the document is a local PDF.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/os/shell.h"
#include "products/tests/produtos_fixture.h"

namespace {

namespace fs = std::filesystem;
using produtos_test::ProdutosTest;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "imagem";
const std::string kJpeg = "\xFF\xD8\xFF\xE0jpeg";

std::string Conteudo(const fs::path& arquivo) {
    std::ifstream in(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary folder is the test's own, and a file handed to its program is recorded, never opened.
class FotosTest : public ProdutosTest {
protected:
    void SetUp() override {
        ProdutosTest::SetUp();
        pasta = fs::path(testing::TempDir()) / ("fotos-" + std::to_string(::getpid()));
        fs::remove_all(pasta);
        fs::create_directories(pasta / "tmp");
        if (const char* t = std::getenv("TMPDIR")) tmpdir_antigo = t;
        ::setenv("TMPDIR", (pasta / "tmp").c_str(), 1);
        anterior = os::SetProgramOpener([this](const std::string& caminho) { abertos.push_back(caminho); });
    }
    void TearDown() override {
        os::SetProgramOpener(anterior);
        if (tmpdir_antigo)
            ::setenv("TMPDIR", tmpdir_antigo->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::remove_all(pasta);
        ProdutosTest::TearDown();
    }

    fs::path Arquivo(const std::string& nome, const std::string& bytes) {
        fs::path p = pasta / nome;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    void Foto(int id, const char* tipo, const std::string& nome, const std::string& bytes) {
        using dbengine::Value;
        fresh.Exec(
            "INSERT INTO KORVA_PCP.IMAGENS_FICHA_TECNICA (ID_IMAGENS_FICHA_TECNICA, SEQUENCIAL_PRODUTO, "
            "TIPO_IMAGEM, DESCRICAO, NOME_ARQUIVO, ARQUIVO) VALUES (:I, 1, :T, 'FOTO', :N, :A)",
            {{"I", Value::Integer(id)},
             {"T", Value::Text(tipo)},
             {"N", Value::Text(nome)},
             {"A", Value::Blob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))}});
    }
    // The list shown and the product opened for a change on a page of its technical sheet.
    TF_Produtos* Abre(const char* pagina) {
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        user.In("F_ProdutosDetalhe").ChoosePage("PageControl2", "Ficha Técnica").ChoosePage("pgFichaTecnica", pagina);
        return f;
    }
    void Fecha(TF_Produtos* f) {
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
    }
    std::string Privada(const std::string& nome) const {
        return (pasta / "tmp").string() + "/korva-" + std::to_string(::geteuid()) + "/" + nome;
    }

    fs::path pasta;
    std::optional<std::string> tmpdir_antigo;
    os::ProgramOpener anterior;
    std::vector<std::string> abertos;
};

// A photo is added on each page through its own buttons; each is stored with its page's kind and its file's
// bytes, and each page lists only its own.
TEST_F(FotosTest, EachPageKeepsItsOwnKindOfPhoto) {
    const fs::path arquivo = Arquivo("foto.jpg", kPng);
    struct Pagina {
        const char* caption;
        const char* adiciona;
        const char* grade;
        const char* tipo;
        const char* memo;  // a field of the page, to leave the grid for
    } const paginas[] = {
        {"Características Produto", "btnAdicionarFotoProduto", "grdFotos", "PR", "DBMemo1"},
        {"Embalagem Primária", "btnAddEmbalagensFoto", "grdEmbalensFoto", "EP", "DBMemoDescritivoPrimaria"},
        {"Embalagem Secundária", "SpeedButton6", "cxGridEmbalagemSecundaria", "ES", "DBMemoDescritivoSecundaria"},
    };
    TF_Produtos* f = Abre("Insumos");
    std::vector<size_t> linhas;
    for (const Pagina& p : paginas)
        user.In("F_ProdutosDetalhe")
            .ChoosePage("pgFichaTecnica", p.caption)
            .Click(p.adiciona)
            .EditCell(p.grade, 0, "DESCRICAO", std::string("FOTO ") + p.tipo)
            .CellButton(p.grade, 0, "NOME_ARQUIVO")
            .ChooseFile(arquivo.string())
            .In("F_ProdutosDetalhe")
            .Focus(p.memo);
    for (const Pagina& p : paginas)
        user.In("F_ProdutosDetalhe").ChoosePage("pgFichaTecnica", p.caption).Do("count", [&, p](TCustomForm& form) {
            for (const auto& c : form.View().controls)
                if (c.name == p.grade) linhas.push_back(c.rows.size());
        });
    Fecha(f);
    EXPECT_EQ(linhas, (std::vector<size_t>{1, 1, 1}));
    for (const Pagina& p : paginas) {
        SCOPED_TRACE(p.tipo);
        const std::string onde =
            std::string(" FROM KORVA_PCP.IMAGENS_FICHA_TECNICA WHERE TIPO_IMAGEM = '") + p.tipo + "'";
        EXPECT_EQ(Scalar("SELECT DESCRICAO" + onde), std::string("FOTO ") + p.tipo);
        EXPECT_EQ(Scalar("SELECT NOME_ARQUIVO" + onde), "foto.jpg") << "a PNG by its bytes, whatever its name";
        EXPECT_EQ(Scalar("SELECT LENGTH(ARQUIVO)" + onde), std::to_string(kPng.size()));
    }
}

// A ".png" that is a JPEG by its bytes is refused and attaches nothing; changing the description afterwards
// (a double click changes the row) stores the description alone, the photo's bytes as they were.
TEST_F(FotosTest, ANonPngIsRefusedAndADescriptionChangeKeepsTheBytes) {
    Foto(1, "PR", "antiga.png", kPng);
    const fs::path jpeg = Arquivo("falsa.png", kJpeg);
    TF_Produtos* f = Abre("Características Produto");
    user.In("F_ProdutosDetalhe")
        .DblClick("grdFotos")
        .CellButton("grdFotos", 0, "NOME_ARQUIVO")
        .ChooseFile(jpeg.string())
        .Answer(mrOk)
        .In("F_ProdutosDetalhe")
        .EditCell("grdFotos", 0, "DESCRICAO", "NOVA DESCRICAO")
        .Focus("DBMemo1");
    Fecha(f);
    EXPECT_EQ(user.MessageTexts().front(),
              "É possível inserir somente imagens com extensão (.PNG). A imagem selecionada é (.JPEG).");
    EXPECT_EQ(Scalar("SELECT DESCRICAO FROM KORVA_PCP.IMAGENS_FICHA_TECNICA"), "NOVA DESCRICAO");
    EXPECT_EQ(Scalar("SELECT NOME_ARQUIVO FROM KORVA_PCP.IMAGENS_FICHA_TECNICA"), "antiga.png");
    EXPECT_EQ(Scalar("SELECT LENGTH(ARQUIVO) FROM KORVA_PCP.IMAGENS_FICHA_TECNICA"), std::to_string(kPng.size()));
}

// Opening writes the bytes to the private folder under the stored name's last part (".png" added when
// missing) and hands that copy over; bytes that are not a PNG are not written out.
TEST_F(FotosTest, OpeningCopiesAPngIntoThePrivateFolderOnly) {
    struct Case {
        const char* nome;
        std::string bytes;
        const char* copia;  // nullptr: refused
    } const cases[] = {
        {"../x", kPng, "x.png"},
        {"pasta\\foto.PNG", kPng, "foto.PNG"},
        {"jpeg.png", kJpeg, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        fresh.Exec("DELETE KORVA_PCP.IMAGENS_FICHA_TECNICA");
        Foto(1, "PR", c.nome, c.bytes);
        abertos.clear();
        user.Messages.clear();
        TF_Produtos* f = Abre("Características Produto");
        for (int vez = 0; vez < 2; ++vez) {
            user.In("F_ProdutosDetalhe").Click("btnAbrirFotoProduto");
            if (!c.copia) user.Answer(mrOk);
        }
        Fecha(f);
        if (!c.copia) {
            EXPECT_TRUE(abertos.empty());
            ASSERT_FALSE(user.Messages.empty());
            EXPECT_EQ(user.Messages.front().text,
                      "Atenção! Não foi possivem abrir a imagem ou imagem não localizada. Por favro verifique.");
            continue;
        }
        EXPECT_EQ(abertos, (std::vector<std::string>(2, Privada(c.copia)))) << "opened twice, one copy";
        EXPECT_EQ(Conteudo(Privada(c.copia)), c.bytes);
    }
}

// Without the development right, or while approval is pending, the photo buttons and grids are locked;
// the photos can still be opened.
TEST_F(FotosTest, PhotoEditingFollowsTheDevelopmentRight) {
    struct Case {
        const char* name;
        bool pd, pending, editable;
    } const cases[] = {
        {"development", true, false, true},
        {"no right", false, false, false},
        {"pending", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Produtos* f = AlteraComAprovacao(c.pd, true, c.pending);
        std::vector<bool> seen;
        user.In("F_ProdutosDetalhe").Do("look", [&](TCustomForm&) {
            TF_ProdutosDetalhe& d = *F_ProdutosDetalhe;
            seen = {d.btnAdicionarFotoProduto->Enabled(),
                    d.SpeedButton7->Enabled(),
                    d.cxGridDBTableViewEmbalagensFoto->OptionsData.Editing,
                    d.DBMemoObsSecundaria->Enabled(),
                    d.btnAbrirFotoProduto->Enabled(),
                    d.btnAbrirFotoEmbalagemSecundaria->Enabled()};
        });
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(seen, (std::vector<bool>{c.editable, c.editable, c.editable, c.editable, true, true}));
        f->Free();
    }
}

class DocumentoTest : public FotosTest {
protected:
    void SetUp() override {
        FotosTest::SetUp();
        fresh.Exec(
            "INSERT INTO KORVA_PCP.FICHA_TECNICA (ID_FICHA_TECNICA, CODIGO_FICHA_TECNICA, DESCRICAO) "
            "VALUES (1, '1', 'FICHA')");
        fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET ID_FICHA_TECNICA = 1");
    }
    std::string Guardado() { return Scalar("SELECT NVL(CAMINHO_DOCUMENTO, '-') FROM KORVA_PCP.FICHA_TECNICA"); }
    std::string Rotulo() { return F_ProdutosDetalhe ? F_ProdutosDetalhe->lblNomeDocumento->Caption : std::string(); }
};

// The link is added from a local PDF, opened from a copy in the private folder, and removed; an address is
// refused. The name behaves as a link under the pointer.
TEST_F(DocumentoTest, DocumentLinkIsAddedOpenedAndRemoved) {
    const fs::path pdf = Arquivo("ficha.pdf", "%PDF-1.4 ficha");
    std::vector<std::string> rotulos, guardados;
    std::vector<hostapi::ControlView> vistas;
    auto olha = [&](TCustomForm& form) {
        rotulos.push_back(Rotulo());
        guardados.push_back(Guardado());
        for (const auto& c : form.View().controls)
            if (c.name == "lblNomeDocumento") vistas.push_back(c);
    };
    TF_Produtos* f = Abre("Insumos");
    user.In("F_ProdutosDetalhe")
        .Click("btnAdicDocumento")
        .ChooseFile(pdf.string())
        .In("F_ProdutosDetalhe")
        .Do("added", olha)
        .MouseEnter("lblNomeDocumento")
        .Do("pointer over", olha)
        .Click("lblNomeDocumento")
        .MouseLeave("lblNomeDocumento")
        .Do("pointer off", olha)
        .Click("btnExcDocumento")
        .Do("removed", olha)
        .Click("btnAdicDocumento")
        .ChooseFile("https://exemplo.com.br/ficha.pdf")
        .Answer(mrOk)
        .In("F_ProdutosDetalhe")
        .Do("address refused", olha);
    Fecha(f);
    EXPECT_EQ(rotulos, (std::vector<std::string>{"ficha.pdf", "ficha.pdf", "ficha.pdf", "Nenhum", "Nenhum"}));
    EXPECT_EQ(guardados, (std::vector<std::string>{pdf.string(), pdf.string(), pdf.string(), "-", "-"}));
    EXPECT_EQ(abertos, std::vector<std::string>{Privada("ficha.pdf")});
    EXPECT_EQ(Conteudo(Privada("ficha.pdf")), "%PDF-1.4 ficha");
    EXPECT_EQ(user.MessageTexts().at(0), "O arquivo não foi encontrado!");
    ASSERT_EQ(vistas.size(), 5u);
    EXPECT_TRUE(vistas[0].takes_clicks);
    EXPECT_TRUE(vistas[1].font_bold && vistas[1].font_underline) << "bold under the pointer";
    EXPECT_TRUE(!vistas[2].font_bold && vistas[2].font_underline) << "plain underlined when it leaves";
}

// A stored address, a missing file or a file that is not a PDF is not opened.
TEST_F(DocumentoTest, OnlyALocalPdfIsOpened) {
    struct Case {
        std::string caminho;
        const char* mensagem;
    } const cases[] = {
        {"https://exemplo.com.br/ficha.pdf", "O arquivo não foi encontrado!"},
        {(pasta / "sumiu.pdf").string(), "O arquivo não foi encontrado!"},
        {Arquivo("texto.pdf", "nada de pdf").string(), "O arquivo não é um documento PDF!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caminho);
        fresh.Exec("UPDATE KORVA_PCP.FICHA_TECNICA SET CAMINHO_DOCUMENTO = :C",
                   {{"C", dbengine::Value::Text(c.caminho)}});
        user.Messages.clear();
        TF_Produtos* f = Abre("Insumos");
        user.In("F_ProdutosDetalhe").Click("lblNomeDocumento").Answer(mrOk);
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
        EXPECT_TRUE(abertos.empty());
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_EQ(user.Messages.front().text, c.mensagem);
    }
}

}  // namespace
