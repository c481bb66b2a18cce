#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapi/presenter.h"

namespace host {

// The presenter of the host's console. It prints what is shown: each message box (kind and text), each
// form as its view rendered as text (one line per visible control, then only the controls whose lines
// changed), and reads the answers line by line from a script or from the terminal. Commands:
//   answer yes|no|ok|cancel|abort|retry|ignore     input TEXT | input-cancel
//   file PATH | file-cancel                         print ok|cancel      setup ok|cancel
//   click NAME   dblclick NAME   mouseenter NAME   mouseleave NAME   focus NAME   type NAME TEXT   key SHORTCUT (Enter,
//   Esc, Ctrl+S ...) select NAME ITEM   row NAME N   rows NAME N,M,...   title NAME COLUMN   page NAME PAGE   close
//   scroll NAME VERTICAL HORIZONTAL (a scrolling control's positions)   resize NAME WIDTH HEIGHT (its client size)
//   cell GRID ROW COLUMN TEXT   cellclick GRID ROW COLUMN   cellbutton GRID ROW COLUMN
//   show NAME (a control's state; a grid also by its view's name)   help (each verb with its arguments)
// With echo each command line read is printed first, after "> ", so the output of a script shows where it
// stopped.
// A verb for a question that is not open says so ("no message is open") and the next line is read.
// The acts are handed back as data and carried out by the library that owns the form. Blank lines and
// lines starting with '#' are skipped. At the end of the input a question fails with ScriptFailure (the
// host reports it and stops) instead of waiting.
class ConsolePresenter : public hostapi::Presenter {
public:
    ConsolePresenter(std::istream& in, std::ostream& out, bool echo = false);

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
    // Prints "open with program: PATH" and starts nothing.
    void OpenWithProgram(const std::string& path) override;
    void CursorChanged(int cursor) override;
    void SetClipboardText(const std::string& text) override;
    std::string ClipboardText() override;
    void Beep() override;

    // What the console is waiting for.
    enum class Asking { Message, Input, File, Print, Setup, Form };

private:
    // Handles help, and a verb for another question than the one asking (saying nothing asks for it);
    // true when the line is done with.
    bool Aside(const std::string& word, Asking asking);
    // The next command line, split into its word and the rest; fails at the end of the input.
    std::pair<std::string, std::string> Next(const std::string& what);
    std::istream& FIn;
    std::ostream& FOut;
    bool FEcho;
    std::string FClipboard;
    // The lines last printed for each shown form, by control, so a change prints only what changed.
    std::map<std::uint64_t, std::vector<std::pair<std::string, std::string>>> FPrinted;
    std::map<std::uint64_t, std::string> FCaptions;
};

// The view as the console prints it: one line per visible control (a grid adds its title line and its
// rows), paired with the control's name, in the view's order.
std::vector<std::pair<std::string, std::string>> RenderView(const hostapi::FormView& view);

}  // namespace host
