/*
 * Adds the editor pack's item list and events to the plain data-aware radio group and look-up box.
 * The base classes choose the item and write the field; the code here compares the state before
 * and after, so a refused or repeated choice fires no OnEditValueChanged. In the radio group
 * OnChange comes from Click, which the base runs after writing the field.
 */
#include "platform/dbctrls/cx_db_editors.h"

TcxDBRadioGroup::Item_ TcxDBRadioGroup::Items_::operator[](int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return Item_(FGroup, index);
}

void TcxDBRadioGroup::Items_::Add(const std::string& caption, const std::string& value) {
    FGroup->Items.Add(caption);
    FGroup->Values.Add(value);
}

int TcxDBRadioGroup::IndexOfValue(const std::string& value) const {
    for (int i = 0; i < Items.Count() && i < Values.Count(); ++i)
        if (Values[i] == value) return i;
    return -1;
}

void TcxDBRadioGroup::SetItemIndex(int index) {
    // Taken before the base call: a change made while the group is showing its field, or with no
    // field bound, is not the user's.
    const bool by_user = !FShowing && FLink.Field();
    const int before = ItemIndex();
    TDBRadioGroup::SetItemIndex(index);
    if (by_user && ItemIndex() != before) vcl::Fire(Properties.OnEditValueChanged, this);
}

void TcxDBRadioGroup::Click() {
    TDBRadioGroup::Click();
    vcl::Fire(Properties.OnChange, this);
}

void TcxDBLookupComboBox::Properties_::AddListColumn(const std::string& field) {
    ListColumns.push_back(field);
    if (FBox->ListField.empty()) FBox->ListField = field;
}

void TcxDBLookupComboBox::UserChooseItem(std::string_view text) {
    vcl::Fire(Properties.OnInitPopup, this);
    const Variant before = KeyValue();
    UserSelect(text);
    if (KeyValue() != before) {
        vcl::Fire(Properties.OnChange, this);
        vcl::Fire(Properties.OnEditValueChanged, this);
    }
}
