#pragma once

#include "platform/soap/remotable.h"

// A value of a declared type held on its own, outside any contract: an argument or the result of an
// untyped call (soap::Invoker::Invoke), read from text or dumped.

namespace soap {

// Whether two value types are the same type (kind and, for an enumeration, contract or array, its metadata).
bool SameType(const ValueType& a, const ValueType& b);

// Frees what one slot of the type holds (a contract with its tree, a decimal, a date-time, the items of an
// array of contracts) and clears it; simple values are left as they are.
void ReleaseValue(const ValueType& type, void* slot);

class Value {
public:
    // The type's default: empty text, zero, the first enumeration value, no object, an empty sequence.
    explicit Value(const ValueType& type);
    ~Value();
    Value(Value&& other) noexcept;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    Value& operator=(Value&&) = delete;

    const ValueType& Type() const { return FType; }
    // The slot as the envelopes and contracts hold values of the type (for a contract, the pointer slot).
    void* Data() { return FData; }
    const void* Data() const { return FData; }

private:
    ValueType FType;
    void* FData = nullptr;
};

}  // namespace soap
