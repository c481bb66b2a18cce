#include "framework/C_Filter.h"

#include "framework/kit/toolbar.h"

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter");
    Caption = "Filter";
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    KeyPreview = true;

    kit::BuildDialogToolbar(*this, &TFilter::B_OK, "B_OK", &TFilter::B_OKClick, &TFilter::B_Cancela, "B_Cancela",
                            &TFilter::B_CancelaClick);

    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

// Closing a modal form makes its result Cancel; a descendant's OK handler sets OK after calling this.
void TFilter::B_OKClick(TObject*) {
    Close();
}

void TFilter::B_CancelaClick(TObject*) {
    Close();
}

void TFilter::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key);
}
