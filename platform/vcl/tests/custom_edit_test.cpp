#include <memory>

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A digits-only edit built on the edit base the way the numeric edit is: a key filter after the
// ordinary key event, select-all on entry unless entered by a click, and its own painting when it does
// not have the focus.
class TDigitEdit : public TCustomEdit {
    VCL_CLASS(TDigitEdit)
public:
    explicit TDigitEdit(TComponent* AOwner) : TCustomEdit(AOwner) { FAlignment = taRightJustify; }
    int Recreated = 0;
    void KeyPress(char32_t& key) override {
        TCustomEdit::KeyPress(key);
        if (key != 8 && (key < U'0' || key > U'9')) {
            key = 0;
            Beep();
        }
    }
    void DoExit() override {
        Invalidate();
        TCustomEdit::DoExit();
    }

protected:
    void RecreateWnd() override { ++Recreated; }
    void Paint() override {
        if (Focused()) return;
        TCanvas& c = Canvas();
        c.Font = Font;
        TRect r{0, 0, Width, Height};
        c.FillRect(r);
        std::string shown = "[" + Text() + "]";
        c.TextRect(r, r.Right - c.TextWidth(shown) - 1, 1, shown);
    }
};

class TF_Num : public TForm {
    VCL_CLASS(TF_Num)
public:
    explicit TF_Num(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Num");
        Caption = "Número";
        NumEdit1 = Own<TDigitEdit>("NumEdit1", this);
        NumEdit1->Width = 100;
        Edit2 = Own<TEdit>("Edit2", this);
        NumEdit1->OnKeyPress = [this](TObject*, char32_t& key) { Seen += static_cast<char>(key); };
    }
    TDigitEdit* NumEdit1 = nullptr;
    TEdit* Edit2 = nullptr;
    std::string Seen;
};

TEST(CustomEdit, HooksFilterKeysSelectOnEntryAndPaintWhenUnfocused) {
    testkit::ScriptedUser user;
    vcl::Owned<TF_Num> f(vcl::CreateForm<TF_Num>(nullptr));
    f->NumEdit1->SetText("12");
    f->Show();  // entered by the keyboard: all selected
    EXPECT_EQ(f->NumEdit1->SelLength(), 2);
    f->NumEdit1->UserType("3a4");
    EXPECT_EQ(f->NumEdit1->Text(), "34");
    EXPECT_EQ(f->Seen, "3a4");  // the ordinary key event saw every key first
    EXPECT_EQ(user.Beeps, 1);

    f->Edit2->SetFocus();
    const auto& drawn = f->NumEdit1->Canvas().Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].text, "[34]");
    EXPECT_EQ(drawn[1].x, 100 - f->NumEdit1->Canvas().TextWidth("[34]") - 1);  // right-aligned

    // Entered by a click, the caret is placed instead of selecting all.
    user.Click("NumEdit1");
    user.ActOn(*f);
    EXPECT_EQ(f->NumEdit1->SelLength(), 0);
    f->NumEdit1->SetAlignment(taCenter);
    f->NumEdit1->SetAlignment(taCenter);
    EXPECT_EQ(f->NumEdit1->Recreated, 1);
}

}  // namespace
