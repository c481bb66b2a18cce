#pragma once

#include <functional>
#include <map>
#include <string>

#include "framework/testing/library_fixture.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/forms.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace ordem_test {

// An NF-e access key with its check digit: state, year and month, issuer document, model, series, number,
// emission form and code.
inline std::string Chave(const std::string& documento, const std::string& serie, const std::string& numero) {
    std::string k =
        "43"
        "2412" +
        documento + "55" + serie + numero + "1" + "12345678";
    int soma = 0, peso = 2;
    for (int i = static_cast<int>(k.size()) - 1; i >= 0; --i) {
        soma += (k[static_cast<size_t>(i)] - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    int resto = soma % 11;
    return k + std::to_string(resto < 2 ? 0 : 11 - resto);
}

// A fresh database with company 1 and what the receipt order reads of it: reception and production
// parameters (every flag off), warehouse 1, supplier entity 100 (CNPJ 11.222.333/0001-81, SIF 1234), the
// test user's rights in module 2 and the companies the user may see.
class OrdemTest : public testkit::LibraryTest {
protected:
    static constexpr const char* kCnpj = "11222333000181";

    void SetUp() override {
        LibraryTest::SetUp();
        fresh.Exec("BEGIN KORVA.PKG_KORVA.SET_MODULO(2); END;");
        fresh.Exec(
            "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "VALUES ('TESTE', 2, 0, 0, 0)");
        fresh.Exec(
            "INSERT INTO KORVA.CONFIG_KORVA (CODIGO_PAIS_EMPRESA, TIPO_DOCUMENTO_RECEPCAO) VALUES (1058, 'NFE')");
        fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        fresh.Exec("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TESTE', 1)");
        fresh.Exec("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        fresh.Exec("INSERT INTO KORVA_PCP.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) "
            "VALUES (1, 1, 'Almoxarifado Central', 1)");
        Entidade(1, 100, "Fornecedor Modelo S.A.", "11.222.333/0001-81");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, SIF) "
            "VALUES (100, 'Fornecedor Modelo S.A.', '11.222.333/0001-81', 1, 1234)");
    }
    void TearDown() override { LibraryTest::TearDown(); }

    void Entidade(int id, int codigo, const std::string& nome, const std::string& cnpj, int ativa = 1) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) "
            "VALUES (:I, :C, :N, :D, :A)",
            {{"I", dbengine::Value::Integer(id)},
             {"C", dbengine::Value::Integer(codigo)},
             {"N", dbengine::Value::Text(nome)},
             {"D", dbengine::Value::Text(cnpj)},
             {"A", dbengine::Value::Integer(ativa)}});
    }
    void Parametro(const std::string& coluna, int valor) {
        fresh.Exec("UPDATE KORVA_VEN.PARAMETROS SET " + coluna + " = " + std::to_string(valor));
    }
    // An order of company 1 for entity 1 received today, open, with the given columns (SQL literals).
    int Ordem(const std::map<std::string, std::string>& colunas = {}) {
        std::map<std::string, std::string> c = {{"CODIGO_EMPRESA", "1"},
                                                {"ID_ENTIDADE", "1"},
                                                {"DATA_RECEPCAO", "TRUNC(SYSDATE)"},
                                                {"TIPO_RECEPCAO", "'C'"},
                                                {"FORMA_ENTRADA", "'L'"},
                                                {"ORIGEM", "'M'"},
                                                {"LIBERADA_RECEPCAO", "0"},
                                                {"IMPRESSO", "0"},
                                                {"SERIE", "'1'"},
                                                {"NUMERO_NOTA_ENTRADA", "1234"},
                                                {"CODIGO_ALMOXARIFADO", "1"},
                                                {"TIPO_RASTREABILIDADE", "'P'"},
                                                {"UTILIZA_SEQUENCIA_PECA_BANDA", "0"},
                                                {"PALETIZAR", "0"}};
        for (const auto& [k, v] : colunas) c[k] = v;
        int id = static_cast<int>(fresh.Value("SELECT KORVA_VEN.SQ_RECEPCAO_PRODUTO.NEXTVAL FROM DUAL").AsInteger());
        std::string nomes = "ID_RECEPCAO_PRODUTO", valores = std::to_string(id);
        for (const auto& [k, v] : c) {
            nomes += ", " + k;
            valores += ", " + v;
        }
        fresh.Exec("INSERT INTO KORVA_VEN.RECEPCAO_PRODUTO (" + nomes + ") VALUES (" + valores + ")");
        return id;
    }
    TF_OrdemRecebimento* Lista() {
        auto* f = vcl::CreateForm<TF_OrdemRecebimento>(Application);
        f->Show();
        return f;
    }
    // The value of a column of the list's row of that order ("" when it is not listed).
    std::string Listado(TF_OrdemRecebimento* f, int id, const char* coluna) {
        if (!f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id)) return "";
        return f->MainTable->FieldByName(coluna)->AsString();
    }
    TField* Campo(TF_OrdemRecebimento* f, const char* nome) { return f->MainTable->FieldByName(nome); }

    testkit::ScriptedUser user;
};

// The detail form of an order of that list, with the suppliers, boxes, products and items its cases need.
class DetalheTest : public OrdemTest {
protected:
    // Opens the order in change mode, runs the acts inside the detail form, then leaves it without saving.
    void NoDetalhe(int id, const std::function<void(TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&)>& acts) {
        auto* f = Lista();
        ASSERT_TRUE(f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id));
        user.In("F_OrdemRecebimento").Click("B_Altera");
        user.In("F_OrdemRecebimentoDetalhe").Do("act", [&](TCustomForm& form) {
            acts(*f, static_cast<TF_OrdemRecebimentoDetalhe&>(form));
            if (IsEditState(f->MainTable->State())) f->MainTable->Cancel();
            form.Close();
        });
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
    }
    // Opens the order in change mode, runs prepare inside the detail form, then the user's acts queued by
    // steps (typed, clicked, keyed as the host hands them over), then check, and leaves without saving.
    void NoDetalhe(int id, const std::function<void(TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&)>& prepare,
                   const std::function<void(testkit::ScriptedUser&)>& steps,
                   const std::function<void(TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe&)>& check) {
        auto* f = Lista();
        ASSERT_TRUE(f->MainTable->Locate("ID_RECEPCAO_PRODUTO", id));
        user.In("F_OrdemRecebimento").Click("B_Altera");
        user.In("F_OrdemRecebimentoDetalhe").Do("prepare", [&](TCustomForm& form) {
            prepare(*f, static_cast<TF_OrdemRecebimentoDetalhe&>(form));
        });
        steps(user);
        user.In("F_OrdemRecebimentoDetalhe").Do("check", [&](TCustomForm& form) {
            check(*f, static_cast<TF_OrdemRecebimentoDetalhe&>(form));
            if (IsEditState(f->MainTable->State())) f->MainTable->Cancel();
            form.Close();
        });
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
        f->Free();
    }
    // A supplier entity with its reception form (-1: none).
    void Fornecedor(int id, int codigo, int forma) {
        Entidade(id, codigo, "Fornecedor " + std::to_string(codigo), "22.333.444/0001-0" + std::to_string(id));
        fresh.Exec(
            "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE, SIF, FORMA_RECEPCAO_PROD_MAT) "
            "VALUES (" +
            std::to_string(codigo) + ", " + std::to_string(id) + ", 1, " +
            (forma < 0 ? std::string("NULL") : std::to_string(forma)) + ")");
    }
    // An expected box of document 1234 series 1 from an import of the supplier.
    void Caixa(int id, const std::string& numero, int produto, double peso, int fornecedor = 200) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO (ID_CONSISTENCIA_ITEM_RECEPCAO, NUMERO_CAIXA, "
            "SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, NUMERO_DOCUMENTO, SERIE, CODIGO_SIF) VALUES (" +
            std::to_string(id) + ", '" + numero + "', " + std::to_string(produto) + ", " + std::to_string(peso) +
            ", 1, 1234, 1, '4321')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO (ID_IMPORTACAO_PRODUTO, CODIGO_FORNECEDOR, STATUS) "
            "SELECT " +
            std::to_string(id) + ", " + std::to_string(fornecedor) + ", 'I' FROM DUAL");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO (ID_IMPORTACAO_PRODUTO_ARQUIVO, "
            "ID_IMPORTACAO_PRODUTO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(id) + ")");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ITEM (ID_IMPORTACAO_PRODUTO_ITEM, "
            "ID_IMPORTACAO_PRODUTO_ARQUIVO, ID_CONSISTENCIA_ITEM_RECEPCAO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(id) + ", " + std::to_string(id) + ")");
    }
    void Produto(int id, const std::string& codigo) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO) "
            "VALUES (" +
            std::to_string(id) + ", '" + codigo + "', 'Produto " + codigo + "', 'Produto " + codigo + "')");
    }
    void ItemProgramado(int ordem, int produto, const char* forma, int destino = 0) {
        const int n = ++itens_programados;
        fresh.Exec(
            "INSERT INTO KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO (ID_RECEPCAO_ITEM_PROGRAMADO, ID_RECEPCAO_PRODUTO, "
            "SEQUENCIAL_PRODUTO, FORMA_ENTRADA, ID_DESTINO_RECEPCAO_PRODUTO) VALUES (" +
            std::to_string(n) + ", " + std::to_string(ordem) + ", " + std::to_string(produto) + ", '" + forma + "', " +
            (destino ? std::to_string(destino) : std::string("NULL")) + ")");
    }

    int itens_programados = 0;  // the programmed items this test inserted, for their ids
};

}  // namespace ordem_test
