// The tree list: nodes top to bottom, their data freed as they go, and the view a presenter sees.
#include "platform/vcl/treelist.h"

#include <string>
#include <vector>

#include "platform/vcl/forms.h"
#include "platform/vcl/user_actions.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeList, NodesComeTopToBottomAndTheirDataGoesWithThem) {
    vcl::Owned<TForm> form(vcl::CreateForm<TForm>(nullptr));
    auto* tree = form->Own<TTreeList>("TreeList1", form.get());
    std::vector<std::string> freed;
    tree->OnDeletion = [&](TObject*, TTreeNode* n) {
        freed.push_back(n->Text);
        delete static_cast<int*>(n->Data);
    };
    TTreeNode* a = tree->Items().AddChildObject(nullptr, "A;1", new int(1));
    TTreeNode* b = tree->Items().AddChildObject(nullptr, "B;2", new int(2));
    TTreeNode* a1 = tree->Items().AddChildObject(a, "A1;3", new int(3));
    TTreeNode* a1x = tree->Items().AddChildObject(a1, "A1X;4", new int(4));
    ASSERT_EQ(tree->Items().Count(), 4);
    EXPECT_EQ(tree->Items()[0], a);
    EXPECT_EQ(tree->Items()[1], a1);
    EXPECT_EQ(tree->Items()[2], a1x);
    EXPECT_EQ(tree->Items()[3], b);
    EXPECT_EQ(a1x->Level(), 2);
    EXPECT_EQ(a1x->Parent(), a1);
    EXPECT_EQ(b->AbsoluteIndex(), 3);
    EXPECT_EQ(tree->ColumnTexts(*a1), (std::vector<std::string>{"A1", "3"}));

    tree->SetSelected(a1x);
    a1->Delete();
    EXPECT_EQ(freed, (std::vector<std::string>{"A1X;4", "A1;3"}));
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(tree->Items().Count(), 2);
    tree->Items().Clear();
    EXPECT_EQ(freed.size(), 4u);
    EXPECT_EQ(tree->Items().Count(), 0);
}

TEST(TreeList, DescribesItsColumnsAndNodesAndTakesTheUsersRow) {
    testkit::ScriptedUser user;
    vcl::Owned<TForm> form(vcl::CreateForm<TForm>(nullptr));
    form->SetName("F_Arvore");
    auto* images = form->Own<TImageList>("ImageList1");
    images->Texts = {"C", "G", "M"};
    auto* tree = form->Own<TTreeList>("TreeList1", form.get());
    tree->Columns = {{"Item", 370, taLeftJustify}, {"Consumo", 90, taRightJustify}};
    tree->HeaderSettings = {.Height = 21, .AllowResize = true, .Alignment = taCenter};
    tree->Images = images;
    int clicks = 0;
    tree->OnClick = [&](TObject*) { ++clicks; };
    TTreeNode* g = tree->Items().AddChild(nullptr, "EMBALAGENS; ");
    g->ImageIndex = g->SelectedIndex = 1;
    TTreeNode* m = tree->Items().AddChild(g, "CAIXA;1");
    m->ImageIndex = m->SelectedIndex = 2;

    hostapi::ControlView view;
    tree->Describe(view);
    EXPECT_EQ(view.kind, hostapi::ControlKind::Tree);
    ASSERT_EQ(view.columns.size(), 2u);
    EXPECT_EQ(view.columns[1].caption, "Consumo");
    EXPECT_EQ(view.columns[1].width, 90);
    EXPECT_EQ(view.columns[1].alignment, 1);
    EXPECT_EQ(view.header_height, 21);
    EXPECT_TRUE(view.header_resizable);
    EXPECT_EQ(view.images, (std::vector<std::string>{"C", "G", "M"}));
    ASSERT_EQ(view.nodes.size(), 2u);
    EXPECT_EQ(view.nodes[1].level, 1);
    EXPECT_EQ(view.nodes[1].image_index, 2);
    EXPECT_EQ(view.nodes[1].texts, (std::vector<std::string>{"CAIXA", "1"}));
    EXPECT_EQ(view.current_row, -1);

    user.In("F_Arvore").ChooseRow("TreeList1", 1);
    form->Show();
    user.ActOn(*form);
    EXPECT_THROW(vcl::UserChooseRow(*form, "TreeList1", 5), vcl::ScriptFailure);
    EXPECT_EQ(tree->Selected(), m);
    EXPECT_EQ(clicks, 1);
    hostapi::ControlView after;
    tree->Describe(after);
    EXPECT_EQ(after.current_row, 1);
}

}  // namespace
