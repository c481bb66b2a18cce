#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

// The frame of single dialogs: a white toolbar strip at the top; no behaviour of its own.
class TF_Global_Form5 : public TForm {
    VCL_CLASS(TF_Global_Form5)
public:
    explicit TF_Global_Form5(TComponent* AOwner);
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TPanel* Panel_Separator_1 = nullptr;
    TBevel* Bevel_Panel = nullptr;
};

// Base of single dialogs and tool forms: a close button, Esc closes, Enter moves to the next control.
class TF_Single_Form5 : public TF_Global_Form5 {
    VCL_CLASS(TF_Single_Form5)
public:
    explicit TF_Single_Form5(TComponent* AOwner);
    TSpeedButton* B_Sair = nullptr;
    TPopupMenu* PopupMenu3 = nullptr;
    TMenuItem* Sair1 = nullptr;

    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};
