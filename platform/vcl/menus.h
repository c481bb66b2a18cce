#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/class_name.h"
#include "platform/vcl/controls.h"

// A shortcut: the virtual key with scShift, scCtrl and scAlt bits, as the class library packs it.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD key, TShiftState shift);
// "Ctrl+S", "Alt+Enter", "Ins", "Esc", "F3", "Ctrl+Del" ...; 0 for a text it does not know.
TShortCut TextToShortCut(std::string_view text);
std::string ShortCutToText(TShortCut shortcut);

class TMenu;

// A menu item: caption, shortcut, enabled, visible, checked, its sub-items, OnClick. Click fires only
// when the item is enabled. A hidden item's shortcut still fires, as in the class library.
class TMenuItem : public TComponent {
    VCL_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    std::string Caption;
    std::string Hint;
    TShortCut ShortCut = 0;
    bool Checked = false;
    bool RadioItem = false;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v) { FEnabled = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }

    TNotifyEvent OnClick;
    virtual void Click();

    // Sub-items in order.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return FParent; }
    // Adoption by a menu (its root items) or by another item, for the form constructor's Own<...>(name, parent).
    void SetParent(TMenu* menu);
    void SetParent(TMenuItem* item);

    // The enabled item carrying the shortcut, depth first, or nullptr.
    TMenuItem* FindShortCut(TShortCut shortcut);

private:
    TMenuItem* FParent = nullptr;
    std::vector<TMenuItem*> FItems;
    bool FEnabled = true;
    bool FVisible = true;
};

class TMenu : public TComponent {
    VCL_CLASS(TMenu)
public:
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    // The root item, holding the menu's items.
    TMenuItem& Items() { return *FItems; }
    const TMenuItem& Items() const { return *FItems; }
    // Clicks the enabled item with that shortcut; false when there is none.
    bool IsShortCut(TShortCut shortcut);

private:
    TMenuItem* FItems;
};

class TMainMenu : public TMenu {
    VCL_CLASS(TMainMenu)
public:
    explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

class TPopupMenu : public TMenu {
    VCL_CLASS(TPopupMenu)
public:
    explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
    TNotifyEvent OnPopup;
    vcl::Ref<TComponent> PopupComponent;
};
