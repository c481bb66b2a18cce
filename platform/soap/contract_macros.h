#pragma once

// Contracts as declarative data. A definition file (.def) lists enumerations, array types and contract
// classes with their element tables:
//
//   SOAP_ENUMERATION(TipoPessoa, "TipoPessoa", TmsNs("Dominio.Enumeradores"), Fisica, Juridica)
//   SOAP_ARRAY_OF_SIMPLE(ArrayOfint, "ArrayOfint", kTmsArraysNs, Int, "int")
//   SOAP_ARRAY_OF_ENUM(ArrayOfDiaSemana, "ArrayOfDiaSemana", TmsNs("..."), DiaSemana, "DiaSemana")
//   SOAP_ARRAY_OF_CONTRACT(ArrayOfCarga, "ArrayOfCarga", TmsNs("..."), Carga4, "Carga")
//   SOAP_BYTE_ARRAY(StreamBody, "StreamBody", kTmsMessageNs)
//   SOAP_CONTRACT(Protocolos4, Protocolos2, "Protocolos", TmsNs("Dominio.ObjetosDeValor.WebService.Carga"))
//       SOAP_ELEMENT(Destinatario, OBJECT(Pessoa3), IS_OPTN | IS_NLBL)
//       SOAP_ELEMENT(protocoloIntegracaoCarga, INT, IS_OPTN)
//   SOAP_END_CONTRACT()
//
// SOAP_ELEMENT is an optional element (field F<Name>, flag F<Name>_Specified, setter Set<Name> that sets
// the flag, query <Name>_Specified); SOAP_REQUIRED has the field alone. Element types: STRING, SHORT, INT,
// LONG, UBYTE, DOUBLE, BOOLEAN, DECIMAL, DATETIME, ANYTYPE, XMLDOC, BYTES, ENUM(E), OBJECT(C), ARRAY(A).
//
// A group of definition files is expanded phase by phase (SOAP_PHASE set, then contract_phase.h, then the
// files): FORWARD and ARRAYS, then CLASSES and ELEMENT_CLASSES in a header; IMPL in a source file; REGISTER
// inside the module's registration function. Entries register in the order they are listed; a module that
// registers in two passes expands REGISTER_TYPES (enumerations and arrays) and then REGISTER_CLASSES.

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/soap/registry.h"

#define SOAP_PHASE_FORWARD 1
#define SOAP_PHASE_ARRAYS 2
#define SOAP_PHASE_CLASSES 3
#define SOAP_PHASE_ELEMENT_CLASSES 4
#define SOAP_PHASE_IMPL 5
#define SOAP_PHASE_REGISTER 6
#define SOAP_PHASE_PORT_INFO 7
#define SOAP_PHASE_PORT_REGISTER 8
#define SOAP_PHASE_PORT_METHODS 9
#define SOAP_PHASE_REGISTER_TYPES 10
#define SOAP_PHASE_REGISTER_CLASSES 11

// The element flags under the runtime's names.
constexpr unsigned IS_OPTN = soap::kOptional;
constexpr unsigned IS_UNBD = soap::kUnbounded;
constexpr unsigned IS_NLBL = soap::kNillable;
constexpr unsigned IS_UNQL = soap::kUnqualified;
constexpr unsigned IS_REF = soap::kReference;

namespace soap {
template <class T>
using ConstRef = const T&;
template <class C>
TRemotable* CreateObject() {
    return new C;
}
template <class C>
TRemotable* LoadObject(const void* slot) {
    return *static_cast<C* const*>(slot);
}
template <class C>
void StoreObject(void* slot, TRemotable* object) {
    *static_cast<C**>(slot) = static_cast<C*>(object);
}
}  // namespace soap

// C++ type of each element type word.
#define SOAP_CTYPE_STRING std::string
#define SOAP_CTYPE_SHORT std::int16_t
#define SOAP_CTYPE_INT std::int32_t
#define SOAP_CTYPE_LONG std::int64_t
#define SOAP_CTYPE_UBYTE std::uint8_t
#define SOAP_CTYPE_DOUBLE double
#define SOAP_CTYPE_BOOLEAN bool
#define SOAP_CTYPE_DECIMAL class TXSDecimal*
#define SOAP_CTYPE_DATETIME class TXSDateTime*
#define SOAP_CTYPE_ANYTYPE soap::AnyValue
#define SOAP_CTYPE_XMLDOC IXMLDocument
#define SOAP_CTYPE_BYTES TByteDynArray
#define SOAP_CTYPE_ENUM(E) enum E
#define SOAP_CTYPE_OBJECT(C) class C*
#define SOAP_CTYPE_ARRAY(A) A

// Runtime value type of each element type word.
#define SOAP_VTYPE_STRING soap::SimpleType(soap::Kind::String)
#define SOAP_VTYPE_SHORT soap::SimpleType(soap::Kind::Short)
#define SOAP_VTYPE_INT soap::SimpleType(soap::Kind::Int)
#define SOAP_VTYPE_LONG soap::SimpleType(soap::Kind::Long)
#define SOAP_VTYPE_UBYTE soap::SimpleType(soap::Kind::UnsignedByte)
#define SOAP_VTYPE_DOUBLE soap::SimpleType(soap::Kind::Double)
#define SOAP_VTYPE_BOOLEAN soap::SimpleType(soap::Kind::Boolean)
#define SOAP_VTYPE_DECIMAL soap::SimpleType(soap::Kind::Decimal)
#define SOAP_VTYPE_DATETIME soap::SimpleType(soap::Kind::DateTime)
#define SOAP_VTYPE_ANYTYPE soap::SimpleType(soap::Kind::AnyType)
#define SOAP_VTYPE_XMLDOC soap::SimpleType(soap::Kind::XmlDocument)
#define SOAP_VTYPE_BYTES soap::SimpleType(soap::Kind::ByteArray)
#define SOAP_VTYPE_ENUM(E) soap::EnumType(&TypeInfo_##E)
#define SOAP_VTYPE_OBJECT(C) soap::ContractType<C>()
#define SOAP_VTYPE_ARRAY(A) soap::ArrayType(&TypeInfo_##A)
