#include "services/outside/WS_PamCard.h"

#include "services/outside/PortTables.h"

namespace WS_PamCard {

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/outside/PamCardContracts.def"
#undef SOAP_PHASE

const soap::PortInfo& WSTransacional::Info() {
    static const soap::PortInfo info{
        "WSTransacional",
        "{A6A849BF-5D18-B19D-674A-39B261FB9539}",
        {outside::Returns("execute", SOAP_VTYPE_ARRAY(responseTO), {{"arg0", SOAP_VTYPE_OBJECT(requestTO)}})}};
    return info;
}

}  // namespace WS_PamCard

void RegisterWS_PamCard(TInvokableClassRegistry& inv, [[maybe_unused]] TRemotableTypeRegistry& types) {
    using namespace WS_PamCard;
    const soap::PortInfo& port = WSTransacional::Info();
    outside::RegisterPort(inv, port, kPamCardNs, "", "", outside::Style::Document);
    inv.RegisterMethodInfo(port, "execute", "", "[ReturnName=\"return\"]", IS_OPTN | IS_UNQL);
    inv.RegisterParamInfo(port, "execute", "arg0", "", "", IS_UNQL);
    inv.RegisterParamInfo(port, "execute", "return", "", "[ArrayItemName=\"fields\"]", IS_UNQL);
    TRemotableTypeRegistry& reg = types;
#define SOAP_PHASE SOAP_PHASE_REGISTER
#include "platform/soap/contract_phase.h"
#include "services/outside/PamCardContracts.def"
#undef SOAP_PHASE
    // The pairs repeat unbounded, each under the item element "fields".
    types.RegisterExternalPropName(requestTO::StaticClassInfo(), "fields", "[ArrayItemName=\"fields\"]");
}

#define OUTSIDE_MODULE WS_PamCard
#include "services/outside/ModuleOnce.inc"
#undef OUTSIDE_MODULE
