#include "receipt_order/U_OrdemRecebimentoDetalheItemProgramado.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/U_PesquisaGlobal5.h"
#include "receipt_order/U_OrdemRecebimentoDetalheFormaEntrada.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDialogo = "F_OrdemRecebimentoDetalheItemProgramado";
constexpr const char* kDialogoForma = "F_OrdemRecebimentoDetalheFormaEntrada";

// Products, destinations, a category and a production order the items choose from, as the demo has them.
class ItemTest : public ordem_test::DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        ProdutoItem(1001, "EI");
        ProdutoItem(1002, "BA");
        ProdutoItem(1003, "SE");
        ProdutoItem(1004, "", "PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A'");
        ProdutoItem(1005, "");
        fresh.Exec("INSERT INTO KORVA_MAT.CAMARA (CODIGO_CAMARA, DESCRICAO, ID_CAMARA) VALUES (1, 'CAMARA 01', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, CODIGO_ALMOXARIFADO, "
            "DESCRICAO) VALUES (1, 1, 1, 'RUA 1')");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, CODIGO_ALMOXARIFADO, "
            "DESCRICAO) VALUES (2, 1, 2, 'RUA DE OUTRO')");
        Destino(1, "E", "1");
        Destino(2, "P", "NULL");
        Destino(3, "E", "2");
        Destino(4, "E", "NULL");
        Destino(5, "E", "NULL", 0);
        fresh.Exec(
            "INSERT INTO KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO (ID_CATEGORIA_RECEPCAO_PRODUTO, CODIGO, DESCRICAO) "
            "VALUES (7, '1', 'CATEGORIA 1')");
        fresh.Exec(
            "INSERT INTO KORVA_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, DESCRICAO) VALUES (10, 1, 'DESOSSA')");
    }
    void ProdutoItem(int id, const std::string& forma, const std::string& mais = "") {
        const std::string codigo = std::to_string(id);
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
            "DESCRICAO_FATURAMENTO, MOVIMENTACAO_PRODUCAO, FORMA_RECEBIMENTO, PERMITE_PESO_PADRAO, "
            "IMPRIMIR_ETIQUETA_PRODUTO, PALETIZACAO_OBRIGATORIA) VALUES (" +
            codigo + ", '" + codigo + "', " + codigo + ", 'Produto " + codigo + "', 'Produto " + codigo + "', 'A', " +
            (forma.empty() ? std::string("NULL") : "'" + forma + "'") + ", 0, 0, 0)");
        if (!mais.empty()) fresh.Exec("UPDATE KORVA_VEN.PRODUTO SET " + mais + " WHERE SEQUENCIAL_PRODUTO = " + codigo);
    }
    // Destination id = code; address key or NULL.
    void Destino(int id, const char* tipo, const std::string& endereco, int atualiza = 1) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.DESTINO_RECEPCAO_PRODUTO (ID_DESTINO_RECEPCAO_PRODUTO, CODIGO_DESTINO, DESCRICAO, "
            "TIPO_ESTOQUE, ATIVO, ATUALIZA_ESTOQUE, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(id) + ", 'DESTINO " + std::to_string(id) + "', '" + tipo +
            "', 1, " + std::to_string(atualiza) + ", 1, " + endereco + ")");
    }
    int64_t Itens(int ordem) {
        return fresh
            .Value("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO WHERE ID_RECEPCAO_PRODUTO = " +
                   std::to_string(ordem))
            .AsInteger();
    }
    std::string Coluna(const std::string& sql) {
        return fresh.Value(sql).IsNull() ? std::string() : fresh.Value(sql).ToString();
    }

    // Opens the add dialog of the order's programmed items (or entry forms) and runs the steps in it; the
    // steps leave the dialog themselves.
    void NoDialogo(int id, const char* botao, const std::function<void(testkit::ScriptedUser&)>& steps,
                   const std::function<void(TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&)>& check = {}) {
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                // The non-programmed group shows on the return sheet only; its handler is the twins' one.
                if (std::string(botao).find("NaoProgramados") != std::string::npos)
                    u.In("F_OrdemRecebimentoDetalhe").Do(botao, [](TCustomForm& f) {
                        static_cast<TF_OrdemRecebimentoDetalhe&>(f).Btn_AdicionaItensNaoProgramadosClick(nullptr);
                    });
                else
                    u.In("F_OrdemRecebimentoDetalhe").Click(botao);
                steps(u);
            },
            [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
                if (check) check(f, d);
            });
    }
    // Leaves the dialog giving its row up, as its Sair and "Não" do, without running the focused edit's exit.
    static void Sai(testkit::ScriptedUser& u, const char* dialogo) {
        u.In(dialogo).Do("give up", [](TCustomForm& f) {
            Linha(f).Cancel();
            f.Close();
        });
    }
    static TQuery& Linha(TCustomForm& f) {
        return *static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f).MainTable;
    }
};

TEST_F(ItemTest, AProgrammedItemIsStoredWithTheOrdersDefaultsAndItsJoinedColumns) {
    int id = Ordem();
    NoDialogo(
        id, "Btn_AdicionaItensProgramados",
        [](testkit::ScriptedUser& u) {
            u.In(kDialogo)
                .Type("DBEdt_CodigoProduto", "1001")
                .Focus("DBEdt_Almoxarifado")
                .Type("DBEdt_Destino", "1")
                .Focus("DBEdt_Almoxarifado")
                .Click("B_Grava");
        },
        [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            TQuery* q = d.Q_RecepcaoItemProgramado;
            ASSERT_EQ(q->RecordCount(), 1);
            EXPECT_EQ(q->FieldByName("DESCRICAO_PRODUTO")->AsString(), "Produto 1001");
            EXPECT_EQ(q->FieldByName("DESCRICAO_CAMARA_ENDERECO")->AsString(), "RUA 1");
            EXPECT_EQ(q->FieldByName("DESCRICAO_FORMA_ENTRADA")->AsString(), "Leitor");
            EXPECT_TRUE(d.Btn_ModificaItensProgramados->Enabled());
            EXPECT_TRUE(d.Btn_ExcluirItensProgramadosDev->Enabled());
            EXPECT_TRUE(d.btnGerarPallets->Enabled());
            // The order took the item's destination.
            EXPECT_EQ(f.MainTable->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->AsInteger(), 1);
        });
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(
        Coluna("SELECT SEQUENCIAL_PRODUTO || '/' || CODIGO_ALMOXARIFADO || '/' || ID_DESTINO_RECEPCAO_PRODUTO || "
               "'/' || FORMA_ENTRADA || '/' || PALETIZAR || '/' || IMPRIMIR_ETIQUETA || '/' || GANCHEIRA || '/' || "
               "IGNORAR_PESO_PADRAO || '/' || TO_CHAR(DATA_RECEPCAO, 'DD/MM/YYYY') FROM "
               "KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO"),
        "1001/1/1/L/0/0/0/0/" + Coluna("SELECT TO_CHAR(SYSDATE, 'DD/MM/YYYY') FROM DUAL"));
}

struct SaidaCase {
    const char* name;
    const char* tipo;
    const char* forma;
    const char* produto;
    const char* mensagem;  // "" when accepted
    bool aceito;
    const char* codigo_depois;
};

TEST_F(ItemTest, TheProductExitAppliesTheOrdersRules) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.ITEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIA, CODIGO_MATERIAL) "
        "VALUES (2026, 7, 1, 1002)");
    // A BRC order is saved only for a homologated supplier under the BRC normative.
    fresh.Exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_NORMATIVA_BRC) VALUES (1, 1)");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.BRC_HOMOLOG_FORNECEDOR (ID_BRC_HOMOLOG_FORNECEDOR, CODIGO_FORNECEDOR, DATA_INICIAL, "
        "DATA_FINAL) VALUES (1, 100, TRUNC(SYSDATE) - 10, TRUNC(SYSDATE) + 10)");
    fresh.Exec(
        "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA) VALUES (9, 5, 555)");
    fresh.Exec(
        "INSERT INTO KORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO) "
        "VALUES (1, 5, 1002)");
    fresh.Exec("INSERT INTO KORVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1)");
    const char* automatico =
        "Esse produto está configurado como Peso Padrão Automático. Não é permitido fazer a entrada com uma forma "
        "diferente de Peso Padrão! Verifique as Informações Complementares do Produto. Por favor, verifique!";
    const SaidaCase kCases[] = {
        {"automatic weight, purchase, reader", "C", "L", "1004", automatico, false, "1004"},
        {"automatic weight, purchase, scale", "C", "B", "1004", automatico, false, "1004"},
        {"automatic weight, purchase, manual", "C", "M", "1004", "", true, "1004"},
        {"automatic weight, purchase, standard weight", "C", "P", "1004", "", true, "1004"},
        {"automatic weight on an entry order", "E", "L", "1004", "", true, "1004"},
        {"standard weight without automatic weight", "C", "P", "1005",
         "Este Produto não está marcado como Peso Padrão Automático! Verifique as Informações Complementares no "
         "Cadastro do Produto. Por favor, verifique!",
         false, "1005"},
        {"unknown code", "C", "L", "9999", "Produto Não Localizado ou não Cadastrado. Por favor, verifique!", false,
         ""},
        {"BRC order, product of its purchase order", "I", "M", "1002", "", true, "1002"},
        {"BRC order, product outside its purchase order", "I", "M", "1001",
         "Produto Não Localizado ou não Cadastrado. Por favor, verifique!", false, ""},
        {"cancelled NF-e without document", "N", "L", "1002",
         "ATENÇÃO! É necessário informar o Número do Documento. Por favor, verifique!", false, "1002"},
        {"cancelled NF-e, shipped product", "N", "L", "1002", "", true, "1002"},
        {"cancelled NF-e, product not shipped", "N", "L", "1001",
         "O Produto informado não foi expedido no documento 555. Por favor, verifique!", false, "1001"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const bool documento = std::string(c.tipo) == "N" && std::string(c.name).find("without") == std::string::npos;
        int id = Ordem({{"TIPO_RECEPCAO", std::string("'") + c.tipo + "'"},
                        {"FORMA_ENTRADA", std::string("'") + c.forma + "'"},
                        {"ANO_ORDEM_COMPRA", "2026"},
                        {"NUMERO_ORDEM_COMPRA", "7"},
                        {"SEQUENCIAL_NOTA_SAIDA", documento ? "9" : "NULL"}});
        user.Messages.clear();
        NoDialogo(id, "Btn_AdicionaItensProgramados", [&](testkit::ScriptedUser& u) {
            u.In(kDialogo).Type("DBEdt_CodigoProduto", c.produto).Focus("DBEdt_Almoxarifado");
            if (*c.mensagem) u.Answer(mrOk);
            u.In(kDialogo).Do("check", [&](TCustomForm& f) {
                TQuery& q = Linha(f);
                EXPECT_EQ(q.FieldByName("SEQUENCIAL_PRODUTO")->IsNull(), !c.aceito);
                EXPECT_EQ(q.FieldByName("CODIGO_PRODUTO")->AsString(), c.codigo_depois);
                EXPECT_EQ(static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f).vCodigoProdutoOLD,
                          c.aceito ? c.produto : "");
            });
            Sai(u, kDialogo);
        });
        std::vector<std::string> esperadas;
        if (*c.mensagem) esperadas.push_back(c.mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
        EXPECT_EQ(Itens(id), 0);
    }
}

struct ConfiguracaoCase {
    const char* name;
    const char* forma_recebimento;
    int paletizar;  // the order's
    int etiqueta, obrigatoria;
    const char* mensagem;
    int indice;  // entry form chosen in both radio groups
    bool etiqueta_marcada, etiqueta_habilitada, paletizar_depois;
    const char* codigo_depois;
};

TEST_F(ItemTest, TheProductsReceptionFormSetsBothEntryFormsAndTheLabel) {
    const ConfiguracaoCase kCases[] = {
        {"individual label", "EI", 0, 0, 0, "", 0, false, true, false, "1001"},
        {"scale", "BA", 0, 1, 0, "", 1, true, true, false, "1001"},
        {"no label unchecks the order's palletize", "SE", 1, 1, 0, "", 2, false, false, false, "1001"},
        {"batch label", "EL", 0, 0, 0, "", 2, false, true, false, "1001"},
        {"pallet label without palletize", "EP", 0, 0, 0,
         "O produto está marcado como Forma Entrada \"Etiqueta Pallet\". É obrigatório selecionar \"Paletizar\" na "
         "Ordem de Recebimento!",
         2, false, true, false, "1001"},
        {"pallet label with palletize", "EP", 1, 0, 0, "", 2, false, true, true, "1001"},
        {"mandatory palletization without palletize", "EI", 0, 0, 1,
         "Atenção! O produto selecionado está marcado como \"Paletização Obrigatória\" no cadastro. Por Favor "
         "Verifique!",
         0, false, true, false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        fresh.Exec(std::string("UPDATE KORVA_VEN.PRODUTO SET FORMA_RECEBIMENTO = '") + c.forma_recebimento +
                   "', IMPRIMIR_ETIQUETA_PRODUTO = " + std::to_string(c.etiqueta) +
                   ", PALETIZACAO_OBRIGATORIA = " + std::to_string(c.obrigatoria) + " WHERE SEQUENCIAL_PRODUTO = 1001");
        int id = Ordem({{"PALETIZAR", std::to_string(c.paletizar)}, {"FORMA_ENTRADA", "'M'"}});
        user.Messages.clear();
        NoDialogo(id, "Btn_AdicionaItensProgramados", [&](testkit::ScriptedUser& u) {
            u.In(kDialogo).Type("DBEdt_CodigoProduto", "1001").Focus("DBEdt_Almoxarifado");
            if (*c.mensagem) u.Answer(mrOk);
            u.In(kDialogo).Do("check", [&](TCustomForm& f) {
                auto& d = static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f);
                auto* detalhe = static_cast<TF_OrdemRecebimentoDetalhe*>(f.Owner());
                EXPECT_EQ(Linha(f).FieldByName("CODIGO_PRODUTO")->AsString(), c.codigo_depois);
                if (!*c.codigo_depois) return;
                EXPECT_EQ(d.rgFormaEntrada->ItemIndex(), c.indice);
                EXPECT_EQ(detalhe->rgFormaEntrada->ItemIndex(), c.indice);
                EXPECT_EQ(Linha(f).FieldByName("DESCRICAO_FORMA_ENTRADA")->AsString(),
                          d.rgFormaEntrada->Items[c.indice]);
                EXPECT_EQ(d.DBCkBImprimeEtiqueta->Checked(), c.etiqueta_marcada);
                EXPECT_EQ(d.DBCkBImprimeEtiqueta->Enabled(), c.etiqueta_habilitada);
                EXPECT_EQ(detalhe->DBCkBPaletizar->Checked(), c.paletizar_depois);
            });
            Sai(u, kDialogo);
        });
        std::vector<std::string> esperadas;
        if (*c.mensagem) esperadas.push_back(c.mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
    }
}

struct ChecagemCase {
    const char* name;
    std::function<void(TQuery&)> preenche;
    const char* mensagem;  // "" when stored
};

TEST_F(ItemTest, TheChecksBeforeAnItemIsStored) {
    auto base = [](TQuery& q) {
        q.FieldByName("CODIGO_PRODUTO")->SetAsString("1001");
        q.FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(1001);
        q.FieldByName("CODIGO_DESTINO")->SetAsInteger(1);
        q.FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->SetAsInteger(1);
        q.FieldByName("TIPO_ESTOQUE")->SetAsString("E");
    };
    auto com = [base](std::function<void(TQuery&)> mais) {
        return [base, mais](TQuery& q) {
            base(q);
            mais(q);
        };
    };
    const ChecagemCase kCases[] = {
        {"a complete item", base, ""},
        {"no product", com([](TQuery& q) {
             q.FieldByName("CODIGO_PRODUTO")->Clear();
             q.FieldByName("SEQUENCIAL_PRODUTO")->Clear();
         }),
         "O campo Produto é obrigatório. Por favor, verifique!"},
        {"automatic standard weight with the reader", com([](TQuery& q) {
             q.FieldByName("CODIGO_PRODUTO")->SetAsString("1004");
             q.FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(1004);
         }),
         "Esse produto está configurado como Peso Padrão Automático. Não é permitido fazer a entrada com uma forma "
         "diferente de Peso Padrão! Verifique as Informações Complementares do Produto. Por favor, verifique!"},
        {"standard weight without automatic weight",
         com([](TQuery& q) { q.FieldByName("FORMA_ENTRADA")->SetAsString("P"); }),
         "Este Produto não está marcado como Peso Padrão Automático! Verifique as Informações Complementares no "
         "Cadastro do Produto. Por favor, verifique!"},
        {"no warehouse", com([](TQuery& q) { q.FieldByName("CODIGO_ALMOXARIFADO")->Clear(); }),
         "O campo Almoxarifado é obrigatório. Por favor, verifique!"},
        {"no destination", com([](TQuery& q) { q.FieldByName("CODIGO_DESTINO")->Clear(); }),
         "O campo Destino é obrigatório. Por favor, verifique!"},
        {"production destination without production order", com([](TQuery& q) {
             q.FieldByName("CODIGO_DESTINO")->SetAsInteger(2);
             q.FieldByName("TIPO_ESTOQUE")->SetAsString("P");
         }),
         "O campo Ordem Produção deve ser informado. Por favor, verifique!"},
        {"programmed quantity missing", com([](TQuery& q) { q.FieldByName("PROGRAMA_QUANTIDADE")->SetAsInteger(1); }),
         "O campo Quantidade Programada deve ser informado. Por favor, verifique!"},
        {"programmed quantity zero", com([](TQuery& q) {
             q.FieldByName("PROGRAMA_QUANTIDADE")->SetAsInteger(1);
             q.FieldByName("QUANTIDADE_PROGRAMADA")->SetAsInteger(0);
         }),
         "O campo Quantidade Programada deve ser maior que 0 (Zero). Por favor, verifique!"},
        {"programmed quantity without production order", com([](TQuery& q) {
             q.FieldByName("PROGRAMA_QUANTIDADE")->SetAsInteger(1);
             q.FieldByName("QUANTIDADE_PROGRAMADA")->SetAsInteger(5);
         }),
         "O campo Ordem Produção deve ser informado. Por favor, verifique!"},
        {"hook rack without quantity", com([](TQuery& q) { q.FieldByName("GANCHEIRA")->SetAsInteger(1); }),
         "O campo Quantidade Gancheira deve ser informado. Por favor, verifique!"},
        {"hook rack of zero pieces", com([](TQuery& q) {
             q.FieldByName("GANCHEIRA")->SetAsInteger(1);
             q.FieldByName("QUANTIDADE_GANCHEIRA")->SetAsInteger(0);
         }),
         "O campo Quantidade Gancheira deve ser maior que 0 (Zero). Por favor, verifique!"},
        {"no reception date", com([](TQuery& q) { q.FieldByName("DATA_RECEPCAO")->Clear(); }),
         "O campo Data Recepção é obrigatório. Por favor, verifique!"},
        {"individual label on the scale", com([](TQuery& q) { q.FieldByName("FORMA_ENTRADA")->SetAsString("B"); }),
         "O produto está marcado como Forma Entrada \"Etiqueta Individual\". É obrigatório marcar a Forma de Entrada "
         "como \"Leitor\"!"},
        {"scale product on the reader", com([](TQuery& q) {
             q.FieldByName("CODIGO_PRODUTO")->SetAsString("1002");
             q.FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(1002);
         }),
         "O produto está marcado como Forma Entrada \"Balança\". É obrigatório marcar a Forma de Entrada como "
         "\"Balança\"!"},
        {"no-label product on the reader", com([](TQuery& q) {
             q.FieldByName("CODIGO_PRODUTO")->SetAsString("1003");
             q.FieldByName("SEQUENCIAL_PRODUTO")->SetAsInteger(1003);
         }),
         "O produto está marcado como Forma Entrada \"Sem Etiqueta\". É obrigatório marcar a Forma de Entrada como "
         "\"Manual\"!"},
        {"destination of another warehouse", com([](TQuery& q) { q.FieldByName("CODIGO_DESTINO")->SetAsInteger(3); }),
         "Destino informado não confere com o Almoxarifado da Ordem de Recebimento!"},
        {"destination without address", com([](TQuery& q) { q.FieldByName("CODIGO_DESTINO")->SetAsInteger(4); }), ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem();
        user.Messages.clear();
        NoDialogo(id, "Btn_AdicionaItensProgramados", [&](testkit::ScriptedUser& u) {
            u.In(kDialogo).Do("fill", [&](TCustomForm& f) { c.preenche(Linha(f)); }).Click("B_Grava");
            if (*c.mensagem) {
                u.Answer(mrOk);
                Sai(u, kDialogo);
            }
        });
        std::vector<std::string> esperadas;
        if (*c.mensagem) esperadas.push_back(c.mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
        EXPECT_EQ(Itens(id), *c.mensagem ? 0 : 1);
    }
}

TEST_F(ItemTest, ChangingOnlyTheWarehouseSkipsTheStandardWeightChecks) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) VALUES (1, 2, 'Outro', "
        "1)");
    int id = Ordem();
    // Stored before the product became one of automatic standard weight.
    fresh.Exec(
        "INSERT INTO KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO (ID_RECEPCAO_ITEM_PROGRAMADO, ID_RECEPCAO_PRODUTO, "
        "SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, ID_DESTINO_RECEPCAO_PRODUTO, FORMA_ENTRADA, DATA_RECEPCAO, "
        "PROGRAMA_QUANTIDADE, GANCHEIRA, IMPRIMIR_ETIQUETA, PALETIZAR) VALUES (50, " +
        std::to_string(id) + ", 1004, 1, 4, 'L', TRUNC(SYSDATE), 0, 0, 0, 0)");
    for (const auto& [campo, valor, mensagem] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"DBEdt_Almoxarifado", "2", ""},
             {"DBEdt_CodigoProduto", "1004",
              "Esse produto está configurado como Peso Padrão Automático. Não é permitido fazer a entrada com uma "
              "forma diferente de Peso Padrão! Verifique as Informações Complementares do Produto. Por favor, "
              "verifique!"}}) {
        SCOPED_TRACE(campo);
        user.Messages.clear();
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Click("Btn_ModificaItensProgramados");
                if (std::string(campo) == "DBEdt_CodigoProduto") {
                    // Another product and back: the exit validates the product again.
                    u.In(kDialogo).Do("change", [](TCustomForm& f) {
                        static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f).vCodigoProdutoOLD = "1001";
                    });
                    u.In(kDialogo).Type(campo, valor).Focus("DBEdt_Destino");
                    u.Answer(mrOk);
                    Sai(u, kDialogo);
                } else {
                    u.In(kDialogo).Type(campo, valor).Focus("DBEdt_Destino").Click("B_Grava");
                }
            },
            [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {});
        std::vector<std::string> esperadas;
        if (*mensagem) esperadas.push_back(mensagem);
        EXPECT_EQ(user.MessageTexts(), esperadas);
    }
    EXPECT_EQ(Coluna("SELECT CODIGO_ALMOXARIFADO FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO"), "2");
}

TEST_F(ItemTest, ReleasedOrClosedOrdersOpenTheirItemsViewOnly) {
    struct {
        const char* name;
        std::map<std::string, std::string> colunas;
        bool excluir;
    } kCases[] = {
        {"released", {{"LIBERADA_RECEPCAO", "1"}}, false},
        {"closed", {{"DATA_ENCERRAMENTO", "SYSDATE"}}, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem(c.colunas);
        ItemProgramado(id, 1001, "L", 1);
        NoDetalhe(
            id,
            [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
                EXPECT_FALSE(d.Btn_AdicionaItensProgramados->Enabled());
                EXPECT_TRUE(d.Btn_ModificaItensProgramados->Enabled());
                EXPECT_FALSE(d.Btn_ExcluirItensProgramados->Enabled());
                d.Btn_ExcluirItensProgramados->SetEnabled(true);
            },
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").DblClick("cxGridItensProgramados");
                u.In(kDialogo).Do("view only", [](TCustomForm& f) {
                    auto& d = static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f);
                    EXPECT_EQ(d.MainTable->State(), dsBrowse);
                    EXPECT_FALSE(d.rgFormaEntrada->Enabled());
                    EXPECT_FALSE(d.DBEdt_CodigoProduto->Enabled());
                    EXPECT_FALSE(d.Btn_Destino->Enabled());
                    EXPECT_FALSE(d.B_Grava->Enabled());
                });
                u.In(kDialogo).Click("B_Sair");
            },
            [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
                EXPECT_TRUE(d.Btn_ModificaItensProgramados->Enabled());
                EXPECT_EQ(d.Btn_ExcluirItensProgramados->Enabled(), c.excluir);
            });
    }
}

TEST_F(ItemTest, DeletingTheLastItemTakesTheChangeAndDeleteButtonsAway) {
    int id = Ordem();
    ItemProgramado(id, 1001, "L", 1);
    NoDetalhe(
        id,
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            EXPECT_TRUE(d.Btn_ExcluirItensProgramados->Enabled());
            EXPECT_FALSE(d.btnImportarItens->Enabled());
        },
        [](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe").Click("Btn_ExcluirItensProgramados");
            u.Answer(mrYes);
        },
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            for (TControl* b : std::initializer_list<TControl*>{
                     d.Btn_ModificaItensProgramados, d.Btn_ExcluirItensProgramados, d.Btn_ModificaItensProgramadosDev,
                     d.Btn_ExcluirItensProgramadosDev, d.btnGerarPallets})
                EXPECT_FALSE(b->Enabled()) << b->Name();
        });
    EXPECT_EQ(Itens(id), 0);
}

TEST_F(ItemTest, AddingWithoutTheDefaultWarehouseIsRefused) {
    int id = Ordem({{"CODIGO_ALMOXARIFADO", "NULL"}});
    user.Messages.clear();
    NoDetalhe(
        id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
        [](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe").Click("Btn_AdicionaItensProgramados");
            u.Answer(mrOk);
        },
        [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {});
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{"Atenção! Informe o Almoxarifado Padrão! "});
}

struct DialogoCase {
    const char* name;
    const char* botao;
    const char* dialogo;
    bool produto;  // product, date and the ignore-weight flag
    bool paletizar;
    const char* etiqueta;
    const char* titulo;
    bool gancheira_na_balanca;
    const char* categoria;
    const char* ordem_producao;
};

// The entry-form dialog against the programmed-item one: what each has and says.
TEST_F(ItemTest, TheEntryFormDialogDiffersFromTheProgrammedItemOne) {
    const DialogoCase kCases[] = {
        {"programmed item", "Btn_AdicionaItensProgramados", kDialogo, true, false, "Imprimir Etiqueta do Produto",
         "Detalhe Ordem de Recebimento Itens Programados", true,
         "Categoria não localizada ou não Cadastrado. Por favor, verifique!",
         "Ordem Produção não localizada ou não Cadastrado. Por favor, verifique!"},
        {"entry form", "Btn_AdicionaItensNaoProgramados", kDialogoForma, false, true, "Imprime Etiqueta",
         "Detalhe Ordem de Recebimento Itens não programados", false, "Categoria não localizada ou não Cadastrado!",
         "Ordem Produção não localizada ou não Cadastrado!"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem({{"UTILIZA_RECEPCAO_FORMA_ENTRADA", "1"}});
        user.Messages.clear();
        NoDialogo(id, c.botao, [&](testkit::ScriptedUser& u) {
            u.In(c.dialogo).Do("look", [&](TCustomForm& f) {
                auto& d = static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f);
                EXPECT_EQ(d.DBEdt_CodigoProduto != nullptr, c.produto);
                EXPECT_EQ(d.DBEdt_DataRecepcao != nullptr, c.produto);
                EXPECT_EQ(d.chkIgnorarPesoPadrao != nullptr, c.produto);
                EXPECT_EQ(d.DBCkBPaletizar != nullptr, c.paletizar);
                EXPECT_EQ(d.DBCkBImprimeEtiqueta->Caption, c.etiqueta);
                EXPECT_EQ(d.Caption, c.titulo);
                d.rgFormaEntrada->UserSelect(1);
                EXPECT_TRUE(d.DBEdt_CategoriaPesagem->Enabled());
                EXPECT_EQ(d.DBCkBGancheira->Enabled(), c.gancheira_na_balanca);
            });
            u.In(c.dialogo).Type("DBEdt_CategoriaPesagem", "99").Focus("DBEdt_Almoxarifado");
            u.Answer(mrOk);
            u.In(c.dialogo).Type("DBEdt_Destino", "2").Focus("DBEdt_Almoxarifado");
            u.In(c.dialogo).Type("DBEdt_OrdemProducao", "99").Focus("DBEdt_Almoxarifado");
            u.Answer(mrOk);
            Sai(u, c.dialogo);
        });
        EXPECT_EQ(user.MessageTexts(), (std::vector<std::string>{c.categoria, c.ordem_producao}));
    }
}

struct FormaCase {
    const char* name;
    int indice;
    bool categoria, gancheira, paletizar_habilitado, paletizar_marcado;
};

TEST_F(ItemTest, AnEntryFormRowIsStoredUnderItsEntryFormsRules) {
    const FormaCase kCases[] = {
        {"reader", 0, false, false, true, true},
        {"scale", 1, true, false, true, false},
        {"manual", 2, true, false, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem({{"UTILIZA_RECEPCAO_FORMA_ENTRADA", "1"}, {"PALETIZAR", "1"}});
        user.Messages.clear();
        NoDialogo(
            id, "Btn_AdicionaItensNaoProgramados",
            [&](testkit::ScriptedUser& u) {
                u.In(kDialogoForma).Do("choose", [&](TCustomForm& f) {
                    auto& d = static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f);
                    d.rgFormaEntrada->UserSelect(c.indice);
                    EXPECT_EQ(d.DBEdt_CategoriaPesagem->Enabled(), c.categoria);
                    EXPECT_EQ(d.DBCkBGancheira->Enabled(), c.gancheira);
                    EXPECT_EQ(d.DBCkBPaletizar->Enabled(), c.paletizar_habilitado);
                    EXPECT_EQ(d.DBCkBPaletizar->Checked(), c.paletizar_marcado);
                    EXPECT_EQ(Linha(f).FieldByName("DESCRICAO_FORMA_ENTRADA")->AsString(),
                              d.rgFormaEntrada->Items[c.indice]);
                });
                u.In(kDialogoForma).Type("DBEdt_Destino", "2").Focus("DBEdt_Almoxarifado").Click("B_Grava");
                u.Answer(mrOk);
                u.In(kDialogoForma).Type("DBEdt_OrdemProducao", "10").Focus("DBEdt_Almoxarifado").Click("B_Grava");
            },
            [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
                EXPECT_TRUE(d.Btn_ModificaItensNaoProgramadosDev->Enabled());
                EXPECT_TRUE(d.Btn_ExcluirItensNaoProgramadosDev->Enabled());
                EXPECT_EQ(d.Q_RecepcaoFormaEntrada->FieldByName("DESCRICAO_CAMARA_ENDERECO")->AsString(), "OP 10");
            });
        EXPECT_EQ(user.MessageTexts(),
                  std::vector<std::string>{"O campo Ordem Produção deve ser informado. Por favor, verifique!"});
        EXPECT_EQ(Coluna("SELECT FORMA_ENTRADA || '/' || ID_DESTINO_RECEPCAO_PRODUTO || '/' || ID_TABELA_PCP || '/' || "
                         "PALETIZAR FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA WHERE ID_RECEPCAO_PRODUTO = " +
                         std::to_string(id)),
                  std::string(c.indice == 0   ? "L"
                              : c.indice == 1 ? "B"
                                              : "M") +
                      "/2/10/" + (c.paletizar_marcado ? "1" : "0"));
    }
}

TEST_F(ItemTest, TheAllowFlagDecidesTheEntryFormButtons) {
    int id = Ordem({{"UTILIZA_RECEPCAO_FORMA_ENTRADA", "0"}});
    fresh.Exec(
        "INSERT INTO KORVA_VEN.RECEPCAO_FORMA_ENTRADA (ID_RECEPCAO_FORMA_ENTRADA, ID_RECEPCAO_PRODUTO, FORMA_ENTRADA, "
        "ID_DESTINO_RECEPCAO_PRODUTO, CODIGO_ALMOXARIFADO) VALUES (1, " +
        std::to_string(id) + ", 'L', 1, 1)");
    NoDetalhe(id, [](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
        auto botoes = {d.Btn_AdicionaItensNaoProgramados,    d.Btn_ModificaItensNaoProgramados,
                       d.Btn_ExcluirItensNaoProgramados,     d.Btn_AdicionaItensNaoProgramadosDev,
                       d.Btn_ModificaItensNaoProgramadosDev, d.Btn_ExcluirItensNaoProgramadosDev};
        for (TSpeedButton* b : botoes) EXPECT_FALSE(b->Enabled()) << b->Name();
        EXPECT_FALSE(d.GB_ItensNaoProgramados->Visible());
        f.MainTable->Edit();
        d.ChkRecepcaoFormaEntradaDev->Toggle();
        for (TSpeedButton* b : botoes) EXPECT_TRUE(b->Enabled()) << b->Name();
        d.ChkRecepcaoFormaEntradaDev->Toggle();
        for (TSpeedButton* b : botoes) EXPECT_FALSE(b->Enabled()) << b->Name();
    });
    // Clearing the flag keeps the row.
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA"), "1");
}

struct RotaCase {
    const char* name;
    int produto;
    int destino_do_item;  // of product 1001's programmed item
    int dias;             // the box's date after the order's
    std::vector<int> destinos;
};

// A received box finds its destinations among the programmed items of its product and the entry-form rows
// of its entry form, on the order's date.
TEST_F(ItemTest, ABoxIsRoutedByTheEntryFormsAndTheProgrammedItems) {
    const RotaCase kCases[] = {
        {"product without item: the entry form", 1002, 1, 0, {4}},
        {"product with item: both", 1001, 1, 0, {1, 4}},
        {"the same destination once", 1001, 4, 0, {4}},
        {"another date: not the entry form", 1002, 1, 1, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int id = Ordem();
        ItemProgramado(id, 1001, "L", c.destino_do_item);
        fresh.Exec(
            "UPDATE KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO SET DATA_RECEPCAO = TRUNC(SYSDATE) "
            "WHERE ID_RECEPCAO_PRODUTO = " +
            std::to_string(id));
        fresh.Exec(
            "INSERT INTO KORVA_VEN.RECEPCAO_FORMA_ENTRADA (ID_RECEPCAO_FORMA_ENTRADA, ID_RECEPCAO_PRODUTO, "
            "FORMA_ENTRADA, ID_DESTINO_RECEPCAO_PRODUTO, CODIGO_ALMOXARIFADO) VALUES (" +
            std::to_string(100 + id) + ", " + std::to_string(id) + ", 'L', 4, 1)");
        NoDetalhe(id, [&](TF_OrdemRecebimento& f, TF_OrdemRecebimentoDetalhe& d) {
            TQuery* q = d.Q_DestinoRecepcao;
            q->Close();
            q->ParamByName("id_recepcao_produto")->SetAsInteger(id);
            q->ParamByName("forma_entrada")->SetAsString("L");
            q->ParamByName("data_recepcao")
                ->SetAsDateTime(f.MainTable->FieldByName("DATA_RECEPCAO")->AsDateTime() + c.dias);
            q->ParamByName("sequencial_produto")->SetAsInteger(c.produto);
            q->Open();
            std::vector<int> destinos;
            for (q->First(); !q->Eof(); q->Next())
                destinos.push_back(q->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->AsInteger());
            std::sort(destinos.begin(), destinos.end());
            EXPECT_EQ(destinos, c.destinos);
        });
    }
}

// The documents items are generated from: an entry invoice and an outgoing invoice of an NF-e key, and a
// return's occurrence report; products 1006 and 1007 share material 1006.
class GeracaoTest : public ItemTest {
protected:
    static constexpr const char* kGerar = "F_OrdemRecebimentoDetalheGerarItens";
    void SetUp() override {
        ItemTest::SetUp();
        ProdutoItem(1006, "");
        ProdutoItem(1007, "", "CODIGO_MATERIAL = 1006");
        chave = ordem_test::Chave(kCnpj, "001", "000001234");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
            "CHAVE_ACESSO_NFE) VALUES (50, 1, 777, '1', '" +
            chave + "')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CATEGORIA) VALUES (40, 1, 1)");
        fresh.Exec("INSERT INTO KORVA_VEN.CATEGORIA_PEDIDO (CODIGO_CATEGORIA, DESCRICAO) VALUES (1, 'VENDA')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV (ID_BOLETIM_OCORRENCIA_DEV, CODIGO_EMPRESA, "
            "SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, OPERACAO, GERA_RECEPCAO_FISICA) VALUES (5, 1, 40, 100, 'I', 1)");
    }
    void LinhaNota(int material) {
        fresh.Exec(
            "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, "
            "QUANTIDADE_UND, UNIDADE_ENTRADA) VALUES (KORVA_MAT.SQ_ITEM_ENTRADA.NEXTVAL, 50, " +
            std::to_string(material) + ", 10, 'KG')");
    }
    void LinhaBoletim(int produto, const char* unidade) {
        const int n = ++linhas_boletim;
        fresh.Exec(
            "INSERT INTO KORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM (ID_BOLETIM_OCORRENCIA_DEV_ITEM, "
            "ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, UNIDADE_MEDIDA, QUANTIDADE) VALUES (" +
            std::to_string(n) + ", 5, " + std::to_string(produto) + ", " + std::to_string(produto) + ", '" + unidade +
            "', 2)");
    }
    // A return order whose batch names report 5.
    int Devolucao() {
        int id = Ordem({{"TIPO_RECEPCAO", "'D'"}, {"CHAVE_ACESSO_NFE", "NULL"}});
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LOTE_DEVOLUCAO (ID_LOTE_DEVOLUCAO, ID_RECEPCAO_PRODUTO, DATA, "
            "ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE) VALUES (" +
            std::to_string(id) + ", " + std::to_string(id) + ", TRUNC(SYSDATE), 5, 100)");
        return id;
    }
    // The order's programmed products, in order, separated by commas.
    std::string Produtos(int ordem) {
        return Coluna(
            "SELECT LISTAGG(SEQUENCIAL_PRODUTO, ',') WITHIN GROUP (ORDER BY SEQUENCIAL_PRODUTO) "
            "FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO WHERE ID_RECEPCAO_PRODUTO = " +
            std::to_string(ordem));
    }
    std::string chave;
    int linhas_boletim = 0;  // the report lines this test inserted, for their ids
};

TEST_F(GeracaoTest, EachDocumentLineBecomesAProgrammedItemWithTheTemplatesSettings) {
    struct Caso {
        const char* nome;
        std::function<int()> prepara;
        const char* botao;
        std::string produtos;
        int itens;
        int formas;  // entry forms the template offers
    };
    const Caso kCasos[] = {
        {"two lines of one product",
         [&] {
             LinhaNota(1005);
             LinhaNota(1005);
             return Ordem({{"CHAVE_ACESSO_NFE", "'" + chave + "'"}});
         },
         "btnImportarItens", "1005,1005", 2, 3},
        {"a material of two products",
         [&] {
             fresh.Exec("DELETE FROM KORVA_MAT.ITEM_ENTRADA");
             LinhaNota(1006);
             return Ordem({{"CHAVE_ACESSO_NFE", "'" + chave + "'"}});
         },
         "btnImportarItens", "1006,1007", 2, 3},
        {"an outgoing invoice's lines",
         [&] {
             fresh.Exec("DELETE FROM KORVA_MAT.ITEM_ENTRADA");
             fresh.Exec(
                 "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, CHAVE_ACESSO_NFE) "
                 "VALUES (60, 1, '" +
                 chave + "')");
             fresh.Exec(
                 "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES (1, 60, 1006, 3)");
             return Ordem({{"CHAVE_ACESSO_NFE", "'" + chave + "'"}});
         },
         "btnImportarItens", "1006", 1, 3},
        {"a report product in two units, on a return without manual entry",
         [&] {
             LinhaBoletim(1005, "KG");
             LinhaBoletim(1005, "KG");
             LinhaBoletim(1005, "CX");
             return Devolucao();
         },
         "btnImportarItensDev", "1005,1005", 2, 2},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const int id = c.prepara();
        user.Messages.clear();
        int formas = 0;
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Click(c.botao);
                u.In(kGerar)
                    .Do("reads the choices",
                        [&](TCustomForm& f) {
                            formas =
                                static_cast<TF_OrdemRecebimentoDetalheItemProgramado&>(f).rgFormaEntrada->Items.Count();
                        })
                    .Type("DBEdt_Destino", "1")
                    .Focus("DBEdt_Almoxarifado")
                    .Click("btnGerar");
                u.Answer(mrYes);
            },
            [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
                EXPECT_FALSE(d.btnImportarItens->Enabled());
                EXPECT_FALSE(d.btnImportarItensDev->Enabled());
                EXPECT_TRUE(d.btnGerarPallets->Enabled());
                EXPECT_EQ(d.Q_RecepcaoItemProgramado->RecordCount(), c.itens);
            });
        EXPECT_EQ(formas, c.formas);
        EXPECT_EQ(Produtos(id), c.produtos);
        EXPECT_EQ(Coluna("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO WHERE ID_RECEPCAO_PRODUTO = " +
                         std::to_string(id) + " AND ID_DESTINO_RECEPCAO_PRODUTO = 1 AND CODIGO_ALMOXARIFADO = 1"),
                  std::to_string(c.itens));
        ASSERT_FALSE(user.Messages.empty());
        EXPECT_EQ(user.Messages.back().text, std::string(std::string(c.botao) == "btnImportarItensDev"
                                                             ? "Deseja gerar os itens programados conforme o "
                                                               "Boletim de Ocorrência?"
                                                             : "Deseja gerar os itens programados conforme a Nota?"));
    }
}

TEST_F(GeracaoTest, NoKeepsTheDialogAndAFailingLineLeavesNothing) {
    LinhaNota(1005);
    LinhaNota(1005);
    LinhaNota(1002);  // received on the scale, refused under the template's reader
    const int id = Ordem({{"CHAVE_ACESSO_NFE", "'" + chave + "'"}});
    NoDetalhe(
        id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
        [&](testkit::ScriptedUser& u) {
            u.In("F_OrdemRecebimentoDetalhe").Click("btnImportarItens");
            u.In(kGerar).Type("DBEdt_Destino", "1").Focus("DBEdt_Almoxarifado").Click("btnGerar");
            u.Answer(mrNo);
            u.In(kGerar)
                .Do("still open with its template",
                    [](TCustomForm& f) {
                        TQuery* q = static_cast<TF_OrdemRecebimentoDetalhe*>(f.Owner())->Q_RecepcaoItemProgramado;
                        EXPECT_EQ(q->State(), dsInsert);
                        EXPECT_EQ(q->FieldByName("CODIGO_DESTINO")->AsString(), "1");
                    })
                .Click("btnGerar");
            u.Answer(mrYes);
            u.Answer(mrOk);  // the check's own message, and no other: its abort is silent
        },
        [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            EXPECT_TRUE(d.btnImportarItens->Enabled());
            EXPECT_FALSE(d.btnGerarPallets->Enabled());
            EXPECT_TRUE(d.Q_RecepcaoItemProgramado->IsEmpty());
        });
    EXPECT_EQ(Itens(id), 0);
    const auto textos = user.MessageTexts();
    ASSERT_FALSE(textos.empty());
    EXPECT_EQ(textos.back(),
              "O produto está marcado como Forma Entrada \"Balança\". É obrigatório marcar a Forma de Entrada como "
              "\"Balança\"!");
}

TEST_F(GeracaoTest, TheDocumentMustBeThereBeforeTheDialogOpens) {
    struct Caso {
        const char* nome;
        std::function<int()> prepara;
        const char* botao;
        const char* mensagem;
    };
    const Caso kCasos[] = {
        {"no access key",
         [&] {
             return Ordem({{"CHAVE_ACESSO_NFE", "NULL"}});
         },
         "btnImportarItens", "Atenção! É Necessário informar a chave de acesso! "},
        {"no invoice of that key",
         [&] {
             return Ordem({{"CHAVE_ACESSO_NFE", "'" + chave + "'"}});
         },
         "btnImportarItens", "Atenção! Não foi encontrado a NF para essa chave de Acesso! "},
        {"a report without items", [&] { return Devolucao(); }, "btnImportarItensDev",
         "Atenção! Não foi encontrado itens para o Boletim de Ocorrência informado! "},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const int id = c.prepara();
        user.Messages.clear();
        NoDetalhe(
            id, [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {},
            [&](testkit::ScriptedUser& u) {
                u.In("F_OrdemRecebimentoDetalhe").Click(c.botao);
                u.Answer(mrOk);
            },
            [](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&) {});
        EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{c.mensagem});
        EXPECT_EQ(Itens(id), 0);
    }
}

// The programmed-item dialog's searches: what each lists and the chosen code going through the field's exit.
class PesquisaItemTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        Application->CreateForm(F_PesquisaGlobal5);
    }
    void TearDown() override {
        ItemTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
    }
};

TEST_F(PesquisaItemTest, EachSearchListsItsRowsAndTheChosenCodeRunsTheExit) {
    struct Caso {
        const char* nome;
        const char* forma;  // the order's entry form, which the item starts with
        TSpeedButton* TF_OrdemRecebimentoDetalheItemProgramado::*botao;
        const char* coluna;
        std::string listados;
        const char* escolhido;
        std::vector<std::pair<const char*, std::string>> campos;
    };
    using D = TF_OrdemRecebimentoDetalheItemProgramado;
    const Caso kCasos[] = {
        {"products moved by production",
         "L",
         &D::Btn_Produto,
         "Código",
         "1001|1002|1003|1004|1005",
         "1005",
         {{"CODIGO_PRODUTO", "1005"}, {"DESCRICAO_PRODUTO", "Produto 1005"}}},
        {"warehouses of the company",
         "L",
         &D::Btn_Almoxarifado,
         "Código",
         "1",
         "1",
         {{"NOME_ALMOXARIFADO", "Almoxarifado Central"}}},
        {"active destinations",
         "L",
         &D::Btn_Destino,
         "Código",
         "1|2|3|4|5",
         "1",
         {{"CODIGO_DESTINO", "1"}, {"DESCRICAO_DESTINO", "DESTINO 1"}, {"DESCRICAO_ENDERECO", "RUA 1"}}},
        {"weighing categories of a scale item",
         "B",
         &D::Btn_CategoriaPesagem,
         "Código",
         "1",
         "1",
         {{"CODIGO_CATEGORIA", "1"}, {"DESCRICAO_CATEGORIA", "CATEGORIA 1"}}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        const int id = Ordem({{"FORMA_ENTRADA", std::string("'") + c.forma + "'"}});
        std::string listados;
        NoDialogo(id, "Btn_AdicionaItensProgramados", [&](testkit::ScriptedUser& u) {
            // The search opens inside the click, and takes the steps queued after it.
            u.In(kDialogo).Do("searches", [&](TCustomForm& f) {
                TSpeedButton* botao = static_cast<D&>(f).*c.botao;
                ASSERT_TRUE(botao->Enabled());
                botao->Click();
                for (const auto& [campo, valor] : c.campos)
                    EXPECT_EQ(Linha(f).FieldByName(campo)->AsString(), valor) << campo;
            });
            u.In("F_PesquisaGlobal5")
                .Do("reads the list",
                    [&](TCustomForm&) {
                        TQuery* q = F_PesquisaGlobal5->Query;
                        std::vector<std::string> valores;
                        TBookmark alvo = 0;
                        for (q->First(); !q->Eof(); q->Next()) {
                            valores.push_back(q->FieldByName(c.coluna)->AsString());
                            if (valores.back() == c.escolhido) alvo = q->GetBookmark();
                        }
                        std::sort(valores.begin(), valores.end());
                        for (const auto& v : valores) listados += (listados.empty() ? "" : "|") + v;
                        if (alvo) q->GotoBookmark(alvo);
                    })
                .DblClick("DBGrid1");
            Sai(u, kDialogo);
        });
        EXPECT_EQ(listados, c.listados);
    }
}

}  // namespace
