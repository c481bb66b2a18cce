#pragma once

// Gives a class its exact class-name text, as the class library reports it: ClassName() of a TDBGrid is
// "TDBGrid", of the system's product list "TF_Produtos". The one mechanism for every class of the
// project that reports a class name (objects, components, exceptions).
#define VCL_CLASS(Name) VCL_CLASS_AS(Name, Name)

// The same for a class whose C++ name differs from the name the class library reports.
#define VCL_CLASS_AS(Name, Text)                     \
public:                                              \
    static constexpr const char* StaticClassName() { \
        return #Text;                                \
    }                                                \
    const char* ClassName() const override {         \
        return #Text;                                \
    }                                                \
                                                     \
private:
