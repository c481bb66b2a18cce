#include "platform/vcl/console_presenter.h"

#include <cstdlib>
#include <istream>
#include <ostream>

#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace vcl {

namespace {

// One line per item: line breaks inside a text are shown as " | ".
std::string OneLine(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

std::pair<std::string, std::string> SplitWord(const std::string& s) {
    std::string t = Trim(s);
    auto sp = t.find(' ');
    if (sp == std::string::npos) return {t, {}};
    return {t.substr(0, sp), Trim(t.substr(sp + 1))};
}

}  // namespace

ConsolePresenter::ConsolePresenter(std::istream& in, std::ostream& out) : FIn(in), FOut(out) {}

std::pair<std::string, std::string> ConsolePresenter::Next(const std::string& what) {
    std::string line;
    while (std::getline(FIn, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        return SplitWord(t);
    }
    throw ScriptFailure("no more input at " + what);
}

int ConsolePresenter::MessageBox(const MessageRequest& request) {
    FOut << "message " << KindName(request.kind) << ": " << OneLine(request.text) << " ["
         << ButtonsText(request.buttons) << "]" << std::endl;
    // A box with the OK button alone needs no answer from the script.
    if (request.buttons == mbOK) return mrOk;
    for (;;) {
        auto [word, rest] = Next("the message \"" + OneLine(request.text) + "\"");
        if (!SameText(word, "answer")) {
            FOut << "expected: answer " << ButtonsText(request.buttons) << std::endl;
            continue;
        }
        for (unsigned bit = 1; bit <= mbHelp; bit <<= 1) {
            auto b = static_cast<TMsgDlgBtn>(bit);
            if ((request.buttons & bit) && SameText(ButtonName(b), rest)) return ModalResultOfButton(b);
        }
        FOut << "not a button of this message: " << rest << std::endl;
    }
}

std::optional<std::string> ConsolePresenter::InputBox(const std::string& caption, const std::string& prompt,
                                                      const std::string& default_value) {
    FOut << "input " << caption << ": " << prompt << " [" << default_value << "]" << std::endl;
    for (;;) {
        auto [word, rest] = Next("the input box \"" + caption + "\"");
        if (SameText(word, "input")) return rest;
        if (SameText(word, "input-cancel")) return std::nullopt;
        FOut << "expected: input TEXT or input-cancel" << std::endl;
    }
}

void ConsolePresenter::FormShown(TCustomForm& form, bool modal) {
    FOut << "form " << form.Name() << ": " << OneLine(form.Caption) << (modal ? " (modal)" : "") << std::endl;
}

void ConsolePresenter::FormHidden(TCustomForm&) {}

UserAct ConsolePresenter::ModalStep(TCustomForm& form) {
    for (;;) {
        auto [word, rest] = Next("the modal form " + form.Name());
        auto [name, arg] = SplitWord(rest);
        UserAct act;
        act.tolerant = true;
        std::string verb = LowerCase(word);
        if (verb == "click" || verb == "dblclick" || verb == "focus") {
            act.verb = verb;
            act.name = rest;
        } else if (verb == "type" || verb == "select" || verb == "title") {
            act.verb = verb;
            act.name = name;
            act.text = arg;
        } else if (verb == "row") {
            act.verb = verb;
            act.name = name;
            act.row = std::atoi(arg.c_str());
        } else if (verb == "close") {
            act.verb = verb;
        } else if (verb == "key") {
            TShortCut sc = TextToShortCut(rest);
            if (!sc) {
                FOut << "unknown key: " << rest << std::endl;
                continue;
            }
            act.verb = verb;
            act.key = static_cast<WORD>(sc & 0xFF);
            if (sc & scShift) act.shift |= ssShift;
            if (sc & scCtrl) act.shift |= ssCtrl;
            if (sc & scAlt) act.shift |= ssAlt;
        } else {
            FOut << "unknown command: " << word << std::endl;
            continue;
        }
        return act;
    }
}

void ConsolePresenter::ActRefused(TCustomForm&, const std::string& why) {
    // At the terminal a mistyped step is reported and the user tries again.
    FOut << "cannot: " << why << std::endl;
}

std::optional<std::string> ConsolePresenter::FileDialog(const FileDialogRequest& request) {
    FOut << (request.save ? "save" : "open") << " file: " << request.title << " [" << request.filter << "]"
         << std::endl;
    for (;;) {
        auto [word, rest] = Next("a file dialog");
        if (SameText(word, "file")) return rest;
        if (SameText(word, "file-cancel")) return std::nullopt;
        FOut << "expected: file PATH or file-cancel" << std::endl;
    }
}

bool ConsolePresenter::PrintDialog(PrintDialogRequest&) {
    FOut << "print dialog" << std::endl;
    for (;;) {
        auto [word, rest] = Next("a print dialog");
        if (SameText(word, "print")) return SameText(rest, "ok");
        FOut << "expected: print ok|cancel" << std::endl;
    }
}

bool ConsolePresenter::PrinterSetup(const std::string& printer_name) {
    FOut << "printer set-up: " << printer_name << std::endl;
    for (;;) {
        auto [word, rest] = Next("the printer set-up of " + printer_name);
        if (SameText(word, "setup")) return SameText(rest, "ok");
        FOut << "expected: setup ok|cancel" << std::endl;
    }
}

void ConsolePresenter::CursorChanged(TCursor) {}

void ConsolePresenter::SetClipboardText(const std::string& text) { FClipboard = text; }

std::string ConsolePresenter::ClipboardText() { return FClipboard; }

void ConsolePresenter::Beep() {}

}  // namespace vcl
