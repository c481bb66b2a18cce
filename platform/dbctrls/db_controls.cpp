/*
 * Connects edits, memos, check boxes, radio groups, combo boxes, grids and navigators to a
 * dataset. Data comes in through the link's OnDataChange, which refreshes the control, and goes
 * out through OnUpdateData, which writes what the control holds into the field. Before a user's
 * change a field control calls EditField to put the record into edit mode, and beeps when that is
 * refused; leaving the control hands over pending input through UpdateOnExit. Grids work on rows
 * instead, and the helpers for choosing and describing rows count a record being inserted as a row
 * of the view.
 */
#include "platform/dbctrls/db_controls.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/mask.h"

namespace vcl {

FieldControl::FieldControl(TObject* control) {
    FLink.Control = control;
}

// Passes the control's ReadOnly to the link first, so the checks after it use the current setting.
// They stop at the first failure: with no field, or one that cannot be modified, Edit is not
// called and the dataset keeps its state.
bool FieldControl::EditField(bool read_only) {
    FLink.ReadOnly = read_only;
    return FLink.Field() && FLink.CanModify() && FLink.Edit();
}

void FieldControl::UpdateOnExit(TCustomEdit* edit) {
    // The field takes the text; an error keeps the control's text as typed and reaches the caller.
    vcl::ScopeFail undo([&] {
        // Runs when UpdateRecord throws. Check boxes and combo boxes pass no edit, so there is
        // nothing to select for them.
        if (edit) edit->SelectAll();
    });
    FLink.UpdateRecord();
}

bool IsGridKey(WORD key) {
    return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT || key == VK_PRIOR || key == VK_NEXT;
}

// Returns true for a row key even when the dataset is missing or closed, so the caller treats the
// key as used. Left and right give 0 and false, which leaves them to the caller's column handling.
// The page keys move ten rows whatever the height of the control.
bool MoveByRowKey(TDataSet* data_set, WORD key) {
    const int by = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -10 : key == VK_NEXT ? 10 : 0;
    if (by == 0) return false;
    if (data_set && data_set->Active()) {
        if (by == -1)
            data_set->Prior();
        else if (by == 1)
            data_set->Next();
        else
            data_set->MoveBy(by);
    }
    return true;
}

namespace {

// Where a record being inserted stands among the `stored` ones a view shows: before the current record,
// or after the last one when appended.
int InsertPosition(const TDataSet& ds, int stored) {
    // With five stored rows and the current row 2, the new record stands at 2; at the end of the
    // data, or with no current row, it stands at 5.
    return ds.Eof() || ds.CurrentRow() < 0 ? stored : ds.CurrentRow();
}

}  // namespace

// Rows count from 0 here, while SetRecNo counts from 1. A row outside the view throws before the
// cursor moves.
void ChooseRow(TDataSet* data_set, int row, const std::string& control) {
    auto refuse = [&] { throw ScriptFailure("row " + std::to_string(row) + " is not in the " + control); };
    if (!data_set || !data_set->Active() || row < 0) refuse();
    if (data_set->State() == dsInsert) {
        // The record being inserted is a row of the view too: choosing it keeps it; the rows after it are
        // the stored ones moved down by one.
        const int stored = data_set->RowsAvailable(std::max(data_set->CurrentRow(), row) + 1);
        const int at = InsertPosition(*data_set, stored);
        if (row == at) return;
        // The view has one row more than the stored ones, so a row equal to stored is still valid
        // while inserting.
        if (row > stored) refuse();
        // With the insertion at 2, view row 4 is stored row 3 and so record number 4, while view
        // row 1 lies before the insertion and is record number 2.
        data_set->SetRecNo((row > at ? row - 1 : row) + 1);
        return;
    }
    // Asking for row + 1 rows is enough to tell whether this one exists, without fetching the list
    // to its end.
    if (row >= data_set->RowsAvailable(row + 1)) refuse();
    data_set->SetRecNo(row + 1);
}

}  // namespace vcl

namespace {

// Empty pieces are kept: "S;Y" gives S and Y, "S;" gives S and an empty piece, and empty text
// gives a single empty piece. The result therefore has at least one element, which the check box
// relies on when it calls front().
std::vector<std::string> SplitValues(const std::string& values) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : values) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

}  // namespace

// ---- TDBEdit

namespace {

// A text field with an edit mask is shown and typed through the mask; other fields keep their formats.
bool Masked(const TField* f) {
    return f && !f->EditMask.empty() && dynamic_cast<const TStringField*>(f);
}

}  // namespace

TDBEdit::TDBEdit(TComponent* AOwner) : TCustomEdit(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        TField* f = FLink.Field();
        if (!f) return;
        if (Masked(f))
            f->SetText(vcl::MaskedValue(f->EditMask, FText));
        else
            f->SetText(FText);
    };
    FLink.OnFocusControl = [this]() {
        if (CanFocus()) SetFocus();
    };
}

// A focused box whose field can be modified shows the plain text to edit, otherwise the formatted
// one. A masked field that is not null replaces either with its text laid out by the mask. Without
// a field the box is emptied.
void TDBEdit::DataChange() {
    TField* f = FLink.Field();
    std::string text;
    if (f) text = (FFocusedEdit && FLink.CanModify()) ? f->Text() : f->DisplayText();
    if (Masked(f) && !f->IsNull()) text = vcl::FormatMaskText(f->EditMask, f->AsString());
    ShowField([&] { TCustomEdit::SetText(text); });
    // The text now comes from the field, so it does not count as typed by the user.
    Modified = false;
}

void TDBEdit::Change() {
    ControlChanged();
    TCustomEdit::Change();
}

void TDBEdit::DoEnter() {
    FFocusedEdit = true;
    // The refresh switches from the display format to the editing one, which is why the flag is
    // set first. Input not yet handed to the field would be overwritten by it, so a modified link
    // is left alone.
    if (!FLink.IsModified()) DataChange();
    TCustomEdit::DoEnter();
}

void TDBEdit::DoExit() {
    // The text goes to the field before the exit handler runs; a value the field refuses keeps the focus
    // here with the text selected.
    UpdateOnExit(this);
    // Reached when the field has taken the text, since a refusal throws out of UpdateOnExit.
    // Clearing the flag before the refresh brings the display format back.
    FFocusedEdit = false;
    if (!FLink.IsModified()) DataChange();
    TWinControl::DoExit();
}

void TDBEdit::KeyPress(char32_t& key) {
    TCustomEdit::KeyPress(key);
    // Escape drops the pending input through the link and selects what is shown afterwards;
    // setting the key to 0 marks it as used.
    if (key == 27) {
        FLink.Reset();
        SelectAll();
        key = 0;
    }
}

void TDBEdit::DefaultKeyDown(WORD key, TShiftState shift) {
    // Delete changes the text on key down, not as a character, so it needs its own check here. The
    // record must be in edit mode before the text changes.
    if (key == VK_DELETE) {
        if (!EditField(TCustomEdit::ReadOnly)) {
            Beep();
            return;
        }
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}

void TDBEdit::DefaultKeyPress(char32_t key) {
    // Keys that do not edit pass straight on, so they do not put the record into edit mode.
    if (IsEditKey(key)) {
        if (!EditField(TCustomEdit::ReadOnly)) {
            Beep();
            return;
        }
    }
    TCustomEdit::DefaultKeyPress(key);
}

// ---- TDBMemo

TDBMemo::TDBMemo(TComponent* AOwner) : TMemo(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        if (TField* f = FLink.Field()) f->SetAsString(FText);
    };
}

// A memo shows the same text with and without the focus, so unlike TDBEdit it needs no refresh on
// entering or leaving.
void TDBMemo::DataChange() {
    TField* f = FLink.Field();
    ShowField([&] { TMemo::SetText(f ? f->AsString() : std::string()); });
}

void TDBMemo::Change() {
    ControlChanged();
    TMemo::Change();
}

void TDBMemo::DoExit() {
    UpdateOnExit(this);
    TWinControl::DoExit();
}

void TDBMemo::KeyPress(char32_t& key) {
    TMemo::KeyPress(key);
    if (key == 27) {
        FLink.Reset();
        key = 0;
    }
}

void TDBMemo::DefaultKeyDown(WORD key, TShiftState shift) {
    if (key == VK_DELETE) {
        if (!EditField(TCustomEdit::ReadOnly)) {
            Beep();
            return;
        }
    }
    TMemo::DefaultKeyDown(key, shift);
}

void TDBMemo::DefaultKeyPress(char32_t key) {
    // Enter adds a line break in a memo and so changes the text, which is why it is checked along
    // with the editing keys.
    if (IsEditKey(key) || key == U'\r') {
        if (!EditField(TCustomEdit::ReadOnly)) {
            Beep();
            return;
        }
    }
    TMemo::DefaultKeyPress(key);
}

// ---- TDBText

TDBText::TDBText(TComponent* AOwner) : TLabel(AOwner), vcl::FieldControl(this) {
    // Keeps the label's size as set, whatever the length of the text each record brings. No
    // OnUpdateData is assigned, as a label has nothing to write back.
    AutoSize = false;
    FLink.OnDataChange = [this](TObject*) {
        TField* f = FLink.Field();
        Caption = f ? f->DisplayText() : std::string();
    };
}

// ---- TDBCheckBox

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCheckBox(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        TField* f = FLink.Field();
        if (!f) return;
        // The first value listed is the one written: with ValueChecked "S;Y" a tick stores S,
        // although S and Y are both shown as ticked. A grey box stores the unchecked value, since
        // cbChecked alone selects the other list. An empty first value is stored as NULL.
        std::string v = SplitValues(FState == cbChecked ? ValueChecked : ValueUnchecked).front();
        if (v.empty())
            f->Clear();
        else
            f->SetText(v);
    };
}

void TDBCheckBox::DataChange() {
    TField* f = FLink.Field();
    TCheckBoxState state = cbUnchecked;
    if (f && !f->IsNull()) {
        std::string text = f->Text();
        bool checked = false, unchecked = false;
        for (const auto& v : SplitValues(ValueChecked)) checked = checked || SameText(v, text);
        for (const auto& v : SplitValues(ValueUnchecked)) unchecked = unchecked || SameText(v, text);
        // The comparison ignores case, and ticked wins when a text is in both lists. A text in
        // neither list shows grey if AllowGrayed is set and unticked otherwise.
        state = checked ? cbChecked : (unchecked ? cbUnchecked : (AllowGrayed ? cbGrayed : cbUnchecked));
    } else if (AllowGrayed && f) {
        // A null field shows grey; with no field at all the box stays unticked.
        state = cbGrayed;
    }
    ShowField([&] { TCheckBox::SetState(state); });
}

void TDBCheckBox::SetState(TCheckBoxState value) {
    if (value == FState) return;
    TCheckBox::SetState(value);
    // Ticking or unticking writes the field at once while the record is being edited.
    if (!FShowing && FLink.Field() && FLink.Editing()) {
        WriteField();
    }
}

void TDBCheckBox::Toggle() {
    // The record has to be in edit mode before the state changes, because SetState writes the
    // field only while the link is editing; without this the tick would show and not be stored.
    if (!EditField(ReadOnly)) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    TCheckBox::Toggle();
}

void TDBCheckBox::DoExit() {
    UpdateOnExit();
    TWinControl::DoExit();
}

// ---- TDBRadioGroup

TDBRadioGroup::TDBRadioGroup(TComponent* AOwner) : TRadioGroup(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        TField* f = FLink.Field();
        if (!f) return;
        std::string v = Value();
        if (v.empty())
            f->Clear();
        else
            f->SetText(v);
    };
}

// Values may be shorter than Items, and an item without a value stands for its own caption. With
// the items Sim and Não and the single value S, index 0 gives S and index 1 gives Não. An index
// outside the items gives empty text, which the update handler stores as NULL.
std::string TDBRadioGroup::ValueOf(int index) const {
    if (index < 0 || index >= Items.Count()) return {};
    return index < Values.Count() ? Values[index] : Items[index];
}

std::string TDBRadioGroup::Value() const {
    return ValueOf(ItemIndex());
}

void TDBRadioGroup::DataChange() {
    TField* f = FLink.Field();
    // Stays -1, no button chosen, for a missing or null field and for a text that matches no item.
    // If several items share the value, the first is shown.
    int index = -1;
    if (f && !f->IsNull()) {
        std::string text = f->Text();
        for (int i = 0; i < Items.Count(); ++i)
            if (ValueOf(i) == text) {
                index = i;
                break;
            }
    }
    ShowField([&] { TRadioGroup::SetItemIndex(index); });
}

void TDBRadioGroup::SetItemIndex(int index) {
    // While the group shows its field, or has none, the index is set as in a plain radio group and
    // no field is written.
    if (FShowing || !FLink.Field()) {
        TRadioGroup::SetItemIndex(index);
        return;
    }
    // An index out of range means no choice; its empty value clears the field when it is written.
    if (index < -1 || index >= Items.Count()) index = -1;
    if (index == ItemIndex()) return;
    if (!EditField(ReadOnly)) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    // The field takes the choice before the click handler runs, so a handler reading the field sees it.
    FItemIndex = index;
    // The update handler reads the choice through Value(), so the index has to be stored before
    // this call.
    WriteField();
    Click();
}

// ---- TDBComboBox

TDBComboBox::TDBComboBox(TComponent* AOwner) : TCustomComboBox(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        if (TField* f = FLink.Field()) f->SetText(Text());
    };
}

void TDBComboBox::DataChange() {
    TField* f = FLink.Field();
    TCustomComboBox::SetText(f ? f->Text() : std::string());
}

void TDBComboBox::UserSelect(std::string_view text) {
    if (!EditField(ReadOnly)) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    // Edit mode was secured first, so a refused choice leaves the box as it was. An accepted one
    // goes to the field at once, without waiting for the box to lose the focus.
    TCustomComboBox::UserSelect(text);
    WriteField();
}

void TDBComboBox::UserType(std::string_view text) {
    // A pure drop-down list holds no free text, so typing there means choosing the item of that
    // text, unless KeysDiscarded says the keys are dropped.
    if (Style == csDropDownList) {
        if (!KeysDiscarded(text)) UserSelect(text);
        return;
    }
    if (!EditField(ReadOnly)) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    TCustomComboBox::UserType(text);
    // Typed text just marks the link as changed; the field receives it when the box is left,
    // through UpdateOnExit.
    FLink.Modified();
}

void TDBComboBox::DoExit() {
    UpdateOnExit();
    TWinControl::DoExit();
}

// ---- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(TComponent* AOwner) : TWinControl(AOwner), vcl::FieldControl(this) {
    TabStop = true;
    Color = clWindow;
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        // The field takes the key and not the visible text, which Text() looks up in the list when
        // needed.
        if (TField* f = FLink.Field()) f->SetValue(FKeyValue);
    };
}

TDBLookupComboBox::~TDBLookupComboBox() {
    // Called from the destructor's body, while the links and the other members still exist; they
    // are destroyed right after it.
    BeginDestroy();
}

void TDBLookupComboBox::DataChange() {
    TField* f = FLink.Field();
    FKeyValue = f ? f->Value() : Variant::MakeNull();
}

// Changes the key the box holds and leaves a bound field as it is; writing the field is done by
// UserSelect.
void TDBLookupComboBox::SetKeyValue(const Variant& value) {
    FKeyValue = value;
}

// Searches the list source from its first row, reading rows by number so that its cursor stays
// where it is. Values are compared as text, so the number 5 matches the text "5", and null matches
// nothing, not even null. The row argument is set on success and left alone otherwise.
bool TDBLookupComboBox::FindList(std::string_view field, const Variant& value, int& row) const {
    TDataSet* ds = FListLink.DataSet();
    if (!ds || !ds->Active()) return false;
    TField* f = ds->FindField(field);
    if (!f) return false;
    // FieldNo counts from 1, while the columns of RowValue count from 0.
    int column = f->FieldNo() - 1;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const Variant& v = ds->RowValue(r, column);
        if (v.IsNull() || value.IsNull() || value.IsEmpty()) continue;
        if (v.AsString() == value.AsString()) {
            row = r;
            return true;
        }
    }
    return false;
}

// Goes from key to row to the displayed field. The result is empty when the list is closed, the
// key is not in it or ListField names no field.
std::string TDBLookupComboBox::Text() const {
    int row = -1;
    if (!FindList(KeyField, FKeyValue, row)) return {};
    TDataSet* ds = FListLink.DataSet();
    TField* list = ds->FindField(ListField);
    if (!list) return {};
    const Variant& v = ds->RowValue(row, list->FieldNo() - 1);
    return v.IsNull() ? std::string() : v.AsString();
}

// The reverse of Text(): from the visible text to the row and then to its key. When several rows
// show the same text, the first one supplies the key. A text missing from the list throws and
// changes nothing.
void TDBLookupComboBox::UserSelect(std::string_view text) {
    int row = -1;
    if (!FindList(ListField, Variant(std::string(text)), row))
        throw vcl::ScriptFailure("\"" + std::string(text) + "\" is not in the list of " + Name());
    TDataSet* ds = FListLink.DataSet();
    Variant key = ds->RowValue(row, ds->FieldByName(KeyField)->FieldNo() - 1);
    if (FLink.Field()) {
        if (!EditField(ReadOnly)) {
            vcl::CurrentPresenter().Beep();
            return;
        }
        FKeyValue = key;
        WriteField();
    } else {
        // Without a field the box is a plain chooser and keeps the key itself.
        FKeyValue = key;
    }
    // The field already holds the new key here, so a click handler that reads it sees the choice.
    // A refused edit has returned above, with neither event fired.
    Click();
    vcl::Fire(OnCloseUp, this);
}

void TDBLookupComboBox::DoExit() {
    UpdateOnExit();
    TWinControl::DoExit();
}

// ---- check-box cells

bool TCheckBoxCell::Checked(const Variant& value) const {
    // Compared as text, so a numeric 1 in the field matches a ValueChecked given as "1". A null or
    // empty value counts as unticked.
    return !VarIsClear(value) && VarToStr(value) == VarToStr(ValueChecked);
}

// A value other than ValueChecked, null included, becomes ValueChecked. Post stores the whole
// record, so other changes pending on it go along with the tick.
void TCheckBoxCell::Toggle(TDataSet& dataset, TField& field) const {
    const Variant next = Checked(field.Value()) ? ValueUnchecked : ValueChecked;
    dataset.Edit();
    field.SetValue(next);
    dataset.Post();
}

// ---- TDBGrid

TField* TColumn::Field() const {
    TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
    // The field is looked up by name on each call and not kept, so a column survives the dataset
    // being closed and reopened; while it is closed the result is null.
    if (!ds || !ds->Active() || FieldName.empty()) return nullptr;
    return ds->FindField(FieldName);
}

int TDBGridColumns::Count() const {
    if (!FColumns.empty()) return static_cast<int>(FColumns.size());
    // Without columns of its own the grid shows the dataset's visible fields; those columns are kept (and
    // what the program set on them) until the field list changes.
    std::vector<std::string> names;
    TDataSet* ds = FGrid ? FGrid->DataSet() : nullptr;
    if (ds && ds->Active()) {
        for (int i = 0; i < ds->FieldCount(); ++i) {
            TField* f = ds->Fields()[i];
            if (f->Visible) names.push_back(f->FieldName());
        }
    }
    // The default columns survive if the names agree in number and order. Otherwise all are
    // rebuilt, which invalidates TColumn pointers handed out earlier. A call made while the
    // dataset is closed finds no names, so it too drops the defaults and what was set on them.
    bool same = names.size() == FDefault.size();
    for (size_t i = 0; same && i < names.size(); ++i) same = FDefault[i]->FieldName == names[i];
    if (!same) {
        FDefault.clear();
        for (const auto& name : names) {
            auto c = std::make_unique<TColumn>();
            c->FieldName = name;
            c->Title.Caption = ds->FieldByName(name)->DisplayLabel();
            c->FGrid = FGrid;
            FDefault.push_back(std::move(c));
        }
    }
    return static_cast<int>(FDefault.size());
}

TColumn* TDBGridColumns::Items(int index) const {
    // Count comes first because it may rebuild the default columns that the index refers to.
    int n = Count();
    if (index < 0 || index >= n) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FColumns.empty() ? FDefault[static_cast<size_t>(index)].get() : FColumns[static_cast<size_t>(index)].get();
}

// The first column added takes the place of the default ones, since Count and Items turn to those
// only while FColumns is empty. Clear brings the defaults back.
TColumn* TDBGridColumns::Add() {
    auto c = std::make_unique<TColumn>();
    c->FGrid = FGrid;
    FColumns.push_back(std::move(c));
    return FColumns.back().get();
}

void TDBGridColumns::Clear() {
    FColumns.clear();
}

TDBGrid::TDBGrid(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
    Columns.FGrid = this;
    TitleFont = Font;
}

TDBGrid::~TDBGrid() {
    BeginDestroy();
}

int TDBGrid::SelectedIndex() const {
    int n = Columns.Count();
    // Clamped on reading as well as on setting, because the columns may have become fewer since: a
    // stored 4 with three columns reads as 2.
    return n == 0 ? -1 : std::clamp(FSelectedIndex, 0, n - 1);
}

void TDBGrid::SetSelectedIndex(int index) {
    int n = Columns.Count();
    FSelectedIndex = n == 0 ? 0 : std::clamp(index, 0, n - 1);
}

TField* TDBGrid::SelectedField() const {
    int i = SelectedIndex();
    return i < 0 ? nullptr : Columns.Items(i)->Field();
}

bool TDBGrid::WantsKey(WORD key, TShiftState) const {
    // A grid selecting whole rows leaves Tab to the form, so Tab moves on to the next control.
    return vcl::IsGridKey(key) || ((Options & dgTabs) && !(Options & dgRowSelect) && key == VK_TAB);
}

void TDBGrid::DefaultKeyDown(WORD key, TShiftState shift) {
    // Row keys are used up here; what remains for the switch is movement between columns.
    if (vcl::MoveByRowKey(DataSet(), key)) return;
    switch (key) {
        case VK_LEFT:
            SetSelectedIndex(SelectedIndex() - 1);
            break;
        case VK_RIGHT:
            SetSelectedIndex(SelectedIndex() + 1);
            break;
        case VK_TAB:
            // Tab moves one column on and Shift+Tab one back. SetSelectedIndex clamps at both
            // ends, so Tab stops at the last column and does not wrap to the next row.
            if (Options & dgTabs) SetSelectedIndex(SelectedIndex() + ((shift & ssShift) ? -1 : 1));
            break;
        default:
            break;
    }
}

void TDBGrid::UserType(std::string_view text) {
    TField* f = SelectedField();
    TColumn* column = SelectedIndex() >= 0 ? Columns.Items(SelectedIndex()) : nullptr;
    // The grid, column, field and data source are checked before the dataset is touched, so a
    // refused key press leaves its state alone.
    if (!f || ReadOnly || !(Options & dgEditing) || (column && column->ReadOnly) || !f->CanModify() || !DataSource() ||
        !DataSource()->AutoEdit) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    DataSource()->Edit();
    // The call to Edit may return without the dataset being in an edit state, so the state is
    // tested before the field is written.
    if (!IsEditState(DataSet()->State())) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    // The given text becomes the field's whole content and is not added to it; the record stays in
    // edit mode, not yet posted.
    f->SetText(text);
}

void TDBGrid::UserChooseRow(int row) {
    vcl::ChooseRow(DataSet(), row, "grid " + Name());
    // ChooseRow throws for a row outside the view, so the handler runs after the cursor has
    // reached the row. It gets null when the grid has no columns.
    vcl::Fire(OnCellClick, SelectedIndex() >= 0 ? Columns.Items(SelectedIndex()) : nullptr);
}

void TDBGrid::DefaultDrawColumnCell(const TRect& Rect, int, TColumn* Column, TGridDrawState) {
    // FCanvas is set by DrawCell for the duration of one cell; a call at other times draws
    // nothing.
    if (!FCanvas) return;
    FCanvas->FillRect(Rect);
    TField* f = Column ? Column->Field() : nullptr;
    if (!f) return;
    const std::string text =
        Column->CheckBox.Enabled ? (Column->CheckBox.Checked(f->Value()) ? "[X]" : "[ ]") : f->DisplayText();
    FCanvas->TextOut(Rect.Left + 2, Rect.Top + 2, text);
}

std::unique_ptr<TCanvas> TDBGrid::DrawCell(int row, int column_index) {
    TDataSet* ds = DataSet();
    // The row is checked before a canvas is made, and no more rows are asked for than are needed
    // to include it.
    if (!ds || !ds->Active() || row < 0 || row >= ds->RowsAvailable(row + 1))
        throw EListError("row " + std::to_string(row) + " is not in the grid " + Name());
    TColumn* column = Columns.Items(column_index);
    auto canvas = std::make_unique<TCanvas>();
    canvas->Font = Font;
    const bool current = row == ds->CurrentRow();
    TGridDrawState state = current ? TGridDrawState{gdSelected} : TGridDrawState{0};
    // The whole current row is marked selected, but the focus belongs to the one cell where it
    // meets the selected column.
    if (current && column_index == SelectedIndex()) state |= gdFocused;
    canvas->Brush.Color = current ? clGridSelection : Color;
    canvas->Font.Color = current ? clWhite : Font.Color;
    int left = 0;
    for (int i = 0; i < column_index; ++i) left += Columns.Items(i)->Width;
    // The left edge is the sum of the widths before the column: after columns of 64 and 80 a cell
    // starts at 144. Rows are 17 high, so row 3 spans 51 to 68.
    const TRect rect{left, row * 17, left + column->Width, row * 17 + 17};
    // The drawing code reads fields without naming a row; this scope ties those reads to the row
    // being drawn until the method ends.
    TDrawRowScope drawing(ds, row);
    FCanvas = canvas.get();
    // The canvas is the grid's only while the cell is drawn.
    vcl::ScopeExit drawn([&] { FCanvas = nullptr; });
    // An assigned handler takes the place of the default drawing, so a cell it leaves alone keeps
    // the blank canvas.
    if (OnDrawColumnCell)
        vcl::Fire(OnDrawColumnCell, this, rect, column_index, column, state);
    else
        DefaultDrawColumnCell(rect, column_index, column, state);
    return canvas;
}

// Field names match without regard to case, titles only exactly; the first column that fits either
// way is taken.
int TDBGrid::UserColumn(std::string_view column) const {
    for (int i = 0; i < Columns.Count(); ++i) {
        TColumn* c = Columns.Items(i);
        if (SameText(c->FieldName, column) || c->Title.Caption == column) return i;
    }
    throw vcl::ScriptFailure("the grid " + Name() + " has no column " + std::string(column));
}

void TDBGrid::UserClickCell(int row, std::string_view column) {
    const int index = UserColumn(column);
    // The column is selected before the row, so the OnCellClick fired by UserChooseRow receives
    // the clicked column.
    SetSelectedIndex(index);
    UserChooseRow(row);
    // Fetched after the click handler has run, since the handler may have closed the dataset, in
    // which case Field() gives null and the click ends here.
    TColumn* c = Columns.Items(index);
    TField* f = c->Field();
    if (!c->CheckBox.Enabled || !f) return;
    if (ReadOnly || c->ReadOnly || !f->CanModify()) {
        vcl::CurrentPresenter().Beep();
        return;
    }
    c->CheckBox.Toggle(*DataSet(), *f);
}

void TDBGrid::UserClickTitle(std::string_view column) {
    TColumn* c = Columns.Items(UserColumn(column));
    vcl::Fire(OnTitleClick, c);
}

// ---- TDBNavigator

namespace {
// The buttons in TNavigateBtn order, by the names the user presses them by.
const char* const kNavigatorButtons[] = {"First",  "Prior", "Next", "Last",   "Insert",
                                         "Delete", "Edit",  "Post", "Cancel", "Refresh"};
}  // namespace

TDBNavigator::TDBNavigator(TComponent* AOwner) : TWinControl(AOwner) {}

// Both events fire even when there is no open dataset or the user declines a deletion. An action
// that throws, such as a failed Post, leaves before OnNavClick.
void TDBNavigator::BtnClick(TNavigateBtn button) {
    vcl::Fire(BeforeAction, this, button);
    TDataSet* ds = FLink.DataSet();
    if (ds && ds->Active()) {
        switch (button) {
            case nbFirst:
                ds->First();
                break;
            case nbPrior:
                ds->Prior();
                break;
            case nbNext:
                ds->Next();
                break;
            case nbLast:
                ds->Last();
                break;
            case nbInsert:
                ds->Insert();
                break;
            case nbEdit:
                ds->Edit();
                break;
            case nbPost:
                ds->Post();
                break;
            case nbCancel:
                ds->Cancel();
                break;
            case nbRefresh:
                ds->Refresh();
                break;
            case nbDelete:
                if (!ConfirmDelete || MessageDlg("Delete record?", mtConfirmation, mbOKCancel) == mrOk) ds->Delete();
                break;
        }
    }
    vcl::Fire(OnNavClick, this, button);
}

void TDBNavigator::UserPress(std::string_view button) {
    for (int i = 0; i < 10; ++i) {
        if (!SameText(kNavigatorButtons[i], button)) continue;
        // The position in the name table is both the button's enum value and its bit in
        // VisibleButtons: Insert is at 4 and is tested with 1 << 4, that is 16.
        if (!(VisibleButtons & (1u << i)))
            throw vcl::ScriptFailure("the button " + std::string(button) + " of " + Name() + " is not shown");
        BtnClick(static_cast<TNavigateBtn>(i));
        return;
    }
    throw vcl::ScriptFailure("the navigator " + Name() + " has no button " + std::string(button));
}

// ---- TDBCtrlGrid

TDBCtrlGrid::TDBCtrlGrid(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
}

int TDBCtrlGrid::PanelIndex() const {
    TDataSet* ds = FLink.DataSet();
    // Record numbers start at 1 and panels at 0: with 3 rows of 2 columns, record 8 falls on panel
    // (8 - 1) % 6 = 1. The max keeps a zero row or column count from dividing by zero.
    return ds && ds->Active() && ds->RecNo() > 0 ? (ds->RecNo() - 1) % std::max(1, RowCount * ColCount) : 0;
}

void TDBCtrlGrid::UserChooseRow(int row) {
    vcl::ChooseRow(FLink.DataSet(), row, "control grid " + Name());
}

// ---- what the data-aware controls show (TControl::Describe)

namespace vcl {

void FieldControl::DescribeField(hostapi::ControlView& view) const {
    TField* f = Field();
    // Raises the flag without lowering it, so a read_only already set by the control's own
    // Describe stays in force.
    if (!f || !f->CanModify()) view.read_only = true;
    std::string value = f ? f->AsString() : std::string();
    // The raw value is added where the shown text differs from it, for example through a display
    // format or a mask.
    if (value != view.text) view.value = std::move(value);
}

namespace {
constexpr int kRowHeight = 18;
constexpr int kDefaultRowsInView = 20;
}  // namespace

namespace {
// The colours a row is drawn in; a draw handler that fails leaves the presenter's own, as a failed paint
// leaves the cell as it was.
hostapi::Colors RowColors(const RowDrawer& draw_row, int row) {
    if (!draw_row) return {};
    try {
        std::unique_ptr<TCanvas> canvas = draw_row(row);
        return {canvas->Brush.Color, canvas->Font.Color};
    } catch (const std::exception&) {
        return {};
    }
}
}  // namespace

void DescribeRows(TDataSet* ds, const std::vector<TField*>& fields, int height, hostapi::ControlView& view,
                  const RowDrawer& draw_row) {
    if (!ds || !ds->Active()) return;
    // A height of 200 gives 200 / 18 - 1 = 10 rows. At 36 or less the height says too little, and
    // 20 rows are assumed.
    const int in_view = height > 2 * kRowHeight ? height / kRowHeight - 1 : kDefaultRowsInView;
    const bool inserting = ds->State() == dsInsert;
    // Only the rows up to the end of the view are fetched.
    const int stored = ds->RowsAvailable(std::max(ds->CurrentRow(), 0) + in_view + 1);
    // A record being inserted is not stored yet: it stands before the current record, or after the last
    // one when appended.
    const int insert_at = !inserting ? -1 : InsertPosition(*ds, stored);
    const int total = stored + (inserting ? 1 : 0);
    const int current = inserting ? insert_at : ds->CurrentRow();
    // Rows are shown in whole pages: with ten in view, current row 27 starts the page at 20. With
    // no current row it starts at 0.
    view.first_row = current < 0 ? 0 : current / in_view * in_view;
    for (int r = view.first_row; r < std::min(total, view.first_row + in_view); ++r) {
        const bool is_current = r == current;
        // Rows after the inserted one stand one place lower than they are stored: with the
        // insertion at 2, view row 3 is stored row 2.
        const int stored_row = inserting && r > insert_at ? r - 1 : r;
        std::vector<std::string> cells;
        cells.reserve(fields.size());
        for (TField* f : fields) {
            // A column without a field still gets an empty cell, so the cells stay in line with
            // the columns.
            if (!f)
                cells.emplace_back();
            else if (is_current)
                cells.push_back(f->DisplayText());  // the edit buffer, with what was written into it
            else
                cells.push_back(f->DisplayTextOf(ds->RowValue(stored_row, f->FieldNo() - 1)));
        }
        // Counted within the rows of this view and not the dataset, so it is taken before the row
        // is added.
        if (is_current) view.current_row = static_cast<int>(view.rows.size());
        view.rows.push_back(std::move(cells));
        // The inserted record has no stored row to draw, so it gets default colours and the draw
        // handler is not asked.
        view.row_colors.push_back(inserting && r == insert_at ? hostapi::Colors{} : RowColors(draw_row, stored_row));
    }
}

}  // namespace vcl

void TDBEdit::Describe(hostapi::ControlView& view) const {
    // The inherited part fills in the text first, because DescribeField compares the field's value
    // with it.
    TCustomEdit::Describe(view);
    DescribeField(view);
}

void TDBMemo::Describe(hostapi::ControlView& view) const {
    TMemo::Describe(view);
    DescribeField(view);
}

void TDBCheckBox::Describe(hostapi::ControlView& view) const {
    TCheckBox::Describe(view);
    view.read_only = ReadOnly;
    DescribeField(view);
}

void TDBRadioGroup::Describe(hostapi::ControlView& view) const {
    TRadioGroup::Describe(view);
    view.read_only = ReadOnly;
    DescribeField(view);
}

void TDBComboBox::Describe(hostapi::ControlView& view) const {
    TCustomComboBox::Describe(view);
    view.read_only = ReadOnly;
    DescribeField(view);
}

void TDBLookupComboBox::Describe(hostapi::ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = hostapi::ControlKind::ComboBox;
    view.read_only = ReadOnly;
    TDataSet* ds = FListLink.DataSet();
    if (TField* list = ds && ds->Active() ? ds->FindField(ListField) : nullptr) {
        for (int r = 0; r < ds->RecordCount(); ++r)
            view.items.push_back(list->DisplayTextOf(ds->RowValue(r, list->FieldNo() - 1)));
        int row = -1;
        // The items were added in row order, so the row found serves directly as the item index. A
        // key missing from the list leaves the index untouched.
        if (FindList(KeyField, FKeyValue, row)) view.item_index = row;
    }
    // A bound box reports its field; an unbound one reports the key it holds, if it has one.
    if (FLink.Field())
        DescribeField(view);
    else if (!FKeyValue.IsNull() && !FKeyValue.IsEmpty())
        view.value = FKeyValue.AsString();
}

bool TBookmarkList::CurrentRowSelected() const {
    TDataSet* ds = FGrid.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    return std::find(FItems.begin(), FItems.end(), ds->GetBookmark()) != FItems.end();
}

void TBookmarkList::SetCurrentRowSelected(bool selected) {
    TDataSet* ds = FGrid.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty() || !(FGrid.Options & dgMultiSelect)) return;
    // Rows are remembered by bookmark, not by number. A bookmark already present is not added
    // again, so one erase is enough to deselect the row.
    const TBookmark b = ds->GetBookmark();
    auto it = std::find(FItems.begin(), FItems.end(), b);
    if (selected && it == FItems.end()) FItems.push_back(b);
    if (!selected && it != FItems.end()) FItems.erase(it);
}

void TDBGrid::Describe(hostapi::ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = hostapi::ControlKind::Grid;
    view.read_only = ReadOnly || !(Options & dgEditing);
    std::vector<TField*> fields;
    for (int i = 0; i < Columns.Count(); ++i) {
        TColumn* c = Columns.Items(i);
        if (!c->Visible) continue;
        // The columns and fields lists grow together and hidden columns are skipped in both, so a
        // cell's position matches its column.
        view.columns.push_back({c->FieldName, c->Title.Caption, c->Width});
        fields.push_back(c->Field());
    }
    int first_shown = 0;
    while (first_shown < Columns.Count() && !Columns.Items(first_shown)->Visible) ++first_shown;
    vcl::RowDrawer draw_row;
    // A row's colours are taken from drawing its cell in the first visible column. DrawCell sets
    // FCanvas and so is not const, hence the cast. Without a visible column the drawer stays empty
    // and default colours are used.
    if (first_shown < Columns.Count())
        draw_row = [this, first_shown](int row) { return const_cast<TDBGrid*>(this)->DrawCell(row, first_shown); };
    vcl::DescribeRows(DataSet(), fields, Height, view, draw_row);
}

void TDBNavigator::Describe(hostapi::ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = hostapi::ControlKind::Navigator;
    // Lists the visible buttons under the same names that UserPress accepts.
    for (int i = 0; i < 10; ++i)
        if (VisibleButtons & (1u << i)) view.items.push_back(kNavigatorButtons[i]);
}
