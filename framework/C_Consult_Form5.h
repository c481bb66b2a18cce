#pragma once

#include "framework/C_Form5.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/dialogs.h"

// Base of read-only consult forms: find, details, print and a hidden chart button; the last three are
// bound by each descendant.
class TF_Consult_Form5 : public TF_Single_Form5 {
    VCL_CLASS(TF_Consult_Form5)
public:
    explicit TF_Consult_Form5(TComponent* AOwner);
    TToolButton* ToolButton1 = nullptr;
    TSpeedButton* B_Localiza = nullptr;
    TSpeedButton* b_detalhe = nullptr;
    TSpeedButton* b_imprime = nullptr;
    TSpeedButton* b_grafico = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;

    virtual void B_LocalizaClick(TObject* Sender);
    // Sorts the grid's query by the clicked column, as the record editors do.
    virtual void CliqueTitulo(TColumn* Column);
};
