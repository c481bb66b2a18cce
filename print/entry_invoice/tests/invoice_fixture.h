#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/textreport/text_report.h"
#include "testkit/host_fixture.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace invoice_test {

using dbengine::Value;

// An invoice and what its prints read; each field has the value a test changes when it needs another.
struct Nota {
    int key = 1;
    int empresa = 1;
    int numero = 123;
    bool fornecedor = true;
    std::string uso_interno;
    double valor_total = 3.5;
    std::string observacoes;
    bool transportadora = true;
    std::string razao_transportadora = "Transportes Rápidos Ltda";
    std::string placa_transportadora = "ABC1D23";
    std::string placa_nota;
    bool propriedade = false;
    int itens = 1;
    int titulos = 0;
    std::string titulo = "T";  // the titles' numbers: this and 1, 2, ...
    double quantidade = 12.5, unitario = 4.25, total_item = 53.13, icms = 12;
};

// The fresh database under "Data_Base" with the rows every invoice refers to, the host's component with
// its design (what it sends to the printer recorded) and the scripted user.
class InvoicePrint : public testkit::HostDatabaseTest {
protected:
    void SetUp() override {
        testkit::HostDatabaseTest::SetUp();
        rd.SpoolHook = [this](const std::string&, const std::string& bytes) { spooled.push_back(bytes); };
        fresh.Exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Modelo')");
        for (const char* empresa : {"3", "4", "5"})
            fresh.Exec(std::string("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (") + empresa +
                       ", 'Filial')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, CODIGO_ENTIDADE, CPF_CNPJ, "
            "RG_INSCRICAO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, FONE) VALUES (7, 'Fazendeiro José', 'F', "
            "42, '123.456.789-01', 'RG-55', 'Rua A', '10', 'Centro', 'Palmas', 'TO', '77000-000', '3333-4444')");
        fresh.Exec("INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE) VALUES (1, 7)");
        // The supplier, whose entity the supplier-issued layouts print.
        fresh.Exec(
            "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, NOME, TIPO_ENTIDADE, CODIGO_ENTIDADE, CPF_CNPJ, "
            "RG_INSCRICAO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, FONE) VALUES (8, 'Embalagens Sul Ltda', 'J', "
            "77, '98.765.432/0001-10', 'IE-77', 'Rua B', '20', 'Distrito', 'Chapecó', 'SC', '89809-000', "
            "'3322-1000')");
        fresh.Exec("INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (1, 8)");
        fresh.Exec("INSERT INTO KORVA_FIN.CIDADE (ID_CIDADE, DESCRICAO, UF) VALUES (9, 'Araguaína', 'PA')");
        fresh.Exec("INSERT INTO KORVA_FIN.CEP (CEP, CODIGO_CIDADE) VALUES ('77800-000', 9)");
        fresh.Exec(
            "INSERT INTO KORVA_PEC.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, DESCRICAO, INSCRICAO_PRODUTOR, "
            "BAIRRO, CEP) VALUES (3, 'Fazenda Boa Vista', 'PR-9', 'Gleba', '77800-000')");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, NOME) VALUES ('1101', "
            "'Compra para industrialização')");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.CATEGORIA_NOTA_ENTRADA (CODIGO_CATEGORIA, SEQUENCIAL_CATEGORIA_ENTRADA, "
            "DESCRICAO, CODIGO_NATUREZA_OPERACAO) VALUES (1, 1, 'Compra', '1101')");
        fresh.Exec(
            "INSERT INTO KORVA_FIS.CLASSIFICACAO_FISCAL (ID_CLASSIFICACAO_FISCAL, CODIGO_NCM, CODIGO_CLASSIFICACAO) "
            "VALUES (1, '0102', '01')");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, ID_CLASSIFICACAO_FISCAL) VALUES (101, "
            "'Boi gordo', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE) VALUES (1, 'TIT')");
        fresh.Exec(
            "INSERT INTO KORVA_FIN.ESPECIE_TITULO (SEQUENCIAL_ESPECIE_TITULO, CODIGO_ESPECIE) VALUES (2, 'DUP')");
    }

    void Insere(const Nota& n) {
        if (n.transportadora)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CGC, "
                "INSCRICAO_ESTADUAL, ENDERECO, NUMERO, CIDADE, UF, PLACA_VEICULO) VALUES (:K, :R, "
                "'45.678.912/0001-33', 'IE-1', 'Av. Brasil', '1500', 'Goiânia', 'GO', :P)",
                {{"K", Value::Integer(n.key)},
                 {"R", Value::Text(n.razao_transportadora)},
                 {"P", Value::Text(n.placa_transportadora)}});
        fresh.Exec(
            "INSERT INTO KORVA_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA, CODIGO_EMPRESA, "
            "CODIGO_CLIENTE, CODIGO_FORNECEDOR, ID_PROPRIEDADE_RURAL, SEQUENCIAL_CATEGORIA_ENTRADA, "
            "SEQUENCIAL_TRANSPORTADORA, "
            "DATA_EMISSAO, DATA_ENTRADA, TOTAL_PRODUTOS, VALOR_TOTAL, FRETE, OBSERVACOES, PLACA_VEICULO, "
            "ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, ESPECIE, SERIE, USO_INTERNO) VALUES (:K, :N, :E, 1, :F, :PR, "
            "1, :T, "
            "TO_DATE('14/12/2026','DD/MM/YYYY'), TO_DATE('15/12/2026','DD/MM/YYYY'), :V, :V, 10, :O, :PL, "
            "'CX', 1234.5, 1200, 'NF', '1', :U)",
            {{"K", Value::Integer(n.key)},
             {"N", Value::Integer(n.numero)},
             {"F", n.fornecedor ? Value::Integer(1) : Value()},
             {"U", Value::Text(n.uso_interno)},
             {"E", Value::Integer(n.empresa)},
             {"PR", n.propriedade ? Value::Integer(3) : Value()},
             {"T", n.transportadora ? Value::Integer(n.key) : Value()},
             {"V", Value::Number(n.valor_total)},
             {"O", Value::Text(n.observacoes)},
             {"PL", Value::Text(n.placa_nota)}});
        for (int i = 0; i < n.itens; ++i)
            fresh.Exec(
                "INSERT INTO KORVA_MAT.ITEM_ENTRADA (SEQUENCIAL_ITEM_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
                "CODIGO_MATERIAL, UNIDADE_ENTRADA, QUANTIDADE_UND, VALOR_UNITARIO_ITEM, VALOR_UNITARIO, VALOR_TOTAL, "
                "ICMS, CODIGO_SITUACAO_TRIBUTARIA) VALUES (:I, :K, 101, 'CB', :Q, :U, :U, :T, :C, '000')",
                {{"I", Value::Integer(n.key * 1000 + i)},
                 {"K", Value::Integer(n.key)},
                 {"Q", Value::Number(n.quantidade)},
                 {"U", Value::Number(n.unitario)},
                 {"T", Value::Number(n.total_item)},
                 {"C", Value::Number(n.icms)}});
        // Titles of the kind 'TIT', and one of another kind that no layout prints.
        for (int i = 0; i < n.titulos; ++i)
            fresh.Exec(
                "INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, "
                "SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, DATA_VENCIMENTO, VALOR) VALUES (:I, :K, 1, :N, "
                "TO_DATE('14/01/2027','DD/MM/YYYY'), 1234.56)",
                {{"I", Value::Integer(n.key * 1000 + i)},
                 {"K", Value::Integer(n.key)},
                 {"N", Value::Text(n.titulo + std::to_string(i + 1))}});
        if (n.titulos)
            fresh.Exec(
                "INSERT INTO KORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, SEQUENCIAL_NOTA_ENTRADA, "
                "SEQUENCIAL_ESPECIE_TITULO, NUMERO_TITULO, VALOR) VALUES (:I, :K, 2, 'DUPLICATA', 1)",
                {{"I", Value::Integer(n.key * 1000 + 999)}, {"K", Value::Integer(n.key)}});
    }

    std::vector<std::string> Pages() const { return textreport::TextPages(rd.Documento()); }
    // Line `linha` (1-based) of the first page, "" past its last line.
    std::string Line(int linha) const {
        const auto pages = Pages();
        if (pages.empty()) return "";
        std::istringstream in(pages.front());
        std::string l;
        for (int i = 1; std::getline(in, l); ++i)
            if (i == linha) return l;
        return "";
    }
    std::string UsoInterno(int key) {
        return Scalar("SELECT NVL(USO_INTERNO, '-') FROM KORVA_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = " +
                      std::to_string(key));
    }

    textreport::TextReport rd;
    std::vector<std::string> spooled;
    testkit::ScriptedUser user;
};

}  // namespace invoice_test
