// Expansion of contract definition files. Included once per phase, with SOAP_PHASE set, right before a
// definition file; see contract_macros.h for the phases and README.md for the definition-file format.
// No include guard: every inclusion redefines the entry macros for the phase that is set.

#include "platform/soap/contract_macros.h"

#undef SOAP_ENUMERATION
#undef SOAP_ARRAY_OF_SIMPLE
#undef SOAP_ARRAY_OF_ENUM
#undef SOAP_ARRAY_OF_CONTRACT
#undef SOAP_BYTE_ARRAY
#undef SOAP_CONTRACT
#undef SOAP_CLASS
#undef SOAP_ELEMENT
#undef SOAP_REQUIRED
#undef SOAP_END_CONTRACT

#if SOAP_PHASE == SOAP_PHASE_FORWARD
// Enumerations in full; contract classes, their element classes and type-information functions declared.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...) \
    enum class E { __VA_ARGS__ };             \
    const soap::EnumInfo& TypeInfo_##E();
// Array entries leave nothing in this phase, but the macro must still exist. Every entry macro was
// undefined above, so an entry without a definition would reach the compiler as stray code.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName)
// The item class is declared here as well, since it may be defined later or by another definition
// file. The array holds pointers to C, so this declaration is enough for the alias made in the
// ARRAYS phase. Declaring the same class again is harmless.
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName) class C;
#define SOAP_BYTE_ARRAY(A, XmlName, Ns)
// Both classes are declared before any is defined, so contracts can point at each other in any
// order, cycles included.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns) \
    class C;                                    \
    class ElementC;
#define SOAP_CLASS(C, XmlName, Ns) class C;
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#elif SOAP_PHASE == SOAP_PHASE_ARRAYS
// The enumeration was defined in full by the FORWARD phase; defining it again in the same
// translation unit would not compile.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...)
// The assertion is there because std::vector<bool> packs its items into bits. The runtime reaches
// items through untyped pointers from VectorAt, and a packed bit has no address to give.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)                                        \
    using A = std::vector<soap::KindType<soap::Kind::K>>;                                        \
    static_assert(!std::is_same_v<soap::KindType<soap::Kind::K>, bool>, "no arrays of boolean"); \
    const soap::ArrayInfo& TypeInfo_##A();
// E must already be declared, so FORWARD has to be expanded before this phase.
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName) \
    using A = std::vector<E>;                           \
    const soap::ArrayInfo& TypeInfo_##A();
// The items are pointers, so a null item is possible and C may still be incomplete here.
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName) \
    using A = std::vector<C*>;                              \
    const soap::ArrayInfo& TypeInfo_##A();
// The alias is the runtime's byte array type, not a vector built from an item kind. It still gets
// an ArrayInfo function, so it registers through the same call as the other arrays.
#define SOAP_BYTE_ARRAY(A, XmlName, Ns) \
    using A = TByteDynArray;            \
    const soap::ArrayInfo& TypeInfo_##A();
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)
#define SOAP_CLASS(C, XmlName, Ns)
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#elif SOAP_PHASE == SOAP_PHASE_CLASSES
// The type classes. Field and accessor types are written as elaborated names (enum E, class C*), so an
// element named like its type does not hide the type inside the class.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...)
// Array entries are empty here because the aliases must exist already: an ARRAY(A) element below
// becomes a field of type A held by value, which needs the ARRAYS phase expanded first.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName)
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName)
#define SOAP_BYTE_ARRAY(A, XmlName, Ns)
// Opens the class and leaves it open: the element entries that follow become its members until
// SOAP_END_CONTRACT closes it. The destructor is only declared, because its body works from the
// element table, which the IMPL phase defines. ElementC is not used in this phase.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)          \
    class C : public TRemotable {                        \
    public:                                              \
        C() = default;                                   \
        ~C() override;                                   \
        static const soap::ClassInfo& StaticClassInfo(); \
        const soap::ClassInfo& GetClassInfo() const override;
// C stands in for the element class only to fill the parameter, which the macro above ignores in
// this phase.
#define SOAP_CLASS(C, XmlName, Ns) SOAP_CONTRACT(C, C, XmlName, Ns)
// T is pasted onto SOAP_CTYPE_, so OBJECT(Pessoa3) becomes SOAP_CTYPE_OBJECT(Pessoa3), then class
// Pessoa3*. The accessor needs ConstRef: a plain const in front of class Pessoa3* would apply to
// the object pointed at, not to the pointer. The setter raises the flag whatever the value, so
// setting 0 or a null pointer still counts as specified. An entry ends in private access, which is
// why the next one opens with public.
#define SOAP_ELEMENT(Name, T, Flags)                                                                        \
    static_assert(((Flags)&IS_OPTN) != 0, "SOAP_ELEMENT " #Name " is optional: its flags include IS_OPTN"); \
                                                                                                            \
public:                                                                                                     \
    soap::ConstRef<SOAP_CTYPE_##T> Name() const {                                                           \
        return F##Name;                                                                                     \
    }                                                                                                       \
    void Set##Name(SOAP_CTYPE_##T AValue) {                                                                 \
        F##Name = std::move(AValue);                                                                        \
        F##Name##_Specified = true;                                                                         \
    }                                                                                                       \
    bool Name##_Specified() const {                                                                         \
        return F##Name##_Specified;                                                                         \
    }                                                                                                       \
                                                                                                            \
private:                                                                                                    \
    SOAP_CTYPE_##T F##Name{};                                                                               \
    bool F##Name##_Specified = false;
// The parentheses around Flags matter because & binds tighter than |. With IS_NLBL | IS_UNQL and
// no parentheses, the test would be IS_NLBL | (IS_UNQL & IS_OPTN), which is nonzero, and a correct
// entry would be rejected. With no flag to consult, the field counts as present even when it still
// holds its initial zero, empty or null value.
#define SOAP_REQUIRED(Name, T, Flags)                                                                  \
    static_assert(((Flags)&IS_OPTN) == 0, "SOAP_REQUIRED " #Name " is not optional: no IS_OPTN flag"); \
                                                                                                       \
public:                                                                                                \
    soap::ConstRef<SOAP_CTYPE_##T> Name() const {                                                      \
        return F##Name;                                                                                \
    }                                                                                                  \
    void Set##Name(SOAP_CTYPE_##T AValue) {                                                            \
        F##Name = std::move(AValue);                                                                   \
    }                                                                                                  \
                                                                                                       \
private:                                                                                               \
    SOAP_CTYPE_##T F##Name{};
// Closes the class body that SOAP_CONTRACT or SOAP_CLASS opened; a missing end entry would pull
// the next contract into this class.
#define SOAP_END_CONTRACT() \
    }                       \
    ;

#elif SOAP_PHASE == SOAP_PHASE_ELEMENT_CLASSES
// The element classes: empty subclasses of the type classes, standing for the schema's global elements.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...)
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName)
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName)
#define SOAP_BYTE_ARRAY(A, XmlName, Ns)
// C must be complete to serve as a base, so the CLASSES phase comes first. The subclass adds no
// fields and no destructor body: ~C releases what the object owns, using C's own element table, so
// this happens once for an element object too.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)               \
    class ElementC : public C {                               \
    public:                                                   \
        static const soap::ClassInfo& StaticClassInfo();      \
        const soap::ClassInfo& GetClassInfo() const override; \
    };
// A contract listed with SOAP_CLASS has no element class, so there is nothing to define.
#define SOAP_CLASS(C, XmlName, Ns)
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#elif SOAP_PHASE == SOAP_PHASE_IMPL
// Metadata and destructors, in one source file per definition file.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...)                                                     \
    const soap::EnumInfo& TypeInfo_##E() {                                                        \
        static const soap::EnumInfo info{                                                         \
            {#E, true}, soap::SplitNames(#__VA_ARGS__), &soap::EnumLoad<E>, &soap::EnumStore<E>}; \
        return info;                                                                              \
    }
// The information is a function-local static, built on the first call, so it can be used during
// start-up whatever order source files are initialised in. The helpers are instantiated for A and
// let the runtime count, reach, resize, create and destroy the vector through untyped pointers. Ns
// and XmlName are not kept here; the registration phases supply them.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)                  \
    const soap::ArrayInfo& TypeInfo_##A() {                                \
        static const soap::ArrayInfo info{{#A, false},                     \
                                          soap::SimpleType(soap::Kind::K), \
                                          ItemName,                        \
                                          &soap::VectorCount<A>,           \
                                          &soap::VectorAt<A>,              \
                                          &soap::VectorResize<A>,          \
                                          &soap::VectorCreate<A>,          \
                                          &soap::VectorDestroy<A>};        \
        return info;                                                       \
    }
// The item type is given the address of the enumeration's information function, which ties items
// to that enumeration's names. For ArrayOfDiaSemana, the description of the array therefore names
// DiaSemana as its item type.
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName)                  \
    const soap::ArrayInfo& TypeInfo_##A() {                              \
        static const soap::ArrayInfo info{{#A, false},                   \
                                          soap::EnumType(&TypeInfo_##E), \
                                          ItemName,                      \
                                          &soap::VectorCount<A>,         \
                                          &soap::VectorAt<A>,            \
                                          &soap::VectorResize<A>,        \
                                          &soap::VectorCreate<A>,        \
                                          &soap::VectorDestroy<A>};      \
        return info;                                                     \
    }
// An item slot holds a C*, so VectorAt yields the address of a pointer, and the class's load
// function turns that into the object.
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName)         \
    const soap::ArrayInfo& TypeInfo_##A() {                         \
        static const soap::ArrayInfo info{{#A, false},              \
                                          soap::ContractType<C>(),  \
                                          ItemName,                 \
                                          &soap::VectorCount<A>,    \
                                          &soap::VectorAt<A>,       \
                                          &soap::VectorResize<A>,   \
                                          &soap::VectorCreate<A>,   \
                                          &soap::VectorDestroy<A>}; \
        return info;                                                \
    }
// A byte array is one value of kind ByteArray (base64 on the wire), never a sequence of item elements: its
// type information names the item type "bytes" and has no item operations.
#define SOAP_BYTE_ARRAY(A, XmlName, Ns)                                                                             \
    const soap::ArrayInfo& TypeInfo_##A() {                                                                         \
        static const soap::ArrayInfo info{                                                                          \
            {#A, false}, soap::SimpleType(soap::Kind::ByteArray), "", nullptr, nullptr, nullptr, nullptr, nullptr}; \
        return info;                                                                                                \
    }
// Defines the element class's functions first and opens the type class last, because SOAP_CLASS
// ends inside an unfinished initialiser and nothing but element entries can follow it. The element
// class's own table is empty and its parent is C's information, where the elements are listed.
// Asking for the parent builds C's information before this one is complete.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)                          \
    const soap::ClassInfo& ElementC::StaticClassInfo() {                 \
        static const soap::ClassInfo info{#ElementC,                     \
                                          &C::StaticClassInfo(),         \
                                          &soap::CreateObject<ElementC>, \
                                          &soap::LoadObject<ElementC>,   \
                                          &soap::StoreObject<ElementC>,  \
                                          {}};                           \
        return info;                                                     \
    }                                                                    \
    const soap::ClassInfo& ElementC::GetClassInfo() const {              \
        return StaticClassInfo();                                        \
    }                                                                    \
    SOAP_CLASS(C, XmlName, Ns)
// A contract without an element class: the type class alone.
#define SOAP_CLASS(C, XmlName, Ns)                   \
    const soap::ClassInfo& C::GetClassInfo() const { \
        return StaticClassInfo();                    \
    }                                                \
    C::~C() {                                        \
        soap::DestroyOwned(StaticClassInfo(), this); \
    }                                                \
    const soap::ClassInfo& C::StaticClassInfo() {    \
        using Self [[maybe_unused]] = C;             \
        static const soap::ClassInfo info {          \
#C, nullptr, &soap::CreateObject < C>, &soap::LoadObject < C>, &soap::StoreObject < C>, {
// One entry of the table SOAP_CLASS left open; the trailing comma lets entries follow one another,
// and their order becomes the table's order. The lambdas sit inside a static member function of
// the class, which gives them access to the private fields. They use Self because an element entry
// does not know its class name. The object passed in must be of that class or derived from it, as
// the cast is unchecked. Example: protocoloIntegracaoCarga, INT gives that name, Kind::Int and the
// addresses of FprotocoloIntegracaoCarga and its flag.
#define SOAP_ELEMENT(Name, T, Flags)                                                          \
    soap::ElementInfo{#Name, SOAP_VTYPE_##T, (Flags),                                         \
                      [](TRemotable* o) -> void* { return &static_cast<Self*>(o)->F##Name; }, \
                      [](TRemotable* o) -> bool* { return &static_cast<Self*>(o)->F##Name##_Specified; }},
// The null last member marks an element without a specified flag, so callers must test the pointer
// before calling it.
#define SOAP_REQUIRED(Name, T, Flags)                 \
    soap::ElementInfo{#Name, SOAP_VTYPE_##T, (Flags), \
                      [](TRemotable* o) -> void* { return &static_cast<Self*>(o)->F##Name; }, nullptr},
// The closing braces end, in turn, the element list, the ClassInfo initialiser and, after the
// return, StaticClassInfo itself. A contract with no elements leaves an empty list, which is
// valid.
#define SOAP_END_CONTRACT() \
    }                       \
    }                       \
    ;                       \
    return info;            \
    }

#elif SOAP_PHASE == SOAP_PHASE_REGISTER
// Registration statements, inside a function where `reg` names the remotable-type registry.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...) reg.RegisterXSInfo(TypeInfo_##E(), Ns, XmlName);
// The arguments in the entry become the registered name, while the C++ name A stays inside the
// type information.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
#define SOAP_BYTE_ARRAY(A, XmlName, Ns) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
// The type class and its element class are registered under the same namespace and name, type
// class first. This expands to two statements, so it belongs in a plain statement sequence, not
// under an unbraced condition.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)                     \
    soap::RegisterContract(reg, C::StaticClassInfo(), Ns, XmlName); \
    reg.RegisterXSClass(ElementC::StaticClassInfo(), Ns, XmlName);
#define SOAP_CLASS(C, XmlName, Ns) soap::RegisterContract(reg, C::StaticClassInfo(), Ns, XmlName);
// Elements need no statement of their own: their table is already part of the class information
// passed by the contract entry.
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#elif SOAP_PHASE == SOAP_PHASE_REGISTER_TYPES
// The first of two registration passes: enumerations and arrays only, so each is registered before any
// contract that holds it.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...) reg.RegisterXSInfo(TypeInfo_##E(), Ns, XmlName);
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
// This array is registered before its item class, which waits for the second pass. That works
// because the array's information gets its item type from ContractType<C>, not from a lookup in
// reg.
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
#define SOAP_BYTE_ARRAY(A, XmlName, Ns) reg.RegisterXSInfo(TypeInfo_##A(), Ns, XmlName);
// Contracts are skipped, so the same definition files must be expanded again with
// REGISTER_CLASSES, or their classes stay unregistered.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)
#define SOAP_CLASS(C, XmlName, Ns)
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#elif SOAP_PHASE == SOAP_PHASE_REGISTER_CLASSES
// The second pass: the contract classes, each type class with its item names, then its element class.
#define SOAP_ENUMERATION(E, XmlName, Ns, ...)
// Enumerations and arrays were registered in the first pass; repeating them here would register
// the same names twice.
#define SOAP_ARRAY_OF_SIMPLE(A, XmlName, Ns, K, ItemName)
#define SOAP_ARRAY_OF_ENUM(A, XmlName, Ns, E, ItemName)
#define SOAP_ARRAY_OF_CONTRACT(A, XmlName, Ns, C, ItemName)
#define SOAP_BYTE_ARRAY(A, XmlName, Ns)
// The order within the pair matches the single-pass REGISTER phase, so both ways of registering
// treat a contract alike.
#define SOAP_CONTRACT(C, ElementC, XmlName, Ns)                     \
    soap::RegisterContract(reg, C::StaticClassInfo(), Ns, XmlName); \
    reg.RegisterXSClass(ElementC::StaticClassInfo(), Ns, XmlName);
#define SOAP_CLASS(C, XmlName, Ns) soap::RegisterContract(reg, C::StaticClassInfo(), Ns, XmlName);
#define SOAP_ELEMENT(Name, T, Flags)
#define SOAP_REQUIRED(Name, T, Flags)
#define SOAP_END_CONTRACT()

#else
#error "SOAP_PHASE must be set to one of the SOAP_PHASE_ values before including contract_phase.h"
#endif
