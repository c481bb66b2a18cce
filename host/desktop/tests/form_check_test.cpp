// The form check: every form the modules show, reached from erp-host on the desktop as a clerk reaches it,
// and checked as a clerk sees it on a 1366x768 screen. See host/desktop/README.md for adding a form.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/desktop/form_window.h"
#include "host/erp_host/host_app.h"
#include "host/schema/schema_loader.h"
#include "platform/dbengine/engine.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFormLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using host::desktop::FormWindow;
using hostapi::ControlKind;
using hostapi::ControlView;

constexpr int kScreenWidth = 1366, kScreenHeight = 768;
// How long the check waits for the form to answer a click or a key before it calls that a fault. The forms
// run on the libraries' thread, which a loaded machine (a sanitized build, many tests at once) slows by
// seconds; a form that answers ends the wait at once.
constexpr std::chrono::seconds kPatience(30);

// One step toward a form or of its check, retried every 50 ms until it returns true.
using Step = std::function<bool()>;

// Bumped by each act of a check, so a long check is not taken for one that waits for ever.
int gProgress = 0;

// The answer to the next message, where a step asked for one; else the message gets the default answer.
std::string gAnswer;

FormWindow* WindowOf(const std::string& form) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<FormWindow*>(w); f && f->isVisible() && f->View().name == form) return f;
    return nullptr;
}

QMessageBox* OpenMessage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) return m;
    return nullptr;
}

const ControlView* ControlOf(const hostapi::FormView& view, const std::string& name) {
    for (const auto& c : view.controls)
        if (c.name == name) return &c;
    return nullptr;
}

// Where a widget shows in the window: a scroll area's picture only within the area.
QRect InWindow(QWidget* w, QWidget* window) {
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (QWidget* parent = w->parentWidget(); parent && qobject_cast<QAbstractScrollArea*>(parent->parentWidget()))
        r &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
    return r;
}

// A control's widget as the user sees it: shown and of some size.
QWidget* Seen(const FormWindow& window, const ControlView& c) {
    QWidget* w = window.WidgetOf(c.name);
    return w && w->isVisible() && !w->size().isEmpty() ? w : nullptr;
}

// A control laid under another, or inside one that is: the clerk never sees it.
bool UnderAnother(const hostapi::FormView& view, const ControlView& c) {
    for (const ControlView* p = &c; p; p = p->parent.empty() ? nullptr : ControlOf(view, p->parent))
        if (host::desktop::Covered(view, *p)) return true;
    return false;
}

bool TakesTab(QWidget* w) {
    return w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// The control a label names: the one it focuses, else the display-only value beside it.
const std::string& NamedBy(const ControlView& label) {
    return label.focus_control.empty() ? label.value_control : label.focus_control;
}

// The key of the letter a caption underlines ("&&" is an ampersand), as Alt takes it; 0 for none.
int Accelerator(const std::string& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(QString::fromStdString(caption));
    return mnemonic.isEmpty() ? 0 : static_cast<int>(mnemonic[0].key());
}

// The labels whose Alt and underlined letter the check presses: each naming a tab stop in view, by a letter
// no other caption in view or menu underlines (a button's or a box's would act, a menu's open).
std::vector<std::pair<std::string, int>> AltProbes(FormWindow& window) {
    const hostapi::FormView& view = window.View();
    std::map<int, int> underlined;
    for (const auto& c : view.controls)
        if (window.WidgetOf(c.name) && window.WidgetOf(c.name)->isVisible() &&
            (c.kind == ControlKind::Label || c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox ||
             c.kind == ControlKind::RadioButton))
            if (const int letter = Accelerator(c.text)) ++underlined[letter];
    for (const auto& m : view.menus)
        for (const auto& item : m.items)
            if (const int letter = Accelerator(item.caption)) underlined[letter] += 2;
    std::vector<std::pair<std::string, int>> probes;
    for (const auto& c : view.controls) {
        const int letter = Accelerator(c.text);
        QWidget* label = window.WidgetOf(c.name);
        QWidget* target = window.WidgetOf(c.focus_control);
        if (c.kind == ControlKind::Label && letter && underlined[letter] == 1 && label && label->isVisible() &&
            target && target->isVisible() && TakesTab(target))
            probes.emplace_back(c.focus_control, letter);
    }
    return probes;
}

// What is wrong with the window as it shows now: overlapping widgets, labels away from their controls, pages
// not in front that show, controls cut by what holds them, a window larger than the screen.
std::vector<std::string> LayoutFaults(FormWindow& window) {
    const hostapi::FormView& view = window.View();
    std::vector<std::string> faults;
    std::vector<std::pair<const ControlView*, QWidget*>> seen;
    for (const auto& c : view.controls)
        if (QWidget* w = Seen(window, c); w && c.kind != ControlKind::TabSheet) seen.emplace_back(&c, w);
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t k = i + 1; k < seen.size(); ++k) {
            QWidget *a = seen[i].second, *b = seen[k].second;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (InWindow(a, &window).intersects(InWindow(b, &window)))
                faults.push_back(seen[i].first->name + " overlaps " + seen[k].first->name);
        }
    for (const auto& [c, w] : seen) {
        // Inside what holds it (a scroll area's picture scrolls, so it may be larger).
        QWidget* parent = w->parentWidget();
        if (parent && !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            !parent->rect().contains(w->geometry()))
            faults.push_back(c->name + " is cut by what holds it");
        if (c->kind != ControlKind::Label || NamedBy(*c).empty()) continue;
        const ControlView* target = ControlOf(view, NamedBy(*c));
        QWidget* tw = target ? Seen(window, *target) : nullptr;
        if (!tw) continue;
        const QRect label = InWindow(w, &window), field = InWindow(tw, &window);
        if (label.center().y() < field.top() || label.center().y() > field.bottom() || label.right() > field.left())
            faults.push_back(c->name + " is not on the row of " + target->name);
    }
    // The label column of a field's row holds a label naming that field, or one naming none beside a field
    // without a caption of its own.
    for (QFormLayout* form : window.findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label_item = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field_item = form->itemAt(row, QFormLayout::FieldRole);
            QWidget* label = label_item ? label_item->widget() : nullptr;
            QWidget* field = field_item ? field_item->widget() : nullptr;
            if (!label || !field || !label->isVisible() || !field->isVisible()) continue;
            const ControlView* l = ControlOf(view, label->objectName().toStdString());
            const ControlView* f = ControlOf(view, field->objectName().toStdString());
            for (QWidget* inner : field->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!f) f = ControlOf(view, inner->objectName().toStdString());
            if (!l || !f) continue;
            if (!NamedBy(*l).empty() && NamedBy(*l) != f->name)
                faults.push_back(l->name + " stands beside " + f->name + ", which it does not name");
            if (NamedBy(*l).empty() && (f->kind == ControlKind::CheckBox || f->kind == ControlKind::RadioButton))
                faults.push_back(l->name + " stands beside the box " + f->name);
        }
    }
    // Glyph buttons on one row show different glyphs (the search glyphs beside look-up fields stand each on
    // its field's row).
    std::vector<std::tuple<const ControlView*, QPushButton*, QImage>> glyphs;
    for (const auto& [c, w] : seen) {
        auto* b = qobject_cast<QPushButton*>(w);
        if (!b || !b->text().isEmpty() || b->icon().isNull() || b->property("beside_field").toBool()) continue;
        const QImage glyph = b->icon().pixmap(16, 16).toImage();
        for (const auto& [other_c, other, other_glyph] : glyphs)
            if (other->parentWidget() == b->parentWidget() && other_glyph == glyph && other_c->hint != c->hint &&
                std::abs(InWindow(other, &window).center().y() - InWindow(b, &window).center().y()) < b->height() / 2)
                faults.push_back(other->objectName().toStdString() + " and " + c->name + " show the same glyph");
        glyphs.emplace_back(c, b, glyph);
    }
    for (const auto& c : view.controls) {
        if (c.kind != ControlKind::TabSheet) continue;
        const ControlView* pages = ControlOf(view, c.parent);
        QWidget* page = window.WidgetOf(c.name);
        const bool front =
            pages && pages->active_page >= 0 && pages->pages[static_cast<size_t>(pages->active_page)] == c.text;
        if (page && Seen(window, *pages) && page->isVisible() != front)
            faults.push_back(c.name + (front ? " is the active page and does not show" : " shows off the front"));
    }
    // The window opens wide enough for its fields: its body needs no horizontal scroll bar on the screen.
    if (auto* body = window.findChild<QScrollArea*>(QString::fromStdString(view.name + "_body"));
        body && body->horizontalScrollBar()->isVisible())
        faults.push_back("the window shows a horizontal scroll bar");
    if (window.frameGeometry().width() > kScreenWidth || window.frameGeometry().height() > kScreenHeight)
        faults.push_back("the window is " + std::to_string(window.frameGeometry().width()) + "x" +
                         std::to_string(window.frameGeometry().height()));
    return faults;
}

// The controls Tab may reach: shown, enabled and taking the focus by Tab.
std::set<std::string> TabStops(FormWindow& window) {
    std::set<std::string> out;
    for (const auto& c : window.View().controls)
        if (QWidget* w = window.WidgetOf(c.name); w && w->isVisible() && c.kind != ControlKind::TabSheet && TakesTab(w))
            out.insert(c.name);
    return out;
}

// The check of one form: each page of its page controls in front in turn (chosen by a click on its tab), the
// layout checked on each, and Tab from the first control reaching every tab stop of the front page and only
// those; a screenshot of each page in the test's folder. Faults go to faults, prefixed by the form's name.
class FormCheck {
public:
    FormCheck(std::string form, std::string shot, std::set<std::string> skipped, std::vector<std::string>& faults)
        : FForm(std::move(form)), FShot(std::move(shot)), FSkipped(std::move(skipped)), FFaults(faults) {}

    // One step of the check; true once it is done.
    bool operator()() {
        FormWindow* w = WindowOf(FForm);
        if (!w || OpenMessage()) return false;
        if (!FStarted) {
            FStarted = true;
            FTabs.push_back({});  // the window as it opens
            for (const auto& c : w->View().controls)
                if (c.kind == ControlKind::PageControl && !UnderAnother(w->View(), c))
                    for (const auto& p : w->View().controls)
                        if (p.kind == ControlKind::TabSheet && p.parent == c.name && p.tab_visible && p.enabled)
                            FTabs.push_back({c.name, p.name});
            FSince = Now();
        }
        if (FTab >= FTabs.size()) return true;
        const auto& [pages, page] = FTabs[FTab];
        const auto in_front = [&] {
            for (const auto& [outer, sheet] : Chain(*w, pages, page))
                if (!Front(*w, outer, sheet)) return false;
            return true;
        };
        if (!pages.empty() && !in_front()) {
            // The page and the pages holding its page control come to the front, outermost first, each by a
            // click on its tab.
            const auto chain = Chain(*w, pages, page);
            for (const auto& [outer, sheet] : chain) {
                if (Front(*w, outer, sheet)) continue;
                auto* tabs = qobject_cast<QTabWidget*>(w->WidgetOf(outer));
                if (!tabs || !tabs->isVisible()) return Late("the page control " + outer + " does not show");
                if (FAsked != sheet) {
                    const int index = tabs->indexOf(w->WidgetOf(sheet));
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
                    FAsked = sheet;
                }
                break;
            }
            return Late("the page " + page + " did not come to the front");
        }
        if (!FLaidOut) {
            // The layout is checked once the layout requests its change posted have run, and looked at again
            // while it still settles (a grid's rows arriving from the form after the page came to the front),
            // as the user sees it a moment later.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (!FInFront) FInFront = Now();
            const auto faults = LayoutFaults(*w);
            if (!faults.empty() && Now() - *FInFront < std::chrono::seconds(5)) return false;
            FLaidOut = true;
            FInFront.reset();
            for (const auto& f : faults) Fault(f);
            ShowPage(*w, page);
            w->grab().save(QString::fromStdString(
                (std::filesystem::current_path() / ("form-" + FShot + (page.empty() ? "" : "-" + page) + ".png"))
                    .string()));
            FExpected = TabStops(*w);
            FReached.clear();
            FFirst.clear();
            FTabbed = false;
            FProbes = AltProbes(*w);
            FProbe = 0;
            FPressed = false;
            FSince = Now();
        }
        if (!FTabbed && !TabRound(*w)) return false;
        FTabbed = true;
        if (!KeyRound(*w)) return false;
        Next();
        return FTab >= FTabs.size();
    }

private:
    static std::chrono::steady_clock::time_point Now() { return std::chrono::steady_clock::now(); }

    // The page with the pages that hold its page control, outermost first.
    static std::vector<std::pair<std::string, std::string>> Chain(FormWindow& w, const std::string& pages,
                                                                  const std::string& page) {
        std::vector<std::pair<std::string, std::string>> chain{{pages, page}};
        for (const ControlView* c = ControlOf(w.View(), pages); c && !c->parent.empty();
             c = ControlOf(w.View(), c->parent)) {
            const ControlView* holder = ControlOf(w.View(), c->parent);
            if (holder && holder->kind == ControlKind::TabSheet)
                chain.insert(chain.begin(), {holder->parent, holder->name});
        }
        return chain;
    }

    // A page control below the fold of the window's scrolled body is scrolled into view, its tabs on top, for
    // the screenshot.
    static void ShowPage(FormWindow& w, const std::string& page) {
        QWidget* shown = page.empty() ? nullptr : w.WidgetOf(page);
        while (shown && !qobject_cast<QTabWidget*>(shown)) shown = shown->parentWidget();
        for (QWidget* p = shown ? shown->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) {
                area->verticalScrollBar()->setValue(shown->mapTo(area->widget(), QPoint(0, 0)).y());
                return;
            }
    }

    static bool Front(FormWindow& w, const std::string& pages, const std::string& page) {
        const ControlView* c = ControlOf(w.View(), pages);
        const ControlView* p = ControlOf(w.View(), page);
        auto* tabs = qobject_cast<QTabWidget*>(w.WidgetOf(pages));
        return c && p && c->active_page >= 0 && c->pages[static_cast<size_t>(c->active_page)] == p->text && tabs &&
               tabs->currentWidget() == w.WidgetOf(page);
    }

    void Fault(const std::string& what) {
        const std::string page = FTabs[FTab].second;
        FFaults.push_back(FForm + (page.empty() ? "" : " (" + page + ")") + ": " + what);
    }

    // Gives up on a page after the check's patience.
    bool Late(const std::string& what) {
        if (Now() - FSince < kPatience) return false;
        Fault(what);
        Next();
        return FTab >= FTabs.size();
    }

    void Next() {
        ++gProgress;
        ++FTab;
        FAsked.clear();
        FLaidOut = false;
        FSince = Now();
    }

    // Presses Tab on the focused control until the focus comes back to where it started; true when done.
    bool TabRound(FormWindow& w) {
        if (FExpected.empty()) return true;
        const std::string focused = w.View().focused;
        QWidget* focus = QApplication::focusWidget();
        QWidget* control = w.WidgetOf(focused);
        // The focus is on the control the form focused, or on what stands for it (a page control's tabs).
        const bool settled = focus && control && (focus == control || control->focusProxy() == focus);
        if (FFirst.empty()) {
            if (!settled || !FExpected.count(focused)) {
                // The first tab stop of the page takes the focus as by a click, as a clerk starts there.
                for (const auto& c : w.View().controls)
                    if (FExpected.count(c.name)) {
                        if (!FClicked) {
                            w.activateWindow();
                            w.WidgetOf(c.name)->setFocus(Qt::MouseFocusReason);
                        }
                        FClicked = true;
                        break;
                    }
                return Late("the first control of the page takes no focus");
            }
            FClicked = false;
            FPresses = 0;
            FFirst = FLast = focused;
            FReached.insert(focused);
            ProbeEdit(focus, focused);
            // A page with a single tab stop keeps the focus on Tab: the round is made.
            if (FExpected.size() == 1) return true;
            QTest::keyClick(focus, Qt::Key_Tab);
            ++gProgress;
            FSince = Now();
            return false;
        }
        if (!settled || focused == FLast) {
            if (Now() - FSince < kPatience) return false;
            Fault("Tab does not leave " + FLast);
            return true;
        }
        // Round once: back at the first, or (a control's exit handler moving the focus back) after twice as
        // many presses as there are tab stops.
        if (focused == FFirst || ++FPresses > 2 * FExpected.size()) {
            for (const auto& name : FExpected)
                if (!FReached.count(name) && !FSkipped.count(name)) Fault("Tab never reaches " + name);
            for (const auto& name : FReached)
                if (!FExpected.count(name)) Fault("Tab reaches " + name + ", which is not a tab stop in view");
            return true;
        }
        if (FReached.insert(focused).second) ProbeEdit(focus, focused);
        FLast = focused;
        ++gProgress;
        QTest::keyClick(focus, Qt::Key_Tab);
        FSince = Now();
        return false;
    }

    // Alt and each probed label's letter, pressed where the focus is, brings the focus to the label's control;
    // true when done.
    bool KeyRound(FormWindow& w) {
        for (; FProbe < FProbes.size(); ++FProbe, FPressed = false) {
            const auto& [control, letter] = FProbes[FProbe];
            QWidget* target = w.WidgetOf(control);
            QWidget* focus = QApplication::focusWidget();
            const bool reached = w.View().focused == control && focus &&
                                 (focus == target || target->isAncestorOf(focus) || target->focusProxy() == focus);
            if (!FPressed) {
                if (reached || !target->isVisible()) continue;  // already there: nothing to show
                if (!focus || focus->window() != &w) return Late("no control has the focus for Alt and a letter");
                QTest::keyClick(focus, static_cast<Qt::Key>(letter), Qt::AltModifier);
                FPressed = true;
                FSince = Now();
                ++gProgress;
                return false;
            }
            if (!reached) {
                if (Now() - FSince < kPatience) return false;
                Fault(QKeySequence(Qt::AltModifier | static_cast<Qt::Key>(letter)).toString().toStdString() +
                      " does not reach " + control);
                continue;
            }
        }
        return true;
    }

    // In an edit the focus reached: Ctrl+A selects its whole text, and a typed key reaches it (then erased, so
    // the text stays as the form has it and no typing goes to the form).
    void ProbeEdit(QWidget* focus, const std::string& control) {
        auto* line = qobject_cast<QLineEdit*>(focus);
        if (!line) return;
        if (!line->text().isEmpty()) {
            line->deselect();
            QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
            if (line->selectedText() != line->text()) Fault("Ctrl+A does not select the text of " + control);
            line->deselect();
        }
        if (line->isReadOnly()) return;
        const QString before = line->text();
        QTest::keyClick(line, Qt::Key_X);
        if (line->text().size() != before.size() + 1) Fault("a typed key does not reach " + control);
        QTest::keyClick(line, Qt::Key_Backspace);
        if (line->text() != before) Fault("the typed key's erasure leaves " + control + " changed");
    }

    std::string FForm, FShot;
    std::set<std::string> FSkipped;  // tab stops the form's own Tab takes the focus past
    std::vector<std::string>& FFaults;
    bool FStarted = false, FLaidOut = false, FClicked = false, FTabbed = false, FPressed = false;
    std::vector<std::pair<std::string, int>> FProbes;  // a label's control and the letter that focuses it
    size_t FProbe = 0;
    std::string FAsked;                                      // the page whose tab was clicked
    std::vector<std::pair<std::string, std::string>> FTabs;  // page control and page; empty for the window
    size_t FTab = 0;
    std::set<std::string> FExpected, FReached;
    std::string FFirst, FLast;
    size_t FPresses = 0;
    std::chrono::steady_clock::time_point FSince;
    std::optional<std::chrono::steady_clock::time_point> FInFront;  // since the page showed, till it is checked
};

// Steps that take the clerk to a form.
Step Click(std::string form, std::string control) {
    return [=] {
        FormWindow* w = WindowOf(form);
        QWidget* c = w ? w->WidgetOf(control) : nullptr;
        if (!c || !c->isVisible() || !c->isEnabled() || OpenMessage()) return false;
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        return true;
    };
}

// Chooses a row of a grid once it shows that many rows.
Step ChooseRow(std::string form, std::string grid, int row) {
    return [=] {
        FormWindow* w = WindowOf(form);
        auto* g = w ? qobject_cast<QTableWidget*>(w->WidgetOf(grid)) : nullptr;
        if (!g || g->rowCount() <= row) return false;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 0)).center());
        return true;
    };
}

// The first cell of the form's grid that shows the text, and the grid; invalid while none does.
QModelIndex CellWith(const std::string& form, const std::string& grid, const std::string& text, QTableWidget*& g) {
    FormWindow* w = WindowOf(form);
    g = w ? qobject_cast<QTableWidget*>(w->WidgetOf(grid)) : nullptr;
    for (int r = 0; g && r < g->rowCount(); ++r)
        for (int k = 0; k < g->columnCount(); ++k)
            if (g->item(r, k) && g->item(r, k)->text().toStdString() == text) return g->model()->index(r, k);
    return {};
}

// Chooses the first row of a grid that shows that text in one of its cells.
Step ChooseRowWith(std::string form, std::string grid, std::string text) {
    return [=] {
        QTableWidget* g = nullptr;
        const QModelIndex cell = CellWith(form, grid, text, g);
        if (!cell.isValid()) return false;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
        return true;
    };
}

// Clicks into a field and types the text over what it holds, as a clerk does.
Step Type(std::string form, std::string control, std::string text) {
    return [=] {
        FormWindow* w = WindowOf(form);
        auto* line = w ? qobject_cast<QLineEdit*>(w->WidgetOf(control)) : nullptr;
        if (!line || !line->isVisible() || !line->isEnabled() || OpenMessage()) return false;
        QTest::mouseClick(line, Qt::LeftButton, {}, line->rect().center());
        line->selectAll();
        QTest::keyClicks(line, QString::fromStdString(text));
        return true;
    };
}

// The next message the form asks gets this answer, as the clerk gives it.
Step Answer(std::string answer) {
    return [=] {
        gAnswer = answer;
        return true;
    };
}

// Leaves the focused field of the form's window with Tab.
Step Tab(std::string form) {
    return [=] {
        FormWindow* w = WindowOf(form);
        QWidget* focus = QApplication::focusWidget();
        if (!w || OpenMessage() || !focus || focus->window() != w) return false;
        QTest::keyClick(focus, Qt::Key_Tab);
        return true;
    };
}

// Waits until a grid shows a row with that text in one of its cells.
Step Shows(std::string form, std::string grid, std::string text) {
    return [=] {
        QTableWidget* g = nullptr;
        return CellWith(form, grid, text, g).isValid();
    };
}

// Brings a page to the front by a click on its tab, once its page control shows, and waits until the form's
// view has it in front (a click lost on the way is made again after a few seconds).
Step Page(std::string form, std::string pages, std::string caption) {
    auto clicked = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [=] {
        FormWindow* w = WindowOf(form);
        auto* tabs = w ? qobject_cast<QTabWidget*>(w->WidgetOf(pages)) : nullptr;
        if (!tabs || !tabs->isVisible() || OpenMessage()) return false;
        const ControlView* c = ControlOf(w->View(), pages);
        const bool front = c && c->active_page >= 0 && static_cast<size_t>(c->active_page) < c->pages.size() &&
                           QString::fromStdString(c->pages[static_cast<size_t>(c->active_page)]).remove('&') ==
                               QString::fromStdString(caption) &&
                           tabs->tabText(tabs->currentIndex()).remove('&').toStdString() == caption;
        if (front) return true;
        const auto now = std::chrono::steady_clock::now();
        if (*clicked && now - **clicked < std::chrono::seconds(3)) return false;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove('&').toStdString() == caption) {
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                *clicked = now;
                break;
            }
        return false;
    };
}

// Closes the form's window, as its close button does, once it shows.
Step Close(std::string form) {
    return [=] {
        FormWindow* w = WindowOf(form);
        if (!w || OpenMessage()) return false;
        w->close();
        return true;
    };
}

// Waits until the form's window has gone.
Step Gone(std::string form) {
    return [=] { return WindowOf(form) == nullptr; };
}

// A form of a module and the way to it from the module's first window.
struct Route {
    const char* shot;          // the screenshots' name
    const char* form;          // the form checked
    std::vector<Step> before;  // to the form
    std::vector<Step> after;   // back out, so the command ends
    // Tab stops that the form's own Tab takes the focus past, as the form does on any presenter (a finding
    // about the form, not the window).
    std::set<std::string> skipped = {};
};

// Runs erp-host on the offscreen desktop with a 1366x768 screen and takes the steps from a timer inside its
// loop; how far it came goes to taken.
int RunSteps(const std::vector<std::string>& args, const std::vector<Step>& steps, size_t& taken, std::string& err) {
    // The screen's file is this process's own: checks run side by side would otherwise read one another's
    // half-written file.
    const auto config =
        std::filesystem::temp_directory_path() / ("form-check-screen-" + std::to_string(getpid()) + ".json");
    std::ofstream(config) << R"({"screens": [{"name": "check", "x": 0, "y": 0, "width": )" << kScreenWidth
                          << R"(, "height": )" << kScreenHeight << R"(, "logicalDpi": 96}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    static int argc = 1;
    static char name[] = "host_desktop_form_check";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    std::filesystem::remove(config);
    taken = 0;
    QTimer driver;
    auto progressed = std::chrono::steady_clock::now();
    int progress = gProgress;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // A message the form asks on the way (a check on leaving a field, "save the changes?") is answered as
        // a clerk looking at the forms would: not saving, else acknowledging.
        if (QMessageBox* m = OpenMessage()) {
            std::vector<std::string> answers = {"Não", "OK", "Cancelar"};
            if (!gAnswer.empty()) answers = {std::exchange(gAnswer, {})};
            for (const std::string& answer : answers)
                for (QAbstractButton* b : m->buttons())
                    if (b->text().remove('&').toStdString() == answer) {
                        std::cerr << "form check: answered " << answer << " to \"" << m->text().toStdString() << "\""
                                  << std::endl;
                        b->click();
                        ++gProgress;
                        return;
                    }
        }
        if (taken < steps.size() && steps[taken]()) ++taken;
        if (progress != gProgress + static_cast<int>(taken)) {
            progress = gProgress + static_cast<int>(taken);
            progressed = std::chrono::steady_clock::now();
        }
        // A step that waits for a minute will not come: say where, and what is on screen, and stop, as a
        // window left waiting for the user would keep the host waiting for ever.
        if (std::chrono::steady_clock::now() - progressed < std::chrono::seconds(60)) return;
        std::cerr << "form check: stuck at step " << taken << " of " << steps.size() << "; on screen:";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                std::cerr << " [" << w->objectName().toStdString() << " \"" << w->windowTitle().toStdString() << "\""
                          << (qobject_cast<QMessageBox*>(w) ? " " + static_cast<QMessageBox*>(w)->text().toStdString()
                                                            : std::string())
                          << "]";
        std::cerr << std::endl;
        std::_Exit(1);
    });
    driver.start(50);
    std::ostringstream out, errors;
    std::istringstream in;
    std::vector<std::string> command = {"--presenter", "desktop"};
    command.insert(command.end(), args.begin(), args.end());
    const int status = host::RunHost(command, in, out, errors);
    driver.stop();
    // The last window's close may end the host before the timer sees it gone: the steps that wait for it
    // hold now.
    while (taken < steps.size() && steps[taken]()) ++taken;
    err = errors.str();
    return status;
}

void CheckRoutes(const std::vector<std::string>& command, const std::vector<Route>& routes) {
    std::vector<std::string> faults;
    std::vector<Step> steps;
    std::vector<std::unique_ptr<FormCheck>> checks;
    for (const Route& r : routes) {
        steps.insert(steps.end(), r.before.begin(), r.before.end());
        checks.push_back(std::make_unique<FormCheck>(r.form, r.shot, r.skipped, faults));
        FormCheck* check = checks.back().get();
        steps.push_back([check] { return (*check)(); });
        steps.insert(steps.end(), r.after.begin(), r.after.end());
    }
    size_t taken = 0;
    std::string err;
    const int status = RunSteps(command, steps, taken, err);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(taken, steps.size()) << "stopped at step " << taken << "\n" << err;
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace

// The product registry: its list, its listing in the report viewer, and the detail with every page in front
// in turn.
TEST(FormCheck, ProductRegistry) {
    CheckRoutes({"open", "produtos"},
                {
                    {"product-list", "F_Produtos", {}, {}},
                    {"report-viewer",
                     "F_Preview",
                     {Click("F_Produtos", "B_Print")},
                     {Click("F_Preview", "B_Sair"), Gone("F_Preview")}},
                    {"product-detail",
                     "F_ProdutosDetalhe",
                     {ChooseRow("F_Produtos", "grdMaterial", 0), Click("F_Produtos", "B_Altera")},
                     {Close("F_ProdutosDetalhe"), Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
                });
}

// The technical-sheet report from the product detail's "Insumos" page, and its preview.
TEST(FormCheck, TechnicalSheetReport) {
    CheckRoutes(
        {"open", "produtos"},
        {
            {"technical-sheet",
             "F_RFichaTecnica",
             {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera"),
              Page("F_ProdutosDetalhe", "PageControl2", "Ficha Técnica"),
              Page("F_ProdutosDetalhe", "pgFichaTecnica", "Insumos"),
              Click("F_ProdutosDetalhe", "B_ImprimirFichaTecnica")},
             {}},
            {"technical-sheet-preview",
             "F_Preview",
             {Click("F_RFichaTecnica", "B_Visualiza")},
             {Click("F_Preview", "B_Sair"), Gone("F_Preview"), Close("F_RFichaTecnica"), Gone("F_RFichaTecnica"),
              Close("F_ProdutosDetalhe"), Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
        });
}

// The receipt order: its list, the programmed-item dialog over supplier 100's open order, and the detail of the
// file-receiving supplier's open order with every page.
TEST(FormCheck, ReceiptOrder) {
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"receipt-order-list", "F_OrdemRecebimento", {}, {}},
                    {"receipt-order-programmed-item",
                     "F_OrdemRecebimentoDetalheItemProgramado",
                     {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "1001"),
                      Click("F_OrdemRecebimento", "B_Altera"),
                      Click("F_OrdemRecebimentoDetalhe", "Btn_AdicionaItensProgramados")},
                     {Close("F_OrdemRecebimentoDetalheItemProgramado"), Gone("F_OrdemRecebimentoDetalheItemProgramado"),
                      Close("F_OrdemRecebimentoDetalhe"), Gone("F_OrdemRecebimentoDetalhe")}},
                    {"receipt-order-detail",
                     "F_OrdemRecebimentoDetalhe",
                     {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "2002"),
                      Click("F_OrdemRecebimento", "B_Altera")},
                     {Close("F_OrdemRecebimentoDetalhe"), Gone("F_OrdemRecebimentoDetalhe"),
                      Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")},
                     {"rgFormaEntrada"}},
                });
}

// The receipt order's traceability: the record dialog of a finished-product record, over supplier 100's open
// order once it uses traceability.
TEST(FormCheck, ReceiptOrderTraceability) {
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"receipt-order-traceability-record",
                     "F_OrdemRecebimentoDetalheRastreabilidadeAbate",
                     {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "1001"),
                      Click("F_OrdemRecebimento", "B_Altera"),
                      Page("F_OrdemRecebimentoDetalhe", "PageControl1", "Rastreabilidade"),
                      Click("F_OrdemRecebimentoDetalhe", "ChkUtilizaRastreabilidade"),
                      Click("F_OrdemRecebimentoDetalhe", "Btn_AdicionaRastreabilidade")},
                     {Close("F_OrdemRecebimentoDetalheRastreabilidadeAbate"),
                      Gone("F_OrdemRecebimentoDetalheRastreabilidadeAbate"), Close("F_OrdemRecebimentoDetalhe"),
                      Gone("F_OrdemRecebimentoDetalhe"), Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")}},
                });
}

// The block reason dialog and the copy dialog from the product list.
TEST(FormCheck, ProductBlockAndCopy) {
    CheckRoutes({"open", "produtos"},
                {
                    {"product-block-reason",
                     "F_Motivo_Bloqueio",
                     {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "b_bloquear")},
                     {Close("F_Motivo_Bloqueio"), Gone("F_Motivo_Bloqueio")}},
                    {"product-copy",
                     "F_ProdutosCopiar",
                     {Click("F_Produtos", "btnCopiar")},
                     {Close("F_ProdutosCopiar"), Gone("F_ProdutosCopiar"), Close("F_Produtos"), Gone("F_Produtos")}},
                });
}

// The product detail's stock dialogs: addressing, unit conversion and supplier code, each over the detail.
TEST(FormCheck, ProductStockDialogs) {
    CheckRoutes(
        {"open", "produtos"},
        {
            {"product-addressing",
             "F_ProdutosDetalheEnderecamento",
             {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera"),
              Page("F_ProdutosDetalhe", "pgEstoque", "Estoque"), Click("F_ProdutosDetalhe", "btnAdicionaAlmoxarifado")},
             {Close("F_ProdutosDetalheEnderecamento"), Gone("F_ProdutosDetalheEnderecamento")}},
            {"product-unit-conversion",
             "F_ProdutosDetalheConversaoUnidade",
             {Page("F_ProdutosDetalhe", "pgEstoque", "Conversão Unidades"),
              Click("F_ProdutosDetalhe", "btnAdicionaConversaoUnidades")},
             {Close("F_ProdutosDetalheConversaoUnidade"), Gone("F_ProdutosDetalheConversaoUnidade")}},
            {"product-supplier-code",
             "F_ProdutosDetalheFornecimento",
             {Page("F_ProdutosDetalhe", "pgEstoque", "Compra"),
              Click("F_ProdutosDetalhe", "btnAdicionaMaterialFornecedor")},
             {Close("F_ProdutosDetalheFornecimento"), Gone("F_ProdutosDetalheFornecimento"), Close("F_ProdutosDetalhe"),
              Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
        });
}

// The technical sheet's item tree on the product detail's "Insumos" page, and the item dialog over it.
TEST(FormCheck, TechnicalSheetTree) {
    CheckRoutes(
        {"open", "produtos"},
        {
            {"technical-sheet-tree",
             "F_ProdutosDetalhe",
             {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera")},
             {}},
            {"technical-sheet-item",
             "F_FichaTecnicaDetalheItem",
             {Page("F_ProdutosDetalhe", "PageControl2", "Ficha Técnica"),
              Page("F_ProdutosDetalhe", "pgFichaTecnica", "Insumos"), Click("F_ProdutosDetalhe", "btnAddFichaTecnica")},
             {Close("F_FichaTecnicaDetalheItem"), Gone("F_FichaTecnicaDetalheItem"), Close("F_ProdutosDetalhe"),
              Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
        });
}

// The demo's return order: its return sheet (the batch's look-ups and the items with their entry forms),
// the entry-form dialog from the return sheet, the generation dialog from the return's report, and the
// pre-receipt sheet in the report viewer.
TEST(FormCheck, ReceiptOrderReturn) {
    const auto detalhe = [] {
        return std::vector<Step>{
            ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "Supermercado Boa Compra Ltda"),
            Click("F_OrdemRecebimento", "B_Altera")};
    };
    const auto com = [](std::vector<Step> a, std::vector<Step> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"receipt-order-return", "F_OrdemRecebimentoDetalhe", detalhe(), {}, {"rgFormaEntrada"}},
                    {"receipt-order-return-other",
                     "F_OrdemRecebimentoDetalhe",
                     {Page("F_OrdemRecebimentoDetalhe", "pgDevolucao", "Outras Informações")},
                     {Page("F_OrdemRecebimentoDetalhe", "pgDevolucao", "Itens Devolução")},
                     {"rgFormaEntrada"}},
                    {"receipt-order-entry-form",
                     "F_OrdemRecebimentoDetalheFormaEntrada",
                     {Click("F_OrdemRecebimentoDetalhe", "Btn_AdicionaItensNaoProgramadosDev")},
                     {Close("F_OrdemRecebimentoDetalheFormaEntrada"), Gone("F_OrdemRecebimentoDetalheFormaEntrada")}},
                    {"receipt-order-generate",
                     "F_OrdemRecebimentoDetalheGerarItens",
                     {Click("F_OrdemRecebimentoDetalhe", "btnImportarItensDev")},
                     {Close("F_OrdemRecebimentoDetalheGerarItens"), Gone("F_OrdemRecebimentoDetalheGerarItens")}},
                    {"receipt-order-pre-receipt",
                     "F_Preview",
                     {Click("F_OrdemRecebimentoDetalhe", "B_PreRecebimento")},
                     com({Click("F_Preview", "B_Sair"), Gone("F_Preview")},
                         {Close("F_OrdemRecebimentoDetalhe"), Gone("F_OrdemRecebimentoDetalhe"),
                          Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")})},
                });
}

// The product detail's child-row dialogs: a GTIN, a description in another language, a composition line and a
// certificate share, each over the detail of product 4001.
TEST(FormCheck, ProductChildDialogs) {
    CheckRoutes(
        {"open", "produtos"},
        {
            {"product-gtin",
             "F_ProdutosDetalheGuiaEan13",
             {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera"),
              Page("F_ProdutosDetalhe", "PageControl2", "Comercial"),
              Page("F_ProdutosDetalhe", "pgProdutosComercial", "GTIN"), Click("F_ProdutosDetalhe", "btnAddGtin")},
             {Close("F_ProdutosDetalheGuiaEan13"), Gone("F_ProdutosDetalheGuiaEan13")}},
            {"product-description",
             "F_ProdutosDetalheDescricao",
             {Page("F_ProdutosDetalhe", "PageControl2", "Ficha Técnica"),
              Page("F_ProdutosDetalhe", "pgFichaTecnica", "Idiomas"),
              Click("F_ProdutosDetalhe", "B_AdicionaDescricao")},
             {Close("F_ProdutosDetalheDescricao"), Gone("F_ProdutosDetalheDescricao")}},
            {"product-composition-line",
             "F_ProdutosDetalheComposicaoProduto",
             {Page("F_ProdutosDetalhe", "PageControl2", "Comercial"),
              Page("F_ProdutosDetalhe", "pgProdutosComercial", "Composição"),
              Click("F_ProdutosDetalhe", "b_add_composicao")},
             {Close("F_ProdutosDetalheComposicaoProduto"), Gone("F_ProdutosDetalheComposicaoProduto")}},
            {"product-certificate-share",
             "F_ProdutosDetalheComposicaoCertificado",
             {Page("F_ProdutosDetalhe", "PageControl2", "Fiscal"),
              Page("F_ProdutosDetalhe", "PageControl1", "Certificado e Guia de Trânsito"),
              Click("F_ProdutosDetalhe", "btnAddCertificado")},
             {Close("F_ProdutosDetalheComposicaoCertificado"), Gone("F_ProdutosDetalheComposicaoCertificado"),
              Close("F_ProdutosDetalhe"), Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
        });
}

// The product detail's nutrition line and label registration dialogs, over the detail of product 4001.
TEST(FormCheck, ProductNutritionAndLabelDialogs) {
    CheckRoutes({"open", "produtos"},
                {
                    {"product-nutrition-line",
                     "F_ProdutosDetalheTabelaNutricional",
                     {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera"),
                      Page("F_ProdutosDetalhe", "PageControl2", "Ficha Técnica"),
                      Page("F_ProdutosDetalhe", "pgFichaTecnica", "Tabela Nutricional"),
                      Click("F_ProdutosDetalhe", "b_adiciona_tabela")},
                     {Close("F_ProdutosDetalheTabelaNutricional"), Gone("F_ProdutosDetalheTabelaNutricional")}},
                    {"product-label-registration",
                     "F_ProdutosDetalhe_Rotulo",
                     {Page("F_ProdutosDetalhe", "pgFichaTecnica", "Geral"),
                      Page("F_ProdutosDetalhe", "pgMovimentacao", "Registro Rótulo"),
                      Click("F_ProdutosDetalhe", "pbtNovoRotulo")},
                     {Close("F_ProdutosDetalhe_Rotulo"), Gone("F_ProdutosDetalhe_Rotulo"), Close("F_ProdutosDetalhe"),
                      Gone("F_ProdutosDetalhe"), Close("F_Produtos"), Gone("F_Produtos")}},
                });
}

// The supplier-file import of the file-receiving supplier's open order, from its "Consistência Leitura" page.
TEST(FormCheck, ReceiptOrderImport) {
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"receipt-order-import",
                     "F_OrdemRecebimentoImportarProdutoDetalhe",
                     {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "2002"),
                      Click("F_OrdemRecebimento", "B_Altera"),
                      Page("F_OrdemRecebimentoDetalhe", "PageControl1", "Consistência Leitura"),
                      Click("F_OrdemRecebimentoDetalhe", "btn_importar")},
                     {Close("F_OrdemRecebimentoImportarProdutoDetalhe"),
                      Gone("F_OrdemRecebimentoImportarProdutoDetalhe"), Close("F_OrdemRecebimentoDetalhe"),
                      Gone("F_OrdemRecebimentoDetalhe"), Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")}},
                });
}

// The file-receiving supplier's open order, and a programmed item added to it on the desktop as a clerk adds
// it: the product and destination typed, each field left with Tab, the item saved.
std::vector<Step> ProgrammedItemAdded() {
    const std::string item = "F_OrdemRecebimentoDetalheItemProgramado";
    return {
        ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "2002"),
        Click("F_OrdemRecebimento", "B_Altera"),
        Click("F_OrdemRecebimentoDetalhe", "Btn_AdicionaItensProgramados"),
        Type(item, "DBEdt_CodigoProduto", "1001"),
        Tab(item),
        Type(item, "DBEdt_Destino", "1"),
        Tab(item),
        Click(item, "B_Grava"),
        Gone(item),
        Shows("F_OrdemRecebimentoDetalhe", "cxGridItensProgramados", "PICANHA BOVINA"),
    };
}

// The item stays with the order once the order is saved.
TEST(FormCheck, AProgrammedItemIsAddedOnTheDesktop) {
    std::vector<Step> steps = ProgrammedItemAdded();
    for (Step s : {Click("F_OrdemRecebimentoDetalhe", "B_Grava"), Gone("F_OrdemRecebimentoDetalhe"),
                   Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")})
        steps.push_back(std::move(s));
    size_t taken = 0;
    std::string err;
    EXPECT_EQ(RunSteps({"open", "ordem-recebimento"}, steps, taken, err), 0) << err;
    EXPECT_EQ(taken, steps.size()) << "stopped at step " << taken << "\n" << err;
    EXPECT_EQ(err.find("answered"), std::string::npos) << "no message on the way: " << err;
}

// The pallet dialog over the order with its programmed item.
TEST(FormCheck, ReceiptOrderPallets) {
    std::vector<Step> before = ProgrammedItemAdded();
    before.push_back(Click("F_OrdemRecebimentoDetalhe", "btnGerarPallets"));
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"receipt-order-pallets",
                     "F_OrdemRecebimentoDetalhePallet",
                     before,
                     {Close("F_OrdemRecebimentoDetalhePallet"), Gone("F_OrdemRecebimentoDetalhePallet"),
                      Close("F_OrdemRecebimentoDetalhe"), Gone("F_OrdemRecebimentoDetalhe"),
                      Close("F_OrdemRecebimento"), Gone("F_OrdemRecebimento")}},
                });
}

// The reading-consistency dialog of supplier 100's open order once its supplier's file is imported into it.
TEST(FormCheck, ReceiptOrderConsistencyDialog) {
    const std::string import = "F_OrdemRecebimentoImportarProdutoDetalhe";
    const std::string file = std::string(std::getenv("ERP_SOURCE_DIR")) + "/host/demo/fornecedor_218.txt";
    CheckRoutes(
        {"open", "ordem-recebimento"},
        {
            {"receipt-order-consistency",
             "F_OrdemRecebimentoDetalheConsistenciaItem",
             {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "1001"),
              Click("F_OrdemRecebimento", "B_Altera"),
              Page("F_OrdemRecebimentoDetalhe", "PageControl1", "Consistência Leitura"),
              Click("F_OrdemRecebimentoDetalhe", "btn_importar"), Type(import, "edtCaminhoArquivo", file),
              Answer("Sim"), Click(import, "btnAdicionaArquivo"), Click(import, "B_Importar"), Click(import, "B_Sair"),
              Gone(import), Shows("F_OrdemRecebimentoDetalhe", "cxGridConsistenciaLeitura", "901"),
              ChooseRow("F_OrdemRecebimentoDetalhe", "cxGridConsistenciaLeitura", 0),
              Click("F_OrdemRecebimentoDetalhe", "btnDetalhesConsistenciaLeitura")},
             {Close("F_OrdemRecebimentoDetalheConsistenciaItem"), Gone("F_OrdemRecebimentoDetalheConsistenciaItem"),
              Close("F_OrdemRecebimentoDetalhe"), Gone("F_OrdemRecebimentoDetalhe"), Close("F_OrdemRecebimento"),
              Gone("F_OrdemRecebimento")}},
        });
}

namespace {

// A database of the check's own, made by erp-host init in the test's folder, with the rows a route needs
// added by the schema owner before the host opens it.
std::string CheckDatabase(const std::string& name, const std::vector<std::string>& rows) {
    const std::filesystem::path folder = std::filesystem::current_path() / ("form-check-db-" + name);
    std::filesystem::remove_all(folder);
    setenv("KORVA_PASSWORD", "form-check", 1);
    setenv("KORVA_ROLE_PASSWORD", "form-check-role", 1);
    std::ostringstream out, err;
    std::istringstream in;
    if (host::RunHost({"init", "--db", folder.string()}, in, out, err) != 0) {
        ADD_FAILURE() << "init: " << err.str();
        return folder.string();
    }
    auto db = dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig());
    auto owner = db->ConnectOwner();
    for (const std::string& sql : rows) owner->Execute(sql);
    owner->Execute("COMMIT");
    return folder.string();
}

// Clicks into a field, as a clerk does, and presses a key there once the form has the focus in it.
Step KeyIn(std::string form, std::string control, Qt::Key key) {
    auto clicked = std::make_shared<bool>(false);
    return [=] {
        FormWindow* w = WindowOf(form);
        QWidget* c = w ? w->WidgetOf(control) : nullptr;
        if (!c || !c->isVisible() || !c->isEnabled() || OpenMessage()) return false;
        // The offscreen platform has no window manager to make the window under a closed dialog active
        // again, and a click focuses nothing in an inactive window.
        if (QApplication::activeWindow() != c->window()) {
            c->window()->activateWindow();
            return false;
        }
        if (!*clicked) {
            QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
            *clicked = true;
            return false;
        }
        if (w->View().focused != control || !c->hasFocus()) return false;
        QTest::keyClick(c, key);
        return true;
    };
}

std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The detail of an order, by its document, with its reading-consistency page in front.
std::vector<Step> ReadingPage(const std::string& documento) {
    return {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", documento),
            Click("F_OrdemRecebimento", "B_Altera"),
            Page("F_OrdemRecebimentoDetalhe", "PageControl1", "Consistência Leitura")};
}

// Closes the windows of the forms given, the front one first, each once it has gone.
std::vector<Step> CloseAll(const std::vector<std::string>& forms) {
    std::vector<Step> steps;
    for (const std::string& f : forms) {
        steps.push_back(Close(f));
        steps.push_back(Gone(f));
    }
    return steps;
}

}  // namespace

// The family editor: it opens over the product detail when the family typed there lacks a default a new product
// takes over (the demo's family 20 has no brand); and the error dialog, when the database refuses the family's
// lead time as too long for its column.
TEST(FormCheck, ProductFamilyEditor) {
    const std::string familia = "F_Familia_Detalhe";
    CheckRoutes({"open", "produtos"},
                {
                    {"product-family",
                     "F_Familia_Detalhe",
                     {ChooseRowWith("F_Produtos", "grdMaterial", "4001"), Click("F_Produtos", "B_Altera"),
                      Type("F_ProdutosDetalhe", "edtFamilia", "20"), Tab("F_ProdutosDetalhe")},
                     {}},
                    {"error",
                     "F_Erro",
                     {Type(familia, "DBEdit1", "1"), Tab(familia), Type(familia, "DBEdit10", "1234567"), Tab(familia),
                      Click(familia, "B_Grava")},
                     Then({Click("F_Erro", "SpeedButton1"), Gone("F_Erro")},
                          CloseAll({familia, "F_ProdutosDetalhe", "F_Produtos"}))},
                });
}

// The supplier file's layout as the clerk reaches it: its description in the report viewer, from the order's
// layout button and from the import's "Layout". The layout list, its editor and copy form and the import list
// are opened by no window of erp-host.
TEST(FormCheck, SupplierFileLayoutDescription) {
    const std::string import = "F_OrdemRecebimentoImportarProdutoDetalhe";
    CheckRoutes({"open", "ordem-recebimento"},
                {
                    {"supplier-file-layout",
                     "F_Preview",
                     Then(ReadingPage("2002"), {Click("F_OrdemRecebimentoDetalhe", "btn_layoutExp")}),
                     {Click("F_Preview", "B_Sair"), Gone("F_Preview")}},
                    {"supplier-file-import-layout",
                     "F_Preview",
                     {Click("F_OrdemRecebimentoDetalhe", "btn_importar"), Click(import, "B_Layout")},
                     Then({Click("F_Preview", "B_Sair"), Gone("F_Preview")},
                          CloseAll({import, "F_OrdemRecebimentoDetalhe", "F_OrdemRecebimento"}))},
                });
}

// The search dialogs of the product detail's look-up buttons (a list, and one searched by a typed word) and
// the filter dialog of the receipt-order list.
TEST(FormCheck, SearchDialogs) {
    CheckRoutes({"open", "produtos"}, {
                                          {"search",
                                           "F_PesquisaGlobal",
                                           {ChooseRowWith("F_Produtos", "grdMaterial", "4001"),
                                            Click("F_Produtos", "B_Altera"), Click("F_ProdutosDetalhe", "b_familia")},
                                           CloseAll({"F_PesquisaGlobal"})},
                                          {"search-word",
                                           "F_PesquisaGlobal",
                                           {Click("F_ProdutosDetalhe", "b_marca")},
                                           CloseAll({"F_PesquisaGlobal", "F_ProdutosDetalhe", "F_Produtos"})},
                                      });
}

TEST(FormCheck, FilterDialog) {
    CheckRoutes({"open", "ordem-recebimento"}, {
                                                   {"filter",
                                                    "F_FiltroGlobal2",
                                                    {Click("F_OrdemRecebimento", "B_Filtro")},
                                                    CloseAll({"F_FiltroGlobal2", "F_OrdemRecebimento"})},
                                               });
}

// The closing dialog of supplier 100's open order with two boxes of its programmed item received, its bottom
// panel's totals over them.
TEST(FormCheck, ReceiptOrderClosingDialog) {
    const std::string ordem =
        "(SELECT ID_RECEPCAO_PRODUTO FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE NUMERO_NOTA_ENTRADA = 1001)";
    const std::string db = CheckDatabase(
        "closing",
        {"INSERT INTO KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO (ID_RECEPCAO_ITEM_PROGRAMADO, ID_RECEPCAO_PRODUTO, "
         "SEQUENCIAL_PRODUTO, FORMA_ENTRADA, ID_DESTINO_RECEPCAO_PRODUTO, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO, "
         "QUANTIDADE_PROGRAMADA) VALUES (9001, " +
             ordem + ", 1001, 'L', 1, 3, 60, 1, 3)",
         "INSERT INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, "
         "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO, FORMA_ENTRADA, "
         "ID_DESTINO_RECEPCAO_PRODUTO) VALUES (9001, " +
             ordem + ", 1001, '000901', 1, 20.5, 1, 'L', 1)",
         "INSERT INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, ID_RECEPCAO_PRODUTO, "
         "SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE, PESO, CODIGO_ALMOXARIFADO, FORMA_ENTRADA, "
         "ID_DESTINO_RECEPCAO_PRODUTO) VALUES (9002, " +
             ordem + ", 1001, '000902', 1, 19.5, 1, 'L', 1)"});
    CheckRoutes(
        {"--db", db, "open", "ordem-recebimento"},
        {
            {"receipt-order-closing",
             "F_OrdemRecebimentoDetalheFechamentoItem",
             {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "1001"),
              Click("F_OrdemRecebimento", "B_Altera"), Page("F_OrdemRecebimentoDetalhe", "PageControl1", "Fechamento"),
              ChooseRowWith("F_OrdemRecebimentoDetalhe", "cxGridFechamento", "PICANHA BOVINA"),
              Click("F_OrdemRecebimentoDetalhe", "Btn_DetalheRecepcao")},
             CloseAll({"F_OrdemRecebimentoDetalheFechamentoItem", "F_OrdemRecebimentoDetalhe", "F_OrdemRecebimento"})},
        });
}

// The return panel's look-ups on the demo return order's return sheet: the occurrence report's by F3 in its
// field, and the driver's by its search button on "Outras Informações".
TEST(FormCheck, ReceiptOrderReturnLookUps) {
    const std::string detalhe = "F_OrdemRecebimentoDetalhe";
    CheckRoutes(
        {"open", "ordem-recebimento"},
        {
            {"receipt-order-return-report-search",
             "F_PesquisaGlobal5",
             {ChooseRowWith("F_OrdemRecebimento", "Grd_OrdemRecebimento", "Supermercado Boa Compra Ltda"),
              Click("F_OrdemRecebimento", "B_Altera"), KeyIn(detalhe, "edtDevolucaoBO", Qt::Key_F3)},
             CloseAll({"F_PesquisaGlobal5"})},
            {"receipt-order-return-driver-search",
             "F_PesquisaGlobal5",
             {Page(detalhe, "pgDevolucao", "Outras Informações"), KeyIn(detalhe, "edtDevolucaoMotorista", Qt::Key_F3)},
             CloseAll({"F_PesquisaGlobal5", detalhe, "F_OrdemRecebimento"})},
        });
}
