#include "platform/vcl/stdctrls.h"

#include <algorithm>

#include "platform/rtl/strutils.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/presenter.h"

// ---- TCustomEdit

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
    Width = 121;
    Height = 21;
}

void TCustomEdit::SetText(std::string_view text) {
    std::string t(text);
    if (MaxLength > 0 && Length(t) > MaxLength) t = Copy(t, 1, MaxLength);
    if (t == FText) return;
    FText = std::move(t);
    FSelStart = 0;
    FSelLength = 0;
    Change();
}

void TCustomEdit::SetSelStart(int value) {
    FSelStart = std::clamp(value, 0, Length(FText));
    FSelLength = 0;
}

void TCustomEdit::SetSelLength(int value) {
    FSelLength = std::clamp(value, 0, Length(FText) - FSelStart);
}

std::string TCustomEdit::SelText() const {
    return Copy(FText, FSelStart + 1, FSelLength);
}

void TCustomEdit::SetSelText(std::string_view text) {
    std::string t = FText;
    Delete(t, FSelStart + 1, FSelLength);
    std::string ins(text);
    if (MaxLength > 0) {
        int room = MaxLength - Length(t);
        if (room < Length(ins)) ins = Copy(ins, 1, std::max(0, room));
    }
    Insert(ins, t, FSelStart + 1);
    int caret = FSelStart + Length(ins);
    bool changed = t != FText;
    FText = std::move(t);
    FSelStart = caret;
    FSelLength = 0;
    if (changed) {
        Modified = true;
        Change();
    }
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = Length(FText);
}

void TCustomEdit::CopyToClipboard() {
    if (FSelLength > 0) vcl::CurrentPresenter().SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard() {
    if (FSelLength == 0 || ReadOnly) return;
    CopyToClipboard();
    SetSelText("");
}

namespace {

// ASCII and Latin-1 letters, whose cases lie 32 apart; the accented letters of Portuguese and Spanish
// are all among them.
char32_t ApplyCharCase(TEditCharCase char_case, char32_t c) {
    const bool lower = (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    const bool upper = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
    if (char_case == ecUpperCase && lower) return c - 32;
    if (char_case == ecLowerCase && upper) return c + 32;
    return c;
}

}  // namespace

// A pasted text changes case as typed letters do, so an upper-case edit never holds small letters.
void TCustomEdit::PasteFromClipboard() {
    if (ReadOnly) return;
    std::string text = vcl::CurrentPresenter().ClipboardText();
    if (CharCase != ecNormal) {
        std::string cased;
        for (char32_t c : ToCodePoints(text)) AppendUtf8(cased, ApplyCharCase(CharCase, c));
        text = std::move(cased);
    }
    SetSelText(text);
}

void TCustomEdit::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    RecreateWnd();
}

void TCustomEdit::Change() {
    if (FInChange) return;
    FInChange = true;
    vcl::ScopeExit restore([&] { FInChange = false; });
    vcl::Fire(OnChange, this);
}

void TCustomEdit::Beep() {
    vcl::CurrentPresenter().Beep();
}

void TCustomEdit::DoEnter() {
    // Entered by the keyboard (or the program), an auto-select edit selects its text; a click places the
    // caret instead.
    if (AutoSelect && !vcl::MouseFocusing()) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TWinControl::MouseDown(button, shift, x, y);
}

void TCustomEdit::DefaultKeyDown(WORD key, TShiftState) {
    int len = Length(FText);
    switch (key) {
        case VK_LEFT:
            SetSelStart(FSelLength > 0 ? FSelStart : FSelStart - 1);
            break;
        case VK_RIGHT:
            SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1);
            break;
        case VK_HOME:
            SetSelStart(0);
            break;
        case VK_END:
            SetSelStart(len);
            break;
        case VK_DELETE:
            if (ReadOnly) {
                Beep();
                break;
            }
            if (FSelLength == 0 && FSelStart < len) FSelLength = 1;
            SetSelText("");
            break;
        default:
            break;
    }
}

void TCustomEdit::DefaultKeyPress(char32_t key) {
    switch (key) {
        case 3:
            CopyToClipboard();
            return;
        case 24:
            CutToClipboard();
            return;
        case 22:
            PasteFromClipboard();
            return;
        case 1:
            SelectAll();
            return;
        case 8:
            if (ReadOnly) {
                Beep();
                return;
            }
            if (FSelLength == 0) {
                if (FSelStart == 0) return;
                FSelStart -= 1;
                FSelLength = 1;
            }
            SetSelText("");
            return;
        default:
            break;
    }
    if (key < 32) return;  // Enter, Esc, Tab and other control characters insert nothing in one line
    if (ReadOnly) {
        Beep();
        return;
    }
    if (MaxLength > 0 && Length(FText) - FSelLength >= MaxLength) {
        Beep();
        return;
    }
    std::string ch;
    AppendUtf8(ch, ApplyCharCase(CharCase, key));
    SetSelText(ch);
}

// ---- TMemo

namespace vcl {
void MemoLines::Changing() {
    if (FMemo.FWrapColumns > 0) FBefore = FItems;
}
void MemoLines::Changed() {
    FMemo.LinesChanged();
}
}  // namespace vcl

namespace {

struct WrappedLine {
    std::u32string text;
    std::string brk;  // what the line gave up at its end
};

// One hard line wrapped at the width: whole words, the blank where it wraps in neither line; a word
// longer than the width is cut.
void WrapParagraph(std::u32string text, int width, const std::string& hard_break, std::vector<WrappedLine>& out) {
    const size_t w = static_cast<size_t>(width);
    while (text.size() > w) {
        size_t cut = std::u32string::npos;
        for (size_t k = w; k > 0; --k)
            if (text[k] == U' ') {
                cut = k;
                break;
            }
        if (cut == std::u32string::npos) {
            out.push_back({text.substr(0, w), ""});
            text.erase(0, w);
        } else {
            out.push_back({text.substr(0, cut), " "});
            text.erase(0, cut + 1);
        }
    }
    out.push_back({text, hard_break});
}

}  // namespace

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(*this) {
    AutoSelect = false;
    Width = 185;
    Height = 89;
}

void TMemo::SetText(std::string_view text) {
    TCustomEdit::SetText(text);
}

void TMemo::SetWrapColumns(int columns) {
    FWrapColumns = std::max(columns, 0);
    FSyncing = true;
    FillLines();
    FSyncing = false;
}

void TMemo::FillLines() {
    if (FWrapColumns <= 0) {
        FBreaks.clear();
        FLines.SetText(FText);
        return;
    }
    std::vector<WrappedLine> wrapped;
    const std::u32string cps = ToCodePoints(FText);
    std::u32string paragraph;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == U'\r' || cps[i] == U'\n') {
            if (cps[i] == U'\r' && i + 1 < cps.size() && cps[i + 1] == U'\n') ++i;
            WrapParagraph(paragraph, FWrapColumns, "\r\n", wrapped);
            paragraph.clear();
        } else {
            paragraph += cps[i];
        }
    }
    if (!paragraph.empty() || cps.empty() || cps.back() != U'\n') WrapParagraph(paragraph, FWrapColumns, "", wrapped);
    if (cps.empty()) wrapped.clear();
    FLines.BeginUpdate();
    FLines.Clear();
    FBreaks.clear();
    for (auto& l : wrapped) {
        FLines.Add(FromCodePoints(l.text));
        FBreaks.push_back(l.brk);
    }
    FLines.EndUpdate();
}

void TMemo::Change() {
    if (!FSyncing) {
        FSyncing = true;
        FillLines();
        FSyncing = false;
    }
    TCustomEdit::Change();
}

void TMemo::LinesChanged() {
    if (FSyncing) return;
    FSyncing = true;
    std::string t;
    if (FWrapColumns > 0) {
        // Keep each remaining line's own break; a line that went takes its break along.
        const auto& before = FLines.FBefore;
        const int n = FLines.Count();
        if (n == static_cast<int>(before.size()) - 1) {
            int gone = 0;
            while (gone < n && FLines[gone] == before[gone]) ++gone;
            if (gone < static_cast<int>(FBreaks.size())) FBreaks.erase(FBreaks.begin() + gone);
        }
        FBreaks.resize(n, "\r\n");
        for (int i = 0; i < n; ++i) t += FLines[i] + (i + 1 < n ? FBreaks[i] : "");
    } else {
        t = FLines.Text();
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
    }
    bool changed = t != FText;
    FText = std::move(t);
    if (FWrapColumns > 0) FillLines();  // the lines joined anew may wrap otherwise
    FSelStart = std::min(FSelStart, Length(FText));
    FSelLength = 0;
    FSyncing = false;
    if (changed) TCustomEdit::Change();
}

bool TMemo::WantsKey(WORD key, TShiftState shift) const {
    if (key == VK_RETURN && shift == 0) return WantReturns;
    if (key == VK_TAB && shift == 0) return WantTabs;
    return false;
}

void TMemo::DefaultKeyPress(char32_t key) {
    if (key == U'\r') {
        if (!WantReturns) return;
        if (ReadOnly) {
            Beep();
            return;
        }
        SetSelText("\r\n");
        return;
    }
    if (key == U'\t') {
        if (WantTabs && !ReadOnly) SetSelText("\t");
        return;
    }
    TCustomEdit::DefaultKeyPress(key);
}

// ---- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Width = 75;
    Height = 25;
}

void TButton::Click() {
    if (TCustomForm* form = ParentForm()) form->ModalResult = ModalResult;
    TWinControl::Click();
}

bool TButton::WantsKey(WORD key, TShiftState shift) const {
    return key == VK_RETURN && shift == 0;
}

void TButton::DefaultKeyDown(WORD key, TShiftState shift) {
    if ((key == VK_RETURN || key == VK_SPACE) && shift == 0) Click();
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
}

void TCheckBox::SetChecked(bool value) {
    SetState(value ? cbChecked : cbUnchecked);
}

void TCheckBox::SetState(TCheckBoxState value) {
    if (value == FState) return;
    FState = value;
    Click();
}

void TCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked:
            SetState(AllowGrayed ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

void TCheckBox::DefaultKeyPress(char32_t key) {
    if (key == U' ') Toggle();
}

// ---- TRadioButton

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
}

void TRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    if (value) {
        if (TWinControl* p = Parent()) {
            for (int i = 0; i < p->ControlCount(); ++i)
                if (auto* r = dynamic_cast<TRadioButton*>(p->Controls(i)); r && r != this) r->FChecked = false;
        }
        Click();
    }
}

// ---- TCustomComboBox

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
}

int TCustomComboBox::ItemIndex() const {
    return FItemIndex < Items.Count() ? FItemIndex : -1;
}

void TCustomComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= Items.Count()) index = -1;
    FItemIndex = index;
    FText = index >= 0 ? Items[index] : std::string();
}

std::string TCustomComboBox::Text() const {
    if (Style == csDropDownList) return ItemIndex() >= 0 ? Items[ItemIndex()] : std::string();
    return FText;
}

void TCustomComboBox::SetText(std::string_view text) {
    FText = std::string(text);
    FItemIndex = Items.IndexOf(text);
    if (Style == csDropDownList && FItemIndex < 0) FText.clear();
}

void TCustomComboBox::Change() {
    vcl::Fire(OnChange, this);
}

void TCustomComboBox::UserSelect(std::string_view text) {
    int index = Items.IndexOf(text);
    if (index < 0 && Style == csDropDownList)
        throw EInvalidOperation("\"" + std::string(text) + "\" is not an item of " + Name());
    vcl::Fire(OnDropDown, this);
    if (index >= 0)
        SetItemIndex(index);
    else
        SetText(text);
    Change();
    vcl::Fire(OnSelect, this);
    vcl::Fire(OnCloseUp, this);
}

bool TCustomComboBox::KeysDiscarded(std::string_view text) {
    for (char32_t ch : ToCodePoints(text)) {
        char32_t key = ch;
        KeyPress(key);
        if (key == 0) return true;
    }
    return false;
}

void TCustomComboBox::UserType(std::string_view text) {
    if (Style == csDropDownList) {
        if (!KeysDiscarded(text)) UserSelect(text);
        return;
    }
    SetText(text);
    Change();
}

// ---- TListBox

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    TabStop = true;
    Color = clWindow;
}

int TListBox::ItemIndex() const {
    return FItemIndex < Items.Count() ? FItemIndex : -1;
}

void TListBox::SetItemIndex(int index) {
    FItemIndex = (index >= 0 && index < Items.Count()) ? index : -1;
}

void TListBox::UserSelect(int index) {
    if (index < 0 || index >= Items.Count())
        throw EInvalidOperation("Item " + std::to_string(index) + " does not exist in " + Name());
    SetItemIndex(index);
    Click();
}
