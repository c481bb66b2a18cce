#pragma once

#include <vector>

#include "platform/rtl/classes.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };

class TPanel : public TWinControl {
    VCL_CLASS(TPanel)
public:
    explicit TPanel(TComponent* AOwner) : TWinControl(AOwner) {}
    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    TAlignment Alignment = taCenter;
    void Describe(hostapi::ControlView& view) const override;
};

class TBevel : public TGraphicControl {
    VCL_CLASS(TBevel)
public:
    explicit TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {}
    TBevelShape Shape = bsBox;
    TBevelCut Style = bvLowered;
};

class TImage : public TGraphicControl {
    VCL_CLASS(TImage)
public:
    explicit TImage(TComponent* AOwner) : TGraphicControl(AOwner) {}
    TPicture Picture;
    bool Stretch = false;
    bool Center = false;
    bool Proportional = false;
    bool Transparent = false;
};

// A group of radio buttons, one per item; the buttons can be enabled one by one.
class TRadioGroup : public TWinControl {
    VCL_CLASS(TRadioGroup)
public:
    explicit TRadioGroup(TComponent* AOwner);
    TStringList Items;
    int Columns = 1;
    int ItemIndex() const { return FItemIndex < Items.Count() ? FItemIndex : -1; }
    // A change fires OnClick, also when made by the program, as the class library does.
    virtual void SetItemIndex(int index);
    // The button of item index, made in step with the items.
    TRadioButton* Buttons(int index);
    // The user clicks an item's button: refused (EInvalidOperation) when that button is disabled.
    void UserSelect(int index);
    void Describe(hostapi::ControlView& view) const override;

protected:
    int FItemIndex = -1;

private:
    void SyncButtons();
    std::vector<TRadioButton*> FButtons;
};
