#include "platform/soap/tests/fixture.h"

#define SOAP_PHASE SOAP_PHASE_IMPL
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE

void RegisterFixtureTypes(TRemotableTypeRegistry& reg) {
#define SOAP_PHASE SOAP_PHASE_REGISTER
#include "platform/soap/contract_phase.h"
#include "platform/soap/tests/fixture.def"
#undef SOAP_PHASE
}

const soap::PortInfo& IPedidos::Info() {
    static const soap::PortInfo info{"IPedidos",
                                     "{00000000-0000-0000-0000-000000000001}",
                                     {
#define SOAP_PHASE SOAP_PHASE_PORT_INFO
#include "platform/soap/port_phase.h"
#include "platform/soap/tests/fixture_port.def"
#undef SOAP_PHASE
                                     }};
    return info;
}

void RegisterFixturePort(TInvokableClassRegistry& inv, bool document, const std::string& encoding) {
    const soap::PortInfo& port = IPedidos::Info();
    inv.RegisterInterface(port, kPortNs, encoding);
    inv.RegisterDefaultSOAPAction(port, kPortNs + "IPedidos/%operationName%");
    if (document) inv.RegisterInvokeOptions(port, ioDocument);
#define SOAP_PHASE SOAP_PHASE_PORT_REGISTER
#include "platform/soap/port_phase.h"
#include "platform/soap/tests/fixture_port.def"
#undef SOAP_PHASE
}

#include "platform/soap/envelope.h"

#include <pugixml.hpp>

namespace {

std::string Local(const char* name) {
    std::string n(name);
    std::size_t colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

void Shape(pugi::xml_node node, std::string& out) {
    out += Local(node.name());
    for (pugi::xml_attribute a : node.attributes()) {
        if (Local(a.name()) == "nil") {
            out += "=nil";
            return;
        }
    }
    bool elements = false;
    for (pugi::xml_node c : node.children()) elements |= c.type() == pugi::node_element;
    if (!elements) {
        if (*node.text().get()) out += std::string("=") + node.text().get();
        return;
    }
    out += "{";
    bool first = true;
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        if (!first) out += ";";
        first = false;
        Shape(c, out);
    }
    out += "}";
}

pugi::xml_node Operation(pugi::xml_document& doc, const std::string& envelope) {
    doc.load_string(envelope.c_str());
    return doc.document_element().first_element_by_path("SOAP-ENV:Body").first_child();
}

std::string Uri(pugi::xml_node node) {
    std::string name = node.name();
    std::size_t colon = name.find(':');
    if (colon == std::string::npos) return "";
    std::string attr = "xmlns:" + name.substr(0, colon);
    for (pugi::xml_node n = node; n; n = n.parent()) {
        if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
    }
    return "?";
}

}  // namespace

std::string BodyShape(const std::string& envelope) {
    pugi::xml_document doc;
    std::string out;
    Shape(Operation(doc, envelope), out);
    return out;
}

std::vector<std::string> NamespacesOf(const std::string& envelope) {
    pugi::xml_document doc;
    std::vector<std::string> out;
    struct Walker : pugi::xml_tree_walker {
        std::vector<std::string>* out;
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_element) out->push_back(Local(n.name()) + "@" + Uri(n));
            return true;
        }
    } walker;
    walker.out = &out;
    pugi::xml_node op = Operation(doc, envelope);
    out.push_back(Local(op.name()) + "@" + Uri(op));
    op.traverse(walker);
    return out;
}

std::string ShapeOf(const Pedido2* pedido, const TRemotableTypeRegistry& types) {
    TInvokableClassRegistry inv;
    RegisterFixturePort(inv, true);
    const soap::MethodDecl& m = *IPedidos::Info().FindMethod("Enviar");
    ArrayOfint ids;
    Cor cor{};
    std::int32_t q = 0;
    std::string nota;
    const void* args[] = {&pedido, &ids, &cor, &q, &nota};
    pugi::xml_document doc;
    std::string out;
    Shape(Operation(doc, soap::WriteRequest(*inv.Find(IPedidos::Info()), m, args, types)).first_child(), out);
    return out;
}
