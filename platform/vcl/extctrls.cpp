/*
 * Keeps a radio group's buttons matched to its item list and its selection within range, creating
 * or freeing buttons only when they are asked for.
 */
#include "platform/vcl/extctrls.h"

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
}

void TRadioGroup::SetItemIndex(int index) {
    // An index outside the items clears the selection.
    if (index < -1 || index >= Items.Count()) index = -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    Click();
}

void TRadioGroup::SyncButtons() {
    while (static_cast<int>(FButtons.size()) > Items.Count()) {
        TRadioButton* b = FButtons.back();
        FButtons.pop_back();
        b->Free();
    }
    while (static_cast<int>(FButtons.size()) < Items.Count()) {
        auto* b = new TRadioButton(this);
        b->SetParent(this);
        // The group is the tab stop, not its single buttons.
        b->TabStop = false;
        FButtons.push_back(b);
    }
    for (int i = 0; i < Items.Count(); ++i) FButtons[static_cast<size_t>(i)]->Caption = Items[i];
}

TRadioButton* TRadioGroup::Buttons(int index) {
    SyncButtons();
    if (index < 0 || index >= Items.Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FButtons[static_cast<size_t>(index)];
}

void TRadioGroup::UserSelect(int index) {
    // Fetching the button first raises EListError for a bad index, which SetItemIndex would turn
    // into -1.
    TRadioButton* b = Buttons(index);
    if (!b->Enabled()) throw EInvalidOperation("Item " + Items[index] + " of " + Name() + " is disabled");
    SetItemIndex(index);
}
