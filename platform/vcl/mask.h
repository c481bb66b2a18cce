#pragma once

#include <string>
#include <string_view>

#include "platform/vcl/stdctrls.h"

// Edit masks as the class library writes them: "mask;save;blank". In the mask, 0 is a required digit, 9
// an optional digit, L/l a letter, A/a a letter or digit, C/c any character, ! trims the blanks of the
// value, \ takes the next character as a literal; anything else is a literal. The second part says
// whether the literals are stored with the value ("1", the default) or not ("0"); the third is the
// character shown for a position not typed ("_" by default).
namespace vcl {

struct EditMaskParts {
    std::string Mask;
    bool SaveLiterals = true;
    char32_t Blank = U'_';
};
EditMaskParts ParseEditMask(std::string_view edit_mask);
// The text the edit shows for a stored value: the value's characters fill the input positions in order
// (literals taken from the value too when they are stored), untyped positions show the blank.
std::string FormatMaskText(std::string_view edit_mask, std::string_view value);
// The value stored for a text shown under the mask: the literals dropped when they are not stored, the
// blanks dropped; an empty value when nothing was typed.
std::string MaskedValue(std::string_view edit_mask, std::string_view text);

}  // namespace vcl

// An edit whose text follows an edit mask.
class TMaskEdit : public TCustomEdit {
    VCL_CLASS(TMaskEdit)
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
    std::string EditMask;
    // The text without the mask's blanks and unstored literals.
    std::string EditText() const { return EditMask.empty() ? Text() : vcl::MaskedValue(EditMask, Text()); }
};
