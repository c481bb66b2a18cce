#include "platform/dbctrls/grid_pack.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_link_contents.h"
#include "platform/dbengine/engine.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/forms.h"
#include "testkit/host.h"
#include "testkit/scripted_user.h"

#include <gtest/gtest.h>

namespace {

class TF_Lista : public TForm {
    VCL_CLASS(TF_Lista)
public:
    explicit TF_Lista(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Lista");
        Q_Prod = Own<TQuery>("Q_Prod");
        Q_Prod->SetDatabaseName("Data_Base");
        Q_Prod->SetCachedUpdates(true);
        Q_Prod->SQL().SetText("select id, nome, peso, ativo, validade from korva.prod order by id");
        DS_Prod = Own<TDataSource>("DS_Prod");
        DS_Prod->SetDataSet(Q_Prod);
        grdMaterial = Own<TcxGrid>("grdMaterial", this);
        View = Own<TcxGridDBBandedTableView>("View");
        View->SetParent(grdMaterial);
        View->DataController.DataSource = DS_Prod;
        View->Bands.Add().Caption = "Produto";
        View->Bands.Add().Caption = "Aprovação";
        ColId = Own<TcxGridDBBandedColumn>("ColId");
        ColId->SetParent(View);
        ColId->Caption = "Código";
        ColId->DataBinding.FieldName = "ID";
        ColNome = Own<TcxGridDBBandedColumn>("ColNome");
        ColNome->SetParent(View);
        ColNome->Caption = "Descrição";
        ColNome->DataBinding.FieldName = "NOME";
        ColPeso = Own<TcxGridDBBandedColumn>("ColPeso");
        ColPeso->SetParent(View);
        ColPeso->DataBinding.FieldName = "PESO";
        ColPeso->Position.BandIndex = 1;
        View->DataController.Summary.FooterSummaryItems.push_back({skCount, ColId, "", "Total:,0"});
        View->DataController.Summary.FooterSummaryItems.push_back({skSum, ColPeso, "", "0.00"});
        View->OnColumnHeaderClick = [this](TcxGridDBTableView*, TcxGridDBColumn* c) { Clicked.push_back(c->Name()); };
        // Blocked rows in red, the selected row white on dark blue.
        View->OnCustomDrawCell = [](TcxGridDBTableView*, TCanvas* canvas, TcxGridTableDataCellViewInfo* info, bool&) {
            if (info->Selected) {
                canvas->Font.Color = clWhite;
                canvas->Brush.Color = 6956042;
            } else {
                canvas->Font.Color = info->Values(3).AsString() == "B" ? clRed : clBlack;
            }
        };
        ColAtivo = Own<TcxGridDBBandedColumn>("ColAtivo");
        ColAtivo->SetParent(View);
        ColAtivo->DataBinding.FieldName = "ATIVO";
        ColAtivo->Visible = false;
        Peso = Own<TcxDBSpinEdit>("Peso", this);
        Peso->SetDataSource(DS_Prod);
        Peso->SetDataField("PESO");
        Peso->Properties.ValueType = vtFloat;
        Peso->Properties.MinValue = 0;
        Peso->Properties.MaxValue = 100;
        Validade = Own<TcxDBDateEdit>("Validade", this);
        Validade->SetDataSource(DS_Prod);
        Validade->SetDataField("VALIDADE");
    }
    TQuery* Q_Prod = nullptr;
    TDataSource* DS_Prod = nullptr;
    TcxGrid* grdMaterial = nullptr;
    TcxGridDBBandedTableView* View = nullptr;
    TcxGridDBBandedColumn *ColId = nullptr, *ColNome = nullptr, *ColPeso = nullptr, *ColAtivo = nullptr;
    TcxDBSpinEdit* Peso = nullptr;
    TcxDBDateEdit* Validade = nullptr;
    std::vector<std::string> Clicked;
};

struct GridPackTest : ::testing::Test {
    void SetUp() override {
        Engine = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
        Host = Engine->ConnectOwner();
        Host->Execute(
            "create table korva.prod (id number(9,0) not null primary key, nome varchar2(20), "
            "peso number(10,2), ativo varchar2(1), validade date)");
        Host->Execute("insert into korva.prod values (1, 'Picanha', 1.5, 'D', null)");
        Host->Execute("insert into korva.prod values (2, 'Alcatra', 2.25, 'B', null)");
        Host->Execute("insert into korva.prod values (3, 'Cupim', null, 'D', null)");
        Owner = std::make_unique<TComponent>(nullptr);
        auto* db = Owner->Own<TDatabase>("Database1");
        db->SetDatabaseName("Data_Base");
        db->LoginPrompt = false;
        db->SetHandle(Host.get());
        Form.reset(vcl::CreateForm<TF_Lista>(nullptr));
        Form->Q_Prod->Open();
        Form->Show();
    }
    void TearDown() override {
        Form.reset();
        Owner.reset();
        vcl::ResetApplication();
    }
    testkit::ScriptedUser user;
    std::unique_ptr<dbengine::Database> Engine;
    std::unique_ptr<dbengine::Session> Host;
    std::unique_ptr<TComponent> Owner;
    vcl::Owned<TF_Lista> Form;
};

TEST_F(GridPackTest, ColumnsBindFieldsAndFootersSummarise) {
    TcxGridDBBandedTableView* v = Form->View;
    EXPECT_EQ(v->ColumnCount(), 4);
    EXPECT_EQ(v->GetColumnByFieldName("nome"), Form->ColNome);
    EXPECT_EQ(Form->ColNome->Field()->AsString(), "Picanha");
    EXPECT_EQ(v->FooterSummaryText(0), "Total:3");
    EXPECT_EQ(v->FooterSummaryText(1), "3,75");  // the empty weight is left out of the sum
    EXPECT_TRUE(v->ColumnShown(Form->ColPeso));
    v->Bands[1].Visible = false;
    EXPECT_FALSE(v->ColumnShown(Form->ColPeso));
    EXPECT_FALSE(v->ColumnShown(Form->ColAtivo));
    Form->ColPeso->Free();  // a freed column leaves its view and its footer item
    EXPECT_EQ(v->ColumnCount(), 3);
    EXPECT_EQ(v->DataController.Summary.FooterSummaryItems[1].Column, nullptr);
}

TEST_F(GridPackTest, TheViewShowsTheShownColumnsAndTheRowsInView) {
    Form->View->Bands[1].Visible = false;  // takes the weight with it
    user.In("F_Lista").ChooseRow("grdMaterial", 2);
    user.ActOn(*Form);
    const hostapi::FormView& view = user.View("F_Lista");
    const hostapi::ControlView* grid = nullptr;
    for (const auto& c : view.controls)
        if (c.name == "grdMaterial") grid = &c;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->kind, hostapi::ControlKind::Grid);
    ASSERT_EQ(grid->columns.size(), 2u);  // the hidden column and the hidden band's are left out
    EXPECT_EQ(grid->columns[0].name, "ID");
    EXPECT_EQ(grid->columns[1].caption, "Descrição");
    EXPECT_EQ(grid->rows, (std::vector<std::vector<std::string>>{{"1", "Picanha"}, {"2", "Alcatra"}, {"3", "Cupim"}}));
    EXPECT_EQ(grid->current_row, 2);
}

// A banded view lays its columns out under its bands: the view carries the visible bands, left to right,
// each over its columns, which the grid groups even where they were added out of band order.
TEST_F(GridPackTest, TheViewCarriesTheShownBandsOverTheirColumns) {
    TcxGridDBBandedTableView* v = Form->View;
    Form->ColId->Width = 50;
    Form->ColNome->Width = 120;
    Form->ColPeso->Width = 70;
    auto* situacao = Form->Own<TcxGridDBBandedColumn>("ColSituacao");  // band 0, added after the weight
    situacao->SetParent(v);
    situacao->DataBinding.FieldName = "ATIVO";
    situacao->Width = 30;
    auto* solto = Form->Own<TcxGridDBColumn>("ColSolto");  // no band of its own: after the bands
    solto->SetParent(v);
    solto->DataBinding.FieldName = "NOME";
    solto->Width = 40;

    struct Case {
        const char* name;
        std::function<void()> set;
        std::vector<hostapi::GridBand> bands;
        std::vector<std::string> columns;
        std::vector<int> column_bands;
    };
    const Case cases[] = {
        {"every band shown",
         [] {},
         {{"Produto", 200}, {"Aprovação", 70}},
         {"ID", "NOME", "ATIVO", "PESO", "NOME"},
         {0, 0, 0, 1, -1}},
        {"a hidden band takes its columns and the next band takes its place",
         [&] { v->Bands[0].Visible = false; },
         {{"Aprovação", 70}},
         {"PESO", "NOME"},
         {0, -1}},
        {"no band row: the columns keep their places under no band",
         [&] { v->OptionsView.BandHeaders = false; },
         {},
         {"ID", "NOME", "ATIVO", "PESO", "NOME"},
         {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v->Bands[0].Visible = true;
        v->OptionsView.BandHeaders = true;
        c.set();
        hostapi::ControlView view;
        Form->grdMaterial->Describe(view);
        EXPECT_EQ(view.bands, c.bands);
        std::vector<std::string> names;
        std::vector<int> bands;
        for (const auto& col : view.columns) {
            names.push_back(col.name);
            bands.push_back(col.band);
        }
        EXPECT_EQ(names, c.columns);
        EXPECT_EQ(bands, c.column_bands);
        ASSERT_FALSE(view.rows.empty());
        EXPECT_EQ(view.rows[0].size(), c.columns.size());
        EXPECT_EQ(view.rows[0].back(), "Picanha") << "the cells follow the columns' order";
    }
    // The band header's runs: each band over its consecutive columns, then the columns under none.
    v->Bands[0].Visible = true;
    v->OptionsView.BandHeaders = true;
    hostapi::ControlView view;
    Form->grdMaterial->Describe(view);
    std::vector<std::vector<int>> spans;
    for (const auto& span : hostapi::BandSpans(view))
        spans.push_back({span.band, span.first_column, span.column_count});
    EXPECT_EQ(spans, (std::vector<std::vector<int>>{{0, 0, 3}, {1, 3, 1}, {-1, 4, 1}}));

    // A plain table view has no bands.
    auto* plain = Form->Own<TcxGridDBTableView>("Plain");
    auto* lista = Form->Own<TcxGrid>("grdLista", Form.get());
    plain->SetParent(lista);
    plain->DataController.DataSource = Form->DS_Prod;
    Form->Own<TcxGridDBColumn>("PlainNome")->SetParent(plain);
    hostapi::ControlView plain_view;
    lista->Describe(plain_view);
    EXPECT_TRUE(plain_view.bands.empty());
    EXPECT_EQ(plain_view.grid_view, "Plain") << "the view it shows, by name";
    ASSERT_EQ(plain_view.columns.size(), 1u);
    EXPECT_EQ(plain_view.columns[0].band, -1);
}

TEST_F(GridPackTest, HeaderClicksTurnTheSortAndFocusMovesWithKeys) {
    user.ClickTitle("grdMaterial", "Descrição").ClickTitle("grdMaterial", "NOME").ChooseRow("grdMaterial", 1);
    user.ActOn(*Form);
    EXPECT_EQ(Form->Clicked, (std::vector<std::string>{"ColNome", "ColNome"}));
    EXPECT_EQ(Form->ColNome->SortOrder, soDescending);
    EXPECT_EQ(Form->View->Controller.FocusedRowIndex(), 1);
    Form->View->Controller.SetFocusedColumn(Form->ColId);
    Form->grdMaterial->SetFocus();
    Form->SendKey(VK_RIGHT);
    EXPECT_EQ(Form->View->Controller.FocusedColumn(), Form->ColNome);
    Form->SendKey(VK_DOWN);
    EXPECT_EQ(Form->View->Controller.FocusedRowIndex(), 2);
    EXPECT_THROW(Form->grdMaterial->UserClickTitle("XYZ"), vcl::ScriptFailure);
}

TEST_F(GridPackTest, CellsAreDrawnThroughTheCustomDrawHandler) {
    auto selected = Form->View->DrawCell(0, 1);
    EXPECT_EQ(selected->Font.Color, clWhite);
    EXPECT_EQ(selected->Brush.Color, 6956042);
    EXPECT_EQ(Form->View->DrawCell(1, 1)->Font.Color, clRed);  // blocked
    EXPECT_EQ(Form->View->DrawCell(2, 1)->Font.Color, clBlack);

    // The grid's view carries each row's colours as the handler draws them.
    hostapi::ControlView view;
    Form->grdMaterial->Describe(view);
    EXPECT_EQ(view.row_colors,
              (std::vector<hostapi::Colors>{{6956042, clWhite}, {clWindow, clRed}, {clWindow, clBlack}}));
    EXPECT_FALSE(view.multi_select);

    // A handler that fails leaves the rows in the presenter's own colours.
    Form->View->OnCustomDrawCell = [](TcxGridDBTableView*, TCanvas*, TcxGridTableDataCellViewInfo*, bool&) {
        throw Exception("Field 'X' not found");
    };
    hostapi::ControlView failed;
    Form->grdMaterial->Describe(failed);
    EXPECT_EQ(failed.rows, view.rows);
    EXPECT_EQ(failed.row_colors, std::vector<hostapi::Colors>(3));
}

TEST_F(GridPackTest, ACheckBoxColumnFlipsItsFieldOnAClickWhereEditingIsAllowed) {
    auto* bloqueado = Form->Own<TcxGridDBBandedColumn>("ColBloqueado");
    bloqueado->SetParent(Form->View);
    bloqueado->Caption = "Bloqueado";
    bloqueado->DataBinding.FieldName = "ATIVO";
    bloqueado->CheckBox = {true, "B", "D"};
    TcxGrid* grid = Form->grdMaterial;
    grid->UserClickCell(0, "Bloqueado");
    EXPECT_EQ(Form->Q_Prod->FieldByName("ATIVO")->AsString(), "B");
    EXPECT_EQ(Form->Q_Prod->State(), dsBrowse);
    EXPECT_EQ(Form->View->Controller.FocusedColumn(), bloqueado);
    grid->UserClickCell(1, "Bloqueado");
    EXPECT_EQ(Form->Q_Prod->FieldByName("ATIVO")->AsString(), "D");
    EXPECT_EQ(Form->View->Controller.FocusedRowIndex(), 1);
    grid->UserClickCell(2, "Descrição");  // not a check box: only the focus moves
    EXPECT_EQ(Form->Q_Prod->FieldByName("NOME")->AsString(), "Cupim");

    Form->View->OptionsData.Editing = false;
    EXPECT_THROW(grid->UserClickCell(2, "Bloqueado"), vcl::ScriptFailure);
    EXPECT_EQ(Form->Q_Prod->FieldByName("ATIVO")->AsString(), "D");
    EXPECT_THROW(grid->UserClickCell(0, "XYZ"), vcl::ScriptFailure);
}

TEST_F(GridPackTest, ACellEditIsCheckedWrittenAndAnnouncedOrRefused) {
    TcxGrid* grid = Form->grdMaterial;
    std::vector<std::string> events;
    Form->View->OnCellClick = [&](TcxGridDBTableView*, TcxGridDBColumn* c) { events.push_back("click " + c->Name()); };
    Form->View->OnEditValueChanged = [&](TcxGridDBTableView*, TcxGridDBColumn* c) {
        events.push_back("changed " + c->Name() + " " + Form->Q_Prod->FieldByName("NOME")->AsString());
    };
    Form->ColNome->Properties.OnValidate = [&](TObject*, Variant& value, std::string&, bool& error) {
        error = value.AsString() == "X";
    };
    grid->UserEditCell(1, "Descrição", "Fraldinha");
    EXPECT_EQ(Form->Q_Prod->State(), dsEdit);
    Form->Q_Prod->Post();
    grid->UserEditCell(2, "Descrição", "X");  // refused: the field keeps its value
    EXPECT_EQ(Form->Q_Prod->FieldByName("NOME")->AsString(), "Cupim");
    EXPECT_EQ(events, (std::vector<std::string>{"click ColNome", "changed ColNome Fraldinha", "click ColNome"}));
    Form->ColNome->Options.Editing = false;
    EXPECT_THROW(grid->UserEditCell(2, "Descrição", "Maminha"), vcl::ScriptFailure);
    EXPECT_EQ(Form->Q_Prod->FieldByName("NOME")->AsString(), "Cupim");
}

// A record being inserted is a row of its grid where the view shows it: its cells take edits, and a row
// after it is the stored row it pushed down.
TEST_F(GridPackTest, ARecordBeingInsertedIsARowOfItsGrid) {
    TcxGrid* grid = Form->grdMaterial;
    TQuery* q = Form->Q_Prod;
    const int stored = q->RecordCount();
    q->Append();
    grid->UserEditCell(stored, "Descrição", "Acém");
    EXPECT_EQ(q->State(), dsInsert);
    EXPECT_EQ(q->FieldByName("NOME")->AsString(), "Acém");
    EXPECT_THROW(grid->UserChooseRow(stored + 1), vcl::ScriptFailure);
    q->Cancel();
    q->SetRecNo(2);
    q->Insert();  // before the stored row 1
    grid->UserChooseRow(2);
    EXPECT_EQ(q->State(), dsBrowse) << "moving off the untouched record drops it";
    EXPECT_EQ(q->RecNo(), 2);
    EXPECT_EQ(q->RecordCount(), stored);
}

TEST_F(GridPackTest, SpinAndDateEditorsEditTheirFields) {
    Form->Peso->SetFocus();
    EXPECT_EQ(Form->Peso->Text(), "1,5");
    Form->SendKey(VK_UP);  // one increment up
    EXPECT_EQ(Form->Peso->Value(), 2.5);
    Form->Peso->UserType("150");  // beyond the range: kept at the maximum
    EXPECT_EQ(Form->Peso->Value(), 100);
    Form->Peso->SelectAll();
    Form->Peso->UserType("a");  // not a digit
    EXPECT_EQ(user.Beeps, 1);
    Form->Validade->SetFocus();
    EXPECT_EQ(Form->Q_Prod->FieldByName("PESO")->AsFloat(), 100);

    Form->Validade->UserType("31/02/2027");
    EXPECT_EQ(Form->Validade->Date().Val, TcxDateEdit::NullDate);
    EXPECT_ANY_THROW(Form->Peso->SetFocus());  // not a calendar date: the field refuses it
    EXPECT_EQ(Form->FocusedControl(), Form->Validade);
    EXPECT_EQ(Form->Validade->Text(), "31/02/2027");
    Form->Validade->SelectAll();
    Form->Validade->UserType("28/02/2027");
    Form->Peso->SetFocus();
    EXPECT_EQ(Form->Q_Prod->FieldByName("VALIDADE")->AsString(), "28/02/2027");
}

// The editors take an editing key only when the field can change: a read-only editor leaves the record
// alone, and a paste puts the record into edit state like any typed character.
TEST_F(GridPackTest, SpinEditorsEditTheRecordOnlyWhenTheyMay) {
    Form->Peso->ReadOnly = true;
    Form->Peso->SetFocus();
    Form->SendKey(VK_UP);
    Form->SendChar(U'7');
    EXPECT_EQ(user.Beeps, 2);
    EXPECT_EQ(Form->Q_Prod->State(), dsBrowse);
    EXPECT_EQ(Form->Peso->Text(), "1,5");

    Form->Peso->ReadOnly = false;
    Clipboard()->SetAsText("3");
    Form->Peso->SelectAll();
    Form->SendChar(22);  // Ctrl+V
    EXPECT_EQ(Form->Q_Prod->State(), dsEdit);
    Form->Validade->SetFocus();
    EXPECT_EQ(Form->Q_Prod->FieldByName("PESO")->AsFloat(), 3);
}

TEST_F(GridPackTest, SeveralRowsAreSelectedWhereTheViewTakesThemAndTheLinkPrintsWhatTheViewShows) {
    TcxGridDBBandedTableView* v = Form->View;
    user.In("F_Lista").ChooseRows("grdMaterial", "2,0");
    EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure) << "a view without MultiSelect takes one row";

    v->OptionsSelection.MultiSelect = true;
    user.In("F_Lista").ChooseRows("grdMaterial", "2,0");
    user.ActOn(*Form);
    ASSERT_EQ(v->Controller.SelectedRecordCount(), 2);
    EXPECT_EQ(v->Controller.SelectedRecords(0).Values(1).AsString(), "Cupim");
    EXPECT_EQ(v->Controller.SelectedRecords(1).Values(1).AsString(), "Picanha");
    EXPECT_EQ(Form->Q_Prod->RecNo(), 1) << "the last row chosen is the focused one";
    hostapi::ControlView view;
    Form->grdMaterial->Describe(view);
    EXPECT_TRUE(view.multi_select);
    EXPECT_EQ(view.selected_rows, (std::vector<int>{2, 0}));
    EXPECT_EQ(v->DrawCell(2, 0)->Font.Color, clWhite);
    EXPECT_EQ(v->DrawCell(1, 0)->Font.Color, clRed);

    user.In("F_Lista").ChooseRow("grdMaterial", 1);  // one row alone replaces the selection
    user.ActOn(*Form);
    ASSERT_EQ(v->Controller.SelectedRecordCount(), 1);
    EXPECT_EQ(v->Controller.SelectedRecords(0).RecordIndex, 1);

    for (const char* errado : {"1,,2", "a", "1;2", ""}) {
        SCOPED_TRACE(errado);
        user.In("F_Lista").ChooseRows("grdMaterial", errado);
        EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure);
    }
    user.In("F_Lista").ChooseRows("grdMaterial", "0,7");
    EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure) << "a row the grid does not have";

    v->OptionsView.Footer = true;
    v->Bands[1].Visible = false;
    report::GridLinkContents c = GridLinkContentsOf(*v);
    ASSERT_EQ(c.Columns.size(), 2u);
    EXPECT_EQ(c.Columns[0].Caption, "Código");
    EXPECT_EQ(c.Columns[0].Alignment, report::taRightJustify);
    EXPECT_EQ(c.Columns[1].Alignment, report::taLeftJustify);
    ASSERT_EQ(c.Rows.size(), 3u);
    EXPECT_EQ(c.Rows[2], (std::vector<std::string>{"3", "Cupim"}));
    EXPECT_EQ(c.Footer, (std::vector<std::string>{"Total:3", ""}));
    EXPECT_EQ(Form->Q_Prod->RecNo(), 2) << "the current row stays";
}

// The cell acts through the scripted user, as a presenter hands them back: by the grid or by its view, a check
// box clicked, a list cell typed into, a button pressed (also by F3 in its cell), and what the view tells of
// each column; a refused cell fails the act.
TEST_F(GridPackTest, TheCellActsReachTheGridThroughThePresenterAndTheViewTellsHowCellsAreEdited) {
    auto* ativo = Form->ColAtivo;
    ativo->Visible = true;
    ativo->Properties.Kind = ekComboBox;
    ativo->Properties.Items = {"B", "D"};
    Form->ColNome->Properties.Kind = ekButtonEdit;
    Form->ColNome->Properties.ReadOnly = true;
    std::vector<int> botoes;
    Form->ColNome->Properties.OnButtonClick = [&](TObject*, int) { botoes.push_back(Form->Q_Prod->RecNo()); };
    user.In("F_Lista").EditCell("grdMaterial", 2, "ATIVO", "B").CellButton("View", 1, "Descrição");
    user.ActOn(*Form);
    EXPECT_EQ(botoes, (std::vector<int>{2}));
    ASSERT_TRUE(Form->Q_Prod->Locate("ID", 3));
    EXPECT_EQ(Form->Q_Prod->FieldByName("ATIVO")->AsString(), "B") << "the edit of row 2, posted when it was left";
    EXPECT_EQ(Form->View->Controller.FocusedColumn(), Form->ColNome);
    Form->grdMaterial->SetFocus();
    Form->SendKey(VK_F3);
    EXPECT_EQ(botoes, (std::vector<int>{2, 3})) << "F3 in the button's cell";

    hostapi::ControlView view;
    Form->grdMaterial->Describe(view);
    std::map<std::string, hostapi::GridColumn> colunas;
    for (const auto& c : view.columns) colunas[c.name] = c;
    EXPECT_TRUE(colunas["ID"].editable);
    EXPECT_FALSE(colunas["NOME"].editable) << "its text comes from its button";
    EXPECT_TRUE(colunas["NOME"].button);
    EXPECT_EQ(colunas["ATIVO"].items, (std::vector<std::string>{"B", "D"}));
    Form->ColId->CheckBox = {true, 1, 0};
    Form->ColId->Options.Editing = false;
    hostapi::ControlView depois;
    Form->grdMaterial->Describe(depois);
    EXPECT_TRUE(depois.columns[0].check_box);
    EXPECT_FALSE(depois.columns[0].editable);
    EXPECT_EQ(depois.columns[0].checked_value, "1");

    for (auto step : std::vector<std::function<void()>>{
             [&] { user.In("F_Lista").EditCell("grdMaterial", 0, "ATIVO", "X"); },     // not an item of the list
             [&] { user.In("F_Lista").CellButton("grdMaterial", 0, "ATIVO"); },        // no button
             [&] { user.In("F_Lista").EditCell("grdMaterial", 0, "NOME", "Cupim"); },  // typed into a button's text
             [&] { user.In("F_Lista").ClickCell("grdMaterial", 0, "ID"); },            // a read-only check box
             [&] { user.In("F_Lista").ClickCell("Q_Prod", 0, "ID"); },                 // no cells at all
         }) {
        step();
        EXPECT_THROW(user.ActOn(*Form), vcl::ScriptFailure);
    }
}

}  // namespace

TEST_F(GridPackTest, AFooterShownCarriesEachColumnsSummaryTextInTheView) {
    hostapi::ControlView without;
    Form->grdMaterial->Describe(without);
    EXPECT_TRUE(without.footer.empty()) << "no footer cells while the view shows no footer";

    Form->View->OptionsView.Footer = true;
    hostapi::ControlView view;
    Form->grdMaterial->Describe(view);
    ASSERT_EQ(view.footer.size(), view.columns.size());
    std::vector<std::string> esperado(view.columns.size());
    for (size_t i = 0; i < view.columns.size(); ++i) {
        if (view.columns[i].name == "ID") esperado[i] = "Total:3";
        if (view.columns[i].name == "PESO") esperado[i] = "3,75";
    }
    EXPECT_EQ(view.footer, esperado);
}
