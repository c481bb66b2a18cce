// Expansion of port definition files: a port's operations in declaration order, each with its result and
// parameters and how each is registered. Included once per phase, with SOAP_PHASE set, right before the
// definition file:
//
//   SOAP_OPERATION(FecharCarga, OBJECT(RetornoOfboolean2), IS_OPTN | IS_NLBL, TmsNs("RUZ.WebService"))
//       SOAP_PARAM(protocoloIntegracaoCarga, INT)                           // no registration
//       SOAP_PARAM_REG(numeroBooking, STRING, IS_NLBL, "")                   // flags, no namespace
//       SOAP_PARAM_REG(protocolo, OBJECT(Protocolos4), IS_NLBL, TmsNs("Dominio.ObjetosDeValor.WebService.Carga"))
//       SOAP_PARAM_ARRAY(ProtocoloCargas, ARRAY(ArrayOfint), IS_NLBL, kTmsArraysNs, "int")
//   SOAP_END_OPERATION()
//
// SOAP_OPERATION gives the result's type, its flags and the namespace of its type; the result element is
// the operation's name followed by "Result". Phases:
//   SOAP_PHASE_PORT_INFO      inside the braces of a soap::PortInfo's operation list;
//   SOAP_PHASE_PORT_REGISTER  inside a function where `inv` is the invocation registry and `port` the
//                             soap::PortInfo: RegisterMethodInfo, the parameters' RegisterParamInfo in
//                             order, then the result's;
//   SOAP_PHASE_PORT_METHODS   inside a proxy class with a soap::Invoker& FInvoker and a static Info(): one
//                             method per operation, forwarding its arguments to Invoker::Call, which checks
//                             their number and types against the operation.

#include "platform/soap/contract_macros.h"

#undef SOAP_OPERATION
#undef SOAP_PARAM
#undef SOAP_PARAM_REG
#undef SOAP_PARAM_ARRAY
#undef SOAP_END_OPERATION

#if SOAP_PHASE == SOAP_PHASE_PORT_INFO
#define SOAP_OPERATION(Name, R, Flags, Ns) \
    soap::MethodDecl {                     \
#Name, SOAP_VTYPE_##R, {
#define SOAP_PARAM(Name, T) soap::ParamDecl{#Name, SOAP_VTYPE_##T},
#define SOAP_PARAM_REG(Name, T, Flags, Ns) soap::ParamDecl{#Name, SOAP_VTYPE_##T},
#define SOAP_PARAM_ARRAY(Name, T, Flags, Ns, ItemName) soap::ParamDecl{#Name, SOAP_VTYPE_##T},
#define SOAP_END_OPERATION() \
    }                        \
    }                        \
    ,

#elif SOAP_PHASE == SOAP_PHASE_PORT_REGISTER
#define SOAP_OPERATION(Name, R, Flags, Ns)                                                                        \
    {                                                                                                             \
        const std::string soap_operation = #Name;                                                                 \
        const auto soap_result = [&] {                                                                            \
            inv.RegisterParamInfo(port, soap_operation, soap_operation + "Result", "", soap::NamespaceOption(Ns), \
                                  Flags);                                                                         \
        };                                                                                                        \
        inv.RegisterMethodInfo(port, soap_operation, "", soap::ReturnNameOption(soap_operation), Flags);
#define SOAP_PARAM(Name, T)
#define SOAP_PARAM_REG(Name, T, Flags, Ns) \
    inv.RegisterParamInfo(port, soap_operation, #Name, "", soap::NamespaceOption(Ns), Flags);
#define SOAP_PARAM_ARRAY(Name, T, Flags, Ns, ItemName) \
    inv.RegisterParamInfo(port, soap_operation, #Name, "", soap::ArrayOption(Ns, ItemName), Flags);
#define SOAP_END_OPERATION() \
    soap_result();           \
    }

#elif SOAP_PHASE == SOAP_PHASE_PORT_METHODS
#define SOAP_OPERATION(Name, R, Flags, Ns)                                     \
    template <class... A>                                                      \
    SOAP_CTYPE_##R Name(const A&... args) {                                    \
        return FInvoker.template Call<SOAP_CTYPE_##R>(Info(), #Name, args...); \
    }
#define SOAP_PARAM(Name, T)
#define SOAP_PARAM_REG(Name, T, Flags, Ns)
#define SOAP_PARAM_ARRAY(Name, T, Flags, Ns, ItemName)
#define SOAP_END_OPERATION()

#else
#error "SOAP_PHASE must be set to one of the SOAP_PHASE_PORT_ values before including port_phase.h"
#endif
