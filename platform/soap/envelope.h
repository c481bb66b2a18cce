#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/soap/registry.h"

// SOAP 1.1 envelopes written and read from the registrations and the contracts' element tables.
//
// Document style: the operation element and its parameters are qualified in the port's namespace; the
// children of a contract are qualified in the namespace its class is registered under (an unqualified
// element has none); array items take the namespace of the array type. Rpc style: every element below the
// operation element is unqualified. Reading is tolerant of the namespaces of a contract's elements and of
// their order, ignores elements a contract does not know, and marks each optional element it receives as
// specified; the answer's own element, its result and its var values are checked (ReadResponse). A
// decimal or date-time parameter without value is sent nil where its registration makes it nillable, else
// left out of the request.
//
// Documents from outside are parsed with no DOCTYPE allowed (so no entity can be declared or expanded) and a
// nesting limit; failures raise ESOAPDomConvertError, a fault raises ERemotableException.

namespace soap {

constexpr int kMaxDepth = 128;
// The largest document read: a larger one is refused before it is parsed.
constexpr std::size_t kMaxDocumentBytes = 32u * 1024 * 1024;

// The request envelope of one call; args point to the parameters' values in the operation's order.
std::string WriteRequest(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                         const void* const* args, const TRemotableTypeRegistry& types);

// The response envelope of a call with the given result value (the counterpart of WriteRequest, as a
// service writes it); with args (the parameters' values in order), the var and out values after it.
std::string WriteResponse(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method,
                          const void* result, const TRemotableTypeRegistry& types, const void* const* args = nullptr);

// Reads the result of a call into *result (a value of the method's result type, default-initialised; not
// touched for an operation without result) and, with args, each var and out value the answer holds into
// its parameter's slot. For a contract the caller owns the object stored there, including when an
// exception is raised after it was created. The answer must be the operation's ("<operation>Response"),
// unqualified or in the port's namespace, and so must its result and var values (or in their registered
// namespace). content_type is the reply's HTTP Content-Type: its charset gives the encoding of a document
// whose XML declaration names none.
void ReadResponse(std::string_view document, const TInvokableClassRegistry::InterfaceEntry& port,
                  const MethodDecl& method, void* result, const TRemotableTypeRegistry& types,
                  void* const* args = nullptr, std::string_view content_type = {});

// Reads the parameters of a request into args (the counterpart of ReadResponse, as a service reads it).
void ReadRequest(std::string_view document, const TInvokableClassRegistry::InterfaceEntry& port,
                 const MethodDecl& method, void* const* args, const TRemotableTypeRegistry& types);

// Reads one value of the type from its element's content as text, as an element of a reply is read: a
// simple value's wire text, or the XML content of a contract or an array (a byte array's content is its
// base64 text), except that an element a contract does not know is refused. Raises ESOAPDomConvertError on
// content the type does not take, naming the element inside the content where it is one.
void ReadValueText(std::string_view content, const ValueType& type, void* slot, const TRemotableTypeRegistry& types);

// Raises ERemotableException when the document is a SOAP fault; returns otherwise (malformed documents
// included, which the caller reports in its own terms).
void RaiseIfFault(std::string_view document, std::string_view content_type = {});

// The result element's name: the "ReturnName" option of the method's registration, else the operation's
// name followed by "Result" in document style and "return" in rpc style.
std::string ReturnName(const TInvokableClassRegistry::InterfaceEntry& port, const MethodDecl& method);

}  // namespace soap
