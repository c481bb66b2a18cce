#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "framework/U_Preview.h"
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
    std::string corrido;  // the wrapped messages read on
    for (const auto& t : textos) corrido += t;
    EXPECT_NE(corrido.find("A Caixa número (0000000102) já foi importada em outra empresa"), std::string::npos);
    EXPECT_NE(corrido.find("A Caixa número (0000000101) já foi informada na linha 1 deste arquivo"), std::string::npos);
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
