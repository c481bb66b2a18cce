/*
 * Carries out on a form what a person would do there, with controls addressed by name. An act
 * arrives at PerformShownFormAct, which picks the form by its view handle, or goes straight to
 * PerformAct, which turns its kind into one call of a User function. Those functions find the
 * component, usually check that it can be reached, give it the focus where a mouse would, and then
 * call the control's own methods. Handlers that run on the way may free the control or the form,
 * so a Ref is held across such steps and tested before the next one. What a person could not do
 * ends in ScriptFailure.
 */
#include "platform/vcl/user_actions.h"

#include "platform/rtl/strutils.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

namespace vcl {

namespace {

// Looks at the owner's direct components first and then goes depth-first into each of them. If the
// form owns frames A and B, in that order, and both own an Edit1, the one in A is returned; an
// Edit1 owned directly by the form would win over both.
TComponent* FindBelow(TComponent& owner, std::string_view name) {
    if (TComponent* c = owner.FindComponent(name)) return c;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        TComponent* sub = owner.Components(i);
        if (dynamic_cast<TCustomForm*>(sub)) continue;  // another form's controls are not on this one
        if (TComponent* c = FindBelow(*sub, name)) return c;
    }
    return nullptr;
}

std::string Where(TCustomForm& form, std::string_view name) {
    return std::string(name) + " of " + form.Name();
}

// Walks from the control up through its parents, because a button on a hidden or disabled panel is
// as unreachable as if it were hidden or disabled itself. The form is left out of the walk, so its
// own Visible and Enabled do not count here.
TControl* UsableControl(TCustomForm& form, std::string_view name) {
    TComponent* c = FindInForm(form, name);
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) throw ScriptFailure(Where(form, name) + " is not a control");
    for (TControl* p = control; p && p != &form; p = p->Parent()) {
        if (!p->Visible()) throw ScriptFailure(Where(form, name) + " is hidden");
        if (!p->Enabled()) throw ScriptFailure(Where(form, name) + " is disabled");
    }
    // The walk also ends at a null parent, so a control that was never put on the form, or sits on
    // another one, gets this far and is refused here.
    if (control->ParentForm() != &form) throw ScriptFailure(Where(form, name) + " is not placed on the form");
    return control;
}

// Moves the focus only where a mouse press would: a control that is not windowed, has no TabStop
// or cannot take the focus leaves it where it was, and that is not an error.
void FocusByMouse(TControl* control) {
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w || !w->TabStop || !w->CanFocus()) return;
    // The scope must enclose SetFocus, which runs the enter and exit handlers; it ends when the
    // function returns.
    MouseFocusScope mouse;
    w->SetFocus();
}

}  // namespace

// Never returns nullptr, so callers may use the result without a test.
TComponent* FindInForm(TCustomForm& form, std::string_view name) {
    TComponent* c = FindBelow(form, name);
    if (!c) throw ScriptFailure("the form " + form.Name() + " has no component named " + std::string(name));
    return c;
}

// Runs the steps of a real click in order: focus, button down, button up, then the click itself.
// Each step can run handlers that free the control, hence the test of alive after each.
void UserClick(TCustomForm& form, std::string_view name) {
    TComponent* c = FindInForm(form, name);
    // Menu items are handled before UsableControl, which refuses anything that is not a TControl.
    // They take no focus and get no mouse events.
    if (auto* item = dynamic_cast<TMenuItem*>(c)) {
        if (!item->Enabled()) throw ScriptFailure(Where(form, name) + " is disabled");
        item->Click();
        return;
    }
    TControl* control = UsableControl(form, name);
    Ref<TControl> alive(control);
    FocusByMouse(control);
    if (!alive) return;
    if (auto* w = dynamic_cast<TWinControl*>(control); w && w->TabStop && w->CanFocus() && !w->Focused())
        return;  // the focus did not get there (an exit handler kept it), so neither does the click
    control->MouseDown(mbLeft, ssLeft, 1, 1);
    if (!alive) return;
    control->MouseUp(mbLeft, 0, 1, 1);
    if (!alive) return;
    // A click on a check box flips it, while a click on a radio button can only turn it on, so
    // these two change their state here in place of a bare Click.
    if (auto* check = dynamic_cast<TCheckBox*>(control))
        check->Toggle();
    else if (auto* radio = dynamic_cast<TRadioButton*>(control))
        radio->SetChecked(true);
    else
        control->Click();
}

// Raises DblClick alone, without the MouseDown, MouseUp and Click that UserClick goes through.
void UserDblClick(TCustomForm& form, std::string_view name) {
    TControl* control = UsableControl(form, name);
    Ref<TControl> alive(control);
    FocusByMouse(control);
    if (alive) control->DblClick();
}

void UserMouseEnter(TCustomForm& form, std::string_view name) {
    UsableControl(form, name)->MouseEnter();
}

void UserMouseLeave(TCustomForm& form, std::string_view name) {
    UsableControl(form, name)->MouseLeave();
}

// Unlike FocusByMouse, this ignores TabStop and raises a failure when the control cannot take the
// focus, because here the focus is the whole purpose of the act.
void UserFocus(TCustomForm& form, std::string_view name) {
    TControl* control = UsableControl(form, name);
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w || !w->CanFocus()) throw ScriptFailure(Where(form, name) + " cannot take the focus");
    w->SetFocus();
}

void UserType(TCustomForm& form, std::string_view name, std::string_view text) {
    TControl* control = UsableControl(form, name);
    auto* w = dynamic_cast<TWinControl*>(control);
    if (!w || !w->CanFocus()) throw ScriptFailure(Where(form, name) + " cannot take the focus");
    Ref<TWinControl> alive(w);
    // A control that already has the focus is not focused again. After SetFocus the exit handler
    // of the previous control may have kept the focus or freed this one; the typing is then
    // dropped without an error.
    if (!w->Focused()) w->SetFocus();
    if (!alive || !w->Focused()) return;
    // Selecting the old text first makes the typed characters replace it; without this they would
    // be added to it.
    if (auto* edit = dynamic_cast<TCustomEdit*>(w)) edit->SelectAll();
    w->UserType(text);
}

void UserKey(TCustomForm& form, WORD key, TShiftState shift) {
    form.SendKey(key, shift);
}

// The kind of control decides how the item is looked up, and the first matching branch wins. The
// focus moves before the item is checked, so a refused item can still have run the exit handler of
// the control that was left.
void UserSelect(TCustomForm& form, std::string_view name, std::string_view item) {
    TControl* control = UsableControl(form, name);
    Ref<TControl> alive(control);
    FocusByMouse(control);
    if (!alive) return;
    if (auto* combo = dynamic_cast<TCustomComboBox*>(control)) {
        // Only the csDropDownList style insists on a listed item; with the other styles the text
        // goes to the combo box as it is.
        if (combo->Style == csDropDownList && combo->Items.IndexOf(item) < 0)
            throw ScriptFailure("\"" + std::string(item) + "\" is not an item of " + Where(form, name));
        combo->UserSelect(item);
    } else if (auto* list = dynamic_cast<TListBox*>(control)) {
        int index = list->Items.IndexOf(item);
        if (index < 0) throw ScriptFailure("\"" + std::string(item) + "\" is not an item of " + Where(form, name));
        list->UserSelect(index);
    } else if (auto* group = dynamic_cast<TRadioGroup*>(control)) {
        int index = group->Items.IndexOf(item);
        if (index < 0) throw ScriptFailure("\"" + std::string(item) + "\" is not an item of " + Where(form, name));
        // A radio group can be enabled while one of its buttons is not, which UsableControl cannot
        // see, so the single button is checked too.
        if (!group->Buttons(index)->Enabled())
            throw ScriptFailure("the item \"" + std::string(item) + "\" of " + Where(form, name) + " is disabled");
        group->UserSelect(index);
    } else if (auto* pages = dynamic_cast<TPageControl*>(control)) {
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* p = pages->Pages(i);
            // The caption must match exactly, the name regardless of case. The first page that
            // matches either way decides: if it is not usable the act is refused, even if a later
            // page would match too.
            if (p->Caption == item || SameText(p->Name(), item)) {
                if (!p->TabVisible || !p->Enabled())
                    throw ScriptFailure("the page " + std::string(item) + " of " + Where(form, name) +
                                        " is not usable");
                pages->UserSelectPage(p);
                return;
            }
        }
        throw ScriptFailure("\"" + std::string(item) + "\" is not a page of " + Where(form, name));
    } else if (auto* tabs = dynamic_cast<TTabControl*>(control)) {
        int index = tabs->Tabs.IndexOf(item);
        if (index < 0) throw ScriptFailure("\"" + std::string(item) + "\" is not a tab of " + Where(form, name));
        tabs->UserSelectTab(index);
    } else if (auto* chooser = dynamic_cast<ItemChooser*>(control)) {
        // Other controls take part by implementing ItemChooser; whether the item exists is left to
        // them.
        chooser->UserChooseItem(item);
    } else {
        throw ScriptFailure(Where(form, name) + " has no items to choose from");
    }
}

void UserChooseRow(TCustomForm& form, std::string_view name, int row) {
    TControl* control = UsableControl(form, name);
    // The cast comes before the focus change, so a control without rows is refused before any
    // handler has run.
    auto* chooser = dynamic_cast<RowChooser*>(control);
    if (!chooser) throw ScriptFailure(Where(form, name) + " has no rows to choose");
    Ref<TControl> alive(control);
    FocusByMouse(control);
    if (alive) chooser->UserChooseRow(row);
}

// The whole list is parsed before the control is looked up, so a badly written one changes
// nothing. "0, 2" gives 0 and 2, since blanks around a number are trimmed; order and repeats are
// kept.
void UserChooseRows(TCustomForm& form, std::string_view name, std::string_view rows) {
    std::vector<int> chosen;
    // The test is <= so that an empty last part is still seen: in "1," the second round starts at
    // 2, the length of the text, finds nothing and is refused. An empty text is refused in the
    // same way.
    for (size_t start = 0; start <= rows.size();) {
        size_t comma = rows.find(',', start);
        std::string part =
            Trim(rows.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
            throw ScriptFailure("the rows of " + Where(form, name) + " are written N,M,... (from 0), not " +
                                std::string(rows));
        chosen.push_back(std::stoi(part));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    TControl* control = UsableControl(form, name);
    auto* chooser = dynamic_cast<RowsChooser*>(control);
    if (!chooser) throw ScriptFailure(Where(form, name) + " has no rows to choose");
    Ref<TControl> alive(control);
    FocusByMouse(control);
    if (alive) chooser->UserChooseRows(chosen);
}

void UserClickTitle(TCustomForm& form, std::string_view name, std::string_view column) {
    TComponent* c = FindInForm(form, name);
    auto* clicker = dynamic_cast<TitleClicker*>(c);
    if (!clicker) throw ScriptFailure(Where(form, name) + " has no column titles to click");
    // A grid view with titles need not be a control itself, so visibility and enabling are checked
    // only when it is one.
    if (dynamic_cast<TControl*>(c)) UsableControl(form, name);
    clicker->UserClickTitle(column);
}

namespace {

// The grid of that name, focused as the mouse focuses it; nullptr when the focus change freed it.
CellEditor* CellGrid(TCustomForm& form, std::string_view name) {
    auto* editor = dynamic_cast<CellEditor*>(FindInForm(form, name));
    // The name may be that of a view, which has no place on the form; the checks and the focus
    // then go to the control that shows its cells.
    if (!editor || !editor->CellControl()) throw ScriptFailure(Where(form, name) + " has no cells to edit");
    TControl* control = UsableControl(form, editor->CellControl()->Name());
    Ref<TControl> alive(control);
    FocusByMouse(control);
    return alive ? editor : nullptr;
}

}  // namespace

void UserClickCell(TCustomForm& form, std::string_view name, int row, std::string_view column) {
    // A null grid means that the focus change freed the control; the act is then dropped quietly,
    // as in the two functions below.
    if (CellEditor* grid = CellGrid(form, name)) grid->UserClickCell(row, column);
}

void UserEditCell(TCustomForm& form, std::string_view name, int row, std::string_view column, std::string_view text) {
    if (CellEditor* grid = CellGrid(form, name)) grid->UserEditCell(row, column, text);
}

void UserCellButton(TCustomForm& form, std::string_view name, int row, std::string_view column) {
    if (CellEditor* grid = CellGrid(form, name)) grid->UserCellButton(row, column);
}

void UserClose(TCustomForm& form) {
    form.Close();
}

void UserScroll(TCustomForm& form, std::string_view name, int vert_position, int horz_position) {
    auto* scroller = dynamic_cast<Scroller*>(UsableControl(form, name));
    if (!scroller) throw ScriptFailure(Where(form, name) + " does not scroll");
    scroller->UserScroll(vert_position, horz_position);
}

void UserResize(TCustomForm& form, std::string_view name, int client_width, int client_height) {
    // FindInForm is used in place of UsableControl, so the size reaches the control whatever its
    // visible or enabled state.
    auto* scroller = dynamic_cast<Scroller*>(FindInForm(form, name));
    if (!scroller) throw ScriptFailure(Where(form, name) + " does not scroll");
    if (client_width < 1 || client_height < 1)
        throw ScriptFailure("the client size of " + Where(form, name) + " must be at least 1x1, not " +
                            std::to_string(client_width) + "x" + std::to_string(client_height));
    scroller->UserResize(client_width, client_height);
}

void UserChoosePage(TCustomForm& form, std::string_view name, std::string_view page) {
    // UserSelect would also accept list boxes, combo boxes and others, so the kind is checked
    // first to keep a page act from picking an item there.
    if (!dynamic_cast<TPageControl*>(FindInForm(form, name))) throw ScriptFailure(Where(form, name) + " has no pages");
    UserSelect(form, name, page);
}

int PerformShownFormAct(std::uint64_t form, const UserAct& act) {
    TCustomForm* target = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (TCustomForm* f = Screen->Forms(i); f->Visible() && !f->Modal() && f->Handle() == form) target = f;
    if (target) {
        // The act may close and free the form, so everything after it goes through alive.
        Ref<TCustomForm> alive(target);
        try {
            PerformAct(*target, act);
        } catch (const ScriptFailure& refused) {
            // This handler must stand before the general one, which would pass refusals to the
            // application. A refusal that is not tolerated goes on to the caller, and the changed
            // views are then not sent from here.
            if (!act.tolerant) throw;
            if (alive) CurrentPresenter().ActRefused(alive->View(), refused.what());
        } catch (...) {
            Application->HandleException(alive ? static_cast<TObject*>(target) : nullptr);
        }
        // Reached after a tolerated refusal or a handled exception too, since handlers may have
        // changed views before they failed.
        SendChangedViews();
    }
    // Counted after the act, so a form it closed or opened is already reflected. Modal forms count
    // as well, and the count is made even when no target was found.
    int shown = 0;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Visible()) ++shown;
    return shown;
}

// The text field of an act serves several kinds: typed text, an item, a page, a column title or a
// list of rows. There is no default label, so a kind without a case leaves the switch and reaches
// the throw at the end.
void PerformAct(TCustomForm& form, const UserAct& act) {
    switch (act.kind) {
        case ActKind::None:
            return;
        case ActKind::Click:
            return UserClick(form, act.control);
        case ActKind::DoubleClick:
            return UserDblClick(form, act.control);
        case ActKind::Focus:
            return UserFocus(form, act.control);
        case ActKind::Type:
            return UserType(form, act.control, act.text);
        case ActKind::Key:
            return UserKey(form, act.key, act.shift);
        case ActKind::ChooseItem:
            return UserSelect(form, act.control, act.text);
        case ActKind::ChooseRow:
            return UserChooseRow(form, act.control, act.row);
        case ActKind::ChooseRows:
            return UserChooseRows(form, act.control, act.text);
        case ActKind::TitleClick:
            return UserClickTitle(form, act.control, act.text);
        case ActKind::Page:
            return UserChoosePage(form, act.control, act.text);
        case ActKind::Close:
            return UserClose(form);
        case ActKind::Scroll:
            return UserScroll(form, act.control, act.vert_position, act.horz_position);
        case ActKind::Resize:
            return UserResize(form, act.control, act.client_width, act.client_height);
        case ActKind::ClickCell:
            return UserClickCell(form, act.control, act.row, act.column);
        case ActKind::EditCell:
            return UserEditCell(form, act.control, act.row, act.column, act.text);
        case ActKind::CellButton:
            return UserCellButton(form, act.control, act.row, act.column);
        case ActKind::MouseEnter:
            return UserMouseEnter(form, act.control);
        case ActKind::MouseLeave:
            return UserMouseLeave(form, act.control);
    }
    throw ScriptFailure("an act the form " + form.Name() + " does not know");
}

}  // namespace vcl
