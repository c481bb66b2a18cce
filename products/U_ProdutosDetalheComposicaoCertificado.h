#pragma once

#include "framework/C_DetailGrid2.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The certificate-composition row dialog: edits the current row of the detail form's certificate
// composition query, through the detail form's data source over that query. It keeps the row's share as
// it was when shown, which the detail form's check of the total takes out of the stored sum on a change.
class TF_ProdutosDetalheComposicaoCertificado : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalheComposicaoCertificado)
public:
    explicit TF_ProdutosDetalheComposicaoCertificado(TComponent* AOwner);
    ~TF_ProdutosDetalheComposicaoCertificado() override;

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdit3 = nullptr;

    // The row's PERCENTUAL when the dialog was shown; 0 for a new row.
    double porcentagem_anterior = 0;

    void FormShow(TObject* Sender) override;
};

extern TF_ProdutosDetalheComposicaoCertificado* F_ProdutosDetalheComposicaoCertificado;
