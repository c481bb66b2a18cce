#pragma once

#include <string>
#include <vector>

#include "platform/dbctrls/db_controls.h"

// The grid and editor pack's data-aware radio group and look-up combo box. Their settings live under
// Properties, as the pack arranges them.

// Items carry a caption, the value written into the field and whether the user may choose them.
// Properties.OnChange fires whenever the chosen item changes (the record moving included);
// Properties.OnEditValueChanged after the user's choice was written into the field.
class TcxDBRadioGroup : public TDBRadioGroup {
    VCL_CLASS(TcxDBRadioGroup)
public:
    explicit TcxDBRadioGroup(TComponent* AOwner) : TDBRadioGroup(AOwner) {}

    class Item_ {
    public:
        Item_(TcxDBRadioGroup* group, int index) : FGroup(group), FIndex(index) {}
        std::string Caption() const { return FGroup->Items[FIndex]; }
        std::string Value() const { return FGroup->Values[FIndex]; }
        bool Enabled() const { return FGroup->Buttons(FIndex)->Enabled(); }
        void SetEnabled(bool value) { FGroup->Buttons(FIndex)->SetEnabled(value); }

    private:
        TcxDBRadioGroup* FGroup;
        int FIndex;
    };
    struct Items_ {
        TcxDBRadioGroup* FGroup;
        int Count() const { return FGroup->Items.Count(); }
        Item_ operator[](int index) const;
        void Add(const std::string& caption, const std::string& value);
    };
    struct Properties_ {
        Items_ Items;
        TNotifyEvent OnChange;
        TNotifyEvent OnEditValueChanged;
    } Properties{{this}, {}, {}};

    // The index of the item whose value is given; -1 when none has it.
    int IndexOfValue(const std::string& value) const;
    void SetItemIndex(int index) override;
    void Click() override;
};

// A look-up box over a list source, showing the list columns of each row and writing the key field.
// Properties.OnInitPopup fires each time the list is about to drop down, before the user chooses.
class TcxDBLookupComboBox : public TDBLookupComboBox {
    VCL_CLASS(TcxDBLookupComboBox)
public:
    explicit TcxDBLookupComboBox(TComponent* AOwner) : TDBLookupComboBox(AOwner) {}
    struct Properties_ {
        TcxDBLookupComboBox* FBox;
        std::vector<std::string> ListColumns;  // field names of the list source; the first one is shown
        TNotifyEvent OnInitPopup;
        TNotifyEvent OnChange;
        TNotifyEvent OnEditValueChanged;
        void SetListSource(TDataSource* source) { FBox->SetListSource(source); }
        void SetKeyFieldNames(const std::string& names) { FBox->KeyField = names; }
        void AddListColumn(const std::string& field);
    } Properties{this, {}, {}, {}, {}};
    void UserChooseItem(std::string_view text) override;
    void UserType(std::string_view text) override { UserChooseItem(text); }
};
