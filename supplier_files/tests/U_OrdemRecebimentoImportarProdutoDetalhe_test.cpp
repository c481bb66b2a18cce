#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "framework/U_Preview.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/ansi_file.h"
#include "supplier_files/ConsistenciaRecepcao.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"
#include "supplier_files/tests/importacao_fixture.h"

#include <gtest/gtest.h>

namespace {

using importacao_test::ImportacaoTest;
constexpr const char* kDetalhe = "F_OrdemRecebimentoImportarProdutoDetalhe";

std::string Amostra(const std::string& nome) {
    const char* raiz = std::getenv("ERP_SOURCE_DIR");
    return std::string(raiz ? raiz : ".") + "/host/demo/" + nome;
}

// The receipt order as the import sees it: counts the reopenings of its reading consistency.
class OrdemAberta : public OrdemRecebimentoAberta {
public:
    int Reaberturas = 0;
    void ReabreConsistenciaLeitura() override { ++Reaberturas; }
};

TEST(ConsistenciaRecepcao, TheRegisteredOrderReopensAndAnEarlierOneNeverClearsALaterOne) {
    ReabreConsistenciaLeituraOrdem();  // none registered: nothing happens
    OrdemAberta primeira, segunda;
    RegistraOrdemRecebimentoAberta(&primeira);
    ReabreConsistenciaLeituraOrdem();
    RegistraOrdemRecebimentoAberta(&segunda);
    RemoveOrdemRecebimentoAberta(&primeira);
    ReabreConsistenciaLeituraOrdem();
    EXPECT_EQ(primeira.Reaberturas, 1);
    EXPECT_EQ(segunda.Reaberturas, 1);
    RemoveOrdemRecebimentoAberta(&segunda);
    EXPECT_EQ(OrdemRecebimentoRegistrada(), nullptr);
}

class DetalheTest : public ImportacaoTest {
protected:
    void SetUp() override {
        ImportacaoTest::SetUp();
        pasta =
            std::filesystem::temp_directory_path() / ("importacao_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(pasta);
        demo218 = ReadFileBytes(Amostra("fornecedor_218.txt"));
        RegistraOrdemRecebimentoAberta(&ordem);
    }
    void TearDown() override {
        RemoveOrdemRecebimentoAberta(&ordem);
        std::filesystem::remove_all(pasta);
        ImportacaoTest::TearDown();
    }
    std::string Grava(const std::string& nome, const std::string& bytes) {
        auto caminho = (pasta / nome).string();
        std::ofstream(caminho, std::ios::binary) << bytes;
        return caminho;
    }
    // The user adds the file typed into the path edit and answers Yes.
    void Adiciona(const std::string& caminho) {
        user.In(kDetalhe).Type("edtCaminhoArquivo", caminho).Click("btnAdicionaArquivo");
        user.Answer(mrYes);
    }
    std::string Status(int id = 1) {
        return Scalar("SELECT STATUS FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = " +
                      std::to_string(id));
    }

    // A JSON layout for the supplier, which the order hands over.
    void LayoutJson(int id) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, RECEPCAO, "
            "FORMATO, ATIVO, USO_INTERNO) VALUES (" +
            std::to_string(id) + ", 'Fornecedor JSON', 0, 1, 'J', 1, 0)");
        int ordem = 0;
        for (const char* campo : {"NUMERO_CAIXA", "CODIGO_PRODUTO", "DATA_PRODUCAO", "PESO", "QTDE_PC_CX"})
            fresh.Exec(
                "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, "
                "CAMPO, FORMATO, ORDEM) VALUES (KORVA_VEN.SQ_LAYOUT_EXP_REC_CAMPOS.NEXTVAL, " +
                std::to_string(id) + ", '" + campo + "', '" +
                (std::string(campo) == "DATA_PRODUCAO" ? "DDMMYYYY"
                 : std::string(campo) == "PESO"        ? "999999,99"
                                                       : "X") +
                "', " + std::to_string(++ordem) + ")");
        fresh.Exec("UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = " + std::to_string(id));
        layout = id;
    }

    std::filesystem::path pasta;
    std::string demo218;
    OrdemAberta ordem;
};

TEST_F(DetalheTest, HeaderShowsCodeAndNameAndLeavesAMissingRowEmpty) {
    auto* lista = Lista();
    auto* f = lista->F_OrdemRecebimentoImportarProdutoDetalhe.get();
    EXPECT_EQ(f->TXT_EMPRESA->Caption, "1 - Frigorífico Norte");
    EXPECT_EQ(f->TXT_FORNECEDOR->Caption, "100 - Fornecedor Cem");
    EXPECT_EQ(f->TXT_LAYOUT->Caption, "5 - TXT - 218 Posições");
    EXPECT_EQ(f->TXT_DOCUMENTO->Caption, "4321");
    EXPECT_EQ(f->TXT_SERIE->Caption, "2");
    f->DadosArquivoHeader.empresa = 9;
    f->DadosArquivoHeader.fornecedor = 9;
    f->DadosArquivoHeader.id_layout_arquivo_exp_rec = 9;
    f->DadosArquivoHeader.documento = 12.5;
    f->montaCabecalhoArquivo();
    EXPECT_EQ(f->TXT_EMPRESA->Caption, " - ");
    EXPECT_EQ(f->TXT_FORNECEDOR->Caption, " - ");
    EXPECT_EQ(f->TXT_LAYOUT->Caption, " - ");
    EXPECT_EQ(f->TXT_DOCUMENTO->Caption, "12,5");
    lista->Free();
}

TEST_F(DetalheTest, TheToolbarLinesItsButtonsUpWhenShown) {
    auto* lista = Lista();
    std::vector<std::string> botoes;
    user.In(kDetalhe)
        .Do("the toolbar",
            [&](TCustomForm& f) {
                auto& d = static_cast<TF_OrdemRecebimentoImportarProdutoDetalhe&>(f);
                for (int i = 0; i < d.ToolBar1->ControlCount(); ++i) botoes.push_back(d.ToolBar1->Controls(i)->Name());
            })
        .Click("B_Sair");
    user.Answer(mrNo);  // the new import is not saved
    lista->Novo1Click(lista);
    EXPECT_EQ(botoes,
              (std::vector<std::string>{"Template_Separator1", "B_Novo", "B_Grava", "Template_Separator2", "B_Layout",
                                        "B_Inconsistencia", "B_Importar", "btnImprimir", "ToolButton1", "B_Sair"}));
    lista->Free();
}

struct ControleCaso {
    const char* status;
    bool sem_direito;
    bool arquivos, grava, importar;
    const char* titulo;
};
const ControleCaso kControles[] = {
    {"P", false, true, true, true, "&Importar"},
    {"D", false, true, true, true, "&Importar"},
    {"I", false, false, false, true, "&Desfaz Importação"},
    {"C", false, false, false, false, "&Importar"},
    {"P", true, false, false, false, "&Importar"},
    {"D", true, false, false, false, "&Importar"},
    {"I", true, false, false, false, "&Desfaz Importação"},
};

TEST_F(DetalheTest, ControlsFollowTheStatusAndTheUpdateRight) {
    auto* lista = Lista();
    auto* f = lista->F_OrdemRecebimentoImportarProdutoDetalhe.get();
    for (const auto& c : kControles) {
        SCOPED_TRACE(std::string(c.status) + (c.sem_direito ? " without the update right" : ""));
        f->NO_Update = c.sem_direito;
        f->edtCaminhoArquivo->SetText("x");
        f->habilitaControles(c.status);
        EXPECT_EQ(f->edtCaminhoArquivo->Text(), "");
        EXPECT_EQ(f->edtCaminhoArquivo->ReadOnly, !c.arquivos);
        EXPECT_EQ(f->edtCaminhoArquivo->Color, c.arquivos ? clWindow : clBtnFace);
        EXPECT_EQ(f->btnAdicionaArquivo->Enabled(), c.arquivos);
        EXPECT_EQ(f->btnRemoveArquivo->Enabled(), c.arquivos);
        EXPECT_EQ(f->B_Grava->Enabled(), c.grava);
        EXPECT_EQ(f->Grava1->Enabled(), c.grava);
        EXPECT_EQ(f->B_Importar->Enabled(), c.importar);
        EXPECT_EQ(f->B_Importar->Caption, c.titulo);
    }
    f->habilitaControles("X");  // another status changes nothing
    EXPECT_EQ(f->B_Importar->Caption, "&Desfaz Importação");
    lista->Free();
}

TEST_F(DetalheTest, ACleanFileIsStoredAndImportedIntoTheOrderAndUndone) {
    const std::string arquivo = Grava("remessa.txt", demo218);
    auto* lista = Lista();
    Adiciona(arquivo);
    user.In(kDetalhe).Click("B_Importar").Click("B_Importar").Click("B_Importar").Click("B_Sair");
    lista->Novo1Click(lista);

    EXPECT_EQ(Rows("SELECT NOME_ARQUIVO || '/' || ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"),
              "remessa.txt/5");
    EXPECT_EQ(Scalar("SELECT ARQUIVO FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), [&] {
        std::string t;
        for (const auto& l : SplitWin1252Lines(demo218)) t += l + "\r\n";
        return t;
    }());
    EXPECT_EQ(
        Rows("SELECT NUMERO_CAIXA || '/' || SEQUENCIAL_PRODUTO FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM ORDER BY 1"),
        "0000000101/10|0000000102/11");
    // Imported, undone and imported again: one dispatch list, the order's document and series.
    EXPECT_EQ(Status(), "I");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO"), "1");
    EXPECT_EQ(
        Rows("SELECT NUMERO_CAIXA || '/' || NUMERO_DOCUMENTO || '/' || NUMERO_NOTA_SAIDA || '/' || SERIE || '/' || "
             "SEQUENCIAL_ROMANEIO || '/' || TIPO_MOVIMENTO || '/' || ESPECIE_MOVIMENTO || '/' || "
             "NVL(TO_CHAR(ID_PALLET), '-') || NVL(DESTINO_PALLET, '-') || NVL(TIPO_PALLET, '-') "
             "FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO ORDER BY 1"),
        "0000000101/4321/4321/2/1/77/ENT/---|0000000102/4321/4321/2/1/77/ENT/---");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM I, KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO C "
                     "WHERE C.ID_CONSISTENCIA_ITEM_RECEPCAO = I.ID_CONSISTENCIA_ITEM_RECEPCAO"),
              "2");
    EXPECT_EQ(
        Rows("SELECT SEQUENCIAL_ROMANEIO || '/' || USUARIO_PROCESSAMENTO || '/' || NVL2(DATA_IMPORTACAO, 'd', '-') "
             "|| '/' || USUARIO_CRIACAO FROM KORVA_VEN.IMPORTACAO_PRODUTO"),
        "1/TESTE/d/TESTE");
    EXPECT_EQ(ordem.Reaberturas, 3);
    lista->Free();
}

TEST_F(DetalheTest, UndoIsRefusedWhileAReceiptUsesTheDispatchListAndClearsTheLinksOtherwise) {
    Importacao(1, 1, "I", "9");
    Arquivo(1, 1, "a.txt", {{"C1", 10, 2.5}});
    fresh.Exec(
        "INSERT INTO KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, SEQUENCIAL_ROMANEIO) "
        "VALUES (70, 9)");
    fresh.Exec("UPDATE KORVA_VEN.IMPORTACAO_PRODUTO_ITEM SET ID_CONSISTENCIA_ITEM_RECEPCAO = 70");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, DATA_RECEPCAO, NUMERO_ROMANEIO) "
        "VALUES (31, TO_DATE('05/03/2026', 'DD/MM/YYYY'), 9)");
    auto* lista = Lista(1);
    user.In(kDetalhe).Click("B_Importar");
    user.Answer(mrOk);
    user.In(kDetalhe).Do("the receipt goes", [&](TCustomForm&) { fresh.Exec("DELETE KORVA_VEN.RECEPCAO_PRODUTO"); });
    user.In(kDetalhe).Click("B_Importar").Click("B_Sair");
    lista->Altera1Click(lista);
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "Não será possivel desfazer a importação, pois o romaneio \"9\" já está sendo utilizado na recepção de "
              "produtos \"31\" - Data \"05/03/2026\".\r\n Processo Cancelado!");
    EXPECT_EQ(Status(), "P");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO"), "0");
    EXPECT_EQ(Scalar("SELECT NVL(TO_CHAR(ID_CONSISTENCIA_ITEM_RECEPCAO), '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM"),
              "-");
    EXPECT_EQ(
        Rows("SELECT SEQUENCIAL_ROMANEIO || '/' || NVL(USUARIO_PROCESSAMENTO, '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO"),
        "9/-");
    lista->Free();
}

TEST_F(DetalheTest, AFailedImportIntoTheOrderLeavesNothingAndMarksTheImportDivergent) {
    fresh.Exec("DELETE KORVA_PCP.PARAMETROS");
    Importacao(1, 1, "P");
    Arquivo(1, 1, "a.txt", {{"C1", 10, 2.5}});
    auto* lista = Lista(1);
    user.In(kDetalhe).Click("B_Importar");
    user.Answer(mrOk);
    user.In(kDetalhe).Do("the parameters come", [&](TCustomForm&) {
        fresh.Exec("INSERT INTO KORVA_PCP.PARAMETROS (CODIGO_EMPRESA, RECEPCAO_IMPORTACAO_PRODUTO) VALUES (1, 77)");
        fresh.Exec("DROP TABLE KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO");
    });
    user.In(kDetalhe).Click("B_Importar");
    user.Answer(mrOk);
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].text,
              "ATENÇÃO! Deverá ser parametrizado o Tipo de Movimentação para Recepção de Importação de Produtos\r\n"
              "Parâmetros Produção, aba Estoque, sub aba Recepção. Por favor verifique.");
    EXPECT_EQ(user.Messages[1].caption, "Erro");
    EXPECT_EQ(Status(), "D");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.ROMANEIO"), "0");
    EXPECT_EQ(Scalar("SELECT NVL(TO_CHAR(SEQUENCIAL_ROMANEIO), '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO"), "-");
    EXPECT_EQ(Scalar("SELECT NVL(TO_CHAR(ID_CONSISTENCIA_ITEM_RECEPCAO), '-') FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM"),
              "-");
    lista->Free();
}

// The texts of every page the preview shows.
std::vector<std::string> TextosDoPreview(TCustomForm& form) {
    const report::Document& d = static_cast<TF_Preview&>(form).ppViewer1->Document();
    std::vector<std::string> out;
    for (int p = 0; p < d.PageCount(); ++p)
        for (const auto& item : d.Pages[p].Items)
            if (item.ItemKind == report::DrawItem::Text) out.push_back(d.ItemText(item, p));
    return out;
}

bool Contem(const std::vector<std::string>& textos, const std::string& t) {
    return std::find(textos.begin(), textos.end(), t) != textos.end();
}

TEST_F(DetalheTest, TheBoxGridPrintsLandscapeOnLetterWithItsFooter) {
    Importacao(1, 1, "P");
    Arquivo(1, 1, "a.txt", {{"C1", 10, 2.5}, {"C2", 11, 1.25}});
    auto* lista = Lista(1);
    std::vector<std::string> textos;
    double largura = 0, altura = 0;
    user.In(kDetalhe).Click("btnImprimir");
    user.In("F_Preview")
        .Do("read the pages",
            [&](TCustomForm& f) {
                textos = TextosDoPreview(f);
                const auto& d = static_cast<TF_Preview&>(f).ppViewer1->Document();
                largura = d.Pages.at(0).Width;
                altura = d.Pages.at(0).Height;
            })
        .Click("B_Sair");
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    EXPECT_NEAR(largura, 279.4 / 25.4 * 72, 0.5);
    EXPECT_NEAR(altura, 215.9 / 25.4 * 72, 0.5);
    for (const char* t : {"Número Caixa", "Peso Líquido", "C1", "Picanha", "2,500", "3,750", "a.txt"})
        EXPECT_TRUE(Contem(textos, t)) << t;
    lista->Free();
}

TEST_F(DetalheTest, ARefusedFileStoresNothingAndItsReportListsEveryDuplicate) {
    Importacao(7, 2, "P");  // an import of a company the user may not see
    Arquivo(7, 7, "outra.txt", {{"0000000102", 10, 1}});
    std::string repetido = demo218;
    repetido += SplitWin1252Lines(demo218).at(0) + "\r\n";  // box 0000000101 again on line 3
    const std::string arquivo = Grava("repetido.txt", repetido);
    auto* lista = Lista();
    std::vector<std::string> textos;
    Adiciona(arquivo);
    user.Answer(mrOk);  // the "Erro" box
    user.In("F_Preview").Do("read the report", [&](TCustomForm& f) { textos = TextosDoPreview(f); }).Click("B_Sair");
    user.In(kDetalhe).Do("the gate's display", [&](TCustomForm& f) {
        auto& d = static_cast<TF_OrdemRecebimentoImportarProdutoDetalhe&>(f);
        EXPECT_EQ(d.lblStatusImportacao->Caption, "");
        EXPECT_EQ(d.ProgressBar->Position, 0);
        EXPECT_TRUE(d.B_Inconsistencia->Enabled());
    });
    // A later reading that fails before any inconsistency opens no report: the script has no step for one.
    Adiciona(Grava("remessa.csv", demo218));
    user.Answer(mrOk);
    user.In(kDetalhe).Click("B_Sair");
    lista->Novo1Click(lista);
    ASSERT_GE(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[1].caption, "Erro");
    EXPECT_EQ(user.Messages[1].text,
              "Existem inconsistências no arquivo. Por favor verifique.\rProcessamento Cancelado !");
    EXPECT_EQ(Status(1), "D");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO WHERE ID_IMPORTACAO_PRODUTO = 1"), "0");
    EXPECT_TRUE(Contem(textos, "Importação de Produtos"));
    EXPECT_TRUE(Contem(textos, "repetido.txt"));
    EXPECT_TRUE(Contem(textos, "Página 1 de 1")) << "the footer's page number with the page count";
    std::string corrido;  // the wrapped messages read on
    for (const auto& t : textos) corrido += t;
    EXPECT_NE(corrido.find("A Caixa número (0000000102) já foi importada em outra empresa"), std::string::npos);
    EXPECT_NE(corrido.find("A Caixa número (0000000101) já foi informada na linha 1 deste arquivo"), std::string::npos);
    lista->Free();
}

TEST_F(DetalheTest, AJsonFileIsStoredAsTheTextItDecodesToInEitherEncoding) {
    LayoutJson(6);
    const struct {
        const char *nome, *bytes, *caixa;  // the box number as the file writes it, and as text
    } cases[] = {{"utf8.json",
                  "C\xC3\x87"
                  "797",
                  "CÇ797"},
                 {"ansi.json",
                  "C\xC7"
                  "798",
                  "CÇ798"}};
    auto* lista = Lista();
    for (const auto& c : cases)
        Adiciona(Grava(c.nome, std::string("[\r\n{\"a\": \"") + c.bytes +
                                   "\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": \"21,35\", \"e\": \"2\"}\r\n]"));
    user.In(kDetalhe).Click("B_Sair");
    lista->Novo1Click(lista);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(
            Scalar(std::string("SELECT ARQUIVO FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO WHERE NOME_ARQUIVO = '") +
                   c.nome + "'"),
            std::string("[\r\n{\"a\": \"") + c.caixa +
                "\", \"b\": \"00123\", \"c\": \"01122025\", \"d\": \"21,35\", \"e\": \"2\"}\r\n]\r\n");
        EXPECT_EQ(Scalar(std::string("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM WHERE NUMERO_CAIXA = '") +
                         c.caixa + "'"),
                  "1");
    }
    EXPECT_EQ(Rows("SELECT DISTINCT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "6");
    lista->Free();
}

// A reading that fails for any reason stores nothing of the file and marks the import "D", the failure
// shown once; a reading that passes leaves the status as it was, and so does a size setting that is wrong,
// which is the installation's fault and stops the reading before it starts.
TEST_F(DetalheTest, FailedReadingsStoreNothingAndMarkTheImportDivergent) {
    const std::string grande(1024 * 1024 + 1, 'x');
    const struct {
        const char* name;
        std::string nome, bytes, ambiente;
        std::string erro;  // empty: stored
        const char* status = "D";
    } cases[] = {
        {"a wrong extension", "remessa.csv", demo218, "", "Extensão de arquivo inválida!"},
        {"an empty file", "vazio.txt", "", "", "ERRO! O arquivo está vazio. Por favor verifique."},
        {"a file larger than the setting", "grande.txt", grande, "1",
         "O arquivo ultrapassa o tamanho máximo de 1 MB para importação. Por favor verifique."},
        {"the extension is checked before the size", "grande.csv", grande, "1", "Extensão de arquivo inválida!"},
        {"a setting that is no size", "remessa.txt", demo218, "muito",
         "Falha ao importar o arquivo.\rA configuração IMPORTACAO_TAMANHO_MAXIMO_MB (\"muito\") deve ser um número "
         "inteiro de megabytes maior que zero.",
         "P"},
        {"a DOS file's end-of-file mark", "dos.txt", demo218 + "\x1A", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_VEN.IMPORTACAO_PRODUTO_ITEM");
        fresh.Exec("DELETE KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO");
        fresh.Exec("DELETE KORVA_VEN.IMPORTACAO_PRODUTO");
        Importacao(1, 1, "P");
        if (c.ambiente.empty())
            unsetenv("KORVA_IMPORTACAO_TAMANHO_MAXIMO_MB");
        else
            setenv("KORVA_IMPORTACAO_TAMANHO_MAXIMO_MB", c.ambiente.c_str(), 1);
        auto* lista = Lista(1);
        user.Messages.clear();
        Adiciona(Grava(c.nome, c.bytes));
        if (!c.erro.empty()) user.Answer(mrOk);
        user.In(kDetalhe).Click("B_Sair");
        lista->Altera1Click(lista);
        unsetenv("KORVA_IMPORTACAO_TAMANHO_MAXIMO_MB");
        if (c.erro.empty()) {
            EXPECT_EQ(Status(), "P");
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM"), "2");
        } else {
            ASSERT_EQ(user.Messages.size(), 2u);
            EXPECT_EQ(user.Messages[1].caption, "Erro");
            EXPECT_EQ(user.Messages[1].text, c.erro);
            EXPECT_EQ(Status(), c.status);
            EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "0");
        }
        lista->Free();
    }
}

// The item inserts fail on the second box: with a database error the message names the line; with a
// failure of another kind (out of memory) the reading's transaction is rolled back all the same.
TEST_F(DetalheTest, AFailedItemInsertNamesItsLineAndAnyFailureRollsTheFileBack) {
    enum class Falha { Nenhuma, Banco, Memoria } falha = Falha::Nenhuma;
    int insercoes = 0;
    fresh.Db().RegisterTrigger({"KORVA_VEN.TESTE_FALHA_ITEM", "KORVA_VEN.IMPORTACAO_PRODUTO_ITEM",
                                dbengine::TriggerTiming::Before, true, false,
                                [&](dbengine::Session&, dbengine::TriggerRow&) {
                                    if (falha == Falha::Nenhuma || ++insercoes < 2) return;
                                    if (falha == Falha::Banco) throw dbengine::Error(20001, "caixa recusada");
                                    throw std::bad_alloc();
                                }});
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    falha = Falha::Banco;
    Adiciona(Grava("remessa.txt", demo218));
    user.Answer(mrOk);
    user.In(kDetalhe).Do("out of memory next", [&](TCustomForm&) {
        falha = Falha::Memoria;
        insercoes = 0;
    });
    Adiciona(Grava("remessa.txt", demo218));
    user.Answer(mrOk);  // the application's error box
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    ASSERT_GE(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[1].text.rfind(
                  "Falha ao gravar os itens do arquivo.\rErro: Linha 2: ORA-20001: caixa recusada", 0),
              0u)
        << user.Messages[1].text;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM"), "0");
    EXPECT_FALSE(DataModule_Library->Database1->InTransaction());
    lista->Free();
}

// The file to read comes from the path edit or, with the edit empty, from the open dialog; a path that
// is not there, a file the user declines and a cancelled dialog read nothing.
TEST_F(DetalheTest, AddingAFileByPathOrDialog) {
    const std::string arquivo = Grava("remessa.txt", demo218);
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    user.In(kDetalhe).Type("edtCaminhoArquivo", (pasta / "falta.txt").string()).Click("btnAdicionaArquivo");
    user.Answer(mrOk);
    user.In(kDetalhe).Click("btnAdicionaArquivo");
    user.CancelFile();
    user.In(kDetalhe).Click("btnAdicionaArquivo");
    user.ChooseFile(arquivo).Answer(mrNo);
    user.In(kDetalhe).Click("btnAdicionaArquivo");
    user.ChooseFile(arquivo).Answer(mrYes);
    user.In(kDetalhe).Do("the path edit", [&](TCustomForm& f) {
        EXPECT_EQ(static_cast<TF_OrdemRecebimentoImportarProdutoDetalhe&>(f).edtCaminhoArquivo->Text(), "");
    });
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    ASSERT_GE(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text,
              "Falha ao importar o arquivo.\rArquivo informado não localizado. Por favor verifique.");
    EXPECT_EQ(Rows("SELECT NOME_ARQUIVO FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "remessa.txt");
    EXPECT_EQ(Status(), "P");
    lista->Free();
}

// A stored file goes with its boxes; the other file stays.
TEST_F(DetalheTest, RemovingAStoredFile) {
    Importacao(1, 1, "P");
    Arquivo(1, 1, "a.txt", {{"C1", 10, 2.5}});
    Arquivo(2, 1, "b.txt", {{"C2", 10, 1.5}});
    auto* lista = Lista(1);
    user.In(kDetalhe).Click("btnRemoveArquivo");
    user.In("F_PesquisaGlobal5").ChooseRow("DBGrid1", 1).DblClick("DBGrid1");
    user.Answer(mrYes);
    user.In(kDetalhe).Click("btnRemoveArquivo");
    user.In("F_PesquisaGlobal5").Click("B_Cancela");  // nothing chosen, nothing asked
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Deseja remover o arquivo selecionado?"});
    EXPECT_EQ(Rows("SELECT NOME_ARQUIVO FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "a.txt");
    EXPECT_EQ(Rows("SELECT NUMERO_CAIXA FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM"), "C1");
    lista->Free();
}

// A file of another layout than the supplier's: refused, and the form closes while the import has no box.
TEST_F(DetalheTest, ALayoutOtherThanTheSuppliersIsRefused) {
    fresh.Exec("UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = 8");
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    user.In(kDetalhe).Type("edtCaminhoArquivo", Grava("remessa.txt", demo218)).Click("btnAdicionaArquivo");
    user.Answer(mrOk);
    lista->Altera1Click(lista);
    ASSERT_EQ(user.Messages.size(), 1u);
    EXPECT_EQ(user.Messages[0].text.rfind("Para importar um arquivo com layout diferente", 0), 0u);
    EXPECT_FALSE(lista->F_OrdemRecebimentoImportarProdutoDetalhe->Visible()) << "closed: no stored box";
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "0");
    lista->Free();
}

// A structure failure stops at its line: its box is shown, and there is no report to open.
TEST_F(DetalheTest, AStructureFailureShowsItsBoxAndOpensNoReport) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, RECEPCAO, "
        "FORMATO, ATIVO, USO_INTERNO) VALUES (7, 'CSV', 0, 1, 'P', 1, 1)");
    LayoutJson(6);
    const struct {
        int layout;
        const char *nome, *bytes, *erro;
    } cases[] = {
        {5, "curta.txt", "0000000101\r\n",
         "Não possui a quantidade mínima de caracteres necessários.\rLinha 1 (1 a 218)"},
        {7, "separadores.csv", "a;b\r\n",
         "Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (9)\rLinha 0 (Padrão)"},
        {6, "objeto.json", "[{\"a\": 1}]",
         "Layout fora do Padrão. Quantidade de Campos Fora do Layout.\rLinha 1 (Padrão)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nome);
        fresh.Exec("DELETE KORVA_VEN.IMPORTACAO_PRODUTO");
        fresh.Exec("UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = " + std::to_string(c.layout));
        layout = c.layout;
        Importacao(1, 1, "P");
        auto* lista = Lista(1);
        user.Messages.clear();
        Adiciona(Grava(c.nome, c.bytes));
        user.Answer(mrOk);  // the "Erro" box, and no preview after it
        user.In(kDetalhe).Do("no report", [&](TCustomForm& f) {
            EXPECT_FALSE(static_cast<TF_OrdemRecebimentoImportarProdutoDetalhe&>(f).B_Inconsistencia->Enabled());
        });
        user.In(kDetalhe).Click("B_Sair");
        lista->Altera1Click(lista);
        ASSERT_EQ(user.Messages.size(), 2u);
        EXPECT_EQ(user.Messages[1].text, c.erro);
        EXPECT_EQ(Status(), "D");
        lista->Free();
    }
}

// "Grava" with boxes read and not imported warns that the order does not have them yet: No stays on the
// form, Yes saves and closes as before.
TEST_F(DetalheTest, SavingBoxesNotImportedIntoTheOrderWarnsFirst) {
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    Adiciona(Grava("remessa.txt", demo218));
    user.In(kDetalhe).Click("B_Grava");
    user.Answer(mrNo);
    user.In(kDetalhe).Click("B_Grava");
    user.Answer(mrYes);
    lista->Altera1Click(lista);
    ASSERT_EQ(user.Messages.size(), 3u);
    EXPECT_EQ(user.Messages[1].kind, mtWarning);
    EXPECT_EQ(user.Messages[1].text,
              "ATENÇÃO! Os produtos lidos do arquivo ainda não foram importados para a Ordem de Recebimento. Para "
              "importá-los utilize o botão \"Importar\".\rDeseja gravar sem importar?");
    EXPECT_EQ(user.Messages[2].text, user.Messages[1].text);
    EXPECT_FALSE(lista->F_OrdemRecebimentoImportarProdutoDetalhe->Visible());
    lista->Free();
}

// A built-in reader's file row carries the import's own layout.
TEST_F(DetalheTest, ABuiltInReadersFileRowCarriesTheImportsLayout) {
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    lista->DadosImportacao.id_layout_arquivo_exp_rec = 9;  // saved into the import before the reading
    Adiciona(Grava("remessa.txt", demo218));
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    EXPECT_EQ(Scalar("SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.IMPORTACAO_PRODUTO"), "9");
    EXPECT_EQ(Scalar("SELECT ID_LAYOUT_ARQUIVO_EXP_REC FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO"), "9");
    lista->Free();
}

struct TipoCaso {
    const char* nome;
    int interno;
    const char* descricao;
    const char* formato;
    const char* tipo;
};
const TipoCaso kTipos[] = {
    {"internal ERP", 1, "Brolvane ERP", "F", "0"},
    {"internal CSV", 1, "CSV", "F", "1"},
    {"internal 218", 1, "TXT - 218 Posições", "T", "2"},
    {"internal 251", 1, "TXT - 251 Posições", "T", "3"},
    {"a configured layout of an internal name reads by its format", 0, "CSV", "J", "4"},
    {"an internal layout of another name falls through to its format", 1, "Outro", "P", "5"},
    {"Excel reads as semicolons", 0, "Planilha", "E", "5"},
    {"comma", 0, "Vírgula", "T", "6"},
    {"fixed width", 0, "Fixo", "F", "7"},
    {"another format has no kind", 0, "Outro", "Z", ""},
};

TEST_F(DetalheTest, TheLayoutKindFollowsTheInternalNamesThenTheFormat) {
    auto* lista = Lista();
    TQuery* q = lista->F_OrdemRecebimentoImportarProdutoDetalhe->Q_TipoLayout;
    for (const auto& c : kTipos) {
        SCOPED_TRACE(c.nome);
        fresh.Exec("UPDATE KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC SET USO_INTERNO = " + std::to_string(c.interno) +
                   ", DESCRICAO = '" + c.descricao + "', FORMATO = '" + c.formato + "'");
        q->Close();
        q->ParamByName("ID_LAYOUT")->SetAsInteger(5);
        q->Open();
        EXPECT_EQ(q->FieldByName("TIPO")->AsString(), c.tipo);
    }
    q->Close();
    q->ParamByName("ID_LAYOUT")->SetAsInteger(99);
    q->Open();
    EXPECT_TRUE(q->IsEmpty());  // read as kind 0
    q->Close();
    lista->Free();
}

TEST_F(DetalheTest, TheLayoutButtonPreviewsTheSuppliersLayoutAndFreesTheLayoutList) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, "
        "FORMATO, ORDEM) VALUES (1, 5, 'NUMERO_CAIXA', 'XXXXXXXXXX', 1)");
    Importacao(1, 1, "P");
    auto* lista = Lista(1);
    std::vector<std::string> textos;
    user.In(kDetalhe).Click("B_Layout");
    user.In("F_Preview").Do("read the report", [&](TCustomForm& f) { textos = TextosDoPreview(f); }).Click("B_Sair");
    user.In(kDetalhe).Click("B_Sair");
    lista->Altera1Click(lista);
    EXPECT_TRUE(Contem(textos, "TXT - 218 Posições"));
    EXPECT_TRUE(Contem(textos, "Número da Caixa"));
    EXPECT_EQ(F_LayoutArquivoExpedicaoRecepcao, nullptr);
    lista->Free();
}

}  // namespace
