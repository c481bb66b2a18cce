#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/presenter.h"
#include "platform/rtl/component.h"

// Basic types of the control layer: colours, fonts, keys, cursors, the event shapes, and the control
// and windowed-control classes with parents, visibility, focus and keys.

using WORD = std::uint16_t;
using TColor = std::int32_t;

// System colours carry the high byte 0xFF and the system colour index, as the class library encodes them.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u | 0);
constexpr TColor clMenu = static_cast<TColor>(0xFF000000u | 4);
constexpr TColor clWindow = static_cast<TColor>(0xFF000000u | 5);
constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000000u | 6);
constexpr TColor clWindowText = static_cast<TColor>(0xFF000000u | 8);
constexpr TColor clBtnFace = static_cast<TColor>(0xFF000000u | 15);
constexpr TColor clGrayText = static_cast<TColor>(0xFF000000u | 17);
constexpr TColor clBtnText = static_cast<TColor>(0xFF000000u | 18);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

struct TFont {
    std::string Name = "MS Sans Serif";
    int Size = 8;
    TColor Color = clWindowText;
    TFontStyles Style;
};

// Cursors of the class library.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;

// Shift state as a bit set: Shift & ssCtrl.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr TShiftState ssLeft = 8;
constexpr TShiftState ssRight = 16;
constexpr TShiftState ssDouble = 32;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Virtual keys.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;
constexpr WORD VK_F12 = 0x7B;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

class TWinControl;
class TCustomForm;
class TPopupMenu;

// A canvas that measures text with a fixed-pitch model of the font (deterministic without a display)
// and records what is drawn, so painting can be checked.
class TCanvas : public TObject {
    VCL_CLASS(TCanvas)
public:
    struct Brush_ {
        TColor Color = clWindow;
    } Brush;
    struct Pen_ {
        TColor Color = clBlack;
    } Pen;
    TFont Font;

    // Width of one character in pixels for the current font size.
    int CharWidth() const;
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;

    struct DrawOp {
        enum Kind { Fill, Frame, Text } kind;
        TRect rect;
        int x = 0, y = 0;
        std::string text;
        TColor color = 0;
    };
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    // Text drawn at x, y, clipped to the rectangle.
    void TextRect(const TRect& r, int x, int y, std::string_view text);
    void TextOut(int x, int y, std::string_view text);
    const std::vector<DrawOp>& Drawn() const { return FDrawn; }
    void ClearDrawn() { FDrawn.clear(); }

private:
    std::vector<DrawOp> FDrawn;
};

// A control: parent chain, visibility, enabled state, position and size, caption, hint, font, colour,
// mouse events. Graphic controls (labels, speed buttons) never take the focus.
class TControl : public TComponent {
    VCL_CLASS(TControl)
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and along every parent (a form counts when it is shown).
    bool Showing() const;

    int Left = 0, Top = 0, Width = 0, Height = 0;
    TAlign Align = alNone;
    std::string Caption;
    std::string Hint;
    bool ShowHint = false;
    TFont Font;
    TColor Color = clBtnFace;
    bool ParentColor = false;
    bool ParentFont = true;
    TCursor Cursor = crDefault;
    vcl::Ref<TPopupMenu> PopupMenu;
    // A button that runs the search of fields (a year and a number searched as one): those fields, in the
    // order bound, so a presenter shows them on one row with the button beside them.
    std::vector<vcl::Ref<TWinControl>> SearchFields;

    // The text of the control; edits keep their own text, other controls their caption.
    virtual std::string Text() const { return Caption; }
    virtual void SetText(std::string_view text) { Caption = std::string(text); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // What a click does: fires OnClick (the class library does not check Enabled here; a person cannot
    // click a disabled control, which the scripted user checks).
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter();
    virtual void MouseLeave();

    // Headless repaint: runs the paint hook at once.
    void Invalidate() { Paint(); }
    void Repaint() { Paint(); }

    // The form at the top of the parent chain, or nullptr.
    TCustomForm* ParentForm() const;

    // What the user sees of this control, for the presenter's view of the form: the base fills the
    // common parts, each descendant calls its base and adds its own (kind, items, rows ...).
    virtual void Describe(hostapi::ControlView& view) const;

protected:
    virtual void Paint() {}
    friend class TWinControl;
    TWinControl* FParent = nullptr;
    bool FVisible = true;
    bool FEnabled = true;
};

// A control with a window: children, tab order, focus, enter and exit, keys.
class TWinControl : public TControl {
    VCL_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(static_cast<size_t>(index)); }
    bool ContainsControl(const TControl* control) const;

    bool TabStop = false;
    int TabOrder() const;
    void SetTabOrder(int value);

    void SetVisible(bool value) override;
    void SetEnabled(bool value) override;

    // Visible and enabled along the whole chain up to a shown form.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when it cannot take the focus;
    // an exception of an exit handler on the way propagates to the caller and the focus stays where it was.
    virtual void SetFocus();

    // Windowed controls of this one in tab order, depth first (a container, then what it holds).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) focusable control after current, wrapping around.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool check_tab_stop, bool check_parent) const;
    void SelectNext(TWinControl* current, bool forward, bool check_tab_stop);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // Focus notifications, in the class library's order (exits inner to outer, enters outer to inner).
    virtual void DoEnter();
    virtual void DoExit();
    // Key events: fire the handler; descendants add their filtering around them.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyPress(char32_t& key);
    // What the control itself does with a key that nobody swallowed (an edit moves its caret, a grid
    // its row) and with a typed character (an edit inserts it).
    virtual void DefaultKeyDown(WORD key, TShiftState shift);
    virtual void DefaultKeyPress(char32_t key);
    // True when the control takes the key itself instead of the form's dialog-key handling (Tab, Enter,
    // Esc, arrows).
    virtual bool WantsKey(WORD key, TShiftState shift) const;
    // What the scripted user's typing does: each character goes through the key-press path.
    virtual void UserType(std::string_view text);

    void Click() override;

protected:
    friend class TControl;
    friend class TCustomForm;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
};

// A control without a window.
class TGraphicControl : public TControl {
    VCL_CLASS(TGraphicControl)
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
};

// Key and character helpers shared by menus, forms and the scripted user.
namespace vcl {
// True while a mouse click is giving a control the focus (an edit then does not select all on entry).
bool MouseFocusing();
class MouseFocusScope {
public:
    MouseFocusScope();
    ~MouseFocusScope();
    MouseFocusScope(const MouseFocusScope&) = delete;
    MouseFocusScope& operator=(const MouseFocusScope&) = delete;

private:
    bool FPrevious;
};
// The character a key produces with that shift state, or 0 (Enter gives '\r', Ctrl+C gives 3 ...).
char32_t CharFromKey(WORD key, TShiftState shift);
}  // namespace vcl
