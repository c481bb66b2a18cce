/*
 * Describes the VisiLog route port as three operations on texts and registers it in document style
 * under the TMS service namespace. Info() builds the table on its first call, and the registration
 * function reads it from there.
 */
#include "services/outside/U_RoterizacaoVisilogWS.h"

#include "services/outside/PortTables.h"
#include "services/tms_cargo/TmsNamespaces.h"

namespace U_RoterizacaoVisilogWS {

const soap::PortInfo& VisiLog_Rotas_PRO_WSSoap::Info() {
    static const soap::PortInfo info{
        "VisiLog_Rotas_PRO_WSSoap",
        "{9077118E-58D1-808B-0617-66BCB229FBDB}",
        {outside::ReturnsText("getRotas", {outside::Text("SeacAut"), outside::Text("Lote"), outside::Text("status"),
                                           outside::Text("codRota"), outside::Text("date")}),
         outside::ReturnsText("deletePedidosLote",
                              {outside::Text("SeacAut"), outside::Text("Lote"), outside::Text("Justificativa")}),
         outside::ReturnsText("getRotasPer",
                              {outside::Text("SeacAut"), outside::Text("Lote"), outside::Text("status"),
                               outside::Text("codRota"), outside::Text("dateI"), outside::Text("dateF")})}};
    return info;
}

}  // namespace U_RoterizacaoVisilogWS

// Leaves the types registry alone, since the port uses strings only.
void RegisterU_RoterizacaoVisilogWS(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace U_RoterizacaoVisilogWS;
    const soap::PortInfo& port = VisiLog_Rotas_PRO_WSSoap::Info();
    // Namespace and operation name are joined without a separator, so the action relies on
    // kTmsServiceNs ending with the one it needs.
    outside::RegisterPort(inv, port, kTmsServiceNs, "utf-8", kTmsServiceNs + "%operationName%",
                          outside::Style::Document);
}

#define OUTSIDE_MODULE U_RoterizacaoVisilogWS
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE
