#pragma once

#include "framework/C_Form5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimentoDetalhe;

// The boxes one product expects from the supplier's file for the order's document, each beside the box
// read with that number (empty when not read yet), with the sums and the count of boxes in the footer.
class TF_OrdemRecebimentoDetalheConsistenciaItem : public TF_Single_Form5 {
    VCL_CLASS(TF_OrdemRecebimentoDetalheConsistenciaItem)
public:
    explicit TF_OrdemRecebimentoDetalheConsistenciaItem(TF_OrdemRecebimentoDetalhe* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBText* DBText1 = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBBandedTableView* cxGrid1DBBandedTableView1 = nullptr;
    TQuery* Q_Item_Recepcao = nullptr;
    TDataSource* DS_Item_Recepcao = nullptr;

    virtual void Q_Item_RecepcaoAfterOpen(TDataSet* DataSet);
    void B_SairClick(TObject* Sender) override;
};
