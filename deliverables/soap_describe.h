#pragma once
// The SoapDescribe export of both libraries: the SOAP registrations as text lines, for an integrator
// inspecting the bindings. Each library compiles its own copy, so it describes its own registries.

#include <string_view>

#include "platform/hostapi/exports.h"
#include "platform/soap/describe.h"
#include "services/outside/InvoiceCareServices1.h"
#include "services/outside/U_AverbacaoSeguroATM.h"
#include "services/outside/U_RoterizacaoVisilogWS.h"
#include "services/outside/WSCTe.h"
#include "services/outside/WSIntegracaoRavex.h"
#include "services/outside/WSIntegracaoSafeTrace.h"
#include "services/outside/WSMDFe.h"
#include "services/outside/WSNFe.h"
#include "services/outside/WS_CEP.h"
#include "services/outside/WS_MDE.h"
#include "services/outside/WS_PamCard.h"
#include "services/tms_cargo/WSCargas.h"

namespace deliverables {

struct SoapModule {
    const char* Name;
    void (*Register)(TInvokableClassRegistry& interfaces, TRemotableTypeRegistry& types);
};

// The service modules a library carries, by unit name.
inline constexpr SoapModule kSoapModules[] = {
    {"WSCargas", &RegisterWSCargas},
    {"WSNFe", &RegisterWSNFe},
    {"WSCTe", &RegisterWSCTe},
    {"WSMDFe", &RegisterWSMDFe},
    {"WSIntegracaoRavex", &RegisterWSIntegracaoRavex},
    {"WS_PamCard", &RegisterWS_PamCard},
    {"WS_CEP", &RegisterWS_CEP},
    {"WS_MDE", &RegisterWS_MDE},
    {"WSIntegracaoSafeTrace", &RegisterWSIntegracaoSafeTrace},
    {"InvoiceCareServices1", &RegisterInvoiceCareServices1},
    {"U_RoterizacaoVisilogWS", &RegisterU_RoterizacaoVisilogWS},
    {"U_AverbacaoSeguroATM", &RegisterU_AverbacaoSeguroATM},
};

inline int DescribeSoap(const char* module, SoapDescribeLineFn line, void* context) noexcept {
    try {
        std::vector<std::string> lines;
        if (module && *module) {
            const SoapModule* found = nullptr;
            for (const SoapModule& m : kSoapModules) {
                if (std::string_view(module) == m.Name) found = &m;
            }
            if (!found) return kSoapUnknownModule;
            TInvokableClassRegistry interfaces;
            TRemotableTypeRegistry types;
            found->Register(interfaces, types);
            lines = soap::Describe(interfaces, types);
        } else {
            lines = soap::Describe(*InvRegistry(), *RemClassRegistry());
        }
        for (const std::string& l : lines) line(context, l.c_str());
        return kSoapDescribed;
    } catch (...) {
        return kSoapDescribeFailed;
    }
}

}  // namespace deliverables
