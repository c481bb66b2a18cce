#include "services/outside/InvoiceCareServices1.h"

#include "services/outside/PortTables.h"
#include "services/tms_cargo/TmsNamespaces.h"

namespace InvoiceCareServices1 {

const soap::SimpleInfo& TypeInfo_ObterDadosNFeResult() {
    static const soap::SimpleInfo info{{"ObterDadosNFeResult", false, true}, soap::Kind::String};
    return info;
}

const soap::SimpleInfo& TypeInfo_ObterListagemNFeResult() {
    static const soap::SimpleInfo info{{"ObterListagemNFeResult", false, true}, soap::Kind::String};
    return info;
}

const soap::PortInfo& InvoiceCareServicesSoap::Info() {
    static const soap::PortInfo info{
        "InvoiceCareServicesSoap",
        "{FD8528D2-28B5-6B58-DB7B-2B480F856475}",
        {outside::ReturnsText("ObterDadosNFe",
                              {outside::Text("userName"), outside::Text("Password"), outside::Text("chaveNFe")}),
         outside::ReturnsText("ObterListagemNFe", {outside::Text("userName"), outside::Text("Password"),
                                                   outside::Int("tipoNfe"), outside::Text("PeriodoMesAno")})}};
    return info;
}

}  // namespace InvoiceCareServices1

void RegisterInvoiceCareServices1(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace InvoiceCareServices1;
    const soap::PortInfo& port = InvoiceCareServicesSoap::Info();
    outside::RegisterPort(inv, port, kTmsServiceNs, "utf-8", kTmsServiceNs + "%operationName%",
                          outside::Style::Document);
    types.RegisterXSInfo(TypeInfo_ObterDadosNFeResult(), kTmsServiceNs, "ObterDadosNFeResult");
    types.RegisterXSInfo(TypeInfo_ObterListagemNFeResult(), kTmsServiceNs, "ObterListagemNFeResult");
}

#define OUTSIDE_MODULE InvoiceCareServices1
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE
