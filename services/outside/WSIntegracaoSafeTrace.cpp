#include "services/outside/WSIntegracaoSafeTrace.h"

#include "services/outside/PortTables.h"
#include "services/outside/ServiceHosts.h"

namespace WSIntegracaoSafeTrace {

const soap::PortInfo& LeitorCarnesWS::Info() {
    static const soap::PortInfo info{
        "LeitorCarnesWS",
        "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}",
        {outside::ReturnsText("xml", {outside::Text("xml"), outside::Text("codigoEmpresa"), outside::Text("senha")})}};
    return info;
}

}  // namespace WSIntegracaoSafeTrace

void RegisterWSIntegracaoSafeTrace(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace WSIntegracaoSafeTrace;
    const soap::PortInfo& port = LeitorCarnesWS::Info();
    outside::RegisterPort(inv, port, kSafeTraceNs, "UTF-8", "", outside::Style::Document);
}

#define OUTSIDE_MODULE WSIntegracaoSafeTrace
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE
