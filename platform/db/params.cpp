#include "platform/db/params.h"

#include "platform/db/fields.h"
#include "platform/dbengine/engine.h"
#include "platform/rtl/ansi_file.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IdentChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#' || c >= 0x80;
}

TFieldType TypeOfVariant(const Variant& v) {
    switch (v.VarType() & varTypeMask) {
        case varSmallint:
            return ftSmallint;
        case varInteger:
        case varByte:
            return ftInteger;
        case varInt64:
            return ftLargeint;
        case varSingle:
        case varDouble:
            return ftFloat;
        case varCurrency:
            return ftCurrency;
        case varDate:
            return ftDateTime;
        case varBoolean:
            return ftBoolean;
        case varString:
        case varOleStr:
        case varUString:
            return ftString;
        default:
            return ftUnknown;
    }
}

// A colon at s[i]: a parameter name, a literal "::", an assignment ":=" or a lone colon. Returns the
// position after what was read.
std::size_t ReadColon(std::string_view s, std::size_t i, std::vector<std::string>& names) {
    std::size_t n = s.size();
    if (i + 1 >= n) return i + 1;
    char next = s[i + 1];
    if (next == ':' || next == '=') return i + 2;
    if (IdentChar(static_cast<unsigned char>(next))) {
        std::size_t b = ++i;
        while (i < n && IdentChar(static_cast<unsigned char>(s[i]))) ++i;
        names.emplace_back(s.substr(b, i - b));
        return i;
    }
    if (next == '"') {
        std::size_t e = s.find('"', i + 2);
        if (e == std::string_view::npos) return n;
        names.emplace_back(s.substr(i + 2, e - i - 2));
        return e + 1;
    }
    return i + 1;
}

// Parameters named inside a comment still count; quotes there open no literal.
void ScanComment(std::string_view s, std::size_t begin, std::size_t end, std::vector<std::string>& names) {
    for (std::size_t i = begin; i < end;) {
        if (s[i] == ':') {
            i = ReadColon(s.substr(0, end), i, names);
        } else {
            ++i;
        }
    }
}

}  // namespace

void TParam::Set(TFieldType type, Variant value) {
    DataType = type;
    FValue = std::move(value);
    Bound = true;
}

void TParam::SetValue(const Variant& value) {
    if (DataType == ftUnknown) DataType = TypeOfVariant(value);
    FValue = value.IsEmpty() ? Null() : value;
    Bound = true;
}

void TParam::Clear() {
    FValue = Null();
    Bound = true;
}

std::string TParam::AsString() const {
    return VarToStr(FValue);
}
void TParam::SetAsString(std::string_view value) {
    Set(ftString, Variant(std::string(value)));
}
void TParam::SetAsMemo(std::string_view value) {
    Set(ftMemo, Variant(std::string(value)));
}
int TParam::AsInteger() const {
    return IsNull() ? 0 : FValue.AsInteger();
}
void TParam::SetAsInteger(int value) {
    Set(ftInteger, Variant(value));
}
std::int64_t TParam::AsLargeInt() const {
    return IsNull() ? 0 : FValue.AsInt64();
}
double TParam::AsFloat() const {
    return IsNull() ? 0.0 : FValue.AsDouble();
}
void TParam::SetAsFloat(double value) {
    Set(ftFloat, Variant(value));
}
double TParam::AsCurrency() const {
    return IsNull() ? 0.0 : FValue.AsCurrency();
}
TDateTime TParam::AsDateTime() const {
    return IsNull() ? TDateTime(0.0) : FValue.AsDateTime();
}
void TParam::SetAsDateTime(TDateTime value) {
    Set(ftDateTime, Variant(value));
}
void TParam::SetAsDate(TDateTime value) {
    Set(ftDate, Variant(value));
}
bool TParam::AsBoolean() const {
    return IsNull() ? false : FValue.AsBoolean();
}

void TParam::LoadFromFile(const std::string& file_name, TFieldType blob_type) {
    Set(blob_type, Variant(ReadFileBytes(file_name)));
}

void TParam::Assign(const TParam& other) {
    Name = other.Name;
    DataType = other.DataType;
    ParamType = other.ParamType;
    Bound = other.Bound;
    FValue = other.FValue;
}

void TParam::AssignField(const TField* field) {
    AssignFieldValue(field, field->Value());
}

void TParam::AssignFieldValue(const TField* field, const Variant& value) {
    DataType = field->DataType();
    FValue = value.IsEmpty() ? Null() : value;
    Bound = true;
}

dbengine::Value TParam::EngineValue() const {
    using dbengine::Value;
    if (VarIsClear(FValue)) return Value();
    TFieldType type = DataType == ftUnknown ? TypeOfVariant(FValue) : DataType;
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint:
            return Value::Integer(FValue.AsInt64());
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftFMTBcd:
            return Value::Number(FValue.AsDouble());
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            return Value::Date(FValue.AsDateTime().Val);
        case ftBoolean:
            return Value::Integer(FValue.AsBoolean() ? 1 : 0);
        case ftBlob:
        case ftGraphic:
        case ftBytes:
        case ftVarBytes:
        case ftOraBlob:
        case ftTypedBinary: {
            std::string bytes = FValue.AsString();
            return Value::Blob(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        }
        default:
            return Value::Text(VarToStr(FValue));
    }
}

TParams::TParams(const TParams& other) {
    *this = other;
}

TParams& TParams::operator=(const TParams& other) {
    if (this == &other) return *this;
    FItems.clear();
    for (const auto& p : other.FItems) FItems.push_back(std::make_unique<TParam>(*p));
    return *this;
}

TParam* TParams::Items(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)].get();
}

TParam* TParams::FindParam(std::string_view name) const {
    for (const auto& p : FItems)
        if (SameText(p->Name, name)) return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(std::string_view name) const {
    TParam* p = FindParam(name);
    if (!p) DatabaseError(db::FormatMessage(db::msg::kParameterNotFound, name));
    return p;
}

TParam* TParams::CreateParam(TFieldType data_type, std::string_view name, TParamType param_type) {
    FItems.push_back(std::make_unique<TParam>(std::string(name), data_type, param_type));
    return FItems.back().get();
}

void TParams::Clear() {
    FItems.clear();
}

void TParams::AssignValues(const TParams& other) {
    for (auto& p : FItems)
        if (const TParam* source = other.FindParam(p->Name)) {
            std::string name = p->Name;
            p->Assign(*source);
            p->Name = name;
        }
}

std::vector<std::string> TParams::ParseSQL(std::string_view s) {
    std::vector<std::string> found;
    std::size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        if (c == '\'' || c == '"') {
            std::size_t e = s.find(c, i + 1);
            i = e == std::string_view::npos ? n : e + 1;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            std::size_t e = s.find('\n', i + 2);
            if (e == std::string_view::npos) e = n;
            ScanComment(s, i + 2, e, found);
            i = e;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            std::size_t stop = e == std::string_view::npos ? n : e;
            ScanComment(s, i + 2, stop, found);
            i = e == std::string_view::npos ? n : e + 2;
        } else if (c == ':') {
            i = ReadColon(s, i, found);
        } else {
            ++i;
        }
    }
    std::vector<std::string> names;
    for (auto& name : found) {
        bool seen = false;
        for (const auto& other : names)
            if (SameText(other, name)) {
                seen = true;
                break;
            }
        if (!seen) names.push_back(std::move(name));
    }
    return names;
}

void TParams::ParseAndKeep(std::string_view sql) {
    std::vector<std::unique_ptr<TParam>> rebuilt;
    for (auto& name : ParseSQL(sql)) {
        auto param = std::make_unique<TParam>(name);
        if (const TParam* old = FindParam(name)) {
            param->Assign(*old);
            param->Name = name;
        }
        rebuilt.push_back(std::move(param));
    }
    FItems = std::move(rebuilt);
}
