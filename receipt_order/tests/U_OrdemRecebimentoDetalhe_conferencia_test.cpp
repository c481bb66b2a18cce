#include <functional>
#include <string>
#include <vector>

#include "framework/U_Preview.h"
#include "platform/hostapi/presenter.h"
#include "receipt_order/U_OrdemRecebimentoDetalheConsistenciaItem.h"
#include "receipt_order/U_OrdemRecebimentoDetalheFechamentoItem.h"
#include "receipt_order/tests/ordem_fixture.h"

#include <gtest/gtest.h>

namespace {

// Products 1 (kilograms) and 2 (pieces), the expected boxes of document 1234 series 1 and the boxes an
// order read.
class ConferenciaTest : public ordem_test::DetalheTest {
protected:
    void SetUp() override {
        DetalheTest::SetUp();
        ProdutoUnidade(1, "KG");
        ProdutoUnidade(2, "PC");
        ProdutoUnidade(3, "KG");
        fresh.Exec(
            "INSERT INTO KORVA_VEN.DESTINO_RECEPCAO_PRODUTO (ID_DESTINO_RECEPCAO_PRODUTO, CODIGO_DESTINO, DESCRICAO, "
            "TIPO_ESTOQUE, ATIVO, ATUALIZA_ESTOQUE) VALUES (1, 1, 'CAMARA 01', 'C', 1, 1)");
    }
    void ProdutoUnidade(int id, const char* unidade) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
            "CODIGO_UNIDADE_MEDIDA) VALUES (" +
            std::to_string(id) + ", 'P" + std::to_string(id) + "', 'Produto " + std::to_string(id) + "', 'Produto " +
            std::to_string(id) + "', '" + unidade + "')");
    }
    void Lida(int ordem, int id, const std::string& caixa, int produto, double peso, const std::string& quantidade) {
        fresh.Exec(
            "INSERT INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, "
            "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, PESO, QUANTIDADE, FORMA_ENTRADA, ID_DESTINO_RECEPCAO_PRODUTO) "
            "VALUES (" +
            std::to_string(id) + ", " + std::to_string(ordem) + ", " + std::to_string(produto) + ", '" + caixa + "', " +
            std::to_string(peso) + ", " + quantidade + ", 'L', 1)");
    }
    // The rows of a query, each as its columns' texts joined by "|".
    static std::vector<std::string> Linhas(TQuery* q, std::initializer_list<const char*> colunas) {
        std::vector<std::string> out;
        for (q->First(); !q->Eof(); q->Next()) {
            std::string linha;
            for (const char* c : colunas) linha += (linha.empty() ? "" : "|") + q->FieldByName(c)->DisplayText();
            out.push_back(linha);
        }
        return out;
    }
};

TEST_F(ConferenciaTest, TheConsistencyCountsEachReadBoxOnceForAReaderProduct) {
    const int ordem = Ordem();
    Caixa(1, "C1", 1, 10);
    Caixa(2, "C2", 1, 12.5);
    Caixa(3, "C3", 2, 7);
    ItemProgramado(ordem, 1, "L");
    ItemProgramado(ordem, 1, "L");  // programmed twice: its boxes still count once
    ItemProgramado(ordem, 2, "B");  // weighed: its reads are not the reader's
    Lida(ordem, 1, "C1", 1, 10.2, "1");
    Lida(ordem, 2, "C3", 2, 7, "NULL");
    Lida(ordem, 3, "X9", 3, 4, "1");  // read but not programmed
    const int devolucao = Ordem({{"TIPO_RECEPCAO", "'D'"}});
    ItemProgramado(devolucao, 1, "L");
    Lida(devolucao, 4, "C2", 1, 12.5, "1");
    struct Caso {
        const char* nome;
        int ordem;
        std::vector<std::string> linhas;
    };
    const Caso kCasos[] = {
        {"a purchase", ordem, {"P1|22,500|2|10,200|1", "P2|7,000|1|0,000|0"}},
        {"a return shows no reads", devolucao, {"P1|22,500|2|0,000|0", "P2|7,000|1|0,000|0"}},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        NoDetalhe(c.ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.b_modifica->Click();
            EXPECT_EQ(Linhas(d.Q_ConsistenciaLeitura,
                             {"CODIGO_PRODUTO", "PESO_CONS", "QUANTIDADE_CONS", "PESO_REC", "QUANTIDADE_REC"}),
                      c.linhas);
        });
    }

    // The per-box dialog: every expected box of the product, the unread one with empty reads, and the sums
    // and the box count in the footer.
    std::vector<std::string> caixas, rodape;
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        d.Q_ConsistenciaLeitura->First();
        user.In("F_OrdemRecebimentoDetalheConsistenciaItem").Do("reads", [&](TCustomForm& f) {
            auto& dialogo = static_cast<TF_OrdemRecebimentoDetalheConsistenciaItem&>(f);
            caixas = Linhas(dialogo.Q_Item_Recepcao, {"DESCRICAO_PRODUTO", "NUMERO_CAIXA", "PESO_CONSISTENCIA",
                                                      "QUANTIDADE", "PESO_RECEPCAO", "QUANTIDADE_RECEPCAO"});
            hostapi::ControlView view;
            dialogo.cxGrid1->Describe(view);
            rodape = view.footer;
            f.Close();
        });
        d.btnDetalhesConsistenciaLeitura->Click();
    });
    EXPECT_EQ(caixas,
              (std::vector<std::string>{"P1 - Produto 1|C1|10,000|1|10,200|1", "P1 - Produto 1|C2|12,500|1||"}));
    EXPECT_EQ(rodape, (std::vector<std::string>{"2", "22,500", "2", "10,200", "1"}));
}

TEST_F(ConferenciaTest, TheClosingCheckSumsProgrammedAgainstReceived) {
    const int ordem = Ordem();
    Caixa(1, "C1", 1, 10);
    Caixa(2, "C2", 2, 7);
    ItemProgramado(ordem, 1, "L", 1);
    ItemProgramado(ordem, 2, "L", 1);
    Lida(ordem, 1, "C1", 1, 10.2, "2");
    Lida(ordem, 2, "C2", 2, 9, "1");
    Lida(ordem, 3, "C3", 2, 6, "NULL");
    // Box C2 of pieces has three live entry batches (and one shipped, one cancelled); C3 has none: one volume.
    for (const auto& [id, expedido, cancelado] :
         std::vector<std::tuple<int, int, int>>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 1, 0}, {5, 0, 1}})
        fresh.Exec(
            "INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_RECEPCAO_PRODUTO, EXPEDIDO, CANCELADO) "
            "VALUES (" +
            std::to_string(id) + ", 2, " + std::to_string(expedido) + ", " + std::to_string(cancelado) + ")");
    std::vector<std::string> linhas, caixas, totais, rotulos;
    bool validade_visivel = true;
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        d.PageControl1->SetActivePage(d.TbSConsultaFechamento);
        d.PageControl1Change(d.PageControl1);
        linhas = Linhas(d.Q_ConferenciaFechamento,
                        {"CODIGO_PRODUTO", "DESCRICAO_FORMA_ENTRADA", "DESCRICAO_DESTINO", "PESO_PROGRAMADO",
                         "QUANTIDADE_PROGRAMADA", "PESO", "QUANTIDADE", "PESO_ITEM", "UNIDADE"});
        ASSERT_TRUE(d.Q_ConferenciaFechamento->Locate("SEQUENCIAL_PRODUTO", 2));
        user.In("F_OrdemRecebimentoDetalheFechamentoItem").Do("reads", [&](TCustomForm& f) {
            auto& dialogo = static_cast<TF_OrdemRecebimentoDetalheFechamentoItem&>(f);
            caixas = Linhas(dialogo.Q_Item_Recepcao, {"SEQUENCIA", "NUMERO_CAIXA", "PESO", "QUANTIDADE_PC"});
            totais = Linhas(dialogo.Q_Item_Recepcao, {"QUANTIDADE_PC_TOTAL", "PESO_TOTAL", "PESO_MEDIO_PECA",
                                                      "QUANTIDADE_CAIXA_TOTAL", "PESO_MEDIO_CAIXA"});
            validade_visivel = dialogo.cxGrid1DBTableView1DATA_VALIDADE->Visible;
            for (int n = 2; n <= 6; ++n)
                rotulos.push_back(static_cast<TLabel*>(f.FindComponent("DBText" + std::to_string(n)))->Caption);
            f.Close();
        });
        d.Btn_DetalheRecepcao->Click();
    });
    // Programmed from the document's boxes; received weight and volumes with the weight per volume summed.
    EXPECT_EQ(linhas, (std::vector<std::string>{"P1|Leitor|CAMARA 01|10,000|1|10,200|2|5,100|KG",
                                                "P2|Leitor|CAMARA 01|7,000|1|15,000|4|9,000|PC"}));
    // Numbered as read, then listed newest first.
    EXPECT_EQ(caixas, (std::vector<std::string>{"2|C3|6,000|", "1|C2|9,000|1"}));
    // Each row carries its part's totals and averages, formatted as the bottom panel shows them.
    EXPECT_EQ(totais, (std::vector<std::string>{"1|15,000|15,000|2|7,500", "1|15,000|15,000|2|7,500"}));
    EXPECT_EQ(rotulos, (std::vector<std::string>{"1", "15,000", "15,000", "2", "7,500"}));
    EXPECT_FALSE(validade_visivel) << "the validity column follows its parameter";
}

TEST_F(ConferenciaTest, TheClosingDialogsColumnsFollowTheParameters) {
    struct Caso {
        const char* nome;
        const char* parametro;
        const char* tipo;
        TcxGridDBColumn* TF_OrdemRecebimentoDetalheFechamentoItem::*coluna;
        bool visivel;
    };
    using F = TF_OrdemRecebimentoDetalheFechamentoItem;
    const Caso kCasos[] = {
        {"validity", "UTILIZA_DATA_VALIDADE_RECEPCAO", "C", &F::cxGrid1DBTableView1DATA_VALIDADE, true},
        {"batch number", "UTILIZA_NUMERO_LOTE_RECEPCAO", "C", &F::cxGrid1DBTableView1NUMERO_LOTE, true},
        {"SIF on a purchase", "SOLICITA_SIF_COMPRA_PRODUTOS", "C", &F::cxGrid1DBTableView1SIF, true},
        {"SIF not on a transfer", "SOLICITA_SIF_COMPRA_PRODUTOS", "E", &F::cxGrid1DBTableView1SIF, false},
        {"supplier label", "UTILIZA_LEITURA_ETQ_FORNECEDOR", "C", &F::cxGrid1DBTableView1ETIQUETA_FORNECEDOR, true},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        Parametro(c.parametro, 1);
        const int ordem = Ordem({{"TIPO_RECEPCAO", std::string("'") + c.tipo + "'"}});
        ItemProgramado(ordem, 1, "L", 1);
        bool visivel = !c.visivel;
        NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
            d.PageControl1->SetActivePage(d.TbSConsultaFechamento);
            d.PageControl1Change(d.PageControl1);
            user.In("F_OrdemRecebimentoDetalheFechamentoItem").Do("reads", [&](TCustomForm& f) {
                visivel = (static_cast<F&>(f).*c.coluna)->Visible;
                f.Close();
            });
            d.Btn_DetalheRecepcao->Click();
        });
        EXPECT_EQ(visivel, c.visivel);
        Parametro(c.parametro, 0);
    }
}

TEST_F(ConferenciaTest, ThePreReceiptSheetListsTheProgrammedProducts) {
    fresh.Exec(
        "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, ID_ENTIDADE) "
        "VALUES (7, 'Transportes Rodovia', 1)");
    const int ordem = Ordem({{"SEQUENCIAL_TRANSPORTADORA", "7"}, {"PLACA_VEICULO", "'ABC1D23'"}});
    ItemProgramado(ordem, 1, "L");
    ItemProgramado(ordem, 2, "L");
    std::string texto;
    int paginas = 0;
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        user.In("F_Preview").Do("reads the page", [&](TCustomForm& f) {
            const report::Document& doc = static_cast<TF_Preview&>(f).ppViewer1->Document();
            paginas = doc.PageCount();
            for (int i = 0; i < doc.PageCount(); ++i)
                for (const auto& item : doc.Pages[i].Items)
                    if (item.ItemKind == report::DrawItem::Text) texto += doc.ItemText(item, i) + "\n";
            f.Close();
        });
        d.B_PreRecebimento->Click();
    });
    for (const std::string& parte : std::vector<std::string>{"Pré-Recebimento",
                                                             "Ordem Recebimento:",
                                                             std::to_string(ordem),
                                                             "Remetente:",
                                                             "100 - Fornecedor Modelo S.A.",
                                                             "Documento:",
                                                             "1234 - 1",
                                                             "Transportadora:",
                                                             "7 - Transportes Rodovia",
                                                             "Placa:",
                                                             "ABC1D23",
                                                             "Produto",
                                                             "Descrição",
                                                             "Quantidade",
                                                             "Temperatura",
                                                             "P1",
                                                             "Produto 1",
                                                             "P2",
                                                             "Produto 2",
                                                             "Usuário: TESTE",
                                                             "Emissão:",
                                                             "Página 1 de 1"})
        EXPECT_NE(texto.find(parte), std::string::npos) << parte << "\n" << texto;
    EXPECT_EQ(paginas, 1);
}

TEST_F(ConferenciaTest, APreReceiptFailureIsWarnedAndNothingElse) {
    const int ordem = Ordem();
    NoDetalhe(ordem, [&](TF_OrdemRecebimento&, TF_OrdemRecebimentoDetalhe& d) {
        d.Q_Relatorio->SQL().SetText("SELECT * FROM KORVA_VEN.NAO_EXISTE WHERE 1 = :id_recepcao_produto");
        user.Answer(mrOk);
        d.B_PreRecebimento->Click();
    });
    const auto textos = user.MessageTexts();
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_EQ(textos[0].rfind("Falha na geração do Relatório. (", 0), 0u) << textos[0];
    EXPECT_EQ(textos[0].substr(textos[0].size() - 2), ").");
}

}  // namespace
