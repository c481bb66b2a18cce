#include "framework/C_Filter.h"

#include "framework/C_DetailGrid5.h"
#include "framework/C_Form5.h"

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter");
    Caption = "Filter";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    KeyPreview = true;

    auto moldura = base_forms::MontaMoldura(*this, this, alTop);
    Panel_ToolBar = moldura.Panel_ToolBar;
    Panel_ToolBar->Height = 37;
    Panel_TopToolBar = moldura.Panel_TopToolBar;
    ToolBar1 = moldura.ToolBar1;

    B_OK = base_forms::Botao(*this, ToolBar1, "B_OK", "&OK");
    B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    B_Cancela = base_forms::Botao(*this, ToolBar1, "B_Cancela", "&Cancela");
    B_Cancela->OnClick = [this](TObject* s) { B_CancelaClick(s); };
    Bevel_Panel = base_forms::MontaBevel(*this, Panel_ToolBar);

    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// Closing a modal form makes its result Cancel; a descendant's OK handler sets OK after calling this.
void TFilter::B_OKClick(TObject*) { Close(); }

void TFilter::B_CancelaClick(TObject*) { Close(); }

void TFilter::FormKeyPress(TObject*, char32_t& Key) { EnterMovesFocus(*this, Key); }
