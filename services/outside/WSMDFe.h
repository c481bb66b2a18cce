#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/contract_macros.h"
#include "platform/soap/invoker.h"
#include "services/tms_cargo/TmsNamespaces.h"

// The MDF-e module of the TMS binding: the port IMDFe (the electronic cargo manifests) with every contract class, array
// and enumeration it reaches, in namespace WSMDFe. The types it shares with the cargo module are expanded again from
// the cargo module's definition files, under the same class names; WSMDFeGroups.def lists them.
namespace WSMDFe {

#define TMS_MODULE_GROUPS "services/outside/WSMDFeGroups.def"
#define TMS_MODULE_PORT "services/outside/IMDFe.def"
#define TMS_PORT IMDFe
#define TMS_PORT_PROXY IMDFeProxy
#include "services/outside/ModuleHeader.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_PROXY

}  // namespace WSMDFe

// Registers the module once per library, into the library's registries (a second call does nothing); the
// plug-in library's start-up calls it after WSCargas_Initialization. The finalization unregisters nothing.
void WSMDFe_Initialization();
void WSMDFe_Finalization();
// The registrations into the given registries: the port, then the types.
void RegisterWSMDFe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types);
