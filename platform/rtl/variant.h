#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/datetime.h"

// Type tags of a Variant, with the class library's values.
using TVarType = std::uint16_t;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varOleStr = 0x0008;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varString = 0x0100;
constexpr TVarType varUString = 0x0102;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;

// Result of comparing two variants.
enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

// A value with a type tag. Strings are UTF-8 and tagged varString unless made as varOleStr/varUString,
// which behave the same. A variant array (VarArrayOf) is tagged varArray | varVariant.
//
// Conversions follow the class library: Empty converts to 0, "" and False; Null converts to nothing and
// raises EVariantError (VarToStr and VarToStrDef are the forgiving forms); text converts to numbers and
// dates under the format settings, and raises EVariantError when it is not one; a double converts to an
// integer by rounding half to even; True is -1 as a number and "True" as text.
class Variant {
public:
    Variant() = default;  // Unassigned
    Variant(bool v);
    Variant(char v);           // a character is text of one character, as the language makes it
    Variant(short v);          // varSmallint
    Variant(int v);            // varInteger
    Variant(unsigned char v);  // varByte
    Variant(unsigned v);       // varInt64
    Variant(long v);           // varInt64 when it does not fit an integer, else varInteger
    Variant(long long v);      // as long
    Variant(unsigned long v);
    Variant(unsigned long long v);
    Variant(float v);      // varSingle
    Variant(double v);     // varDouble
    Variant(TDateTime v);  // varDate
    Variant(const char* v);
    Variant(std::string v);
    Variant(std::string_view v);

    static Variant MakeNull();
    static Variant MakeInt64(std::int64_t v);                // varInt64 whatever the size
    static Variant MakeCurrency(double v);                   // varCurrency: kept to 4 decimals
    static Variant MakeString(std::string v, TVarType tag);  // varString, varOleStr or varUString
    static Variant MakeArray(std::vector<Variant> items);

    TVarType VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    bool IsArray() const { return (FType & varArray) != 0; }
    bool IsString() const;
    bool IsNumeric() const;  // integer, floating, currency, byte and 64-bit kinds (not Boolean or date)

    std::string AsString() const;
    int AsInteger() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    double AsCurrency() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;

    // Array access, 0-based as VarArrayOf builds them; outside the bounds raises EVariantError.
    int ArrayCount() const;
    const Variant& operator[](int index) const;
    Variant& operator[](int index);

    // Comparison: Null equals Null and nothing else; a number and a text compare as numbers when the text
    // is one; texts compare by byte order (case-sensitive).
    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() { Release(); }

private:
    // Text lives out of line, shared by the copies of a value (it never changes once made); an array is
    // the variant's own. A cell is a tag and one 8-byte payload, so a loaded row costs 16 bytes a column.
    struct Text;
    static Text* MakeText(std::string_view text);
    std::string_view TextView() const;
    void Release() noexcept;
    friend TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

    TVarType FType = varEmpty;
    union {
        std::int64_t FInt = 0;         // integer kinds, Boolean
        double FDouble;                // floating kinds, currency, date
        Text* FText;                   // text kinds; null for ""
        std::vector<Variant>* FArray;  // arrays
    };
};

// Compares two variants; Null against anything but Null is vrNotEqual, as are values of kinds that do
// not compare.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);

inline Variant Null() {
    return Variant::MakeNull();
}
inline Variant Unassigned() {
    return Variant();
}

inline TVarType VarType(const Variant& v) {
    return v.VarType();
}
inline bool VarIsNull(const Variant& v) {
    return v.IsNull();
}
inline bool VarIsEmpty(const Variant& v) {
    return v.IsEmpty();
}
// Empty or Null: the variant holds no value.
inline bool VarIsClear(const Variant& v) {
    return v.IsEmpty() || v.IsNull();
}
inline bool VarIsStr(const Variant& v) {
    return v.IsString();
}
inline bool VarIsNumeric(const Variant& v) {
    return v.IsNumeric();
}
// Converts to another tag with the conversion rules above.
Variant VarAsType(const Variant& v, TVarType type);

// Text of the value; Null and Empty give "".
std::string VarToStr(const Variant& v);
// Text of the value; Null and Empty give the default.
std::string VarToStrDef(const Variant& v, std::string_view def);
TDateTime VarToDateTime(const Variant& v);

Variant VarArrayOf(std::initializer_list<Variant> items);
Variant VarArrayOf(std::vector<Variant> items);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
