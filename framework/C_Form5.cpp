/*
 * Builds the common frame of single dialogs and, on top of it, a closable form with keyboard
 * handling. The base constructor lays out the toolbar strip first, and the derived one then adds
 * its close button to that strip. Button, menu and Esc all end in B_SairClick.
 */
#include "framework/C_Form5.h"

#include "framework/kit/toolbar.h"

TF_Global_Form5::TF_Global_Form5(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Global_Form5");
    Caption = "<Inserir um Título>";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    Font.Name = "MS Sans Serif";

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
    ToolBar1->ButtonWidth = 70;
    ToolBar1->ButtonHeight = 26;
    ToolBar1->Color = clWhite;
    ToolBar1->Flat = false;
    ToolBar1->ShowCaptions = true;

    Panel_Separator_1 = Own<TPanel>("Panel_Separator_1", Panel_ToolBar);
    Panel_Separator_1->Align = alLeft;
    Panel_Separator_1->Color = clWhite;
    Panel_Separator_1->BevelOuter = bvNone;

    Bevel_Panel = Own<TBevel>("Bevel_Panel", Panel_ToolBar);
    Bevel_Panel->Align = alBottom;
    Bevel_Panel->Shape = bsBottomLine;
}

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    SetName("F_Single_Form5");
    BorderStyle = bsSizeable;
    // Without key preview the focused control would get the keys first and FormKeyPress would not
    // see Enter.
    KeyPreview = true;

    B_Sair = Own<TSpeedButton>("B_Sair", ToolBar1);
    B_Sair->Caption = "&Sair";
    B_Sair->Hint = "Fechar a tela";
    B_Sair->ShowHint = true;
    B_Sair->OnClick = [this](TObject* s) { B_SairClick(s); };

    PopupMenu3 = Own<TPopupMenu>("PopupMenu3");
    Sair1 = Own<TMenuItem>("Sair1", PopupMenu3);
    Sair1->Caption = "&Sair";
    Sair1->ShortCut = TextToShortCut("Esc");
    Sair1->OnClick = [this](TObject* s) { Sair1Click(s); };
    // The menu must belong to the form for its Esc shortcut to work there.
    PopupMenu = PopupMenu3;

    // The events call virtual methods and fire after construction, so a descendant only needs to
    // override them.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TF_Single_Form5::FormCreate(TObject*) {
    Application->ProcessMessages();
}

void TF_Single_Form5::FormShow(TObject*) {}

void TF_Single_Form5::FormDestroy(TObject*) {}

void TF_Single_Form5::B_SairClick(TObject*) {
    Close();
}

// Goes through the button rather than calling Close, so whatever a descendant binds to B_Sair also
// runs for Esc.
void TF_Single_Form5::Sair1Click(TObject*) {
    B_Sair->Click();
}

void TF_Single_Form5::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key);
}
