#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/vcl/controls.h"

// The standard controls: labels, edits and memos, buttons, check and radio buttons, combo and list boxes,
// group boxes.

class TLabel : public TGraphicControl {
    VCL_CLASS(TLabel)
public:
    explicit TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}
    vcl::Ref<TWinControl> FocusControl;
    // A label naming a display-only value (a data-aware text, which takes no focus): that control, so a
    // presenter shows the label beside it.
    vcl::Ref<TControl> ValueControl;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool Transparent = false;
    bool WordWrap = false;
    void Describe(hostapi::ControlView& view) const override;
};

// The edit base: text, caret and selection counted in characters, read-only, maximum length, alignment,
// change event, and the hooks a descendant edit (the numeric edit) overrides: key press, enter, exit,
// mouse and paint.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
    VCL_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* AOwner);

    std::string Text() const override { return FText; }
    // Replaces the text (caret at the start, nothing selected) and fires the change event when it differs.
    void SetText(std::string_view text) override;

    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int value);
    std::string SelText() const;
    // Replaces the selection (or inserts at the caret) and leaves the caret after the new text.
    void SetSelText(std::string_view text);
    void SelectAll();
    void ClearSelection() { SetSelText(""); }
    void Clear() { SetText(""); }
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    bool ReadOnly = false;
    int MaxLength = 0;  // 0: no limit
    bool Modified = false;
    bool AutoSelect = true;
    TBorderStyle BorderStyle = bsSingle;
    bool Ctl3D = true;
    std::string PasswordChar;
    // Letters typed into an upper- or lower-case edit change case as they go in.
    TEditCharCase CharCase = ecNormal;

    TAlignment Alignment() const { return FAlignment; }
    virtual void SetAlignment(TAlignment value);

    TNotifyEvent OnChange;

    void DoEnter() override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void DefaultKeyPress(char32_t key) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Describe(hostapi::ControlView& view) const override;

    // The canvas the paint hook draws on (the edit's own, measuring text with its font).
    TCanvas& Canvas() { return FCanvas; }

protected:
    virtual void Change();
    // A refused key or an edit past the limits.
    void Beep();
    // Stands for re-creating the window after a style change; nothing to do headless.
    virtual void RecreateWnd() {}

    std::string FText;
    int FSelStart = 0;
    int FSelLength = 0;
    TAlignment FAlignment = taLeftJustify;
    TCanvas FCanvas;
    bool FInChange = false;
};

class TEdit : public TCustomEdit {
    VCL_CLASS(TEdit)
public:
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TMemo;

namespace vcl {
// The lines of a memo, kept in step with its text.
class MemoLines : public TStrings {
    VCL_CLASS_AS(MemoLines, TMemoStrings)
public:
    explicit MemoLines(TMemo& memo) : FMemo(memo) {}

protected:
    void Changing() override;
    void Changed() override;

private:
    friend class ::TMemo;
    TMemo& FMemo;
    std::vector<std::string> FBefore;  // the lines before a change, to tell which line went
};
}  // namespace vcl

class TMemo : public TCustomEdit {
    VCL_CLASS(TMemo)
public:
    explicit TMemo(TComponent* AOwner);
    void SetText(std::string_view text) override;
    TStrings& Lines() { return FLines; }
    const TStrings& Lines() const { return FLines; }
    bool WantReturns = true;
    bool WantTabs = false;
    bool WordWrap = true;
    // Soft wrap at this many characters (0: none): Lines are then the wrapped lines (whole words, the
    // blank at a wrap in neither line, a longer word cut), Text keeps only the hard breaks, and deleting a
    // line takes its break with it.
    void SetWrapColumns(int columns);

    bool WantsKey(WORD key, TShiftState shift) const override;
    void DefaultKeyPress(char32_t key) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    void Change() override;

private:
    friend class vcl::MemoLines;
    void LinesChanged();
    void FillLines();
    vcl::MemoLines FLines;
    bool FSyncing = false;
    int FWrapColumns = 0;
    std::vector<std::string> FBreaks;  // under soft wrap, what follows each line: CR LF, the blank or ""
};

class TButton : public TWinControl {
    VCL_CLASS(TButton)
public:
    explicit TButton(TComponent* AOwner);
    bool Default = false;
    bool Cancel = false;
    int ModalResult = 0;
    // Hands its modal result to the form, then fires OnClick.
    void Click() override;
    bool WantsKey(WORD key, TShiftState shift) const override;
    void DefaultKeyDown(WORD key, TShiftState shift) override;
    void Describe(hostapi::ControlView& view) const override;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
    VCL_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return FState == cbChecked; }
    // A change fires OnClick, also when made by the program, as the class library does.
    virtual void SetChecked(bool value);
    TCheckBoxState State() const { return FState; }
    virtual void SetState(TCheckBoxState value);
    bool AllowGrayed = false;
    TAlignment Alignment = taRightJustify;
    // What the user's click does.
    virtual void Toggle();
    void DefaultKeyPress(char32_t key) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    TCheckBoxState FState = cbUnchecked;
};

class TRadioButton : public TWinControl {
    VCL_CLASS(TRadioButton)
public:
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    // Checking one unchecks the other radio buttons of the same parent and fires OnClick.
    void SetChecked(bool value);
    void Describe(hostapi::ControlView& view) const override;

private:
    bool FChecked = false;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TWinControl {
    VCL_CLASS(TCustomComboBox)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    TStringList Items;
    TComboBoxStyle Style = csDropDown;
    int DropDownCount = 8;
    bool Sorted() const { return Items.Sorted(); }
    void SetSorted(bool value) { Items.SetSorted(value); }

    int ItemIndex() const;
    // By the program: no events.
    void SetItemIndex(int index);
    std::string Text() const override;
    void SetText(std::string_view text) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnCloseUp;
    TNotifyEvent OnDropDown;

    // The user picks an item (by its text): the choice is made and OnChange, OnSelect and OnCloseUp fire.
    // Raises EInvalidOperation for a text that is not among the items of a drop-down list.
    virtual void UserSelect(std::string_view text);
    void UserType(std::string_view text) override;
    void Describe(hostapi::ControlView& view) const override;

protected:
    virtual void Change();
    // Typing into a drop-down list chooses the item typed unless the key-press handler discards its keys:
    // true when a key was discarded.
    bool KeysDiscarded(std::string_view text);
    int FItemIndex = -1;
    std::string FText;
};

class TComboBox : public TCustomComboBox {
    VCL_CLASS(TComboBox)
public:
    explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

class TListBox : public TWinControl {
    VCL_CLASS(TListBox)
public:
    explicit TListBox(TComponent* AOwner);
    TStringList Items;
    bool Sorted() const { return Items.Sorted(); }
    void SetSorted(bool value) { Items.SetSorted(value); }
    bool MultiSelect = false;
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The user clicks an item: it becomes the current one and OnClick fires.
    void UserSelect(int index);
    void Describe(hostapi::ControlView& view) const override;

private:
    int FItemIndex = -1;
};

class TGroupBox : public TWinControl {
    VCL_CLASS(TGroupBox)
public:
    explicit TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {}
    void Describe(hostapi::ControlView& view) const override;
};
