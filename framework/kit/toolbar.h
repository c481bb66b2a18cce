#pragma once

#include <initializer_list>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/translation.h"

// What the base forms' toolbars share.
namespace kit {

// The toolbar frame: the white panel (Panel_ToolBar) on parent with the given alignment, its 5-pixel top
// strip (Panel_TopToolBar) and the toolbar showing captions (ToolBar1).
struct ToolbarFrame {
    TPanel* Panel_ToolBar = nullptr;
    TPanel* Panel_TopToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
};
// A white panel without bevel.
TPanel* WhitePanel(TComponent& form, const char* name, TWinControl* parent, TAlign align);
ToolbarFrame BuildToolbarFrame(TComponent& form, TWinControl* parent, TAlign align);
// The line under the toolbar (Bevel_Panel).
TBevel* BuildBevel(TComponent& form, TPanel* panel);
// A toolbar button with its caption and, when given, its hint.
TSpeedButton* ToolbarButton(TComponent& form, TToolBar* bar, const char* name, const char* caption,
                            const char* hint = nullptr);
// A button of the list forms' flat toolbar: bold navy caption over the glyph.
TSpeedButton* ListButton(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint);
// A menu item with its caption and shortcut ("" for none).
TMenuItem* MenuItem(TComponent& form, TMenu* menu, const char* name, const char* caption, const char* shortcut);
// Lines a toolbar's buttons up in the order given, as setting their positions one after the other does; a
// button not named keeps its place before them.
void LineUp(TToolBar& bar, std::initializer_list<TControl*> order);
// Links a form's translation store to the library's dispatcher, when there is one.
void LinkTranslations(TsiLang* store, TsiLangDispatcher* dispatcher);

// A dialog's toolbar: the frame 37 pixels high, its OK and Cancel buttons bound to their handlers, and
// the line under it. The buttons' member and handler names are each dialog's own.
template <class Form>
void BuildDialogToolbar(Form& f, TSpeedButton* Form::*ok, const char* ok_name, void (Form::*ok_click)(TObject*),
                        TSpeedButton* Form::*cancel, const char* cancel_name, void (Form::*cancel_click)(TObject*)) {
    auto frame = BuildToolbarFrame(f, &f, alTop);
    f.Panel_ToolBar = frame.Panel_ToolBar;
    f.Panel_ToolBar->Height = 37;
    f.Panel_TopToolBar = frame.Panel_TopToolBar;
    f.ToolBar1 = frame.ToolBar1;
    f.*ok = ToolbarButton(f, f.ToolBar1, ok_name, "&OK");
    (f.*ok)->OnClick = [&f, ok_click](TObject* s) { (f.*ok_click)(s); };
    f.*cancel = ToolbarButton(f, f.ToolBar1, cancel_name, "&Cancela");
    (f.*cancel)->OnClick = [&f, cancel_click](TObject* s) { (f.*cancel_click)(s); };
    f.Bevel_Panel = BuildBevel(f, f.Panel_ToolBar);
}

// How the Enter key moves on in the framework's forms. Enter is swallowed and the focus goes to the next
// control in tab order; in a TDBGrid it selects the next column (after the last, the first) and goes on to
// the grid. With memos_take_enter a memo keeps the key for its line break. With lenient, nothing happens
// while the form has no active control and a failure to move the focus is ignored.
struct EnterRule {
    bool memos_take_enter = true;
    bool lenient = false;
};
void EnterMovesFocus(TCustomForm& form, char32_t& Key, EnterRule rule = {});

}  // namespace kit
