#pragma once

#include "framework/C_EntryGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"

// The product families: the holder of the family query and of its editor. Families are completed here,
// never listed: the product's detail form creates this form without showing it and asks it to open the
// editor when the family lacks one of the defaults a new product takes over.
class TF_Familia : public TF_EntryGrid2 {
    VCL_CLASS(TF_Familia)
public:
    explicit TF_Familia(TComponent* AOwner);
    ~TF_Familia() override;

    TQuery* Q_Familia = nullptr;
    TUpdateSQL* Upd_Familia = nullptr;
    TDataSource* DS_Familia = nullptr;

    // Opens the editor on the family when one of its defaults is missing, so the user completes them;
    // does nothing for a family that has them all or does not exist. Errors are ignored: the caller goes on.
    void ValidarAbrirModoEdicao(double codigoFamilia);

    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    virtual void Q_FamiliaBeforePost(TDataSet* DataSet);
};

extern TF_Familia* F_Familia;
