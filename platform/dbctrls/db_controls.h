#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/user_actions.h"

// Data-aware controls: each shows its field of the data source's current record and writes what the
// user typed back into the field (at the latest when it loses the focus or the record is posted). Typing
// puts the dataset into edit state when the data source allows it; a control that cannot edit refuses
// the key with a beep. A value the field cannot take raises the field's error and keeps the typed text.

namespace vcl {

// What every single-field control shares.
class FieldControl {
public:
    explicit FieldControl(TObject* control);
    virtual ~FieldControl() = default;
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    const std::string& DataField() const { return FLink.FieldName(); }
    void SetDataField(std::string_view name) { FLink.SetFieldName(name); }
    TField* Field() const { return FLink.Field(); }

protected:
    // Shows the field's value: what `show` changes in the control is not taken for the user's change.
    template <class F>
    void ShowField(F&& show) {
        FShowing = true;
        ScopeExit done([this] { FShowing = false; });
        show();
    }
    // The control's value changed; unless the field is being shown, the record is written back later.
    void ControlChanged() {
        if (!FShowing) FLink.Modified();
    }
    // A key that changes the text: a character, backspace, paste (Ctrl+V) or cut (Ctrl+X).
    static bool IsEditKey(char32_t key) { return key == 8 || key == 22 || key == 24 || key >= 32; }
    // Puts the record into edit state for the user's change; false (the control refuses with a beep)
    // without a field, when the control or the field is read-only, or when the dataset cannot edit.
    bool EditField(bool read_only);
    // The user's choice (a tick, an item) goes into the field at once.
    void WriteField() {
        FLink.Modified();
        FLink.UpdateRecord();
    }
    // Writes the control's value into the field as the control loses the focus. A value the field refuses
    // reaches the caller (the focus stays) with the text of `edit`, when given, selected.
    void UpdateOnExit(TCustomEdit* edit = nullptr);

    // The field's part of the control's view: read-only when the field cannot be edited, and the field's
    // value where the control shows other text.
    void DescribeField(hostapi::ControlView& view) const;
    TFieldDataLink FLink;
    bool FShowing = false;
};

// The keys a grid over a dataset takes for itself: the arrows and page up and down.
bool IsGridKey(WORD key);
// Up and down move the dataset one row, page up and down ten rows; false for any other key.
bool MoveByRowKey(TDataSet* data_set, WORD key);
// The user chooses a row (from 0) of the dataset that `control` ("grid X") shows, a record being inserted
// counted where the view shows it; a row the dataset does not have fails the script.
void ChooseRow(TDataSet* data_set, int row, const std::string& control);

// The rows of the dataset a grid shows, with the fields of its shown columns (nullptr for a column
// without one): as many rows as its height holds, paged so that the current record is among them; the
// current record shows the edit buffer, a record being inserted its place before the current one. Each
// stored row's colours are those draw_row leaves on its canvas when it draws the row's first shown cell.
using RowDrawer = std::function<std::unique_ptr<TCanvas>(int row)>;
void DescribeRows(TDataSet* dataset, const std::vector<TField*>& fields, int height, hostapi::ControlView& view,
                  const RowDrawer& draw_row = {});
}  // namespace vcl

class TDBEdit : public TCustomEdit, public vcl::FieldControl {
    VCL_CLASS(TDBEdit)
public:
    explicit TDBEdit(TComponent* AOwner);

    void DoEnter() override;
    void DoExit() override;
    void KeyPress(char32_t& key) override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DefaultKeyPress(char32_t key) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    void Change() override;
    virtual void DataChange();
    bool FFocusedEdit = false;
};

class TDBMemo : public TMemo, public vcl::FieldControl {
    VCL_CLASS(TDBMemo)
public:
    explicit TDBMemo(TComponent* AOwner);
    void DoExit() override;
    void KeyPress(char32_t& key) override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DefaultKeyPress(char32_t key) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    void Change() override;

private:
    void DataChange();
};

class TDBText : public TLabel, public vcl::FieldControl {
    VCL_CLASS(TDBText)
public:
    explicit TDBText(TComponent* AOwner);
};

class TDBCheckBox : public TCheckBox, public vcl::FieldControl {
    VCL_CLASS(TDBCheckBox)
public:
    explicit TDBCheckBox(TComponent* AOwner);
    // Values of the field for ticked and unticked; several may be given separated by ';' (the first is
    // written).
    std::string ValueChecked = "True";
    std::string ValueUnchecked = "False";
    bool ReadOnly = false;
    void SetState(TCheckBoxState value) override;
    void Toggle() override;
    void DoExit() override;
    void Describe(hostapi::ControlView& view) const override;

private:
    void DataChange();
};

// A radio group bound to a field: item i stands for Values[i] (or, without values, for its caption).
class TDBRadioGroup : public TRadioGroup, public vcl::FieldControl {
    VCL_CLASS(TDBRadioGroup)
public:
    explicit TDBRadioGroup(TComponent* AOwner);
    TStringList Values;
    bool ReadOnly = false;
    // The value the field gets for the chosen item.
    std::string Value() const;
    // The user's choice writes the field at once while the record can be edited; a read-only group or a
    // dataset that cannot edit refuses it with a beep.
    void SetItemIndex(int index) override;
    void Describe(hostapi::ControlView& view) const override;

private:
    void DataChange();
    std::string ValueOf(int index) const;
};

class TDBComboBox : public TCustomComboBox, public vcl::FieldControl {
    VCL_CLASS(TDBComboBox)
public:
    explicit TDBComboBox(TComponent* AOwner);
    bool ReadOnly = false;
    void UserSelect(std::string_view text) override;
    void UserType(std::string_view text) override;
    void DoExit() override;
    void Describe(hostapi::ControlView& view) const override;

private:
    void DataChange();
};

// A look-up box: the list comes from ListSource (KeyField, ListField); the chosen key is KeyValue and,
// when DataSource and DataField are set, it is written into that field.
class TDBLookupComboBox : public TWinControl, public vcl::FieldControl, public vcl::ItemChooser {
    VCL_CLASS(TDBLookupComboBox)
public:
    explicit TDBLookupComboBox(TComponent* AOwner);
    ~TDBLookupComboBox() override;
    TDataSource* ListSource() const { return FListLink.DataSource(); }
    void SetListSource(TDataSource* source) { FListLink.SetDataSource(source); }
    std::string KeyField;
    std::string ListField;
    bool ReadOnly = false;
    Variant KeyValue() const { return FKeyValue; }
    void SetKeyValue(const Variant& value);
    // The list text of the chosen key ("" when none matches).
    std::string Text() const override;
    TNotifyEvent OnCloseUp;
    // The user picks the row whose list field shows this text.
    void UserSelect(std::string_view text);
    void UserChooseItem(std::string_view text) override { UserSelect(text); }
    void UserType(std::string_view text) override { UserSelect(text); }
    void DoExit() override;
    void Describe(hostapi::ControlView& view) const override;

private:
    void DataChange();
    bool FindList(std::string_view field, const Variant& value, int& row) const;
    TDataLink FListLink;
    Variant FKeyValue;
};

// The grids' selected row: white on the style sheet's dark blue.
constexpr TColor clGridSelection = static_cast<TColor>(0x6A240A);

// A check-box cell of a grid column: it shows whether the field holds ValueChecked, and the user's click
// flips the field between ValueChecked and ValueUnchecked, posted at once.
struct TCheckBoxCell {
    bool Enabled = false;
    Variant ValueChecked = 1;
    Variant ValueUnchecked = 0;
    bool Checked(const Variant& value) const;
    // Flips the field of the dataset's current row.
    void Toggle(TDataSet& dataset, TField& field) const;
};

// The row a grid paints: its fields read that row while the scope lasts.
class TDrawRowScope {
public:
    TDrawRowScope(TDataSet* dataset, int row) : FDataSet(dataset) {
        if (FDataSet) FDataSet->SetDrawRow(row);
    }
    ~TDrawRowScope() {
        if (FDataSet) FDataSet->SetDrawRow(-1);
    }
    TDrawRowScope(const TDrawRowScope&) = delete;
    TDrawRowScope& operator=(const TDrawRowScope&) = delete;

private:
    TDataSet* FDataSet;
};

// A column of a TDBGrid.
class TColumn {
public:
    std::string FieldName;
    struct Title_ {
        std::string Caption;
        TAlignment Alignment = taLeftJustify;
    } Title;
    int Width = 64;
    bool Visible = true;
    bool ReadOnly = false;
    TAlignment Alignment = taLeftJustify;
    TCheckBoxCell CheckBox;
    // The column's field in the grid's open dataset, or nullptr.
    TField* Field() const;

private:
    friend class TDBGrid;
    friend class TDBGridColumns;
    class TDBGrid* FGrid = nullptr;
};

class TDBGridColumns {
public:
    int Count() const;
    TColumn* Items(int index) const;
    TColumn* operator[](int index) const { return Items(index); }
    TColumn* Add();
    void Clear();

private:
    friend class TDBGrid;
    class TDBGrid* FGrid = nullptr;
    std::vector<std::unique_ptr<TColumn>> FColumns;
    mutable std::vector<std::unique_ptr<TColumn>> FDefault;
};

enum TDBGridOption : unsigned {
    dgEditing = 1,
    dgAlwaysShowEditor = 2,
    dgTitles = 4,
    dgIndicator = 8,
    dgColumnResize = 16,
    dgColLines = 32,
    dgRowLines = 64,
    dgTabs = 128,
    dgRowSelect = 256,
    dgAlwaysShowSelection = 512,
    dgConfirmDelete = 1024,
    dgCancelOnExit = 2048,
    dgMultiSelect = 4096,
};
using TDBGridOptions = unsigned;

class TDBGrid;

// The rows selected in a multi-select grid, as bookmarks of its dataset in the order they were selected;
// a row is there once.
class TBookmarkList {
public:
    explicit TBookmarkList(TDBGrid& grid) : FGrid(grid) {}
    int Count() const { return static_cast<int>(FItems.size()); }
    TBookmark Items(int index) const { return FItems.at(index); }
    // Whether the dataset's current row is selected; selecting needs dgMultiSelect and a current row.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void Clear() { FItems.clear(); }

private:
    TDBGrid& FGrid;
    std::vector<TBookmark> FItems;
};

using TDBGridClickEvent = std::function<void(TColumn* Column)>;

enum TGridDrawStateItem : unsigned { gdSelected = 1, gdFocused = 2 };
using TGridDrawState = unsigned;
using TDrawColumnCellEvent =
    std::function<void(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State)>;

class TDBGrid : public TWinControl, public vcl::RowChooser, public vcl::TitleClicker {
    VCL_CLASS(TDBGrid)
public:
    explicit TDBGrid(TComponent* AOwner);
    ~TDBGrid() override;
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TDataSet* DataSet() const { return FLink.DataSet(); }
    TDBGridColumns Columns;
    TDBGridOptions Options = dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs |
                             dgConfirmDelete | dgCancelOnExit;
    bool ReadOnly = false;
    TFont TitleFont;
    TBookmarkList SelectedRows{*this};

    int SelectedIndex() const;
    void SetSelectedIndex(int index);
    TField* SelectedField() const;

    TDBGridClickEvent OnTitleClick;
    TDBGridClickEvent OnCellClick;
    // Runs for each cell drawn, with Canvas() set up for it (the current row's cells are gdSelected, the
    // selected column's one also gdFocused) and the fields reading the drawn row.
    TDrawColumnCellEvent OnDrawColumnCell;
    TCanvas* Canvas() const { return FCanvas; }
    // What the grid draws by itself in the colours the canvas holds: the cell filled, then its text.
    void DefaultDrawColumnCell(const TRect& Rect, int DataCol, TColumn* Column, TGridDrawState State);
    // Draws one cell (row 0-based) as the grid paints it and returns its canvas, so what was drawn and in
    // which colours can be read.
    std::unique_ptr<TCanvas> DrawCell(int row, int column_index);
    // The user clicks a cell: the row becomes current and a check-box cell flips (unless the grid or the
    // column is read-only).
    void UserClickCell(int row, std::string_view column);

    bool WantsKey(WORD key, TShiftState shift) const override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    // Typing into the grid edits the selected column's field (when the grid allows editing).
    void UserType(std::string_view text) override;
    void UserChooseRow(int row) override;
    void UserClickTitle(std::string_view column) override;
    void Describe(hostapi::ControlView& view) const override;

private:
    // The column the user names by field or title.
    int UserColumn(std::string_view column) const;
    int FSelectedIndex = 0;
    TDataLink FLink;
    TCanvas* FCanvas = nullptr;
};

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TNavButtonSet = unsigned;  // bits 1 << TNavigateBtn
using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;

class TDBNavigator : public TWinControl, public vcl::ItemChooser {
    VCL_CLASS(TDBNavigator)
public:
    explicit TDBNavigator(TComponent* AOwner);
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TNavButtonSet VisibleButtons = 0x3FF;
    bool ConfirmDelete = true;
    TNavClickEvent BeforeAction;
    TNavClickEvent OnNavClick;
    // What pressing the button does (delete asks "Delete record?" when ConfirmDelete is on).
    void BtnClick(TNavigateBtn button);
    // The user presses a visible button, named "First", "Prior", "Next", "Last", "Insert", "Delete",
    // "Edit", "Post", "Cancel" or "Refresh".
    void UserPress(std::string_view button);
    void UserChooseItem(std::string_view button) override { UserPress(button); }
    void Describe(hostapi::ControlView& view) const override;

private:
    TDataLink FLink;
};

// A grid of panels, one per record, holding controls bound to the same data source; the panel of the
// current record is the one being edited.
class TDBCtrlGrid : public TWinControl, public vcl::RowChooser {
    VCL_CLASS(TDBCtrlGrid)
public:
    explicit TDBCtrlGrid(TComponent* AOwner);
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    int RowCount = 3;
    int ColCount = 1;
    int PanelIndex() const;
    void UserChooseRow(int row) override;

private:
    TDataLink FLink;
};
