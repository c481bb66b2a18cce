/*
 * Ends a modal parameter dialog with mrOk or mrCancel and lets Enter move between its fields.
 */
#include "framework/C_Filter5.h"

#include "framework/kit/toolbar.h"

TFilter5::TFilter5(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter5");
    Caption = "Filter5";
    KeyPreview = true;

    kit::BuildDialogToolbar(*this, &TFilter5::SpeedButton2, "SpeedButton2", &TFilter5::SpeedButton2Click,
                            &TFilter5::SpeedButton1, "SpeedButton1", &TFilter5::SpeedButton1Click);

    OnKeyPress = [this](TObject* s, char32_t& k) { FormKeyPress(s, k); };
}

void TFilter5::SpeedButton2Click(TObject*) {
    // The focus is dropped first so that the exit handler of the edited field runs; if it raises
    // an exception, the result stays unset and the dialog stays open.
    SetActiveControl(nullptr);
    ModalResult = mrOk;
}

void TFilter5::SpeedButton1Click(TObject*) {
    SetActiveControl(nullptr);
    ModalResult = mrCancel;
}

// Here a memo does not keep Enter: every field of a parameter dialog moves on.
void TFilter5::FormKeyPress(TObject*, char32_t& Key) {
    kit::EnterMovesFocus(*this, Key, kit::EnterRule{.memos_take_enter = false, .lenient = true});
}
