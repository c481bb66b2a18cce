#pragma once

// Every contract class, array type and enumeration of the TMS cargo binding, expanded from the definition
// files listed in TmsGroups.def.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soap/contract_macros.h"
#include "services/tms_cargo/TmsNamespaces.h"

#define SOAP_PHASE SOAP_PHASE_FORWARD
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE

#define SOAP_PHASE SOAP_PHASE_ARRAYS
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE

#define SOAP_PHASE SOAP_PHASE_CLASSES
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE

#define SOAP_PHASE SOAP_PHASE_ELEMENT_CLASSES
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsGroups.def"
#undef SOAP_PHASE
