#include "framework/C_Filter5.h"

#include "framework/C_DetailGrid5.h"
#include "framework/C_Form5.h"

TFilter5::TFilter5(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter5");
    Caption = "Filter5";
    KeyPreview = true;

    auto moldura = base_forms::MontaMoldura(*this, this, alTop);
    Panel_ToolBar = moldura.Panel_ToolBar;
    Panel_ToolBar->Height = 37;
    Panel_TopToolBar = moldura.Panel_TopToolBar;
    ToolBar1 = moldura.ToolBar1;

    SpeedButton2 = base_forms::Botao(*this, ToolBar1, "SpeedButton2", "&OK");
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton1 = base_forms::Botao(*this, ToolBar1, "SpeedButton1", "&Cancela");
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Bevel_Panel = base_forms::MontaBevel(*this, Panel_ToolBar);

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
