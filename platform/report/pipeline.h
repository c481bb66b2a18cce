#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"

// Failures of the report engines: a field the data does not have, an image that cannot be read, a PDF
// that cannot be written, a printer that refuses the job.
RTL_EXCEPTION_CLASS(EReportError, Exception);

namespace report {

// What a band's data source is made of. The kinds decide how a value prints and how it exports to a
// spreadsheet (numbers as numbers, dates as dates).
enum class FieldKind {
    Text,
    Integer,
    Float,
    Currency,
    Bcd,
    LargeInt,
    SmallInt,
    Word,
    Date,
    DateTime,
    Time,
    Boolean,
    Memo,
    Blob
};

bool IsNumericKind(FieldKind kind);
bool IsDateKind(FieldKind kind);

struct FieldDef {
    std::string Name;
    std::string DisplayLabel;  // what a column heading shows; the name when empty
    FieldKind Kind = FieldKind::Text;
};

// One value of the current row: its display text (what the dataset shows) and, by kind, its number, date
// or blob bytes.
struct FieldValue {
    bool IsNull = true;
    FieldKind Kind = FieldKind::Text;
    std::string Text;
    double Number = 0;
    TDateTime Date;
    std::string Blob;

    static FieldValue Null(FieldKind kind = FieldKind::Text);
    static FieldValue OfText(std::string text);
    static FieldValue OfNumber(double value, std::string display, FieldKind kind = FieldKind::Float);
    static FieldValue OfDate(TDateTime value, std::string display, FieldKind kind = FieldKind::DateTime);
    static FieldValue OfBlob(std::string bytes);
};

// The rows a report walks: the report's own data or a sub-report's. An adapter over a dataset implements it;
// tests and in-memory lists use MemoryPipeline.
class DataPipeline : public TObject {
    VCL_CLASS(DataPipeline)
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual void Prior() = 0;
    // As a dataset's: set by Next on the last row, which stays current.
    virtual bool Eof() const = 0;
    virtual int FieldCount() const = 0;
    virtual FieldDef Field(int index) const = 0;
    // The value of the named field (any case) in the current row; an unknown field raises EReportError.
    virtual FieldValue Value(std::string_view field) const = 0;
};

// Rows held in memory, fields by name.
class MemoryPipeline : public DataPipeline {
    VCL_CLASS(MemoryPipeline)
public:
    void AddField(std::string name, FieldKind kind = FieldKind::Text, std::string display_label = {});
    // One value per field, in field order; a row of another length raises EReportError.
    void AddRow(std::vector<FieldValue> values);
    void Clear();
    int RecordCount() const { return static_cast<int>(FRows.size()); }

    void First() override;
    void Next() override;
    void Prior() override;
    bool Eof() const override { return FEof; }
    int FieldCount() const override { return static_cast<int>(FFields.size()); }
    FieldDef Field(int index) const override;
    FieldValue Value(std::string_view field) const override;

private:
    std::vector<FieldDef> FFields;
    std::vector<std::vector<FieldValue>> FRows;
    int FRow = 0;
    bool FEof = true;
};

}  // namespace report
