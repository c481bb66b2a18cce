#include "framework/kit/builder.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/kit/cursor.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

class TF_Base : public TForm {
    VCL_CLASS(TF_Base)
public:
    explicit TF_Base(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Base");
        Panel1 = kit::Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 19});
        B_OK = kit::Make<TSpeedButton>(
            *this, "B_OK", Panel1,
            {.Caption = "&OK", .Hint = "Confirma", .Enabled = false, .OnClick = kit::On(this, &TF_Base::B_OKClick)});
        Edit1 =
            kit::Make<TEdit>(*this, "Edit1", Panel1,
                             {.Text = "abc", .TabStop = true, .OnKeyPress = kit::On(this, &TF_Base::Edit1KeyPress)});
        ComboBox1 = kit::Make<TComboBox>(*this, "ComboBox1", Panel1, {.Items = {"um", "dois"}},
                                         [](TComboBox& c) { c.SetItemIndex(1); });
        PopupMenu1 = kit::Make<TPopupMenu>(*this, "PopupMenu1");
        Sair1 = kit::Make<TMenuItem>(*this, "Sair1", PopupMenu1, {.Caption = "&Sair", .ShortCut = "Esc"});
    }
    TPanel* Panel1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TEdit* Edit1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Sair1 = nullptr;
    std::vector<std::string> Log;

    virtual void B_OKClick(TObject*) { Log.push_back("base"); }
    virtual void Edit1KeyPress(TObject*, char32_t& Key) { Key = U'X'; }
};

class TF_Derived : public TF_Base {
    VCL_CLASS(TF_Derived)
public:
    using TF_Base::TF_Base;
    void B_OKClick(TObject* Sender) override {
        TF_Base::B_OKClick(Sender);
        Log.push_back("derived");
    }
};

struct BuilderTest : ::testing::Test {
    testkit::ScriptedUser user;
    void TearDown() override { vcl::ResetApplication(); }
};

TEST_F(BuilderTest, MakeSetsTheGivenPropertiesAndLeavesTheRest) {
    vcl::Owned<TF_Base> f(vcl::CreateForm<TF_Base>(nullptr));
    EXPECT_EQ(f->Panel1->Align, alTop);
    EXPECT_EQ(f->Panel1->Height, 19);
    EXPECT_EQ(f->B_OK->Parent(), f->Panel1);
    EXPECT_EQ(f->B_OK->Caption, "&OK");
    EXPECT_EQ(f->B_OK->Hint, "Confirma");
    EXPECT_TRUE(f->B_OK->ShowHint) << "a hint given is a hint shown";
    EXPECT_FALSE(f->B_OK->Enabled());
    EXPECT_TRUE(f->B_OK->Visible()) << "what is not given keeps the class's default";
    EXPECT_EQ(f->Edit1->Text(), "abc");
    EXPECT_TRUE(f->Edit1->TabStop);
    ASSERT_EQ(f->ComboBox1->Items.Count(), 2);
    EXPECT_EQ(f->ComboBox1->Text(), "dois") << "the class's own step runs after the properties";
    EXPECT_EQ(f->Sair1->ShortCut, TextToShortCut("Esc"));
    EXPECT_EQ(f->FindComponent("Sair1"), f->Sair1);
}

TEST_F(BuilderTest, OnCallsTheHandlerThroughTheFormSoAnOverrideRuns) {
    vcl::Owned<TF_Derived> f(vcl::CreateForm<TF_Derived>(nullptr));
    f->B_OK->SetEnabled(true);
    f->B_OK->Click();
    EXPECT_EQ(f->Log, (std::vector<std::string>{"base", "derived"}));

    char32_t key = U'a';
    f->Edit1->OnKeyPress(f->Edit1, key);
    EXPECT_EQ(key, U'X') << "out-parameters reach the handler by reference";
}

TEST_F(BuilderTest, APropertyTheClassLacksIsNamedInTheError) {
    TForm form(nullptr);
    try {
        kit::Make<TPopupMenu>(form, "PopupMenu1", {.Caption = "menus have no caption"});
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "TPopupMenu PopupMenu1 has no Caption");
    }
}

TEST_F(BuilderTest, WaitCursorRestoresTheCursorOfBeforeAlsoWhenNested) {
    ASSERT_EQ(Screen->Cursor(), crDefault);
    try {
        kit::WaitCursor outer(crSQLWait);
        EXPECT_EQ(Screen->Cursor(), crSQLWait);
        {
            kit::WaitCursor inner;
            EXPECT_EQ(Screen->Cursor(), crHourGlass);
        }
        EXPECT_EQ(Screen->Cursor(), crSQLWait);
        throw Exception("falha");
    } catch (const Exception&) {
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
