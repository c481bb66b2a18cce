#include "platform/db/dataset.h"

#include <algorithm>
#include <utility>

#include "platform/db/datasource.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace {

const Variant& NullValue() {
    static const Variant kNull = Null();
    return kNull;
}

std::vector<std::string> SplitFieldNames(std::string_view names) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t semi = names.find(';', start);
        if (semi == std::string_view::npos) semi = names.size();
        std::string name = Trim(names.substr(start, semi - start));
        if (!name.empty()) out.push_back(std::move(name));
        start = semi + 1;
    }
    return out;
}

// Every field's display and edit masks, in field order.
std::vector<std::string> Masks(const TFields& fields) {
    std::vector<std::string> out;
    for (int i = 0; i < fields.Count(); ++i) {
        out.push_back(fields[i]->DisplayFormat);
        out.push_back(fields[i]->EditFormat);
    }
    return out;
}

bool IsTextField(const TField* f) {
    switch (f->DataType()) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftMemo:
        case ftFmtMemo:
            return true;
        default:
            return false;
    }
}

bool KeyMatches(const TField* field, const Variant& value, const Variant& key, TLocateOptions options) {
    if (VarIsClear(key)) return VarIsClear(value);
    if (VarIsClear(value)) return false;
    if (IsTextField(field) || value.IsString()) {
        std::string a = VarToStr(value), b = VarToStr(key);
        if (options & loCaseInsensitive) {
            a = AnsiUpperCase(a);
            b = AnsiUpperCase(b);
        }
        if (options & loPartialKey) return a.compare(0, b.size(), b) == 0;
        return a == b;
    }
    Variant wanted;
    try {
        wanted = field->Coerce(key);
    } catch (const Exception&) {
        return false;  // a key that is not a value of the field's kind matches no row
    }
    return VarCompareValue(value, wanted) == vrEqual;
}

}  // namespace

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner), FFields(this) {}

TDataSet::~TDataSet() {
    // No events from a dataset going away: the handlers' owners may be gone already.
    FState = dsInactive;
    FBuffer.clear();
    ClearRecords();
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources)) source->DataSetGone();
    FDataSources.clear();
    for (auto& f : FOwnedFields) f->FDataSet = nullptr;
    for (TField* f : FFields.FList) {
        f->FDataSet = nullptr;
        f->FColumn = -1;
    }
    FFields.Clear();
}

// ---- open and close ----

void TDataSet::SetActive(bool value) {
    if (value == Active()) return;
    if (value) {
        Fire(BeforeOpen);
        {
            vcl::ScopeFail closed([&] {
                CloseCursor();
                FState = dsInactive;
            });
            OpenCursor();
        }
        FBof = true;
        FEof = FRecords.empty();
        FCurrent = FRecords.empty() ? -1 : 0;
        FModified = false;
        SetState(dsBrowse);
        DataEvent(deDataSetChange);
        // The masks the after-open handlers give the fields reach the controls already drawn, as a field's
        // new mask redraws them in the class library.
        const std::vector<std::string> masks = Masks(FFields);
        Fire(AfterOpen);
        if (Active() && Masks(FFields) != masks) DataEvent(deDataSetChange);
        if (!FRecords.empty()) Fire(AfterScroll);
    } else {
        Fire(BeforeClose);
        FBuffer.clear();
        FModified = false;
        SetState(dsInactive);
        CloseCursor();
        Fire(AfterClose);
    }
}

void TDataSet::OpenCursor() {
    ClearRecords();
    InternalOpen();
    ClearBlobFlags();
}

void TDataSet::CloseCursor() {
    InternalClose();
    ClearRecords();
    if (FReloading) return;
    for (auto& f : FOwnedFields) f->FDataSet = nullptr;
    std::vector<TField*> persistent;
    for (TField* f : FFields.FList)
        if (f->FPersistent) {
            f->FColumn = -1;
            persistent.push_back(f);
        }
    FFields.Clear();
    for (TField* f : persistent) FFields.Add(f);
    FOwnedFields.clear();
    // Links that did not hear the close still hold the freed fields; EnableControls rebinds them.
    if (FDisableCount > 0) FFieldsRebuiltWhileDisabled = true;
    FBlobFieldsCount = -1;
    FColumnFields.clear();
    FColumns.clear();
}

void TDataSet::ClearRecords() {
    FLog.clear();
    FDeleted.clear();
    FRecords.clear();
    FPool.clear();
    FCellBlocks.clear();
    FCellBlockSize = FCellsFree = 0;
    FCurrent = -1;
    FBof = FEof = true;
    FMoreRows = false;
    FDelivered = 0;
    FNextBatch = 0;
    FLastRow.clear();
}

void TDataSet::InternalFetch(std::size_t) {
    FMoreRows = false;
}

bool TDataSet::EnsureRows(std::size_t count) {
    // Each fetch asks for at least twice the last one, so walking a large result opens its source again
    // only a logarithmic number of times.
    constexpr std::size_t kMinFetch = 256;
    while (FRecords.size() < count && FMoreRows) {
        std::size_t before = FDelivered;
        FNextBatch = std::max({FNextBatch * 2, kMinFetch, count - FRecords.size()});
        InternalFetch(FNextBatch);
        if (FDelivered == before) FMoreRows = false;  // a source that gives nothing more is at its end
    }
    return FRecords.size() >= count;
}

void TDataSet::FetchAll() {
    while (FMoreRows) {
        std::size_t before = FDelivered;
        InternalFetch(0);
        if (FDelivered == before) FMoreRows = false;
    }
}

int TDataSet::RowsAvailable(int count) const {
    if (!Active()) return 0;
    if (count > 0) const_cast<TDataSet*>(this)->EnsureRows(static_cast<std::size_t>(count));
    return static_cast<int>(FRecords.size());
}

const std::vector<TField*>& TDataSet::SetColumns(std::vector<db::ColumnDef> columns) {
    if (FReloading && columns.size() == FColumns.size()) {
        // A refresh keeps the fields the controls and the code hold.
        bool same = true;
        for (std::size_t i = 0; i < columns.size() && same; ++i)
            same = SameText(columns[i].Name, FColumns[i].Name) && columns[i].DataType == FColumns[i].DataType;
        if (same) return FColumnFields;
    }
    FColumns = std::move(columns);
    FColumnFields.assign(FColumns.size(), nullptr);
    FBlobFieldsCount = -1;
    bool persistent = false;
    for (TField* f : FFields.FList) persistent = persistent || f->FPersistent;
    if (persistent) {
        for (TField* f : FFields.FList) {
            int found = -1;
            for (std::size_t i = 0; i < FColumns.size(); ++i)
                if (SameText(FColumns[i].Name, f->FieldName())) {
                    found = static_cast<int>(i);
                    break;
                }
            if (found < 0) DatabaseError(db::FormatMessage(db::msg::kFieldNotFound, f->FieldName()), this);
            f->FColumn = found;
            if (f->FSize == 0) f->FSize = FColumns[static_cast<std::size_t>(found)].Size;
            FColumnFields[static_cast<std::size_t>(found)] = f;
        }
        return FColumnFields;
    }
    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        const db::ColumnDef& c = FColumns[i];
        std::unique_ptr<TField> f(CreateField(c.DataType, nullptr));
        // Two columns of one name (a join) get "_1", "_2" ... as the class library names them.
        std::string name = c.Name;
        for (int n = 1; FFields.FindField(name); ++n) name = c.Name + "_" + std::to_string(n);
        f->FFieldName = name;
        f->FSize = c.Size;
        f->Required = c.Required;
        f->FDataSet = this;
        f->FColumn = static_cast<int>(i);
        FColumnFields[i] = f.get();
        FFields.Add(f.get());
        FOwnedFields.push_back(std::move(f));
    }
    return FColumnFields;
}

const Variant& db::Cells::at(std::size_t i) const {
    if (i >= FCount) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
    return FData[i];
}

Variant* TDataSet::AddRow() {
    std::size_t width = FColumns.size();
    if (FCellsFree < width || FCellBlocks.empty()) {
        // Each block holds as many rows as were loaded before it, so a one-row result allocates one row's
        // cells and a large one a block per doubling, not a block per row. A block stays under the
        // allocator's mapping threshold, so reopening reuses the heap's pages.
        constexpr std::size_t kMaxBlockBytes = 96 * 1024;
        const std::size_t row_cells = std::max<std::size_t>(width, 1);
        const std::size_t max_rows = std::max<std::size_t>(1, kMaxBlockBytes / (sizeof(Variant) * row_cells));
        const std::size_t rows = std::clamp<std::size_t>(FPool.size(), 1, max_rows);
        FCellBlocks.push_back(std::make_unique<Variant[]>(row_cells * rows));
        FCellBlockSize = FCellsFree = row_cells * rows;
    }
    Variant* row = FCellBlocks.back().get() + (FCellBlockSize - FCellsFree);
    FCellsFree -= width;
    db::Record& record = FPool.emplace_back();
    record.Id = FNextId++;
    record.Seq = static_cast<double>(FDelivered++);
    record.Values.Bind(row, width);
    FRecords.push_back(&record);
    return row;
}

void TDataSet::ReserveRows(std::size_t count) {
    FRecords.reserve(count);
}

void TDataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    if (LogPending()) DatabaseError("Cannot refresh while cached updates are pending", this);
    int position = FCurrent;
    FReloading = true;
    {
        vcl::ScopeExit reloaded([&] { FReloading = false; });
        CloseCursor();
        OpenCursor();
    }
    if (position > 0) EnsureRows(static_cast<std::size_t>(position) + 1);
    FCurrent = FRecords.empty() ? -1 : std::min(position < 0 ? 0 : position, static_cast<int>(FRecords.size()) - 1);
    FBof = FEof = FRecords.empty();
    DataEvent(deDataSetChange);
}

void TDataSet::CheckActive() const {
    if (!Active()) DatabaseError(db::msg::kDataSetClosed, this);
}

void TDataSet::CheckInactive() const {
    if (Active()) DatabaseError(db::msg::kDataSetOpen, this);
}

// ---- navigation ----

bool TDataSet::IsEmpty() const {
    return !Active() || (FState != dsInsert && FRecords.empty());
}

int TDataSet::RecordCount() const {
    CheckActive();
    const_cast<TDataSet*>(this)->FetchAll();
    return static_cast<int>(FRecords.size());
}

int TDataSet::RecNo() const {
    // A closed dataset and a record being appended have no number.
    if (!Active() || (FState == dsInsert && FAppending)) return 0;
    return FCurrent + 1;
}

void TDataSet::SetRecNo(int value) {
    CheckActive();
    CheckBrowseMode();
    if (FRecords.empty()) return;
    if (value > 0) EnsureRows(static_cast<std::size_t>(value));
    MoveBy(std::clamp(value, 1, static_cast<int>(FRecords.size())) - RecNo());
}

void TDataSet::MoveTo(int index) {
    FCurrent = index;
    FBof = FEof = false;
    ClearBlobFlags();
}

void TDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    FCurrent = FRecords.empty() ? -1 : 0;
    FBof = true;
    FEof = FRecords.empty();
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Last() {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    FetchAll();
    FCurrent = static_cast<int>(FRecords.size()) - 1;
    FEof = true;
    FBof = FRecords.empty();
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

void TDataSet::Next() {
    MoveBy(1);
}
void TDataSet::Prior() {
    MoveBy(-1);
}

int TDataSet::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    if (distance == 0) return 0;
    Fire(BeforeScroll);
    if ((distance > 0 && FEof) || (distance < 0 && FBof)) return 0;
    if (distance > 0) EnsureRows(static_cast<std::size_t>(std::int64_t{FCurrent} + 1 + distance));
    int count = static_cast<int>(FRecords.size());
    int target = FCurrent + distance;
    FBof = FEof = false;
    if (target >= count) {
        target = count - 1;
        FEof = true;
    }
    if (target < 0) {
        target = count == 0 ? -1 : 0;
        FBof = true;
    }
    int moved = target - FCurrent;
    FCurrent = target;
    if (moved != 0) ClearBlobFlags();
    DataEvent(deDataSetScroll);
    Fire(AfterScroll);
    return moved;
}

bool TDataSet::Locate(std::string_view key_fields, const Variant& key_values, TLocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    std::vector<TField*> fields;
    for (const auto& name : SplitFieldNames(key_fields)) fields.push_back(FieldByName(name));
    if (fields.empty()) return false;
    std::vector<Variant> keys;
    if (fields.size() == 1) {
        keys.push_back(key_values.IsArray() && key_values.ArrayCount() == 1 ? key_values[0] : key_values);
    } else {
        if (!key_values.IsArray() || key_values.ArrayCount() != static_cast<int>(fields.size()))
            DatabaseError("Locate of " + std::to_string(fields.size()) + " fields needs as many values", this);
        for (int i = 0; i < key_values.ArrayCount(); ++i) keys.push_back(key_values[i]);
    }
    for (std::size_t row = 0; row < FRecords.size() || EnsureRows(row + 1); ++row) {
        const auto& values = FRecords[row]->Values;
        bool all = true;
        for (std::size_t k = 0; k < fields.size() && all; ++k)
            all = KeyMatches(fields[k], values[static_cast<std::size_t>(fields[k]->FColumn)], keys[k], options);
        if (all) {
            Fire(BeforeScroll);
            MoveTo(static_cast<int>(row));
            DataEvent(deDataSetChange);
            Fire(AfterScroll);
            return true;
        }
    }
    return false;
}

TBookmark TDataSet::GetBookmark() const {
    // The record being inserted is not a row yet: its bookmark leads nowhere.
    if (!Active() || FCurrent < 0 || FState == dsInsert) return 0;
    return FRecords[static_cast<std::size_t>(FCurrent)]->Id;
}

int TDataSet::IndexOfId(TBookmark id) const {
    if (id == 0) return -1;
    for (std::size_t i = 0; i < FRecords.size(); ++i)
        if (FRecords[i]->Id == id) return static_cast<int>(i);
    return -1;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    int index = IndexOfId(bookmark);
    if (index < 0) DatabaseError(db::msg::kRecordNotFound, this);
    Fire(BeforeScroll);
    MoveTo(index);
    DataEvent(deDataSetChange);
    Fire(AfterScroll);
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    return Active() && IndexOfId(bookmark) >= 0;
}

// ---- editing ----

db::Record* TDataSet::Current() const {
    if (FCurrent < 0 || FCurrent >= static_cast<int>(FRecords.size())) return nullptr;
    return FRecords[static_cast<std::size_t>(FCurrent)];
}

void TDataSet::Edit() {
    if (IsEditState(FState)) return;
    CheckActive();
    if (FRecords.empty()) {
        Insert();
        return;
    }
    if (!CanModify()) DatabaseError(db::msg::kDataSetReadOnly, this);
    Fire(BeforeEdit);
    FBuffer = Current()->Values.ToVector();
    FModified = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
    Fire(AfterEdit);
}

void TDataSet::Insert() {
    BeginInsert(false);
}
void TDataSet::Append() {
    BeginInsert(true);
}

void TDataSet::BeginInsert(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (!CanModify()) DatabaseError(db::msg::kDataSetReadOnly, this);
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    if (append) FetchAll();  // an appended record goes after the last row of the source
    FBeforeInsert = FCurrent;
    FAppending = append;
    FInsertAt = append || FCurrent < 0 ? static_cast<int>(FRecords.size()) : FCurrent;
    if (!append && FCurrent < 0) FInsertAt = 0;
    FBuffer.assign(FColumns.size(), Null());
    FModified = false;
    SetState(dsInsert);
    FInNewRecord = true;
    {
        // A failing new-record event leaves no record being inserted.
        vcl::ScopeFail abandoned([&] {
            FInNewRecord = false;
            FBuffer.clear();
            SetState(dsBrowse);
        });
        Fire(OnNewRecord);
    }
    FInNewRecord = false;
    // What the new-record event set is the record's default, not a change by the user.
    FModified = false;
    // As the class library: an appended record comes after the last row, so it is never before the first,
    // while a record inserted into an empty dataset is at both ends.
    FBof = !append && FRecords.empty();
    FEof = append || FRecords.empty();
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void TDataSet::UpdateRecord() {
    if (!IsEditState(FState)) DatabaseError(db::msg::kNotEditing, this);
    DataEvent(deUpdateRecord);
}

void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode);
    if (IsEditState(FState)) {
        UpdateRecord();
        if (FModified)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Post() {
    CheckActive();
    if (!IsEditState(FState)) DatabaseError(db::msg::kNotEditing, this);
    UpdateRecord();
    Fire(BeforePost);
    for (TField* f : FFields.FList)
        if (f->Required && f->FColumn >= 0 && VarIsClear(FBuffer[static_cast<std::size_t>(f->FColumn)]))
            DatabaseError(db::FormatMessage(db::msg::kFieldRequired, f->DisplayLabel()));
    if (FState == dsInsert) {
        if (ApplyOnPost()) InternalApply(ukInsert, FBuffer, std::vector<Variant>(FColumns.size(), Null()));
        db::Record* record = &FPool.emplace_back();
        record->Values = FBuffer;
        if (!ApplyOnPost()) record->Status = usInserted;
        record->Id = FNextId++;
        int at = std::clamp(FInsertAt, 0, static_cast<int>(FRecords.size()));
        double before = at > 0 ? FRecords[static_cast<std::size_t>(at - 1)]->Seq : -1.0;
        double after =
            at < static_cast<int>(FRecords.size()) ? FRecords[static_cast<std::size_t>(at)]->Seq : before + 2.0;
        record->Seq = (before + after) / 2.0;
        FRecords.insert(FRecords.begin() + at, record);
        if (record->Status == usInserted) LogChange(record);
        FCurrent = at;
    } else {
        db::Record* record = Current();
        if (ApplyOnPost()) {
            InternalApply(ukModify, FBuffer, record->Values);
        } else if (record->Status == usUnmodified) {
            record->Original = std::make_unique<std::vector<Variant>>(record->Values.ToVector());
            record->Status = usModified;
            LogChange(record);
        }
        record->Values = FBuffer;
    }
    FBuffer.clear();
    FModified = false;
    FBof = FEof = false;
    SetState(dsBrowse);
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterPost);
}

void TDataSet::Cancel() {
    if (!IsEditState(FState)) return;
    Fire(BeforeCancel);
    bool inserting = FState == dsInsert;
    FBuffer.clear();
    FModified = false;
    SetState(dsBrowse);
    if (inserting) {
        FCurrent = FRecords.empty() ? -1 : std::clamp(FBeforeInsert, 0, static_cast<int>(FRecords.size()) - 1);
        FBof = FEof = FRecords.empty();
    }
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterCancel);
}

void TDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FRecords.empty()) DatabaseError(db::msg::kDataSetEmpty, this);
    if (!CanModify()) DatabaseError(db::msg::kDataSetReadOnly, this);
    DataEvent(deCheckBrowseMode);
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    auto at = FRecords.begin() + FCurrent;
    db::Record* record = *at;
    if (ApplyOnPost()) {
        InternalApply(ukDelete, record->Values, record->Original ? *record->Original : record->Values.ToVector());
        FRecords.erase(at);
    } else if (record->Status == usInserted) {
        // Inserted and deleted before any apply: there is nothing to tell the database.
        FLog.erase(std::remove(FLog.begin(), FLog.end(), record), FLog.end());
        FRecords.erase(at);
    } else {
        if (record->Status == usUnmodified) {
            record->Original = std::make_unique<std::vector<Variant>>(record->Values.ToVector());
            LogChange(record);
        }
        record->Status = usDeleted;
        FDeleted.push_back(record);
        FRecords.erase(at);
    }
    FBuffer.clear();
    FModified = false;
    SetState(dsBrowse);
    EnsureRows(static_cast<std::size_t>(FCurrent) + 1);  // the next row takes the deleted one's place
    if (FCurrent >= static_cast<int>(FRecords.size())) FCurrent = static_cast<int>(FRecords.size()) - 1;
    FBof = FEof = FRecords.empty();
    ClearBlobFlags();
    DataEvent(deDataSetChange);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

// ---- field values ----

const Variant& TDataSet::FieldBuffer(int column) const {
    auto c = static_cast<std::size_t>(column);
    const bool drawing = FDrawRow >= 0 && FDrawRow != FCurrent && FDrawRow < static_cast<int>(FRecords.size());
    if (IsEditState(FState) && !drawing) return c < FBuffer.size() ? FBuffer[c] : NullValue();
    if (FCurrent < 0 && !drawing) return NullValue();
    const auto& values = FRecords[static_cast<std::size_t>(drawing ? FDrawRow : FCurrent)]->Values;
    return c < values.size() ? values[c] : NullValue();
}

void TDataSet::SetFieldBuffer(TField* field, const Variant& value) {
    if (!IsEditState(FState)) DatabaseError(db::msg::kNotEditing, this);
    if (field->ReadOnly && !FInNewRecord)
        DatabaseError(db::FormatMessage(db::msg::kFieldReadOnly, field->DisplayLabel()));
    auto c = static_cast<std::size_t>(field->FColumn);
    Variant previous = FBuffer[c];
    FBuffer[c] = value;
    if (field->OnValidate) {
        vcl::ScopeFail undo([&] { FBuffer[c] = std::move(previous); });
        vcl::Fire(field->OnValidate, field);
    }
    if (!FInNewRecord) FModified = true;
    field->ValueWritten();
    vcl::Fire(field->OnChange, field);
    DataEvent(deFieldChange, field);
}

Variant TDataSet::FieldOldValue(int column) const {
    if (FState == dsInsert) return Null();
    const db::Record* record = Current();
    if (!record || record->Status == usInserted) return Null();
    auto c = static_cast<std::size_t>(column);
    if (record->Original) return c < record->Original->size() ? (*record->Original)[c] : Null();
    return c < record->Values.size() ? record->Values[c] : Null();
}

const Variant& TDataSet::RowValue(int row, int column) const {
    if (row >= 0) RowsAvailable(row + 1);
    return FRecords.at(static_cast<std::size_t>(row))->Values.at(static_cast<std::size_t>(column));
}

TField* TDataSet::FieldByName(std::string_view name) const {
    return FFields.FieldByName(name);
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (FState == dsInsert) return usInserted;
    const db::Record* record = Current();
    return record ? record->Status : usUnmodified;
}

void TDataSet::ClearBlobFlags() {
    // Runs on every move: only the blob fields, found once per layout.
    if (FBlobFieldsCount != FFields.Count()) {
        FBlobFields.clear();
        for (TField* f : FFields.FList)
            if (auto* blob = dynamic_cast<TBlobField*>(f)) FBlobFields.push_back(blob);
        FBlobFieldsCount = FFields.Count();
    }
    for (TBlobField* blob : FBlobFields) blob->Modified = false;
}

void TDataSet::AddPersistentField(TField* field) {
    field->FDataSet = this;
    FFields.Add(field);
    FBlobFieldsCount = -1;
}

void TDataSet::RemoveField(TField* field) {
    FFields.Remove(field);
    FBlobFieldsCount = -1;
    for (auto& f : FColumnFields)
        if (f == field) f = nullptr;
    field->FDataSet = nullptr;
    field->FColumn = -1;
}

// ---- change log ----

void TDataSet::LogChange(db::Record* record) {
    FLog.push_back(record);
}

void TDataSet::InternalApply(TUpdateKind, const std::vector<Variant>&, const std::vector<Variant>&) {
    DatabaseError(db::msg::kDataSetReadOnly, this);
}

void TDataSet::ApplyLog() {
    const std::vector<Variant> none(FColumns.size(), Null());
    for (db::Record* record : FLog) {
        switch (record->Status) {
            case usModified:
                InternalApply(ukModify, record->Values, *record->Original);
                break;
            case usInserted:
                InternalApply(ukInsert, record->Values, none);
                break;
            case usDeleted:
                InternalApply(ukDelete, record->Values, *record->Original);
                break;
            case usUnmodified:
                break;
        }
    }
}

void TDataSet::CommitLog() {
    for (db::Record* record : FLog) {
        record->Original.reset();
        if (record->Status != usDeleted) record->Status = usUnmodified;
    }
    FLog.clear();
    FDeleted.clear();
}

void TDataSet::CancelLog() {
    if (!Active()) return;
    Cancel();
    TBookmark keep = GetBookmark();
    for (db::Record* record : FLog) {
        if (record->Status == usInserted) {
            auto it = std::find(FRecords.begin(), FRecords.end(), record);
            if (it != FRecords.end()) FRecords.erase(it);
            continue;
        }
        record->Values = *record->Original;
        record->Original.reset();
        record->Status = usUnmodified;
    }
    for (db::Record* deleted : FDeleted) FRecords.push_back(deleted);
    FDeleted.clear();
    FLog.clear();
    std::stable_sort(FRecords.begin(), FRecords.end(),
                     [](const db::Record* a, const db::Record* b) { return a->Seq < b->Seq; });
    int index = IndexOfId(keep);
    FCurrent = index >= 0 ? index : (FRecords.empty() ? -1 : 0);
    FBof = FEof = FRecords.empty();
    ClearBlobFlags();
    DataEvent(deDataSetChange);
}

// ---- notifications ----

void TDataSet::SetState(TDataSetState state) {
    if (FState == state) return;
    FState = state;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    if (FDisableCount > 0) return;
    for (TDataSource* source : std::vector<TDataSource*>(FDataSources))
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->NotifyDataEvent(event, field);
}

void TDataSet::DisableControls() {
    if (FDisableCount++ == 0) FDisabledState = FState;
}

void TDataSet::EnableControls() {
    if (FDisableCount == 0 || --FDisableCount > 0) return;
    const bool rebuilt = std::exchange(FFieldsRebuiltWhileDisabled, false);
    // Closed and opened again while frozen: the links bind the new fields before anything reads them.
    if (rebuilt && Active() && FDisabledState != dsInactive) DataEvent(deLayoutChange);
    if (FDisabledState != FState) DataEvent(deUpdateState);
    if (Active()) DataEvent(deDataSetChange);
}

void TDataSet::AddDataSource(TDataSource* source) {
    if (std::find(FDataSources.begin(), FDataSources.end(), source) == FDataSources.end())
        FDataSources.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) {
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), source), FDataSources.end());
}

void TDataSet::Fire(const TDataSetNotifyEvent& event) {
    vcl::Fire(event, this);
}
