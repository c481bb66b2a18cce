/*
 * Checks a numeric edit control: how its text is read as a value, which keys it accepts, how it is
 * painted without focus and when it refuses to lose the focus. A second edit on the form takes the
 * focus away and gives it back, since entering and leaving trigger much of the behaviour. Most
 * tests walk through a table of cases on the same control, so a case sets what it depends on and
 * compares counters with their earlier values.
 */
#include "framework/NumEdit.h"

#include <string>

#include "platform/vcl/forms.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

class TF_Numero : public TForm {
    VCL_CLASS(TF_Numero)
public:
    explicit TF_Numero(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Numero");
        NumEdit1 = Own<TNumEdit>("NumEdit1", this);
        NumEdit1->Width = 100;
        // Counts the exits that really took place; a refused one must leave the number unchanged.
        NumEdit1->OnExit = [this](TObject*) { ++Saidas; };
        Edit1 = Own<TEdit>("Edit1", this);
    }
    TNumEdit* NumEdit1 = nullptr;
    TEdit* Edit1 = nullptr;
    int Saidas = 0;
};

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        F.reset(vcl::CreateForm<TF_Numero>(nullptr));
        F->Show();
        // Focus starts on the other edit, so that a later SetFocus on the numeric one is a real
        // entry.
        F->Edit1->SetFocus();
    }
    TNumEdit& N() { return *F->NumEdit1; }

    // Declared before the form, so it is destroyed after it.
    testkit::ScriptedUser User;
    vcl::Owned<TF_Numero> F;
};

// The first comma is the decimal one and later separators are skipped, so "1,5,7" gives 1.57. Text
// equal to the component's name counts as 0, although it contains the digit 1.
TEST_F(NumEditTest, ValueReadsTheDigitsOfTheText) {
    struct Caso {
        const char* name;
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"thousands and decimal comma", "1.234,56", 1234.56},
        {"leading minus", "-1.234,56", -1234.56},
        {"minus elsewhere is ignored", "1-234", 1234},
        {"empty", "", 0},
        {"only a minus", "-", 0},
        {"later separators skipped", "1,5,7", 1.57},
        {"the component's own name", "NumEdit1", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        N().SetText(c.texto);
        EXPECT_DOUBLE_EQ(N().Value(), c.valor);
    }
}

TEST_F(NumEditTest, KeysKeepTheNumberWellFormed) {
    struct Caso {
        const char* name;
        int decimais;
        const char* texto;
        int caret;
        int selecao;
        char32_t tecla;
        const char* esperado;
        int caret_depois;
        int beeps;
    };
    // With two decimals, a full decimal part is overwritten: 9 typed in "12,34" at caret 4 gives
    // "12,39". A separator put inside a number cuts what follows to the allowed decimals, so
    // "12345" with a point at caret 1 becomes "1,23". A refused key costs one beep and leaves text
    // and caret alone.
    const Caso casos[] = {
        {"digit at the end of a full decimal part", 2, "12,34", 5, 0, U'5', "12,34", 5, 1},
        {"digit inside a full decimal part takes the last place", 2, "12,34", 4, 0, U'9', "12,39", 5, 0},
        {"separator again moves behind the existing one", 2, "12,34", 1, 0, U',', "12,34", 3, 0},
        {"point is the decimal separator too", 2, "12345", 1, 0, U'.', "1,23", 2, 0},
        {"no decimals, no separator", 0, "12", 2, 0, U',', "12", 2, 1},
        {"minus turns positive negative", 2, "5,00", 1, 0, U'-', "-5,00", 2, 0},
        {"minus turns negative positive", 2, "-5,00", 2, 0, U'-', "5,00", 1, 0},
        {"minus leaves zero alone", 2, "0,00", 1, 0, U'-', "0,00", 1, 0},
        {"minus over the whole text replaces it", 2, "5,00", 0, 4, U'-', "-", 1, 0},
        {"nothing goes before the minus sign", 2, "-5,00", 0, 0, U'7', "-5,00", 0, 1},
        {"letters are refused", 2, "5", 1, 0, U'a', "5", 1, 1},
        {"backspace in a full decimal part deletes one", 2, "12,34", 5, 0, U'\b', "12,3", 4, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        N().SetDecimals(c.decimais);
        // Focus comes first because entering selects the whole text, which would undo the caret
        // and selection set below.
        N().SetFocus();
        N().SetText(c.texto);
        N().SetSelStart(c.caret);
        N().SetSelLength(c.selecao);
        // Beeps add up over the cases, so the difference is compared.
        const int antes = User.Beeps;
        F->SendChar(c.tecla);
        EXPECT_EQ(N().Text(), c.esperado);
        EXPECT_EQ(N().SelStart(), c.caret_depois);
        EXPECT_EQ(User.Beeps - antes, c.beeps);
        F->Edit1->SetFocus();
    }
}

TEST_F(NumEditTest, EditedPlainAndPaintedWithSeparatorsWhenUnfocused) {
    N().SetValue(1234567.5);
    EXPECT_EQ(N().Text(), "1234567,50");
    N().SetFocus();
    EXPECT_EQ(N().SelLength(), 10);  // entering selects the whole text
    // Earlier drawing is discarded so that the last entry comes from the repaint on leaving.
    N().Canvas().ClearDrawn();
    F->Edit1->SetFocus();
    const auto& desenho = N().Canvas().Drawn();
    ASSERT_FALSE(desenho.empty());
    EXPECT_EQ(desenho.back().text, "1.234.567,50");
    // Right-aligned: the control is 100 wide, and the text ends two pixels before that edge.
    EXPECT_EQ(desenho.back().x, 100 - N().Canvas().TextWidth("1.234.567,50") - 1 - 1);
    EXPECT_EQ(N().Text(), "1234567,50");  // painting leaves the text alone
    N().SetShowSeparator(false);
    EXPECT_EQ(N().Canvas().Drawn().back().text, "1234567,50");

    // A click that brings the focus selects the whole text, and stray characters are dropped on entry.
    N().SetText("1x2,5");
    User.Click("NumEdit1");
    User.ActOn(*F);
    // The x is dropped and the decimals are filled up to two, which makes five selected
    // characters.
    EXPECT_EQ(N().Text(), "12,50");
    EXPECT_EQ(N().SelLength(), 5);
}

TEST_F(NumEditTest, LeavingOutsideTheBoundsThatAreSetKeepsTheFocus) {
    struct Caso {
        const char* name;
        double minimo, maximo, valor;
        bool sai;
    };
    // A bound of 0 counts when the minimum is then below the maximum. So 0 to 10 refuses -5, while
    // in 5 and 0 the maximum is ignored and 20 passes. Two zeros mean no range.
    const Caso casos[] = {
        {"above the maximum", 0, 10, 11, false},
        {"inside the range", 1, 10, 5, true},
        {"below the minimum", 5, 10, 2, false},
        {"only a minimum: a larger value is fine", 5, 0, 20, true},
        {"only a minimum: a smaller value is not", 5, 0, 3, false},
        {"no range", 0, 0, -99, true},
        {"a minimum of 0 counts: 0 to 10 refuses -5", 0, 10, -5, false},
        {"0 to 10 takes 0", 0, 10, 0, true},
        {"a maximum of 0 counts: -10 to 0 refuses 5", -10, 0, 5, false},
        {"-10 to 0 takes -3", -10, 0, -3, true},
        {"only a maximum below 0: a smaller value is fine", 0, -5, -8, true},
        {"only a maximum below 0: a larger value is not", 0, -5, -2, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        N().MinValue = c.minimo;
        N().MaxValue = c.maximo;
        N().SetFocus();
        N().SetValue(c.valor);
        // Collapses the selection, so finding the whole text selected later proves that the
        // refusal selected it.
        N().SetSelStart(0);
        const int saidas = F->Saidas, beeps = User.Beeps;
        F->Edit1->SetFocus();
        EXPECT_EQ(F->FocusedControl() == F->Edit1, c.sai);
        EXPECT_EQ(F->Saidas - saidas, c.sai ? 1 : 0);
        if (!c.sai) {
            EXPECT_EQ(User.Beeps - beeps, 1);
            EXPECT_EQ(N().SelLength(), static_cast<int>(N().Text().size()));
            // Puts in a bound that is set, which is a permitted value, so the focus can leave
            // before the next case.
            N().SetValue(c.maximo != 0 ? c.maximo : c.minimo);
            F->Edit1->SetFocus();
        }
    }
    int avisos = 0;
    // With a handler assigned, the refusal calls it instead of beeping; the focus stays all the
    // same.
    N().OnOutOfRange = [&](TObject*) { ++avisos; };
    N().MinValue = 0;
    N().MaxValue = 10;
    N().SetFocus();
    N().SetValue(11);
    const int beeps = User.Beeps;
    F->Edit1->SetFocus();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(User.Beeps, beeps);
    EXPECT_EQ(F->FocusedControl(), F->NumEdit1);
}

}  // namespace
