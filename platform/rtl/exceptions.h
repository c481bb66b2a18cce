#pragma once

#include <exception>
#include <string>

#include "platform/rtl/class_name.h"

// The runtime's exception family. Every failure the system reports derives from Exception; EAbort is the
// silent abort that validation raises after it has shown its own message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message = {}) : Message(std::move(message)) {}
    ~Exception() override = default;

    const char* what() const noexcept override { return Message.c_str(); }
    // The class name text, as the class library reports it ("EAbort", "EConvertError" ...).
    virtual const char* ClassName() const { return "Exception"; }

    std::string Message;
};

#define RTL_EXCEPTION_CLASS(Name, Base) \
    class Name : public Base {          \
        VCL_CLASS(Name)                 \
    public:                             \
        using Base::Base;               \
    }

class EAbort : public Exception {
    VCL_CLASS(EAbort)
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

RTL_EXCEPTION_CLASS(EConvertError, Exception);
RTL_EXCEPTION_CLASS(EListError, Exception);
RTL_EXCEPTION_CLASS(EVariantError, Exception);
RTL_EXCEPTION_CLASS(ERangeError, Exception);
// Base of the data-access errors; the database layer derives its engine error from it.
RTL_EXCEPTION_CLASS(EDatabaseError, Exception);

// Raises the silent abort.
[[noreturn]] inline void Abort() {
    throw EAbort();
}
