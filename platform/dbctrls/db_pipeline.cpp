#include "platform/dbctrls/db_pipeline.h"

#include "platform/db/dataset.h"
#include "platform/db/fields.h"

TDataSet* TppDBPipeline::Data() const {
    TDataSet* ds = DataSource ? DataSource->DataSet() : DataSet;
    if (!ds) throw EReportError("O pipeline de dados não tem um conjunto de dados.");
    return ds;
}

void TppDBPipeline::First() {
    Data()->First();
}
void TppDBPipeline::Next() {
    Data()->Next();
}
void TppDBPipeline::Prior() {
    Data()->Prior();
}
bool TppDBPipeline::Eof() const {
    return Data()->Eof();
}
int TppDBPipeline::FieldCount() const {
    return Data()->FieldCount();
}

report::FieldKind TppDBPipeline::KindOf(const TField& field) {
    using report::FieldKind;
    switch (field.DataType()) {
        case ftSmallint:
            return FieldKind::SmallInt;
        case ftInteger:
        case ftAutoInc:
            return FieldKind::Integer;
        case ftWord:
            return FieldKind::Word;
        case ftLargeint:
            return FieldKind::LargeInt;
        case ftFloat:
            return FieldKind::Float;
        case ftCurrency:
            return FieldKind::Currency;
        case ftBCD:
        case ftFMTBcd:
            return FieldKind::Bcd;
        case ftDate:
            return FieldKind::Date;
        case ftTime:
            return FieldKind::Time;
        case ftDateTime:
        case ftTimeStamp:
            return FieldKind::DateTime;
        case ftBoolean:
            return FieldKind::Boolean;
        case ftMemo:
        case ftFmtMemo:
        case ftOraClob:
            return FieldKind::Memo;
        case ftBlob:
        case ftGraphic:
        case ftOraBlob:
        case ftBytes:
        case ftVarBytes:
        case ftTypedBinary:
            return FieldKind::Blob;
        default:
            return FieldKind::Text;
    }
}

report::FieldDef TppDBPipeline::Field(int index) const {
    TField* f = Data()->Fields()[index];
    return report::FieldDef{f->FieldName(), f->DisplayLabel(), KindOf(*f)};
}

report::FieldValue TppDBPipeline::Value(std::string_view name) const {
    TField* f = Data()->FindField(name);
    if (!f) throw EReportError("Campo não encontrado: " + std::string(name));
    const report::FieldKind kind = KindOf(*f);
    if (f->IsNull()) return report::FieldValue::Null(kind);
    if (report::IsNumericKind(kind)) return report::FieldValue::OfNumber(f->AsFloat(), f->DisplayText(), kind);
    if (report::IsDateKind(kind)) return report::FieldValue::OfDate(f->AsDateTime(), f->DisplayText(), kind);
    if (kind == report::FieldKind::Blob) return report::FieldValue::OfBlob(f->AsString());
    report::FieldValue v = report::FieldValue::OfText(f->DisplayText());
    v.Kind = kind;
    if (kind == report::FieldKind::Memo) v.Text = f->AsString();  // a memo's display text is "(MEMO)"
    return v;
}
