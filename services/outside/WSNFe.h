#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/contract_macros.h"
#include "platform/soap/invoker.h"
#include "services/tms_cargo/TmsNamespaces.h"

// The NF-e module of the TMS binding: the port INFe (the electronic invoices of cargoes and orders, and
// delivery-receipt stubs) with every contract class, array and enumeration it reaches, in namespace WSNFe. The types it
// shares with the cargo module are expanded again from the cargo module's definition files, under the same class names;
// WSNFeGroups.def lists them.
namespace WSNFe {

#define TMS_MODULE_GROUPS "services/outside/WSNFeGroups.def"
#define TMS_MODULE_PORT "services/outside/INFe.def"
#define TMS_PORT INFe
#define TMS_PORT_PROXY INFeProxy
#include "services/outside/ModuleHeader.inc"
#undef TMS_MODULE_GROUPS
#undef TMS_MODULE_PORT
#undef TMS_PORT
#undef TMS_PORT_PROXY

}  // namespace WSNFe

// Registers the module once per library, into the library's registries (a second call does nothing); the
// plug-in library's start-up calls it after WSCargas_Initialization. The finalization unregisters nothing.
void WSNFe_Initialization();
void WSNFe_Finalization();
// The registrations into the given registries: the port, then the types.
void RegisterWSNFe(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types);
