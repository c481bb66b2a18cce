/*
 * Opens a module's form from its plug-in library, either modally for one command or kept open for
 * the main window. OpenModule loads, hands over, calls the export and releases in one pass.
 * OpenModules keeps one Library entry per loaded file, shared by the modules it carries, and asks
 * the library after each act whether it still shows a form; when it does not, the entry is
 * released and dropped.
 */
#include "host/erp_host/open_command.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <ostream>
#include <set>

#include "host/erp_host/host_app.h"

namespace host {

const std::vector<ModuleEntry>& Modules() {
    // Static, so the references FindModule returns stay valid for the whole run.
    static const std::vector<ModuleEntry> kModules = {
        {"ordem-recebimento", "librecvpatch.so", "Ex_F_OrdemRecebimento"},
        {"produtos", "libprodpatch.so", "Ex_F_Produtos"},
    };
    return kModules;
}

namespace {

const ModuleEntry& FindModule(const std::vector<std::string>& command) {
    if (command.size() != 2) throw UsageError("open needs one module name");
    for (const auto& m : Modules())
        if (command[1] == m.Name) return m;
    throw UsageError("unknown module " + command[1]);
}

}  // namespace

int OpenModule(const std::vector<std::string>& command, hostapi::Presenter& presenter,
               const std::function<void(Plugin&)>& hand_over, std::ostream& err) {
    // Outside the try, so a UsageError reaches the caller and does not become status 1.
    const ModuleEntry& module = FindModule(command);
    int status = 0;
    try {
        auto plugin = std::make_unique<Plugin>(PluginPath(module.Library));
        plugin->SetPresenter(&presenter);
        // The inner try lets a failed hand-over or export still reach Release below; the outer one
        // covers the load and Release itself.
        try {
            hand_over(*plugin);
            // The 1 asks for a modal form, so the call comes back when the form closes;
            // OpenModules::Open passes 0.
            plugin->Get<ModuleExportFn>(module.Export)(nullptr, 1);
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

// One loaded library and the modules opened from it. The names leave only together with the whole
// entry, when the library shows no form any more.
struct OpenModules::Library {
    std::unique_ptr<Plugin> plugin;
    PerformActFn perform = nullptr;
    std::set<std::string> modules;  // the names open in it
};

OpenModules::OpenModules() = default;
OpenModules::~OpenModules() {
    CloseAll();
}

bool OpenModules::IsOpen(const std::string& name) const {
    for (const auto& l : FLibraries)
        if (l->modules.count(name)) return true;
    return false;
}

int OpenModules::Open(const std::vector<std::string>& command, hostapi::Presenter& presenter,
                      const std::function<void(Plugin&)>& hand_over, std::ostream& err) {
    const ModuleEntry& module = FindModule(command);
    if (IsOpen(module.Name)) {
        err << "erp-host: the module " << module.Name << " is open already" << std::endl;
        return 1;
    }
    const std::string path = PluginPath(module.Library);
    // Libraries are matched by path, so a second module of the same file joins the entry already
    // held.
    auto held =
        std::find_if(FLibraries.begin(), FLibraries.end(), [&](const auto& l) { return l->plugin->Path() == path; });
    std::unique_ptr<Library> fresh;
    Library* library = held != FLibraries.end() ? held->get() : nullptr;
    try {
        if (!library) {
            fresh = std::make_unique<Library>();
            fresh->plugin = std::make_unique<Plugin>(path);
            // The entry point is exported by name only and is not in the library's table, hence
            // Symbol and not Get.
            fresh->perform = reinterpret_cast<PerformActFn>(fresh->plugin->Symbol(kPerformActSymbol));
            if (!fresh->perform) throw std::runtime_error(path + " has no entry point " + kPerformActSymbol);
            library = fresh.get();
        }
        library->plugin->SetPresenter(&presenter);
        // A held library already has its connection; only a fresh one is handed over.
        if (fresh) hand_over(*library->plugin);
        library->plugin->Get<ModuleExportFn>(module.Export)(nullptr, 0);
        const hostapi::UserAct none;
        // Form 0 with an empty act only asks whether a form is shown: a result above 0 means the
        // module stayed open.
        if (library->perform(0, &none) > 0) library->modules.insert(module.Name);
    } catch (const std::exception& e) {
        err << "erp-host: " << e.what() << std::endl;
        // A held library is left alone here, since its other modules may still be open.
        if (fresh && fresh->plugin) Release(*fresh->plugin);
        return 1;
    }
    if (fresh) {
        if (fresh->modules.empty())
            Release(*fresh->plugin);  // its form closed at once (a failure it showed)
        else
            FLibraries.push_back(std::move(fresh));
    }
    return 0;
}

void OpenModules::Perform(std::uint64_t form, const hostapi::UserAct& act, hostapi::Presenter& presenter) {
    // Erasing moves the iterator to the next entry, so it advances by hand only when the library
    // stays.
    for (auto it = FLibraries.begin(); it != FLibraries.end();) {
        Library& l = **it;
        // A command run meanwhile may have handed the library a presenter and taken it back.
        l.plugin->SetPresenter(&presenter);
        if (l.perform(form, &act) > 0) {
            ++it;
            continue;
        }
        Release(*l.plugin);
        it = FLibraries.erase(it);
    }
}

void OpenModules::CloseAll() {
    for (auto& l : FLibraries) {
        // Caught for each library, so one failure does not keep the others from their release, nor
        // leave the destructor, which would end the process.
        try {
            Release(*l->plugin);
        } catch (const std::exception& e) {
            std::cerr << "erp-host: " << e.what() << std::endl;
        }
    }
    FLibraries.clear();
}

}  // namespace host
