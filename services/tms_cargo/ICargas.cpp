/*
 * Expands ICargas.def twice, first into the port description that Info returns and then into the
 * registry calls that RegisterICargas makes with that same description.
 */
#include "services/tms_cargo/ICargas.h"

const soap::PortInfo& ICargas::Info() {
    // Built on the first call; later calls return a reference to the same object.
    static const soap::PortInfo info{"ICargas",
                                     "{84AE44A1-D31A-3469-0250-07F89224BC94}",
                                     {
#define SOAP_PHASE SOAP_PHASE_PORT_INFO
#include "platform/soap/port_phase.h"
#include "services/tms_cargo/ICargas.def"
#undef SOAP_PHASE
                                     }};
    return info;
}

void RegisterICargas(TInvokableClassRegistry& inv) {
    const soap::PortInfo& port = ICargas::Info();
    inv.RegisterInterface(port, kTmsServiceNs, "utf-8");
    inv.RegisterDefaultSOAPAction(port, kTmsServiceNs + "ICargas/%operationName%");
    inv.RegisterInvokeOptions(port, ioDocument);
#define SOAP_PHASE SOAP_PHASE_PORT_REGISTER
#include "platform/soap/port_phase.h"
#include "services/tms_cargo/ICargas.def"
#undef SOAP_PHASE
}
