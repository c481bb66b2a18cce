#pragma once

#include "platform/soap/contract_macros.h"

// The NF-e data binding: the port InvoiceCareServicesSoap of the InvoiceCare service, whose two results are
// texts of string types of their own.
namespace InvoiceCareServices1 {
// The results' string types, registered under their XML names.
const soap::SimpleInfo& TypeInfo_ObterDadosNFeResult();
const soap::SimpleInfo& TypeInfo_ObterListagemNFeResult();

class InvoiceCareServicesSoap : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

}  // namespace InvoiceCareServices1

// Registers the module once per library, into the library's registries (a second call does nothing).
void InvoiceCareServices1_Initialization();
void InvoiceCareServices1_Finalization();
// The registrations into the given registries: the port, then its types.
void RegisterInvoiceCareServices1(TInvokableClassRegistry& inv, TRemotableTypeRegistry& types);
