#include "platform/dbctrls/db_controls.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "testkit/host.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

// A product editor over an in-memory database: the query edits in its cache, so nothing reaches the
// tables and every change can be read back from the fields.
class TF_Prod : public TForm {
    VCL_CLASS(TF_Prod)
public:
    explicit TF_Prod(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Prod");
        KeyPreview = true;
        Q_Prod = Own<TQuery>("Q_Prod");
        Q_Prod->SetDatabaseName("Data_Base");
        Q_Prod->SetCachedUpdates(true);
        Q_Prod->SQL().SetText("select id, nome, ativo, obs, id_unidade from korva.prod order by id");
        DS_Prod = Own<TDataSource>("DS_Prod");
        DS_Prod->SetDataSet(Q_Prod);
        Q_Unid = Own<TQuery>("Q_Unid");
        Q_Unid->SetDatabaseName("Data_Base");
        Q_Unid->SQL().SetText("select id, sigla from korva.unid order by id");
        DS_Unid = Own<TDataSource>("DS_Unid");
        DS_Unid->SetDataSet(Q_Unid);

        DBEdit1 = Own<TDBEdit>("DBEdit1", this);
        DBEdit1->SetDataSource(DS_Prod);
        DBEdit1->SetDataField("ID");
        DBEdit2 = Own<TDBEdit>("DBEdit2", this);
        DBEdit2->SetDataSource(DS_Prod);
        DBEdit2->SetDataField("NOME");
        DBEdit2->OnExit = [this](TObject*) { SeenOnExit.push_back(Q_Prod->FieldByName("NOME")->AsString()); };
        DBMemo1 = Own<TDBMemo>("DBMemo1", this);
        DBMemo1->SetDataSource(DS_Prod);
        DBMemo1->SetDataField("OBS");
        DBCheckBox1 = Own<TDBCheckBox>("DBCheckBox1", this);
        DBCheckBox1->SetDataSource(DS_Prod);
        DBCheckBox1->SetDataField("ATIVO");
        DBCheckBox1->ValueChecked = "S";
        DBCheckBox1->ValueUnchecked = "N";
        DBLookupComboBox1 = Own<TDBLookupComboBox>("DBLookupComboBox1", this);
        DBLookupComboBox1->SetDataSource(DS_Prod);
        DBLookupComboBox1->SetDataField("ID_UNIDADE");
        DBLookupComboBox1->SetListSource(DS_Unid);
        DBLookupComboBox1->KeyField = "ID";
        DBLookupComboBox1->ListField = "SIGLA";
        DBText1 = Own<TDBText>("DBText1", this);
        DBText1->SetDataSource(DS_Prod);
        DBText1->SetDataField("NOME");
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(DS_Prod);
        DBGrid1->OnTitleClick = [this](TColumn* c) { TitleClicks.push_back(c->FieldName); };
        DBNavigator1 = Own<TDBNavigator>("DBNavigator1", this);
        DBNavigator1->SetDataSource(DS_Prod);
        DBNavigator1->VisibleButtons = (1u << nbInsert) | (1u << nbDelete);
        B_Grava = Own<TSpeedButton>("B_Grava", this);
        B_Grava->OnClick = [this](TObject*) {
            SetActiveControl(nullptr);  // the exit of the field being edited runs first
            Q_Prod->Post();
        };
        // Enter moves on; in the grid it selects the next column, from the last back to the first.
        OnKeyPress = [this](TObject*, char32_t& key) {
            if (key != U'\r') return;
            if (auto* grid = dynamic_cast<TDBGrid*>(ActiveControl())) {
                int next = grid->SelectedIndex() + 1;
                grid->SetSelectedIndex(next >= grid->Columns.Count() ? 0 : next);
            } else if (!dynamic_cast<TMemo*>(ActiveControl())) {
                key = 0;
                SelectNext(ActiveControl(), true, true);
            }
        };
    }
    TQuery* Q_Prod = nullptr;
    TDataSource* DS_Prod = nullptr;
    TQuery* Q_Unid = nullptr;
    TDataSource* DS_Unid = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;
    TDBLookupComboBox* DBLookupComboBox1 = nullptr;
    TDBText* DBText1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TDBNavigator* DBNavigator1 = nullptr;
    TSpeedButton* B_Grava = nullptr;
    std::vector<std::string> SeenOnExit;
    std::vector<std::string> TitleClicks;
};

struct DbControlsTest : ::testing::Test {
    void SetUp() override {
        Engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
        Host = Engine->ConnectOwner();
        Host->Execute("create table korva.unid (id number(9,0) not null primary key, sigla varchar2(5))");
        Host->Execute("insert into korva.unid values (1, 'KG')");
        Host->Execute("insert into korva.unid values (2, 'CX')");
        Host->Execute(
            "create table korva.prod (id number(9,0) not null primary key, nome varchar2(20), "
            "ativo varchar2(1), obs varchar2(200), id_unidade number(9,0))");
        Host->Execute("insert into korva.prod values (10, 'Picanha', 'S', 'linha 1', 1)");
        Host->Execute("insert into korva.prod values (20, 'Alcatra', 'N', null, 2)");
        Owner = std::make_unique<TComponent>(nullptr);
        Database = Owner->Own<TDatabase>("Database1");
        Database->SetDatabaseName("Data_Base");
        Database->LoginPrompt = false;
        Database->SetHandle(Host.get());
        Form.reset(vcl::CreateForm<TF_Prod>(nullptr));
        Form->Q_Unid->Open();
        Form->Q_Prod->Open();
    }
    void TearDown() override {
        Form.reset();
        Owner.reset();
        vcl::ResetApplication();
    }
    std::string Field(const char* name) { return Form->Q_Prod->FieldByName(name)->AsString(); }

    testkit::ScriptedUser user;
    std::unique_ptr<dbengine::Database> Engine;
    std::unique_ptr<dbengine::Session> Host;
    std::unique_ptr<TComponent> Owner;
    TDatabase* Database = nullptr;
    vcl::Owned<TF_Prod> Form;
};

const hostapi::ControlView& ControlOf(const hostapi::FormView& view, const std::string& name) {
    for (const auto& c : view.controls)
        if (c.name == name) return c;
    throw vcl::ScriptFailure("no control " + name + " in the view of " + view.name);
}

TEST_F(DbControlsTest, TheViewShowsFieldsTheGridsRowsAndTheLookupList) {
    Form->Show();
    const hostapi::ControlView& grid = ControlOf(user.View("F_Prod"), "DBGrid1");
    EXPECT_EQ(grid.kind, hostapi::ControlKind::Grid);
    std::vector<std::string> names;
    for (const auto& c : grid.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "NOME", "ATIVO", "OBS", "ID_UNIDADE"}));
    EXPECT_EQ(grid.rows, (std::vector<std::vector<std::string>>{{"10", "Picanha", "S", "linha 1", "1"},
                                                                {"20", "Alcatra", "N", "", "2"}}));
    EXPECT_EQ(grid.current_row, 0);
    const hostapi::ControlView& lookup = ControlOf(user.View("F_Prod"), "DBLookupComboBox1");
    EXPECT_EQ(lookup.kind, hostapi::ControlKind::ComboBox);
    EXPECT_EQ(lookup.items, (std::vector<std::string>{"KG", "CX"}));
    EXPECT_EQ(lookup.item_index, 0);
    EXPECT_EQ(lookup.text, "KG");
    EXPECT_EQ(lookup.value, "1");  // the key behind the text
    const hostapi::ControlView& check = ControlOf(user.View("F_Prod"), "DBCheckBox1");
    EXPECT_TRUE(check.checked);
    EXPECT_EQ(check.value, "S");
    EXPECT_EQ(ControlOf(user.View("F_Prod"), "DBNavigator1").items, (std::vector<std::string>{"Insert", "Delete"}));

    // A record inserted before the second one stands in its place, with what reached its fields.
    user.In("F_Prod").ChooseRow("DBGrid1", 1).Select("DBNavigator1", "Insert").Type("DBEdit2", "Fraldinha");
    user.Focus("DBEdit1");
    user.ActOn(*Form);
    const hostapi::ControlView& inserting = ControlOf(user.View("F_Prod"), "DBGrid1");
    ASSERT_EQ(inserting.rows.size(), 3u);
    EXPECT_EQ(inserting.current_row, 1);
    EXPECT_EQ(inserting.rows[0][1], "Picanha");
    EXPECT_EQ(inserting.rows[1][1], "Fraldinha");
    EXPECT_EQ(inserting.rows[2][1], "Alcatra");
    EXPECT_EQ(ControlOf(user.View("F_Prod"), "DBEdit2").text, "Fraldinha");
}

TEST_F(DbControlsTest, ControlsShowTheCurrentRecordAndFollowTheGrid) {
    Form->Show();
    EXPECT_EQ(Form->DBEdit2->Text(), "Picanha");
    EXPECT_EQ(Form->DBText1->Caption, "Picanha");
    EXPECT_EQ(Form->DBMemo1->Lines().Count(), 1);
    EXPECT_TRUE(Form->DBCheckBox1->Checked());
    EXPECT_EQ(Form->DBLookupComboBox1->Text(), "KG");
    user.ChooseRow("DBGrid1", 1);
    user.ActOn(*Form);
    EXPECT_EQ(Form->DBEdit2->Text(), "Alcatra");
    EXPECT_EQ(Form->DBText1->Caption, "Alcatra");
    EXPECT_EQ(Form->DBMemo1->Text(), "");
    EXPECT_FALSE(Form->DBCheckBox1->Checked());
    EXPECT_EQ(Form->DBLookupComboBox1->Text(), "CX");
    EXPECT_THROW(Form->DBGrid1->UserChooseRow(2), vcl::ScriptFailure);
}

TEST_F(DbControlsTest, TypedTextReachesTheFieldBeforeTheExitHandlerRuns) {
    Form->Show();
    user.Type("DBEdit2", "Maminha");
    user.ActOn(*Form);
    EXPECT_EQ(Form->Q_Prod->State(), dsEdit);
    EXPECT_EQ(Field("NOME"), "Picanha");  // still in the edit, not yet in the field
    // A speed button takes no focus: the save clears the active control, which hands the text over.
    user.Click("B_Grava");
    user.ActOn(*Form);
    EXPECT_EQ(Form->SeenOnExit, std::vector<std::string>{"Maminha"});
    EXPECT_EQ(Form->Q_Prod->State(), dsBrowse);
    EXPECT_EQ(Field("NOME"), "Maminha");
    EXPECT_TRUE(Form->Q_Prod->UpdatesPending());
    EXPECT_EQ(Form->DBText1->Caption, "Maminha");
}

TEST_F(DbControlsTest, AnUpperCaseEditWritesCapitalsTypedOrPasted) {
    Form->Show();
    Form->DBEdit2->CharCase = ecUpperCase;
    user.Clipboard = " à pressão";
    user.Do("type and paste", [&](TCustomForm&) {
        Form->DBEdit2->SetFocus();
        Form->DBEdit2->UserType("coxão mole");
        Form->DBEdit2->PasteFromClipboard();
    });
    user.Click("B_Grava");
    user.ActOn(*Form);
    EXPECT_EQ(Field("NOME"), "COXÃO MOLE À PRESSÃO");
}

TEST_F(DbControlsTest, AValueTheFieldRefusesKeepsTheFocusAndTheText) {
    Form->Show();
    Form->DBEdit1->SetFocus();
    Form->DBEdit1->UserType("12x");  // the edit takes any text; the integer field refuses it on leaving
    EXPECT_ANY_THROW(Form->DBEdit2->SetFocus());
    EXPECT_EQ(Form->FocusedControl(), Form->DBEdit1);
    EXPECT_EQ(Form->DBEdit1->Text(), "12x");
    EXPECT_EQ(Field("ID"), "10");
    // Esc gives the field's value back.
    Form->SendKey(VK_ESCAPE);
    EXPECT_EQ(Form->DBEdit1->Text(), "10");
    Form->DBEdit2->SetFocus();
    EXPECT_EQ(Form->FocusedControl(), Form->DBEdit2);
}

TEST_F(DbControlsTest, ReadOnlyControlsAndDataSourcesRefuseTyping) {
    Form->Show();
    Form->DBEdit2->ReadOnly = true;
    Form->DBEdit2->SetFocus();
    Form->DBEdit2->UserType("x");
    EXPECT_EQ(Form->DBEdit2->Text(), "Picanha");
    EXPECT_EQ(Form->Q_Prod->State(), dsBrowse);
    Form->DBEdit2->ReadOnly = false;
    Form->DS_Prod->AutoEdit = false;
    Form->DBEdit2->UserType("x");
    EXPECT_EQ(Form->DBEdit2->Text(), "Picanha");
    EXPECT_EQ(user.Beeps, 2);
}

TEST_F(DbControlsTest, CheckBoxComboAndLookupWriteTheirFields) {
    Form->Show();
    user.Click("DBCheckBox1").Select("DBLookupComboBox1", "CX");
    user.ActOn(*Form);
    EXPECT_EQ(Field("ATIVO"), "N");
    EXPECT_EQ(Field("ID_UNIDADE"), "2");
    EXPECT_EQ(Form->Q_Prod->State(), dsEdit);
    Form->Q_Prod->Cancel();
    EXPECT_TRUE(Form->DBCheckBox1->Checked());
    EXPECT_EQ(Form->DBLookupComboBox1->Text(), "KG");
    EXPECT_THROW(Form->DBLookupComboBox1->UserSelect("LT"), vcl::ScriptFailure);
}

TEST_F(DbControlsTest, ComboBoxAndControlGridFollowTheRecord) {
    auto* combo = Form->Own<TDBComboBox>("DBComboBox1", Form.get());
    combo->Style = csDropDownList;
    combo->Items.SetCommaText("S,N");
    combo->SetDataSource(Form->DS_Prod);
    combo->SetDataField("ATIVO");
    auto* ctrl = Form->Own<TDBCtrlGrid>("DBCtrlGrid1", Form.get());
    ctrl->SetDataSource(Form->DS_Prod);
    Form->Show();
    EXPECT_EQ(combo->Text(), "S");
    user.Select("DBComboBox1", "N").ChooseRow("DBCtrlGrid1", 1);
    user.ActOn(*Form);
    EXPECT_EQ(Form->Q_Prod->RecNo(), 2);  // moving off posted the changed record
    EXPECT_EQ(ctrl->PanelIndex(), 1);
    EXPECT_EQ(combo->Text(), "N");
    Form->Q_Prod->First();
    EXPECT_EQ(Field("ATIVO"), "N");
    EXPECT_THROW(combo->UserSelect("X"), EInvalidOperation);
    // Typing into the list chooses the item typed, unless the key-press handler discards the keys.
    combo->OnKeyPress = [](TObject*, char32_t& key) { key = 0; };
    combo->UserType("S");
    EXPECT_EQ(Field("ATIVO"), "N");
    combo->OnKeyPress = nullptr;
    combo->UserType("S");
    EXPECT_EQ(Field("ATIVO"), "S");
    Form->Q_Prod->Cancel();
}

TEST_F(DbControlsTest, RadioGroupWritesTheValueOfTheChosenItem) {
    auto* rg = Form->Own<TDBRadioGroup>("rgAtivo", Form.get());
    rg->Items.SetCommaText("Ativo,Inativo");
    rg->Values.SetCommaText("S,N");
    rg->SetDataSource(Form->DS_Prod);
    rg->SetDataField("ATIVO");
    std::vector<std::string> lido_no_clique;
    rg->OnClick = [&](TObject*) { lido_no_clique.push_back(Form->Q_Prod->FieldByName("ATIVO")->AsString()); };
    Form->Show();
    EXPECT_EQ(rg->ItemIndex(), 0);
    lido_no_clique.clear();
    user.Select("rgAtivo", "Inativo");
    user.ActOn(*Form);
    EXPECT_EQ(Field("ATIVO"), "N");
    EXPECT_EQ(lido_no_clique, (std::vector<std::string>{"N"})) << "the click handler reads the field's new value";
    Form->Q_Prod->Cancel();
    EXPECT_EQ(rg->ItemIndex(), 0);
    rg->Buttons(1)->SetEnabled(false);  // one item switched off by the form's rules
    user.Select("rgAtivo", "Inativo");
    EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure);
    rg->ReadOnly = true;
    rg->SetItemIndex(1);
    EXPECT_EQ(Field("ATIVO"), "S");
    EXPECT_EQ(user.Beeps, 1);
}

TEST_F(DbControlsTest, SettingsOnTheGridsOwnColumnsLastUntilTheFieldsChange) {
    Form->Show();
    Form->DBGrid1->Columns[1]->Visible = false;  // as a list hides its ROWID column after opening
    EXPECT_FALSE(Form->DBGrid1->Columns[1]->Visible);
    Form->Q_Prod->Next();
    EXPECT_FALSE(Form->DBGrid1->Columns[1]->Visible);
    Form->Q_Prod->Close();
    Form->Q_Prod->SQL().SetText("select id, nome, ativo, obs, id_unidade, 1 extra from korva.prod");
    Form->Q_Prod->Open();
    ASSERT_EQ(Form->DBGrid1->Columns.Count(), 6);
    EXPECT_TRUE(Form->DBGrid1->Columns[1]->Visible);
}

TEST_F(DbControlsTest, MemoTakesEnterAndWritesItsLines) {
    Form->Show();
    user.Type("DBMemo1", "a").Key(VK_RETURN).Do("type b", [](TCustomForm& f) {
        static_cast<TF_Prod&>(f).DBMemo1->UserType("b");
    });
    user.Click("B_Grava");
    user.ActOn(*Form);
    EXPECT_EQ(Field("OBS"), "a\r\nb");
}

TEST_F(DbControlsTest, GridColumnsTitlesAndEnterRule) {
    Form->Show();
    TDBGrid* g = Form->DBGrid1;
    ASSERT_EQ(g->Columns.Count(), 5);  // without columns of its own: the dataset's fields
    EXPECT_EQ(g->Columns[1]->FieldName, "NOME");
    g->SetFocus();
    g->SetSelectedIndex(4);
    Form->SendKey(VK_RETURN);  // from the last column back to the first
    EXPECT_EQ(g->SelectedIndex(), 0);
    Form->SendKey(VK_RETURN);
    EXPECT_EQ(g->SelectedField()->FieldName(), "NOME");
    Form->SendKey(VK_DOWN);
    EXPECT_EQ(Field("ID"), "20");
    user.ClickTitle("DBGrid1", "NOME");
    user.ActOn(*Form);
    EXPECT_EQ(Form->TitleClicks, std::vector<std::string>{"NOME"});
    // Typing edits the selected field; a read-only grid refuses.
    g->UserType("Fraldinha");
    EXPECT_EQ(Field("NOME"), "Fraldinha");
    Form->Q_Prod->Cancel();
    g->ReadOnly = true;
    g->UserType("x");
    EXPECT_EQ(Field("NOME"), "Alcatra");
    // Own columns replace the default ones.
    TColumn* c = g->Columns.Add();
    c->FieldName = "NOME";
    c->Title.Caption = "Descrição";
    EXPECT_EQ(g->Columns.Count(), 1);
    EXPECT_EQ(g->Columns[0]->Field()->AsString(), "Alcatra");
}

// Tab moves through a grid's columns, except in a grid selecting whole rows, which leaves it to the form; and
// from the last field of a control grid Tab goes onto the control grid, the tab stop that holds it.
TEST_F(DbControlsTest, TabInGridsAndControlGrids) {
    Form->Show();
    TDBGrid* g = Form->DBGrid1;
    g->SetFocus();
    g->SetSelectedIndex(0);
    Form->SendKey(VK_TAB);
    EXPECT_EQ(g->SelectedIndex(), 1);
    EXPECT_EQ(Form->FocusedControl(), g);
    g->Options = g->Options | dgRowSelect;
    Form->SendKey(VK_TAB);
    EXPECT_NE(Form->FocusedControl(), g);
    EXPECT_EQ(g->SelectedIndex(), 1);

    auto* ctrl = Form->Own<TDBCtrlGrid>("DBCtrlGrid1", Form.get());
    ctrl->SetDataSource(Form->DS_Prod);
    auto* field = Form->Own<TDBEdit>("DBEdit3", ctrl);
    field->SetDataSource(Form->DS_Prod);
    field->SetDataField("NOME");
    field->SetFocus();
    Form->SendKey(VK_TAB, ssShift);
    EXPECT_EQ(Form->FocusedControl(), ctrl);
    Form->SendKey(VK_TAB);
    EXPECT_EQ(Form->FocusedControl(), field);
}

TEST_F(DbControlsTest, NavigatorInsertsAndDeletesWithConfirmation) {
    Form->Show();
    user.Select("DBNavigator1", "Insert");
    user.ActOn(*Form);
    EXPECT_EQ(Form->Q_Prod->State(), dsInsert);
    Form->Q_Prod->Cancel();
    user.Select("DBNavigator1", "Delete").Answer(mrCancel).Select("DBNavigator1", "Delete").Answer(mrOk);
    user.ActOn(*Form);
    EXPECT_EQ(Form->Q_Prod->RecordCount(), 1);
    ASSERT_EQ(user.Messages.size(), 2u);
    EXPECT_EQ(user.Messages[0].text, "Delete record?");
    user.Select("DBNavigator1", "Next");
    EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure);  // not among its visible buttons
    Form->DBNavigator1->ConfirmDelete = false;
    Form->DBNavigator1->BtnClick(nbDelete);
    EXPECT_TRUE(Form->Q_Prod->IsEmpty());
}

TEST_F(DbControlsTest, FreeingTheDataSourceLeavesTheControlsUnbound) {
    Form->Show();
    Form->DS_Prod->Free();
    EXPECT_EQ(Form->DBEdit2->DataSource(), nullptr);
    EXPECT_EQ(Form->DBGrid1->DataSource(), nullptr);
    EXPECT_EQ(Form->DBGrid1->Columns.Count(), 0);
    Form->DBEdit2->SetFocus();
    Form->DBEdit2->UserType("x");  // unbound: refused, nothing breaks
    EXPECT_EQ(user.Beeps, 1);
}

}  // namespace

namespace {

TEST_F(DbControlsTest, MultiSelectGridKeepsEachSelectedRowOnce) {
    TDBGrid* g = Form->DBGrid1;
    auto& q = *Form->Q_Prod;
    g->SelectedRows.SetCurrentRowSelected(true);  // without dgMultiSelect nothing is selected
    EXPECT_EQ(g->SelectedRows.Count(), 0);
    g->Options |= dgMultiSelect;
    q.Last();
    g->SelectedRows.SetCurrentRowSelected(true);
    q.First();
    g->SelectedRows.SetCurrentRowSelected(true);
    g->SelectedRows.SetCurrentRowSelected(true);
    ASSERT_EQ(g->SelectedRows.Count(), 2);
    q.GotoBookmark(g->SelectedRows.Items(0));
    EXPECT_EQ(Field("ID"), "20");
    EXPECT_TRUE(g->SelectedRows.CurrentRowSelected());
    g->SelectedRows.SetCurrentRowSelected(false);
    ASSERT_EQ(g->SelectedRows.Count(), 1);
    q.GotoBookmark(g->SelectedRows.Items(0));
    EXPECT_EQ(Field("ID"), "10");
}

struct TimeCase {
    const char* name;
    std::string text;
    int minutes;  // of the day; 0: the time is 0
};
const TimeCase kTimeCases[] = {
    {"hours and minutes", "14:30", 870}, {"empty", "", 0},
    {"blanks around", " 08:05 ", 485},   {"no colon", "1430", 0},
    {"minutes past 59", "10:75", 0},     {"letters", "1a:30", 0},
};

TEST(TcxTimeEdit, TimeOfTheText) {
    for (const auto& c : kTimeCases) {
        SCOPED_TRACE(c.name);
        TcxTimeEdit e(nullptr);
        e.SetText(c.text);
        EXPECT_NEAR(e.Time().Val, c.minutes / 1440.0, 1e-9);
    }
    TcxTimeEdit e(nullptr);
    e.SetTime(46000 + 870 / 1440.0);
    EXPECT_EQ(e.Text(), "14:30");
}

}  // namespace
