#pragma once

#include <string>

#include "platform/vcl/stdctrls.h"

// A single-line edit for a number with a fixed count of decimal places. While focused the user edits
// plain digits; unfocused it paints the value formatted (thousands separators when wanted) without
// changing its text. It filters the keys, keeps the decimal places, turns the minus key into a sign
// toggle and checks the range when the focus leaves it.
class TNumEdit : public TCustomEdit {
    VCL_CLASS(TNumEdit)
public:
    explicit TNumEdit(TComponent* AOwner);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int value);
    // The allowed range; a bound of 0 is not set, so a range needs at least one bound other than 0.
    double MaxValue = 0;
    double MinValue = 0;
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);

    // The number the text holds: its digits and first decimal separator, negative when the text begins
    // with "-"; 0 for a text that holds no number or shows the component's own name.
    double Value() const;
    // The text becomes the value in fixed notation with Decimals places.
    void SetValue(double value);

    void SetAlignment(TAlignment value) override;

    TNotifyEvent OnOutOfRange;

    void KeyPress(char32_t& key) override;
    void DoEnter() override;
    void DoExit() override;

protected:
    void Paint() override;

private:
    std::string TextoFixo(double value) const;
    int FDecimals = 2;
    bool FShowSeparator = true;
};
