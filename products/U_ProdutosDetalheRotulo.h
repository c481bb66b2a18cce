#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The label registration dialog: edits the current row of the detail form's Q_RegistroRotulo through its
// DS_Registro_Rotulo. Made for one operation and freed afterwards; one registration per company.
class TF_ProdutosDetalhe_Rotulo : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalhe_Rotulo)
public:
    explicit TF_ProdutosDetalhe_Rotulo(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* edtEmpresa = nullptr;
    TSpeedButton* btnEmpresa = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* edtRotulo = nullptr;

    // A row was stored or deleted (and committed) while the dialog lived.
    bool Gravou = false;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    void Grava() override;
    virtual void edtEmpresaExit(TObject* Sender);
    virtual void btnEmpresaClick(TObject* Sender);

private:
    // The save's transaction reached its commit.
    bool FConfirmando = false;
};
