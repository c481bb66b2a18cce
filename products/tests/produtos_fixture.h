#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal2.h"
#include "framework/testing/library_fixture.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace produtos_test {

// The registry over a fresh database: the settings row, the user's rights, the registers a product refers
// to and one complete product (sequential 1, code "4001", material 4001, with a language and a GTIN row).
class ProdutosTest : public testkit::LibraryTest {
public:
    // Fills every field the before-post requires of a product being inserted or edited.
    static void FillRequired(TQuery& r, const std::string& description, const std::string& barcode) {
        r.FieldByName("DESCRICAO_PRODUTO")->SetAsString(description);
        for (const char* f : {"CODIGO_MARCA", "CODIGO_IDENTIFICACAO", "ID_TIPO_CONSERVACAO", "CODIGO_GRUPO"})
            r.FieldByName(f)->SetAsInteger(1);
        r.FieldByName("CODIGO_FAMILIA")->SetAsInteger(10);
        r.FieldByName("CODIGO_UNIDADE_MEDIDA")->SetAsString("KG");
        r.FieldByName("PESO_BRUTO")->SetAsFloat(1);
        r.FieldByName("PESO_LIQUIDO")->SetAsFloat(1);
        r.FieldByName("CODIGO_LINHA")->SetAsString("01");
        r.FieldByName("ESPECIE_VOLUME")->SetAsString("CX");
        r.FieldByName("DIAS_VALIDADE")->SetAsInteger(10);
        r.FieldByName("CODIGO_BARRA")->SetAsString(barcode);
    }

protected:
    void SetUp() override {
        LibraryTest::SetUp();
        fresh.Exec("BEGIN KORVA.PKG_KORVA.SET_MODULO(1); END;");
        fresh.Exec("INSERT INTO KORVA.CONFIG_KORVA (ATIVA_CAD_PRODUTO_SUPRIMENTO, VALIDAR_EAN_PRODUTO) VALUES (1, 0)");
        fresh.Exec(
            "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
            "VALUES ('TESTE', 1, 0, 0, 0)");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, UTILIZA_WORKFLOW_PRODUTOS) VALUES (1, 0)");
        fresh.Exec("INSERT INTO KORVA_VEN.TIPO_CONSERVACAO (ID_TIPO_CONSERVACAO, DESCRICAO) VALUES (1, 'RESFRIADO')");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.LINHA (SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO) VALUES (1, '01', 'BOVINA')");
        fresh.Exec("INSERT INTO KORVA_MAT.FAMILIA (CODIGO_FAMILIA, NOME) VALUES (10, 'BOVINOS')");
        fresh.Exec(
            "INSERT INTO KORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, NOME, ATIVO) VALUES (10, 1, 'CORTES', 1)");
        fresh.Exec(
            "INSERT INTO KORVA_FIS.TIPO_ITEM_EFD (ID_TIPO_ITEM_EFD, CODIGO_TIPO_EFD, DESCRICAO) VALUES (1, '04', "
            "'ACABADO')");
        fresh.Exec("INSERT INTO KORVA_PCP.IDIOMA (ID_IDIOMA, DESCRICAO, UNICODE) VALUES (1, 'PORTUGUÊS', 0)");
        Rights(true, true);
        Product(1, "4001", "PICANHA BOVINA RESFRIADA", "7891000000014");
    }
    void TearDown() override {
        LibraryTest::TearDown();
        F_Produtos = nullptr;
        F_ProdutosDetalhe = nullptr;
    }

    void Rights(bool pd, bool fiscal) {
        fresh.Exec("DELETE KORVA_VEN.PERMISSAO_PRODUTO");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PERMISSAO_PRODUTO (USUARIO, PESQUISA_DESENVOLVIMENTO, FISCAL) VALUES ('TESTE', " +
            std::to_string(pd) + ", " + std::to_string(fiscal) + ")");
    }
    void Workflow(bool on) {
        fresh.Exec("UPDATE KORVA_MAT.PARAMETRO_MATERIAIS SET UTILIZA_WORKFLOW_PRODUTOS = " + std::to_string(on));
    }
    // A product with every required field (shipping by reader, as a new product does), its material, a language
    // and a GTIN row.
    void Product(int seq, const std::string& code, const std::string& description, const std::string& barcode) {
        using dbengine::Value;
        fresh.Exec("INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (:C, :D)",
                   {{"C", Value::Text(code)}, {"D", Value::Text(description)}});
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO, "
            "CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_IDENTIFICACAO, CODIGO_MARCA, CODIGO_UNIDADE_MEDIDA, "
            "SEQUENCIAL_LINHA, PESO_BRUTO, PESO_LIQUIDO, ESPECIE_VOLUME, ID_TIPO_CONSERVACAO, DIAS_VALIDADE, "
            "CODIGO_BARRA, QUANTIDADE_CAIXA, TIPO, TIPO_CLASSIFICACAO, MOVIMENTACAO_PRODUCAO, "
            "FORMA_MOVIMENTACAO, FORMA_RECEBIMENTO, REGRA_SAIDA, PESO_PECA_MINIMO, PESO_PECA_MAXIMO, "
            "UTILIZA_ATUALIZACAO_ETQ_RECP, UTILIZA_ETQ_PESO_PREFIXO2, PERMITE_PESO_PADRAO, ID_TIPO_ITEM_EFD, "
            "FORMA_EXPEDICAO_PADRAO) "
            "VALUES (:S, :C, :C, :D, 10, 1, 1, 1, 'KG', 1, 1.2, 1, 'CX', 1, 90, :B, 1, 'P', 'CSO', 'A', 'C', "
            "'EI', 'CI', 0, 0, 0, 0, 0, 1, 'L')",
            {{"S", Value::Integer(seq)},
             {"C", Value::Text(code)},
             {"D", Value::Text(description)},
             {"B", Value::Text(barcode)}});
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_PCP (ID_PRODUTO_PCP, ID_IDIOMA, SEQUENCIAL_PRODUTO, DESCRICAO) "
            "VALUES (:S, 1, :S, :D)",
            {{"S", Value::Integer(seq)}, {"D", Value::Text(description)}});
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO_EAN (ID_PRODUTO_EAN, SEQUENCIAL_PRODUTO, CODIGO_EAN, PADRAO) "
            "VALUES (:S, :S, :B, '13')",
            {{"S", Value::Integer(seq)}, {"B", Value::Text(barcode)}});
    }

    // The list form created as the library creates it, with its detail form; not shown.
    TF_Produtos* List() {
        Application->CreateForm(F_Produtos);
        return F_Produtos;
    }
    // The list shown (not modal) and loaded.
    TF_Produtos* ShownList() {
        TF_Produtos* f = List();
        f->Show();
        return f;
    }
    // The list shown and the product opened for a change; the script runs once the steps are given, and the
    // detail closed at the end of them.
    TF_Produtos* Altera() {
        TF_Produtos* f = ShownList();
        user.In("F_Produtos").Click("B_Altera");
        return f;
    }
    // The rights and the workflow given, product 4001 awaiting approval when pending, the list shown on it and
    // its change started (the notice of the pending approval acknowledged); the steps on the detail follow.
    TF_Produtos* AlteraComAprovacao(bool pd, bool fiscal, bool pending) {
        Rights(pd, fiscal);
        Workflow(pending);
        fresh.Exec("DELETE KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL");
        if (pending)
            fresh.Exec(
                "INSERT INTO KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                "CODIGO_MATERIAL, DATA, TIPO, SITUACAO_APROVACAO) VALUES (1, 4001, SYSDATE, 'D', 'P')");
        TF_Produtos* f = ShownList();
        f->localizaProdutoInsercao(1, pending ? "P" : "A");
        user.In("F_Produtos").Click("B_Altera");
        if (pending) user.Answer(mrOk);
        return f;
    }
    TQuery* Record() { return F_Produtos->Q_Produto; }
    // The detail closed and the script run on the list, every step taken.
    void Fecha(TF_Produtos* f) {
        user.In("F_ProdutosDetalhe").Close();
        user.ActOn(*f);
        EXPECT_TRUE(user.Finished()) << user.Pending();
    }
    // An act on the open search dialog that notes the first column of its rows, joined by "|", and leaves
    // its first row current.
    static std::function<void(TCustomForm&)> ListaPesquisa(std::vector<std::string>& listados);
    // Moves the list to the product of that sequential.
    void Go(double seq) { ASSERT_TRUE(Record()->Locate("SEQUENCIAL_PRODUTO", Variant(seq))); }

    testkit::ScriptedUser user;
};

inline std::function<void(TCustomForm&)> ProdutosTest::ListaPesquisa(std::vector<std::string>& listados) {
    return [&listados](TCustomForm& d) {
        TQuery* q = dynamic_cast<TF_PesquisaGlobal2&>(d).Query;
        std::string r;
        for (q->First(); !q->Eof(); q->Next()) r += (r.empty() ? "" : "|") + q->Fields()[0]->AsString();
        q->First();
        listados.push_back(r);
    };
}

}  // namespace produtos_test
