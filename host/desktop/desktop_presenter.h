#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/hostapi/presenter.h"

#include <QObject>
#include <QThread>

namespace host::desktop {

class FormWindow;

// The presenter of the desktop: every form view is a window, every question a Qt dialog. The libraries
// run on a thread of their own and call it from there; each call is carried out on the thread that owns
// the windows (the one that made the presenter) and waited for, so the windows stay live while a form
// waits for the database. A modal step waits until the user acts in that form's window; what the user
// does in a window while its form is busy waits for the form's next step.
class DesktopPresenter : public hostapi::Presenter {
public:
    DesktopPresenter();  // on the windows' thread, once the QApplication exists
    ~DesktopPresenter();
    DesktopPresenter(const DesktopPresenter&) = delete;
    DesktopPresenter& operator=(const DesktopPresenter&) = delete;

    int MessageBox(const hostapi::MessageRequest& request) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& default_value) override;
    void FormShown(const hostapi::FormView& view) override;
    void FormChanged(const hostapi::FormView& view) override;
    void FormHidden(const hostapi::FormView& view) override;
    hostapi::UserAct ModalStep(const hostapi::FormView& view) override;
    void ActRefused(const hostapi::FormView& view, const std::string& why) override;
    std::optional<std::string> FileDialog(const hostapi::FileDialogRequest& request) override;
    bool PrintDialog(hostapi::PrintDialogRequest& request) override;
    bool PrinterSetup(const std::string& printer_name) override;
    // The desktop's program for the file's type (xdg-open).
    void OpenWithProgram(const std::string& path) override;
    void CursorChanged(int cursor) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void Beep() override;

    // The window of a shown form, by the form's name; nullptr when none (windows' thread).
    FormWindow* Window(const std::string& form_name) const;
    // Ends every wait: a modal step waiting for the user fails, so the libraries unwind.
    void Close();
    // The user's next act in any window, for the host's message loop over forms shown not modal; waits for
    // it, and gives nothing once the desktop closes.
    std::optional<std::pair<std::uint64_t, hostapi::UserAct>> NextAct();
    // Makes a waiting NextAct give an act on no form (handle 0), so the host's loop looks at what else it
    // was asked to do; a modal step leaves it for the loop.
    void Wake();

private:
    // Runs f on the windows' thread and returns its result; an exception comes back with it.
    template <class F>
    auto OnGui(F&& f) -> decltype(f());
    FormWindow* Show(const hostapi::FormView& view);
    void Acted(std::uint64_t handle, const hostapi::UserAct& act);

    QObject FContext;  // lives on the windows' thread: what the calls are queued to
    std::map<std::uint64_t, FormWindow*> FWindows;
    std::mutex FLock;
    std::condition_variable FActed;
    std::deque<std::pair<std::uint64_t, hostapi::UserAct>> FActs;
    bool FClosed = false;
};

template <class F>
auto DesktopPresenter::OnGui(F&& f) -> decltype(f()) {
    using R = decltype(f());
    if (QThread::currentThread() == FContext.thread()) return f();
    std::exception_ptr error;
    if constexpr (std::is_void_v<R>) {
        QMetaObject::invokeMethod(
            &FContext,
            [&] {
                try {
                    f();
                } catch (...) {
                    error = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<R> result;
        QMetaObject::invokeMethod(
            &FContext,
            [&] {
                try {
                    result.emplace(f());
                } catch (...) {
                    error = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (error) std::rethrow_exception(error);
        return std::move(*result);
    }
}

}  // namespace host::desktop
