#include "receipt_order/U_OrdemRecebimento.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/sysutils.h"
#include "receipt_order/tests/ordem_fixture.h"

namespace {

using ordem_test::OrdemTest;

struct SituacaoCase {
    const char* name;
    std::map<std::string, std::string> colunas;
    const char* situacao;  // "" when the order is not listed
};

TEST_F(OrdemTest, TheListDerivesTheSituationAndListsOnlyCompleteOrders) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
        "ESPECIE, CODIGO_FORNECEDOR, DATA_FECHAMENTO, USUARIO_FECHAMENTO) "
        "VALUES (1, 1, 777, '1', 'nfe', 1, TRUNC(SYSDATE), 'FISCAL')");
    const SituacaoCase kCases[] = {
        {"open", {}, "Aberta"},
        {"open with an empty release flag", {{"LIBERADA_RECEPCAO", "NULL"}}, "Aberta"},
        {"released", {{"LIBERADA_RECEPCAO", "1"}}, "Liberada"},
        {"closed", {{"LIBERADA_RECEPCAO", "1"}, {"DATA_ENCERRAMENTO", "SYSDATE"}}, "Encerrada"},
        {"closed and printed", {{"DATA_ENCERRAMENTO", "SYSDATE"}, {"IMPRESSO", "1"}}, "Finalizada"},
        {"closed, process ended", {{"DATA_ENCERRAMENTO", "SYSDATE"}, {"DATA_FIM_PROCESSO", "SYSDATE"}}, "Finalizada"},
        {"closed, invoice closed", {{"DATA_ENCERRAMENTO", "SYSDATE"}, {"NUMERO_NOTA_ENTRADA", "777"}}, "Finalizada"},
        {"release flag 2 without closing", {{"LIBERADA_RECEPCAO", "2"}}, "Finalizada"},
        {"no entry form", {{"FORMA_ENTRADA", "NULL"}}, ""},
        {"unknown type", {{"TIPO_RECEPCAO", "'Z'"}}, ""},
        {"no entity", {{"ID_ENTIDADE", "99"}}, ""},
        {"before the period", {{"DATA_RECEPCAO", "TRUNC(SYSDATE) - 31"}}, ""},
    };
    std::vector<int> ids;
    for (const auto& c : kCases) ids.push_back(Ordem(c.colunas));
    auto* f = Lista();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].name);
        EXPECT_EQ(Listado(f, ids[i], "SITUACAO"), kCases[i].situacao);
    }
    EXPECT_EQ(Listado(f, ids[6], "DATA_FECHAMENTO_NFE"), DateToStr(Date()));
    EXPECT_EQ(Listado(f, ids[6], "USUARIO_FECHAMENTO_NFE"), "FISCAL");
    EXPECT_EQ(Listado(f, ids[0], "DESCRICAO_TIPO_RECEPCAO"), "Compra");
    EXPECT_EQ(Listado(f, ids[0], "DESCRICAO_FORMA_ENTRADA"), "Leitor");
    EXPECT_EQ(Listado(f, ids[0], "CNPJ"), kCnpj);
    EXPECT_EQ(Listado(f, ids[0], "ORGAO_SANITARIO"), "SIF");

    // Unticking a situation drops its orders at once.
    user.Click("CbAbertos");
    user.ActOn(*f);
    EXPECT_EQ(Listado(f, ids[0], "SITUACAO"), "");
    EXPECT_EQ(Listado(f, ids[2], "SITUACAO"), "Liberada");
    user.Click("cbLiberadas").Click("CbEncerrada").Click("CbFinalizada");
    user.ActOn(*f);
    EXPECT_TRUE(f->MainTable->IsEmpty());

    // A company without production parameters lists nothing.
    fresh.Exec("DELETE KORVA_PCP.PARAMETROS");
    user.Click("CbAbertos");
    user.ActOn(*f);
    EXPECT_TRUE(f->MainTable->IsEmpty());
}

TEST_F(OrdemTest, ThePeriodIsCheckedBeforeASearch) {
    struct Case {
        const char* name;
        std::string inicio, fim;
        const char* mensagem;
    };
    const Case kCases[] = {
        {"no start", "", "01/01/2024", "Data Início do Período deve ser informada. Por favor, verifique!"},
        {"no end", "01/01/2024", "", "Data Final do Período deve ser informada. Por favor, verifique!"},
        {"end before start", "02/01/2024", "01/01/2024",
         "Data Início do Período deverá ser menor ou igual a Data Final. Por favor, verifique!"},
    };
    int id = Ordem();
    auto* f = Lista();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        user.Messages.clear();
        f->EdtDataInicio->SetText(c.inicio);
        f->EdtDataFinal->SetText(c.fim);
        user.Click("B_Localiza").Answer(mrOk);
        user.ActOn(*f);
        ASSERT_EQ(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, c.mensagem);
        EXPECT_EQ(user.Messages[0].kind, mtWarning);
        EXPECT_EQ(Listado(f, id, "SITUACAO"), "Aberta") << "the list keeps its rows";
    }
}

TEST_F(OrdemTest, MasksFollowTheCountryFromTheFirstListing) {
    fresh.Exec(
        "INSERT INTO KORVA_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, MASCARA_NUMERO_DOCUMENTO) "
        "VALUES (1, '000-000000')");
    Ordem();
    auto* f = Lista();
    EXPECT_EQ(Campo(f, "CHAVE_ACESSO_NFE")->EditMask, "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_");
    EXPECT_EQ(Campo(f, "NUMERO_NOTA_ENTRADA")->EditMask, "");
    f->Free();

    fresh.Exec("UPDATE KORVA.CONFIG_KORVA SET CODIGO_PAIS_EMPRESA = 5860");
    f = Lista();
    EXPECT_EQ(Campo(f, "NUMERO_NOTA_ENTRADA")->DisplayFormat, "000-000000");
    EXPECT_EQ(Campo(f, "DOCUMENTO")->DisplayFormat, "000-000000");
    EXPECT_EQ(Campo(f, "NUMERO_NOTA_ENTRADA")->EditMask, "000-000000");
    EXPECT_EQ(Campo(f, "CHAVE_ACESSO_NFE")->EditMask, "");
}

TEST_F(OrdemTest, ANewOrderTakesItsDefaults) {
    Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO", 1);
    Parametro("ALMOXARIFADO_PADRAO_RECEPCAO", 1);
    auto* f = Lista();
    user.In("F_OrdemRecebimento").Click("B_Novo");
    user.In("F_OrdemRecebimentoDetalhe").Do("look at the new order", [&](TCustomForm&) {
        EXPECT_EQ(Campo(f, "DATA_RECEPCAO")->AsDateTime().Val, Date().Val);
        EXPECT_EQ(Campo(f, "CODIGO_EMPRESA")->AsInteger(), 1);
        EXPECT_EQ(Campo(f, "USUARIO_INICIO")->AsString(), "TESTE");
        EXPECT_EQ(Campo(f, "TIPO_RECEPCAO")->AsString(), "C");
        EXPECT_EQ(Campo(f, "FORMA_ENTRADA")->AsString(), "L");
        EXPECT_EQ(Campo(f, "TIPO_DOCUMENTO")->AsString(), "NFE");
        EXPECT_EQ(Campo(f, "SITUACAO")->AsString(), "Aberta");
        EXPECT_EQ(Campo(f, "ORIGEM")->AsString(), "M");
        EXPECT_EQ(Campo(f, "TIPO_RASTREABILIDADE")->AsString(), "P");
        EXPECT_EQ(Campo(f, "CODIGO_ALMOXARIFADO")->AsInteger(), 1);
        EXPECT_EQ(Campo(f, "NOME_ALMOXARIFADO")->AsString(), "Almoxarifado Central");
        // Kind "P" is shown without piece-by-band identification, although the insert default is 1.
        EXPECT_EQ(Campo(f, "UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger(), 0);
        EXPECT_FALSE(Campo(f, "ID_RECEPCAO_PRODUTO")->IsNull());
    });
    user.In("F_OrdemRecebimentoDetalhe").Key("Esc");
    user.Answer(mrNo);
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_PRODUTO"), "0");
}

// One check before post as the user meets it: the order to save, what is shown and what the row keeps.
struct CheckCase {
    const char* name;
    std::function<void(testkit::FreshDatabase&)> prepara;
    std::map<std::string, std::string> valores;  // field -> text typed into the new order ("" clears)
    const char* mensagem;
    TMsgDlgType tipo;
    const char* pagina;                         // the detail's tab in front afterwards, "" when not checked
    std::map<std::string, std::string> depois;  // fields as the row keeps them
};

class OrdemCheckTest : public OrdemTest {
protected:
    void Prepara(const std::function<void(testkit::FreshDatabase&)>& p) {
        if (p) p(fresh);
    }
};

TEST_F(OrdemCheckTest, TheChecksBeforePostStopTheSave) {
    auto param = [](const char* coluna, int valor) {
        return [=](testkit::FreshDatabase& t) {
            t.Exec(std::string("UPDATE KORVA_VEN.PARAMETROS SET ") + coluna + " = " + std::to_string(valor));
        };
    };
    const std::map<std::string, std::string> ok = {
        {"CODIGO_ENTIDADE", "100"}, {"NUMERO_NOTA_ENTRADA", "55"}, {"SERIE", "1"}, {"CODIGO_ALMOXARIFADO", "1"}};
    auto com = [&](std::map<std::string, std::string> extra) {
        auto v = ok;
        for (auto& [k, x] : extra) v[k] = x;
        return v;
    };
    const CheckCase kCases[] = {
        {"3 no reception date",
         nullptr,
         com({{"DATA_RECEPCAO", ""}}),
         "O campo Data Recepção é obrigatório. Por favor, verifique!",
         mtError,
         "",
         {}},
        {"4 no entity",
         nullptr,
         com({{"CODIGO_ENTIDADE", ""}}),
         "O campo entidade é obrigatório. Por favor, verifique!",
         mtError,
         "",
         {}},
        {"5 no invoice number",
         nullptr,
         com({{"NUMERO_NOTA_ENTRADA", ""}}),
         "É necessário informar o número da Chave de Acesso NFe. Por favor, verifique!",
         mtError,
         "",
         {}},
        {"5 closed entry invoice",
         [](testkit::FreshDatabase& t) {
             t.Exec("INSERT INTO KORVA_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, RECEPCAO_FISICA) VALUES (1, 'O')");
             t.Exec(
                 "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, POSSUI_RECEPCAO_FISICA) VALUES (1, "
                 "1)");
             t.Exec(
                 "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_EMPRESA, NOTA_ENTRADA, SERIE, "
                 "CODIGO_FORNECEDOR, CODIGO_CATEGORIA, SITUACAO, DATA_ENTRADA) VALUES (1, 1, 55, '1', 100, 1, 'F', "
                 "TRUNC(SYSDATE))");
         },
         ok,
         "Documento Inválido! Nota Entrada informada já está Fechada. Por favor, verifique!",
         mtWarning,
         "",
         {}},
        {"5 keyless release skips the invoice",
         param("PERMIT_LIBERAR_OR_SEM_CHAVE_NF", 1),
         com({{"NUMERO_NOTA_ENTRADA", ""}, {"CODIGO_ALMOXARIFADO", ""}}),
         "O campo Almoxarifado é obrigatório. Por favor, verifique!",
         mtError,
         "TbS_ItensReceber",
         {}},
        {"6 purchase order required",
         param("OBRIGATORIO_ORDEM_COMPRA", 1),
         ok,
         "A ordem de compra é campo obrigatório. Por favor, verifique!",
         mtError,
         "",
         {}},
        {"7 warehouse required",
         nullptr,
         com({{"CODIGO_ALMOXARIFADO", ""}}),
         "O campo Almoxarifado é obrigatório. Por favor, verifique!",
         mtError,
         "TbS_ItensReceber",
         {}},
        {"9 carrier required",
         param("OBRIG_INF_TRANSP_RECEPCAO", 1),
         ok,
         "ATENÇÃO. É Obrigatório informar a Transportadora. Por favor, verifique!",
         mtWarning,
         "TbSOutrasInformacoes",
         {}},
        {"9 unknown carrier",
         param("OBRIG_INF_TRANSP_RECEPCAO", 1),
         com({{"SEQUENCIAL_TRANSPORTADORA", "9"}}),
         "ATENÇÃO! Transportadora inválida. Por favor, verifique!",
         mtWarning,
         "TbSOutrasInformacoes",
         {}},
        {"10 plate required",
         param("SOLICITA_PLACA_RECEPCAO", 1),
         ok,
         "É necessário informar a Placa Veículo. Por favor, verifique!",
         mtError,
         "TbSOutrasInformacoes",
         {}},
        {"11 entity naming no entity",
         nullptr,
         com({{"CODIGO_ENTIDADE", "555"}}),
         "Atenção! Entidade não cadastrada no Sistema. Verificar o Cadastro de Entidades! ",
         mtError,
         "",
         {}},
        {"11 inactive entity",
         [](testkit::FreshDatabase& t) { t.Exec("UPDATE KORVA_VEN.ENTIDADE SET ATIVA = 0"); },
         ok,
         "Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
         mtError,
         "",
         {}},
        {"12 inactive carrier",
         [](testkit::FreshDatabase& t) {
             t.Exec(
                 "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA) VALUES (3, 300, 'T', 0)");
             t.Exec(
                 "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
                 "VALUES (1, 'Transportes', 3)");
         },
         com({{"SEQUENCIAL_TRANSPORTADORA", "1"}}),
         "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
         mtError,
         "",
         {}},
        {"13 entry without expected boxes",
         nullptr,
         com({{"TIPO_RECEPCAO", "E"}}),
         "Documento Inválido! Nota de Entrada não localizada na Consistência de Entrada para a Entidade Informada. "
         "Por favor, verifique!",
         mtWarning,
         "",
         {}},
        {"14 traceability without SIF",
         nullptr,
         com({{"UTILIZA_RASTREABILIDADE_ABATE", "1"}, {"SIF", ""}}),
         "Atenção: É necessário que seja informado no cadastro do fornecedor o órgão sanitário e seu respectivo "
         "número (Ex. SIF)!",
         mtError,
         "TbSRastreabilidade",
         {}},
        {"14 slaughter without authorisation",
         nullptr,
         com({{"UTILIZA_RASTREABILIDADE_ABATE", "1"}, {"SIF", "1234"}, {"TIPO_RASTREABILIDADE", "A"}}),
         "O campo Habilitação é obrigatório. Por favor, verifique!",
         mtError,
         "TbSRastreabilidade",
         {}},
        {"16 BRC without the materials parameter",
         nullptr,
         com({{"TIPO_RECEPCAO", "I"}}),
         "Atenção! É necessário informar o campo nos Parâmetros Materiais / Normativa BRC campo Utiliza Normativa "
         "BRC!",
         mtError,
         "",
         {}},
        {"17 BRC supplier not homologated",
         [](testkit::FreshDatabase& t) {
             t.Exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_NORMATIVA_BRC) VALUES (1, 1)");
         },
         com({{"TIPO_RECEPCAO", "I"}}),
         "Fornecedor não Homologado nas Normativas BRC!",
         mtWarning,
         "",
         {{"FORMA_ENTRADA", "M"}}},
        {"17 BRC without purchase order",
         [](testkit::FreshDatabase& t) {
             t.Exec("INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_NORMATIVA_BRC) VALUES (1, 1)");
             t.Exec(
                 "INSERT INTO KORVA_MAT.BRC_HOMOLOG_FORNECEDOR (ID_BRC_HOMOLOG_FORNECEDOR, CODIGO_FORNECEDOR, "
                 "DATA_INICIAL, DATA_FINAL) VALUES (1, 100, TRUNC(SYSDATE) - 1, TRUNC(SYSDATE) + 1)");
         },
         com({{"TIPO_RECEPCAO", "I"}}),
         "É Necessário informar a Ordem de Compra!",
         mtWarning,
         "",
         {}},
        {"18 model pallet without model",
         nullptr,
         com({{"PALETIZAR", "1"}, {"TIPO_PALLET", "M"}}),
         "É necessário informar o Modelo do Pallet!",
         mtError,
         "",
         {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        fresh.Exec("DELETE KORVA_MAT.NOTA_ENTRADA");
        fresh.Exec("DELETE KORVA_MAT.NOTA_ENTRADA_PARAMETROS");
        fresh.Exec("DELETE KORVA_MAT.CATEGORIA_NOTA_ENTRADA");
        fresh.Exec("DELETE KORVA_MAT.PARAMETRO_MATERIAIS");
        fresh.Exec("DELETE KORVA_MAT.BRC_HOMOLOG_FORNECEDOR");
        fresh.Exec("DELETE KORVA_VEN.TRANSPORTADORA");
        fresh.Exec("DELETE KORVA_VEN.ENTIDADE WHERE ID_ENTIDADE <> 1");
        fresh.Exec("UPDATE KORVA_VEN.ENTIDADE SET ATIVA = 1");
        fresh.Exec("DELETE KORVA_VEN.PARAMETROS");
        fresh.Exec("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        StartLibrary();
        Prepara(c.prepara);
        user.Messages.clear();
        auto* f = Lista();
        user.In("F_OrdemRecebimento").Click("B_Novo");
        user.In("F_OrdemRecebimentoDetalhe").Do("fill the order", [&](TCustomForm&) {
            for (const auto& [campo, valor] : c.valores) {
                if (valor.empty())
                    Campo(f, campo.c_str())->Clear();
                else
                    Campo(f, campo.c_str())->SetAsString(valor);
            }
        });
        user.In("F_OrdemRecebimentoDetalhe").Click("B_Grava");
        user.Answer(mrOk);
        user.In("F_OrdemRecebimentoDetalhe").Do("still editing", [&](TCustomForm& form) {
            auto& d = static_cast<TF_OrdemRecebimentoDetalhe&>(form);
            EXPECT_TRUE(IsEditState(f->MainTable->State()));
            if (*c.pagina) EXPECT_EQ(d.PageControl1->ActivePage()->Name(), c.pagina);
            for (const auto& [campo, valor] : c.depois) EXPECT_EQ(Campo(f, campo.c_str())->AsString(), valor);
        });
        user.In("F_OrdemRecebimentoDetalhe").Do("give the order up", [&](TCustomForm& form) {
            f->MainTable->Cancel();
            form.Close();
        });
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        ASSERT_GE(user.Messages.size(), 1u);
        EXPECT_EQ(user.Messages[0].text, c.mensagem);
        EXPECT_EQ(user.Messages[0].kind, c.tipo);
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM KORVA_VEN.RECEPCAO_PRODUTO"), "0");
    }
}

TEST_F(OrdemTest, AValidOrderIsSavedAndPalletDataGoWithoutPalletising) {
    fresh.Exec("INSERT INTO KORVA_PCP.MODELO_PALLET (ID_MODELO_PALLET, DESCRICAO) VALUES (7, 'Padrão')");
    auto* f = Lista();
    user.In("F_OrdemRecebimento").Click("B_Novo");
    user.In("F_OrdemRecebimentoDetalhe").Do("fill the order", [&](TCustomForm&) {
        Campo(f, "CODIGO_ENTIDADE")->SetAsInteger(100);
        Campo(f, "NUMERO_NOTA_ENTRADA")->SetAsInteger(55);
        Campo(f, "SERIE")->SetAsString("1");
        Campo(f, "CODIGO_ALMOXARIFADO")->SetAsInteger(1);
        Campo(f, "TIPO_PALLET")->SetAsString("M");
        Campo(f, "ID_MODELO_PALLET")->SetAsInteger(7);
    });
    user.In("F_OrdemRecebimentoDetalhe").Click("B_Grava");
    user.ActOn(*f);
    EXPECT_TRUE(user.Finished()) << user.Pending();
    EXPECT_EQ(user.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(
        Rows("SELECT ID_ENTIDADE || '/' || NVL(TIPO_PALLET, '-') || '/' || NVL(TO_CHAR(ID_MODELO_PALLET), '-') || "
             "'/' || IMPRESSO || '/' || USUARIO_INICIO FROM KORVA_VEN.RECEPCAO_PRODUTO"),
        "1/-/-/0/TESTE");
    EXPECT_EQ(Listado(f,
                      static_cast<int>(
                          fresh.Value("SELECT MAX(ID_RECEPCAO_PRODUTO) FROM KORVA_VEN.RECEPCAO_PRODUTO").AsInteger()),
                      "SITUACAO"),
              "Aberta");
}

}  // namespace
