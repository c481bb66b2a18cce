#include "host/erp_host/open_command.h"

#include <memory>
#include <ostream>

#include "host/erp_host/host_app.h"

namespace host {

const std::vector<ModuleEntry>& Modules() {
    static const std::vector<ModuleEntry> kModules = {
        {"ordem-recebimento", "librecvpatch.so", "Ex_F_OrdemRecebimento"},
        {"produtos", "libprodpatch.so", "Ex_F_Produtos"},
    };
    return kModules;
}

int OpenModule(const std::vector<std::string>& command, hostapi::Presenter& presenter,
               const std::function<void(Plugin&)>& hand_over, std::ostream& err) {
    if (command.size() != 2) throw UsageError("open needs one module name");
    const ModuleEntry* module = nullptr;
    for (const auto& m : Modules())
        if (command[1] == m.Name) module = &m;
    if (!module) throw UsageError("unknown module " + command[1]);

    int status = 0;
    try {
        auto plugin = std::make_unique<Plugin>(PluginPath(module->Library));
        plugin->SetPresenter(&presenter);
        try {
            hand_over(*plugin);
            plugin->Get<ModuleExportFn>(module->Export)(nullptr, 1);
        } catch (const std::exception& e) {
            err << "erp-host: " << e.what() << std::endl;
            status = 1;
        }
        plugin->Get<LibExitFn>("LibExit")();
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        status = 1;
    }
    return status;
}

}  // namespace host
