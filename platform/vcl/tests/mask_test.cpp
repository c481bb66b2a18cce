#include "platform/vcl/mask.h"

#include "platform/vcl/forms.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kChave = "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";

struct MaskCase {
    const char* name;
    const char* mask;
    std::string value, shown;
};
const MaskCase kMasks[] = {
    {"literals not stored", "99/99;0;_", "1224", "12/24"},
    {"literals stored", "99/99/9999;1;_", "16/12/2026", "16/12/2026"},
    {"short value leaves blanks", "99/99;0;_", "1", "1_/__"},
    {"another blank", "000-00;0; ", "123", "123-  "},
    {"escaped literal", "\\A99;0;_", "12", "A12"},
    {"the access key", kChave, "43241211222333000181550010000045671123456789",
     "43-2412-11.222.333/0001-81-55-001-000004567-112345678-9"},
};

TEST(EditMask, ShownTextAndStoredValueGoBothWays) {
    for (const auto& c : kMasks) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(vcl::FormatMaskText(c.mask, c.value), c.shown);
        EXPECT_EQ(vcl::MaskedValue(c.mask, c.shown), c.value);
    }
    EXPECT_EQ(vcl::MaskedValue("99/99;0;_", "__/__"), "") << "nothing typed is no value";
    EXPECT_EQ(vcl::MaskedValue(kChave, "43241211222333000181550010000045671123456789"),
              "43241211222333000181550010000045671123456789")
        << "a text typed without the literals is the value itself";
}

TEST(EditMask, AnUpperCaseEditTurnsLettersAsTheyAreTyped) {
    TMaskEdit edit(nullptr);
    edit.CharCase = ecUpperCase;
    for (char32_t k : {U'a', U'b', U'ç', U'1', U'Z'}) edit.DefaultKeyPress(k);
    EXPECT_EQ(edit.Text(), "ABÇ1Z");
    edit.CharCase = ecLowerCase;
    edit.Clear();
    for (char32_t k : {U'A', U'É', U'x'}) edit.DefaultKeyPress(k);
    EXPECT_EQ(edit.Text(), "aéx");
}

}  // namespace
