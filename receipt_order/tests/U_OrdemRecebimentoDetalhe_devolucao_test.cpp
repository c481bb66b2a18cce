#include <functional>
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal5.h"
#include "platform/rtl/sysutils.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>

namespace {

// A return order's physical-return batch: occurrence reports 5 (company 1, sales order 40 of a
// re-invoicing category, client 100, entry invoice 50), 6 (no physical reception), 7 (company 2) and 8
// (taken by another order's batch); driver 1, carrier 1, active vehicle 1 (an asset of its own) and
// inactive vehicle 2.
class DevolucaoTest : public ordem_test::DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        Application->CreateForm(F_PesquisaGlobal5);
        for (const char* sql : {
                 "INSERT INTO KORVA_VEN.CATEGORIA_PEDIDO (CODIGO_CATEGORIA, DESCRICAO, REFATURAMENTO) "
                 "VALUES (1, 'REFATURAMENTO', 1)",
                 "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CATEGORIA) VALUES (40, 1, 1)",
                 "INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA) "
                 "VALUES (100, 'Cliente Cem Ltda', 'Cem')",
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "ESPECIE) VALUES (50, 1, 777, '2', 'NFE')",
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "ESPECIE) VALUES (51, 1, 888, '3', 'NF')",
                 "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, DATA, "
                 "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA, OPERACAO, GERA_RECEPCAO_FISICA) "
                 "VALUES (5, 1, TRUNC(SYSDATE), 40, 100, 50, 'I', 1)",
                 "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
                 "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, OPERACAO, GERA_RECEPCAO_FISICA) VALUES (6, 1, 40, 100, 'P', 0)",
                 "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
                 "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, OPERACAO, GERA_RECEPCAO_FISICA) VALUES (7, 2, 40, 100, 'P', 1)",
                 "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
                 "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, OPERACAO, GERA_RECEPCAO_FISICA) VALUES (8, 1, 40, 100, 'P', 1)",
                 "INSERT INTO KORVA_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, ID_RECEPCAO_PRODUTO, "
                 "ID_BOLETIM_OCORRENCIA_DEV) VALUES (999, 999, 8)",
                 "INSERT INTO KORVA_RH.FUNCIONARIO (ID_FUNCIONARIO, CODIGO_FUNCIONARIO, NOME) "
                 "VALUES (11, 1, 'João Motorista')",
                 "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
                 "VALUES (1, 'Transportes Rodovia', 1)",
                 "INSERT INTO KORVA_FIS.BEM (CODIGO_BEM, DESCRICAO) VALUES (3, 'CAMINHAO FRIGORIFICO PATRIMONIO')",
                 "INSERT INTO KORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, ATIVO_INATIVO, "
                 "CODIGO_BEM) VALUES (1, 'CAMINHAO BAU REFRIGERADO DE TRES EIXOS', 'ABC1D23', 'A', 3)",
                 "INSERT INTO KORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO, NUMERO_PLACA, ATIVO_INATIVO) "
                 "VALUES (2, 'CARRETA', 'XYZ9K87', 'I')",
                 "INSERT INTO KORVA_VEN.PARAMETRO_EQUIPAMENTO (CODIGO_EQUIPAMENTO, CODIGO_MOTORISTA) VALUES (1, 1)",
             })
            fresh.Exec(sql);
    }
    void TearDown() override {
        DetalheTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
    }
    int Devolucao() { return Ordem({{"TIPO_RECEPCAO", "'D'"}}); }
    void Lote(int id, const std::string& colunas = "", const std::string& valores = "") {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, ID_RECEPCAO_PRODUTO, DATA, CODIGO_CLIENTE" +
            colunas + ") VALUES (" + std::to_string(id) + ", " + std::to_string(id) + ", TRUNC(SYSDATE), 100" +
            valores + ")");
    }
    std::string Coluna(const std::string& sql) {
        dbengine::Value v = fresh.Value(sql);
        return v.IsNull() ? std::string() : v.ToString();
    }
    static TField* Campo(TF_OrdemRecebimento& f, const char* nome) { return f.Q_DevolucaoFisica->FieldByName(nome); }
};

TEST_F(DevolucaoTest, AReturnOrderEditsItsBatchOrStartsOne) {
    const int sem_lote = Devolucao();
    const int com_lote = Devolucao();
    Lote(com_lote, ", ID_BOLETIM_OCORRENCIA_DEV, CODIGO_MOTORISTA, CODIGO_VEICULO", ", 5, 1, 1");
    const int compra = Ordem();
    NoDetalhe(sem_lote, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
        EXPECT_EQ(f.Q_DevolucaoFisica->State(), dsInsert);
        EXPECT_EQ(Campo(f, "ID_LOTE_DEVOLUCAO")->AsInteger(), sem_lote);
        EXPECT_EQ(Campo(f, "ID_RECEPCAO_PRODUTO")->AsInteger(), sem_lote);
        EXPECT_EQ(Campo(f, "DATA")->AsString(), DateToStr(Date()));
    });
    NoDetalhe(com_lote, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
        EXPECT_EQ(f.Q_DevolucaoFisica->State(), dsEdit);
        EXPECT_EQ(Campo(f, "DESC_BOLETIM_OCORRENCIA")->AsString(), "Pedido: 40 - Integral");
        EXPECT_EQ(Campo(f, "NOME_FANTASIA_CLIENTE")->AsString(), "Cem");
        EXPECT_EQ(Campo(f, "NOME_MOTORISTA")->AsString(), "João Motorista");
        EXPECT_EQ(Campo(f, "DESC_VEICULO")->AsString(), "CAMINHAO FRIGORIFICO PATRIMONIO");
        EXPECT_EQ(Campo(f, "DESCRICAO_EQUIPAMENTO")->AsString(), "CAMINHAO BAU REFRIGERADO DE TR");
        EXPECT_EQ(Campo(f, "REFATURAMENTO")->AsInteger(), 1);
        EXPECT_EQ(Campo(f, "GERADO_AUTOMATICAMENTE")->AsInteger(), 0);
    });
    NoDetalhe(compra, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
        EXPECT_FALSE(f.Q_DevolucaoFisica->Active());
    });
}

TEST_F(DevolucaoTest, TheOccurrenceReportFillsTheBatchOrIsRefused) {
    struct Caso {
        const char* nome;
        int boletim;
        bool nota_antes;  // the batch already names invoice 51
        const char* mensagem;
        const char *descricao, *nota;
    };
    const Caso kCasos[] = {
        {"a report for physical reception", 5, false, "", "Pedido: 40 - Integral", "777"},
        {"the invoice is taken only while the batch has none", 5, true, "", "Pedido: 40 - Integral", "888"},
        {"no physical reception", 6, false,
         "Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, "
         "verifique!",
         "", ""},
        {"another company's report", 7, false,
         "Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, "
         "verifique!",
         "", ""},
        {"a report another batch took", 8, false, "Recepção Física já cadastrada para este Boletim de Ocorrência!", "",
         ""},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const int id = Devolucao();
        if (c.nota_antes) Lote(id, ", SEQUENCIAL_NOTA_ENTRADA", ", 51");
        user.Messages.clear();
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Type("edtDevolucaoBO", std::to_string(c.boletim)).Key("Tab");
                if (*c.mensagem) u.Answer(mrOk);
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
                // A refused report keeps the clerk in its edit.
                EXPECT_EQ(d.FocusedControl() == d.edtDevolucaoBO, *c.mensagem != 0);
                if (!*c.mensagem) {
                    EXPECT_EQ(Campo(f, "CODIGO_CLIENTE")->AsString(), "100");
                    EXPECT_EQ(Campo(f, "NOME_FANTASIA_CLIENTE")->AsString(), "Cem");
                    EXPECT_EQ(Campo(f, "SEQUENCIAL_PEDIDO")->AsString(), "40");
                    EXPECT_EQ(Campo(f, "REFATURAMENTO")->AsString(), "1");
                }
                EXPECT_EQ(Campo(f, "DESC_BOLETIM_OCORRENCIA")->AsString(), c.descricao);
                EXPECT_EQ(Campo(f, "NOTA_ENTRADA")->AsString(), c.nota);
            });
        EXPECT_EQ(user.MessageTexts(), *c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
    }
}

TEST_F(DevolucaoTest, AReportOnItsOwnBatchIsAcceptedAgain) {
    const int id = Devolucao();
    Lote(id, ", ID_BOLETIM_OCORRENCIA_DEV", ", 5");
    NoDetalhe(
        id, [](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) { Campo(f, "DESC_BOLETIM_OCORRENCIA")->Clear(); },
        [](testkit::ScriptedUser& u) { u.In("F_OrdemRecebimentoDetalhe").Focus("edtDevolucaoBO").Key("Tab"); },
        [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
            EXPECT_EQ(Campo(f, "DESC_BOLETIM_OCORRENCIA")->AsString(), "Pedido: 40 - Integral");
        });
    EXPECT_TRUE(user.Messages.empty());
}

TEST_F(DevolucaoTest, VehicleDriverAndCarrierExits) {
    struct Caso {
        const char* nome;
        const char* campo;
        const char* valor;  // "" clears
        const char* edit;   // left with Tab once typed into
        const char* mensagem;
        std::vector<std::pair<const char*, const char*>> depois;
    };
    const Caso kCasos[] = {
        {"an active vehicle",
         "CODIGO_VEICULO",
         "1",
         "edtDevolucaoVeiculo",
         "",
         {{"DESCRICAO_EQUIPAMENTO", "CAMINHAO BAU REFRIGERADO DE TR"}, {"PLACA_VEICULO", "ABC1D23"}}},
        {"an inactive vehicle",
         "CODIGO_VEICULO",
         "2",
         "edtDevolucaoVeiculo",
         "Atenção! Veículo encontra-se Inativo no sistema. Verifique!",
         {{"DESCRICAO_EQUIPAMENTO", "antes"}, {"PLACA_VEICULO", "antes"}}},
        {"an unknown vehicle",
         "CODIGO_VEICULO",
         "9",
         "edtDevolucaoVeiculo",
         "Atenção! Veículo não localizado. Verifique!",
         {{"DESCRICAO_EQUIPAMENTO", "antes"}}},
        {"no vehicle clears description and plate",
         "CODIGO_VEICULO",
         "",
         "edtDevolucaoVeiculo",
         "",
         {{"DESCRICAO_EQUIPAMENTO", ""}, {"PLACA_VEICULO", ""}}},
        {"a driver", "CODIGO_MOTORISTA", "1", "edtDevolucaoMotorista", "", {{"NOME_MOTORISTA", "João Motorista"}}},
        {"no driver", "CODIGO_MOTORISTA", "", "edtDevolucaoMotorista", "", {{"NOME_MOTORISTA", ""}}},
        {"a carrier",
         "SEQUENCIAL_TRANSPORTADORA",
         "1",
         "edtDevolucaoTranspontadora",
         "",
         {{"RAZAO_TRANSPORTADORA", "Transportes Rodovia"}}},
        {"no carrier",
         "SEQUENCIAL_TRANSPORTADORA",
         "",
         "edtDevolucaoTranspontadora",
         "",
         {{"RAZAO_TRANSPORTADORA", ""}}},
    };
    const int id = Devolucao();
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        user.Messages.clear();
        NoDetalhe(
            id,
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
                for (const auto& [campo, valor] : c.depois) Campo(f, campo)->SetAsString("antes");
            },
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").ChoosePage("pgDevolucao", "Outras Informações").Type(c.edit, c.valor);
                if (!*c.valor) u.Key(VK_BACK);
                u.Key("Tab");
                if (*c.mensagem) u.Answer(mrOk);
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
                EXPECT_EQ(Campo(f, c.campo)->AsString(), c.valor);
                EXPECT_EQ(d.FocusedControl() && d.FocusedControl()->Name() == c.edit, *c.mensagem != 0);
                for (const auto& [campo, valor] : c.depois) EXPECT_EQ(Campo(f, campo)->AsString(), valor) << campo;
            });
        EXPECT_EQ(user.MessageTexts(), *c.mensagem ? std::vector<std::string>{c.mensagem} : std::vector<std::string>{});
    }
}

TEST_F(DevolucaoTest, TheSearchesWriteTheChosenCodeAndF3OpensThem) {
    struct Caso {
        const char* nome;
        const char *edit, *coluna, *escolhido;
        std::string listados;
        const char *campo, *nome_campo, *nome_depois;
    };
    const Caso kCasos[] = {
        {"reports of the company for physical reception and without batch", "edtDevolucaoBO", "Número", "5", "5",
         "ID_BOLETIM_OCORRENCIA_DEV", "DESC_BOLETIM_OCORRENCIA", "Pedido: 40 - Integral"},
        {"employees", "edtDevolucaoMotorista", "Código", "1", "1", "CODIGO_MOTORISTA", "NOME_MOTORISTA",
         "João Motorista"},
        {"carriers", "edtDevolucaoTranspontadora", "Código", "1", "1", "SEQUENCIAL_TRANSPORTADORA",
         "RAZAO_TRANSPORTADORA", "Transportes Rodovia"},
        {"active vehicles", "edtDevolucaoVeiculo", "Código", "1", "1", "CODIGO_VEICULO", "PLACA_VEICULO", "ABC1D23"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        std::string listados;
        NoDetalhe(
            Devolucao(), [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe")
                    .ChoosePage("pgDevolucao", "Outras Informações")
                    .Focus(c.edit)
                    .Key("F3");
                u.In("F_PesquisaGlobal5")
                    .Do("reads the list",
                        [&](TCustomForm&) {
                            TQuery* q = F_PesquisaGlobal5->Query;
                            TBookmark alvo = 0;
                            for (q->First(); !q->Eof(); q->Next()) {
                                listados += (listados.empty() ? "" : "|") + q->FieldByName(c.coluna)->AsString();
                                if (q->FieldByName(c.coluna)->AsString() == c.escolhido) alvo = q->GetBookmark();
                            }
                            if (alvo) q->GotoBookmark(alvo);
                        })
                    .DblClick("DBGrid1");
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe&) {
                EXPECT_EQ(Campo(f, c.campo)->AsString(), c.escolhido);
                EXPECT_EQ(Campo(f, c.nome_campo)->AsString(), c.nome_depois);
            });
        EXPECT_EQ(listados, c.listados);
    }
}

TEST_F(DevolucaoTest, TheBatchIsSavedWithItsOrderAndGoesWhenTheTypeChangesUnlessClosed) {
    const int id = Devolucao();
    NoDetalhe(
        id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
        [](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe")
                .Type("edtDevolucaoBO", "5")
                .Key("Tab")
                .ChoosePage("pgDevolucao", "Outras Informações")
                .Type("edtDevolucaoTranspontadora", "1")
                .Key("Tab")
                .Type("edtDevolucaoVeiculo", "1")
                .Key("Tab");
        },
        [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            d.Grava();
            // The order takes carrier and plate from its batch, which goes back into edit.
            EXPECT_EQ(f.MainTable->FieldByName("SEQUENCIAL_TRANSPORTADORA")->AsString(), "1");
            EXPECT_EQ(f.Q_DevolucaoFisica->State(), dsEdit);
        });
    const std::string lote =
        "SELECT ID_BOLETIM_OCORRENCIA_DEV || '/' || CODIGO_CLIENTE || '/' || "
        "SEQUENCIAL_NOTA_ENTRADA || '/' || PLACA_VEICULO FROM KORVA_VEN.LOTE_DEVOLUCAO "
        "WHERE ID_LOTE_DEVOLUCAO = " +
        std::to_string(id);
    EXPECT_EQ(Coluna(lote), "5/100/50/ABC1D23");
    EXPECT_EQ(Coluna("SELECT PLACA_VEICULO FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(id)),
              "ABC1D23");

    // A closed batch stays when its order becomes a purchase, and stops the order's deletion.
    fresh.Exec("UPDATE KORVA_VEN.LOTE_DEVOLUCAO SET DATA_ENCERRAMENTO = SYSDATE WHERE ID_LOTE_DEVOLUCAO = " +
               std::to_string(id));
    const char* recusa = "Não é permitido excluir uma Entrada Física de Devolução já encerrada!";
    user.Messages.clear();
    NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
        f.MainTable->FieldByName("TIPO_RECEPCAO")->SetAsString("C");
        user.Answer(mrOk);
        d.Grava();
    });
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{recusa});
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM KORVA_VEN.LOTE_DEVOLUCAO WHERE ID_LOTE_DEVOLUCAO = " + std::to_string(id)),
              "1");
    auto* f = Lista();
    ASSERT_TRUE(f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id));
    user.Answer(mrOk);
    EXPECT_THROW(f->MainTable->Delete(), EAbort);
    EXPECT_EQ(
        Coluna("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = " + std::to_string(id)),
        "1");
    f->Free();

    // Open again, it goes with the type change.
    fresh.Exec("UPDATE KORVA_VEN.LOTE_DEVOLUCAO SET DATA_ENCERRAMENTO = NULL");
    fresh.Exec("UPDATE KORVA_VEN.RECEPCAO_PRODUTO SET TIPO_RECEPCAO = 'D' WHERE ID_RECEPCAO_PRODUTO = " +
               std::to_string(id));
    NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
        f.MainTable->FieldByName("TIPO_RECEPCAO")->SetAsString("C");
        d.Grava();
    });
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM KORVA_VEN.LOTE_DEVOLUCAO WHERE ID_LOTE_DEVOLUCAO = " + std::to_string(id)),
              "0");
}

}  // namespace
