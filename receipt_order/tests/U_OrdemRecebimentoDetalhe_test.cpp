#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "framework/U_PesquisaGlobal5.h"
#include "receipt_order/tests/ordem_fixture.h"

namespace {

using ordem_test::Chave;
using ordem_test::DetalheTest;
using ordem_test::OrdemTest;

struct ChaveCase {
    const char* name;
    const char* tipo;
    std::string chave;
    std::function<void(testkit::FreshDatabase&)> prepara;
    const char* mensagem;  // "" when none
    const char* numero;
    const char* serie;
    const char* entidade;
};

TEST_F(DetalheTest, TheAccessKeyFillsDocumentSeriesAndEntity) {
    const ChaveCase kCases[] = {
        {"series 001 of a purchase", "C", Chave(kCnpj, "001", "000004567"), nullptr, "", "4567", "1", "100"},
        {"issuer of no entity", "C", Chave("99888777000166", "001", "000004567"), nullptr,
         "Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (99.888.777/0001-66). Por "
         "favor, verifique!",
         "", "", ""},
        {"closed entry invoice", "C", Chave(kCnpj, "001", "000004567"),
         [](testkit::FreshDatabase& db) {
             db.Exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, RECEPCAO_FISICA) VALUES (1, 'O')");
             db.Exec(
                 "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, POSSUI_RECEPCAO_FISICA) VALUES (1, "
                 "1)");
             db.Exec(
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "CODIGO_FORNECEDOR, CODIGO_CATEGORIA, SITUACAO) VALUES (1, 1, 4567, '1', 100, 1, 'F')");
         },
         "Documento Inválido! Nota Entrada informada já está Fechada. Por favor, verifique!", "", "", ""},
        {"cancelled invoice of the plant", "N", Chave(kCnpj, "001", "000004567"),
         [](testkit::FreshDatabase& db) {
             db.Exec("UPDATE KORVA_FIS.EMPRESA SET CGC = '11.222.333/0001-81'");
             db.Exec(
                 "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, NOTA_SAIDA, SERIE, "
                 "SITUACAO) "
                 "VALUES (9, 1, 4567, '1', 'C')");
         },
         "", "4567", "1", "100"},
        {"no cancelled invoice", "N", Chave(kCnpj, "001", "000004567"), nullptr,
         "Documento Fiscal 000004567, não localizado. O Documento deverá estar Cancelado.", "1234", "001", "100"},
        {"clearing the key keeps the entity", "C", "", nullptr, "", "", "", "100"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fresh.Exec("DELETE KORVA_MAT.NOTA_ENTRADA");
        fresh.Exec("DELETE KORVA_MAT.NOTA_SAIDA");
        if (c.prepara) c.prepara(fresh);
        int id = Ordem({{"TIPO_RECEPCAO", std::string("'") + c.tipo + "'"}});
        user.Messages.clear();
        NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            f.MainTable->FieldByName("CHAVE_ACESSO_NFE")->SetAsString(c.chave);
            if (*c.mensagem) user.Answer(mrOk);
            try {
                d.DBEdt_ChaveAcessoNFeExit(d.DBEdt_ChaveAcessoNFe);
            } catch (const EAbort&) {
            }
            EXPECT_EQ(f.MainTable->FieldByName("NUMERO_NOTA_ENTRADA")->AsString(), c.numero);
            EXPECT_EQ(f.MainTable->FieldByName("SERIE")->AsString(), c.serie);
            EXPECT_EQ(f.MainTable->FieldByName("CODIGO_ENTIDADE")->AsString(), c.entidade);
        });
        std::vector<std::string> esperadas;
        if (*c.mensagem) esperadas.push_back(c.mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
    }
}

TEST_F(DetalheTest, TheSuppliersReceptionFormLocksTheEntryFormAndChoosesTheButtons) {
    struct Case {
        const char* name;
        int forma;
        bool livre, encerrar_visivel, liberar;
    };
    const Case kCases[] = {
        {"file labels", 0, false, false, true},
        {"bar-code labels", 1, false, false, true},
        {"closed from the supplier's file", 4, false, true, false},
        {"none", -1, true, false, true},
    };
    int n = 10;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ++n;
        Fornecedor(n, 200 + n, c.forma);
        int id = Ordem({{"ID_ENTIDADE", std::to_string(n)}});
        NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.DBEdt_EntidadeExit(d.DBEdt_Entidade);
            EXPECT_EQ(d.rgFormaEntrada->Enabled(), c.livre);
            EXPECT_EQ(d.B_EncerrarRecepcao->Visible(), c.encerrar_visivel);
            EXPECT_EQ(d.B_LiberarRecepcao->Enabled(), c.liberar);
            EXPECT_EQ(d.formaRecepcaoFornecedor(), c.forma);
        });
    }
}

TEST_F(DetalheTest, HabilitaEdicaoFollowsTheOrdersState) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> colunas;
        bool editavel;
        const char* liberar;
    };
    const Case kCases[] = {
        {"open", {}, true, "&Liberar Recepção"},
        {"released", {{"LIBERADA_RECEPCAO", "1"}}, false, "&Desativar Recepção"},
        {"closed", {{"LIBERADA_RECEPCAO", "1"}, {"DATA_ENCERRAMENTO", "SYSDATE"}}, false, "&Desativar Recepção"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem(c.colunas);
        NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            for (TControl* control : std::initializer_list<TControl*>{
                     d.DBLookupComboBox1, d.DBEdt_DataRecepcao, d.B_Grava, d.DBEdt_Transportadora, d.btn_importar})
                EXPECT_EQ(control->Enabled(), c.editavel) << control->Name();
            EXPECT_EQ(d.DBEdt_Transportadora->Color, c.editavel ? clWindow : clBtnFace);
            EXPECT_EQ(d.B_LiberarRecepcao->Caption, c.liberar);
            EXPECT_FALSE(d.DBEdt_Entidade->Enabled()) << "the entity comes from the key";
        });
    }
}

TEST_F(DetalheTest, ReleaseNeedsItemsAndConfirmationAndTakingBackUndoesIt) {
    Produto(1, "00123");
    int sem_itens = Ordem();
    std::string erro;
    NoDetalhe(sem_itens, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        try {
            d.B_LiberarRecepcao->Click();
        } catch (const Exception& e) {
            erro = e.Message;
        }
    });
    EXPECT_EQ(erro,
              "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar ao menos um item programado ou um item não "
              "programado.");

    int id = Ordem();
    ItemProgramado(id, 1, "B");
    NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrNo);
        d.B_LiberarRecepcao->Click();
        EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                         std::to_string(id)),
                  "0");
        user.Answer(mrYes);
        d.B_LiberarRecepcao->Click();
        EXPECT_EQ(d.B_LiberarRecepcao->Caption, "&Desativar Recepção");
        EXPECT_FALSE(d.DBCkBPaletizar->Enabled());
        EXPECT_EQ(f.MainTable->FieldByName("LIBERADA_RECEPCAO")->AsInteger(), 1);
        EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO || '/' || USUARIO_LIBERACAO_RECEPCAO || '/' || "
                         "NVL2(DATA_LIBERACAO_RECEPCAO, 'data', '-') FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE "
                         "ID_RECEPCAO_PRODUTO = " +
                         std::to_string(id)),
                  "1/TESTE/data");
        user.Answer(mrYes);
        d.B_LiberarRecepcao->Click();
        EXPECT_EQ(d.B_LiberarRecepcao->Caption, "&Liberar Recepção");
        EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO || '/' || NVL(USUARIO_LIBERACAO_RECEPCAO, '-') FROM "
                         "KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                         std::to_string(id)),
                  "0/-");
    });

    // A purchase read by label needs the supplier's imported file.
    int leitor = Ordem();
    ItemProgramado(leitor, 1, "L");
    user.Messages.clear();
    NoDetalhe(leitor, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes).Answer(mrOk);
        try {
            d.B_LiberarRecepcao->Click();
        } catch (const EAbort&) {
        }
    });
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(
        user.Messages[1].text,
        "OPERAÇÃO NÃO PERMITIDA! Para Ordem de Recebimento de Compra de Produtos e que possuem itens com forma de "
        "entrada leitor, é obrigatório a importação do arquivo de etiquetas. Por favor, verifique!");
    EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(leitor)),
              "0");
}

TEST_F(DetalheTest, TakingBackTheReleaseOfAClosedOrderIsRefused) {
    int id = Ordem({{"LIBERADA_RECEPCAO", "1"}, {"DATA_ENCERRAMENTO", "SYSDATE"}});
    user.Messages.clear();
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes).Answer(mrOk);
        try {
            d.B_LiberarRecepcao->Click();
        } catch (const EAbort&) {
        }
    });
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[1].text,
              "Atenção! Recepção encontra-se Encerrada, não é permitido Desativar Recepção. Por favor, verifique!");
    EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(id)),
              "1");
}

class EncerramentoTest : public DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        Fornecedor(2, 200, 4);
        Fornecedor(3, 300, -1);
        Produto(1, "00123");
        Produto(2, "00124");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.DESTINO_RECEPCAO_PRODUTO (ID_DESTINO_RECEPCAO_PRODUTO, DESCRICAO) "
            "VALUES (70, 'Câmara 1')");
        ordem = Ordem({{"ID_ENTIDADE", "2"}});
        fresh.Exec(
            "INSERT INTO KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO (ID_RECEPCAO_ITEM_PROGRAMADO, ID_RECEPCAO_PRODUTO, "
            "SEQUENCIAL_PRODUTO, FORMA_ENTRADA, ID_DESTINO_RECEPCAO_PRODUTO) VALUES (1, " +
            std::to_string(ordem) + ", 1, 'L', 70)");
        Caixa(1, "CX1", 1, 10.5);
        Caixa(2, "CX2", 2, 20);
        Caixa(3, "CX3", 1, 30, 300);  // another supplier's invoice of the same number and series
    }
    std::string Itens() {
        return Rows(
            "SELECT NUMERO_CAIXA || '/' || SEQUENCIAL_PRODUTO || '/' || PESO || '/' || ID_DESTINO_RECEPCAO_PRODUTO "
            "|| '/' || SIF || '/' || USUARIO FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO ORDER BY NUMERO_CAIXA");
    }
    void Clica(const std::vector<int>& respostas) {
        NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            for (int r : respostas) user.Answer(r);
            try {
                d.B_EncerrarRecepcao->Click();
            } catch (const Exception& e) {
                erro = e.Message;
            }
            caption = d.B_EncerrarRecepcao->Caption;
            liberar = d.B_LiberarRecepcao->Caption;
            situacao = d.DBText_SituacaoRecebimento->Caption;
        });
    }
    int ordem = 0;
    std::string erro, caption, liberar, situacao;
};

TEST_F(EncerramentoTest, CloseReceivesTheSuppliersBoxesAndUndoReversesThem) {
    Parametro("ATIVA_CONTROLE_LOG_ETIQUETA", 1);
    Clica({mrYes});
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Itens(), "CX1/1/10,5/70/4321/TESTE|CX2/2/20/0/4321/TESTE");
    EXPECT_EQ(Rows("SELECT NVL2(ID_ITEM_RECEPCAO_PRODUTO, 'ligada', '-') FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO "
                   "ORDER BY 1"),
              "-|ligada|ligada");
    EXPECT_EQ(Rows("SELECT CODBAR || '/' || PROCESSO || '/' || CHAVE FROM KORVA.LOG_LEITURA_ETIQUETA ORDER BY CODBAR"),
              "CX1/RECEPCAO/" + std::to_string(ordem) + "|CX2/RECEPCAO/" + std::to_string(ordem));
    EXPECT_EQ(
        Scalar("SELECT LIBERADA_RECEPCAO || '/' || USUARIO_ENCERRAMENTO || '/' || NVL2(DATA_ENCERRAMENTO, 'data', "
               "'-') FROM KORVA_VEN.RECEPCAO_PRODUTO"),
        "1/TESTE/data");
    EXPECT_EQ(caption, "&Desfazer Encerramento");
    EXPECT_EQ(liberar, "&Desativar Recepção");
    EXPECT_EQ(situacao, "Encerrada") << "the controls show the reopened list";

    // The batches the terminals made of the items switch the button to the undo.
    fresh.Exec(
        "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_RECEPCAO_PRODUTO) "
        "SELECT ID_ITEM_RECEPCAO_PRODUTO, ID_ITEM_RECEPCAO_PRODUTO FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO");
    Clica({mrYes});
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Itens(), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(ID_ITEM_RECEPCAO_PRODUTO) FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO"), "0");
    EXPECT_EQ(Scalar("SELECT LIBERADA_RECEPCAO || '/' || NVL(USUARIO_ENCERRAMENTO, '-') || '/' || "
                     "USUARIO_DESFAZ_ENCERRAMENTO FROM KORVA_VEN.RECEPCAO_PRODUTO"),
              "0/-/TESTE");
    EXPECT_EQ(caption, "&Encerrar Recepção");
    EXPECT_EQ(situacao, "Aberta");
}

TEST_F(EncerramentoTest, AFailureAtTheSecondBoxLeavesNothing) {
    // The second box's item key is taken already.
    int proximo =
        static_cast<int>(fresh.Value("SELECT KORVA_VEN.SQ_ITEM_RECEPCAO_PRODUTO.NEXTVAL FROM DUAL").AsInteger());
    fresh.Exec("INSERT INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, NUMERO_CAIXA) VALUES (" +
               std::to_string(proximo + 2) + ", 'OUTRA')");
    Clica({mrYes});
    EXPECT_NE(erro.find("ORA-00001"), std::string::npos) << erro;
    EXPECT_EQ(Rows("SELECT NUMERO_CAIXA FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO"), "OUTRA");
    EXPECT_EQ(Scalar("SELECT COUNT(ID_ITEM_RECEPCAO_PRODUTO) FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO"), "0");
    EXPECT_EQ(Scalar("SELECT NVL2(DATA_ENCERRAMENTO, 'fechada', 'aberta') FROM KORVA_VEN.RECEPCAO_PRODUTO"), "aberta");
    EXPECT_EQ(caption, "&Encerrar Recepção");
}

TEST_F(EncerramentoTest, NoImportedFileNothingToClose) {
    fresh.Exec("DELETE KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO");
    user.Messages.clear();
    Clica({mrOk});
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Não foi importado um arquivo!"});
    EXPECT_EQ(Itens(), "");
}

// A key with a wrong check digit, left by a focus act and by Tab: one box, whose text keeps the check's
// own line break, and the focus back in the key edit, through the refusal's walk over the edit's panels.
TEST_F(DetalheTest, AWrongAccessKeyIsRefusedOnceAndTheFocusStaysInItsEdit) {
    const int id = Ordem();
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "by Tab" : "by a focus act");
        auto* f = Lista();
        ASSERT_TRUE(f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id));
        user.Messages.clear();
        user.In("F_OrdemRecebimento").Click("B_Altera");
        user.In("F_OrdemRecebimentoDetalhe")
            .Focus("DBEdt_ChaveAcessoNFe")
            .Type("DBEdt_ChaveAcessoNFe", "35240199888777000166550010000543211123456781");
        if (tab)
            user.In("F_OrdemRecebimentoDetalhe").Key(VK_TAB);
        else
            user.In("F_OrdemRecebimentoDetalhe").Focus("DBEdt_DataRecepcao");
        user.Answer(mrOk);
        user.In("F_OrdemRecebimentoDetalhe").Do("where the focus is", [&](TCustomForm& form) {
            ASSERT_NE(form.ActiveControl(), nullptr);
            EXPECT_EQ(form.ActiveControl()->Name(), "DBEdt_ChaveAcessoNFe");
            f->MainTable->Cancel();
            form.Close();
        });
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        EXPECT_EQ(user.MessageTexts(),
                  std::vector<std::string>{"Atenção! Chave de Acesso Inválida!\r\n. Por favor, verifique!"});
        f->Free();
    }
}

}  // namespace
