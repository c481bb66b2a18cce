#include "platform/vcl/mask.h"

#include <vector>

#include "platform/rtl/strutils.h"

namespace vcl {

namespace {

struct MaskSlot {
    bool input = false;
    char32_t literal = 0;
};

std::vector<MaskSlot> Slots(const std::string& mask) {
    std::vector<MaskSlot> slots;
    std::u32string m = ToCodePoints(mask);
    for (size_t i = 0; i < m.size(); ++i) {
        char32_t c = m[i];
        if (c == U'!' || c == U'>' || c == U'<') continue;
        if (c == U'\\' && i + 1 < m.size()) {
            slots.push_back({false, m[++i]});
            continue;
        }
        bool input = c == U'0' || c == U'9' || c == U'L' || c == U'l' || c == U'A' || c == U'a' || c == U'C' ||
                     c == U'c' || c == U'#';
        slots.push_back({input, input ? 0 : c});
    }
    return slots;
}

}  // namespace

EditMaskParts ParseEditMask(std::string_view edit_mask) {
    EditMaskParts parts;
    std::string text(edit_mask);
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (text[i] == ';' && (i == 0 || text[i - 1] != '\\'))) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    parts.Mask = pieces[0];
    if (pieces.size() > 1 && !pieces[1].empty()) parts.SaveLiterals = pieces[1] != "0";
    if (pieces.size() > 2 && !pieces[2].empty()) parts.Blank = ToCodePoints(pieces[2])[0];
    return parts;
}

std::string FormatMaskText(std::string_view edit_mask, std::string_view value) {
    EditMaskParts parts = ParseEditMask(edit_mask);
    std::vector<MaskSlot> slots = Slots(parts.Mask);
    std::u32string v = ToCodePoints(value);
    std::u32string out;
    size_t next = 0;
    for (const MaskSlot& s : slots) {
        if (!s.input) {
            out.push_back(s.literal);
            if (parts.SaveLiterals && next < v.size() && v[next] == s.literal) ++next;
            continue;
        }
        out.push_back(next < v.size() ? v[next++] : parts.Blank);
    }
    return FromCodePoints(out);
}

std::string MaskedValue(std::string_view edit_mask, std::string_view text) {
    EditMaskParts parts = ParseEditMask(edit_mask);
    std::vector<MaskSlot> slots = Slots(parts.Mask);
    std::u32string t = ToCodePoints(text);
    // A text that does not follow the mask (typed without its literals) is taken as the value itself.
    bool follows = t.size() == slots.size();
    for (size_t i = 0; follows && i < slots.size(); ++i)
        if (!slots[i].input && t[i] != slots[i].literal) follows = false;
    std::u32string out;
    bool typed = false;
    if (!follows) {
        for (char32_t c : t)
            if (c != parts.Blank) out.push_back(c);
        return FromCodePoints(out);
    }
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].input) {
            if (parts.SaveLiterals) out.push_back(t[i]);
            continue;
        }
        if (t[i] == parts.Blank || t[i] == U' ') continue;
        typed = true;
        out.push_back(t[i]);
    }
    return typed ? FromCodePoints(out) : std::string();
}

}  // namespace vcl
