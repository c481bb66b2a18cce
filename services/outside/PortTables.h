#pragma once

#include <string>
#include <vector>

#include "platform/soap/registry.h"

// Building blocks of the port tables of the small outside-service bindings: parameters by type word, an
// operation with or without result, and the seven operations of the remote data-provider interface that
// two of the ports declare first.

namespace outside {

inline soap::ParamDecl Text(const char* name) {
    return {name, soap::SimpleType(soap::Kind::String)};
}
inline soap::ParamDecl Int(const char* name, soap::Direction direction = soap::Direction::In) {
    return {name, soap::SimpleType(soap::Kind::Int), direction};
}
inline soap::ParamDecl Any(const char* name, soap::Direction direction = soap::Direction::In) {
    return {name, soap::SimpleType(soap::Kind::AnyType), direction};
}
inline soap::MethodDecl Returns(const char* name, soap::ValueType result, std::vector<soap::ParamDecl> params) {
    return {name, result, std::move(params)};
}
inline soap::MethodDecl ReturnsText(const char* name, std::vector<soap::ParamDecl> params) {
    return Returns(name, soap::SimpleType(soap::Kind::String), std::move(params));
}
inline soap::MethodDecl WithoutResult(const char* name, std::vector<soap::ParamDecl> params) {
    return {name, soap::SimpleType(soap::Kind::String), std::move(params), false};
}

enum class Style { Document, Rpc };
// Registers a port with its namespace, encoding and default SOAP action pattern, and for document style
// the invoke option; rpc style registers none.
void RegisterPort(TInvokableClassRegistry& inv, const soap::PortInfo& port, const std::string& ns,
                  const std::string& encoding, const std::string& action, Style style);

// AS_ApplyUpdates, AS_GetRecords, AS_DataRequest, AS_GetProviderNames, AS_GetParams, AS_RowRequest and
// AS_Execute, followed by the port's own operations.
std::vector<soap::MethodDecl> DataProviderOperations(std::vector<soap::MethodDecl> own);

}  // namespace outside
