#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/rtl/sysutils.h"
#include "receipt_order/U_OrdemRecebimentoDetalheRastreabilidadeAbate.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>

namespace {

using ordem_test::DetalheTest;

// An order of slaughter traceability (kind "A", authorisation 1, pieces by sequence and band; its supplier's
// SIF 1234) with
// the cattle tables' rows, the carcass product 1005 and product 2001 of another kind.
class RastreabilidadeTest : public DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        Application->CreateForm(F_PesquisaGlobal5);
        fresh.Exec(
            "INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, SEXO) VALUES (1, 'BOVINO MACHO', 'M')");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.ESPECIE_GADO (ID_ESPECIE_GADO, DESCRICAO, SEXO) VALUES (2, 'BOVINO FEMEA', 'F')");
        fresh.Exec("INSERT INTO KORVA_PEC.IDADE (ID_IDADE, CODIGO_IDADE, DESCRICAO) VALUES (7, 1, 'ATE 24 MESES')");
        fresh.Exec("INSERT INTO KORVA_PEC.RACA (ID_RACA, CODIGO_RACA, DESCRICAO) VALUES (8, 1, 'NELORE')");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.MOTIVO_DESCLASSIFICACAO (SIGLA, DESCRICAO, ATIVO) VALUES ('CT', 'CONTUSAO', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
            "VALUES (1, 'ABATE PROPRIO', 'P', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
            "CODIGO_UNIDADE_MEDIDA, TIPO_CLASSIFICACAO) VALUES (1005, '1005', 'MEIA CARCACA', 'MEIA CARCACA', 'KG', "
            "'CCO')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
            "CODIGO_UNIDADE_MEDIDA) VALUES (2001, '2001', 'CAIXA DE CORTES', 'CAIXA DE CORTES', 'CX')");
    }
    int OrdemAbate(const std::map<std::string, std::string>& outras = {}) {
        std::map<std::string, std::string> c = {{"TIPO_RASTREABILIDADE", "'A'"},
                                                {"UTILIZA_RASTREABILIDADE_ABATE", "1"},
                                                {"UTILIZA_SEQUENCIA_PECA_BANDA", "1"},
                                                {"ID_DESTINO_ABATE", "1"}};
        for (const auto& [k, v] : outras) c[k] = v;
        return Ordem(c);
    }
    // A stored record of the order: its sequence, band, origin and product (0: none).
    void Registro(int id, int ordem, int sequencia, const char* origem, int produto = 1005) {
        fresh.Exec(
            "INSERT INTO KORVA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO, "
            "SEQUENCIA_ABATE, BANDA, ORIGEM, SEQUENCIAL_PRODUTO, ID_ESPECIE, SEXO, DATA_ABATE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(ordem) + ", " + std::to_string(sequencia) + ", 1, '" + origem +
            "', " + (produto ? std::to_string(produto) : std::string("NULL")) + ", 1, 'M', TRUNC(SYSDATE))");
    }
    std::string Registros(int ordem) {
        return Rows(
            "SELECT NVL(TO_CHAR(SEQUENCIA_ABATE), '-') || '/' || NVL(TO_CHAR(BANDA), '-') || '/' || NVL(DIA, '-') || "
            "'/' || NVL(MOTIVO_DESCLASSIFICACAO, '-') || '/' || ORIGEM || '/' || NVL(TO_CHAR(SEQUENCIAL_PRODUTO), '-') "
            "FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO WHERE ID_RECEPCAO_PRODUTO = " +
            std::to_string(ordem) + " ORDER BY NVL(SEQUENCIA_ABATE, -1), ID_RECEPCAO_ITEM_RASTREADO");
    }
    std::string ChavesPendentes() { return Scalar("SELECT COUNT(*) FROM KORVA.CLAUSULA_IN WHERE CHAVE = 99"); }
};

// A slaughter record of kind "A" that passes every check, then one of kind "P".
void ValidoAbate(TDataSet* q) {
    q->FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(1005);
    q->FieldByName("ID_ESPECIE")->SetAsInteger(1);
    q->FieldByName("SEXO")->SetAsString("M");
    q->FieldByName("SEQUENCIA_ABATE")->SetAsInteger(5);
    q->FieldByName("BANDA")->SetAsInteger(2);
}

void ValidoProduto(TDataSet* q) {
    q->FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(2001);
    q->FieldByName("LOTE")->SetAsString("L1");
    q->FieldByName("DATA_PRODUCAO")->SetAsDateTime(std::floor(Now()) - 3);
    q->FieldByName("DATA_VALIDADE")->SetAsDateTime(std::floor(Now()) + 30);
    q->FieldByName("SIF")->SetAsInteger(4321);
    q->FieldByName("PESO")->SetAsFloat(12.5);
    q->FieldByName("QUANTIDADE")->SetAsInteger(3);
}

struct CasoChecagem {
    const char* nome;
    const char* tipo;
    std::function<void(TDataSet*)> altera;
    std::string mensagem;  // "" when the record is stored
};

TEST_F(RastreabilidadeTest, ChecksBeforePostRefuseInOrderAndAValidityOfTodayIsAccepted) {
    auto campo = [](const char* nome, Variant v) { return [=](TDataSet* q) { q->FieldByName(nome)->SetValue(v); }; };
    const CasoChecagem casos[] = {
        {"a valid slaughter record", "A", [](TDataSet*) {}, ""},
        {"no product", "A", campo("SEQUENCIAL_PRODUTO", Variant()),
         "O campo Produto é obrigatório. Por favor, verifique!"},
        {"no slaughter date", "A", campo("DATA_ABATE", Variant()),
         "O campo Data Abate é obrigatório. Por favor, verifique!"},
        {"no species", "A", campo("ID_ESPECIE", Variant()), "O campo Espécie é obrigatório. Por favor, verifique!"},
        {"band empty is checked before the sequence", "A",
         [](TDataSet* q) {
             q->FieldByName("BANDA")->Clear();
             q->FieldByName("SEQUENCIA_ABATE")->Clear();
         },
         "Valor inválido para campo Banda. Informar valor 1 ou 2. Por favor, verifique!"},
        {"band 3", "A", campo("BANDA", 3),
         "Valor inválido para campo Banda. Informar valor 1 ou 2. Por favor, verifique!"},
        {"no sequence", "A", campo("SEQUENCIA_ABATE", Variant()),
         "A Sequencia deve ser informada. Por favor, verifique!"},
        {"sequence 0", "A", campo("SEQUENCIA_ABATE", 0), "A Sequencia deve ser maior que zero. Por favor, verifique!"},
        {"sex X", "A", campo("SEXO", std::string("X")),
         "Valor inválido para campo Sexo. Informar valor M ou F. Por favor, verifique!"},
        {"a valid batch", "P", [](TDataSet*) {}, ""},
        {"a batch that expires today", "P", campo("DATA_VALIDADE", Variant(TDateTime(std::floor(Now())))), ""},
        {"no batch", "P", campo("LOTE", Variant()), "É Necessário informar o Lote!"},
        {"no production date", "P", campo("DATA_PRODUCAO", Variant()), "É Necessário informar a Data de Produção!"},
        {"no validity", "P", campo("DATA_VALIDADE", Variant()), "É Necessário informar a Data de Validade!"},
        {"validity before production", "P", campo("DATA_PRODUCAO", Variant(TDateTime(std::floor(Now()) + 40))),
         "Data de Validade não pode ser menor que a Data de Produção!"},
        {"expired yesterday", "P",
         [](TDataSet* q) {
             q->FieldByName("DATA_PRODUCAO")->SetAsDateTime(std::floor(Now()) - 9);
             q->FieldByName("DATA_VALIDADE")->SetAsDateTime(std::floor(Now()) - 1);
         },
         "Data de Validade não pode ser menor que a atual!"},
        {"no SIF", "P", campo("SIF", Variant()), "É Necessário informar o SIF!"},
        {"no weight", "P", campo("PESO", 0), "É Necessário informar o Peso!"},
        {"no volumes", "P", campo("QUANTIDADE", 0), "É Necessário informar a Quantidade!"},
    };
    const int id = OrdemAbate();
    NoDetalhe(id, [&](TF_OrdemRecebimento& lista, TF_OrdemRecebimentoDetalhe& d) {
        TQuery* q = d.Q_RastreabilidadeAbate;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            if (!IsEditState(lista.MainTable->State())) lista.MainTable->Edit();
            lista.MainTable->FieldByName("TIPO_RASTREABILIDADE")->SetAsString(c.tipo);
            const size_t antes = user.Messages.size();
            q->Insert();
            if (std::string(c.tipo) == "A")
                ValidoAbate(q);
            else
                ValidoProduto(q);
            c.altera(q);
            if (!c.mensagem.empty()) user.Answer(mrOk);
            try {
                q->Post();
            } catch (const EAbort&) {
            }
            if (c.mensagem.empty()) {
                EXPECT_EQ(q->State(), dsBrowse);
                EXPECT_EQ(user.Messages.size(), antes);
                EXPECT_EQ(
                    Scalar(
                        "SELECT COUNT(*) FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO WHERE ID_RECEPCAO_ITEM_RASTREADO = " +
                        q->FieldByName("ID_RECEPCAO_ITEM_RASTREADO")->AsString()),
                    "1")
                    << "a posted record is stored at once";
            } else {
                ASSERT_EQ(user.Messages.size(), antes + 1);
                EXPECT_EQ(user.Messages.back().text, c.mensagem);
                EXPECT_EQ(q->State(), dsInsert) << "the record stays to be corrected";
                q->Cancel();
            }
        }
    });
}

TEST_F(RastreabilidadeTest, ANewRecordTakesTheOrdersDefaultsAndNeedsTheAuthorisation) {
    const int sem_habilitacao = OrdemAbate({{"ID_DESTINO_ABATE", "NULL"}});
    NoDetalhe(sem_habilitacao, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.Answer(mrOk);
        EXPECT_THROW(d.Q_RastreabilidadeAbate->Insert(), EAbort);
        EXPECT_EQ(user.Messages.back().text, "O campo Habilitação é obrigatório. Por favor, verifique!");
        EXPECT_EQ(d.Q_RastreabilidadeAbate->State(), dsBrowse) << "no record is added";
    });
    Entidade(5, 500, "Frigorífico sem SIF", "55.666.777/0001-00");  // no supplier, so no SIF
    const int sem_sif = OrdemAbate({{"ID_ENTIDADE", "5"}});
    Registro(50, sem_sif, 9, "M");
    NoDetalhe(sem_sif, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        TQuery* q = d.Q_RastreabilidadeAbate;
        EXPECT_EQ(d.RetornaUltimoSequenciaRastreabilidade(sem_sif), 10);
        EXPECT_EQ(d.RetornaUltimoSequenciaRastreabilidade(sem_habilitacao), 1) << "an order without records";
        q->Insert();
        EXPECT_EQ(q->FieldByName("ORIGEM")->AsString(), "M");
        EXPECT_EQ(q->FieldByName("ID_RECEPCAO_PRODUTO")->AsInteger(), sem_sif);
        EXPECT_TRUE(q->FieldByName("SIF")->IsNull()) << "an order without SIF gives none";
        EXPECT_EQ(q->FieldByName("DATA_ABATE")->AsDateTime(), std::floor(RetornaDataServidor()));
        EXPECT_EQ(q->FieldByName("SELECIONA")->AsInteger(), 0);
        q->Cancel();
    });
}

TEST_F(RastreabilidadeTest, TheDialogAddsARecordWithItsCopiesOfTheNextSequences) {
    const int id = OrdemAbate();
    Registro(50, id, 9, "M");
    NoDetalhe(
        id,
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.PageControl1->SetActivePage(d.TbSRastreabilidade);
        },
        [](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe").Click("Btn_AdicionaRastreabilidade");
            u.In("F_OrdemRecebimentoDetalheRastreabilidadeAbate")
                .Type("DBEdt_Banda", "2")
                .Type("DBEdt_CodigoProduto", "1005")
                .Type("DBEdt_Especie", "2")
                .Type("DBEdt_Idade", "1")
                .Type("DBEdt_Raca", "1")
                .Type("DBEdt_Dia", "SEGUNDA")
                .Type("DBEdt_GerarCopia", "3")
                .Click("B_Grava");
        },
        [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            EXPECT_EQ(d.Q_RastreabilidadeAbate->RecordCount(), 5) << "the copies are listed";
        });
    EXPECT_EQ(Registros(id), "9/1/-/-/M/1005|10/2/SEGUNDA/-/M/1005|11/2/-/-/M/1005|12/2/-/-/M/1005|13/2/-/-/M/1005");
    EXPECT_EQ(Rows("SELECT SEXO || '/' || ID_IDADE || '/' || ID_RACA FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO "
                   "WHERE SEQUENCIA_ABATE BETWEEN 10 AND 13 ORDER BY SEQUENCIA_ABATE"),
              "F/7/8|F/7/8|F/7/8|F/7/8")
        << "the species' sex, the age and the breed of the model";
}

TEST_F(RastreabilidadeTest, CopiesOfAModelWithoutSequenceHaveNoneAndNoCopiesAreMadeForZero) {
    const int id = OrdemAbate({{"UTILIZA_SEQUENCIA_PECA_BANDA", "0"}});
    Registro(50, id, 0, "M");
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        auto* dialogo = new TF_OrdemRecebimentoDetalheRastreabilidadeAbate(&d);
        dialogo->AfterConstruction();
        dialogo->GeraCopiasRastreabilidade(0, d.Q_RastreabilidadeAbate);
        dialogo->GeraCopiasRastreabilidade(2, d.Q_RastreabilidadeAbate);
        dialogo->Free();
    });
    EXPECT_EQ(Registros(id), "-/1/-/-/M/1005|-/1/-/-/M/1005|0/1/-/-/M/1005");
}

struct CasoExclusao {
    const char* nome;
    std::vector<int> marcados;  // keys of the selected records
    int resposta;               // 0: no question
    std::string mensagem;       // the error, or "" for the question
    std::string restam;         // the order's records afterwards, by key
};

TEST_F(RastreabilidadeTest, DeleteTakesTheSelectionAndImportedRecordsOnlyAllTogether) {
    const CasoExclusao casos[] = {
        {"nothing selected", {}, 0, "Por favor, selecione ao menos um registro para excluir!", "1|2|3|4"},
        {"one imported record of two",
         {3},
         0,
         "Atenção! Para os registros que foram importados, deve ser marcados todos para exclusão. Por Favor "
         "Verifique.!",
         "1|2|3|4"},
        {"answered No", {1}, mrNo, "", "1|2|3|4"},
        {"a typed record", {1}, mrYes, "", "2|3|4"},
        {"both imported ones, the one without product too, beside a typed one", {2, 3, 4}, mrYes, "", ""},
    };
    const int id = OrdemAbate();
    const int outra = OrdemAbate();
    Registro(1, id, 1, "M");
    Registro(2, id, 2, "M");
    Registro(3, id, 3, "I");
    Registro(4, id, 4, "I", 0);
    Registro(9, outra, 1, "M");
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        TQuery* q = d.Q_RastreabilidadeAbate;
        EXPECT_EQ(q->RecordCount(), 4) << "a record without product is listed";
        for (const auto& c : casos) {
            SCOPED_TRACE(c.nome);
            for (int chave : c.marcados) {
                ASSERT_TRUE(q->Locate("ID_RECEPCAO_ITEM_RASTREADO", chave));
                q->Edit();
                q->FieldByName("SELECIONA")->SetAsInteger(1);
                q->Post();
            }
            const size_t antes = user.Messages.size();
            user.Answer(c.resposta ? c.resposta : mrOk);
            try {
                d.Btn_ExcluirRastreabilidade->Click();
            } catch (const EAbort&) {
            }
            ASSERT_EQ(user.Messages.size(), antes + 1);
            EXPECT_EQ(user.Messages.back().text,
                      c.mensagem.empty() ? "Deseja remover o(s) registro(s) selecionado(s) ?" : c.mensagem);
            EXPECT_EQ(ChavesPendentes(), "0") << "the key list is emptied on every path";
            EXPECT_EQ(Rows("SELECT ID_RECEPCAO_ITEM_RASTREADO FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO WHERE "
                           "ID_RECEPCAO_PRODUTO = " +
                           std::to_string(id) + " ORDER BY ID_RECEPCAO_ITEM_RASTREADO"),
                      c.restam);
            // The error paths keep the selection; a question reopens the records without it.
            if (!c.mensagem.empty()) d.MarcaRastreabilidade(0, q);
        }
    });
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO WHERE ID_RECEPCAO_PRODUTO = " +
                     std::to_string(outra)),
              "1")
        << "another order's record stays";
}

TEST_F(RastreabilidadeTest, SelectionModesPerRowEditingAndCellColours) {
    const int id = OrdemAbate();
    Registro(1, id, 1, "M");
    Registro(2, id, 2, "I");
    Registro(3, id, 3, "M");
    NoDetalhe(id, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        TQuery* q = d.Q_RastreabilidadeAbate;
        auto marcas = [&] {
            std::string s;
            const int coluna = q->FieldByName("SELECIONA")->FieldNo() - 1;
            for (int row = 0; row < 3; ++row) s += q->RowValue(row, coluna).AsString();
            return s;
        };
        ASSERT_TRUE(q->Locate("ID_RECEPCAO_ITEM_RASTREADO", 3));
        d.b_SelecionarTodos->Click();
        EXPECT_EQ(marcas(), "111");
        EXPECT_EQ(q->FieldByName("ID_RECEPCAO_ITEM_RASTREADO")->AsInteger(), 3) << "the current record stays";
        ASSERT_TRUE(q->Locate("ID_RECEPCAO_ITEM_RASTREADO", 2));
        q->Edit();
        q->FieldByName("SELECIONA")->SetAsInteger(0);
        q->Post();
        d.b_InverterSelecao->Click();
        EXPECT_EQ(marcas(), "010");
        d.b_DesmarcarTodos->Click();
        EXPECT_EQ(marcas(), "000");

        // Typed records are edited in the grid, imported ones are not (but for the manual disqualification).
        auto* v = d.ViewRastreabilidade;
        ASSERT_TRUE(q->Locate("ID_RECEPCAO_ITEM_RASTREADO", 2));
        EXPECT_FALSE(v->GetColumnByFieldName("BANDA")->Options.Editing);
        EXPECT_TRUE(v->GetColumnByFieldName("DESCLASSIFICACAO_DESCRICAO")->Options.Editing);
        ASSERT_TRUE(q->Locate("ID_RECEPCAO_ITEM_RASTREADO", 1));
        EXPECT_TRUE(v->GetColumnByFieldName("BANDA")->Options.Editing);
        EXPECT_FALSE(v->GetColumnByFieldName("ORIGEM")->Options.Editing);

        const TColor amarelo = 0x00CEFFFF;
        const int origem = v->GetColumnByFieldName("ORIGEM")->Index();
        const int banda = v->GetColumnByFieldName("BANDA")->Index();
        const int motivo = v->GetColumnByFieldName("DESCLASSIFICACAO_DESCRICAO")->Index();
        EXPECT_EQ(v->DrawCell(1, banda)->Brush.Color, amarelo) << "an imported record's data cell";
        EXPECT_NE(v->DrawCell(1, motivo)->Brush.Color, amarelo) << "but its disqualification";
        EXPECT_EQ(v->DrawCell(2, origem)->Brush.Color, amarelo) << "every origin cell";
        EXPECT_EQ(v->DrawCell(2, banda)->Font.Color, clBlack);
        EXPECT_EQ(v->DrawCell(0, banda)->Brush.Color, TColor(0x006A240A)) << "the selected row of a typed record";
        EXPECT_EQ(v->DrawCell(0, banda)->Font.Color, clWhite);
    });
}

// The slaughter grid through the scripted user: the check flips and stores, a typed band is stored when the
// row is posted, the product's button fills the product, and an imported row refuses its cells.
TEST_F(RastreabilidadeTest, TheGridsCellsAreTickedTypedAndSearchedByTheUser) {
    const int id = OrdemAbate();
    Registro(1, id, 1, "M", 2001);
    Registro(2, id, 2, "I");
    NoDetalhe(
        id,
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.PageControl1->SetActivePage(d.TbSRastreabilidade);
        },
        [](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe")
                .ClickCell("cxGridRastreabilidade", 0, "SELECIONA")
                .EditCell("cxGridRastreabilidade", 0, "BANDA", "2")
                .CellButton("cxGridRastreabilidade", 0, "CODIGO_PRODUTO");
            u.In("F_PesquisaGlobal5").DblClick("DBGrid1");
        },
        [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            TQuery* q = d.Q_RastreabilidadeAbate;
            EXPECT_EQ(q->FieldByName("SEQUENCIAL_PRODUTO")->AsInteger(), 1005);
            EXPECT_EQ(q->FieldByName("DESCRICAO_PRODUTO")->AsString(), "MEIA CARCACA");
            q->Post();
            auto falha = [&](std::function<void()> act) {
                try {
                    act();
                } catch (const vcl::ScriptFailure& e) {
                    return std::string(e.what());
                }
                return std::string();
            };
            EXPECT_NE(falha([&] { d.cxGridRastreabilidade->UserEditCell(1, "BANDA", "1"); }), "") << "an imported row";
            EXPECT_NE(falha([&] { d.cxGridRastreabilidade->UserCellButton(0, "BANDA"); }), "") << "no button";
            EXPECT_NE(falha([&] { d.cxGridRastreabilidade->UserEditCell(0, "SEXO", "X"); }), "") << "not in the list";
            EXPECT_NE(falha([&] { d.cxGridRastreabilidade->UserEditCell(0, "CODIGO_PRODUTO", "1"); }), "")
                << "a search column";
        });
    EXPECT_EQ(Rows("SELECT BANDA || '/' || SEQUENCIAL_PRODUTO FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO "
                   "WHERE ID_RECEPCAO_ITEM_RASTREADO = 1"),
              "2/1005");
}

}  // namespace
