#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/presenter.h"

// What a person does inside a form: the acts a presenter hands back (hostapi::UserAct), carried out on the
// library's side by the control's name.
// A step that a person could not take (no such control, a disabled or hidden one, an item that is not
// in the list) raises vcl::ScriptFailure naming the form and the control; exceptions of the form's own
// handlers propagate as they are.
namespace vcl {

// A grid-like control whose rows the user can choose (0 is the first row).
// A control where the user chooses several rows at once (a grid whose view takes several).
class RowsChooser {
public:
    virtual ~RowsChooser() = default;
    virtual void UserChooseRows(const std::vector<int>& rows) = 0;
};

class RowChooser {
public:
    virtual ~RowChooser() = default;
    virtual void UserChooseRow(int row) = 0;
};

// A grid or grid view whose column titles the user can click.
class TitleClicker {
public:
    virtual ~TitleClicker() = default;
    // The column by field name or caption.
    virtual void UserClickTitle(std::string_view column) = 0;
};

// A grid whose cells the user clicks, types into and presses the buttons of (row from 0, the column by field
// name or caption). A cell that cannot take the act raises ScriptFailure saying why.
class CellEditor {
public:
    virtual ~CellEditor() = default;
    // The control the cells are shown in (a grid's view names its grid).
    virtual TControl* CellControl() = 0;
    virtual void UserClickCell(int row, std::string_view column) = 0;
    virtual void UserEditCell(int row, std::string_view column, std::string_view text) = 0;
    virtual void UserCellButton(int row, std::string_view column) = 0;
};

// A control with named items the user picks (a look-up list, a navigator's buttons).
class ItemChooser {
public:
    virtual ~ItemChooser() = default;
    virtual void UserChooseItem(std::string_view item) = 0;
};

// A control that scrolls what it shows within its client area (a report viewer's page): the user moves its
// bars, and the presenter tells it the client area it is given.
class Scroller {
public:
    virtual ~Scroller() = default;
    virtual void UserScroll(int vert_position, int horz_position) = 0;
    virtual void UserResize(int client_width, int client_height) = 0;
};

// The component of that name owned by the form or, below it, by one of its components.
TComponent* FindInForm(TCustomForm& form, std::string_view name);

// Clicks a control (focusing it first when it takes the focus, so the exit handler of the control being
// left runs) or a menu item.
void UserClick(TCustomForm& form, std::string_view name);
void UserDblClick(TCustomForm& form, std::string_view name);
// The pointer comes over the control, or leaves it (its OnMouseEnter, OnMouseLeave).
void UserMouseEnter(TCustomForm& form, std::string_view name);
void UserMouseLeave(TCustomForm& form, std::string_view name);
void UserFocus(TCustomForm& form, std::string_view name);
// Focuses the control and replaces its text by typing it (each character through the key-press path).
void UserType(TCustomForm& form, std::string_view name, std::string_view text);
void UserKey(TCustomForm& form, WORD key, TShiftState shift);
// Picks an item by its text: combo box, list box, radio group, page control (page caption or name), tab
// control.
void UserSelect(TCustomForm& form, std::string_view name, std::string_view item);
void UserChooseRow(TCustomForm& form, std::string_view name, int row);
// Rows written "N,M,..." (from 0); anything else is refused.
void UserChooseRows(TCustomForm& form, std::string_view name, std::string_view rows);
void UserClickTitle(TCustomForm& form, std::string_view name, std::string_view column);
// Picks a page of a page control by its caption or name.
void UserChoosePage(TCustomForm& form, std::string_view name, std::string_view page);
void UserClose(TCustomForm& form);
// Moves a scrolling control's bars; the control keeps them within its range.
void UserScroll(TCustomForm& form, std::string_view name, int vert_position, int horz_position);
// The client area a presenter gives a scrolling control (a hidden or disabled one is sized too); a size
// below one pixel is refused.
void UserResize(TCustomForm& form, std::string_view name, int client_width, int client_height);
// The cell acts on a grid (CellEditor), focusing it first as a mouse click would.
void UserClickCell(TCustomForm& form, std::string_view name, int row, std::string_view column);
void UserEditCell(TCustomForm& form, std::string_view name, int row, std::string_view column, std::string_view text);
void UserCellButton(TCustomForm& form, std::string_view name, int row, std::string_view column);
// Carries out an act that a presenter handed back, by the control's name.
void PerformAct(TCustomForm& form, const UserAct& act);

// The user's act on a shown form that is not modal, as the host's message loop hands it over (form: the
// view's handle; an act on a form not shown here, or on a modal one, whose acts come through its own loop,
// is left alone). A tolerant act refused goes back through ActRefused; exceptions of the form's handlers
// go to the application's handler, as from the message loop; the changed views are sent. Returns how many
// forms are shown here afterwards.
int PerformShownFormAct(std::uint64_t form, const UserAct& act);

}  // namespace vcl
