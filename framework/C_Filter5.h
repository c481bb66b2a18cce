#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"

// Base of parameter dialogs whose OK and Cancel set the modal result, after the exit handler of the
// field being edited has run.
class TFilter5 : public TForm {
    VCL_CLASS(TFilter5)
public:
    explicit TFilter5(TComponent* AOwner);
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;  // OK
    TSpeedButton* SpeedButton1 = nullptr;  // Cancel
    TBevel* Bevel_Panel = nullptr;

    virtual void SpeedButton2Click(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};
