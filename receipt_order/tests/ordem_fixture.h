#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/U_DataModule_Library.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/forms.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

namespace ordem_test {

// An NF-e access key with its check digit: state, year and month, issuer document, model, series, number,
// emission form and code.
inline std::string Chave(const std::string& documento, const std::string& serie, const std::string& numero) {
    std::string k = "43" "2412" + documento + "55" + serie + numero + "1" + "12345678";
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
class OrdemTest : public testkit::FreshDatabaseTest {
protected:
    static constexpr const char* kCnpj = "11222333000181";

    void SetUp() override {
        Application->CreateForm(DataModule_Library);
        DataModule_Library->Database1->SetHandle(&fresh.Session());
        fresh.Exec("BEGIN KORVA.PKG_KORVA.SET_MODULO(2); END;");
        fresh.Exec("INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
                   "VALUES ('TESTE', 2, 0, 0, 0)");
        fresh.Exec("INSERT INTO KORVA.CONFIG_KORVA (CODIGO_PAIS_EMPRESA, TIPO_DOCUMENTO_RECEPCAO) VALUES (1058, 'NFE')");
        fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        fresh.Exec("INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TESTE', 1)");
        fresh.Exec("INSERT INTO KORVA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        fresh.Exec("INSERT INTO KORVA_PCP.PARAMETROS (CODIGO_EMPRESA) VALUES (1)");
        fresh.Exec("INSERT INTO KORVA_MAT.ALMOXARIFADO (CODIGO_EMPRESA, CODIGO_ALMOXARIFADO, NOME, ATIVO) "
                   "VALUES (1, 1, 'Almoxarifado Central', 1)");
        Entidade(1, 100, "Fornecedor Modelo S.A.", "11.222.333/0001-81");
        fresh.Exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, CGC, ID_ENTIDADE, SIF) "
                   "VALUES (100, 'Fornecedor Modelo S.A.', '11.222.333/0001-81', 1, 1234)");
    }
    void TearDown() override {
        vcl::ResetApplication();
        DataModule_Library = nullptr;
    }

    void Entidade(int id, int codigo, const std::string& nome, const std::string& cnpj, int ativa = 1) {
        fresh.Exec("INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, CPF_CNPJ, ATIVA) "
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
        std::map<std::string, std::string> c = {
            {"CODIGO_EMPRESA", "1"},      {"ID_ENTIDADE", "1"},        {"DATA_RECEPCAO", "TRUNC(SYSDATE)"},
            {"TIPO_RECEPCAO", "'C'"},     {"FORMA_ENTRADA", "'L'"},    {"ORIGEM", "'M'"},
            {"LIBERADA_RECEPCAO", "0"},   {"IMPRESSO", "0"},           {"SERIE", "'1'"},
            {"NUMERO_NOTA_ENTRADA", "1234"}, {"CODIGO_ALMOXARIFADO", "1"}, {"TIPO_RASTREABILIDADE", "'P'"},
            {"UTILIZA_SEQUENCIA_PECA_BANDA", "0"}, {"PALETIZAR", "0"}};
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

}  // namespace ordem_test
