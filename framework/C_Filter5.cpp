#include "framework/C_Filter5.h"

#include "framework/C_Form5.h"

TFilter5::TFilter5(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter5");
    Caption = "Filter5";
    KeyPreview = true;

    Panel_ToolBar = Own<TPanel>("Panel_ToolBar", this);
    Panel_ToolBar->Align = alTop;
    Panel_ToolBar->Color = clWhite;
    Panel_ToolBar->Height = 37;
    Panel_ToolBar->BevelOuter = bvNone;

    Panel_TopToolBar = Own<TPanel>("Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->Align = alTop;
    Panel_TopToolBar->Color = clWhite;
    Panel_TopToolBar->Height = 5;
    Panel_TopToolBar->BevelOuter = bvNone;

    ToolBar1 = Own<TToolBar>("ToolBar1", Panel_ToolBar);
    ToolBar1->Color = clWhite;
    ToolBar1->ShowCaptions = true;

    SpeedButton2 = Own<TSpeedButton>("SpeedButton2", ToolBar1);
    SpeedButton2->Caption = "&OK";
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };

    SpeedButton1 = Own<TSpeedButton>("SpeedButton1", ToolBar1);
    SpeedButton1->Caption = "&Cancela";
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };

    Bevel_Panel = Own<TBevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;

    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter5::SpeedButton2Click(TObject*) {
    SetActiveControl(nullptr);
    ModalResult = mrOk;
}

void TFilter5::SpeedButton1Click(TObject*) {
    SetActiveControl(nullptr);
    ModalResult = mrCancel;
}

// Here a memo does not keep Enter: every field of a parameter dialog moves on.
void TFilter5::FormKeyPress(TObject*, char32_t& Key) {
    EnterMovesFocus(*this, Key, EnterRule{.memos_take_enter = false, .lenient = true});
}
