#pragma once

#include <functional>
#include <cstdint>
#include <iosfwd>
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
// With a message loop (the host's main window: next_act gives the user's next act in any window, nothing
// once the desktop closes) the export is called not modal, as the ERP host's menu calls it, and each act
// goes to the library until it shows no form.
using NextActFn = std::function<std::optional<std::pair<std::uint64_t, hostapi::UserAct>>()>;
int OpenModule(const std::vector<std::string>& command, hostapi::Presenter& presenter,
               const std::function<void(Plugin&)>& hand_over, std::ostream& err, const NextActFn& next_act = {});

}  // namespace host
