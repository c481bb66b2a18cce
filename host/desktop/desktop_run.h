#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapi/presenter.h"

class QApplication;

namespace host::desktop {

// Qt's own dialogs in Portuguese (qtbase_pt_BR where the system ships it); once per application.
void InstallTranslations(QApplication& app);

// Whether a desktop to show windows on is there (DISPLAY or WAYLAND_DISPLAY set).
bool DisplayAvailable();

// Runs work on a thread of its own with the desktop presenter, while this thread shows the windows;
// returns work's status once it has ended.
int RunOnDesktop(const std::function<int(hostapi::Presenter&)>& work);

// An entry of the host's main menu: a caption and the host command line it runs.
struct MenuEntry {
    std::string menu;     // "Módulos", "Impressões"
    std::string caption;  // "Cadastro de Produtos"
    std::vector<std::string> command{};
    std::string submenu{};  // the submenu of the menu it stands in ("Lumaris"), empty for none
    std::string opens{};    // a file the command writes, opened with the desktop's program once it ends well
};

// What the host's main window asks of the host; each call comes on the libraries' thread, one at a time.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Runs a host command line with the presenter; what it prints goes to out and err. A command may leave
    // forms open, shown not modal (a module's list).
    virtual int Run(const std::vector<std::string>& command, hostapi::Presenter& presenter, std::ostream& out,
                    std::ostream& err) = 0;
    // Whether what the command line opened is still shown.
    virtual bool Open(const std::vector<std::string>& command) const = 0;
    // Hands the user's act in a window of a form shown not modal to whoever shows it.
    virtual void Perform(std::uint64_t form, const hostapi::UserAct& act, hostapi::Presenter& presenter) = 0;
    // The window closed: what is still open ends.
    virtual void CloseAll() = 0;
};

// The host's main window: its menu runs the entries' command lines on the libraries' thread, one after the
// other, and shows what each printed. What a command leaves open (a module's list) stays open beside the
// next ones, its entry disabled until it closes, and the acts in its windows go to host.Perform. Returns
// when the window is closed.
int RunMainWindow(const std::vector<MenuEntry>& entries, MainWindowHost& host);

}  // namespace host::desktop
