#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

// Base of small parameter dialogs whose OK and Cancel simply close the form; a descendant validates in
// its own OK handler, calls this one and then sets the modal result to OK.
class TFilter : public TForm {
    VCL_CLASS(TFilter)
public:
    explicit TFilter(TComponent* AOwner);
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TBevel* Bevel_Panel = nullptr;

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};
