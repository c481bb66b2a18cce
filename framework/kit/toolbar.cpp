/*
 * Builds the controls of the forms' toolbars and holds the rules for moving the focus and ordering
 * buttons. The builders go through Make, which gets the form, a name, the parent and a set of
 * properties. BuildToolbarFrame makes the outer panel first, because the strip and the toolbar are
 * placed on it.
 */
#include "framework/kit/toolbar.h"

#include "framework/kit/builder.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/vcl/stdctrls.h"

namespace kit {

TPanel* WhitePanel(TComponent& form, const char* name, TWinControl* parent, TAlign align) {
    return Make<TPanel>(form, name, parent, {.Align = align, .Color = clWhite},
                        [](TPanel& p) { p.BevelOuter = bvNone; });
}

ToolbarFrame BuildToolbarFrame(TComponent& form, TWinControl* parent, TAlign align) {
    ToolbarFrame m;
    m.Panel_ToolBar = WhitePanel(form, "Panel_ToolBar", parent, align);
    m.Panel_TopToolBar = WhitePanel(form, "Panel_TopToolBar", m.Panel_ToolBar, alTop);
    m.Panel_TopToolBar->Height = 5;
    m.ToolBar1 = Make<TToolBar>(form, "ToolBar1", m.Panel_ToolBar, {.Color = clWhite},
                                [](TToolBar& t) { t.ShowCaptions = true; });
    return m;
}

TBevel* BuildBevel(TComponent& form, TPanel* panel) {
    return Make<TBevel>(form, "Bevel_Panel", panel, {.Align = alBottom}, [](TBevel& b) { b.Shape = bsBottomLine; });
}

TSpeedButton* ToolbarButton(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint) {
    Props props{.Caption = caption};
    // Without a hint the property keeps the default Props gives it.
    if (hint) props.Hint = hint;
    return Make<TSpeedButton>(form, name, bar, props);
}

TSpeedButton* ListButton(TComponent& form, TToolBar* bar, const char* name, const char* caption, const char* hint) {
    TSpeedButton* b = ToolbarButton(form, bar, name, caption, hint);
    b->Flat = true;
    b->Width = 65;
    b->Height = 26;
    b->Layout = blGlyphTop;
    b->Font.Style = {fsBold};
    b->Font.Color = clNavy;
    return b;
}

TMenuItem* MenuItem(TComponent& form, TMenu* menu, const char* name, const char* caption, const char* shortcut) {
    return Make<TMenuItem>(form, name, menu, {.Caption = caption, .ShortCut = shortcut});
}

void LinkTranslations(TsiLang* store, TsiLangDispatcher* dispatcher) {
    if (dispatcher) store->SetLangDispatcher(dispatcher);
}

void EnterMovesFocus(TCustomForm& form, char32_t& Key, EnterRule rule) {
    if (Key != U'\r') return;
    TWinControl* active = form.ActiveControl();
    if (rule.lenient && !active) return;
    if (auto* grid = dynamic_cast<TDBGrid*>(active)) {
        int next = grid->SelectedIndex() + 1;
        // With 3 columns, index 1 moves to 2, and index 2 gives 3, which is out of range and wraps
        // to 0.
        grid->SetSelectedIndex(next < grid->Columns.Count() ? next : 0);
        return;
    }
    // Returning before Key is cleared leaves the memo its line break.
    if (rule.memos_take_enter && dynamic_cast<TMemo*>(active)) return;
    // Cleared before the focus moves, so Enter is swallowed even when SelectNext throws.
    Key = 0;
    if (!rule.lenient) {
        form.SelectNext(active, true, true);
        return;
    }
    try {
        form.SelectNext(active, true, true);
    } catch (const Exception&) {
        // The next control could not take the focus: the key simply stays without effect.
    }
}

void LineUp(TToolBar& bar, std::initializer_list<TControl*> order) {
    for (TControl* c : order) {
        // Detaching first makes the control rejoin behind the others. With A, B and C on the bar,
        // the order {C, A} gives B, C, A.
        c->SetParent(nullptr);
        c->SetParent(&bar);
    }
}

}  // namespace kit
