#pragma once

#include <string>
#include <vector>

#include "platform/soap/contract_macros.h"

inline const std::string kFixtureNs = "http://example.test/contracts/Pedidos";
inline const std::string kItemNs = "http://example.test/contracts/Itens";
inline const std::string kResultNs = "http://example.test/contracts/Retorno";
inline const std::string kArraysNs = "http://example.test/serialization/Arrays";
inline const std::string kPortNs = "http://example.test/service/";

#define SOAP_PHASE SOAP_PHASE_FORWARD
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE
#define SOAP_PHASE SOAP_PHASE_ARRAYS
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE
#define SOAP_PHASE SOAP_PHASE_CLASSES
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE
#define SOAP_PHASE SOAP_PHASE_ELEMENT_CLASSES
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE

#include "platform/soap/invoker.h"

class IPedidos : public IInvokable {
public:
    static const soap::PortInfo& Info();
};

// The port's proxy, its methods expanded from the port's definition file.
class PedidosProxy {
public:
    explicit PedidosProxy(soap::Invoker& invoker) : FInvoker(invoker) {}
    static const soap::PortInfo& Info() { return IPedidos::Info(); }
#define SOAP_PHASE SOAP_PHASE_PORT_METHODS
#include "platform/soap/port_phase.h"
#include "platform/soap/tests/fixture_port.def"
#undef SOAP_PHASE
private:
    soap::Invoker& FInvoker;
};

void RegisterFixtureTypes(TRemotableTypeRegistry& reg);
// Registers IPedidos; document style unless rpc is asked for.
void RegisterFixturePort(TInvokableClassRegistry& inv, bool document, const std::string& encoding = "utf-8");

// The shape of an envelope's operation element, by local names: Name=text, Name=nil, Name{children};
// children separated by ';'. Namespaces are left out; NamespacesOf lists them.
std::string BodyShape(const std::string& envelope);
// Every element below the Body as "Local@namespace-uri", in document order.
std::vector<std::string> NamespacesOf(const std::string& envelope);
// The shape of a contract as the fixture port writes it (its parameter element).
std::string ShapeOf(const Pedido2* pedido, const TRemotableTypeRegistry& types);
