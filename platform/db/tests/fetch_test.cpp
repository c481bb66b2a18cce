#include <algorithm>
#include <functional>
#include <vector>

#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;

namespace {

constexpr int kRows = 1000;

// A query over more rows than a list's first view, so the dataset holds only part of them after Open.
class FetchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("create table korva.item (id number(9,0) not null primary key, nome varchar2(20))");
        Host->StartTransaction();
        auto insert = Host->Prepare("insert into korva.item values (:id, :nome)");
        for (int i = 1; i <= kRows; ++i) {
            insert->Bind("ID", dbengine::Value::Integer(i));
            insert->Bind("NOME", dbengine::Value::Text("Item " + std::to_string(i)));
            insert->Execute();
        }
        Host->Commit();
        Q = NewQuery("select * from korva.item order by id", "Q_Item");
        Q->SetCachedUpdates(true);
    }
    int Id() const { return Q->FieldByName("ID")->AsInteger(); }
    // Every id from the current row to the end.
    std::vector<int> WalkOn() {
        std::vector<int> ids;
        for (; !Q->Eof(); Q->Next()) ids.push_back(Id());
        return ids;
    }
    static std::vector<int> Range(int from, int to) {
        std::vector<int> ids;
        for (int i = from; i <= to; ++i) ids.push_back(i);
        return ids;
    }
    TQuery* Q = nullptr;
};

}  // namespace

TEST_F(FetchTest, OpensWithTheFirstRowsAndFetchesWhatEachMoveNeeds) {
    struct MoveCase {
        const char* name;
        std::function<void(TQuery&)> move;
        int id, rec_no;
        bool eof;
    };
    const MoveCase cases[] = {
        {"Last", [](TQuery& q) { q.Last(); }, kRows, kRows, true},
        {"SetRecNo", [](TQuery& q) { q.SetRecNo(700); }, 700, 700, false},
        {"MoveBy past the end", [](TQuery& q) { q.MoveBy(5000); }, kRows, kRows, true},
        {"Locate", [](TQuery& q) { EXPECT_TRUE(q.Locate("NOME", Variant("Item 901"))); }, 901, 901, false},
        {"Locate that finds nothing stays", [](TQuery& q) { EXPECT_FALSE(q.Locate("ID", Variant(-1))); }, 1, 1, false},
        {"a row read without moving", [](TQuery& q) { EXPECT_EQ(q.RowValue(899, 0).AsInteger(), 900); }, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Q->Open();
        EXPECT_LT(Q->RowsAvailable(0), kRows);
        c.move(*Q);
        EXPECT_EQ(Id(), c.id);
        EXPECT_EQ(Q->RecNo(), c.rec_no);
        EXPECT_EQ(Q->Eof(), c.eof);
        EXPECT_EQ(Q->RecordCount(), kRows);
        Q->Close();
    }
    Q->Open();
    EXPECT_EQ(WalkOn(), Range(1, kRows));
    // A bookmark of a row fetched late leads back to it after a walk.
    Q->SetRecNo(850);
    TBookmark bookmark = Q->GetBookmark();
    Q->First();
    Q->GotoBookmark(bookmark);
    EXPECT_EQ(Id(), 850);
}

TEST_F(FetchTest, CachedChangesAndAppendsSpanRowsFetchedLater) {
    auto upd = new TUpdateSQL(Form.get());
    upd->ModifySQL().SetText("update korva.item set nome = :nome where id = :old_id");
    upd->InsertSQL().SetText("insert into korva.item values (:id, :nome)");
    upd->DeleteSQL().SetText("delete from korva.item where id = :old_id");
    Q->SetUpdateObject(upd);
    Q->Open();
    Q->SetRecNo(2);
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("Mudado");
    Q->Post();
    // Deleting the last row held brings the next one from the source.
    const int held = Q->RowsAvailable(0);
    Q->SetRecNo(held);
    Q->Delete();
    EXPECT_EQ(Id(), held + 1);
    // An appended row goes after the last row of the source, not after the rows held.
    Q->Append();
    Q->FieldByName("ID")->SetAsInteger(kRows + 1);
    Q->Post();
    EXPECT_EQ(Q->RecNo(), kRows);  // one deleted, one appended
    Q->First();
    std::vector<int> expected = Range(1, kRows + 1);
    expected.erase(std::find(expected.begin(), expected.end(), held));
    EXPECT_EQ(WalkOn(), expected);

    Q->ApplyUpdates();
    Q->CommitUpdates();
    EXPECT_EQ(Scalar("select nome from korva.item where id = 2"), "Mudado");
    EXPECT_EQ(Scalar("select count(*) from korva.item where id = " + std::to_string(held)), "0");
    EXPECT_EQ(Scalar("select count(*) from korva.item"), std::to_string(kRows));
}

// A list left open on a screen holds no lock: another session commits meanwhile, and the rows fetched
// afterwards continue where the held ones end, whatever was committed ahead of them.
TEST_F(FetchTest, AnOpenListKeepsNoOtherSessionFromCommitting) {
    struct CommitCase {
        const char* name;
        const char* other;
        std::vector<int> expected;  // every id the walk gives, in order
    };
    std::vector<int> added_at_end = Range(1, kRows + 1);
    const CommitCase cases[] = {
        {"a row added at the end", "insert into korva.item values (1001, 'Novo')", added_at_end},
        {"rows added ahead of the rows held",
         "insert into korva.item select id - 1000, nome from korva.item where id <= 5", Range(1, kRows)},
        {"rows removed ahead of the rows held", "delete from korva.item where id between 40 and 60", Range(1, kRows)},
    };
    Engine->SetBusyTimeout(200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Engine->SetBusyTimeout(200);
        Q->Open();
        for (int i = 0; i < 10; ++i) Q->Next();
        auto other = Engine->ConnectOwner();
        other->StartTransaction();
        EXPECT_NO_THROW(other->Execute(c.other));
        EXPECT_NO_THROW(other->Commit());
        Q->First();
        EXPECT_EQ(WalkOn(), c.expected);
        Q->Close();
    }
}
