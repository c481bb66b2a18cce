#pragma once

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"

// The sheet editor, used only as the holder of a sheet's item query: Q_Item (cached updates, Upd_Item
// covering every column of the item) with the item's defaults and rules. Its creation makes the item
// dialog, which edits Q_Item; freeing it frees the dialog.
class TF_FichaTecnicaDetalhe : public TF_DetailGrid5 {
    VCL_CLASS(TF_FichaTecnicaDetalhe)
public:
    explicit TF_FichaTecnicaDetalhe(TComponent* AOwner);
    ~TF_FichaTecnicaDetalhe() override;

    TQuery* Q_Item = nullptr;
    TUpdateSQL* Upd_Item = nullptr;
    TDataSource* DSQ_Item = nullptr;

    void FormCreate(TObject* Sender) override;
    virtual void Q_ItemAfterInsert(TDataSet* DataSet);
    virtual void Q_ItemAfterEdit(TDataSet* DataSet);
    virtual void Q_ItemBeforePost(TDataSet* DataSet);

private:
    // The sheet's factor and unit, as the list's main query holds them.
    void CopiaFatorFicha();
};

extern TF_FichaTecnicaDetalhe* F_FichaTecnicaDetalhe;
