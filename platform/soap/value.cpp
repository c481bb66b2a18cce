#include "platform/soap/value.h"

namespace soap {

bool SameType(const ValueType& a, const ValueType& b) {
    return a.kind == b.kind && a.cls == b.cls && a.enumeration == b.enumeration && a.array == b.array;
}

void ReleaseValue(const ValueType& type, void* slot) {
    switch (type.kind) {
        case Kind::Contract: {
            TRemotable* object = type.cls().load(slot);
            type.cls().store(slot, nullptr);
            delete object;
            break;
        }
        case Kind::Decimal:
            delete *static_cast<TXSDecimal**>(slot);
            *static_cast<TXSDecimal**>(slot) = nullptr;
            break;
        case Kind::DateTime:
            delete *static_cast<TXSDateTime**>(slot);
            *static_cast<TXSDateTime**>(slot) = nullptr;
            break;
        case Kind::Array: {
            const ArrayInfo& array = type.array();
            if (array.item.kind == Kind::Contract || array.item.kind == Kind::Decimal ||
                array.item.kind == Kind::DateTime) {
                for (std::size_t i = 0, n = array.count(slot); i < n; ++i) ReleaseValue(array.item, array.at(slot, i));
            }
            array.resize(slot, 0);
            break;
        }
        default:
            break;
    }
}

namespace {
template <class T>
struct Holder {
    using type = T;
};

// Calls f with the holder of the C++ type that holds a value of the kind outside any contract; arrays
// are made and freed by their own type's functions.
template <class F>
void WithHolder(Kind kind, F f) {
    switch (kind) {
        case Kind::String:
            return f(Holder<std::string>{});
        case Kind::Short:
            return f(Holder<std::int16_t>{});
        case Kind::Int:
        case Kind::Enumeration:  // enumerations are held as their ordinal, the size of an int
            return f(Holder<std::int32_t>{});
        case Kind::Long:
            return f(Holder<std::int64_t>{});
        case Kind::UnsignedByte:
            return f(Holder<std::uint8_t>{});
        case Kind::Double:
            return f(Holder<double>{});
        case Kind::Boolean:
            return f(Holder<bool>{});
        case Kind::Decimal:
        case Kind::DateTime:
        case Kind::Contract:  // the slot of an owned object
            return f(Holder<void*>{});
        case Kind::AnyType:
            return f(Holder<AnyValue>{});
        case Kind::XmlDocument:
            return f(Holder<IXMLDocument>{});
        case Kind::ByteArray:
            return f(Holder<TByteDynArray>{});
        case Kind::Array:
            return;
    }
}
}  // namespace

Value::Value(const ValueType& type) : FType(type) {
    if (type.kind == Kind::Array) {
        FData = type.array().create();
        return;
    }
    WithHolder(type.kind, [this](auto holder) { FData = new typename decltype(holder)::type{}; });
}

Value::Value(Value&& other) noexcept : FType(other.FType), FData(other.FData) {
    other.FData = nullptr;
}

Value::~Value() {
    if (!FData) return;
    ReleaseValue(FType, FData);
    if (FType.kind == Kind::Array) {
        FType.array().destroy(FData);
        return;
    }
    WithHolder(FType.kind, [this](auto holder) { delete static_cast<typename decltype(holder)::type*>(FData); });
}

}  // namespace soap
