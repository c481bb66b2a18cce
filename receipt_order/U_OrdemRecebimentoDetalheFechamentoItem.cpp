#include "receipt_order/U_OrdemRecebimentoDetalheFechamentoItem.h"

#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "platform/rtl/strutils.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

namespace {

// Each part's totals: over the order's boxes of the product and destination, and over the product's items
// of the order's return batches. The computed columns are numbers by their casts, so they take the
// display formats as the stored ones do.
constexpr const char* kItens =
    "SELECT /*PRG#7814*/ ROWNUM SEQUENCIA, Y.PESO, Y.QUANTIDADE_PC, CAST(Y.QUANTIDADE_CAIXA AS NUMBER) "
    "QUANTIDADE_CAIXA,\n"
    "       Y.NUMERO_CAIXA, Y.SEQUENCIAL_PRODUTO, Y.CODIGO_DESCRICAO_PRODUTO, Y.ID, Y.ID_RECEPCAO_PRODUTO,\n"
    "       Y.CODIGO_ALMOXARIFADO, Y.SEQUENCIAL_PEDIDO_EXPORTACAO, Y.DATA_VALIDADE, Y.NUMERO_LOTE, Y.DATA_PRODUCAO,\n"
    "       Y.ID_DESTINO_RECEPCAO_PRODUTO, Y.CODIGO_DESTINO, Y.DESCRICAO_DESTINO, Y.ID_GANCHEIRA, Y.SIF,\n"
    "       Y.ETIQUETA_FORNECEDOR, Y.ID_PALLET, Y.SITUACAO_PALLET,\n"
    "       CAST(Y.PESO_TOTAL AS NUMBER) PESO_TOTAL, CAST(Y.QUANTIDADE_PC_TOTAL AS NUMBER) QUANTIDADE_PC_TOTAL,\n"
    "       CAST(Y.QUANTIDADE_CAIXA_TOTAL AS NUMBER) QUANTIDADE_CAIXA_TOTAL,\n"
    "       CAST(CASE WHEN Y.QUANTIDADE_PC_TOTAL = 0 THEN 0 ELSE Y.PESO_TOTAL / Y.QUANTIDADE_PC_TOTAL END AS NUMBER) "
    "PESO_MEDIO_PECA,\n"
    "       CAST(CASE WHEN Y.QUANTIDADE_CAIXA_TOTAL = 0 THEN 0 ELSE Y.PESO_TOTAL / Y.QUANTIDADE_CAIXA_TOTAL END AS "
    "NUMBER) PESO_MEDIO_CAIXA\n"
    "  FROM (SELECT I.PESO, I.QUANTIDADE QUANTIDADE_PC, 1 QUANTIDADE_CAIXA, I.NUMERO_CAIXA, I.SEQUENCIAL_PRODUTO,\n"
    "               P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO_FATURAMENTO CODIGO_DESCRICAO_PRODUTO,\n"
    "               I.ID_ITEM_RECEPCAO_PRODUTO ID, I.ID_RECEPCAO_PRODUTO, I.CODIGO_ALMOXARIFADO,\n"
    "               R.SEQUENCIAL_PEDIDO_EXPORTACAO, I.DATA_VALIDADE, I.NUMERO_LOTE, I.DATA_PRODUCAO,\n"
    "               I.ID_DESTINO_RECEPCAO_PRODUTO, D.CODIGO_DESTINO, D.DESCRICAO DESCRICAO_DESTINO, I.ID_GANCHEIRA,\n"
    "               TO_CHAR(I.SIF) SIF, I.ETIQUETA_FORNECEDOR, I.ID_PALLET, PL.SITUACAO SITUACAO_PALLET,\n"
    "               T.PESO_TOTAL, T.QUANTIDADE_PC_TOTAL, T.QUANTIDADE_CAIXA_TOTAL\n"
    "          FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO I\n"
    "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO\n"
    "          JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
    "          LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D\n"
    "                 ON D.ID_DESTINO_RECEPCAO_PRODUTO = I.ID_DESTINO_RECEPCAO_PRODUTO\n"
    "          LEFT JOIN KORVA_PCP.PALLET PL ON PL.ID_PALLET = I.ID_PALLET\n"
    "         CROSS JOIN (SELECT NVL(SUM(NVL(PESO, 0)), 0) PESO_TOTAL, NVL(SUM(NVL(QUANTIDADE, 0)), 0) "
    "QUANTIDADE_PC_TOTAL,\n"
    "                            COUNT(*) QUANTIDADE_CAIXA_TOTAL\n"
    "                       FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO\n"
    "                      WHERE ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO\n"
    "                        AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "                        AND ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO) T\n"
    "         WHERE I.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO\n"
    "           AND I.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "           AND I.ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO\n"
    "        UNION ALL\n"
    "        SELECT IL.PESO, IL.QUANTIDADE, 1, IL.NUMERO_CAIXA, IL.SEQUENCIAL_PRODUTO,\n"
    "               P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO_FATURAMENTO,\n"
    "               IL.ID_ITEM_LOTE_DEVOLUCAO, L.ID_RECEPCAO_PRODUTO, IL.CODIGO_ALMOXARIFADO,\n"
    "               R.SEQUENCIAL_PEDIDO_EXPORTACAO, IL.DATA_VALIDADE, NULL, IL.DATA_PRODUCAO,\n"
    "               IL.ID_DESTINO_RECEPCAO_PRODUTO, D.CODIGO_DESTINO, D.DESCRICAO, 0,\n"
    "               TO_CHAR(IL.CODIGO_SIF), NULL, IL.ID_PALLET, PL.SITUACAO,\n"
    "               T.PESO_TOTAL, T.QUANTIDADE_PC_TOTAL, T.QUANTIDADE_CAIXA_TOTAL\n"
    "          FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO IL\n"
    "          JOIN KORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_LOTE_DEVOLUCAO = IL.ID_LOTE_DEVOLUCAO\n"
    "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = L.ID_RECEPCAO_PRODUTO\n"
    "          JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IL.SEQUENCIAL_PRODUTO\n"
    "          LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D\n"
    "                 ON D.ID_DESTINO_RECEPCAO_PRODUTO = IL.ID_DESTINO_RECEPCAO_PRODUTO\n"
    "          LEFT JOIN KORVA_PCP.PALLET PL ON PL.ID_PALLET = IL.ID_PALLET\n"
    "         CROSS JOIN (SELECT NVL(SUM(NVL(X.PESO, 0)), 0) PESO_TOTAL, NVL(SUM(NVL(X.QUANTIDADE, 0)), 0) "
    "QUANTIDADE_PC_TOTAL,\n"
    "                            COUNT(*) QUANTIDADE_CAIXA_TOTAL\n"
    "                       FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO X\n"
    "                       JOIN KORVA_VEN.LOTE_DEVOLUCAO XL ON XL.ID_LOTE_DEVOLUCAO = X.ID_LOTE_DEVOLUCAO\n"
    "                      WHERE XL.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO\n"
    "                        AND X.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) T\n"
    "         WHERE L.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO\n"
    "           AND IL.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO) Y\n"
    " ORDER BY CASE WHEN Y.SITUACAO_PALLET = 'I' THEN 0 ELSE 1 END, Y.ID DESC";

}  // namespace

TF_OrdemRecebimentoDetalheFechamentoItem::TF_OrdemRecebimentoDetalheFechamentoItem(TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_DetailGrid5(AOwner) {
    using kit::Make, kit::On, kit::Field;
    SetName("F_OrdemRecebimentoDetalheFechamentoItem");
    Caption = "Detalhe Ordem de Recebimento Produtos Recepcionados";
    // Shown directly to be read: nothing to add, save or change.
    B_Novo->SetVisible(false);
    B_Grava->SetVisible(false);
    Q_Item_Recepcao = kit::Query(*this, "Q_Item_Recepcao", {kItens});
    Q_Item_Recepcao->AfterOpen = On(this, &TF_OrdemRecebimentoDetalheFechamentoItem::Q_Item_RecepcaoAfterOpen);
    DS_Item_Recepcao = kit::Source(*this, "DS_Item_Recepcao", Q_Item_Recepcao);
    DS_Item_Recepcao->AutoEdit = false;
    Q_Parametros = kit::Query(*this, "Q_Parametros",
                              {"SELECT UTILIZA_DATA_VALIDADE_RECEPCAO, UTILIZA_NUMERO_LOTE_RECEPCAO,\n"
                               "       SOLICITA_SIF_COMPRA_PRODUTOS, UTILIZA_LEITURA_ETQ_FORNECEDOR,\n"
                               "       NVL(:TIPO_RECEPCAO, 'C') TIPO_RECEPCAO\n"
                               "  FROM KORVA_VEN.PARAMETROS\n"
                               " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"});
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 25});
    Label1 = kit::Label(*this, "Label1", Panel1, "Produto :", nullptr);
    DBText1 = Field<TDBText>(*this, "DBText1", Panel1, DS_Item_Recepcao, "CODIGO_DESCRICAO_PRODUTO", {.Width = 400});
    cxGrid1 = Make<TcxGrid>(*this, "cxGrid1", this, {.Align = alClient});
    cxGrid1DBTableView1 = Make<TcxGridDBTableView>(*this, "cxGrid1DBTableView1", cxGrid1);
    TcxGridDBTableView* v = cxGrid1DBTableView1;
    v->DataController.DataSource = DS_Item_Recepcao;
    v->OptionsData.Editing = false;
    v->OptionsData.Inserting = false;
    v->OptionsData.Deleting = false;
    v->OptionsView.GroupByBox = false;
    const struct {
        const char *campo, *titulo;
    } kColunas[] = {{"SEQUENCIA", "Seq."},
                    {"NUMERO_CAIXA", "Número Caixa"},
                    {"PESO", "Peso"},
                    {"QUANTIDADE_CAIXA", "Qtd Cx"},
                    {"QUANTIDADE_PC", "Volumes"},
                    {"CODIGO_ALMOXARIFADO", "Almoxarifado"},
                    {"DATA_PRODUCAO", "Data Produção"},
                    {"DATA_VALIDADE", "Data Validade"},
                    {"NUMERO_LOTE", "Número Lote"},
                    {"DESCRICAO_DESTINO", "Destino"},
                    {"SIF", "S.I.F"},
                    {"ETIQUETA_FORNECEDOR", "Etiqueta Fornecedor"},
                    {"ID_PALLET", "Pallet"}};
    for (const auto& c : kColunas) kit::ViewColumn(this, v, c.campo, c.titulo, 90);
    auto coluna = [&](const char* campo) {
        return static_cast<TcxGridDBColumn*>(FindComponent(std::string("cxGrid1DBTableView1") + campo));
    };
    coluna("QUANTIDADE_CAIXA")->Visible = false;
    cxGrid1DBTableView1DATA_VALIDADE = coluna("DATA_VALIDADE");
    cxGrid1DBTableView1NUMERO_LOTE = coluna("NUMERO_LOTE");
    cxGrid1DBTableView1SIF = coluna("SIF");
    cxGrid1DBTableView1ETIQUETA_FORNECEDOR = coluna("ETIQUETA_FORNECEDOR");
    Panel2 = Make<TPanel>(*this, "Panel2", this, {.Align = alBottom, .Height = 60});
    const struct {
        const char *rotulo, *campo;
    } kTotais[] = {{"Quantidade Volume Total :", "QUANTIDADE_PC_TOTAL"},
                   {"Peso Total :", "PESO_TOTAL"},
                   {"Peso Médio Volume :", "PESO_MEDIO_PECA"},
                   {"Quantidade Caixa Total :", "QUANTIDADE_CAIXA_TOTAL"},
                   {"Peso Médio Caixa :", "PESO_MEDIO_CAIXA"}};
    int n = 2;
    for (const auto& t : kTotais) {
        kit::Label(*this, "Label" + std::to_string(n), Panel2, t.rotulo, nullptr);
        Field<TDBText>(*this, "DBText" + std::to_string(n), Panel2, DS_Item_Recepcao, t.campo, {.Width = 100});
        ++n;
    }
}

void TF_OrdemRecebimentoDetalheFechamentoItem::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    auto parametro = [this](const char* coluna) {
        return Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
               Q_Parametros->FieldByName(coluna)->AsInteger() == 1;
    };
    const bool compra = Q_Parametros->Active() && !Q_Parametros->IsEmpty() &&
                        Trim(Q_Parametros->FieldByName("TIPO_RECEPCAO")->AsString()) == "C";
    cxGrid1DBTableView1DATA_VALIDADE->Visible = parametro("UTILIZA_DATA_VALIDADE_RECEPCAO");
    cxGrid1DBTableView1NUMERO_LOTE->Visible = parametro("UTILIZA_NUMERO_LOTE_RECEPCAO");
    cxGrid1DBTableView1SIF->Visible = parametro("SOLICITA_SIF_COMPRA_PRODUTOS") && compra;
    cxGrid1DBTableView1ETIQUETA_FORNECEDOR->Visible = parametro("UTILIZA_LEITURA_ETQ_FORNECEDOR");
}

void TF_OrdemRecebimentoDetalheFechamentoItem::Q_Item_RecepcaoAfterOpen(TDataSet* DataSet) {
    ordem_detalhe::Formatos(DataSet, {"PESO_MEDIO_PECA", "PESO_MEDIO_CAIXA", "PESO", "PESO_TOTAL"},
                            {"QUANTIDADE_PC", "QUANTIDADE_CAIXA", "QUANTIDADE_PC_TOTAL", "QUANTIDADE_CAIXA_TOTAL"});
}
