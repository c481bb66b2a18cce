#include "platform/vcl/menus.h"

#include <algorithm>
#include <cstdio>

#include "platform/rtl/strutils.h"

namespace {

struct KeyName {
    WORD key;
    const char* name;
};

const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

std::string KeyToText(WORD key) {
    for (const auto& k : kKeyNames)
        if (k.key == key) return k.name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    return {};
}

WORD TextToKey(std::string_view text) {
    for (const auto& k : kKeyNames)
        if (SameText(k.name, text)) return k.key;
    if (SameText(text, "Return")) return VK_RETURN;
    if (SameText(text, "Escape")) return VK_ESCAPE;
    if (SameText(text, "Insert")) return VK_INSERT;
    if (SameText(text, "Delete")) return VK_DELETE;
    if (SameText(text, "Backspace")) return VK_BACK;
    if (text.size() == 1) {
        char c = text[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<WORD>(c);
    }
    if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f')) {
        int n = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return 0;
            n = n * 10 + (text[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<WORD>(VK_F1 + n - 1);
    }
    return 0;
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
    TShortCut sc = key & 0xFF;
    if (shift & ssShift) sc |= scShift;
    if (shift & ssCtrl) sc |= scCtrl;
    if (shift & ssAlt) sc |= scAlt;
    return sc;
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    std::string_view rest = text;
    for (;;) {
        auto plus = rest.find('+');
        if (plus == std::string_view::npos || plus + 1 >= rest.size()) break;
        std::string_view mod = rest.substr(0, plus);
        if (SameText(mod, "Ctrl"))
            mods |= scCtrl;
        else if (SameText(mod, "Shift"))
            mods |= scShift;
        else if (SameText(mod, "Alt"))
            mods |= scAlt;
        else
            return 0;
        rest = rest.substr(plus + 1);
    }
    WORD key = TextToKey(rest);
    return key ? static_cast<TShortCut>(key | mods) : 0;
}

std::string ShortCutToText(TShortCut shortcut) {
    std::string key = KeyToText(shortcut & 0xFF);
    if (key.empty()) return {};
    std::string out;
    if (shortcut & scShift) out += "Shift+";
    if (shortcut & scCtrl) out += "Ctrl+";
    if (shortcut & scAlt) out += "Alt+";
    return out + key;
}

// ---- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    BeginDestroy();
    for (TMenuItem* item : FItems) item->FParent = nullptr;
    FItems.clear();
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Click() {
    if (!FEnabled) return;
    vcl::Fire(OnClick, this);
}

void TMenuItem::Add(TMenuItem* item) {
    if (item->FParent) item->FParent->Remove(item);
    item->FParent = this;
    FItems.push_back(item);
}

void TMenuItem::Remove(TMenuItem* item) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
    if (item->FParent == this) item->FParent = nullptr;
}

void TMenuItem::SetParent(TMenu* menu) {
    menu->Items().Add(this);
}

void TMenuItem::SetParent(TMenuItem* item) {
    item->Add(this);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut shortcut) {
    for (TMenuItem* item : FItems) {
        if (item->ShortCut == shortcut && shortcut != 0) return item;
        if (TMenuItem* sub = item->FindShortCut(shortcut)) return sub;
    }
    return nullptr;
}

// ---- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    FItems = new TMenuItem(this);
}

TMenu::~TMenu() {
    BeginDestroy();
}

bool TMenu::IsShortCut(TShortCut shortcut) {
    TMenuItem* item = FItems->FindShortCut(shortcut);
    if (!item || !item->Enabled()) return false;
    item->Click();
    return true;
}
