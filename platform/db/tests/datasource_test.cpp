#include "platform/db/datasource.h"

#include "testkit/engine_fixture.h"

#include <gtest/gtest.h>

using testkit::EngineFixture;
using testkit::ErrorOf;

namespace {

// A data link that writes down what its source told it.
class RecordingLink : public TDataLink {
public:
    std::vector<std::string> Heard;

protected:
    void ActiveChanged() override { Heard.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { Heard.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { Heard.push_back("dataset"); }
    void DataSetScrolled(int) override { Heard.push_back("scroll"); }
    void RecordChanged(TField* field) override { Heard.push_back(field ? "field " + field->FieldName() : "record"); }
    void UpdateData() override { Heard.push_back("update"); }
};

class DataSourceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Exec("create table korva.c (id number(9,0), nome varchar2(20))");
        Exec("insert into korva.c values (1, 'um')");
        Exec("insert into korva.c values (2, 'dois')");
        Q = NewQuery("select id, nome from korva.c order by id", "Q_C");
        Q->SetCachedUpdates(true);
        DS = Form->Own<TDataSource>("DS_C");
        DS->SetDataSet(Q);
    }
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
};

}  // namespace

TEST_F(DataSourceTest, EveryLinkHearsStateRecordFieldAndDataSetChanges) {
    RecordingLink a, b;
    a.SetDataSource(DS);
    b.SetDataSource(DS);
    std::vector<std::string> states;
    DS->OnStateChange = [&](TObject*) { states.push_back(std::to_string(DS->State())); };
    Q->Open();
    Q->Next();
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("DOIS");
    Q->Post();
    const std::vector<std::string> expected = {"active",     "dataset", "scroll",   "editing", "record",
                                               "field NOME", "update",  "browsing", "dataset"};
    EXPECT_EQ(a.Heard, expected);
    EXPECT_EQ(b.Heard, expected);
    EXPECT_EQ(states, (std::vector<std::string>{"1", "2", "1"}));
    Q->Close();
    EXPECT_FALSE(a.Active());
}

TEST_F(DataSourceTest, DisabledControlsHearOneChangeWhenEnabledAgain) {
    RecordingLink link;
    link.SetDataSource(DS);
    Q->Open();
    link.Heard.clear();
    Q->DisableControls();
    Q->Next();
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("x");
    Q->Post();
    EXPECT_TRUE(link.Heard.empty());
    Q->EnableControls();
    EXPECT_EQ(link.Heard, (std::vector<std::string>{"dataset"}));
}

TEST_F(DataSourceTest, AFieldLinkFrozenThroughAReopenShowsTheNewFields) {
    TFieldDataLink link;
    std::string shown;
    link.OnDataChange = [&](TObject*) { shown = link.Field() ? link.Field()->Text() : "-"; };
    link.SetDataSource(DS);
    link.SetFieldName("NOME");
    Q->Open();
    // Reopened while frozen: the fields the link held are gone.
    Q->DisableControls();
    Q->Close();
    Q->Open();
    Q->Next();
    Q->EnableControls();
    EXPECT_EQ(link.Field(), Q->FieldByName("NOME"));
    EXPECT_EQ(shown, "dois");
    // Reopened and put into edit while frozen.
    Q->DisableControls();
    Q->Close();
    Q->Open();
    Q->Edit();
    Q->EnableControls();
    EXPECT_EQ(link.Field(), Q->FieldByName("NOME"));
    EXPECT_TRUE(link.Editing());
    EXPECT_EQ(shown, "um");
    Q->Cancel();
    // Closed while frozen and left closed.
    Q->DisableControls();
    Q->Close();
    Q->EnableControls();
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Field(), nullptr);
}

// A label drawn when the dataset opens shows the mask its after-open handler gives the field; a handler
// that sets no new mask draws nothing again.
TEST_F(DataSourceTest, AMaskSetAfterOpenReachesTheControlsAlreadyDrawn) {
    TFieldDataLink link;
    std::string shown;
    int draws = 0;
    link.OnDataChange = [&](TObject*) {
        ++draws;
        shown = link.Field() ? link.Field()->DisplayText() : "-";
    };
    link.SetDataSource(DS);
    link.SetFieldName("ID");
    Q->AfterOpen = [](TDataSet*) {};
    draws = 0;
    Q->Open();
    const int sem_mascara = draws;
    EXPECT_EQ(shown, "1");
    Q->Close();
    draws = 0;
    Q->AfterOpen = [](TDataSet* d) { d->FieldByName("ID")->DisplayFormat = "000"; };
    Q->Open();
    EXPECT_EQ(shown, "001");
    EXPECT_EQ(draws, sem_mascara + 1);
}

TEST_F(DataSourceTest, AFieldLinkWritesTheControlsTextWhenTheRecordIsPosted) {
    TFieldDataLink link;
    std::string shown, typed;
    link.OnDataChange = [&](TObject*) { shown = link.Field() ? link.Field()->Text() : "?"; };
    link.OnUpdateData = [&](TObject*) { link.Field()->SetText(typed); };
    link.SetDataSource(DS);
    link.SetFieldName("NOME");
    Q->Open();
    EXPECT_EQ(shown, "um");
    Q->Next();
    EXPECT_EQ(shown, "dois");
    // The user types: the link puts the dataset into edit state and holds the text until the post.
    ASSERT_TRUE(link.Edit());
    typed = "DOIS";
    link.Modified();
    Q->Post();
    EXPECT_EQ(Q->FieldByName("NOME")->AsString(), "DOIS");
    EXPECT_EQ(shown, "DOIS");
    DS->AutoEdit = false;
    EXPECT_FALSE(link.Edit());

    TFieldDataLink wrong;
    wrong.SetDataSource(DS);
    EXPECT_EQ(ErrorOf([&] { wrong.SetFieldName("NADA"); }), "Q_C: Field 'NADA' not found");
}

TEST_F(DataSourceTest, NothingDanglesWhenEitherSideGoesFirst) {
    Q->Open();
    auto link = std::make_unique<RecordingLink>();
    link->SetDataSource(DS);
    EXPECT_TRUE(link->Active());
    link.reset();  // the link leaves its source
    EXPECT_EQ(DS->DataLinkCount(), 0);
    RecordingLink kept;
    kept.SetDataSource(DS);
    DS->Free();  // the source detaches its links
    EXPECT_EQ(kept.DataSource(), nullptr);
    EXPECT_FALSE(kept.Active());
    Q->Next();
    TDataSource* other = Form->Own<TDataSource>("DS_Outro");
    other->SetDataSet(Q);
    Q->Free();  // and a dataset that goes leaves its sources empty
    EXPECT_EQ(other->DataSet(), nullptr);
    EXPECT_EQ(other->State(), dsInactive);
}

TEST_F(DataSourceTest, MasterDetailFollowsTheMastersKey) {
    Exec("create table korva.i (id_c number(9,0), item varchar2(20))");
    Exec("insert into korva.i values (1, 'a')");
    Exec("insert into korva.i values (1, 'b')");
    Exec("insert into korva.i values (2, 'c')");
    TQuery* detail = NewQuery("select item from korva.i where id_c = :ID order by item", "Q_Itens");
    detail->SetDataSource(DS);
    Q->Open();
    detail->Open();
    EXPECT_EQ(detail->RecordCount(), 2);
    int opened = 0;
    detail->AfterOpen = [&](TDataSet*) { ++opened; };
    Q->Next();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(detail->RecordCount(), 1);
    EXPECT_EQ(detail->FieldByName("ITEM")->AsString(), "c");
    // Editing the master's other fields keeps the detail as it is.
    Q->Edit();
    Q->FieldByName("NOME")->SetAsString("outro");
    Q->Post();
    EXPECT_EQ(opened, 1);
    // A parameter the code binds itself is not taken from the master.
    detail->Close();
    detail->SQL().SetText("select item from korva.i where id_c = :ID and item <> :fora order by item");
    detail->ParamByName("fora")->SetAsString("a");
    Q->First();
    detail->Open();
    EXPECT_EQ(detail->FieldByName("ITEM")->AsString(), "b");
    TDataSource* own = Form->Own<TDataSource>("DS_Itens");
    own->SetDataSet(detail);
    EXPECT_EQ(ErrorOf([&] { detail->SetDataSource(own); }), "Q_Itens: Circular datalinks are not allowed");
    // A master without the parameter's field names it.
    TQuery* bad = NewQuery("select 1 x from dual where :SEM_CAMPO is null", "Q_Bad");
    bad->SetDataSource(DS);
    EXPECT_EQ(ErrorOf([&] { bad->Open(); }), "Q_C: Field 'SEM_CAMPO' not found");
}
