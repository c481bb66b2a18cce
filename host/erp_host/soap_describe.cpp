#include "host/erp_host/soap_describe.h"

#include <ostream>
#include <stdexcept>

#include "host/erp_host/host_app.h"
#include "host/erp_host/plugin.h"
#include "platform/hostapi/exports.h"

namespace host {

int SoapDescribe(const std::vector<std::string>& args, std::ostream& out) {
    std::string library = "prodpatch";
    std::string module;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--library" && a != "--module") throw UsageError("soap-describe does not take " + a);
        if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
        (a == "--library" ? library : module) = args[++i];
    }
    if (library != "prodpatch" && library != "recvpatch") {
        throw UsageError("unknown library " + library + " (prodpatch or recvpatch)");
    }
    Plugin plugin(PluginPath("lib" + library + ".so"));
    auto describe = reinterpret_cast<SoapDescribeFn>(plugin.Symbol(kSoapDescribeSymbol));
    if (!describe) throw std::runtime_error(plugin.Path() + " has no entry point " + kSoapDescribeSymbol);
    const SoapDescribeLineFn print = [](void* context, const char* line) {
        *static_cast<std::ostream*>(context) << line << '\n';
    };
    const int status = describe(module.empty() ? nullptr : module.c_str(), print, &out);
    plugin.Get<LibExitFn>("LibExit")();
    out.flush();
    if (status == kSoapUnknownModule) throw UsageError(library + " has no SOAP module " + module);
    if (status != kSoapDescribed) throw std::runtime_error(library + " could not describe its SOAP registrations");
    return 0;
}

}  // namespace host
