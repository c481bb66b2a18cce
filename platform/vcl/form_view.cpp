/*
 * Turns live forms into plain hostapi views and settles the order in which the presenter hears of
 * them. DescribeForm collects the form's own properties, a flat control list built by recursion
 * over the child tree, and the menus; each control fills its entry in its Describe override, which
 * runs the base class's version first and then refines the result. SendChangedViews walks the
 * screen's forms and leaves it to each form's SendView to decide whether anything needs sending.
 * The only state kept here is the handle range of NewFormHandle, guarded by a mutex.
 */
#include "platform/vcl/form_view.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <system_error>

#include "platform/rtl/classes.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/presenter.h"
#include "platform/vcl/stdctrls.h"

using hostapi::ControlKind;
using hostapi::ControlView;

namespace vcl {

std::vector<std::string> ItemsOf(const TStrings& items) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i) out.push_back(items[i]);
    return out;
}

namespace {

// Appends depth first to one shared list, so a container's entry is directly followed by those of
// its contents, at any depth.
void DescribeChildren(const TWinControl& parent, std::vector<ControlView>& out) {
    // Graphic controls keep their place among the children; the windowed ones fill their places in tab
    // order.
    std::vector<TControl*> children;
    std::vector<TWinControl*> windowed;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        children.push_back(c);
        if (auto* w = dynamic_cast<TWinControl*>(c)) windowed.push_back(w);
    }
    // The sort is stable, so controls with equal tab orders keep their order among the children.
    std::stable_sort(windowed.begin(), windowed.end(),
                     [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
    // Both passes test for TWinControl, so there are exactly as many places as sorted controls and
    // the index stays in range. Children label, edit A (tab order 1), edit B (tab order 0) become
    // label, B, A.
    size_t next = 0;
    for (TControl*& c : children)
        if (dynamic_cast<TWinControl*>(c)) c = windowed[next++];
    for (TControl* c : children) {
        ControlView view;
        c->Describe(view);
        // Read before the push, because the move hands the view's contents over to the list.
        bool holds_own = view.kind == ControlKind::RadioGroup;  // its buttons are its items
        out.push_back(std::move(view));
        if (auto* w = dynamic_cast<TWinControl*>(c); w && !holds_own) DescribeChildren(*w, out);
    }
}

// Flattens the menu tree: an item comes before its subitems, which refer to it by name in their
// parent field. Top-level items have an empty parent.
void DescribeItems(const TMenuItem& parent, const std::string& parent_name, std::vector<hostapi::MenuItemView>& out) {
    for (int i = 0; i < parent.Count(); ++i) {
        const TMenuItem& item = *parent.Items(i);
        hostapi::MenuItemView view;
        view.name = item.Name();
        view.parent = parent_name;
        view.caption = item.Caption;
        view.shortcut = item.ShortCut ? ShortCutToText(item.ShortCut) : std::string();
        view.enabled = item.Enabled();
        view.visible = item.Visible();
        view.checked = item.Checked;
        out.push_back(std::move(view));
        DescribeItems(item, item.Name(), out);
    }
}

hostapi::MenuView DescribeMenu(const TMenu& menu, bool main) {
    hostapi::MenuView view;
    view.name = menu.Name();
    view.main = main;
    DescribeItems(menu.Items(), std::string(), view.items);
    return view;
}

}  // namespace

std::uint64_t NewFormHandle() {
    // Each library carries its own copy of this layer, so a counter of its own would repeat another
    // library's numbers. The numbers are the addresses of a range of address space that this copy
    // reserves (never readable, never given back): the system hands no address to two mappings, so no
    // two copies, and no two showings, get the same number.
    constexpr std::size_t kRange = std::size_t{1} << 24;
    static std::mutex lock;
    static std::uintptr_t next = 0, end = 0;
    std::lock_guard<std::mutex> guard(lock);
    // True on the first call (0 == 0) and again once all 16,777,216 numbers of a range are used
    // up. If the mapping fails, both bounds stay as they were, so the next call tries again.
    if (next == end) {
        void* range = mmap(nullptr, kRange, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (range == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "form handles");
        next = reinterpret_cast<std::uintptr_t>(range);
        end = next + kRange;
    }
    // The address serves only as a number; the pages are mapped PROT_NONE, so reading through it
    // would fault.
    return next++;
}

hostapi::FormView DescribeForm(const TCustomForm& form) {
    hostapi::FormView view;
    view.handle = form.Handle();
    view.name = form.Name();
    view.class_name = form.ClassName();
    view.caption = form.Caption;
    view.modal = form.Modal();
    view.colors = {form.Color, form.Font.Color};
    // A client size of zero or less counts as not set, and the outer size stands in for it.
    view.width = form.ClientWidth > 0 ? form.ClientWidth : form.Width;
    view.height = form.ClientHeight > 0 ? form.ClientHeight : form.Height;
    DescribeChildren(form, view.controls);
    if (TWinControl* focused = form.FocusedControl()) view.focused = focused->Name();
    // The main menu goes first and is skipped in the loop below, which would otherwise list it
    // twice when the form also owns it.
    const TMainMenu* main = form.Menu.get();
    if (main) view.menus.push_back(DescribeMenu(*main, true));
    for (int i = 0; i < form.ComponentCount(); ++i)
        if (auto* menu = dynamic_cast<const TMenu*>(form.Components(i)); menu && menu != main)
            view.menus.push_back(DescribeMenu(*menu, false));
    return view;
}

void SendChangedViews() {
    TScreen* screen = ScreenInstance();
    // A form told about may show or free others, so this walks a copy: the forms yet to be announced
    // first, in the order they were shown, then the others.
    std::vector<Ref<TCustomForm>> forms;
    // A Ref becomes empty when its form is destroyed, which the last loop checks before each send.
    for (int i = 0; i < screen->FormCount(); ++i) forms.emplace_back(screen->Forms(i));
    // A form that is not pending has 0 here, which would sort first; the largest unsigned value
    // puts it last. Pending numbers 0, 3, 2 are visited as 2, 3, 0.
    auto order = [](const Ref<TCustomForm>& f) { return f->FShowPending ? f->FShowPending : ~0u; };
    std::stable_sort(forms.begin(), forms.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
    for (auto& f : forms)
        if (f) f->SendView();
}

hostapi::Presenter& Ask() {
    SendChangedViews();
    return CurrentPresenter();
}

}  // namespace vcl

// ---- what each control of this layer shows

void TLabel::Describe(ControlView& view) const {
    TGraphicControl::Describe(view);
    view.kind = ControlKind::Label;
    if (TWinControl* control = FocusControl.get()) view.focus_control = control->Name();
    if (TControl* value = ValueControl.get()) view.value_control = value->Name();
}

void TCustomEdit::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::Edit;
    view.read_only = ReadOnly;
    // A password edit shows one mask character per typed one, never the text.
    if (!PasswordChar.empty()) {
        // The mask is a string, so it may take several bytes; a text of length 3 with mask "*"
        // gives "***".
        std::string masked;
        for (int i = Length(FText); i > 0; --i) masked += PasswordChar;
        view.text = masked;
    }
}

void TMemo::Describe(ControlView& view) const {
    // Goes through the edit's version, so the read-only flag and the masking apply here too; only
    // the kind is replaced.
    TCustomEdit::Describe(view);
    view.kind = ControlKind::Memo;
}

void TButton::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::Button;
}

void TCheckBox::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::CheckBox;
    view.checked = Checked();
}

void TRadioButton::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::RadioButton;
    view.checked = FChecked;
}

void TCustomComboBox::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::ComboBox;
    view.items = vcl::ItemsOf(Items);
    view.item_index = ItemIndex();
}

void TListBox::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::ListBox;
    view.items = vcl::ItemsOf(Items);
    view.item_index = ItemIndex();
}

void TGroupBox::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::Group;
}

void TPanel::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::Group;
}

void TRadioGroup::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::RadioGroup;
    view.items = vcl::ItemsOf(Items);
    view.item_index = ItemIndex();
    // Zero or negative column counts are reported as one column.
    view.item_columns = Columns > 1 ? Columns : 1;
    // Bounded by both lists, since buttons and items may differ in number. DescribeChildren leaves
    // the buttons out, so this is how their disabled state gets into the view, by item text.
    for (size_t i = 0; i < FButtons.size() && static_cast<int>(i) < Items.Count(); ++i)
        if (!FButtons[i]->Enabled()) view.disabled_items.push_back(Items[static_cast<int>(i)]);
}

void TToolBar::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::Group;
}

void TToolButton::Describe(ControlView& view) const {
    TGraphicControl::Describe(view);
    // Separators and dividers are only decoration, so they are not presented as buttons.
    view.kind = Style == tbsSeparator || Style == tbsDivider ? ControlKind::Other : ControlKind::Button;
    view.checked = Down;
}

void TSpeedButton::Describe(ControlView& view) const {
    TGraphicControl::Describe(view);
    view.kind = ControlKind::Button;
    view.checked = Down;
}

void TTabSheet::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::TabSheet;
    // A sheet whose tab is hidden is reported as not visible, even if its own flag is set.
    view.visible = FVisible && TabVisible;
    view.tab_visible = TabVisible;
}

void TPageControl::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::PageControl;
    // Captions of all pages are listed, also of those with a hidden tab; that state travels in
    // each sheet's own entry.
    for (TTabSheet* page : FPages) view.pages.push_back(page->Caption);
    view.active_page = ActivePageIndex();
}

void TTabControl::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    view.kind = ControlKind::TabControl;
    view.items = vcl::ItemsOf(Tabs);
    view.item_index = TabIndex();
}

void TProgressBar::Describe(ControlView& view) const {
    TWinControl::Describe(view);
    // The kind stays as the base description left it; the position travels as decimal text, 40 as
    // "40".
    view.value = std::to_string(Position);
}
