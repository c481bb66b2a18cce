/*
 * Loads plug-in libraries, looks up their entry points and decides when their LibExit runs. A
 * Plugin copies the library's export table at load and answers lookups from that copy. Release
 * calls LibExit at once, or, while a KeepLibrariesStarted scope lives, notes the path in a set
 * guarded by gKeptLock; the end of the outermost scope loads each noted library again and calls
 * its LibExit.
 */
#include "host/erp_host/plugin.h"

#include <dlfcn.h>
#include <iostream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace host {

Plugin::Plugin(const std::string& path) : FPath(path) {
    // The platform layers keep a few objects for the life of the process; a library stays mapped after
    // dlclose so they stay reachable, and its unload step (what LibExit left) runs when the process ends.
    FHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!FHandle) throw std::runtime_error("cannot load " + path + ": " + dlerror());
    auto table = reinterpret_cast<ExportTableFn>(dlsym(FHandle, kExportTableSymbol));
    FSetPresenter = reinterpret_cast<SetHostPresenterFn>(dlsym(FHandle, kSetHostPresenterSymbol));
    // The destructor does not run when a constructor throws, so the handle is closed here.
    if (!table || !FSetPresenter) {
        dlclose(FHandle);
        throw std::runtime_error(path + " is not a plug-in library of this host");
    }
    int count = 0;
    const LibraryExport* entries = table(&count);
    FExports.assign(entries, entries + count);
}

Plugin::~Plugin() {
    // The library stays mapped after dlclose and would otherwise keep a pointer to a presenter
    // that may be gone.
    FSetPresenter(nullptr);
    dlclose(FHandle);
}

void* Plugin::Find(const std::string& name) const {
    for (const auto& e : FExports)
        if (name == e.Name) return e.Address;
    return nullptr;
}

void* Plugin::Find(int ordinal) const {
    for (const auto& e : FExports)
        if (e.Ordinal == ordinal) return e.Address;
    return nullptr;
}

void Plugin::SetPresenter(hostapi::Presenter* presenter) {
    FSetPresenter(presenter);
}

void* Plugin::Symbol(const char* name) const {
    return dlsym(FHandle, name);
}

namespace {
std::mutex gKeptLock;
// The number of living scopes; releases wait while it is above 0.
int gKeeping = 0;
std::set<std::string> gKept;  // the libraries whose release waits for the scope's end
}  // namespace

void Release(Plugin& plugin) {
    {
        std::lock_guard<std::mutex> lock(gKeptLock);
        if (gKeeping) {
            // The path is kept, not the Plugin, which may be destroyed before the scope ends; the
            // set gives a library released several times a single LibExit.
            gKept.insert(plugin.Path());
            return;
        }
    }
    // Runs after the lock is given back, so the library's code never runs under it.
    plugin.Get<LibExitFn>("LibExit")();
}

KeepLibrariesStarted::KeepLibrariesStarted() {
    std::lock_guard<std::mutex> lock(gKeptLock);
    ++gKeeping;
}

KeepLibrariesStarted::~KeepLibrariesStarted() {
    std::set<std::string> kept;
    {
        std::lock_guard<std::mutex> lock(gKeptLock);
        // With two nested scopes the inner end goes from 2 to 1 and returns; the outer goes from 1
        // to 0 and releases.
        if (--gKeeping) return;
        kept.swap(gKept);
    }
    for (const std::string& path : kept) {
        try {
            // The library is still mapped, so this opens the same started instance again.
            Plugin plugin(path);
            plugin.Get<LibExitFn>("LibExit")();
        } catch (const std::exception& e) {
            std::cerr << "erp-host: " << e.what() << std::endl;
        }
    }
}

std::string PluginPath(const std::string& file_name) {
    std::string buffer(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n > 0) {
        // readlink writes no terminator and returns the length, which cuts the buffer to the path.
        buffer.resize(static_cast<std::size_t>(n));
        // For "/opt/erp/erp-host" the last slash is at 8, so the first 9 characters, "/opt/erp/",
        // precede the file name.
        const std::string beside = buffer.substr(0, buffer.rfind('/') + 1) + file_name;
        if (access(beside.c_str(), R_OK) == 0) return beside;
    }
    const std::string built = std::string(ERP_PLUGIN_DIR) + "/" + file_name;
    return built;
}

}  // namespace host
