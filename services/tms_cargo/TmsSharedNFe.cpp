// Metadata and destructors of the entries of TmsSharedNFe.def.
#include "services/tms_cargo/TmsContracts.h"

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsSharedNFe.def"
#undef SOAP_PHASE
