#pragma once

#include <string>
#include <vector>

#include "platform/soap/registry.h"

// The registrations and contract values as text lines, for people inspecting a binding (and for tests that
// compare two of them).

namespace soap {

// Every registration, in registration order: ports with their operations and parameters, then classes
// with their elements, then arrays and enumerations, then the item names of array elements.
//   port NAME GUID ns=NS encoding=TEXT style=document|rpc action=PATTERN
//   operation PORT.OP flags=N action=ACTION OPTIONS  (flags=0 and no options: declared, not registered)
//   param PORT.OP.NAME flags=N OPTIONS
//   class NS XMLNAME CLASS                      (an element class: ... CLASS of TYPECLASS)
//   element CLASS.NAME TYPE flags=N
//   array NS XMLNAME TYPENAME ITEMTYPE item=ITEMNAME
//   enum NS XMLNAME TYPENAME VALUE VALUE ...
//   simple NS XMLNAME TYPENAME TYPE             (a simple type registered under a name of its own)
//   item CLASS.ELEMENT OPTIONS
// TYPE is the schema word of a simple type (string short int long unsignedByte double boolean decimal
// dateTime anyType xml bytes) or the enumeration, array or class name; OPTIONS is left out when empty.
std::vector<std::string> Describe(const TInvokableClassRegistry& interfaces, const TRemotableTypeRegistry& types);

// A contract and everything below it, one line per value, two spaces deeper per level: "ROOT CLASS" first
// (ROOT the given name: a result dumps under its element's name),
// then each element that would be written (an optional one only while specified) as "Name = VALUE",
// "Name CLASS" with its elements below, "Name = nil" for an absent object, "Name [n]" with its items below
// as "[i] = VALUE" or "[i] CLASS". Texts are quoted with \\ \" \n \r \t escaped; enumerations, decimals
// and date-times as their wire text; an anyType as its value or "empty"; bytes as "base64:TEXT". A
// certificate password (SenhaCertificado) is shown as ***.
std::string Dump(const TRemotable& value, const std::string& root = "ROOT");
// One value of any type in the same format: "LABEL = VALUE", "LABEL = nil", "LABEL CLASS" or "LABEL [n]" first.
std::string DumpValue(const std::string& label, const ValueType& type, const void* value);

}  // namespace soap
