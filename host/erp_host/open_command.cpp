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
               const std::function<void(Plugin&)>& hand_over, std::ostream& err, const NextActFn& next_act) {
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
            plugin->Get<ModuleExportFn>(module->Export)(nullptr, next_act ? 0 : 1);
            if (next_act) {
                auto perform = reinterpret_cast<PerformActFn>(plugin->Symbol(kPerformActSymbol));
                if (!perform) throw std::runtime_error(plugin->Path() + " has no entry point " + kPerformActSymbol);
                // The host's message loop: the list stays open until the library shows no form.
                const hostapi::UserAct none;
                for (int shown = perform(0, &none); shown > 0;) {
                    auto act = next_act();
                    if (!act) break;
                    shown = perform(act->first, &act->second);
                }
            }
        } catch (const std::exception& e) {
            err << "erp-host: " << e.what() << std::endl;
            status = 1;
        }
        Release(*plugin);
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        status = 1;
    }
    return status;
}

}  // namespace host
