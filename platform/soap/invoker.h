#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/soap/envelope.h"
#include "platform/soap/transport.h"
#include "platform/soap/value.h"

// The caller behind a port: a port's proxy method hands its arguments to
// Invoker::Call, which writes the request envelope, sends it with the operation's SOAP action and reads the
// result from the answer.

RTL_EXCEPTION_CLASS(ESOAPHTTPException, Exception);

namespace soap {

namespace detail {
template <class T>
struct VectorItem {
    using type = void;
};
template <class T, class A>
struct VectorItem<std::vector<T, A>> {
    using type = T;
};

// Whether a C++ value of type T is what a value of this type holds. A contract argument may be of a
// subclass of the declared class (an element class, say); a contract result must be of the class itself.
template <class T>
bool Holds(const ValueType& t, bool result) {
    using U = std::remove_cv_t<T>;
    static_assert(!std::is_same_v<U, std::nullptr_t>, "pass a null contract as a typed pointer");
    if constexpr (std::is_enum_v<U>) {
        return t.kind == Kind::Enumeration && sizeof(U) == sizeof(int);
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if constexpr (std::is_same_v<P, TXSDecimal>) {
            return t.kind == Kind::Decimal;
        } else if constexpr (std::is_same_v<P, TXSDateTime>) {
            return t.kind == Kind::DateTime;
        } else if constexpr (std::is_base_of_v<TRemotable, P>) {
            if (t.kind != Kind::Contract) return false;
            const ClassInfo& mine = P::StaticClassInfo();
            return result ? &mine == &t.cls() : mine.InheritsFrom(t.cls());
        } else {
            return false;
        }
    } else if constexpr (std::is_same_v<U, TByteDynArray>) {
        return t.kind == Kind::ByteArray;
    } else if constexpr (!std::is_void_v<typename VectorItem<U>::type>) {
        return t.kind == Kind::Array && Holds<typename VectorItem<U>::type>(t.array().item, true);
    } else {
        switch (t.kind) {
            case Kind::String:
                return std::is_same_v<U, std::string>;
            case Kind::Short:
                return std::is_same_v<U, std::int16_t>;
            case Kind::Int:
                return std::is_same_v<U, std::int32_t>;
            case Kind::Long:
                return std::is_same_v<U, std::int64_t>;
            case Kind::UnsignedByte:
                return std::is_same_v<U, std::uint8_t>;
            case Kind::Double:
                return std::is_same_v<U, double>;
            case Kind::Boolean:
                return std::is_same_v<U, bool>;
            case Kind::AnyType:
                return std::is_same_v<U, AnyValue>;
            case Kind::XmlDocument:
                return std::is_same_v<U, IXMLDocument>;
            default:
                return false;
        }
    }
}

// A contract argument converted to a pointer of its declared class.
struct ArgSlot {
    alignas(void*) unsigned char bytes[sizeof(void*)];
};
}  // namespace detail

class Invoker {
public:
    Invoker(Transport& transport, std::string url, const TInvokableClassRegistry& interfaces = *InvRegistry(),
            const TRemotableTypeRegistry& types = *RemClassRegistry())
        : FTransport(transport), FUrl(std::move(url)), FInterfaces(interfaces), FTypes(types) {}

    // Calls an operation: R is the result's type (a contract pointer, an int ..., void for an operation
    // without result). The number and the C++ types of the arguments are checked against the operation
    // before anything is sent; a var or out parameter takes a variable, which receives the answer's value.
    template <class R, class... A>
    R Call(const PortInfo& port, std::string_view method, A&&... args) {
        const MethodDecl& decl = Check(port, method, sizeof...(A));
        if constexpr (std::is_void_v<R>) {
            if (decl.has_result) Mismatch(port, decl, "the result");
        } else {
            if (!decl.has_result || !detail::Holds<R>(decl.result, true)) Mismatch(port, decl, "the result");
        }
        std::array<detail::ArgSlot, sizeof...(A) + 1> slots{};
        std::array<const void*, sizeof...(A) + 1> values{};
        std::array<void*, sizeof...(A) + 1> returned{};
        Prepare(port, decl, slots.data(), values.data(), returned.data(), std::index_sequence_for<A...>{}, args...);
        if constexpr (std::is_void_v<R>) {
            InvokeChecked(port, decl, values.data(), returned.data(), nullptr);
        } else {
            R result{};
            InvokeChecked(port, decl, values.data(), returned.data(), &result);
            return result;
        }
    }

    // The untyped call: one value per parameter, each of the parameter's declared type, checked before
    // anything is sent; the result is a value of the operation's result type (an empty text for an
    // operation without result), and each var and out value receives the answer's.
    Value Invoke(const PortInfo& port, std::string_view method, const std::vector<Value*>& args);

private:
    const MethodDecl& Check(const PortInfo& port, std::string_view method, std::size_t count) const;
    [[noreturn]] static void Mismatch(const PortInfo& port, const MethodDecl& decl, const std::string& what);
    // returned: the slot of each var and out parameter, null for the others.
    void InvokeChecked(const PortInfo& port, const MethodDecl& decl, const void* const* args, void* const* returned,
                       void* result);

    template <class... A, std::size_t... I>
    static void Prepare(const PortInfo& port, const MethodDecl& decl, detail::ArgSlot* slots, const void** values,
                        void** returned, std::index_sequence<I...>, A&&... args) {
        (PrepareOne(port, decl, I, slots[I], values[I], returned[I], std::forward<A>(args)), ...);
    }

    template <class T>
    static void PrepareOne(const PortInfo& port, const MethodDecl& decl, std::size_t index, detail::ArgSlot& slot,
                           const void*& value, void*& returned, T&& arg) {
        using U = std::remove_cvref_t<T>;
        const ParamDecl& param = decl.params[index];
        if (!detail::Holds<U>(param.type, param.direction != Direction::In)) {
            Mismatch(port, decl, std::string("parameter ") + param.name);
        }
        if (param.direction != Direction::In) {
            // The answer's value is stored into the caller's variable, so it must be one.
            if constexpr (std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>) {
                returned = &arg;
            } else {
                Mismatch(port, decl, std::string("parameter ") + param.name + " (var or out: pass a variable)");
            }
        }
        if constexpr (std::is_pointer_v<U> &&
                      std::is_base_of_v<TRemotable, std::remove_cv_t<std::remove_pointer_t<U>>>) {
            TRemotable* object = const_cast<std::remove_cv_t<std::remove_pointer_t<U>>*>(arg);
            param.type.cls().store(slot.bytes, object);
            value = slot.bytes;
        } else {
            value = &arg;
        }
    }

    void Receive(const TransportResponse& response, const TInvokableClassRegistry::InterfaceEntry& entry,
                 const MethodDecl& decl, void* const* returned, void* result);
    Transport& FTransport;
    std::string FUrl;
    const TInvokableClassRegistry& FInterfaces;
    const TRemotableTypeRegistry& FTypes;
};

}  // namespace soap
