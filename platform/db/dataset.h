#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db_types.h"
#include "platform/db/fields.h"
#include "platform/rtl/component.h"
#include "platform/rtl/variant.h"

class TDataSource;

namespace dbengine {
class Statement;
}

namespace db {
// The values of one record: cells in a block the dataset allocates for many loaded rows at once, or the
// record's own storage (rows inserted later).
class Cells {
public:
    Cells() = default;
    Cells(const Cells&) = delete;
    Cells& operator=(const Cells&) = delete;
    void Bind(Variant* data, std::size_t count) {
        FData = data;
        FCount = count;
    }
    Cells& operator=(const std::vector<Variant>& values) {
        if (FData && FCount == values.size()) {
            std::copy(values.begin(), values.end(), FData);
        } else {
            FOwn = values;
            FData = FOwn.data();
            FCount = FOwn.size();
        }
        return *this;
    }
    std::size_t size() const { return FCount; }
    const Variant& operator[](std::size_t i) const { return FData[i]; }
    Variant& operator[](std::size_t i) { return FData[i]; }
    const Variant& at(std::size_t i) const;
    std::vector<Variant> ToVector() const { return std::vector<Variant>(FData, FData + FCount); }
    operator std::vector<Variant>() const { return ToVector(); }  // NOLINT: update statements take vectors

private:
    Variant* FData = nullptr;
    std::size_t FCount = 0;
    std::vector<Variant> FOwn;
};

// One record of a dataset: its current values, and its values before the first change while that change
// waits in the change log.
struct Record {
    Cells Values;
    std::unique_ptr<std::vector<Variant>> Original;
    TUpdateStatus Status = usUnmodified;
    std::int64_t Id = 0;  // the bookmark
    double Seq = 0;       // place in the row order, so rows deleted and then restored come back in place
};

// A column as the dataset's source describes it; the fields are made from these.
struct ColumnDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
};
}  // namespace db

// A dataset with the class library's states (inactive, browse, edit, insert), navigation, editing and
// events. A source may deliver its rows on demand: the dataset opens with the first ones and fetches more
// when a move, Locate, a grid or RecordCount (which counts every row) needs them; rows once fetched stay.
//
// Editing follows the class library: moving off a record being edited posts it when it was modified and
// cancels it otherwise; values set in OnNewRecord do not count as changes; BeforePost may raise EAbort to
// keep the record in edit state. Changes go to a change log with one entry per record holding the
// original values (insert then edit stays an insert, insert then delete leaves nothing, edit then delete
// deletes by the original values); descendants decide whether the log is applied at once or on request.
class TDataSet : public TComponent {
    VCL_CLASS(TDataSet)
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    // State.
    bool Active() const { return FState != dsInactive; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    bool Modified() const { return FModified; }
    virtual bool CanModify() const { return true; }

    // Navigation. At the end Eof is true and the fields still read the last row; before the start Bof.
    bool IsEmpty() const;
    int RecordCount() const;
    int RecNo() const;  // 1-based; 0 when empty, closed or appending
    void SetRecNo(int value);
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    void First();
    void Next();
    void Prior();
    void Last();
    int MoveBy(int distance);
    // Fields "A;B" and one value or a variant array of values; false leaves the position as it was.
    bool Locate(std::string_view key_fields, const Variant& key_values, TLocateOptions options = 0);

    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark bookmark);  // "Record not found" for a record no longer there
    bool BookmarkValid(TBookmark bookmark) const;

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a modified record being edited, cancels an unmodified one.
    void CheckBrowseMode();
    // Asks the data-aware controls to write what they hold into the fields.
    void UpdateRecord();
    // Closes and reopens, keeping the position when the record is still there.
    void Refresh();

    // Fields.
    TFields& Fields() { return FFields; }
    const TFields& Fields() const { return FFields; }
    int FieldCount() const { return FFields.Count(); }
    TField* FieldByName(std::string_view name) const;  // "Field 'X' not found"
    TField* FindField(std::string_view name) const { return FFields.FindField(name); }
    void GetFieldNames(TStrings& list) const { FFields.GetFieldNames(list); }

    // Change log.
    TUpdateStatus UpdateStatus() const;

    // Data-aware controls.
    void DisableControls();
    void EnableControls();
    // A row read without moving (grids paint every visible row); row is 0-based.
    const Variant& RowValue(int row, int column) const;
    // The rows held, having fetched first up to count of them where the source has more: a grid asks for
    // the rows in view without fetching the rest.
    int RowsAvailable(int count) const;
    int CurrentRow() const { return FCurrent; }
    // While a grid paints a row, the fields read that row (0-based) without moving and without events, as
    // the class library's active record does; -1 ends it. The current row reads as always.
    void SetDrawRow(int row) { FDrawRow = row; }

    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent OnNewRecord;

protected:
    // Loads the dataset: call SetColumns, then fill rows with AddRow. A statement's rows are loaded by
    // LoadFromStatement, which leaves the rest of a large result to InternalFetch.
    virtual void InternalOpen() = 0;
    // Adds up to count more rows (every row left for 0) with AddRow; a source that adds none is at its end.
    virtual void InternalFetch(std::size_t count);
    virtual void InternalClose() {}
    // Writes one change to where the rows came from; for deletes the new values are the record's last ones.
    virtual void InternalApply(TUpdateKind kind, const std::vector<Variant>& new_values,
                               const std::vector<Variant>& old_values);
    // True when each post and delete is written at once (then cleared from the log).
    virtual bool ApplyOnPost() const { return false; }

    // Column definitions; fields are bound (persistent ones) or created here. Returns the fields in column
    // order, so the loader can convert values to each field's kind.
    const std::vector<TField*>& SetColumns(std::vector<db::ColumnDef> columns);
    // A new row: one cell per column, to be set in column order to values already in each column field's
    // kind.
    Variant* AddRow();
    void ReserveRows(std::size_t count);
    // Reads an opened-and-bound query of the engine: columns, fields and the first rows (first_rows; 0 for
    // every row). The statement is closed afterwards, so it holds no lock while the rows are looked at; when
    // it had more rows, InternalFetch continues with ResumeStatement.
    void LoadFromStatement(dbengine::Statement& statement, std::size_t first_rows = 0);
    // Opens the statement again and reads up to count rows (0: every row) after those delivered.
    void ResumeStatement(dbengine::Statement& statement, std::size_t count);
    const std::vector<TField*>& ColumnFields() const { return FColumnFields; }

    // The change log for descendants that apply or keep it.
    bool LogPending() const { return !FLog.empty(); }
    int LogCount() const { return static_cast<int>(FLog.size()); }
    // Writes every logged change through InternalApply, in the order of the changes; the log is left as it
    // is, so a failure loses nothing.
    void ApplyLog();
    // Forgets the log: the current values become the original ones.
    void CommitLog();
    // Undoes every logged change: inserted rows go, changed rows get their values back, deleted rows return.
    void CancelLog();

    void DataEvent(TDataEvent event, TField* field = nullptr);
    void CheckActive() const;
    void CheckInactive() const;

private:
    friend class TField;
    friend class TDataSource;
    const Variant& FieldBuffer(int column) const;
    void SetFieldBuffer(TField* field, const Variant& value);
    Variant FieldOldValue(int column) const;
    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void AddPersistentField(TField* field);
    void RemoveField(TField* field);
    void SetState(TDataSetState state);
    void OpenCursor();
    void CloseCursor();
    void BeginInsert(bool append);
    void LogChange(db::Record* record);
    void ClearBlobFlags();
    void Fire(const TDataSetNotifyEvent& event);
    db::Record* Current() const;
    int IndexOfId(TBookmark id) const;
    void MoveTo(int index);
    void ClearRecords();
    // Fetches until count rows are held or the source is at its end; false when fewer are held.
    bool EnsureRows(std::size_t count);
    void FetchAll();
    // Reads up to limit rows (0: every row) of an open statement, then closes it.
    void ReadRows(dbengine::Statement& statement, const std::vector<TFieldType>& kinds, std::size_t limit);

    TFields FFields;
    std::vector<TField*> FColumnFields;  // field of each column, in column order
    std::vector<db::ColumnDef> FColumns;
    // Records live in a pool for as long as the dataset is open (one allocation per block of rows, not
    // per row); the lists hold pointers into it.
    std::deque<db::Record> FPool;
    std::vector<std::unique_ptr<Variant[]>> FCellBlocks;
    std::size_t FCellBlockSize = 0;     // cells of the last block
    std::size_t FCellsFree = 0;         // cells left in the last block
    std::vector<db::Record*> FRecords;  // the visible rows
    std::vector<db::Record*> FDeleted;  // deleted rows waiting for apply
    std::vector<db::Record*> FLog;      // changed records, in order of first change
    std::vector<Variant> FBuffer;       // the record being edited or inserted
    std::vector<TDataSource*> FDataSources;
    TDataSetState FState = dsInactive;
    int FCurrent = -1;
    int FInsertAt = -1;      // where a record being inserted goes
    int FBeforeInsert = -1;  // the position to return to when the insert is cancelled
    bool FAppending = false;
    int FDrawRow = -1;  // the record being inserted goes after the last row
    bool FBof = true;
    bool FEof = true;
    bool FModified = false;
    bool FInNewRecord = false;
    int FDisableCount = 0;
    bool FFieldsRebuiltWhileDisabled = false;
    TDataSetState FDisabledState = dsInactive;
    bool FReloading = false;
    std::vector<std::unique_ptr<TField>> FOwnedFields;  // fields made for the columns, while open
    std::vector<TBlobField*> FBlobFields;
    int FBlobFieldsCount = -1;  // the field count FBlobFields was found for; -1 to find again
    std::int64_t FNextId = 1;
    bool FMoreRows = false;          // the source has rows not fetched yet
    std::size_t FDelivered = 0;      // rows the source delivered since the open
    std::size_t FNextBatch = 0;      // rows the next fetch asks for at least
    std::vector<Variant> FLastRow;   // the last row delivered, as delivered: where a resumed read goes on
    std::vector<TFieldType> FKinds;  // each column's kind, as rows are converted
};
