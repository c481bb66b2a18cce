#include "platform/rtl/component.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> g_destroyed;

class TProbe : public TComponent {
    VCL_CLASS(TProbe)
public:
    explicit TProbe(TComponent* AOwner) : TComponent(AOwner) {}
    ~TProbe() override { g_destroyed.push_back(Name()); }
    vcl::Ref<TComponent> Link;
    std::vector<std::string> Removed;

protected:
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove) Removed.push_back(c->Name());
    }
};

TEST(Component, OwnerFreesLastMadeFirstAndFindsByName) {
    g_destroyed.clear();
    {
        TProbe owner(nullptr);
        owner.SetName("Owner");
        owner.Own<TProbe>("A");
        owner.Own<TProbe>("B");
        owner.Own<TProbe>("C");
        EXPECT_EQ(owner.ComponentCount(), 3);
        EXPECT_EQ(owner.FindComponent("b"), owner.Components(1));
        EXPECT_EQ(owner.Components(2)->ComponentIndex(), 2);
        EXPECT_EQ(owner.FindComponent("missing"), nullptr);
        EXPECT_STREQ(owner.Components(0)->ClassName(), "TProbe");
        EXPECT_TRUE(owner.Components(0)->Is<TProbe>());
    }
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Owner", "C", "B", "A"}));
}

TEST(Component, NamesAreCheckedAgainstSiblings) {
    TProbe owner(nullptr);
    owner.Own<TProbe>("Edit1");
    EXPECT_THROW(owner.Own<TProbe>("EDIT1"), EComponentError);
    EXPECT_EQ(owner.ComponentCount(), 1);  // the refused component left the list again
    auto* other = owner.Own<TProbe>("Edit2");
    EXPECT_THROW(other->SetName("9bad"), EComponentError);
    EXPECT_EQ(other->Name(), "Edit2");
}

TEST(Component, FreeingClearsReferencesAndTellsSiblings) {
    g_destroyed.clear();
    TProbe owner(nullptr);
    auto* a = owner.Own<TProbe>("A");
    auto* b = owner.Own<TProbe>("B");
    a->Link = b;
    EXPECT_EQ(a->Link.get(), b);
    b->Free();
    EXPECT_EQ(a->Link.get(), nullptr);
    EXPECT_EQ(a->Removed, std::vector<std::string>{"B"});
    EXPECT_EQ(owner.ComponentCount(), 1);

    // A plain delete leaves the owner's list as well.
    auto* c = owner.Own<TProbe>("C");
    delete c;
    EXPECT_EQ(owner.ComponentCount(), 1);

    // A free notification across owners.
    TProbe stranger(nullptr);
    auto* d = owner.Own<TProbe>("D");
    stranger.FreeNotification(d);
    d->Free();
    EXPECT_EQ(stranger.Removed, std::vector<std::string>{"D"});
}

TEST(Component, InsertComponentMovesOwnership) {
    TProbe first(nullptr), second(nullptr);
    auto* x = first.Own<TProbe>("X");
    second.InsertComponent(x);
    EXPECT_EQ(x->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.FindComponent("X"), x);
}

}  // namespace

namespace {

// The guards: what runs, on which way out, and which failure the caller sees.
TEST(ScopeGuards, RunOnTheirWayOutAndKeepTheFirstFailure) {
    struct Case {
        const char* name;
        bool fail, dismiss, action_throws;
        int exit_runs, fail_runs;
        const char* seen;  // the exception the caller gets, "" for none
    };
    const Case kCases[] = {
        {"a normal end runs the exit guard only", false, false, false, 1, 0, ""},
        {"a failure runs both", true, false, false, 1, 1, "body"},
        {"a dismissed exit guard runs on no way out", true, true, false, 0, 1, "body"},
        {"an action's failure while the body's leaves is dropped", true, false, true, 1, 1, "body"},
        {"an action's failure on a normal end reaches the caller", false, false, true, 1, 0, "action"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int exit_runs = 0, fail_runs = 0;
        std::string seen;
        try {
            vcl::ScopeExit on_exit([&] {
                ++exit_runs;
                if (c.action_throws) throw Exception("action");
            });
            vcl::ScopeFail on_fail([&] {
                ++fail_runs;
                if (c.action_throws) throw Exception("action");
            });
            if (c.dismiss) on_exit.Dismiss();
            if (c.fail) throw Exception("body");
        } catch (const Exception& e) {
            seen = e.what();
        }
        EXPECT_EQ(exit_runs, c.exit_runs);
        EXPECT_EQ(fail_runs, c.fail_runs);
        EXPECT_EQ(seen, c.seen);
    }
}

}  // namespace
