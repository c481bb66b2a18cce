#pragma once

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimentoDetalhe;

// The boxes an order received of one product and destination, and the product's return-batch items, each
// part with its own totals and averages; shown read-only, its columns chosen by the reception parameters.
class TF_OrdemRecebimentoDetalheFechamentoItem : public TF_DetailGrid5 {
    VCL_CLASS(TF_OrdemRecebimentoDetalheFechamentoItem)
public:
    explicit TF_OrdemRecebimentoDetalheFechamentoItem(TF_OrdemRecebimentoDetalhe* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBText* DBText1 = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1DATA_VALIDADE = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1NUMERO_LOTE = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1SIF = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1ETIQUETA_FORNECEDOR = nullptr;
    TPanel* Panel2 = nullptr;
    TQuery* Q_Item_Recepcao = nullptr;
    TDataSource* DS_Item_Recepcao = nullptr;
    TQuery* Q_Parametros = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void Q_Item_RecepcaoAfterOpen(TDataSet* DataSet);
};
