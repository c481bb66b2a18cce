#include "services/outside/WS_MDE.h"

#include "services/outside/PortTables.h"

namespace WS_MDE {

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/outside/MdeContracts.def"
#undef SOAP_PHASE

const soap::PortInfo& ISDM::Info() {
    static const soap::PortInfo info{
        "ISDM", "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}",
        outside::DataProviderOperations(
            {outside::Returns("XmlArmazenado", SOAP_VTYPE_UBYTE, {outside::Text("grupo"), outside::Text("chave")}),
             outside::Returns("ConsultaNotasDestinadas", SOAP_VTYPE_ARRAY(NFeStructArray),
                              {outside::Text("grupo"), outside::Text("cnpj"), outside::Text("datainicial"),
                               outside::Text("datafinal"), outside::Int("limit"), outside::Text("customwhere")})})};
    return info;
}

}  // namespace WS_MDE

void RegisterWS_MDE(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace WS_MDE;
    const soap::PortInfo& port = ISDM::Info();
    outside::RegisterPort(inv, port, "urn:U_SDM-ISDM", "utf-8", "urn:U_SDM-ISDM#%operationName%", outside::Style::Rpc);
    TRemotableTypeRegistry& reg = types;
#define SOAP_PHASE SOAP_PHASE_REGISTER
#include "platform/soap/contract_phase.h"
#include "services/outside/MdeContracts.def"
#undef SOAP_PHASE
}

#define OUTSIDE_MODULE WS_MDE
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE
