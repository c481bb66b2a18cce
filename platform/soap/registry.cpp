#include "platform/soap/registry.h"

namespace soap {

const MethodDecl* PortInfo::FindMethod(std::string_view method) const {
    for (const MethodDecl& m : methods) {
        if (method == m.name) return &m;
    }
    return nullptr;
}

std::string NamespaceOption(const std::string& ns) {
    return ns.empty() ? std::string() : "[Namespace=\"" + ns + "\"]";
}

std::string ArrayOption(const std::string& ns, const std::string& item_name) {
    return "[Namespace=\"" + ns + "\", ArrayItemName=\"" + item_name + "\"]";
}

std::string ReturnNameOption(const std::string& method) {
    return "[ReturnName=\"" + method + "Result\"]";
}

std::optional<std::string> OptionValue(std::string_view options, std::string_view key) {
    std::size_t pos = 0;
    while ((pos = options.find(key, pos)) != std::string_view::npos) {
        bool starts = pos == 0 || options[pos - 1] == '[' || options[pos - 1] == ',' || options[pos - 1] == ' ';
        std::size_t after = pos + key.size();
        if (starts && after + 1 < options.size() && options[after] == '=' && options[after + 1] == '"') {
            std::size_t end = options.find('"', after + 2);
            if (end == std::string_view::npos) return std::nullopt;
            return std::string(options.substr(after + 2, end - after - 2));
        }
        pos = after;
    }
    return std::nullopt;
}

void RegisterContract(TRemotableTypeRegistry& reg, const ClassInfo& cls, const std::string& ns,
                      const std::string& xml_name) {
    reg.RegisterXSClass(cls, ns, xml_name);
    if (cls.parent) return;
    for (const ElementInfo& e : cls.own_elements) {
        if (e.type.kind != Kind::Array || (e.flags & kUnbounded)) continue;
        reg.RegisterExternalPropName(cls, e.name, std::string("[ArrayItemName=\"") + e.type.array().item_name + "\"]");
    }
}

}  // namespace soap

void TRemotableTypeRegistry::RegisterXSClass(const soap::ClassInfo& cls, const std::string& ns,
                                             const std::string& xml_name, bool, TObjMultiOptions) {
    std::lock_guard lock(FLock);
    for (const ClassEntry& e : FClasses) {
        if (e.info == &cls && e.ns == ns && e.xml_name == xml_name) return;
    }
    FClasses.push_back({&cls, ns, xml_name});
}

void TRemotableTypeRegistry::RegisterXSInfo(const soap::TypeInfo& info, const std::string& ns,
                                            const std::string& xml_name) {
    std::lock_guard lock(FLock);
    for (const InfoEntry& e : FInfos) {
        if (e.info == &info && e.ns == ns && e.xml_name == xml_name) return;
    }
    FInfos.push_back({&info, ns, xml_name});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const soap::ClassInfo& cls, const std::string& prop,
                                                      const std::string& options) {
    std::lock_guard lock(FLock);
    for (PropEntry& e : FProps) {
        if (e.info == &cls && e.prop == prop) {
            e.options = options;
            return;
        }
    }
    FProps.push_back({&cls, prop, options});
}

const soap::ClassInfo* TRemotableTypeRegistry::FindClass(std::string_view xml_name, std::string_view ns) const {
    std::lock_guard lock(FLock);
    for (const ClassEntry& e : FClasses) {
        if (e.xml_name == xml_name && e.ns == ns) return e.info;
    }
    return nullptr;
}

const soap::TypeInfo* TRemotableTypeRegistry::FindInfo(std::string_view xml_name, std::string_view ns) const {
    std::lock_guard lock(FLock);
    for (const InfoEntry& e : FInfos) {
        if (e.xml_name == xml_name && e.ns == ns) return e.info;
    }
    return nullptr;
}

bool TRemotableTypeRegistry::ClassToURI(const soap::ClassInfo& cls, std::string& ns, std::string& xml_name) const {
    std::lock_guard lock(FLock);
    for (const ClassEntry& e : FClasses) {
        if (e.info == &cls) {
            ns = e.ns;
            xml_name = e.xml_name;
            return true;
        }
    }
    return false;
}

bool TRemotableTypeRegistry::InfoToURI(const soap::TypeInfo& info, std::string& ns, std::string& xml_name) const {
    std::lock_guard lock(FLock);
    for (const InfoEntry& e : FInfos) {
        if (e.info == &info) {
            ns = e.ns;
            xml_name = e.xml_name;
            return true;
        }
    }
    return false;
}

std::string TRemotableTypeRegistry::ArrayItemName(const soap::ClassInfo& cls, std::string_view prop) const {
    std::lock_guard lock(FLock);
    for (const soap::ClassInfo* c = &cls; c; c = c->parent) {
        for (const PropEntry& e : FProps) {
            if (e.info == c && e.prop == prop) return soap::OptionValue(e.options, "ArrayItemName").value_or("");
        }
    }
    return {};
}

std::vector<TRemotableTypeRegistry::ClassEntry> TRemotableTypeRegistry::Classes() const {
    std::lock_guard lock(FLock);
    return FClasses;
}

std::vector<TRemotableTypeRegistry::InfoEntry> TRemotableTypeRegistry::Infos() const {
    std::lock_guard lock(FLock);
    return FInfos;
}

std::vector<TRemotableTypeRegistry::PropEntry> TRemotableTypeRegistry::ExternalPropNames() const {
    std::lock_guard lock(FLock);
    return FProps;
}

const TInvokableClassRegistry::MethodEntry* TInvokableClassRegistry::InterfaceEntry::FindMethod(
    std::string_view method) const {
    for (const MethodEntry& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

const TInvokableClassRegistry::ParamEntry* TInvokableClassRegistry::InterfaceEntry::FindParam(
    std::string_view method, std::string_view param) const {
    const MethodEntry* m = FindMethod(method);
    if (!m) return nullptr;
    for (const ParamEntry& p : m->params) {
        if (p.name == param) return &p;
    }
    return nullptr;
}

TInvokableClassRegistry::InterfaceEntry& TInvokableClassRegistry::Entry(const soap::PortInfo& port) {
    for (InterfaceEntry& e : FInterfaces) {
        if (e.port == &port) return e;
    }
    FInterfaces.push_back({});
    FInterfaces.back().port = &port;
    return FInterfaces.back();
}

void TInvokableClassRegistry::RegisterInterface(const soap::PortInfo& port, const std::string& ns,
                                                const std::string& encoding, const std::string& doc,
                                                const std::string& external_name) {
    std::lock_guard lock(FLock);
    InterfaceEntry& e = Entry(port);
    e.ns = ns;
    e.encoding = encoding;
    e.doc = doc;
    e.external_name = external_name;
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const soap::PortInfo& port, const std::string& action) {
    std::lock_guard lock(FLock);
    Entry(port).default_action = action;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const soap::PortInfo& port, int options) {
    std::lock_guard lock(FLock);
    Entry(port).invoke_options |= options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const soap::PortInfo& port, const std::string& method,
                                                 const std::string& external_name, const std::string& options,
                                                 unsigned flags) {
    std::lock_guard lock(FLock);
    InterfaceEntry& e = Entry(port);
    for (MethodEntry& m : e.methods) {
        if (m.name == method) {
            m.external_name = external_name;
            m.options = options;
            m.flags = flags;
            return;
        }
    }
    e.methods.push_back({method, external_name, options, flags, {}});
}

void TInvokableClassRegistry::RegisterParamInfo(const soap::PortInfo& port, const std::string& method,
                                                const std::string& param, const std::string& external_name,
                                                const std::string& options, unsigned flags) {
    std::lock_guard lock(FLock);
    InterfaceEntry& e = Entry(port);
    MethodEntry* target = nullptr;
    for (MethodEntry& m : e.methods) {
        if (m.name == method) target = &m;
    }
    if (!target) {
        e.methods.push_back({method, {}, {}, 0, {}});
        target = &e.methods.back();
    }
    for (ParamEntry& p : target->params) {
        if (p.name == param) {
            p = {param, external_name, options, flags};
            return;
        }
    }
    target->params.push_back({param, external_name, options, flags});
}

std::optional<TInvokableClassRegistry::InterfaceEntry> TInvokableClassRegistry::Find(const soap::PortInfo& port) const {
    std::lock_guard lock(FLock);
    for (const InterfaceEntry& e : FInterfaces) {
        if (e.port == &port) return e;
    }
    return std::nullopt;
}

std::string TInvokableClassRegistry::GetActionURIOfInfo(const soap::PortInfo& port, std::string_view method) const {
    std::lock_guard lock(FLock);
    for (const InterfaceEntry& e : FInterfaces) {
        if (e.port != &port) continue;
        std::string name(method);
        const MethodEntry* m = e.FindMethod(method);
        if (m && !m->external_name.empty()) name = m->external_name;
        std::string action = e.default_action;
        static const std::string kPlaceholder = "%operationName%";
        std::size_t pos = action.find(kPlaceholder);
        if (pos != std::string::npos) action.replace(pos, kPlaceholder.size(), name);
        return action;
    }
    return {};
}

std::vector<const soap::PortInfo*> TInvokableClassRegistry::Interfaces() const {
    std::lock_guard lock(FLock);
    std::vector<const soap::PortInfo*> ports;
    for (const InterfaceEntry& e : FInterfaces) ports.push_back(e.port);
    return ports;
}

TRemotableTypeRegistry* RemClassRegistry() {
    static TRemotableTypeRegistry registry;
    return &registry;
}

TInvokableClassRegistry* InvRegistry() {
    static TInvokableClassRegistry registry;
    return &registry;
}
