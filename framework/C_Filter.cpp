#include "framework/C_Filter.h"

#include "framework/C_Form5.h"

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter");
    Caption = "Filter";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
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

    B_OK = Own<TSpeedButton>("B_OK", ToolBar1);
    B_OK->Caption = "&OK";
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };

    B_Cancela = Own<TSpeedButton>("B_Cancela", ToolBar1);
    B_Cancela->Caption = "&Cancela";
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };

    Bevel_Panel = Own<TBevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;

    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// Closing a modal form makes its result Cancel; a descendant's OK handler sets OK after calling this.
void TFilter::B_OKClick(TObject*) { Close(); }

void TFilter::B_CancelaClick(TObject*) { Close(); }

void TFilter::FormKeyPress(TObject*, char32_t& Key) { EnterMovesFocus(*this, Key); }
