#include "receipt_order/U_OrdemRecebimentoDetalheConsistenciaItem.h"

#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

TF_OrdemRecebimentoDetalheConsistenciaItem::TF_OrdemRecebimentoDetalheConsistenciaItem(
    TF_OrdemRecebimentoDetalhe* AOwner)
    : TF_Single_Form5(AOwner) {
    using kit::Make, kit::On, kit::Field;
    SetName("F_OrdemRecebimentoDetalheConsistenciaItem");
    Caption = "Detalhe Ordem de Recebimento Consistência Leitura";
    Q_Item_Recepcao =
        kit::Query(*this, "Q_Item_Recepcao",
                   {"SELECT /*PRG#7813*/ C.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
                    "       P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO_FATURAMENTO DESCRICAO_PRODUTO,\n"
                    "       C.NUMERO_CAIXA, NVL(C.QUANTIDADE, 1) QUANTIDADE, NVL(C.PESO, 0) PESO_CONSISTENCIA,\n"
                    "       I.QUANTIDADE QUANTIDADE_RECEPCAO, I.PESO PESO_RECEPCAO\n"
                    "  FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO C\n"
                    "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO\n"
                    "  LEFT JOIN KORVA_VEN.ITEM_RECEPCAO_PRODUTO I ON I.NUMERO_CAIXA = C.NUMERO_CAIXA\n"
                    "       AND I.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO\n"
                    " WHERE C.NUMERO_DOCUMENTO = :numero_documento\n"
                    "   AND C.SERIE = :serie\n"
                    "   AND C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
                    " ORDER BY C.NUMERO_CAIXA"});
    Q_Item_Recepcao->AfterOpen = On(this, &TF_OrdemRecebimentoDetalheConsistenciaItem::Q_Item_RecepcaoAfterOpen);
    DS_Item_Recepcao = kit::Source(*this, "DS_Item_Recepcao", Q_Item_Recepcao);
    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 25});
    Label1 = kit::Label(*this, "Label1", Panel1, "Produto :", nullptr);
    DBText1 = Field<TDBText>(*this, "DBText1", Panel1, DS_Item_Recepcao, "DESCRICAO_PRODUTO", {.Width = 400});
    cxGrid1DBBandedTableView1 =
        ordem_detalhe::GradeBandas(*this, "cxGrid1", "cxGrid1DBBandedTableView1", this, DS_Item_Recepcao,
                                   {"Número Caixa", "Etiquetas Esperadas", "Leituras"},
                                   {{"NUMERO_CAIXA", "Número Caixa", 0},
                                    {"PESO_CONSISTENCIA", "Peso", 1},
                                    {"QUANTIDADE", "Volumes", 1},
                                    {"PESO_RECEPCAO", "Peso", 2},
                                    {"QUANTIDADE_RECEPCAO", "Volumes", 2}});
    cxGrid1 = static_cast<TcxGrid*>(FindComponent("cxGrid1"));
    TcxGridDBBandedTableView* v = cxGrid1DBBandedTableView1;
    v->OptionsView.Footer = true;
    auto& somas = v->DataController.Summary.FooterSummaryItems;
    somas.push_back({skCount, v->Columns(0), "", "###,###,##0"});
    for (int i : {1, 3}) somas.push_back({skSum, v->Columns(i), "", "###,###,##0.000"});
    for (int i : {2, 4}) somas.push_back({skSum, v->Columns(i), "", "###,###,##0"});
}

void TF_OrdemRecebimentoDetalheConsistenciaItem::Q_Item_RecepcaoAfterOpen(TDataSet* DataSet) {
    ordem_detalhe::Formatos(DataSet, {"PESO_CONSISTENCIA", "PESO_RECEPCAO"}, {"QUANTIDADE_RECEPCAO", "QUANTIDADE"});
}

void TF_OrdemRecebimentoDetalheConsistenciaItem::B_SairClick(TObject* Sender) {
    TF_Single_Form5::B_SairClick(Sender);
    Close();
}
