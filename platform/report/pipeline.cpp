#include "platform/report/pipeline.h"

#include "platform/rtl/strutils.h"

namespace report {

bool IsNumericKind(FieldKind kind) {
    switch (kind) {
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::Currency:
        case FieldKind::Bcd:
        case FieldKind::LargeInt:
        case FieldKind::SmallInt:
        case FieldKind::Word:
            return true;
        default:
            return false;
    }
}

bool IsDateKind(FieldKind kind) {
    return kind == FieldKind::Date || kind == FieldKind::DateTime || kind == FieldKind::Time;
}

FieldValue FieldValue::Null(FieldKind kind) {
    FieldValue v;
    v.Kind = kind;
    return v;
}

FieldValue FieldValue::OfText(std::string text) {
    FieldValue v;
    v.IsNull = false;
    v.Text = std::move(text);
    return v;
}

FieldValue FieldValue::OfNumber(double value, std::string display, FieldKind kind) {
    FieldValue v;
    v.IsNull = false;
    v.Kind = kind;
    v.Number = value;
    v.Text = std::move(display);
    return v;
}

FieldValue FieldValue::OfDate(TDateTime value, std::string display, FieldKind kind) {
    FieldValue v;
    v.IsNull = false;
    v.Kind = kind;
    v.Date = value;
    v.Number = value.Val;
    v.Text = std::move(display);
    return v;
}

FieldValue FieldValue::OfBlob(std::string bytes) {
    FieldValue v;
    v.IsNull = bytes.empty();
    v.Kind = FieldKind::Blob;
    v.Blob = std::move(bytes);
    return v;
}

void MemoryPipeline::AddField(std::string name, FieldKind kind, std::string display_label) {
    FFields.push_back(FieldDef{std::move(name), std::move(display_label), kind});
}

void MemoryPipeline::AddRow(std::vector<FieldValue> values) {
    if (values.size() != FFields.size())
        throw EReportError("A linha tem " + std::to_string(values.size()) + " valores para " +
                           std::to_string(FFields.size()) + " campos.");
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i].IsNull) values[i].Kind = FFields[i].Kind;
    FRows.push_back(std::move(values));
}

void MemoryPipeline::Clear() {
    FRows.clear();
    FRow = 0;
    FEof = true;
}

void MemoryPipeline::First() {
    FRow = 0;
    FEof = FRows.empty();
}

void MemoryPipeline::Next() {
    if (FRow + 1 < RecordCount())
        ++FRow;
    else
        FEof = true;
}

void MemoryPipeline::Prior() {
    FEof = false;
    if (FRow > 0) --FRow;
}

FieldDef MemoryPipeline::Field(int index) const {
    if (index < 0 || index >= FieldCount()) throw EReportError("Índice de campo inválido: " + std::to_string(index));
    return FFields[static_cast<size_t>(index)];
}

FieldValue MemoryPipeline::Value(std::string_view field) const {
    for (size_t i = 0; i < FFields.size(); ++i) {
        if (!SameText(FFields[i].Name, field)) continue;
        if (FRows.empty()) return FieldValue::Null(FFields[i].Kind);
        return FRows[static_cast<size_t>(FRow)][i];
    }
    throw EReportError("Campo não encontrado: " + std::string(field));
}

}  // namespace report
