#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/soap/remotable.h"

// The SOAP runtime's two registries: remotable types (contract classes, arrays, enumerations and the item
// names of array elements) and invokable interfaces (ports with their operations). Each plug-in library
// links its own copy of this layer with hidden visibility, so RemClassRegistry() and InvRegistry() are
// private to the library that calls them. Each registry guards its tables with a lock of its own.

namespace soap {

// One operation of a port as the interface declares it: its parameters in order and its result. A var
// parameter is sent and read back from the answer, an out parameter only read back.
enum class Direction : std::uint8_t { In, Var, Out };
struct ParamDecl {
    const char* name;
    ValueType type;
    Direction direction = Direction::In;
};
struct MethodDecl {
    const char* name;
    ValueType result;  // unused when the operation has no result
    std::vector<ParamDecl> params;
    bool has_result = true;
};
// A port: an interface derived from IInvokable, with its identifier and operations in declaration order.
struct PortInfo {
    const char* name;
    const char* guid;
    std::vector<MethodDecl> methods;
    const MethodDecl* FindMethod(std::string_view method) const;
};

// Options texts of parameter and result registrations.
std::string NamespaceOption(const std::string& ns);                            // [Namespace="ns"]
std::string ArrayOption(const std::string& ns, const std::string& item_name);  // [Namespace="ns", ArrayItemName="i"]
std::string ReturnNameOption(const std::string& method);                       // [ReturnName="<method>Result"]

// Reads one option of an options text such as [ReturnName="XResult"] or [Namespace="u", ArrayItemName="int"].
std::optional<std::string> OptionValue(std::string_view options, std::string_view key);

}  // namespace soap

// The base of every port interface.
class IInvokable {
public:
    virtual ~IInvokable() = default;
};

enum TObjMultiOptions { ocDefault, ocMultiRef, ocNoMultiRef };
enum TIntfInvokeOption { ioDefault = 0, ioDocument = 1, ioLiteral = 2, ioHasDefaultSOAPAction = 4 };

class TRemotableTypeRegistry {
public:
    struct ClassEntry {
        const soap::ClassInfo* info;
        std::string ns;
        std::string xml_name;
    };
    struct InfoEntry {
        const soap::TypeInfo* info;
        std::string ns;
        std::string xml_name;
    };
    struct PropEntry {
        const soap::ClassInfo* info;
        std::string prop;
        std::string options;
    };

    void RegisterXSClass(const soap::ClassInfo& cls, const std::string& ns, const std::string& xml_name,
                         bool is_scalar = false, TObjMultiOptions multi = ocDefault);
    void RegisterXSInfo(const soap::TypeInfo& info, const std::string& ns, const std::string& xml_name);
    void RegisterExternalPropName(const soap::ClassInfo& cls, const std::string& prop, const std::string& options);

    // The class registered first under an XML name and namespace.
    const soap::ClassInfo* FindClass(std::string_view xml_name, std::string_view ns) const;
    const soap::TypeInfo* FindInfo(std::string_view xml_name, std::string_view ns) const;
    // The XML name and namespace of a class or of an array or enumeration; false when it is not registered.
    bool ClassToURI(const soap::ClassInfo& cls, std::string& ns, std::string& xml_name) const;
    bool InfoToURI(const soap::TypeInfo& info, std::string& ns, std::string& xml_name) const;
    // The item element registered for an array element of a class (or of its type class), or empty.
    std::string ArrayItemName(const soap::ClassInfo& cls, std::string_view prop) const;

    std::vector<ClassEntry> Classes() const;
    std::vector<InfoEntry> Infos() const;
    std::vector<PropEntry> ExternalPropNames() const;

private:
    mutable std::mutex FLock;
    std::vector<ClassEntry> FClasses;
    std::vector<InfoEntry> FInfos;
    std::vector<PropEntry> FProps;
};

class TInvokableClassRegistry {
public:
    struct ParamEntry {
        std::string name, external_name, options;
        unsigned flags = 0;
    };
    struct MethodEntry {
        std::string name, external_name, options;
        unsigned flags = 0;
        std::vector<ParamEntry> params;  // parameter registrations, the result's included, in order
    };
    struct InterfaceEntry {
        const soap::PortInfo* port = nullptr;
        std::string ns, encoding, doc, external_name, default_action;
        int invoke_options = ioDefault;
        std::vector<MethodEntry> methods;
        const MethodEntry* FindMethod(std::string_view method) const;
        const ParamEntry* FindParam(std::string_view method, std::string_view param) const;
    };

    void RegisterInterface(const soap::PortInfo& port, const std::string& ns, const std::string& encoding,
                           const std::string& doc = {}, const std::string& external_name = {});
    void RegisterDefaultSOAPAction(const soap::PortInfo& port, const std::string& action);
    void RegisterInvokeOptions(const soap::PortInfo& port, int options);
    void RegisterMethodInfo(const soap::PortInfo& port, const std::string& method, const std::string& external_name,
                            const std::string& options, unsigned flags = 0);
    void RegisterParamInfo(const soap::PortInfo& port, const std::string& method, const std::string& param,
                           const std::string& external_name, const std::string& options, unsigned flags = 0);

    // A copy of the interface's registration, if it is registered.
    std::optional<InterfaceEntry> Find(const soap::PortInfo& port) const;
    // The SOAP action of an operation: the action pattern with "%operationName%" replaced by the operation's
    // name (its external name when it has one).
    std::string GetActionURIOfInfo(const soap::PortInfo& port, std::string_view method) const;
    std::vector<const soap::PortInfo*> Interfaces() const;

private:
    InterfaceEntry& Entry(const soap::PortInfo& port);
    mutable std::mutex FLock;
    std::vector<InterfaceEntry> FInterfaces;
};

// The library's registries.
TRemotableTypeRegistry* RemClassRegistry();
TInvokableClassRegistry* InvRegistry();

namespace soap {
// Registers a contract class and, right after it, the item element of each of its array elements, as
// "[ArrayItemName="Item"]" with the item name of the element's array type.
void RegisterContract(TRemotableTypeRegistry& reg, const ClassInfo& cls, const std::string& ns,
                      const std::string& xml_name);
}  // namespace soap
