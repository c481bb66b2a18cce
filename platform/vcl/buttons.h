#pragma once

#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A speed button never takes the focus, so clicking it leaves the exit handler of the focused control
// unrun (the forms clear their active control themselves where that matters).
class TSpeedButton : public TGraphicControl {
    VCL_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
        Width = 23;
        Height = 22;
    }
    bool Flat = false;
    bool Down = false;
    int GroupIndex = 0;
    bool AllowAllUp = false;
    TButtonLayout Layout = blGlyphLeft;
    TBitmap Glyph;
    int NumGlyphs = 1;
    void Describe(hostapi::ControlView& view) const override;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };

class TBitBtn : public TButton {
    VCL_CLASS(TBitBtn)
public:
    explicit TBitBtn(TComponent* AOwner) : TButton(AOwner) {}
    TBitBtnKind Kind = bkCustom;
    TButtonLayout Layout = blGlyphLeft;
    TBitmap Glyph;
};
