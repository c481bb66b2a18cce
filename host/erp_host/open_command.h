#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/erp_host/plugin.h"
#include "platform/hostapi/presenter.h"

namespace host {

// A module the host opens: its name on the command line, the library that carries it and the export
// that shows its list form.
struct ModuleEntry {
    const char* Name;
    const char* Library;
    const char* Export;
};
const std::vector<ModuleEntry>& Modules();

// erp-host ... open NAME: loads the module's library, hands it the presenter and the connection (hand_over
// writes the session rows and calls DBSync), calls its export modally, then LibExit, and unloads it.
// command is "open" and its arguments; an unknown or missing NAME raises UsageError. A failure of the
// library is written to err as "erp-host: " + the reason and gives status 1; otherwise 0.
int OpenModule(const std::vector<std::string>& command, hostapi::Presenter& presenter,
               const std::function<void(Plugin&)>& hand_over, std::ostream& err);

// The modules the host's main window holds open. Each is opened not modal, as the ERP host's menu opens
// it, and stays open while its library shows a form; the user's acts in their windows go to the libraries.
// Several modules may be open at once, one of each name.
class OpenModules {
public:
    OpenModules();
    ~OpenModules();  // CloseAll
    OpenModules(const OpenModules&) = delete;
    OpenModules& operator=(const OpenModules&) = delete;

    // erp-host open NAME from the main window: command, hand_over and the status as OpenModule's; a library
    // with a module open already is not loaded or handed over again. A module open already gives status 1.
    int Open(const std::vector<std::string>& command, hostapi::Presenter& presenter,
             const std::function<void(Plugin&)>& hand_over, std::ostream& err);
    bool IsOpen(const std::string& name) const;
    // Hands the act to each library with a module open (a library leaves alone an act on a form it does not
    // show); the modules of a library that shows no form afterwards are closed, and it is released.
    void Perform(std::uint64_t form, const hostapi::UserAct& act, hostapi::Presenter& presenter);
    // Releases every library with a module open; the forms still shown go with its LibExit.
    void CloseAll();

private:
    struct Library;
    std::vector<std::unique_ptr<Library>> FLibraries;
};

}  // namespace host
