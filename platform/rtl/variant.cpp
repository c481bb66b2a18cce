#include "platform/rtl/variant.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace {

const char* TypeName(TVarType t) {
    if (t & varArray) return "Array Variant";
    switch (t) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varSmallint:
            return "Smallint";
        case varInteger:
            return "Integer";
        case varSingle:
            return "Single";
        case varDouble:
            return "Double";
        case varCurrency:
            return "Currency";
        case varDate:
            return "Date";
        case varOleStr:
            return "OleStr";
        case varBoolean:
            return "Boolean";
        case varVariant:
            return "Variant";
        case varByte:
            return "Byte";
        case varInt64:
            return "Int64";
        case varString:
            return "String";
        case varUString:
            return "UnicodeString";
        default:
            return "Unknown";
    }
}

[[noreturn]] void CannotConvert(TVarType from, TVarType to) {
    throw EVariantError(std::string("Could not convert variant of type (") + TypeName(from) + ") into type (" +
                        TypeName(to) + ")");
}

bool IsIntegerKind(TVarType t) {
    return t == varSmallint || t == varInteger || t == varByte || t == varInt64;
}
bool IsFloatKind(TVarType t) {
    return t == varSingle || t == varDouble || t == varCurrency || t == varDate;
}

}  // namespace

struct Variant::Text {
    std::atomic<std::uint32_t> Refs;
    std::size_t Size;
    char* Data() { return reinterpret_cast<char*>(this + 1); }
};

Variant::Text* Variant::MakeText(std::string_view text) {
    if (text.empty()) return nullptr;
    void* block = ::operator new(sizeof(Text) + text.size());
    Text* t = new (block) Text{{1}, text.size()};
    std::memcpy(t->Data(), text.data(), text.size());
    return t;
}

std::string_view Variant::TextView() const {
    return FText ? std::string_view(FText->Data(), FText->Size) : std::string_view();
}

void Variant::Release() noexcept {
    if (IsArray()) {
        delete FArray;
    } else if (IsString() && FText && FText->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        FText->~Text();
        ::operator delete(FText);
    }
    FType = varEmpty;
    FInt = 0;
}

Variant::Variant(const Variant& other) : FType(other.FType) {
    if (other.IsArray()) {
        FArray = new std::vector<Variant>(*other.FArray);
    } else {
        FInt = other.FInt;
        if (IsString() && FText) FText->Refs.fetch_add(1, std::memory_order_relaxed);
    }
}

Variant::Variant(Variant&& other) noexcept : FType(other.FType) {
    FInt = other.FInt;
    other.FType = varEmpty;
    other.FInt = 0;
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        Release();
        FType = other.FType;
        FInt = other.FInt;
        other.FType = varEmpty;
        other.FInt = 0;
    }
    return *this;
}

Variant::Variant(bool v) : FType(varBoolean), FInt(v ? 1 : 0) {}
Variant::Variant(char v) : FType(varString) {
    FText = MakeText(std::string_view(&v, 1));
}
Variant::Variant(short v) : FType(varSmallint), FInt(v) {}
Variant::Variant(int v) : FType(varInteger), FInt(v) {}
Variant::Variant(unsigned char v) : FType(varByte), FInt(v) {}
Variant::Variant(unsigned v) : FType(varInt64), FInt(v) {}
Variant::Variant(long v) : FType(v >= INT_MIN && v <= INT_MAX ? varInteger : varInt64), FInt(v) {}
Variant::Variant(long long v) : FType(v >= INT_MIN && v <= INT_MAX ? varInteger : varInt64), FInt(v) {}
Variant::Variant(unsigned long v)
    : FType(v <= static_cast<unsigned long>(INT_MAX) ? varInteger : varInt64), FInt(static_cast<std::int64_t>(v)) {}
Variant::Variant(unsigned long long v)
    : FType(v <= static_cast<unsigned long long>(INT_MAX) ? varInteger : varInt64),
      FInt(static_cast<std::int64_t>(v)) {}
Variant::Variant(float v) : FType(varSingle) {
    FDouble = v;
}
Variant::Variant(double v) : FType(varDouble) {
    FDouble = v;
}
Variant::Variant(TDateTime v) : FType(varDate) {
    FDouble = v.Val;
}
Variant::Variant(const char* v) : FType(varString) {
    FText = MakeText(v ? std::string_view(v) : std::string_view());
}
Variant::Variant(std::string v) : FType(varString) {
    FText = MakeText(v);
}
Variant::Variant(std::string_view v) : FType(varString) {
    FText = MakeText(v);
}

static_assert(sizeof(Variant) <= 16, "a loaded cell is a tag and one 8-byte payload");

Variant Variant::MakeNull() {
    Variant r;
    r.FType = varNull;
    return r;
}

Variant Variant::MakeInt64(std::int64_t v) {
    Variant r;
    r.FType = varInt64;
    r.FInt = v;
    return r;
}

Variant Variant::MakeCurrency(double v) {
    Variant r;
    r.FType = varCurrency;
    r.FDouble = std::round(v * 10000.0) / 10000.0;
    return r;
}

Variant Variant::MakeString(std::string v, TVarType tag) {
    Variant r(std::move(v));
    if (tag == varOleStr || tag == varUString) r.FType = tag;
    return r;
}

Variant Variant::MakeArray(std::vector<Variant> items) {
    Variant r;
    r.FArray = new std::vector<Variant>(std::move(items));
    r.FType = varArray | varVariant;
    return r;
}

bool Variant::IsString() const {
    return FType == varString || FType == varOleStr || FType == varUString;
}
bool Variant::IsNumeric() const {
    return IsIntegerKind(FType) || (IsFloatKind(FType) && FType != varDate);
}

std::string Variant::AsString() const {
    if (IsString()) return std::string(TextView());
    if (IsIntegerKind(FType)) return IntToStr(FInt);
    switch (FType) {
        case varEmpty:
            return "";
        case varBoolean:
            return FInt ? "True" : "False";
        case varSingle:
            return FloatToStrF(FDouble, ffGeneral, 7, 0);
        case varDouble:
            return FloatToStr(FDouble);
        case varCurrency:
            return CurrToStr(FDouble);
        case varDate:
            return DateTimeToStr(TDateTime(FDouble));
        default:
            CannotConvert(FType, varUString);
    }
}

double Variant::AsDouble() const {
    if (IsIntegerKind(FType)) return static_cast<double>(FInt);
    if (IsFloatKind(FType)) return FDouble;
    switch (FType) {
        case varEmpty:
            return 0.0;
        case varBoolean:
            return FInt ? -1.0 : 0.0;
        default:
            break;
    }
    if (IsString()) {
        double d;
        if (TryStrToFloat(TextView(), d)) return d;
        std::int64_t i;
        if (TryStrToInt64(TextView(), i)) return static_cast<double>(i);
    }
    CannotConvert(FType, varDouble);
}

std::int64_t Variant::AsInt64() const {
    if (IsIntegerKind(FType)) return FInt;
    if (FType == varEmpty) return 0;
    if (FType == varBoolean) return FInt ? -1 : 0;
    if (IsFloatKind(FType)) {
        if (!std::isfinite(FDouble) || std::fabs(FDouble) > 9.2e18) CannotConvert(FType, varInt64);
        return Round(FDouble);
    }
    if (IsString()) {
        std::int64_t i;
        if (TryStrToInt64(TextView(), i)) return i;
        double d;
        if (TryStrToFloat(TextView(), d) && std::isfinite(d) && std::fabs(d) <= 9.2e18) return Round(d);
    }
    CannotConvert(FType, varInt64);
}

int Variant::AsInteger() const {
    std::int64_t v;
    try {
        v = AsInt64();
    } catch (const EVariantError&) {
        CannotConvert(FType, varInteger);
    }
    if (v < INT_MIN || v > INT_MAX) throw ERangeError("Range check error");
    return static_cast<int>(v);
}

double Variant::AsCurrency() const {
    const double d = AsDouble();
    return std::round(d * 10000.0) / 10000.0;
}

bool Variant::AsBoolean() const {
    if (FType == varEmpty) return false;
    if (FType == varBoolean || IsIntegerKind(FType)) return FInt != 0;
    if (IsFloatKind(FType)) return FDouble != 0.0;
    if (IsString()) {
        if (SameText(Trim(std::string(TextView())), "True")) return true;
        if (SameText(Trim(std::string(TextView())), "False")) return false;
        double d;
        if (TryStrToFloat(TextView(), d)) return d != 0.0;
    }
    CannotConvert(FType, varBoolean);
}

TDateTime Variant::AsDateTime() const {
    if (IsString()) {
        TDateTime d;
        if (TryStrToDateTime(TextView(), d)) return d;
        CannotConvert(FType, varDate);
    }
    if (FType == varBoolean || FType == varNull || IsArray()) CannotConvert(FType, varDate);
    return TDateTime(AsDouble());
}

int Variant::ArrayCount() const {
    return IsArray() ? static_cast<int>(FArray->size()) : 0;
}

const Variant& Variant::operator[](int index) const {
    if (!IsArray() || index < 0 || index >= static_cast<int>(FArray->size()))
        throw EVariantError("Variant or safe array index out of bounds");
    return (*FArray)[static_cast<size_t>(index)];
}

Variant& Variant::operator[](int index) {
    if (!IsArray() || index < 0 || index >= static_cast<int>(FArray->size()))
        throw EVariantError("Variant or safe array index out of bounds");
    return (*FArray)[static_cast<size_t>(index)];
}

TVariantRelationship VarCompareValue(const Variant& a, const Variant& b) {
    const bool a_null = a.IsNull(), b_null = b.IsNull();
    if (a_null || b_null) return a_null && b_null ? vrEqual : vrNotEqual;
    if (a.IsArray() || b.IsArray()) return vrNotEqual;
    auto rel = [](auto x, auto y) { return x < y ? vrLessThan : (y < x ? vrGreaterThan : vrEqual); };
    if (a.IsString() && b.IsString()) return rel(a.TextView(), b.TextView());
    if (a.IsEmpty() && b.IsEmpty()) return vrEqual;
    // Empty against text compares as "", against anything else as 0.
    if ((a.IsEmpty() && b.IsString()) || (a.IsString() && b.IsEmpty())) return rel(a.AsString(), b.AsString());
    if ((IsIntegerKind(a.VarType()) || a.VarType() == varBoolean || a.IsEmpty()) &&
        (IsIntegerKind(b.VarType()) || b.VarType() == varBoolean || b.IsEmpty()))
        return rel(a.AsInt64(), b.AsInt64());
    double x, y;
    try {
        x = a.AsDouble();
        y = b.AsDouble();
    } catch (const EVariantError&) {
        // A text that is not a number against a number: compare the texts.
        return rel(a.AsString(), b.AsString());
    }
    return rel(x, y);
}

bool operator==(const Variant& a, const Variant& b) {
    if (a.IsArray() && b.IsArray()) return *a.FArray == *b.FArray;
    return VarCompareValue(a, b) == vrEqual;
}

Variant VarAsType(const Variant& v, TVarType type) {
    if (v.VarType() == type) return v;
    switch (type) {
        case varEmpty:
            return Variant();
        case varNull:
            return Null();
        case varSmallint: {
            const int i = v.AsInteger();
            if (i < SHRT_MIN || i > SHRT_MAX) throw ERangeError("Range check error");
            return Variant(static_cast<short>(i));
        }
        case varInteger:
            return Variant(v.AsInteger());
        case varByte: {
            const int i = v.AsInteger();
            if (i < 0 || i > 255) throw ERangeError("Range check error");
            return Variant(static_cast<unsigned char>(i));
        }
        case varInt64:
            return Variant::MakeInt64(v.AsInt64());
        case varSingle:
            return Variant(static_cast<float>(v.AsDouble()));
        case varDouble:
            return Variant(v.AsDouble());
        case varCurrency:
            return Variant::MakeCurrency(v.AsDouble());
        case varDate:
            return Variant(v.AsDateTime());
        case varBoolean:
            return Variant(v.AsBoolean());
        case varString:
        case varOleStr:
        case varUString:
            return Variant::MakeString(v.AsString(), type);
        default:
            CannotConvert(v.VarType(), type);
    }
}

std::string VarToStr(const Variant& v) {
    return VarToStrDef(v, "");
}

std::string VarToStrDef(const Variant& v, std::string_view def) {
    if (VarIsClear(v)) return std::string(def);
    return v.AsString();
}

TDateTime VarToDateTime(const Variant& v) {
    return v.AsDateTime();
}

Variant VarArrayOf(std::initializer_list<Variant> items) {
    return Variant::MakeArray(std::vector<Variant>(items));
}
Variant VarArrayOf(std::vector<Variant> items) {
    return Variant::MakeArray(std::move(items));
}

int VarArrayLowBound(const Variant& v, int dim) {
    if (!v.IsArray() || dim != 1) throw EVariantError("Invalid argument");
    return 0;
}

int VarArrayHighBound(const Variant& v, int dim) {
    if (!v.IsArray() || dim != 1) throw EVariantError("Invalid argument");
    return v.ArrayCount() - 1;
}
