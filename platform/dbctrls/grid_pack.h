#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/fields.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/user_actions.h"

// The grid and editor pack: a grid showing data-bound table views and banded table views (columns bound
// to fields, focused column and row, sort order, header click, footer summaries, cell drawing), and the
// spin and date editors with their data-aware forms.

enum TcxDataSortOrder { soNone, soAscending, soDescending };

// The pack's own texts, by resource name ("cxSGridGroupByBox", "cxSGridNoDataInfoText"): its built-in
// English text unless a text source (the localizer) gives another. A source takes the resource name and
// the built-in text and returns the text to show.
using TcxTextSource = std::function<std::string(std::string_view resource, std::string_view built_in)>;
void cxSetTextSource(TcxTextSource source);
std::string cxGetResourceString(std::string_view resource);
enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

class TcxGridDBTableView;
class TcxGrid;

// The editor of a column's cells, as the pack's properties classes choose it: a text edit, a text with a
// button beside it, a drop-down list of fixed texts, a date editor.
enum TcxEditorKind { ekTextEdit, ekButtonEdit, ekComboBox, ekDateEdit };
// A button editor's button was pressed (its index among the editor's buttons).
using TcxEditButtonClickEvent = std::function<void(TObject* Sender, int AButtonIndex)>;

// A cell editor's check of the text the user entered: setting Error refuses it (the field keeps its value);
// the handler shows its own message.
using TcxEditValidateEvent =
    std::function<void(TObject* Sender, Variant& DisplayValue, std::string& ErrorText, bool& Error)>;

class TcxGridDBColumn : public TComponent {
    VCL_CLASS(TcxGridDBColumn)
public:
    explicit TcxGridDBColumn(TComponent* AOwner);
    ~TcxGridDBColumn() override;
    TcxGridDBTableView* GridView() const { return FView; }
    // Joins the view as its last column.
    void SetParent(TcxGridDBTableView* view);
    int Index() const;

    std::string Caption;
    bool Visible = true;
    int Width = 64;
    TAlignment HeaderAlignmentHorz = taLeftJustify;
    struct DataBinding_ {
        std::string FieldName;
    } DataBinding;
    struct Options_ {
        bool Editing = true;
        bool Filtering = true;
        bool Sorting = true;
        bool Focusing = true;
    } Options;
    TcxDataSortOrder SortOrder = soNone;
    // The pack's check-box properties: the cell shows a tick, a click flips the field.
    TCheckBoxCell CheckBox;
    // The cell editor's properties.
    struct Properties_ {
        TcxEditValidateEvent OnValidate;
        TcxEditorKind Kind = ekTextEdit;
        // A button editor's button, pressed by the user or by F3 in the cell.
        TcxEditButtonClickEvent OnButtonClick;
        // A drop-down list's texts: a value typed into the cell must be one of them.
        std::vector<std::string> Items;
        // The text cannot be typed; a button editor's button still works.
        bool ReadOnly = false;
    } Properties;
    // The bound field in the view's open dataset, or nullptr.
    TField* Field() const;
    // The user may change the cells of the current row: the view and the column allow editing, and so does
    // the field.
    bool CellEditable() const;

private:
    friend class TcxGridDBTableView;
    TcxGridDBTableView* FView = nullptr;
};

class TcxGridDBBandedColumn : public TcxGridDBColumn {
    VCL_CLASS(TcxGridDBBandedColumn)
public:
    explicit TcxGridDBBandedColumn(TComponent* AOwner) : TcxGridDBColumn(AOwner) {}
    struct Position_ {
        int BandIndex = 0;
        int ColIndex = 0;
        int RowIndex = 0;
    } Position;
};

struct TcxGridDBTableSummaryItem {
    TcxSummaryKind Kind = skCount;
    TcxGridDBColumn* Column = nullptr;  // the column it stands under
    std::string FieldName;              // the field summed (the column's when empty)
    std::string Format;                 // display mask, as FormatFloat takes it ("Total:,0")
};

// What a custom-draw handler gets for one data cell.
struct TcxGridTableDataCellViewInfo {
    TcxGridDBColumn* Item = nullptr;
    int RecordIndex = 0;  // 0-based row of the dataset
    bool Selected = false;
    TRect Bounds;  // the cell's rectangle
    TcxGridDBTableView* GridView = nullptr;
    // The value of any column of the cell's row.
    Variant Values(int column_index) const;
    Variant Value() const;
};

// A row of the view's selection.
struct TcxSelectedRecord {
    int RecordIndex = -1;  // 0-based row of the dataset
    const TcxGridDBTableView* GridView = nullptr;
    // The value of any column of the row.
    Variant Values(int column_index) const;
};

using TcxGridTableDataCellCustomDrawEvent = std::function<void(TcxGridDBTableView* Sender, TCanvas* ACanvas,
                                                               TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)>;
using TcxGridColumnEvent = std::function<void(TcxGridDBTableView* Sender, TcxGridDBColumn* AColumn)>;

// The cell acts on a view are its grid's, while the grid shows it.
class TcxGridDBTableView : public TComponent, public vcl::CellEditor {
    VCL_CLASS(TcxGridDBTableView)
public:
    explicit TcxGridDBTableView(TComponent* AOwner);
    ~TcxGridDBTableView() override;
    TcxGrid* Grid() const { return FGrid; }
    // Joins the grid; the grid's first view is its active one.
    void SetParent(TcxGrid* grid);

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TcxGridDBColumn* Columns(int index) const { return FColumns.at(static_cast<size_t>(index)); }
    TcxGridDBColumn* GetColumnByFieldName(std::string_view name) const;

    struct DataController_ {
        vcl::Ref<TDataSource> DataSource;
        TDataSet* DataSet() const;
        struct DataModeController_ {
            bool GridMode = false;
        } DataModeController;
        struct Summary_ {
            std::vector<TcxGridDBTableSummaryItem> FooterSummaryItems;
        } Summary;
        int RecordCount() const;
    } DataController;
    // The footer value of item index (count or sum over every row) and its text under the item's format.
    Variant FooterSummaryValue(int index) const;
    std::string FooterSummaryText(int index) const;
    // The captions the view shows: the group-by box's while the box is shown, and the text of an empty
    // view; "" where they do not show.
    std::string GroupByBoxCaption() const;
    std::string NoDataText() const;

    struct Controller_ {
        TcxGridDBColumn* FocusedColumn() const { return FFocusedColumn; }
        void SetFocusedColumn(TcxGridDBColumn* column) { FFocusedColumn = column; }
        int FocusedRowIndex() const;
        // The selected rows in the order they were chosen: those chosen together where the view takes
        // several (OptionsSelection.MultiSelect), else the focused row alone; rows the dataset no longer
        // has drop out.
        int SelectedRecordCount() const { return static_cast<int>(Selected().size()); }
        TcxSelectedRecord SelectedRecords(int index) const;
        // Selects the rows (0-based, in that order); the last one becomes the focused row. Several rows
        // need MultiSelect; without it only the last counts.
        void SelectRows(const std::vector<int>& rows);
        void ClearSelection() { FSelected.clear(); }
        std::vector<int> Selected() const;
        vcl::Ref<TcxGridDBColumn> FFocusedColumn;
        std::vector<int> FSelected;
        TcxGridDBTableView* FView = nullptr;
    } Controller;

    struct OptionsData_ {
        bool Editing = true, Inserting = true, Deleting = true, Appending = false;
    } OptionsData;
    struct OptionsView_ {
        bool ColumnAutoWidth = false, Footer = false, GroupByBox = true, Header = true, BandHeaders = true;
    } OptionsView;
    struct OptionsSelection_ {
        bool CellSelect = true, MultiSelect = false, HideSelection = false;
    } OptionsSelection;
    struct OptionsCustomize_ {
        bool ColumnFiltering = true, ColumnSorting = true;
    } OptionsCustomize;

    TNotifyEvent OnDblClick;
    TcxGridColumnEvent OnColumnHeaderClick;
    // A data cell was clicked (its row and column are focused).
    TcxGridColumnEvent OnCellClick;
    // The user's new value of a cell was written to its field.
    TcxGridColumnEvent OnEditValueChanged;
    TcxGridTableDataCellCustomDrawEvent OnCustomDrawCell;

    // Draws one data cell as the grid would: default colours (selection for the focused row), then the
    // custom-draw handler; returns the canvas so its font and brush can be read.
    std::unique_ptr<TCanvas> DrawCell(int row, int column_index);

    // The user clicks a header: the sort order turns (when sorting is allowed) and the event fires.
    void UserClickHeader(TcxGridDBColumn* column);
    TControl* CellControl() override;
    void UserClickCell(int row, std::string_view column) override;
    void UserEditCell(int row, std::string_view column, std::string_view text) override;
    void UserCellButton(int row, std::string_view column) override;

private:
    friend class TcxGridDBColumn;
    friend class TcxGrid;
    TcxGrid* FGrid = nullptr;
    std::vector<TcxGridDBColumn*> FColumns;
};

// A style of the grid pack: background and text colour.
struct TcxStyle {
    TColor Color = clBtnFace;
    TColor TextColor = clWindowText;
};

struct TcxGridBand {
    std::string Caption;
    bool Visible = true;
    int Width = 0;
    struct Styles_ {
        TcxStyle Header;
    } Styles;
};

class TcxGridDBBandedTableView : public TcxGridDBTableView {
    VCL_CLASS(TcxGridDBBandedTableView)
public:
    explicit TcxGridDBBandedTableView(TComponent* AOwner) : TcxGridDBTableView(AOwner) {}
    struct Bands_ {
        std::vector<TcxGridBand> Items;
        int Count() const { return static_cast<int>(Items.size()); }
        TcxGridBand& operator[](int index) { return Items.at(static_cast<size_t>(index)); }
        TcxGridBand& Add() {
            Items.emplace_back();
            return Items.back();
        }
    } Bands;
    // A column shows when it and its band are visible.
    bool ColumnShown(const TcxGridDBColumn* column) const;
};

// The grid control holding the views.
class TcxGrid : public TWinControl,
                public vcl::RowChooser,
                public vcl::RowsChooser,
                public vcl::TitleClicker,
                public vcl::CellEditor {
    VCL_CLASS(TcxGrid)
    TControl* CellControl() override { return this; }

public:
    explicit TcxGrid(TComponent* AOwner);
    ~TcxGrid() override;
    int ViewCount() const { return static_cast<int>(FViews.size()); }
    TcxGridDBTableView* Views(int index) const { return FViews.at(static_cast<size_t>(index)); }
    TcxGridDBTableView* ActiveView() const;
    void SetActiveView(TcxGridDBTableView* view) { FActiveView = view; }

    bool WantsKey(WORD key, TShiftState shift) const override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DblClick() override;
    void UserChooseRow(int row) override;
    // Several rows of the active view at once; a view without MultiSelect refuses more than one.
    void UserChooseRows(const std::vector<int>& rows) override;
    void UserClickTitle(std::string_view column) override;
    void Describe(hostapi::ControlView& view) const override;
    // The user clicks a cell of the active view: the row and column become focused and a check-box cell
    // flips (when the view and the column allow editing; otherwise the click is refused).
    void UserClickCell(int row, std::string_view column) override;
    // The user clicks a cell of the active view, types a new value and leaves the cell: after the click the
    // column's OnValidate may refuse the text; else the text goes into the field (empty clears it) and the
    // view's OnEditValueChanged fires. A cell the view, the column or the field does not let edit, a check
    // box and a text not in a drop-down list's items are refused (vcl::ScriptFailure).
    void UserEditCell(int row, std::string_view column, std::string_view text) override;
    // The user presses the button of a cell of the active view: the row and column become focused and the
    // column's OnButtonClick fires; a column without a button or a cell that may not be edited is refused.
    void UserCellButton(int row, std::string_view column) override;

private:
    friend class TcxGridDBTableView;
    // The active view's column the user names by field, caption or component name.
    TcxGridDBColumn* UserColumn(std::string_view column) const;
    std::vector<TcxGridDBTableView*> FViews;
    vcl::Ref<TcxGridDBTableView> FActiveView;
};

// The pack's combo box; its settings live under Properties, as the pack arranges them.
class TcxComboBox : public TCustomComboBox {
    VCL_CLASS(TcxComboBox)
public:
    explicit TcxComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
    struct Properties_ {
        TStringList& Items;
        TNotifyEvent& OnChange;
        TNotifyEvent& OnCloseUp;
        TComboBoxStyle& DropDownListStyle;
    } Properties{Items, OnChange, OnCloseUp, Style};
};

enum TcxSpinEditValueType { vtInt, vtFloat };

// A spin editor: a number with Up and Down stepping by Increment within MinValue and MaxValue (both 0:
// no range).
class TcxSpinEdit : public TCustomEdit {
    VCL_CLASS(TcxSpinEdit)
public:
    explicit TcxSpinEdit(TComponent* AOwner);
    struct Properties_ {
        double MinValue = 0, MaxValue = 0, Increment = 1;
        TcxSpinEditValueType ValueType = vtInt;
    } Properties;
    // The text as a number (0 when it is none), kept within the range.
    double Value() const;
    virtual void SetValue(double value);
    bool WantsKey(WORD key, TShiftState shift) const override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DefaultKeyPress(char32_t key) override;

protected:
    double Clamp(double v) const;
    std::string Format(double v) const;
};

class TcxDBSpinEdit : public TcxSpinEdit, public vcl::FieldControl {
    VCL_CLASS(TcxDBSpinEdit)
public:
    explicit TcxDBSpinEdit(TComponent* AOwner);
    void SetValue(double value) override;
    void DoExit() override;
    void DefaultKeyPress(char32_t key) override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    void Change() override;

private:
    void DataChange();
};

// A date editor; Date() is NullDate while the text is empty or not a date.
class TcxDateEdit : public TCustomEdit {
    VCL_CLASS(TcxDateEdit)
public:
    static constexpr double NullDate = -700000.0;
    explicit TcxDateEdit(TComponent* AOwner);
    TDateTime Date() const;
    virtual void SetDate(TDateTime value);
    void Clear() { SetText(""); }
};

// A time editor of hours and minutes ("HH:MM"); Time() is 0 while the text is empty or not a time.
class TcxTimeEdit : public TCustomEdit {
    VCL_CLASS(TcxTimeEdit)
public:
    explicit TcxTimeEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
    TDateTime Time() const;
    void SetTime(TDateTime value);  // the time of day, to the minute
};

// The editor pack's radio group: the items and the chosen one (-1 for none), as the class library's.
class TcxRadioGroup : public TRadioGroup {
    VCL_CLASS(TcxRadioGroup)
public:
    explicit TcxRadioGroup(TComponent* AOwner) : TRadioGroup(AOwner) {}
};

class TcxDBDateEdit : public TcxDateEdit, public vcl::FieldControl {
    VCL_CLASS(TcxDBDateEdit)
public:
    explicit TcxDBDateEdit(TComponent* AOwner);
    void SetDate(TDateTime value) override;
    // A text that is no date raises EConvertError and keeps the focus with the text as typed.
    void DoExit() override;
    void DefaultKeyPress(char32_t key) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    void Change() override;

private:
    void DataChange();
};
