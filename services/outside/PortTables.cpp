/*
 * Enters a port table into the invokable registry and builds operation lists that open with a
 * fixed data-provider block. The two functions are independent: a binding completes its
 * soap::PortInfo first, then hands it to RegisterPort. The registry passed in is the only state
 * changed here.
 */
#include "services/outside/PortTables.h"

namespace outside {

void RegisterPort(TInvokableClassRegistry& inv, const soap::PortInfo& port, const std::string& ns,
                  const std::string& encoding, const std::string& action, Style style) {
    inv.RegisterInterface(port, ns, encoding);
    inv.RegisterDefaultSOAPAction(port, action);
    // The option is set last, on a port that RegisterInterface has already entered; an rpc port
    // leaves with the first two registrations only.
    if (style == Style::Document) inv.RegisterInvokeOptions(port, ioDocument);
}

std::vector<soap::MethodDecl> DataProviderOperations(std::vector<soap::MethodDecl> own) {
    using soap::Direction;
    const soap::ValueType any = soap::SimpleType(soap::Kind::AnyType);
    std::vector<soap::MethodDecl> operations = {
        Returns("AS_ApplyUpdates", any,
                {Text("ProviderName"), Any("Delta"), Int("MaxErrors"), Any("OwnerData", Direction::Var),
                 Int("ErrorCount", Direction::Out)}),
        Returns("AS_GetRecords", any,
                {Text("ProviderName"), Int("Count"), Int("Options"), Text("CommandText"), Any("Params", Direction::Var),
                 Any("OwnerData", Direction::Var), Int("RecsOut", Direction::Out)}),
        Returns("AS_DataRequest", any, {Text("ProviderName"), Any("Data")}),
        Returns("AS_GetProviderNames", any, {}),
        Returns("AS_GetParams", any, {Text("ProviderName"), Any("OwnerData", Direction::Var)}),
        Returns("AS_RowRequest", any,
                {Text("ProviderName"), Any("Row"), Int("RequestType"), Any("OwnerData", Direction::Var)}),
        WithoutResult("AS_Execute", {Text("ProviderName"), Text("CommandText"), Any("Params", Direction::Var),
                                     Any("OwnerData", Direction::Var)}),
    };
    // Own operations keep their order behind the fixed seven, so a port with two of them gets nine
    // entries, its first at index 7; an empty list leaves the seven.
    for (soap::MethodDecl& m : own) operations.push_back(std::move(m));
    return operations;
}

}  // namespace outside
