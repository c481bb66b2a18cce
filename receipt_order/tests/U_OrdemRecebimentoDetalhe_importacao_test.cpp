// The order launches the supplier's product-file import with the real import forms.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/U_Preview.h"
#include "platform/rtl/sysutils.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/tests/ordem_fixture.h"
#include "supplier_files/ConsistenciaRecepcao.h"
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"

#include <gtest/gtest.h>

namespace {

using ordem_test::Chave;
using ordem_test::DetalheTest;

constexpr const char* kImportacao = "F_OrdemRecebimentoImportarProdutoDetalhe";

std::string Amostra(const std::string& nome) {
    const char* raiz = std::getenv("ERP_SOURCE_DIR");
    return std::string(raiz ? raiz : ".") + "/host/demo/" + nome;
}

// Supplier 100 sends its files in the 218-position layout 5; its codes 00123 and 00124 are products 901 and
// 902, and company 1 receives imported boxes under movement type 77.
class ImportacaoOrdemTest : public DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        for (const char* sql : {
                 "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;",
                 "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, "
                 "RECEPCAO, FORMATO, ATIVO, USO_INTERNO) VALUES (5, 'TXT - 218 Posições', 0, 1, 'F', 1, 1)",
                 "UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = 5 WHERE CODIGO_FORNECEDOR = 100",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (901, 'Picanha')",
                 "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (902, 'Alcatra')",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
                 "DESCRICAO_FATURAMENTO) VALUES (901, '901', 901, 'Picanha', 'Picanha')",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
                 "DESCRICAO_FATURAMENTO) VALUES (902, '902', 902, 'Alcatra', 'Alcatra')",
                 "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
                 "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR) VALUES (1, 901, 100, '00123')",
                 "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
                 "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR) VALUES (2, 902, 100, '00124')",
                 "INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, ESPECIE_RELACIONADA) "
                 "VALUES (77, 'Recepção importada', 'ENT')",
                 "UPDATE KORVA_PCP.PARAMETROS SET RECEPCAO_IMPORTACAO_PRODUTO = 77, DESMONTAR_PALLET_LER_ETQ_EXP = 0",
             })
            fresh.Exec(sql);
    }
    // An open order of supplier 100 for document 1234 series 1 with its access key.
    int OrdemComChave(const std::map<std::string, std::string>& colunas = {}) {
        std::map<std::string, std::string> c = {{"CHAVE_ACESSO_NFE", "'" + Chave(kCnpj, "001", "000001234") + "'"}};
        for (const auto& [k, v] : colunas) c[k] = v;
        return Ordem(c);
    }
    // The user adds the demo file to the import and imports it into the order.
    void ImportaArquivo() {
        user.In(kImportacao).Type("edtCaminhoArquivo", Amostra("fornecedor_218.txt")).Click("btnAdicionaArquivo");
        user.Answer(mrYes);
        user.In(kImportacao).Click("B_Importar");
    }
    std::string DaOrdem(int id, const std::string& expressao) {
        return Scalar("SELECT " + expressao +
                      " FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " + std::to_string(id));
    }
    // The import's forms are gone once the launch is over.
    bool ImportacaoAberta() { return Application->FindComponent("F_OrdemRecebimentoImportarProduto") != nullptr; }
};

TEST_F(ImportacaoOrdemTest, ANewImportOfAChangedOrderReachesItsSaveAndTheOrderShowsTheBoxes) {
    int id = OrdemComChave();
    auto* f = Lista();
    ASSERT_TRUE(f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id));
    user.In("F_OrdemRecebimento").Click("B_Altera");
    user.In("F_OrdemRecebimentoDetalhe").Do("imports a file and saves", [&](TCustomForm& form) {
        auto& d = static_cast<TF_OrdemRecebimentoDetalhe&>(form);
        EXPECT_EQ(OrdemRecebimentoRegistrada(), &d);
        EXPECT_TRUE(d.Q_ConsistenciaLeitura->IsEmpty());
        ImportaArquivo();
        user.In(kImportacao).Click("B_Sair");
        d.btn_importar->Click();
        EXPECT_FALSE(ImportacaoAberta());
        EXPECT_EQ(f->MainTable->State(), dsEdit);
        EXPECT_EQ(f->MainTable->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsString(), "5");
        EXPECT_EQ(f->MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->AsString(),
                  Scalar("SELECT ID_IMPORTACAO_PRODUTO FROM KORVA_VEN.IMPORTACAO_PRODUTO"));
        EXPECT_EQ(DaOrdem(id, "NVL(TO_CHAR(ID_IMPORTACAO_PRODUTO), '-')"), "-") << "kept for the order's save";
        // The import had the open order reopen its reading consistency: the file's two products.
        EXPECT_EQ(d.Q_ConsistenciaLeitura->RecordCount(), 2);
        d.B_Grava->Click();
    });
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Scalar("SELECT STATUS || '/' || ORIGEM || '/' || CODIGO_FORNECEDOR || '/' || ID_LAYOUT_ARQUIVO_EXP_REC "
                     "FROM KORVA_VEN.IMPORTACAO_PRODUTO"),
              "I/R/100/5");
    EXPECT_EQ(Rows("SELECT NUMERO_DOCUMENTO || '/' || SERIE || '/' || SEQUENCIAL_PRODUTO FROM "
                   "KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO ORDER BY NUMERO_CAIXA"),
              "1234/1/901|1234/1/902");
    EXPECT_EQ(DaOrdem(id, "ID_IMPORTACAO_PRODUTO || '/' || ID_LAYOUT_ARQUIVO_EXP_REC"),
              Scalar("SELECT ID_IMPORTACAO_PRODUTO FROM KORVA_VEN.IMPORTACAO_PRODUTO") + "/5");
    EXPECT_EQ(OrdemRecebimentoRegistrada(), nullptr) << "the closed order is no longer the import's";
    f->Free();
}

TEST_F(ImportacaoOrdemTest, ANewOrderIsStoredWithItsImportAtOnceAndAnImportLeftUnsavedChangesNothing) {
    auto* f = Lista();
    user.In("F_OrdemRecebimento").Click("B_Novo");
    user.In("F_OrdemRecebimentoDetalhe").Do("fills the header and imports twice", [&](TCustomForm& form) {
        auto& d = static_cast<TF_OrdemRecebimentoDetalhe&>(form);
        TQuery* o = f->MainTable;
        o->FieldByName("CODIGO_ENTIDADE")->SetAsInteger(100);
        o->FieldByName("NUMERO_NOTA_ENTRADA")->SetAsInteger(1234);
        o->FieldByName("SERIE")->SetAsString("1");
        o->FieldByName("CHAVE_ACESSO_NFE")->SetAsString(Chave(kCnpj, "001", "000001234"));
        o->FieldByName("CODIGO_ALMOXARIFADO")->SetAsInteger(1);
        // Left without saving: the import's key, taken when its row was inserted, stays out of the order.
        user.In(kImportacao).Click("B_Sair");
        user.Answer(mrNo);
        d.btn_importar->Click();
        EXPECT_EQ(o->State(), dsInsert);
        EXPECT_TRUE(o->FieldByName("ID_IMPORTACAO_PRODUTO")->IsNull());
        EXPECT_TRUE(o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->IsNull());
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_PRODUTO"), "0");
        // Saved: the new order is stored with it at once and goes on being edited.
        ImportaArquivo();
        user.In(kImportacao).Click("B_Sair");
        d.btn_importar->Click();
        EXPECT_EQ(o->State(), dsEdit);
        EXPECT_EQ(Scalar("SELECT ID_IMPORTACAO_PRODUTO || '/' || ID_LAYOUT_ARQUIVO_EXP_REC FROM "
                         "KORVA_VEN.RECEPCAO_PRODUTO"),
                  Scalar("SELECT MAX(ID_IMPORTACAO_PRODUTO) FROM KORVA_VEN.IMPORTACAO_PRODUTO") + "/5");
        o->Cancel();
        form.Close();
    });
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO"), "1");
    f->Free();
}

TEST_F(ImportacaoOrdemTest, TheOrdersImportOpensForChangeAndItsSingleFileKeepsTheOrdersLayout) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO (ID_IMPORTACAO_PRODUTO, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
        "STATUS, ID_LAYOUT_ARQUIVO_EXP_REC, ORIGEM) VALUES (40, 1, 100, 'P', 6, 'R')");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO (ID_IMPORTACAO_PRODUTO_ARQUIVO, ID_IMPORTACAO_PRODUTO, "
        "NOME_ARQUIVO) VALUES (41, 40, 'remessa.txt')");
    int id = OrdemComChave({{"ID_IMPORTACAO_PRODUTO", "40"}, {"ID_LAYOUT_ARQUIVO_EXP_REC", "6"}});
    std::string aberta;
    NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
        user.In(kImportacao)
            .Do("reads the import's key",
                [&](TCustomForm&) {
                    auto* lista = static_cast<TF_OrdemRecebimentoImportarProduto*>(
                        Application->FindComponent("F_OrdemRecebimentoImportarProduto"));
                    aberta = lista->MainTable->FieldByName("ID_IMPORTACAO_PRODUTO")->AsString() + "/" +
                             FloatToStr(lista->DadosImportacao.id_layout_arquivo_exp_rec);
                })
            .Click("B_Sair");
        d.btn_importar->Click();
        EXPECT_EQ(f.MainTable->State(), dsEdit);
    });
    EXPECT_EQ(aberta, "40/6");
    EXPECT_EQ(DaOrdem(id, "ID_IMPORTACAO_PRODUTO || '/' || ID_LAYOUT_ARQUIVO_EXP_REC"), "40/6");
}

TEST_F(ImportacaoOrdemTest, GuardsStopTheLaunchBeforeAnythingIsWritten) {
    struct Caso {
        const char* nome;
        std::map<std::string, std::string> colunas;
        const char* prepara;
        const char* mensagem;
    };
    const Caso kCasos[] = {
        {"no access key",
         {{"CHAVE_ACESSO_NFE", "NULL"}},
         nullptr,
         "Para Prosseguir a importação é necessário informar a Chave de Acesso NFe"},
        {"blank access key",
         {{"CHAVE_ACESSO_NFE", "' '"}},
         nullptr,
         "Para Prosseguir a importação é necessário informar a Chave de Acesso NFe"},
        {"no warehouse",
         {{"CODIGO_ALMOXARIFADO", "NULL"}},
         nullptr,
         "Não é permitido acessar a importação porque o Almoxarifado Padrão não foi informado! Por favor, verifique "
         "a aba \"Itens a Receber\"."},
        {"no file layout for the supplier",
         {},
         "UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = NULL",
         "É Necessário configurar um layout de arquivo no cadastro do fornecedor!"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        if (c.prepara) fresh.Exec(c.prepara);
        int id = OrdemComChave(c.colunas);
        user.Messages.clear();
        NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            user.Answer(mrOk);
            EXPECT_THROW(d.btn_importar->Click(), EAbort);
            EXPECT_FALSE(ImportacaoAberta());
            EXPECT_FALSE(f.MainTable->Modified());
        });
        EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{c.mensagem});
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.IMPORTACAO_PRODUTO"), "0");
    }
}

TEST_F(ImportacaoOrdemTest, TheLayoutButtonPreviewsTheSuppliersLayoutOrStopsWithoutOne) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.LAYOUT_EXP_REC_CAMPOS (ID_LAYOUT_EXP_REC_CAMPOS, ID_LAYOUT_ARQUIVO_EXP_REC, CAMPO, "
        "FORMATO, ORDEM) VALUES (1, 5, 'NUMERO_CAIXA', 'XXXXXXXXXX', 1)");
    int id = OrdemComChave();
    std::vector<std::string> textos;
    user.Messages.clear();
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.In("F_Preview")
            .Do("reads the report",
                [&](TCustomForm& f) {
                    const report::Document& doc = static_cast<TF_Preview&>(f).ppViewer1->Document();
                    for (int p = 0; p < doc.PageCount(); ++p)
                        for (const auto& item : doc.Pages[p].Items)
                            if (item.ItemKind == report::DrawItem::Text) textos.push_back(doc.ItemText(item, p));
                })
            .Click("B_Sair");
        d.btn_layoutExp->Click();
        EXPECT_EQ(F_LayoutArquivoExpedicaoRecepcao, nullptr);
        fresh.Exec("UPDATE KORVA_MAT.FORNECEDOR SET ID_LAYOUT_ARQUIVO_EXP_REC = NULL");
        user.Answer(mrOk);
        EXPECT_THROW(d.btn_layoutExp->Click(), EAbort);
        EXPECT_EQ(F_LayoutArquivoExpedicaoRecepcao, nullptr);
    });
    for (const char* texto : {"TXT - 218 Posições", "Número da Caixa"})
        EXPECT_NE(std::find(textos.begin(), textos.end(), texto), textos.end()) << texto;
    EXPECT_EQ(user.MessageTexts(),
              std::vector<std::string>{"É Necessário configurar um layout de arquivo no cadastro do "
                                       "fornecedor!"});
}

}  // namespace
