#include "host/erp_host/console_presenter.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/rtl/strutils.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/presenter.h"

namespace host {

using hostapi::ActKind;
using hostapi::ControlKind;
using vcl::ScriptFailure;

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

const char* KindText(ControlKind kind) {
    switch (kind) {
        case ControlKind::Other:
            return "other";
        case ControlKind::Label:
            return "label";
        case ControlKind::Edit:
            return "edit";
        case ControlKind::Memo:
            return "memo";
        case ControlKind::Button:
            return "button";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::RadioButton:
            return "radio";
        case ControlKind::ComboBox:
            return "combobox";
        case ControlKind::ListBox:
            return "listbox";
        case ControlKind::RadioGroup:
            return "radiogroup";
        case ControlKind::Group:
            return "group";
        case ControlKind::PageControl:
            return "pages";
        case ControlKind::TabSheet:
            return "page";
        case ControlKind::TabControl:
            return "tabs";
        case ControlKind::Grid:
            return "grid";
        case ControlKind::Navigator:
            return "navigator";
        case ControlKind::Tree:
            return "tree";
    }
    return "other";
}

// "{a, *b, c}": the chosen one marked.
std::string Choices(const std::vector<std::string>& items, int chosen) {
    std::string out = " {";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        if (static_cast<int>(i) == chosen) out += "*";
        out += OneLine(items[i]);
    }
    return out + "}";
}

std::string Cells(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? " | " : "") + OneLine(cells[i]);
    return out;
}

// A banded grid's band row: each band's caption with the number of columns it spans ("(2 columns)" for
// columns under no band); none for a grid without bands.
std::string BandCells(const hostapi::ControlView& grid) {
    std::vector<std::string> cells;
    for (const auto& span : hostapi::BandSpans(grid)) {
        const std::string caption = span.band >= 0 ? grid.bands[static_cast<size_t>(span.band)].caption : "";
        cells.push_back((caption.empty() ? "" : caption + " ") + "(" + std::to_string(span.column_count) +
                        (span.column_count == 1 ? " column)" : " columns)"));
    }
    return Cells(cells);
}

// A tree's nodes top to bottom: "node N: ", two blanks per level below the top, the column values joined
// by ";".
std::vector<std::string> NodeLines(const hostapi::ControlView& tree) {
    std::vector<std::string> out;
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const auto& n = tree.nodes[i];
        std::string text;
        for (size_t k = 0; k < n.texts.size(); ++k) text += (k ? ";" : "") + OneLine(n.texts[k]);
        out.push_back("node " + std::to_string(i) + ": " + std::string(static_cast<size_t>(2 * n.level), ' ') + text);
    }
    return out;
}

std::string ControlLine(const hostapi::ControlView& c, bool focused) {
    std::string line = std::string("  ") + KindText(c.kind) + " " + c.name;
    if (!c.text.empty()) line += " \"" + OneLine(c.text) + "\"";
    if (!c.value.empty()) line += " = " + OneLine(c.value);
    if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::RadioButton)
        line += c.checked ? " [x]" : " [ ]";
    else if (c.checked)
        line += " [down]";
    if (!c.items.empty()) line += Choices(c.items, c.item_index);
    if (!c.pages.empty()) line += Choices(c.pages, c.active_page);
    if (!c.enabled) line += " (disabled)";
    if (c.read_only) line += " (read-only)";
    if (focused) line += " (focus)";
    return line;
}

// The control of that name; a grid also by the name of the table view it shows.
const hostapi::ControlView* FindControl(const hostapi::FormView& view, const std::string& name) {
    for (const auto& c : view.controls)
        if (!c.name.empty() && SameText(c.name, name)) return &c;
    for (const auto& c : view.controls)
        if (!c.grid_view.empty() && SameText(c.grid_view, name)) return &c;
    return nullptr;
}

// The item of a choosing control whose text, without outer blanks, is the typed one; the typed text when
// none is.
std::string ItemOf(const hostapi::FormView& view, const std::string& control, const std::string& typed) {
    const hostapi::ControlView* c = FindControl(view, control);
    if (!c) return typed;
    for (const auto* list : {&c->items, &c->pages})
        for (const auto& item : *list)
            if (Trim(item) == Trim(typed)) return item;
    return typed;
}

// "show NAME": one control's state, as a line for each grid row.
std::vector<std::string> ShowLines(const hostapi::FormView& view, const std::string& name) {
    const hostapi::ControlView* c = FindControl(view, name);
    if (!c) return {"cannot: no control " + name + " in " + view.name};
    // A grid named by its table view is shown under the view's name, as it was asked for.
    const std::string& shown = !c->grid_view.empty() && SameText(c->grid_view, name) ? c->grid_view : c->name;
    std::vector<std::string> flags;
    if (!c->enabled) flags.push_back("disabled");
    if (c->read_only) flags.push_back("read-only");
    if (!c->visible) flags.push_back("hidden");
    std::string state;
    for (size_t i = 0; i < flags.size(); ++i) state += (i ? ", " : "") + flags[i];
    state = state.empty() ? "" : " [" + state + "]";
    if (c->kind == ControlKind::Grid) {
        std::vector<std::string> titles;
        for (const auto& col : c->columns) titles.push_back(col.caption);
        std::vector<std::string> out;
        if (!c->bands.empty()) out.push_back("bands " + shown + ": " + BandCells(*c));
        out.push_back("grid " + shown + ": " + Cells(titles) + state);
        for (size_t r = 0; r < c->rows.size(); ++r)
            out.push_back("row " + std::to_string(c->first_row + static_cast<int>(r)) + ": " + Cells(c->rows[r]));
        if (!c->footer.empty()) out.push_back("footer: " + Cells(c->footer));
        return out;
    }
    if (c->kind == ControlKind::Tree) {
        std::vector<std::string> out{"tree " + c->name + ":" + state};
        for (auto& line : NodeLines(*c)) out.push_back(std::move(line));
        return out;
    }
    std::string text;
    switch (c->kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            text = c->checked ? "checked" : "unchecked";
            break;
        case ControlKind::PageControl:
            if (c->active_page >= 0 && c->active_page < static_cast<int>(c->pages.size()))
                text = c->pages[static_cast<size_t>(c->active_page)];
            break;
        case ControlKind::RadioGroup: {
            for (size_t i = 0; i < c->items.size(); ++i) {
                if (i) text += " | ";
                if (static_cast<int>(i) == c->item_index) text += "(x) ";
                text += Trim(c->items[i]);
                for (const auto& d : c->disabled_items)
                    if (d == c->items[i]) text += " (disabled)";
            }
            break;
        }
        default:
            text = OneLine(c->text);
            break;
    }
    return {"control " + c->name + ": " + text + state};
}

// Two whole numbers "A B", as the scroll and resize commands take them.
// One whole number and nothing else, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    std::string rest;
    if (!(in >> n) || (in >> rest)) return std::nullopt;
    return n;
}

// A cell act's words after the verb: GRID ROW COLUMN, then the rest of the line as TEXT when asked for.
// ROW is a whole number of at least 0; an empty TEXT clears the cell, and the acts without TEXT take nothing more.
struct CellWords {
    std::string grid, column, text;
    int row = 0;
};

std::optional<CellWords> CellArgs(const std::string& rest, bool with_text) {
    CellWords w;
    auto [grid, after_grid] = SplitWord(rest);
    auto [row, after_row] = SplitWord(after_grid);
    auto [column, text] = SplitWord(after_row);
    auto number = WholeNumber(row);
    if (grid.empty() || column.empty() || !number || *number < 0 || (!with_text && !text.empty())) return std::nullopt;
    w.grid = grid;
    w.row = *number;
    w.column = column;
    w.text = text;
    return w;
}

std::optional<std::pair<int, int>> TwoNumbers(const std::string& text) {
    std::istringstream in(text);
    int a = 0, b = 0;
    std::string rest;
    if (!(in >> a >> b) || (in >> rest)) return std::nullopt;
    return std::pair{a, b};
}

// What the console takes, one verb a line as `help` prints it, with the question each answers (a form's act
// for the rest), for saying that nothing asks for it.
struct VerbOf {
    const char* verb;
    const char* arguments;
    ConsolePresenter::Asking asks;
};
const VerbOf kVerbs[] = {
    {"answer", "yes|no|ok|cancel|abort|retry|ignore|all|notoall|yestoall", ConsolePresenter::Asking::Message},
    {"input", "TEXT", ConsolePresenter::Asking::Input},
    {"input-cancel", "", ConsolePresenter::Asking::Input},
    {"file", "PATH", ConsolePresenter::Asking::File},
    {"file-cancel", "", ConsolePresenter::Asking::File},
    {"print", "ok|cancel", ConsolePresenter::Asking::Print},
    {"setup", "ok|cancel", ConsolePresenter::Asking::Setup},
    {"click", "NAME", ConsolePresenter::Asking::Form},
    {"dblclick", "NAME", ConsolePresenter::Asking::Form},
    {"mouseenter", "NAME", ConsolePresenter::Asking::Form},
    {"mouseleave", "NAME", ConsolePresenter::Asking::Form},
    {"focus", "NAME", ConsolePresenter::Asking::Form},
    {"type", "NAME TEXT", ConsolePresenter::Asking::Form},
    {"key", "SHORTCUT (Enter, Esc, Tab, F3, Ctrl+S ...)", ConsolePresenter::Asking::Form},
    {"select", "NAME ITEM", ConsolePresenter::Asking::Form},
    {"row", "NAME N", ConsolePresenter::Asking::Form},
    {"rows", "NAME N,M,...", ConsolePresenter::Asking::Form},
    {"title", "NAME COLUMN", ConsolePresenter::Asking::Form},
    {"page", "NAME PAGE", ConsolePresenter::Asking::Form},
    {"cell", "GRID ROW COLUMN TEXT", ConsolePresenter::Asking::Form},
    {"cellclick", "GRID ROW COLUMN", ConsolePresenter::Asking::Form},
    {"cellbutton", "GRID ROW COLUMN", ConsolePresenter::Asking::Form},
    {"scroll", "NAME VERTICAL HORIZONTAL", ConsolePresenter::Asking::Form},
    {"resize", "NAME WIDTH HEIGHT", ConsolePresenter::Asking::Form},
    {"show", "NAME", ConsolePresenter::Asking::Form},
    {"close", "", ConsolePresenter::Asking::Form},
    {"help", "", ConsolePresenter::Asking::Form},
};

const char* NothingOpen(ConsolePresenter::Asking asks) {
    switch (asks) {
        case ConsolePresenter::Asking::Message:
            return "no message is open";
        case ConsolePresenter::Asking::Input:
            return "no input box is open";
        case ConsolePresenter::Asking::File:
            return "no file dialog is open";
        case ConsolePresenter::Asking::Print:
            return "no print dialog is open";
        case ConsolePresenter::Asking::Setup:
            return "no printer set-up is open";
        case ConsolePresenter::Asking::Form:
            break;
    }
    return "no form is waiting for an act";
}

}  // namespace

bool ConsolePresenter::Aside(const std::string& word, Asking asking) {
    if (SameText(word, "help")) {
        for (const auto& v : kVerbs) FOut << v.verb << (*v.arguments ? " " : "") << v.arguments << std::endl;
        return true;
    }
    for (const auto& v : kVerbs)
        if (SameText(word, v.verb)) {
            if (v.asks == asking) return false;
            // A form's act while a question is open is answered by the question's own hint.
            if (v.asks == Asking::Form) return false;
            FOut << NothingOpen(v.asks) << std::endl;
            return true;
        }
    return false;
}

std::vector<std::pair<std::string, std::string>> RenderView(const hostapi::FormView& view) {
    std::vector<std::pair<std::string, std::string>> out;
    // Controls out of sight: hidden ones, what they hold, and the pages not in front.
    std::set<std::string> unseen;
    std::map<std::string, std::string> front_page;  // page control -> caption of its active page
    for (const auto& c : view.controls) {
        bool seen = c.visible && !unseen.count(c.parent);
        if (seen && c.kind == ControlKind::TabSheet) {
            auto it = front_page.find(c.parent);
            seen = it != front_page.end() && it->second == c.text;
        }
        if (!seen) {
            unseen.insert(c.name);
            continue;
        }
        if (c.kind == ControlKind::PageControl && c.active_page >= 0 &&
            c.active_page < static_cast<int>(c.pages.size()))
            front_page[c.name] = c.pages[static_cast<size_t>(c.active_page)];
        out.emplace_back(c.name, ControlLine(c, !c.name.empty() && c.name == view.focused));
        if (c.kind == ControlKind::Tree)
            for (auto& line : NodeLines(c)) out.emplace_back(c.name, std::move(line));
        if (c.kind != ControlKind::Grid) continue;
        std::vector<std::string> titles;
        for (const auto& col : c.columns) titles.push_back(col.caption.empty() ? col.name : col.caption);
        if (!c.bands.empty()) out.emplace_back(c.name, "    ^ " + BandCells(c));
        out.emplace_back(c.name, "    # " + Cells(titles));
        for (size_t r = 0; r < c.rows.size(); ++r)
            out.emplace_back(c.name, (static_cast<int>(r) == c.current_row ? "    > " : "      ") + Cells(c.rows[r]));
        if (!c.footer.empty()) out.emplace_back(c.name, "    = " + Cells(c.footer));
    }
    return out;
}

ConsolePresenter::ConsolePresenter(std::istream& in, std::ostream& out, bool echo) : FIn(in), FOut(out), FEcho(echo) {}

std::pair<std::string, std::string> ConsolePresenter::Next(const std::string& what) {
    std::string line;
    while (std::getline(FIn, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (FEcho) FOut << "> " << t << std::endl;
        return SplitWord(t);
    }
    throw ScriptFailure("no more input at " + what);
}

int ConsolePresenter::MessageBox(const hostapi::MessageRequest& request) {
    FOut << "message " << vcl::KindName(request.kind) << ": " << OneLine(request.text) << " ["
         << vcl::ButtonsText(request.buttons) << "]" << std::endl;
    // A box with the OK button alone needs no answer from the script.
    if (request.buttons == hostapi::kButtonOk) return hostapi::kResultOk;
    for (;;) {
        auto [word, rest] = Next("the message \"" + OneLine(request.text) + "\"");
        if (Aside(word, Asking::Message)) continue;
        if (!SameText(word, "answer")) {
            FOut << "expected: answer " << vcl::ButtonsText(request.buttons) << std::endl;
            continue;
        }
        for (unsigned bit = 1; bit <= hostapi::kButtonHelp; bit <<= 1) {
            auto b = static_cast<TMsgDlgBtn>(bit);
            if ((request.buttons & bit) && SameText(vcl::ButtonName(b), rest)) return vcl::ModalResultOfButton(b);
        }
        FOut << "not a button of this message: " << rest << std::endl;
    }
}

std::optional<std::string> ConsolePresenter::InputBox(const std::string& caption, const std::string& prompt,
                                                      const std::string& default_value) {
    FOut << "input " << caption << ": " << prompt << " [" << default_value << "]" << std::endl;
    for (;;) {
        auto [word, rest] = Next("the input box \"" + caption + "\"");
        if (Aside(word, Asking::Input)) continue;
        if (SameText(word, "input")) return rest;
        if (SameText(word, "input-cancel")) return std::nullopt;
        FOut << "expected: input TEXT or input-cancel" << std::endl;
    }
}

void ConsolePresenter::FormShown(const hostapi::FormView& view) {
    FOut << "form " << view.name << ": " << OneLine(view.caption) << (view.modal ? " (modal)" : "") << std::endl;
    auto lines = RenderView(view);
    for (const auto& l : lines) FOut << l.second << std::endl;
    FPrinted[view.handle] = std::move(lines);
}

void ConsolePresenter::FormChanged(const hostapi::FormView& view) {
    auto lines = RenderView(view);
    auto& before = FPrinted[view.handle];
    auto of = [](const std::vector<std::pair<std::string, std::string>>& all, const std::string& name) {
        std::vector<std::string> out;
        for (const auto& l : all)
            if (l.first == name) out.push_back(l.second);
        return out;
    };
    std::vector<std::string> changed;
    std::set<std::string> done;
    for (const auto& l : lines) {
        if (!done.insert(l.first).second) continue;
        auto now = of(lines, l.first);
        if (now != of(before, l.first)) changed.insert(changed.end(), now.begin(), now.end());
    }
    for (const auto& l : before)
        if (done.insert(l.first).second) changed.push_back("  hidden " + l.first);
    if (!changed.empty() || view.caption != FCaptions[view.handle]) {
        FOut << "form " << view.name << " changed: " << OneLine(view.caption) << std::endl;
        for (const auto& l : changed) FOut << l << std::endl;
    }
    before = std::move(lines);
    FCaptions[view.handle] = view.caption;
}

void ConsolePresenter::FormHidden(const hostapi::FormView& view) {
    FPrinted.erase(view.handle);
    FCaptions.erase(view.handle);
}

hostapi::UserAct ConsolePresenter::ModalStep(const hostapi::FormView& view) {
    for (;;) {
        auto [word, rest] = Next("the modal form " + view.name);
        if (Aside(word, Asking::Form)) continue;
        auto [name, arg] = SplitWord(rest);
        hostapi::UserAct act;
        act.tolerant = true;
        std::string verb = LowerCase(word);
        if (verb == "click" || verb == "dblclick" || verb == "focus" || verb == "mouseenter" || verb == "mouseleave") {
            act.kind = verb == "click"        ? ActKind::Click
                       : verb == "dblclick"   ? ActKind::DoubleClick
                       : verb == "focus"      ? ActKind::Focus
                       : verb == "mouseenter" ? ActKind::MouseEnter
                                              : ActKind::MouseLeave;
            act.control = rest;
        } else if (verb == "show") {
            for (const auto& line : ShowLines(view, rest)) FOut << line << std::endl;
            continue;
        } else if (verb == "type" || verb == "select" || verb == "title" || verb == "page") {
            act.kind = verb == "type"     ? ActKind::Type
                       : verb == "select" ? ActKind::ChooseItem
                       : verb == "title"  ? ActKind::TitleClick
                                          : ActKind::Page;
            act.control = name;
            act.text = verb == "select" ? ItemOf(view, name, arg) : arg;
        } else if (verb == "row") {
            act.kind = ActKind::ChooseRow;
            act.control = name;
            auto row = WholeNumber(arg);
            if (!row) {
                FOut << "expected: row NAME NUMBER" << std::endl;
                continue;
            }
            act.row = *row;
        } else if (verb == "rows") {
            act.kind = ActKind::ChooseRows;
            act.control = name;
            act.text = arg;
        } else if (verb == "scroll" || verb == "resize") {
            auto numbers = TwoNumbers(arg);
            if (!numbers) {
                FOut << "expected: " << verb << (verb == "scroll" ? " NAME VERTICAL HORIZONTAL" : " NAME WIDTH HEIGHT")
                     << std::endl;
                continue;
            }
            act.control = name;
            if (verb == "scroll") {
                act.kind = ActKind::Scroll;
                std::tie(act.vert_position, act.horz_position) = *numbers;
            } else {
                act.kind = ActKind::Resize;
                std::tie(act.client_width, act.client_height) = *numbers;
            }
        } else if (verb == "cellclick" || verb == "cell" || verb == "cellbutton") {
            auto cell = CellArgs(rest, verb == "cell");
            if (!cell) {
                FOut << "expected: " << verb << " GRID ROW COLUMN" << (verb == "cell" ? " TEXT" : "") << std::endl;
                continue;
            }
            act.kind = verb == "cell"        ? ActKind::EditCell
                       : verb == "cellclick" ? ActKind::ClickCell
                                             : ActKind::CellButton;
            act.control = cell->grid;
            act.row = cell->row;
            act.column = cell->column;
            act.text = cell->text;
        } else if (verb == "close") {
            act.kind = ActKind::Close;
        } else if (verb == "key") {
            TShortCut sc = TextToShortCut(rest);
            if (!sc) {
                FOut << "unknown key: " << rest << std::endl;
                continue;
            }
            act.kind = ActKind::Key;
            act.key = static_cast<WORD>(sc & 0xFF);
            if (sc & scShift) act.shift |= hostapi::kShift;
            if (sc & scCtrl) act.shift |= hostapi::kCtrl;
            if (sc & scAlt) act.shift |= hostapi::kAlt;
        } else {
            FOut << "unknown command: " << word << std::endl;
            continue;
        }
        return act;
    }
}

void ConsolePresenter::ActRefused(const hostapi::FormView&, const std::string& why) {
    // At the terminal a mistyped step is reported and the user tries again.
    FOut << "cannot: " << why << std::endl;
}

std::optional<std::string> ConsolePresenter::FileDialog(const hostapi::FileDialogRequest& request) {
    FOut << (request.save ? "save" : "open") << " file: " << request.title << " [" << request.filter
         << "] (answer: file PATH or file-cancel)" << std::endl;
    for (;;) {
        auto [word, rest] = Next("a file dialog");
        if (Aside(word, Asking::File)) continue;
        if (SameText(word, "file")) return rest;
        if (SameText(word, "file-cancel")) return std::nullopt;
        FOut << "expected: file PATH or file-cancel" << std::endl;
    }
}

bool ConsolePresenter::PrintDialog(hostapi::PrintDialogRequest&) {
    FOut << "print dialog" << std::endl;
    for (;;) {
        auto [word, rest] = Next("a print dialog");
        if (Aside(word, Asking::Print)) continue;
        if (SameText(word, "print")) return SameText(rest, "ok");
        FOut << "expected: print ok|cancel" << std::endl;
    }
}

bool ConsolePresenter::PrinterSetup(const std::string& printer_name) {
    FOut << "printer set-up: " << printer_name << std::endl;
    for (;;) {
        auto [word, rest] = Next("the printer set-up of " + printer_name);
        if (Aside(word, Asking::Setup)) continue;
        if (SameText(word, "setup")) return SameText(rest, "ok");
        FOut << "expected: setup ok|cancel" << std::endl;
    }
}

void ConsolePresenter::CursorChanged(int) {}

void ConsolePresenter::SetClipboardText(const std::string& text) {
    FClipboard = text;
}

std::string ConsolePresenter::ClipboardText() {
    return FClipboard;
}

void ConsolePresenter::Beep() {}

// Nothing is started where the console answers the forms: the file is named, for the person or the
// script to look at.
void ConsolePresenter::OpenWithProgram(const std::string& path) {
    FOut << "open with program: " << path << std::endl;
}

}  // namespace host
