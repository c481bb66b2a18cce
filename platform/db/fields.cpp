#include "platform/db/fields.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/db/dataset.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsText(const Variant& v) {
    return v.IsString();
}

}  // namespace

// ---- TField ----

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

TField::TField(TComponent* AOwner, TFieldType type) : TComponent(AOwner), FDataType(type) {}

TField::~TField() {
    if (FDataSet) FDataSet->RemoveField(this);
}

void TField::SetDataSet(TDataSet* data_set) {
    if (data_set == FDataSet) return;
    if (data_set && data_set->Active()) DatabaseError(db::msg::kDataSetOpen, data_set);
    if (FDataSet) {
        if (FDataSet->Active()) DatabaseError(db::msg::kDataSetOpen, FDataSet);
        FDataSet->RemoveField(this);
    }
    FPersistent = true;
    if (data_set) data_set->AddPersistentField(this);
}

void TField::SetFieldName(std::string_view name) {
    if (FDataSet && FDataSet->Active()) DatabaseError(db::msg::kDataSetOpen, FDataSet);
    FFieldName = std::string(name);
    if (FDataSet) FDataSet->FFields.Reindex();
}

int TField::Index() const {
    return FDataSet ? FDataSet->FFields.IndexOf(this) : -1;
}

Variant TField::Value() const {
    if (!FDataSet || FColumn < 0) return Null();
    return FDataSet->FieldBuffer(FColumn);
}

void TField::SetValue(const Variant& value) {
    if (!FDataSet || FColumn < 0) DatabaseError(db::msg::kDataSetClosed, FDataSet ? FDataSet : nullptr);
    FDataSet->SetFieldBuffer(this, Coerce(value));
}

bool TField::IsNull() const {
    if (!FDataSet || FColumn < 0) return true;
    return VarIsClear(FDataSet->FieldBuffer(FColumn));
}

Variant TField::Coerce(const Variant& value) const {
    return value.IsEmpty() ? Null() : value;
}

std::string TField::AsStringOf(const Variant& value) const {
    return VarToStr(value);
}

std::string TField::FormatValue(const Variant& value, bool /*display*/) const {
    return AsStringOf(value);
}

std::string TField::GetText(bool display) const {
    return TextOf(IsNull() ? Null() : FDataSet->FieldBuffer(FColumn), display);
}

std::string TField::TextOf(const Variant& value, bool display) const {
    if (VarIsClear(value)) return {};
    return FormatValue(value, display);
}

std::string TField::AsString() const {
    if (IsNull()) return {};
    return AsStringOf(FDataSet->FieldBuffer(FColumn));
}

void TField::SetAsString(std::string_view text) {
    // Empty text is no value, as the database stores it.
    if (text.empty()) {
        Clear();
        return;
    }
    SetValue(Variant(std::string(text)));
}

int TField::AsInteger() const {
    if (IsNull()) return 0;
    const Variant& v = FDataSet->FieldBuffer(FColumn);
    if (IsText(v)) return StrToInt(Trim(v.AsString()));
    return v.AsInteger();
}
void TField::SetAsInteger(int value) {
    SetValue(Variant(value));
}

std::int64_t TField::AsLargeInt() const {
    if (IsNull()) return 0;
    const Variant& v = FDataSet->FieldBuffer(FColumn);
    if (IsText(v)) return StrToInt64(Trim(v.AsString()));
    return v.AsInt64();
}

double TField::AsFloat() const {
    if (IsNull()) return 0.0;
    const Variant& v = FDataSet->FieldBuffer(FColumn);
    if (IsText(v)) return StrToFloat(v.AsString());
    return v.AsDouble();
}
void TField::SetAsFloat(double value) {
    SetValue(Variant(value));
}
double TField::AsCurrency() const {
    return AsFloat();
}

TDateTime TField::AsDateTime() const {
    if (IsNull()) return TDateTime(0.0);
    const Variant& v = FDataSet->FieldBuffer(FColumn);
    if (IsText(v)) return StrToDateTime(v.AsString());
    return v.AsDateTime();
}
void TField::SetAsDateTime(TDateTime value) {
    SetValue(Variant(value));
}

bool TField::AsBoolean() const {
    if (IsNull()) return false;
    return FDataSet->FieldBuffer(FColumn).AsBoolean();
}

Variant TField::OldValue() const {
    if (!FDataSet || FColumn < 0) return Null();
    return FDataSet->FieldOldValue(FColumn);
}

void TField::FocusControl() {
    if (FDataSet) FDataSet->DataEvent(deFocusControl, this);
}

bool TField::IsBlob() const {
    return FDataType == ftBlob || FDataType == ftMemo || FDataType == ftGraphic || FDataType == ftFmtMemo ||
           FDataType == ftOraBlob || FDataType == ftOraClob || FDataType == ftTypedBinary;
}

bool TField::CanModify() const {
    return !ReadOnly && FDataSet && FDataSet->CanModify();
}

// ---- kinds ----

Variant TStringField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    std::string text = value.IsString() ? value.AsString() : VarToStr(value);
    if (text.empty()) return Null();
    return Variant(std::move(text));
}

std::string TNumericField::TextOf(const Variant& value, bool display) const {
    if (VarIsClear(value)) return {};
    const std::string& mask = (display || EditFormat.empty()) ? DisplayFormat : EditFormat;
    if (mask.empty()) return FormatValue(value, display);
    return FormatFloat(mask, IsText(value) ? StrToFloat(value.AsString()) : value.AsDouble());
}

Variant TIntegerField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(StrToInt(text));
    }
    return Variant(value.AsInteger());
}
std::string TIntegerField::AsStringOf(const Variant& value) const {
    return IntToStr(value.AsInt64());
}
std::string TIntegerField::FormatValue(const Variant& value, bool) const {
    return AsStringOf(value);
}

Variant TLargeintField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(static_cast<long long>(StrToInt64(text)));
    }
    return Variant(static_cast<long long>(value.AsInt64()));
}
std::string TLargeintField::AsStringOf(const Variant& value) const {
    return IntToStr(value.AsInt64());
}
std::string TLargeintField::FormatValue(const Variant& value, bool) const {
    return AsStringOf(value);
}

Variant TFloatField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(StrToFloat(text));
    }
    return Variant(value.AsDouble());
}
std::string TFloatField::AsStringOf(const Variant& value) const {
    return FloatToStr(value.AsDouble());
}
std::string TFloatField::FormatValue(const Variant& value, bool display) const {
    double v = value.AsDouble();
    if (Currency) return FloatToStrF(v, display ? ffCurrency : ffFixed, Precision, FormatSettings.CurrencyDecimals);
    return FloatToStrF(v, ffGeneral, Precision, 0);
}

namespace {
void SplitDisplayValues(const std::string& values, std::string& yes, std::string& no) {
    auto semi = values.find(';');
    yes = values.substr(0, semi);
    no = semi == std::string::npos ? std::string() : values.substr(semi + 1);
}
}  // namespace

Variant TBooleanField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        std::string yes, no;
        SplitDisplayValues(DisplayValues, yes, no);
        // As the class library: a leading part of either text is enough.
        auto starts = [&](const std::string& whole) {
            return !whole.empty() && text.size() <= whole.size() && AnsiSameText(whole.substr(0, text.size()), text);
        };
        if (starts(yes) || AnsiSameText(text, "True")) return Variant(true);
        if (starts(no) || AnsiSameText(text, "False")) return Variant(false);
        throw EDatabaseError("'" + text + "' is not a valid boolean value for field '" + FieldName() + "'");
    }
    return Variant(value.AsBoolean());
}
std::string TBooleanField::AsStringOf(const Variant& value) const {
    std::string yes, no;
    SplitDisplayValues(DisplayValues, yes, no);
    return value.AsBoolean() ? yes : no;
}
std::string TBooleanField::FormatValue(const Variant& value, bool) const {
    return AsStringOf(value);
}

Variant TDateTimeField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(StrToDateTime(text));
    }
    return Variant(value.AsDateTime());
}
std::string TDateTimeField::AsStringOf(const Variant& value) const {
    return DateTimeToStr(value.AsDateTime());
}
std::string TDateTimeField::FormatValue(const Variant& value, bool display) const {
    if (display && !DisplayFormat.empty()) return FormatDateTime(DisplayFormat, value.AsDateTime());
    return AsStringOf(value);
}

Variant TDateField::Coerce(const Variant& value) const {
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(StrToDate(text));
    }
    return TDateTimeField::Coerce(value);
}
std::string TDateField::AsStringOf(const Variant& value) const {
    return DateToStr(value.AsDateTime());
}
std::string TDateField::FormatValue(const Variant& value, bool display) const {
    if (display && !DisplayFormat.empty()) return FormatDateTime(DisplayFormat, value.AsDateTime());
    return AsStringOf(value);
}

Variant TTimeField::Coerce(const Variant& value) const {
    if (value.IsString()) {
        std::string text = Trim(value.AsString());
        if (text.empty()) return Null();
        return Variant(StrToTime(text));
    }
    return TDateTimeField::Coerce(value);
}
std::string TTimeField::AsStringOf(const Variant& value) const {
    return TimeToStr(value.AsDateTime());
}
std::string TTimeField::FormatValue(const Variant& value, bool display) const {
    if (display && !DisplayFormat.empty()) return FormatDateTime(DisplayFormat, value.AsDateTime());
    return AsStringOf(value);
}

Variant TBlobField::Coerce(const Variant& value) const {
    if (VarIsClear(value)) return Null();
    std::string bytes = value.IsString() ? value.AsString() : VarToStr(value);
    if (bytes.empty()) return Null();
    return Variant(std::move(bytes));
}

std::string TBlobField::TextOf(const Variant& value, bool display) const {
    // A memo edits as its text; grids show the kind, in capitals when there is something in it.
    if (DataType() == ftMemo && !display) return VarIsClear(value) ? std::string() : AsStringOf(value);
    std::string text = std::string("(") + FieldTypeName(DataType()) + ")";
    return VarIsClear(value) ? text : UpperCase(text);
}

int TBlobField::BlobSize() const {
    return IsNull() ? 0 : static_cast<int>(AsString().size());
}

void TBlobField::LoadFromFile(const std::string& file_name) {
    std::ifstream in(file_name, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + file_name + "\"");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SetAsString(bytes);
}

void TBlobField::SaveToFile(const std::string& file_name) const {
    std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + file_name + "\"");
    std::string bytes = AsString();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TField* CreateField(TFieldType type, TComponent* AOwner) {
    switch (type) {
        case ftSmallint:
            return new TSmallintField(AOwner);
        case ftInteger:
            return new TIntegerField(AOwner);
        case ftWord:
            return new TWordField(AOwner);
        case ftAutoInc:
            return new TAutoIncField(AOwner);
        case ftLargeint:
            return new TLargeintField(AOwner);
        case ftFloat:
            return new TFloatField(AOwner);
        case ftCurrency:
            return new TCurrencyField(AOwner);
        case ftBCD:
        case ftFMTBcd:
            return new TBCDField(AOwner);
        case ftBoolean:
            return new TBooleanField(AOwner);
        case ftDate:
            return new TDateField(AOwner);
        case ftTime:
            return new TTimeField(AOwner);
        case ftDateTime:
        case ftTimeStamp:
            return new TDateTimeField(AOwner);
        case ftBlob:
        case ftOraBlob:
        case ftBytes:
        case ftVarBytes:
        case ftTypedBinary:
            return new TBlobField(AOwner);
        case ftMemo:
        case ftFmtMemo:
        case ftOraClob:
            return new TMemoField(AOwner);
        case ftGraphic:
            return new TGraphicField(AOwner);
        case ftWideString:
            return new TWideStringField(AOwner);
        case ftString:
        case ftFixedChar:
            return new TStringField(AOwner);
        default:
            return new TField(AOwner);
    }
}

// ---- TFields ----

TField* TFields::Fields(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FList[static_cast<std::size_t>(index)];
}

TField* TFields::FindField(std::string_view name) const {
    auto it = FIndex.find(db::NameKey(name));
    return it == FIndex.end() ? nullptr : it->second;
}

TField* TFields::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) DatabaseError(db::FormatMessage(db::msg::kFieldNotFound, name), FDataSet);
    return f;
}

void TFields::GetFieldNames(TStrings& list) const {
    list.BeginUpdate();
    list.Clear();
    for (TField* f : FList) list.Add(f->FieldName());
    list.EndUpdate();
}

int TFields::IndexOf(const TField* field) const {
    for (std::size_t i = 0; i < FList.size(); ++i)
        if (FList[i] == field) return static_cast<int>(i);
    return -1;
}

void TFields::Add(TField* field) {
    FList.push_back(field);
    FIndex.emplace(db::NameKey(field->FieldName()), field);
}

void TFields::Remove(TField* field) {
    auto it = std::find(FList.begin(), FList.end(), field);
    if (it == FList.end()) return;
    FList.erase(it);
    Reindex();
}

void TFields::Clear() {
    FList.clear();
    FIndex.clear();
}

void TFields::Reindex() {
    FIndex.clear();
    // The first field of a name wins, as a linear search would find it.
    for (TField* f : FList) FIndex.emplace(db::NameKey(f->FieldName()), f);
}
