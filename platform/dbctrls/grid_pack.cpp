#include "platform/dbctrls/grid_pack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/forms.h"

// ---- TcxGridDBColumn

TcxGridDBColumn::TcxGridDBColumn(TComponent* AOwner) : TComponent(AOwner) {}

TcxGridDBColumn::~TcxGridDBColumn() {
    BeginDestroy();
    SetParent(nullptr);
}

void TcxGridDBColumn::SetParent(TcxGridDBTableView* view) {
    if (view == FView) return;
    if (FView) {
        auto& v = FView->FColumns;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        for (auto& item : FView->DataController.Summary.FooterSummaryItems)
            if (item.Column == this) item.Column = nullptr;
    }
    FView = view;
    if (FView) FView->FColumns.push_back(this);
}

int TcxGridDBColumn::Index() const {
    if (!FView) return -1;
    auto& v = FView->FColumns;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

bool TcxGridDBColumn::CellEditable() const {
    TField* f = Field();
    return FView && f && FView->OptionsData.Editing && Options.Editing && f->CanModify();
}

TField* TcxGridDBColumn::Field() const {
    TDataSet* ds = FView ? FView->DataController.DataSet() : nullptr;
    if (!ds || !ds->Active() || DataBinding.FieldName.empty()) return nullptr;
    return ds->FindField(DataBinding.FieldName);
}

// ---- TcxGridDBTableView

TcxGridDBTableView::TcxGridDBTableView(TComponent* AOwner) : TComponent(AOwner) {
    Controller.FView = this;
}

TcxGridDBTableView::~TcxGridDBTableView() {
    BeginDestroy();
    for (TcxGridDBColumn* c : FColumns) c->FView = nullptr;
    FColumns.clear();
    SetParent(nullptr);
}

void TcxGridDBTableView::SetParent(TcxGrid* grid) {
    if (grid == FGrid) return;
    if (FGrid) {
        auto& v = FGrid->FViews;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    FGrid = grid;
    if (FGrid) FGrid->FViews.push_back(this);
}

TcxGridDBColumn* TcxGridDBTableView::GetColumnByFieldName(std::string_view name) const {
    for (TcxGridDBColumn* c : FColumns)
        if (SameText(c->DataBinding.FieldName, name)) return c;
    return nullptr;
}

TDataSet* TcxGridDBTableView::DataController_::DataSet() const {
    return DataSource ? DataSource->DataSet() : nullptr;
}

int TcxGridDBTableView::DataController_::RecordCount() const {
    TDataSet* ds = DataSet();
    return ds && ds->Active() ? ds->RecordCount() : 0;
}

namespace {

struct PackText {
    const char* Resource;
    const char* BuiltIn;
};
constexpr PackText kPackTexts[] = {
    {"cxSGridGroupByBox", "Drag a column header here to group by that column"},
    {"cxSGridNoDataInfoText", "<No data to display>"},
};

TcxTextSource& TextSource() {
    static TcxTextSource source;
    return source;
}

}  // namespace

void cxSetTextSource(TcxTextSource source) {
    TextSource() = std::move(source);
}

std::string cxGetResourceString(std::string_view resource) {
    for (const PackText& t : kPackTexts)
        if (resource == t.Resource) return TextSource() ? TextSource()(resource, t.BuiltIn) : std::string(t.BuiltIn);
    throw EListError("the grid pack has no text " + std::string(resource));
}

std::string TcxGridDBTableView::GroupByBoxCaption() const {
    return OptionsView.GroupByBox ? cxGetResourceString("cxSGridGroupByBox") : std::string();
}

std::string TcxGridDBTableView::NoDataText() const {
    TDataSet* ds = DataController.DataSet();
    return !ds || ds->IsEmpty() ? cxGetResourceString("cxSGridNoDataInfoText") : std::string();
}

int TcxGridDBTableView::Controller_::FocusedRowIndex() const {
    TDataSet* ds = FView->DataController.DataSet();
    return ds && ds->Active() && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
}

std::vector<int> TcxGridDBTableView::Controller_::Selected() const {
    TDataSet* ds = FView->DataController.DataSet();
    std::vector<int> selected;
    if (FView->OptionsSelection.MultiSelect)
        for (int r : FSelected)
            if (r >= 0 && ds && r < ds->RowsAvailable(r + 1)) selected.push_back(r);
    if (selected.empty() && FocusedRowIndex() >= 0) selected.push_back(FocusedRowIndex());
    return selected;
}

TcxSelectedRecord TcxGridDBTableView::Controller_::SelectedRecords(int index) const {
    return {Selected().at(static_cast<size_t>(index)), FView};
}

void TcxGridDBTableView::Controller_::SelectRows(const std::vector<int>& rows) {
    FSelected.clear();
    if (rows.empty()) return;
    if (FView->OptionsSelection.MultiSelect) FSelected = rows;
    TDataSet* ds = FView->DataController.DataSet();
    if (ds && ds->Active()) ds->SetRecNo(rows.back() + 1);
}

Variant TcxSelectedRecord::Values(int column_index) const {
    TcxGridDBColumn* c = GridView->Columns(column_index);
    TDataSet* ds = GridView->DataController.DataSet();
    TField* f = c->Field();
    if (!ds || !f) return Variant::MakeNull();
    return ds->RowValue(RecordIndex, f->FieldNo() - 1);
}

Variant TcxGridDBTableView::FooterSummaryValue(int index) const {
    const auto& items = DataController.Summary.FooterSummaryItems;
    const auto& item = items.at(static_cast<size_t>(index));
    TDataSet* ds = DataController.DataSet();
    int rows = DataController.RecordCount();
    if (item.Kind == skCount) return Variant(rows);
    std::string field_name =
        item.FieldName.empty() && item.Column ? item.Column->DataBinding.FieldName : item.FieldName;
    TField* f = ds && ds->Active() ? ds->FindField(field_name) : nullptr;
    if (!f || item.Kind == skNone) return Variant::MakeNull();
    int column = f->FieldNo() - 1;
    double sum = 0, lo = 0, hi = 0;
    int n = 0;
    for (int r = 0; r < rows; ++r) {
        const Variant& v = ds->RowValue(r, column);
        if (v.IsNull()) continue;
        double d = v.AsDouble();
        if (n == 0) lo = hi = d;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        sum += d;
        ++n;
    }
    if (n == 0) return Variant::MakeNull();
    switch (item.Kind) {
        case skSum:
            return Variant(sum);
        case skMin:
            return Variant(lo);
        case skMax:
            return Variant(hi);
        case skAverage:
            return Variant(sum / n);
        default:
            return Variant::MakeNull();
    }
}

std::string TcxGridDBTableView::FooterSummaryText(int index) const {
    Variant v = FooterSummaryValue(index);
    if (v.IsNull()) return {};
    const auto& item = DataController.Summary.FooterSummaryItems.at(static_cast<size_t>(index));
    if (item.Format.empty()) return FloatToStr(v.AsDouble());
    return FormatFloat(item.Format, v.AsDouble());
}

Variant TcxGridTableDataCellViewInfo::Values(int column_index) const {
    TcxGridDBColumn* c = GridView->Columns(column_index);
    TDataSet* ds = GridView->DataController.DataSet();
    TField* f = c->Field();
    if (!ds || !f) return Variant::MakeNull();
    return ds->RowValue(RecordIndex, f->FieldNo() - 1);
}

Variant TcxGridTableDataCellViewInfo::Value() const {
    return Item ? Values(Item->Index()) : Variant::MakeNull();
}

std::unique_ptr<TCanvas> TcxGridDBTableView::DrawCell(int row, int column_index) {
    auto canvas = std::make_unique<TCanvas>();
    TcxGridTableDataCellViewInfo info;
    info.Item = Columns(column_index);
    info.RecordIndex = row;
    info.GridView = this;
    const auto selected = Controller.Selected();
    info.Selected = std::find(selected.begin(), selected.end(), row) != selected.end();
    info.Bounds = TRect{0, row * 17, info.Item->Width, row * 17 + 17};
    canvas->Brush.Color = info.Selected ? clGridSelection : clWindow;
    canvas->Font.Color = info.Selected ? clWhite : clWindowText;
    bool done = false;
    vcl::Fire(OnCustomDrawCell, this, canvas.get(), &info, done);
    return canvas;
}

void TcxGridDBTableView::UserClickHeader(TcxGridDBColumn* column) {
    if (OptionsCustomize.ColumnSorting && column->Options.Sorting) {
        TcxDataSortOrder next = column->SortOrder == soAscending ? soDescending : soAscending;
        for (TcxGridDBColumn* c : FColumns) c->SortOrder = soNone;
        column->SortOrder = next;
    }
    vcl::Fire(OnColumnHeaderClick, this, column);
}

bool TcxGridDBBandedTableView::ColumnShown(const TcxGridDBColumn* column) const {
    if (!column->Visible) return false;
    auto* banded = dynamic_cast<const TcxGridDBBandedColumn*>(column);
    if (!banded) return true;
    int band = banded->Position.BandIndex;
    return band < 0 || band >= static_cast<int>(Bands.Items.size()) || Bands.Items[static_cast<size_t>(band)].Visible;
}

// ---- TcxGrid

TcxGrid::TcxGrid(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
}

TcxGrid::~TcxGrid() {
    BeginDestroy();
    for (TcxGridDBTableView* v : FViews) v->FGrid = nullptr;
    FViews.clear();
}

TcxGridDBTableView* TcxGrid::ActiveView() const {
    if (FActiveView) return FActiveView;
    return FViews.empty() ? nullptr : FViews.front();
}

namespace {

// F3 in a cell with a button editor presses the button.
TcxGridDBColumn* ButtonColumn(const TcxGridDBTableView* view) {
    TcxGridDBColumn* c = view ? view->Controller.FocusedColumn() : nullptr;
    return c && c->Properties.Kind == ekButtonEdit ? c : nullptr;
}

}  // namespace

bool TcxGrid::WantsKey(WORD key, TShiftState) const {
    return vcl::IsGridKey(key) || (key == VK_F3 && ButtonColumn(ActiveView()));
}

void TcxGrid::DefaultKeyDown(WORD key, TShiftState) {
    TcxGridDBTableView* view = ActiveView();
    TDataSet* ds = view ? view->DataController.DataSet() : nullptr;
    if (!view) return;
    auto move_column = [&](int delta) {
        int n = view->ColumnCount();
        if (n == 0) return;
        TcxGridDBColumn* cur = view->Controller.FocusedColumn();
        int i = cur ? cur->Index() : 0;
        for (int step = 0; step < n; ++step) {
            i = std::clamp(i + delta, 0, n - 1);
            TcxGridDBColumn* c = view->Columns(i);
            if (c->Visible && c->Options.Focusing) {
                view->Controller.SetFocusedColumn(c);
                return;
            }
            if (i == 0 || i == n - 1) return;
        }
    };
    if (vcl::MoveByRowKey(ds, key)) return;
    if (TcxGridDBColumn* c = key == VK_F3 ? ButtonColumn(view) : nullptr) {
        if (c->CellEditable())
            vcl::Fire(c->Properties.OnButtonClick, c, 0);
        else
            vcl::CurrentPresenter().Beep();
        return;
    }
    switch (key) {
        case VK_LEFT:
            move_column(-1);
            break;
        case VK_RIGHT:
            move_column(1);
            break;
        default:
            break;
    }
}

void TcxGrid::DblClick() {
    TWinControl::DblClick();
    if (TcxGridDBTableView* view = ActiveView()) vcl::Fire(view->OnDblClick, view);
}

void TcxGrid::UserChooseRow(int row) {
    TcxGridDBTableView* view = ActiveView();
    vcl::ChooseRow(view ? view->DataController.DataSet() : nullptr, row, "grid " + Name());
    if (view) view->Controller.ClearSelection();
}

void TcxGrid::UserChooseRows(const std::vector<int>& rows) {
    TcxGridDBTableView* view = ActiveView();
    if (rows.size() > 1 && view && !view->OptionsSelection.MultiSelect)
        throw vcl::ScriptFailure("the grid " + Name() + " takes one row at a time");
    // Every row is checked before any moves, so a refused choice leaves the grid as it was.
    TDataSet* ds = view ? view->DataController.DataSet() : nullptr;
    for (int row : rows)
        if (row < 0 || !ds || row >= ds->RowsAvailable(row + 1))
            throw vcl::ScriptFailure("the grid " + Name() + " has no row " + std::to_string(row));
    for (int row : rows) vcl::ChooseRow(ds, row, "grid " + Name());
    if (view) view->Controller.SelectRows(rows);
}

TcxGridDBColumn* TcxGrid::UserColumn(std::string_view column) const {
    TcxGridDBTableView* view = ActiveView();
    for (int i = 0; view && i < view->ColumnCount(); ++i) {
        TcxGridDBColumn* c = view->Columns(i);
        if (SameText(c->DataBinding.FieldName, column) || c->Caption == column || SameText(c->Name(), column)) return c;
    }
    throw vcl::ScriptFailure("the grid " + Name() + " has no column " + std::string(column));
}

namespace {

// The grid of a view the user acts on; a view the grid does not show takes no act.
TcxGrid& ShowingGrid(const TcxGridDBTableView& view) {
    TcxGrid* grid = view.Grid();
    if (!grid || grid->ActiveView() != &view)
        throw vcl::ScriptFailure("the view " + view.Name() + " is not shown by its grid");
    return *grid;
}

}  // namespace

TControl* TcxGridDBTableView::CellControl() {
    return FGrid;
}

void TcxGridDBTableView::UserClickCell(int row, std::string_view column) {
    ShowingGrid(*this).UserClickCell(row, column);
}

void TcxGridDBTableView::UserEditCell(int row, std::string_view column, std::string_view text) {
    ShowingGrid(*this).UserEditCell(row, column, text);
}

void TcxGridDBTableView::UserCellButton(int row, std::string_view column) {
    ShowingGrid(*this).UserCellButton(row, column);
}

void TcxGrid::UserClickCell(int row, std::string_view column) {
    TcxGridDBColumn* c = UserColumn(column);
    TcxGridDBTableView* view = c->GridView();
    UserChooseRow(row);
    view->Controller.SetFocusedColumn(c);
    vcl::Fire(view->OnCellClick, view, c);
    TField* f = c->Field();
    if (!c->CheckBox.Enabled || !f) return;
    if (!c->CellEditable()) throw vcl::ScriptFailure("the cell " + c->Caption + " of grid " + Name() + " is read-only");
    c->CheckBox.Toggle(*view->DataController.DataSet(), *f);
}

namespace {

std::string CellName(const TcxGridDBColumn& c, const TcxGrid& grid, int row) {
    return "the cell " + (c.Caption.empty() ? c.DataBinding.FieldName : c.Caption) + " of row " + std::to_string(row) +
           " of grid " + grid.Name();
}

}  // namespace

void TcxGrid::UserEditCell(int row, std::string_view column, std::string_view text) {
    TcxGridDBColumn* c = UserColumn(column);
    TcxGridDBTableView* view = c->GridView();
    if (c->CheckBox.Enabled) throw vcl::ScriptFailure(CellName(*c, *this, row) + " is a check box: click it");
    UserChooseRow(row);
    view->Controller.SetFocusedColumn(c);
    vcl::Fire(view->OnCellClick, view, c);
    TField* f = c->Field();
    if (!f || !c->CellEditable() || c->Properties.ReadOnly)
        throw vcl::ScriptFailure(CellName(*c, *this, row) + " is read-only");
    const auto& items = c->Properties.Items;
    if (c->Properties.Kind == ekComboBox && !text.empty() && std::find(items.begin(), items.end(), text) == items.end())
        throw vcl::ScriptFailure("\"" + std::string(text) + "\" is not an item of " + CellName(*c, *this, row));
    Variant value{std::string(text)};
    std::string error_text;
    bool error = false;
    vcl::Fire(c->Properties.OnValidate, c, value, error_text, error);
    if (error) return;
    TDataSet* ds = view->DataController.DataSet();
    if (!IsEditState(ds->State())) ds->Edit();
    const std::string novo = value.AsString();
    if (novo.empty())
        f->Clear();
    else
        f->SetAsString(novo);
    vcl::Fire(view->OnEditValueChanged, view, c);
}

void TcxGrid::UserCellButton(int row, std::string_view column) {
    TcxGridDBColumn* c = UserColumn(column);
    TcxGridDBTableView* view = c->GridView();
    if (c->Properties.Kind != ekButtonEdit) throw vcl::ScriptFailure(CellName(*c, *this, row) + " has no button");
    UserChooseRow(row);
    view->Controller.SetFocusedColumn(c);
    if (!c->CellEditable()) throw vcl::ScriptFailure(CellName(*c, *this, row) + " is read-only");
    vcl::Fire(c->Properties.OnButtonClick, c, 0);
}

void TcxGrid::UserClickTitle(std::string_view column) {
    TcxGridDBColumn* c = UserColumn(column);
    c->GridView()->UserClickHeader(c);
}

// ---- TcxSpinEdit

TcxSpinEdit::TcxSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    FText = "0";
}

double TcxSpinEdit::Clamp(double v) const {
    if (Properties.MinValue == 0 && Properties.MaxValue == 0) return v;
    return std::clamp(v, Properties.MinValue, std::max(Properties.MinValue, Properties.MaxValue));
}

std::string TcxSpinEdit::Format(double v) const {
    if (Properties.ValueType == vtInt) return IntToStr(static_cast<std::int64_t>(std::llround(v)));
    return FloatToStr(v);
}

double TcxSpinEdit::Value() const {
    double v = 0;
    if (!TryStrToFloat(Trim(FText), v)) v = 0;
    return Clamp(v);
}

void TcxSpinEdit::SetValue(double value) {
    SetText(Format(Clamp(value)));
}

bool TcxSpinEdit::WantsKey(WORD key, TShiftState) const {
    return key == VK_UP || key == VK_DOWN;
}

void TcxSpinEdit::DefaultKeyDown(WORD key, TShiftState shift) {
    if ((key == VK_UP || key == VK_DOWN) && !ReadOnly) {
        SetValue(Value() + (key == VK_UP ? Properties.Increment : -Properties.Increment));
        SelectAll();
        return;
    }
    TCustomEdit::DefaultKeyDown(key, shift);
}

void TcxSpinEdit::DefaultKeyPress(char32_t key) {
    // Digits, the sign and (for decimals) the separator; anything else is refused.
    bool ok = key < 32 || (key >= U'0' && key <= U'9') || key == U'-' ||
              (Properties.ValueType == vtFloat &&
               key == static_cast<char32_t>(static_cast<unsigned char>(FormatSettings.DecimalSeparator)));
    if (!ok) {
        Beep();
        return;
    }
    TCustomEdit::DefaultKeyPress(key);
}

TcxDBSpinEdit::TcxDBSpinEdit(TComponent* AOwner) : TcxSpinEdit(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        TField* f = FLink.Field();
        if (!f) return;
        if (Trim(FText).empty())
            f->Clear();
        else
            f->SetAsFloat(Value());
    };
}

void TcxDBSpinEdit::DataChange() {
    TField* f = FLink.Field();
    ShowField([&] { TCustomEdit::SetText(!f || f->IsNull() ? std::string() : Format(f->AsFloat())); });
}

void TcxDBSpinEdit::Change() {
    ControlChanged();
    TcxSpinEdit::Change();
}

void TcxDBSpinEdit::SetValue(double value) {
    if (FLink.Field() && !FLink.Edit()) return;
    TcxSpinEdit::SetValue(value);
}

void TcxDBSpinEdit::DoExit() {
    UpdateOnExit(this);
    TWinControl::DoExit();
}

void TcxDBSpinEdit::DefaultKeyPress(char32_t key) {
    if (IsEditKey(key)) {
        if (!EditField(ReadOnly)) {
            Beep();
            return;
        }
    }
    TcxSpinEdit::DefaultKeyPress(key);
}

void TcxDBSpinEdit::DefaultKeyDown(WORD key, TShiftState shift) {
    if ((key == VK_UP || key == VK_DOWN || key == VK_DELETE) && !EditField(ReadOnly)) {
        Beep();
        return;
    }
    TcxSpinEdit::DefaultKeyDown(key, shift);
}

// ---- TcxDateEdit

TcxDateEdit::TcxDateEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TDateTime TcxDateEdit::Date() const {
    TDateTime d;
    std::string t = Trim(FText);
    if (t.empty() || !TryStrToDateTime(t, d)) return TDateTime(NullDate);
    return d;
}

void TcxDateEdit::SetDate(TDateTime value) {
    SetText(value.Val == NullDate ? std::string() : DateToStr(value));
}

TDateTime TcxTimeEdit::Time() const {
    const std::string t = Trim(FText);
    const auto colon = t.find(':');
    if (colon == std::string::npos) return TDateTime(0);
    int h = 0, m = 0;
    try {
        size_t used = 0;
        h = std::stoi(t.substr(0, colon), &used);
        if (used != colon) return TDateTime(0);
        const std::string minutes = t.substr(colon + 1);
        m = std::stoi(minutes, &used);
        if (used != minutes.size()) return TDateTime(0);
    } catch (const std::exception&) {
        return TDateTime(0);
    }
    if (h < 0 || h > 23 || m < 0 || m > 59) return TDateTime(0);
    return TDateTime((h * 60 + m) / 1440.0);
}

void TcxTimeEdit::SetTime(TDateTime value) {
    double day = value.Val - static_cast<long long>(value.Val);
    if (day < 0) day += 1;
    const int minutes = static_cast<int>(day * 1440 + 0.5) % 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    SetText(buf);
}

TcxDBDateEdit::TcxDBDateEdit(TComponent* AOwner) : TcxDateEdit(AOwner), vcl::FieldControl(this) {
    FLink.OnDataChange = [this](TObject*) { DataChange(); };
    FLink.OnUpdateData = [this](TObject*) {
        TField* f = FLink.Field();
        if (!f) return;
        std::string t = Trim(FText);
        if (t.empty())
            f->Clear();
        else
            f->SetAsDateTime(StrToDateTime(t));  // a text that is no date raises its conversion error
    };
}

void TcxDBDateEdit::DataChange() {
    TField* f = FLink.Field();
    ShowField([&] { TCustomEdit::SetText(!f || f->IsNull() ? std::string() : DateTimeToStr(f->AsDateTime())); });
}

void TcxDBDateEdit::Change() {
    ControlChanged();
    TcxDateEdit::Change();
}

void TcxDBDateEdit::SetDate(TDateTime value) {
    if (FLink.Field() && !FLink.Edit()) return;
    TcxDateEdit::SetDate(value);
}

void TcxDBDateEdit::DoExit() {
    UpdateOnExit(this);
    TWinControl::DoExit();
}

void TcxDBDateEdit::DefaultKeyPress(char32_t key) {
    if (IsEditKey(key)) {
        if (!EditField(ReadOnly)) {
            Beep();
            return;
        }
    }
    TcxDateEdit::DefaultKeyPress(key);
}

// ---- what the grid pack shows (TControl::Describe)

namespace {

struct ShownColumn {
    int index;  // into the view's columns
    int band;   // among the bands shown, -1 for none
};

// The shown columns in the order the grid lays them out. A banded view sets its columns under their bands
// left to right, each column keeping its place within its band, and a column under no band of the view
// after them; the band is counted among the visible bands only, as the hidden ones take their columns away.
std::vector<ShownColumn> ShownColumns(const TcxGridDBTableView& v) {
    auto* banded = dynamic_cast<const TcxGridDBBandedTableView*>(&v);
    std::vector<int> shown_band;
    for (int b = 0, shown = 0; banded && b < banded->Bands.Count(); ++b)
        shown_band.push_back(banded->Bands.Items[static_cast<size_t>(b)].Visible ? shown++ : -1);
    std::vector<ShownColumn> columns;
    for (int i = 0; i < v.ColumnCount(); ++i) {
        TcxGridDBColumn* c = v.Columns(i);
        if (!c->Visible || (banded && !banded->ColumnShown(c))) continue;
        auto* in_band = dynamic_cast<const TcxGridDBBandedColumn*>(c);
        const int b = in_band ? in_band->Position.BandIndex : -1;
        columns.push_back(
            {i, b >= 0 && b < static_cast<int>(shown_band.size()) ? shown_band[static_cast<size_t>(b)] : -1});
    }
    auto place = [](const ShownColumn& c) { return c.band < 0 ? std::numeric_limits<int>::max() : c.band; };
    std::stable_sort(columns.begin(), columns.end(),
                     [&](const ShownColumn& x, const ShownColumn& y) { return place(x) < place(y); });
    return columns;
}

}  // namespace

namespace {

// A band's header colours as its style sets them; the default style leaves the presenter's own.
hostapi::Colors BandColors(const TcxGridBand& band) {
    const TcxStyle plain;
    const TcxStyle& header = band.Styles.Header;
    hostapi::Colors colors;
    if (header.Color != plain.Color) colors.background = header.Color;
    if (header.TextColor != plain.TextColor) colors.text = header.TextColor;
    return colors;
}

}  // namespace

void TcxGrid::Describe(hostapi::ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = hostapi::ControlKind::Grid;
    TcxGridDBTableView* v = ActiveView();
    if (!v) return;
    view.grid_view = v->Name();
    view.read_only = !v->OptionsData.Editing;
    auto* banded = dynamic_cast<TcxGridDBBandedTableView*>(v);
    const bool band_row = banded && banded->OptionsView.BandHeaders;
    if (band_row)
        for (const TcxGridBand& b : banded->Bands.Items)
            if (b.Visible) view.bands.push_back({b.Caption, 0, BandColors(b)});
    std::vector<TField*> fields;
    int first_shown = -1;
    for (const auto& [i, band] : ShownColumns(*v)) {
        TcxGridDBColumn* c = v->Columns(i);
        const int under = band_row ? band : -1;
        hostapi::GridColumn column{c->DataBinding.FieldName.empty() ? c->Name() : c->DataBinding.FieldName, c->Caption,
                                   c->Width, under};
        column.editable = c->CellEditable() && !c->Properties.ReadOnly;
        column.check_box = c->CheckBox.Enabled;
        if (column.check_box) {
            column.checked_value = c->CheckBox.ValueChecked.AsString();
            column.unchecked_value = c->CheckBox.ValueUnchecked.AsString();
        }
        column.button = c->Properties.Kind == ekButtonEdit && c->CellEditable();
        if (c->Properties.Kind == ekComboBox) column.items = c->Properties.Items;
        column.date = c->Properties.Kind == ekDateEdit;
        view.columns.push_back(std::move(column));
        if (under >= 0) view.bands[static_cast<size_t>(under)].width += c->Width;
        fields.push_back(c->Field());
        if (first_shown < 0) first_shown = i;
        if (v->OptionsView.Footer) {
            std::string texto;
            const auto& itens = v->DataController.Summary.FooterSummaryItems;
            for (size_t s = 0; s < itens.size(); ++s)
                if (itens[s].Column == c) texto = v->FooterSummaryText(static_cast<int>(s));
            view.footer.push_back(texto);
        }
    }
    vcl::RowDrawer draw_row;
    if (first_shown >= 0) draw_row = [v, first_shown](int row) { return v->DrawCell(row, first_shown); };
    vcl::DescribeRows(v->DataController.DataSet(), fields, Height, view, draw_row);
    // A form that draws cells of its own may colour each cell apart (a record's columns but one).
    TDataSet* ds = v->DataController.DataSet();
    if (v->OnCustomDrawCell && ds && ds->State() != dsInsert) {
        std::vector<int> shown;
        for (const auto& column : ShownColumns(*v)) shown.push_back(column.index);
        for (size_t r = 0; r < view.rows.size(); ++r) {
            std::vector<hostapi::Colors> cells;
            for (int i : shown) {
                try {
                    auto canvas = v->DrawCell(view.first_row + static_cast<int>(r), i);
                    cells.push_back({canvas->Brush.Color, canvas->Font.Color});
                } catch (const std::exception&) {
                    cells.emplace_back();
                }
            }
            view.cell_colors.push_back(std::move(cells));
        }
    }
    view.multi_select = v->OptionsSelection.MultiSelect;
    if (view.multi_select)
        for (int row : v->Controller.Selected())
            if (row >= view.first_row && row < view.first_row + static_cast<int>(view.rows.size()))
                view.selected_rows.push_back(row - view.first_row);
}

void TcxDBSpinEdit::Describe(hostapi::ControlView& view) const {
    TcxSpinEdit::Describe(view);
    DescribeField(view);
}

void TcxDBDateEdit::Describe(hostapi::ControlView& view) const {
    TcxDateEdit::Describe(view);
    DescribeField(view);
}
