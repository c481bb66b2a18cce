#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

// How the Enter key moves on in the framework's forms. Enter is swallowed and the focus goes to the next
// control in tab order; in a TDBGrid it selects the next column (after the last, the first) and goes on to
// the grid. With memos_take_enter a memo keeps the key for its line break. With lenient, nothing happens
// while the form has no active control and a failure to move the focus is ignored.
struct EnterRule {
    bool memos_take_enter = true;
    bool lenient = false;
};
void EnterMovesFocus(TCustomForm& form, char32_t& Key, EnterRule rule = {});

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
