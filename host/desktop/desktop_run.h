#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/hostapi/presenter.h"

namespace host::desktop {

// Whether a desktop to show windows on is there (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

// Runs work on a thread of its own with the desktop presenter, while this thread shows the windows;
// returns work's status once it has ended.
int RunOnDesktop(const std::function<int(hostapi::Presenter&)>& work);

// The user's next act in a window, for the host's message loop over forms shown not modal: waits for it,
// and gives nothing once the desktop closes. The presenter is the one RunOnDesktop or RunMainWindow gave.
std::optional<std::pair<std::uint64_t, hostapi::UserAct>> NextFormAct(hostapi::Presenter& desktop);

// An entry of the host's main menu: a caption and the host command line it runs.
struct MenuEntry {
    std::string menu;     // "Módulos", "Impressões"
    std::string caption;  // "Cadastro de Produtos"
    std::vector<std::string> command;
};

// Runs a host command line with the given presenter; what it prints goes to out and err.
using CommandRunner = std::function<int(const std::vector<std::string>& command, hostapi::Presenter& presenter,
                                        std::ostream& out, std::ostream& err)>;

// The host's main window: its menu runs one entry at a time, each on the libraries' thread, and shows
// what the command printed. Returns when the window is closed.
int RunMainWindow(const std::vector<MenuEntry>& entries, const CommandRunner& run);

}  // namespace host::desktop
