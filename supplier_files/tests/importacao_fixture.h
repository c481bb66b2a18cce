#pragma once

#include <string>

#include "framework/U_PesquisaGlobal5.h"
#include "framework/testing/library_fixture.h"
#include "platform/vcl/forms.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace importacao_test {

// The rows of the import's world, as the fixture below and the import's benchmark set it up.
inline const char* const kMundoImportacao[] = {
    "BEGIN KORVA.PKG_KORVA.SET_MODULO(1); END;",
    "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(1); END;",
    "INSERT INTO KORVA.DIREITO_USUARIO (USUARIO, CODIGO_MODULO, NO_INSERT, NO_UPDATE, NO_DELETE) "
    "VALUES ('TESTE', 1, 0, 0, 0)",
    "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Norte')",
    "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Frigorífico Sul')",
    "INSERT INTO KORVA.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('TESTE', 1)",
    "INSERT INTO KORVA_VEN.LAYOUT_ARQUIVO_EXP_REC (ID_LAYOUT_ARQUIVO_EXP_REC, DESCRICAO, EXPEDICAO, "
    "RECEPCAO, FORMATO, ATIVO, USO_INTERNO) VALUES (5, 'TXT - 218 Posições', 0, 1, 'F', 1, 1)",
    "INSERT INTO KORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_LAYOUT_ARQUIVO_EXP_REC) "
    "VALUES (100, 'Fornecedor Cem', 5)",
    "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (1, 'Picanha')",
    "INSERT INTO KORVA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (2, 'Alcatra')",
    "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO) "
    "VALUES (10, 'P10', 1, 'Picanha')",
    "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, CODIGO_MATERIAL, DESCRICAO) "
    "VALUES (11, 'P11', 2, 'Alcatra')",
    "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
    "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR) VALUES (1, 1, 100, '00123')",
    "INSERT INTO KORVA_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_MATERIAL, "
    "CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR) VALUES (2, 2, 100, '00124')",
    "INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO (CODIGO_TIPO_MOVIMENTACAO, DESCRICAO, ESPECIE_RELACIONADA) "
    "VALUES (77, 'Recepção importada', 'ENT')",
    "INSERT INTO KORVA_PCP.PARAMETROS (CODIGO_EMPRESA, RECEPCAO_IMPORTACAO_PRODUTO, "
    "DESMONTAR_PALLET_LER_ETQ_EXP) VALUES (1, 77, 1)",
};

// The import list as the receipt order prepares it for its order (document 4321, series 2, supplier 100 on
// a layout, 5 unless told), for a stored import or a new one (0).
inline TF_OrdemRecebimentoImportarProduto* ListaImportacao(double id_importacao, double empresa, int layout = 5) {
    auto* lista = vcl::CreateForm<TF_OrdemRecebimentoImportarProduto>(Application);
    lista->DadosImportacao.empresa = empresa;
    lista->DadosImportacao.fornecedor = 100;
    lista->DadosImportacao.id_layout_arquivo_exp_rec = layout;
    lista->DadosImportacao.documento = 4321;
    lista->DadosImportacao.serie = 2;
    lista->DadosImportacao.id_importacao_produto = id_importacao;
    lista->DadosImportacao.origem = id_importacao == 0 ? "R" : "";
    auto& h = lista->F_OrdemRecebimentoImportarProdutoDetalhe->DadosArquivoHeader;
    h.empresa = empresa;
    h.fornecedor = 100;
    h.id_layout_arquivo_exp_rec = layout;
    h.documento = 4321;
    h.serie = 2;
    lista->F_OrdemRecebimentoImportarProdutoDetalhe->montaCabecalhoArquivo();
    lista->B_LocalizaClick(lista);
    return lista;
}

// The import's world on a fresh database: companies 1 and 2 (the user TESTE sees 1 only), supplier 100
// on the 218-position layout 5, the supplier codes "00123" and "00124" of products 10 and 11, the
// movement type of company 1's imported boxes, and the user's rights in module 1.
class ImportacaoTest : public testkit::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Application->CreateForm(F_PesquisaGlobal5);
        for (const char* sql : kMundoImportacao) fresh.Exec(sql);
    }
    void TearDown() override {
        LibraryTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
    }

    void NoUpdate(bool denied) {
        fresh.Exec("UPDATE KORVA.DIREITO_USUARIO SET NO_UPDATE = " + std::to_string(denied ? 1 : 0));
    }

    // An import row as the list would have stored it.
    void Importacao(int id, int empresa, const std::string& status, const std::string& romaneio = "NULL",
                    int fornecedor = 100) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO (ID_IMPORTACAO_PRODUTO, CODIGO_EMPRESA, CODIGO_FORNECEDOR, "
            "STATUS, SEQUENCIAL_ROMANEIO, ID_LAYOUT_ARQUIVO_EXP_REC, ORIGEM, USUARIO_CRIACAO) VALUES (" +
            std::to_string(id) + ", " + std::to_string(empresa) + ", " + std::to_string(fornecedor) + ", '" + status +
            "', " + romaneio + ", 5, 'R', 'TESTE')");
    }
    // A stored file of an import with boxes (number, supplier code, net weight).
    void Arquivo(int id_arquivo, int id_importacao, const std::string& nome,
                 std::initializer_list<std::tuple<std::string, int, double>> caixas, int documento = 555) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO (ID_IMPORTACAO_PRODUTO_ARQUIVO, "
            "ID_IMPORTACAO_PRODUTO, NOME_ARQUIVO, ID_LAYOUT_ARQUIVO_EXP_REC) VALUES (" +
            std::to_string(id_arquivo) + ", " + std::to_string(id_importacao) + ", '" + nome + "', 5)");
        for (const auto& [numero, produto, peso] : caixas)
            fresh.Exec(
                "INSERT INTO KORVA_VEN.IMPORTACAO_PRODUTO_ITEM (ID_IMPORTACAO_PRODUTO_ITEM, "
                "ID_IMPORTACAO_PRODUTO_ARQUIVO, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO_LIQUIDO, QUANTIDADE, "
                "NUMERO_DOCUMENTO, SERIE) VALUES (KORVA_VEN.SQ_IMPORTACAO_PRODUTO_ITEM.NEXTVAL, " +
                std::to_string(id_arquivo) + ", '" + numero + "', " + std::to_string(produto) + ", " +
                std::to_string(peso) + ", 1, " + std::to_string(documento) + ", 1)");
    }

    // The list as the receipt order prepares it for the order's import (0: a new one).
    TF_OrdemRecebimentoImportarProduto* Lista(double id_importacao = 0, double empresa = 1) {
        return ListaImportacao(id_importacao, empresa, layout);
    }

    testkit::ScriptedUser user;
    int layout = 5;  // the supplier's layout the order hands over
};

}  // namespace importacao_test
