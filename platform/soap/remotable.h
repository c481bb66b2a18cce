#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

// The remotable base class, the value classes of the XML Schema types and the metadata that every contract
// class gives the SOAP runtime: its element list with names, types, flags and field accessors. Contract
// classes are normally written as definition files expanded by platform/soap/contract_macros.h.

class TRemotable;
class TXSDecimal;
class TXSDateTime;

// A conversion between wire text and a value failed (a malformed number, date, enumeration name, document).
RTL_EXCEPTION_CLASS(ESOAPDomConvertError, Exception);

// A SOAP fault answered by the service.
class ERemotableException : public Exception {
    VCL_CLASS(ERemotableException)
public:
    ERemotableException(std::string message, std::string fault_code, std::string fault_actor = {})
        : Exception(std::move(message)), FaultCode(std::move(fault_code)), FaultActor(std::move(fault_actor)) {}
    std::string FaultCode;
    std::string FaultActor;
};

// The byte array of streamed bodies, base64 on the wire.
using TByteDynArray = std::vector<std::uint8_t>;

// An XML document held by reference: its text is written as the element's content and read back from it.
class TXMLDocument {
public:
    TXMLDocument() = default;
    explicit TXMLDocument(std::string xml) : XML(std::move(xml)) {}
    std::string XML;
};
using IXMLDocument = std::shared_ptr<TXMLDocument>;

namespace soap {

// The value of an anyType element: a variant, empty or holding one simple value.
using AnyValue = Variant;

// Element flags, as the runtime's flag set numbers them.
constexpr unsigned kOptional = 1;
constexpr unsigned kUnbounded = 2;
constexpr unsigned kNillable = 4;
constexpr unsigned kUnqualified = 8;
constexpr unsigned kReference = 128;

enum class Kind : std::uint8_t {
    String,        // std::string
    Short,         // std::int16_t
    Int,           // std::int32_t
    Long,          // std::int64_t
    UnsignedByte,  // std::uint8_t
    Double,        // double
    Boolean,       // bool
    Decimal,       // TXSDecimal*, owned
    DateTime,      // TXSDateTime*, owned
    AnyType,       // soap::AnyValue
    XmlDocument,   // IXMLDocument
    ByteArray,     // TByteDynArray
    Enumeration,   // the enumeration's type; accessed through its EnumInfo
    Contract,      // pointer to the contract class, owned; accessed through its ClassInfo
    Array,         // std::vector of items; accessed through its ArrayInfo
};

// The C++ type that holds a simple kind.
template <Kind K>
struct KindTypeOf;
template <>
struct KindTypeOf<Kind::String> {
    using type = std::string;
};
template <>
struct KindTypeOf<Kind::Short> {
    using type = std::int16_t;
};
template <>
struct KindTypeOf<Kind::Int> {
    using type = std::int32_t;
};
template <>
struct KindTypeOf<Kind::Long> {
    using type = std::int64_t;
};
template <>
struct KindTypeOf<Kind::UnsignedByte> {
    using type = std::uint8_t;
};
template <>
struct KindTypeOf<Kind::Double> {
    using type = double;
};
template <>
struct KindTypeOf<Kind::Boolean> {
    using type = bool;
};
template <>
struct KindTypeOf<Kind::Decimal> {
    using type = TXSDecimal*;
};
template <>
struct KindTypeOf<Kind::DateTime> {
    using type = TXSDateTime*;
};
template <>
struct KindTypeOf<Kind::AnyType> {
    using type = AnyValue;
};
template <>
struct KindTypeOf<Kind::XmlDocument> {
    using type = IXMLDocument;
};
template <>
struct KindTypeOf<Kind::ByteArray> {
    using type = TByteDynArray;
};
template <Kind K>
using KindType = typename KindTypeOf<K>::type;

struct ClassInfo;
struct EnumInfo;
struct ArrayInfo;

// What a value is: its kind and, for an enumeration, contract or array, the type's metadata.
struct ValueType {
    Kind kind = Kind::String;
    const ClassInfo& (*cls)() = nullptr;
    const EnumInfo& (*enumeration)() = nullptr;
    const ArrayInfo& (*array)() = nullptr;
};

// Arrays, enumerations and named simple types are registered through this common part (RegisterXSInfo).
struct TypeInfo {
    const char* type_name;
    bool is_enumeration;
    bool is_simple = false;  // a SimpleInfo
};

// A simple type registered under an XML name of its own (a string whose schema type bears another name).
struct SimpleInfo : TypeInfo {
    Kind kind;
};

struct EnumInfo : TypeInfo {
    std::vector<std::string> names;  // value names in declaration order; the name is the wire text
    int (*load)(const void* field);
    void (*store)(void* field, int ordinal);
    // The ordinal of a name in this enumeration only, or -1.
    int Find(std::string_view name) const;
};

struct ArrayInfo : TypeInfo {
    ValueType item;
    const char* item_name;  // the item element of every element of this array type
    std::size_t (*count)(const void* vec);
    void* (*at)(void* vec, std::size_t index);
    void (*resize)(void* vec, std::size_t size);
    void* (*create)();           // a new empty sequence, for a value held outside any contract
    void (*destroy)(void* vec);  // frees a sequence made by create (its contract items are freed before)
};

struct ElementInfo {
    const char* name;  // the wire name
    ValueType type;
    unsigned flags;
    void* (*field)(TRemotable* self);
    bool* (*specified)(TRemotable* self);  // null for an element that is not optional
};

struct ClassInfo {
    const char* class_name;
    const ClassInfo* parent;  // the type class of an element class; null for a type class
    TRemotable* (*create)();
    TRemotable* (*load)(const void* slot);  // the object a slot of this class holds
    void (*store)(void* slot, TRemotable* object);
    std::vector<ElementInfo> own_elements;

    // An element class adds no element: it shows those of its type class.
    const std::vector<ElementInfo>& Elements() const { return parent ? parent->Elements() : own_elements; }
    bool InheritsFrom(const ClassInfo& other) const;
};

// Frees what a contract owns, in the documented order: first every item of each array of contracts (slot
// cleared, then the item destroyed) and the array emptied, then each nested contract, decimal and date-time.
void DestroyOwned(const ClassInfo& info, TRemotable* self);

// Array operations for a std::vector of items.
template <class Vec>
std::size_t VectorCount(const void* v) {
    return static_cast<const Vec*>(v)->size();
}
template <class Vec>
void* VectorAt(void* v, std::size_t i) {
    return &(*static_cast<Vec*>(v))[i];
}
template <class Vec>
void VectorResize(void* v, std::size_t n) {
    static_cast<Vec*>(v)->resize(n);
}
template <class Vec>
void* VectorCreate() {
    return new Vec;
}
template <class Vec>
void VectorDestroy(void* v) {
    delete static_cast<Vec*>(v);
}
template <class E>
int EnumLoad(const void* f) {
    return static_cast<int>(*static_cast<const E*>(f));
}
template <class E>
void EnumStore(void* f, int ordinal) {
    *static_cast<E*>(f) = static_cast<E>(ordinal);
}
// Splits the stringized value list of an enumeration ("A, B, C") into its names.
std::vector<std::string> SplitNames(std::string_view list);

// Value types for parameter and result tables.
inline ValueType SimpleType(Kind kind) {
    return ValueType{kind, nullptr, nullptr, nullptr};
}
inline ValueType EnumType(const EnumInfo& (*info)()) {
    return ValueType{Kind::Enumeration, nullptr, info, nullptr};
}
inline ValueType ArrayType(const ArrayInfo& (*info)()) {
    return ValueType{Kind::Array, nullptr, nullptr, info};
}
template <class C>
ValueType ContractType() {
    return ValueType{Kind::Contract, &C::StaticClassInfo, nullptr, nullptr};
}

}  // namespace soap

// The remotable base class of every contract.
class TRemotable {
public:
    TRemotable() = default;
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable() = default;
    virtual const soap::ClassInfo& GetClassInfo() const = 0;
};

// An exact decimal number, kept as its canonical XML Schema text so no digit is lost.
class TXSDecimal {
public:
    TXSDecimal() = default;
    explicit TXSDecimal(std::string_view text) { XSToNative(text); }
    // Raises ESOAPDomConvertError on text that is not an XML Schema decimal.
    void XSToNative(std::string_view text);
    std::string NativeToXS() const { return FText; }
    bool operator==(const TXSDecimal& other) const { return FText == other.FText; }

private:
    std::string FText = "0";
};

// A date and time of day with an optional zone offset, as XML Schema dateTime writes it.
class TXSDateTime {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(std::string_view text) { XSToNative(text); }
    // Raises ESOAPDomConvertError on text that is not an XML Schema dateTime.
    void XSToNative(std::string_view text);
    std::string NativeToXS() const;
    bool operator==(const TXSDateTime& other) const = default;

    int Year = 1899, Month = 12, Day = 30, Hour = 0, Minute = 0, Second = 0;
    std::string FractionDigits;  // digits after the decimal point of the seconds, as given
    bool HasZone = false;        // false: a local time without offset
    int ZoneOffsetMinutes = 0;   // offset from UTC when HasZone; 0 is written "Z"
};
