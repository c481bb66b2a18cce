// Metadata and destructors of the entries of TmsSharedNFeMDFe.def.
#include "services/tms_cargo/TmsContracts.h"

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "services/tms_cargo/TmsSharedNFeMDFe.def"
#undef SOAP_PHASE
