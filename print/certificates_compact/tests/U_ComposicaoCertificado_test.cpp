#include "print/certificates_compact/U_ComposicaoCertificado.h"

#include <string>
#include <vector>

#include "testkit/certificate_form.h"
#include "testkit/host_fixture.h"

#include <gtest/gtest.h>

namespace {

// Order 7 on load 80 (vehicle 5): invoice 3001 to client 1 with product 5 (10, 100 kg) and product 6
// (5, 50 kg), invoice 3002 to client 2 with product 5 (4, 40 kg); product 5 has the components
// "DIANTEIRO" 60 % and "TRASEIRO" 40 %, product 6 none and no certificate description.
class ComposicaoTest : public testkit::HostDatabaseTest {
protected:
    void SetUp() override {
        HostDatabaseTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF, ENDERECO, NUMERO) "
                 "VALUES (1, 'FRIGORIFICO', 99, 'CHAPECO', 'SC', 'RUA A', '1')",
                 "INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) "
                 "VALUES (1, 'ALFA', 'CURITIBA', 'PR', 'AV B', '2')",
                 "INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CIDADE, UF, ENDERECO, NUMERO) "
                 "VALUES (2, 'BETA', 'JOINVILLE', 'SC', 'RUA C', '3')",
                 "INSERT INTO KORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, DESCRICAO) VALUES (5, 'CAMINHAO BAU')",
                 "INSERT INTO KORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, DATA_SAIDA, CODIGO_VEICULO, PLACA_VEICULO, "
                 "NUMERO_LACRE) VALUES (80, TO_DATE('05/03/2024 14:30', 'DD/MM/YYYY HH24:MI'), 5, 'ABC1D23', 'L-7')",
                 "INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, OBSERVACAO_CERTIFICADO, "
                 "SEQUENCIAL_ROMANEIO) VALUES (7, 1, 'PEDIDO 7', 80)",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_CERTIFICADO, "
                 "ESPECIE_VOLUME, SIF) VALUES (5, '500', 'MEIA CARCACA', 'PECA', '1234')",
                 "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO_FATURAMENTO, "
                 "ESPECIE_VOLUME, SIF) VALUES (6, '600', 'MIUDOS', 'CAIXA', '1234')",
                 "INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, "
                 "DESCRICAO, PERCENTUAL) VALUES (1, 5, 'TRASEIRO', 40)",
                 "INSERT INTO KORVA_VEN.COMPOSICAO_CERTIFICADO (ID_COMPOSICAO_CERTIFICADO, SEQUENCIAL_PRODUTO, "
                 "DESCRICAO, PERCENTUAL) VALUES (2, 5, 'DIANTEIRO', 60)",
                 "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, "
                 "CODIGO_CLIENTE, SITUACAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, MARCA, DATA_EMISSAO) "
                 "VALUES (31, 7, 3001, 1, 'G', 1, 80, 'MODELO', TO_DATE('05/03/2024', 'DD/MM/YYYY'))",
                 "INSERT INTO KORVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO, NOTA_SAIDA, "
                 "CODIGO_CLIENTE, SITUACAO, CODIGO_EMPRESA, SEQUENCIAL_ROMANEIO, MARCA, DATA_EMISSAO) "
                 "VALUES (32, 7, 3002, 2, 'I', 1, 80, NULL, TO_DATE('05/03/2024', 'DD/MM/YYYY'))",
                 "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (1, 31, 5, 10, 100)",
                 "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (2, 31, 6, 5, 50)",
                 "INSERT INTO KORVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                 "SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES (3, 32, 5, 4, 40)",
                 "INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 7)",
             })
            fresh.Session().Execute(sql);
    }

    // The rows of the variant, each the given columns joined by ";", rows by "|".
    std::string Linhas(VarianteComposicao v, const std::vector<std::string>& colunas) {
        auto st = fresh.Session().Prepare(SqlComposicao(v));
        st->Open();
        std::string out;
        auto indice = [&](const std::string& nome) {
            for (int i = 0; i < st->ColumnCount(); ++i)
                if (st->Column(i).Name == nome) return i;
            ADD_FAILURE() << "no column " << nome;
            return 0;
        };
        for (bool primeira = true; st->Next(); primeira = false) {
            if (!primeira) out += "|";
            for (size_t i = 0; i < colunas.size(); ++i) out += (i ? ";" : "") + st->Get(indice(colunas[i])).ToString();
        }
        return out;
    }
};

TEST_F(ComposicaoTest, PerInvoiceSplitsEachProductIntoItsComponents) {
    EXPECT_EQ(Linhas(VarianteComposicao::PorNota, {"NOTAS", "DESCRICAO", "PESO", "QUANTIDADE", "CONSIGNATARIO"}),
              "3001;DIANTEIRO;60;10;ALFA|3001;TRASEIRO;40;10;ALFA|3001;MIUDOS;50;5;ALFA|"
              "3002;DIANTEIRO;24;4;BETA|3002;TRASEIRO;16;4;BETA");
    EXPECT_EQ(Linhas(VarianteComposicao::PorNota,
                     {"DESTINO", "MEIO_TRANSPORTE", "HORA_LACRE", "NUMERO_LACRE", "SIF", "PONTO_EMBARQUE", "REMETENTE",
                      "QUANTIDADE_TOTAL", "PESO_TOTAL", "NATUREZA_VOLUME"})
                  .substr(0, 93),
              "CURITIBA - PR;CAMINHAO BAU PLACA: ABC1D23;14:30;L-7;1234;CHAPECO - SC;FRIGORIFICO;5;190;PECA|");
    EXPECT_EQ(Linhas(VarianteComposicao::PorNotaObservacao, {"NOTAS", "QTDE_ITEM_NOTA", "OBSERVACAO_CERTIFICADO"}),
              "3001;3;PEDIDO 7|3001;3;PEDIDO 7|3001;3;PEDIDO 7|3002;2;PEDIDO 7|3002;2;PEDIDO 7");
}

TEST_F(ComposicaoTest, WholeDocumentJoinsTheInvoicesOfAProduct) {
    EXPECT_EQ(Linhas(VarianteComposicao::Documento,
                     {"NOTAS", "DESCRICAO", "PESO", "QUANTIDADE", "CONSIGNATARIO", "DESTINO", "SIF", "MARCA"}),
              "3001 a 3002;DIANTEIRO;84;14;DIVERSOS;DIVERSOS;99;MODELO|"
              "3001 a 3002;TRASEIRO;56;14;DIVERSOS;DIVERSOS;99;MODELO|"
              "3001 a 3002;MIUDOS;50;5;ALFA;CURITIBA - PR;99;MODELO");
    fresh.Session().Execute("DELETE FROM KORVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 32");
    EXPECT_EQ(Linhas(VarianteComposicao::Documento, {"NOTAS"}), "3001|3001|3001");
}

// Factor 2 doubles a component's quantity; a percentage of 0 or null carries the whole weight; a product
// weighing 0 gives 0 on every component; invoices of another state are left out.
TEST_F(ComposicaoTest, FactorsPercentagesAndWeightZero) {
    auto& s = fresh.Session();
    s.Execute("UPDATE KORVA_VEN.COMPOSICAO_CERTIFICADO SET QUANTIDADE = 2 WHERE DESCRICAO = 'DIANTEIRO'");
    s.Execute("UPDATE KORVA_VEN.COMPOSICAO_CERTIFICADO SET PERCENTUAL = NULL WHERE DESCRICAO = 'TRASEIRO'");
    s.Execute("UPDATE KORVA_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_NOTA_SAIDA = 32");
    EXPECT_EQ(Linhas(VarianteComposicao::PorNota, {"DESCRICAO", "PESO", "QUANTIDADE"}),
              "DIANTEIRO;60;20|TRASEIRO;100;10|MIUDOS;50;5");
    s.Execute("UPDATE KORVA_VEN.ITEM_SAIDA_PRODUTO SET PESO = 0 WHERE SEQUENCIAL_PRODUTO = 5");
    EXPECT_EQ(Linhas(VarianteComposicao::PorNota, {"DESCRICAO", "PESO"}), "DIANTEIRO;0|TRASEIRO;0|MIUDOS;50");
}

// A dataset that tells what was done to it.
class Registro final : public hostapi::FormDataset {
public:
    std::string Passos;
    void First() override { Passos += "first;"; }
    void Next() override {}
    bool Eof() const override { return true; }
    bool IsEmpty() const override { return true; }
    std::string AsString(std::string_view) const override { return ""; }
    int AsInteger(std::string_view) const override { return 0; }
    double AsFloat(std::string_view) const override { return 0; }
    double AsDateTime(std::string_view) const override { return 0; }
    void Close() override { Passos += "close;"; }
    void SetSQL(std::string_view text) override {
        Passos += std::string(text) == SqlComposicao(VarianteComposicao::Documento) ? "sql;" : "other;";
    }
    void Open() override { Passos += "open;"; }
};

TEST_F(ComposicaoTest, TheDunmarisGuideReopensItsItemsOnTheWholeDocument) {
    Registro itens;
    ReabreItensGuiaDunmaris(itens);
    EXPECT_EQ(itens.Passos, "close;sql;open;first;");
}

// Key 0 holds exactly the orders selected, each once; the orders dataset is back on its row.
TEST_F(ComposicaoTest, TheKeyListIsRefilledFromTheGridSelection) {
    testkit::certificado::Form form;
    form.Pedidos.Data = {{{"SEQUENCIAL_PEDIDO", "7"}}, {{"SEQUENCIAL_PEDIDO", "8"}}, {{"SEQUENCIAL_PEDIDO", "9"}}};
    form.Pedidos.First();
    form.Pedidos.Next();
    form.Grade.Dataset = &form.Pedidos;
    form.Grade.Selected = {2, 0, 2};
    fresh.Session().Execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 8)");
    fresh.Session().Execute("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 8)");
    RecarregaPedidosSelecionados(form);
    EXPECT_EQ(Rows("SELECT CHAVE || ':' || NUMERO FROM KORVA.CLAUSULA_IN ORDER BY CHAVE, NUMERO"), "0:7|0:9|1:8");
    EXPECT_EQ(form.Pedidos.AsString("SEQUENCIAL_PEDIDO"), "8");
}

}  // namespace
