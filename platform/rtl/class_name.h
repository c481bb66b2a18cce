#pragma once

// Gives a class its exact class-name text, as the class library reports it: ClassName() of a TDBGrid is
// "TDBGrid", of the system's product list "TF_Produtos".
#define VCL_CLASS(Name)                                                  \
public:                                                                  \
    static constexpr const char* StaticClassName() { return #Name; }     \
    const char* ClassName() const override { return #Name; }             \
                                                                         \
private:
