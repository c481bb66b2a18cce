#include "platform/rtl/variant.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, TypeTagsFromValues) {
    const struct {
        const char* name;
        Variant v;
        TVarType tag;
    } cases[] = {
        {"default is empty", Variant(), varEmpty},
        {"null", Null(), varNull},
        {"bool", Variant(true), varBoolean},
        {"short", Variant(static_cast<short>(3)), varSmallint},
        {"int", Variant(3), varInteger},
        {"byte", Variant(static_cast<unsigned char>(3)), varByte},
        {"small int64 fits integer", Variant(static_cast<long long>(3)), varInteger},
        {"big int64", Variant(5'000'000'000LL), varInt64},
        {"int64 kept when asked", Variant::MakeInt64(3), varInt64},
        {"float", Variant(1.5f), varSingle},
        {"double", Variant(1.5), varDouble},
        {"currency", Variant::MakeCurrency(1.5), varCurrency},
        {"date", Variant(EncodeDate(2024, 1, 1)), varDate},
        {"text", Variant("abc"), varString},
        {"character is text", Variant('x'), varString},
        {"wide text", Variant::MakeString("abc", varOleStr), varOleStr},
        {"array", VarArrayOf({1, "a"}), static_cast<TVarType>(varArray | varVariant)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VarType(c.v), c.tag);
    }
    EXPECT_TRUE(VarIsStr(Variant::MakeString("x", varUString)));
    EXPECT_TRUE(VarIsClear(Null()));
    EXPECT_TRUE(VarIsClear(Unassigned()));
    EXPECT_FALSE(VarIsClear(Variant(0)));
    EXPECT_TRUE(VarIsNumeric(Variant(1.5)));
    EXPECT_FALSE(VarIsNumeric(Variant(true)));
}

TEST(Variant, ConversionsFollowTheClassLibrary) {
    EXPECT_EQ(Variant(35 * 0.01).AsString(), "0,35");
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).AsInteger(), 4);
    EXPECT_EQ(Variant(" 42").AsInteger(), 42);
    EXPECT_DOUBLE_EQ(Variant("12,5").AsDouble(), 12.5);
    EXPECT_EQ(Variant("12,5").AsInteger(), 12);
    EXPECT_TRUE(Variant("true").AsBoolean());
    EXPECT_TRUE(Variant(2).AsBoolean());
    EXPECT_EQ(Variant(EncodeDateTime(2024, 3, 5, 10, 0, 0, 0)).AsString(), "05/03/2024 10:00:00");
    EXPECT_EQ(Variant("05/03/2024").AsDateTime().Val, EncodeDate(2024, 3, 5).Val);
    EXPECT_EQ(Variant(1.5f).AsString(), "1,5");
    EXPECT_EQ(Variant::MakeCurrency(2.34567).AsString(), "2,3457");
    EXPECT_EQ(VarToStr(Null()), "");
    EXPECT_EQ(VarToStrDef(Null(), "-"), "-");
    EXPECT_EQ(VarToStrDef(Variant(7), "-"), "7");
    EXPECT_EQ(VarAsType(Variant("7"), varInteger).AsInteger(), 7);
    EXPECT_EQ(VarType(VarAsType(Variant(7), varString)), varString);
}

TEST(Variant, BadConversionsRaise) {
    try {
        (void)Null().AsString();
        FAIL();
    } catch (const EVariantError& e) {
        EXPECT_EQ(e.Message, "Could not convert variant of type (Null) into type (UnicodeString)");
    }
    EXPECT_THROW((void)Variant("abc").AsInteger(), EVariantError);
    EXPECT_THROW((void)Null().AsDouble(), EVariantError);
    EXPECT_THROW((void)Variant("x").AsDateTime(), EVariantError);
    EXPECT_THROW((void)Variant(5'000'000'000LL).AsInteger(), ERangeError);
    EXPECT_THROW((void)Variant(1e300).AsInt64(), EVariantError);
    EXPECT_THROW((void)VarAsType(Variant(300), varByte), ERangeError);
}

TEST(Variant, Comparison) {
    EXPECT_TRUE(Variant(1) == Variant(1.0));
    EXPECT_TRUE(Variant("10") == Variant(10));
    EXPECT_TRUE(Null() == Null());
    EXPECT_FALSE(Null() == Variant(0));
    EXPECT_FALSE(Variant() == Null());
    EXPECT_TRUE(Variant() == Variant(0));
    EXPECT_TRUE(Variant() == Variant(""));
    EXPECT_FALSE(Variant("a") == Variant("A"));
    EXPECT_EQ(VarCompareValue(Variant(1), Variant(2)), vrLessThan);
    EXPECT_EQ(VarCompareValue(Variant("b"), Variant("a")), vrGreaterThan);
    EXPECT_EQ(VarCompareValue(Null(), Variant(1)), vrNotEqual);
    EXPECT_EQ(VarCompareValue(Variant(5'000'000'001LL), Variant(5'000'000'000LL)), vrGreaterThan);
    EXPECT_TRUE(VarArrayOf({1, "a"}) == VarArrayOf({1, "a"}));
}

TEST(Variant, Arrays) {
    Variant a = VarArrayOf({10, "x", Null()});
    EXPECT_EQ(VarArrayLowBound(a, 1), 0);
    EXPECT_EQ(VarArrayHighBound(a, 1), 2);
    EXPECT_EQ(a[0].AsInteger(), 10);
    EXPECT_TRUE(VarIsNull(a[2]));
    a[1] = 2.5;
    EXPECT_EQ(VarType(a[1]), varDouble);
    EXPECT_THROW((void)a[3], EVariantError);
    EXPECT_THROW((void)Variant(1)[0], EVariantError);
    EXPECT_THROW((void)a.AsString(), EVariantError);
}

// Text and arrays live out of line: copies, moves and reassignment must keep each value its own.
TEST(Variant, CopiesAreIndependentValues) {
    Variant text(std::string(100, 'x'));
    Variant copy = text;
    copy = Variant("other");
    EXPECT_EQ(text.AsString(), std::string(100, 'x'));
    EXPECT_EQ(copy.AsString(), "other");
    Variant moved = std::move(text);
    EXPECT_EQ(moved.AsString().size(), 100u);
    EXPECT_TRUE(VarIsEmpty(text));  // NOLINT: a moved-from variant is Unassigned
    moved = moved;                  // NOLINT: self-assignment keeps the value
    EXPECT_EQ(moved.AsString().size(), 100u);
    EXPECT_EQ(Variant("").AsString(), "");
    EXPECT_TRUE(Variant("") == Variant(std::string()));

    Variant array = VarArrayOf({1, "a"});
    Variant array_copy = array;
    array_copy[1] = "b";
    EXPECT_EQ(array[1].AsString(), "a");
    array = 5;  // an array replaced by a number frees its items
    EXPECT_EQ(array.AsInteger(), 5);
    std::vector<Variant> cells(3, Variant("shared"));
    cells[0] = cells[1];
    cells.erase(cells.begin());
    EXPECT_EQ(cells[1].AsString(), "shared");
}

}  // namespace
