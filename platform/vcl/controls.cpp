/*
 * Runs the controls' parent chain, tab order, focus rules and key events, and records drawing on a
 * canvas. Each control points to its parent, and a windowed parent keeps a list of its children
 * plus a second list, in tab order, of the windowed ones. SetParent keeps both ends of that link
 * in step. The form at the top of the chain holds the focus, so hiding, disabling or removing a
 * windowed control first tells that form to let go of it.
 */
#include "platform/vcl/controls.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

// ---- TCanvas

int TCanvas::CharWidth() const {
    // About the average width of a proportional font: 8 points at 96 dpi give 5 pixels.
    int pixels = Font.Size * 96 / 72;
    // The half is rounded up: size 10 gives 13 pixels of height and a width of 7. The floor of 1
    // keeps widths positive for tiny sizes.
    return std::max(1, (pixels + 1) / 2);
}

int TCanvas::TextWidth(std::string_view text) const {
    return Length(text) * CharWidth();
}

int TCanvas::TextHeight(std::string_view) const {
    return Font.Size * 96 / 72 + 2;
}

void TCanvas::FillRect(const TRect& r) {
    FDrawn.push_back({DrawOp::Fill, r, 0, 0, {}, Brush.Color});
}

void TCanvas::FrameRect(const TRect& r) {
    FDrawn.push_back({DrawOp::Frame, r, 0, 0, {}, Pen.Color});
}

void TCanvas::TextRect(const TRect& r, int x, int y, std::string_view text) {
    FDrawn.push_back({DrawOp::Text, r, x, y, std::string(text), Font.Color});
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    // The rectangle is the measured text itself: four characters at (10, 20) in size 8 give 10,
    // 20, 30, 32.
    FDrawn.push_back(
        {DrawOp::Text, TRect{x, y, x + TextWidth(text), y + TextHeight(text)}, x, y, std::string(text), Font.Color});
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    BeginDestroy();
    if (FParent) FParent->RemoveControl(this);
}

// Detaches from the old parent before attaching to the new one, so a control is never listed under
// two parents. A null parent only detaches. Setting the same parent again returns early and so
// keeps the control's place in the tab order.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
}

void TControl::SetVisible(bool value) {
    FVisible = value;
}

void TControl::SetEnabled(bool value) {
    FEnabled = value;
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::Click() {
    vcl::Fire(OnClick, this);
}

void TControl::DblClick() {
    vcl::Fire(OnDblClick, this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    vcl::Fire(OnMouseDown, this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    vcl::Fire(OnMouseUp, this, button, shift, x, y);
}

void TControl::MouseEnter() {
    vcl::Fire(OnMouseEnter, this);
}

void TControl::MouseLeave() {
    vcl::Fire(OnMouseLeave, this);
}

void TControl::Describe(hostapi::ControlView& view) const {
    view.class_name = ClassName();
    view.name = Name();
    // The name stays empty for a control placed directly on the form, so only nested containers
    // are reported as parents.
    view.parent = FParent && FParent != ParentForm() ? FParent->Name() : std::string();
    view.text = Text();
    view.enabled = FEnabled;
    view.visible = FVisible;
    if (TPopupMenu* menu = PopupMenu.get()) view.popup_menu = menu->Name();
    view.hint = Hint;
    view.align = static_cast<int>(Align);
    for (TWinControl* field : SearchFields)
        if (field) view.searches.push_back(field->Name());
    if (auto* windowed = dynamic_cast<const TWinControl*>(this)) view.tab_stop = windowed->TabStop;
    // A control that takes its parent's colour shows the colour of the first one up the chain that has its own.
    const TControl* painted = this;
    while (painted->ParentColor && painted->FParent) painted = painted->FParent;
    view.colors = {painted->Color, Font.Color};
    view.font_bold = Font.Style.contains(fsBold);
    view.font_underline = Font.Style.contains(fsUnderline);
    view.takes_clicks = static_cast<bool>(OnClick);
}

// Climbs to the top of the chain and returns null when that top is not a form. A form without a
// parent returns itself, which is why callers compare the result with this.
TCustomForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    BeginDestroy();
    // Must run while the parent link still stands, since the form is found through it.
    if (TCustomForm* form = ParentForm(); form && form != this) form->DefocusControl(this, true);
    // Children are detached, not deleted. Clearing their parent pointer keeps their own
    // destructors from calling back into this object.
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
    FTabList.clear();
}

// Appends to both lists, so the initial tab order is the order of insertion. The control must
// already be free of an earlier parent, which SetParent sees to.
void TWinControl::InsertControl(TControl* control) {
    control->FParent = this;
    FControls.push_back(control);
    if (auto* w = dynamic_cast<TWinControl*>(control)) FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* control) {
    if (auto* w = dynamic_cast<TWinControl*>(control)) {
        // The focus is released before the control leaves the lists and loses its parent. A
        // container being destroyed skips this, having already released the focus in its own
        // destructor.
        if (TCustomForm* form = ParentForm(); form && !Destroying()) form->DefocusControl(w, true);
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    }
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    control->FParent = nullptr;
}

// A control counts as containing itself; null gives false.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

int TWinControl::TabOrder() const {
    if (!FParent) return -1;
    auto& list = FParent->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The control is already out of the list here, so the upper limit is the last place: with four
    // siblings in all, 9 becomes 3. Negative values become 0.
    value = std::clamp(value, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + value, this);
}

void TWinControl::SetVisible(bool value) {
    if (!value && FVisible) {
        // Done while the control is still visible, and only on the change from visible to hidden.
        // The form itself is left out because it is not a control it could focus.
        if (TCustomForm* form = ParentForm(); form && form != this) form->DefocusControl(this, false);
    }
    TControl::SetVisible(value);
}

void TWinControl::SetEnabled(bool value) {
    if (!value && FEnabled) {
        if (TCustomForm* form = ParentForm(); form && form != this) form->DefocusControl(this, false);
    }
    TControl::SetEnabled(value);
}

bool TWinControl::CanFocus() const {
    TCustomForm* form = ParentForm();
    if (!form || !form->Visible() || !form->Enabled()) return false;
    // The walk stops below the form, whose own state was tested above.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const {
    TCustomForm* form = ParentForm();
    // A control whose exit is in progress no longer counts as focused, even though the form still
    // names it.
    return form && form->FocusedControl() == this && form->ExitingControl() != this;
}

void TWinControl::SetFocus() {
    TCustomForm* form = ParentForm();
    if (!form || !CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // An active form moves the focus now; one still being shown focuses it when it activates.
    form->SetActiveControl(this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* w : FTabList) {
        list.push_back(w);
        w->GetTabOrderList(list);
    }
}

// Walks the flattened tab order in a circle and returns the first control that passes the tests,
// or null. Coming back to current ends the search, so current is never its own successor. With
// check_parent, only direct children of this container qualify.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool check_tab_stop,
                                          bool check_parent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // When current is not in the list, the start is chosen so that the first step lands on an end:
    // index 0 going forward, n - 1 going backward.
    int start = it == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    for (int step = 0; step < n; ++step) {
        // Adding n keeps the backward index from going negative: with three controls, 0 steps back
        // to 2.
        i = forward ? (i + 1) % n : (i - 1 + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == current) break;
        if (c->CanFocus() && (c->TabStop || !check_tab_stop) && (!check_parent || c->Parent() == this)) return c;
    }
    return nullptr;
}

// Leaves the focus alone when no other control qualifies.
void TWinControl::SelectNext(TWinControl* current, bool forward, bool check_tab_stop) {
    if (TWinControl* next = FindNextControl(current, forward, check_tab_stop, false)) next->SetFocus();
}

void TWinControl::DoEnter() {
    vcl::Fire(OnEnter, this);
}

void TWinControl::DoExit() {
    vcl::Fire(OnExit, this);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    vcl::Fire(OnKeyDown, this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
    vcl::Fire(OnKeyPress, this, key);
}

void TWinControl::DefaultKeyDown(WORD, TShiftState) {}

void TWinControl::DefaultKeyPress(char32_t) {}

bool TWinControl::WantsKey(WORD, TShiftState) const {
    return false;
}

void TWinControl::UserType(std::string_view text) {
    TCustomForm* form = ParentForm();
    for (char32_t ch : ToCodePoints(text)) {
        if (form)
            form->SendChar(ch);
        else {
            char32_t k = ch;
            KeyPress(k);
            // A handler swallows the character by setting it to 0, and the default action is then
            // skipped.
            if (k) DefaultKeyPress(k);
        }
    }
}

void TWinControl::Click() {
    TControl::Click();
}

// ---- helpers

namespace vcl {

namespace {
bool g_mouse_focusing = false;
}

bool MouseFocusing() {
    return g_mouse_focusing;
}
// Saves the earlier value rather than assuming false, so that leaving a nested scope does not end
// the outer one.
MouseFocusScope::MouseFocusScope() : FPrevious(g_mouse_focusing) {
    g_mouse_focusing = true;
}
MouseFocusScope::~MouseFocusScope() {
    g_mouse_focusing = FPrevious;
}

char32_t CharFromKey(WORD key, TShiftState shift) {
    // Alt is tested first, so Ctrl+Alt combinations give no character either.
    if (shift & ssAlt) return 0;
    if (shift & ssCtrl) {
        // Ctrl with a letter gives its position in the alphabet, from 1 for A to 26 for Z.
        if (key >= 'A' && key <= 'Z') return static_cast<char32_t>(key - 'A' + 1);
        return 0;
    }
    switch (key) {
        case VK_RETURN:
            return U'\r';
        case VK_ESCAPE:
            return 27;
        case VK_BACK:
            return 8;
        case VK_TAB:
            return U'\t';
        case VK_SPACE:
            return U' ';
        default:
            break;
    }
    if (key >= '0' && key <= '9') return static_cast<char32_t>(key);
    // Key codes of letters are their capitals, so without Shift they are moved to lower case: 'B'
    // (66) becomes 'b' (98).
    if (key >= 'A' && key <= 'Z') return static_cast<char32_t>((shift & ssShift) ? key : key - 'A' + 'a');
    return 0;
}

}  // namespace vcl
