#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include <algorithm>
#include <functional>

#include "framework/U_PesquisaGlobal5.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>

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
                 "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, POSSUI_RECEPCAO_FISICA) "
                 "VALUES (1, "
                 "1)");
             db.Exec(
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "CODIGO_FORNECEDOR, SEQUENCIAL_CATEGORIA_ENTRADA, SITUACAO) VALUES (1, 1, 4567, '1', 100, 1, 'F')");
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
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Focus("DBEdt_ChaveAcessoNFe").Type("DBEdt_ChaveAcessoNFe", c.chave);
                if (c.chave.empty()) u.Key(VK_BACK);
                u.Key("Tab");
                if (*c.mensagem) u.Answer(mrOk);
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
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
    // The order starts with supplier 100, of no reception form; the clerk types the supplier's entity and leaves it.
    Parametro("PERMIT_LIBERAR_OR_SEM_CHAVE_NF", 1);
    int n = 10;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ++n;
        Fornecedor(n, 200 + n, c.forma);
        NoDetalhe(
            Ordem(), [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Type("DBEdt_Entidade", std::to_string(200 + n)).Key("Tab");
            },
            [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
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

// What stops a release after its question: the supplier's reception form without what it needs, and the
// checks before post of the release's own save. Nothing is released; the row keeps its stored values.
TEST_F(DetalheTest, AReleaseRefusedAfterItsQuestionReleasesNothing) {
    Produto(1, "00123");
    struct Case {
        const char* name;
        int forma;            // the supplier's reception form
        const char* entrada;  // the programmed item's entry form
        const char* mensagem;
    };
    const Case kCases[] = {
        {"form 0 without the imported file", 0, "B",
         "O fornecedor 221 está configurado para Recepcionar Materiais/Produtos pela Etiqueta  do Fornecedor usando "
         "dados do arquivo, e o arquivo não foi importado! Para prosseguir, realize a importação do arquivo"},
        {"form 1 without the box number in the label layout", 1, "L",
         "O Fornecedor 222 está configurado para \"Recepcionar pela etiqueta do fornecedor usando dados do codbar\", "
         "e o Layout da etiqueta não possui o campo Número Caixa parametrizado. Por favor, verifique o Cadastro de "
         "Layout de Etiqueta de Terceiro!"},
        {"the checks before post of the release", -1, "B",
         "É necessário informar a Placa Veículo. Por favor, verifique!"},
    };
    int n = 20;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ++n;
        Fornecedor(n, 200 + n, c.forma);
        const int id = Ordem({{"ID_ENTIDADE", std::to_string(n)}});
        ItemProgramado(id, 1, c.entrada);
        const bool antes_de_gravar = c.forma < 0;
        Parametro("SOLICITA_PLACA_RECEPCAO", antes_de_gravar ? 1 : 0);
        user.Messages.clear();
        NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            // The order is not being edited, so the release's own post is the first to meet the check.
            if (antes_de_gravar) f.MainTable->Cancel();
            user.Answer(mrYes).Answer(mrOk);
            try {
                d.B_LiberarRecepcao->Click();
            } catch (const EAbort&) {
            }
            EXPECT_EQ(d.B_LiberarRecepcao->Caption, "&Liberar Recepção");
            EXPECT_EQ(f.MainTable->FieldByName("LIBERADA_RECEPCAO")->AsInteger(), 0);
            EXPECT_TRUE(f.MainTable->FieldByName("USUARIO_LIBERACAO_RECEPCAO")->IsNull());
        });
        Parametro("SOLICITA_PLACA_RECEPCAO", 0);
        ASSERT_EQ(user.Messages.size(), 2u);
        EXPECT_EQ(user.Messages[1].text, c.mensagem);
        EXPECT_EQ(
            Scalar("SELECT NVL(LIBERADA_RECEPCAO, 0) FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                   std::to_string(id)),
            "0");
    }
}

// Traceability kind "P": a traced product must be among the programmed items before the release.
TEST_F(DetalheTest, AReleaseOfKindPNeedsEveryTracedProductProgrammed) {
    Produto(1, "00123");
    Produto(2, "00124");
    const int id = Ordem();
    ItemProgramado(id, 1, "B");
    fresh.Exec(
        "INSERT INTO KORVA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO, "
        "SEQUENCIAL_PRODUTO) VALUES (1, " +
        std::to_string(id) + ", 2)");
    std::string erro;
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrYes);
        try {
            d.B_LiberarRecepcao->Click();
        } catch (const Exception& e) {
            erro = e.Message;
        }
        EXPECT_EQ(d.B_LiberarRecepcao->Caption, "&Liberar Recepção");
    });
    EXPECT_EQ(erro,
              "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o produto ( Produto 00124 ) nos itens programados.Pois o "
              "mesmo se encontra nos produtos rastreados!");
    EXPECT_EQ(Scalar("SELECT NVL(LIBERADA_RECEPCAO, 0) FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(id)),
              "0");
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

// Without batches a closed order offers the close again: closing it again receives nothing twice and keeps
// who closed it, and when.
TEST_F(EncerramentoTest, ASecondCloseChangesNothing) {
    Clica({mrYes});
    ASSERT_EQ(erro, "");
    fresh.Exec(
        "UPDATE KORVA_VEN.RECEPCAO_PRODUTO SET DATA_ENCERRAMENTO = DATA_ENCERRAMENTO - 2, "
        "DATA_LIBERACAO_RECEPCAO = DATA_LIBERACAO_RECEPCAO - 2, USUARIO_ENCERRAMENTO = 'OUTRO', "
        "USUARIO_LIBERACAO_RECEPCAO = 'OUTRO'");
    const std::string fechamento =
        "SELECT TO_CHAR(DATA_ENCERRAMENTO, 'DD/MM/YYYY HH24:MI:SS') || '/' || USUARIO_ENCERRAMENTO || '/' || "
        "TO_CHAR(DATA_LIBERACAO_RECEPCAO, 'DD/MM/YYYY HH24:MI:SS') || '/' || USUARIO_LIBERACAO_RECEPCAO || '/' || "
        "LIBERADA_RECEPCAO FROM KORVA_VEN.RECEPCAO_PRODUTO";
    const std::string antes = Scalar(fechamento), itens = Itens();
    Clica({mrYes});
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Scalar(fechamento), antes);
    EXPECT_EQ(Itens(), itens);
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

// A box the order already received (a terminal read it) is not received twice; with the label log off
// the close writes no log.
TEST_F(EncerramentoTest, CloseSkipsABoxTheOrderReceivedAndWritesNoLogWhenItIsOff) {
    Parametro("ATIVA_CONTROLE_LOG_ETIQUETA", 0);
    fresh.Exec(
        "INSERT INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, NUMERO_CAIXA, "
        "SEQUENCIAL_PRODUTO, PESO) VALUES (900, " +
        std::to_string(ordem) + ", 'CX1', 1, 10.5)");
    Clica({mrYes});
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Rows("SELECT NUMERO_CAIXA || '/' || ID_ITEM_RECEPCAO_PRODUTO FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO "
                   "WHERE NUMERO_CAIXA = 'CX1'"),
              "CX1/900");
    EXPECT_EQ(Rows("SELECT NUMERO_CAIXA FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO ORDER BY 1"), "CX1|CX2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA.LOG_LEITURA_ETIQUETA"), "0");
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

// The header's search buttons and the exit checks of the codes they fill.
class PesquisaTest : public DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        Application->CreateForm(F_PesquisaGlobal5);
        Parametro("PERMIT_LIBERAR_OR_SEM_CHAVE_NF", 1);  // the entity is typed, not taken from a key
        for (const char* sql : {
                 "INSERT INTO KORVA_VEN.TIPO_ENTIDADE (CODIGO_TIPO_ENTIDADE, DESCRICAO) VALUES (1, 'Fornecedor')",
                 "INSERT INTO KORVA_VEN.TIPO_ENTIDADE (CODIGO_TIPO_ENTIDADE, DESCRICAO) VALUES (2, 'Funcionário')",
                 "INSERT INTO KORVA_VEN.TIPO_ENTIDADE (CODIGO_TIPO_ENTIDADE, DESCRICAO) VALUES (3, 'Cliente')",
                 "INSERT INTO KORVA_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, CODIGO_TIPO_ENTIDADE) VALUES (1, 1)",
                 "INSERT INTO KORVA_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, CODIGO_TIPO_ENTIDADE) VALUES (4, 3)",
                 "INSERT INTO KORVA_VEN.RELACIONAMENTO_ENTIDADE (ID_ENTIDADE, CODIGO_TIPO_ENTIDADE) VALUES (5, 2)",
                 "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, CGC, CGC_MATRIZ) "
                 "VALUES (600, '11.222.333/0002-62', '11.222.333/0001-81')",
                 "INSERT INTO KORVA_MAT.ORDEM_COMPRA (NUMERO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_FORNECEDOR, APROVADO) VALUES ('OC-7', 2026, 7, 100, 'S')",
                 "INSERT INTO KORVA_MAT.ORDEM_COMPRA (NUMERO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_FORNECEDOR, APROVADO) VALUES ('OC-8', 2026, 8, 100, 'N')",
                 "INSERT INTO KORVA_MAT.ORDEM_COMPRA (NUMERO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_FORNECEDOR, APROVADO, DATA_BAIXA) VALUES ('OC-9', 2026, 9, 100, 'S', SYSDATE)",
                 "INSERT INTO KORVA_MAT.ORDEM_COMPRA (NUMERO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                 "CODIGO_FORNECEDOR, APROVADO) VALUES ('OC-10', 2025, 10, 600, 'S')",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) "
                 "VALUES (1, 2, 'Câmara Fria', 1)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) "
                 "VALUES (1, 4, 'Desativado', 0)",
                 "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) "
                 "VALUES (2, 3, 'Da Filial', 1)",
                 "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
                 "VALUES (1, 'Transportes Rodovia', 3)",
                 "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
                 "VALUES (2, 'Sem Cadastro', 99)",
                 "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
                 "VALUES (3, 'Transportes Parados', 6)",
                 "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                 "VALUES (1, 'Habilitação China', 'P', 1)",
                 "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                 "VALUES (2, 'Abate Próprio', 'A', 1)",
                 "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                 "VALUES (3, 'Habilitação Vencida', 'P', 0)",
             })
            fresh.Exec(sql);
        Entidade(3, 300, "Transportes Rodovia", "33.444.555/0001-10");
        Entidade(4, 400, "Cliente Quatro", "44.555.666/0001-20");
        Entidade(5, 500, "Funcionário Cinco", "55.666.777/0001-30");
        Entidade(6, 600, "Transportes Parados", "66.777.888/0001-40", 0);
        ordem = Ordem({{"UTILIZA_RASTREABILIDADE_ABATE", "1"}, {"TIPO_RASTREABILIDADE", "'A'"}});
    }
    void TearDown() override {
        DetalheTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
    }
    // The search dialog's rows by one column, in order, with the current row moved to the one holding
    // `escolhido` there.
    static std::string Listados(const char* coluna, const std::string& escolhido) {
        TQuery* q = F_PesquisaGlobal5->Query;
        std::vector<std::string> valores;
        TBookmark alvo = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            valores.push_back(q->FieldByName(coluna)->AsString());
            if (valores.back() == escolhido) alvo = q->GetBookmark();
        }
        if (alvo) q->GotoBookmark(alvo);
        std::sort(valores.begin(), valores.end());
        std::string out;
        for (const auto& v : valores) out += (out.empty() ? "" : "|") + v;
        return out;
    }
    int ordem = 0;
};

TEST_F(PesquisaTest, EachSearchButtonListsItsRowsAndWritesTheChosenCodeThroughTheExitCheck) {
    struct Caso {
        const char* nome;
        TSpeedButton* TF_OrdemRecebimentoDetalhe::*botao;
        const char* coluna_listada;
        std::string listados;
        const char *coluna, *operador;  // the search offered first
        const char* escolhido;
        std::vector<std::pair<const char*, std::string>> campos;  // the order's fields afterwards
    };
    const Caso kCasos[] = {
        {"entities of the supplier and client types",
         &TF_OrdemRecebimentoDetalhe::Btn_Entidade,
         "Código",
         "100|400",
         "CPF/CNPJ",
         "Contendo",
         "400",
         {{"CODIGO_ENTIDADE", "400"}, {"NOME_ENTIDADE", "Cliente Quatro"}}},
        {"approved open purchase orders of the supplier and its branches",
         &TF_OrdemRecebimentoDetalhe::Btn_OrdemCompra,
         "Ordem Compra",
         "OC-10|OC-7",
         "Ordem Compra",
         "Iniciado",
         "OC-10",
         {{"ANO_ORDEM_COMPRA", "2025"}, {"NUMERO_ORDEM_COMPRA", "10"}}},
        {"active warehouses of the list's company",
         &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadrao,
         "Código",
         "1|2",
         "Nome",
         "Iniciado",
         "2",
         {{"CODIGO_ALMOXARIFADO", "2"}, {"NOME_ALMOXARIFADO", "Câmara Fria"}}},
        {"carriers that are entities",
         &TF_OrdemRecebimentoDetalhe::Btn_Transportadora,
         "Código",
         "1|3",
         "Razão Social",
         "Iniciado",
         "1",
         {{"SEQUENCIAL_TRANSPORTADORA", "1"}, {"RAZAO_SOCIAL_TRANSPORTADORA", "Transportes Rodovia"}}},
        {"active product authorisations",
         &TF_OrdemRecebimentoDetalhe::Btn_Habilitacao,
         "Código",
         "1",
         "Descrição",
         "Iniciado",
         "1",
         {{"ID_DESTINO_ABATE", "1"}, {"PROCEDENCIA", "Habilitação China"}}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        std::string listados, coluna, operador;
        NoDetalhe(ordem, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            user.In("F_PesquisaGlobal5")
                .Do("reads the list",
                    [&](TCustomForm&) {
                        listados = Listados(c.coluna_listada, c.escolhido);
                        coluna = F_PesquisaGlobal5->ComboBox1->Text();
                        operador = F_PesquisaGlobal5->ComboBox2->Text();
                    })
                .DblClick("DBGrid1");
            TSpeedButton* botao = d.*c.botao;
            ASSERT_TRUE(botao->Enabled());
            botao->Click();
            for (const auto& [campo, valor] : c.campos)
                EXPECT_EQ(f.MainTable->FieldByName(campo)->AsString(), valor) << campo;
        });
        EXPECT_EQ(listados, c.listados);
        EXPECT_EQ(coluna, c.coluna);
        EXPECT_EQ(operador, c.operador);
    }
}

TEST_F(PesquisaTest, F3InACodeEditPressesItsSearchButtonOnlyWhenItIsEnabled) {
    std::string escolhida;
    NoDetalhe(
        ordem,
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.PageControl1->SetActivePage(d.TbSOutrasInformacoes);
        },
        [&](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe").Focus("DBEdt_Transportadora").Key("F3");
            u.In("F_PesquisaGlobal5")
                .Do("picks carrier 1", [](TCustomForm&) { Listados("Código", "1"); })
                .DblClick("DBGrid1");
            u.In("F_OrdemRecebimentoDetalhe")
                .Do("the search button disabled",
                    [&](TCustomForm& form) {
                        auto& d = static_cast<TF_OrdemRecebimentoDetalhe&>(form);
                        escolhida = d.DBEdt_Transportadora->Text();
                        d.Btn_Transportadora->SetEnabled(false);
                    })
                .Key("F3");  // no dialog is waiting for it
        },
        [](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
            EXPECT_EQ(f.MainTable->FieldByName("SEQUENCIAL_TRANSPORTADORA")->AsString(), "1");
        });
    EXPECT_EQ(escolhida, "1");
}

TEST_F(PesquisaTest, ExitChecksOfWarehouseCarrierAndAuthorisation) {
    struct Caso {
        const char* nome;
        TDBEdit* TF_OrdemRecebimentoDetalhe::*edit;
        const char* campo;
        const char* valor;  // SQL-free text typed into the field; "" clears it
        const char* mensagem;
        const char* codigo_depois;
        const char* nome_campo;
        const char* nome_depois;
    };
    const Caso kCasos[] = {
        {"known warehouse", &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadrao, "CODIGO_ALMOXARIFADO", "2", "", "2",
         "NOME_ALMOXARIFADO", "Câmara Fria"},
        {"no warehouse clears its name", &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadrao, "CODIGO_ALMOXARIFADO",
         "", "", "", "NOME_ALMOXARIFADO", ""},
        {"inactive warehouse", &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadrao, "CODIGO_ALMOXARIFADO", "4",
         "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ", "", "NOME_ALMOXARIFADO", ""},
        {"another company's warehouse", &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadrao, "CODIGO_ALMOXARIFADO",
         "3", "Atenção! Almoxarifado não cadastrado ou inativo no sistema! ", "", "NOME_ALMOXARIFADO", ""},
        {"active carrier", &TF_OrdemRecebimentoDetalhe::DBEdt_Transportadora, "SEQUENCIAL_TRANSPORTADORA", "1", "", "1",
         "RAZAO_SOCIAL_TRANSPORTADORA", "Transportes Rodovia"},
        {"carrier of an inactive entity", &TF_OrdemRecebimentoDetalhe::DBEdt_Transportadora,
         "SEQUENCIAL_TRANSPORTADORA", "3",
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ", "3",
         "RAZAO_SOCIAL_TRANSPORTADORA", "Transportes Parados"},
        {"unknown carrier", &TF_OrdemRecebimentoDetalhe::DBEdt_Transportadora, "SEQUENCIAL_TRANSPORTADORA", "9", "",
         "9", "RAZAO_SOCIAL_TRANSPORTADORA", ""},
        {"active authorisation", &TF_OrdemRecebimentoDetalhe::DBEdt_Habilitacao, "ID_DESTINO_ABATE", "1", "", "1",
         "PROCEDENCIA", "Habilitação China"},
        {"inactive authorisation", &TF_OrdemRecebimentoDetalhe::DBEdt_Habilitacao, "ID_DESTINO_ABATE", "3",
         "Habilitação não cadastrada ou inativa. Por favor, verifique!", "", "PROCEDENCIA", ""},
        {"authorisation 0 clears both", &TF_OrdemRecebimentoDetalhe::DBEdt_Habilitacao, "ID_DESTINO_ABATE", "0", "", "",
         "PROCEDENCIA", ""},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        user.Messages.clear();
        using D = TF_OrdemRecebimentoDetalhe;
        const std::string edit_name = c.edit == &D::DBEdt_AlmoxarifadoPadrao ? "DBEdt_AlmoxarifadoPadrao"
                                      : c.edit == &D::DBEdt_Transportadora   ? "DBEdt_Transportadora"
                                                                             : "DBEdt_Habilitacao";
        NoDetalhe(
            ordem,
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
                f.MainTable->FieldByName(c.nome_campo)->SetAsString("antes");
                TDBEdit* edit = d.*c.edit;
                TTabSheet* page = edit == d.DBEdt_AlmoxarifadoPadrao ? d.TbS_ItensReceber
                                  : edit == d.DBEdt_Transportadora   ? d.TbSOutrasInformacoes
                                                                     : d.TbSRastreabilidade;
                d.PageControl1->SetActivePage(page);
            },
            [&](testkit::ScriptedUser& u) {
                // Typed, then left with Tab: the check the host runs on leaving the edit.
                u.In("F_OrdemRecebimentoDetalhe").Do("focus the edit", [&](TCustomForm& form) {
                    static_cast<TWinControl*>(form.FindComponent(edit_name))->SetFocus();
                });
                u.In("F_OrdemRecebimentoDetalhe").Type(edit_name, c.valor);
                if (!*c.valor) u.Key(VK_BACK);  // the selected code erased
                u.Key("Tab");
                if (*c.mensagem) u.Answer(mrOk);
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
                TQuery* o = f.MainTable;
                TDBEdit* edit = d.*c.edit;
                // A refused code keeps the user in its edit.
                EXPECT_EQ(d.FocusedControl() == edit, *c.mensagem != 0);
                EXPECT_EQ(o->FieldByName(c.campo)->AsString(), c.codigo_depois);
                EXPECT_EQ(o->FieldByName(c.nome_campo)->AsString(), c.nome_depois);
            });
        std::vector<std::string> esperadas;
        if (*c.mensagem) esperadas.push_back(c.mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
    }
}
