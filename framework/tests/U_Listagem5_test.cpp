/*
 * Checks how a grid becomes a printed listing. TF_Grades offers the same columns in three kinds of
 * grid, and ListagemTest puts two companies behind them. A test adds columns, opens the query and
 * builds the report, directly with CriaRelatorio or through a listing request. It then inspects
 * the report's bands, or turns the captured preview into PDF pages and measures where words stand.
 * The last two tests print through the listing printer installed for the whole program and put the
 * former one back.
 */
#include "framework/U_Listagem5.h"

#include <memory>
#include <tuple>

#include "framework/C_EntryGrid5.h"
#include "framework/U_Preview.h"
#include "framework/tests/RelatorioFixture.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

namespace {

// A list form's grids over the same product query: a data-aware grid, a table view and a banded view.
class TF_Grades : public TForm {
    VCL_CLASS(TF_Grades)
public:
    explicit TF_Grades(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Grades");
        Q_Prod = Own<TQuery>("Q_Prod");
        Q_Prod->SetDatabaseName("Data_Base");
        // The order by code fixes which company prints first.
        Q_Prod->SQL().SetText(
            "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ FROM KORVA_FIS.EMPRESA ORDER BY 1");
        DS_Prod = Own<TDataSource>("DS_Prod");
        DS_Prod->SetDataSet(Q_Prod);
        Grid = Own<TDBGrid>("Grid", this);
        Grid->SetDataSource(DS_Prod);
        cxGrid1 = Own<TcxGrid>("cxGrid1", this);
        TV = Own<TcxGridDBTableView>("TV");
        TV->SetParent(cxGrid1);
        TV->DataController.DataSource = DS_Prod;
        BTV = Own<TcxGridDBBandedTableView>("BTV");
        BTV->SetParent(cxGrid1);
        BTV->DataController.DataSource = DS_Prod;
    }
    // The same column in the three grids.
    void Coluna(const std::string& campo, const std::string& titulo, int largura, bool visivel = true) {
        TColumn* c = Grid->Columns.Add();
        c->FieldName = campo;
        c->Title.Caption = titulo;
        c->Width = largura;
        c->Visible = visivel;
        // The cast gives both list elements one type, which the braced list needs. A banded view
        // is handled as a table view from here on.
        for (TcxGridDBTableView* v : {TV, static_cast<TcxGridDBTableView*>(BTV)}) {
            // The view's name goes in front of the field, since all columns share one owner: CNPJ
            // becomes TVCNPJ in one view and BTVCNPJ in the other. The banded view gets its own
            // column class.
            auto* col =
                v == TV ? Own<TcxGridDBColumn>(v->Name() + campo) : Own<TcxGridDBBandedColumn>(v->Name() + campo);
            col->SetParent(v);
            col->Caption = titulo;
            col->DataBinding.FieldName = campo;
            col->Width = largura;
            col->Visible = visivel;
        }
    }
    TQuery* Q_Prod = nullptr;
    TDataSource* DS_Prod = nullptr;
    TDBGrid* Grid = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBTableView* TV = nullptr;
    TcxGridDBBandedTableView* BTV = nullptr;
};

// Seeds two companies, the second without a CNPJ, and creates the form with its query still
// closed. Tests call Coluna first and Abre afterwards, except where a closed query is wanted.
class ListagemTest : public RelatorioTest {
protected:
    ListagemTest() {
        Fresh.Exec(
            "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ) VALUES "
            "(1, 'Frigorífico São João', 'São João', '12.345.678/0001-90')");
        Fresh.Exec(
            "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ) VALUES "
            "(2, 'Charqueada Ação', 'Ação', NULL)");
        Form.reset(vcl::CreateForm<TF_Grades>(nullptr));
    }
    void Abre() { Form->Q_Prod->Open(); }
    // The captions the column header prints, left to right.
    static std::vector<std::string> Titulos(const TF_Listagem5& r) {
        std::vector<std::string> out;
        // The cast is unchecked: it relies on the header band holding nothing but labels.
        for (const auto& p : r.ColumnHeaderBand1->Printables()) out.push_back(static_cast<TQRLabel&>(*p).Caption);
        return out;
    }
    vcl::Owned<TF_Grades> Form;
};

// Follows a listing request through to the page. With 10 units before each column, Código runs
// from 10 to 70, Razão Social from 80 to 380 and CNPJ from 390 to 540, which fits the upright
// page.
TEST_F(ListagemTest, ColumnsThatFitPrintPortraitWithTheFooterInPlace) {
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Form->Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Form->Coluna("CNPJ", "CNPJ", 150, false);  // a hidden column of the data-aware grid still prints
    Abre();
    kit::ListingRequest pedido;
    pedido.Grid = Form->Grid;
    pedido.Title = "Listagem Empresas";
    ImprimeListagem5(pedido);

    ASSERT_EQ(Previews.size(), 1u);
    auto pages = Pdf(Previews[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].Width, pages[0].Height);  // portrait
    for (const char* text : {"Listagem", "Código", "Razão", "CNPJ", "Frigorífico", "Charqueada", "12.345.678/0001-90",
                             "KORVA", "Emissão:", "Página:"})
        EXPECT_NE(pages[0].Find(text), nullptr) << text;
    // The columns stand 10 units apart from the left; the numeric code is right-justified in its 60,
    // caption and values alike.
    EXPECT_NEAR(Pixels(pages[0].Find("Código")->XMax), 70, 2);
    // 70 plus the gap of 10, and then 80 + 300 + 10 = 390 for the next column.
    EXPECT_NEAR(Pixels(pages[0].Find("Razão")->XMin), 80, 2);
    EXPECT_NEAR(Pixels(pages[0].Find("CNPJ")->XMin), 390, 2);
    // The code of the first company, found as a word of its own; its right edge must meet that of
    // the caption at 70.
    const testkit::Word* um = pages[0].Find("1");
    ASSERT_NE(um, nullptr);
    EXPECT_NEAR(Pixels(um->XMax), 70, 2);
    // On the upright page the footer keeps its starting positions 393, 451 and 624; the landscape
    // test expects them shifted.
    EXPECT_NEAR(Pixels(pages[0].Find("Emissão:")->XMin), 393, 2);
    const testkit::Word* hoje = pages[0].Find(FormatDateTime("dd/mm/yyyy", Now()));
    ASSERT_NE(hoje, nullptr);
    EXPECT_NEAR(Pixels(hoje->XMin), 451, 2);
    EXPECT_NEAR(Pixels(pages[0].Find("Página:")->XMin), 624, 2);
    // The title and the page number keep to the right edge of the band.
    EXPECT_NEAR(Pixels(pages[0].Find("Empresas")->XMax), 718, 3);
}

// Código ends at 70 and Razão Social runs from 80 to 780, which turns the page. Fantasia would run
// from 790 to 1190 and is dropped without using up its place, so CNPJ takes 790 to 940. A column
// that does not fit therefore does not stop the later ones.
TEST_F(ListagemTest, WideGridsTurnLandscapeAndDropWhatStillDoesNotFit) {
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Form->Coluna("RAZAO_SOCIAL", "Razão Social", 700);  // ends at 780: landscape
    Form->Coluna("NOME_FANTASIA", "Fantasia", 400);     // would end at 1190: left out
    Form->Coluna("CNPJ", "CNPJ", 150);                  // placed as if the one before had not been there
    Abre();
    // Built directly and not through a request, so the report's own controls can be read before it
    // prints.
    TF_Listagem5 r;
    r.CriaRelatorio(Form->Grid);
    EXPECT_EQ(r.Page.Orientation, report::poLandscape);
    EXPECT_EQ(Titulos(r), (std::vector<std::string>{"Código", "Razão Social", "CNPJ"}));
    // All four footer controls move by the same 328 units, which keeps the distances between them.
    EXPECT_DOUBLE_EQ(r.QRLabel5->Left, 393 + 328);
    EXPECT_DOUBLE_EQ(r.QRSysData1->Left, 451 + 328);
    EXPECT_DOUBLE_EQ(r.QRLabel6->Left, 624 + 328);
    EXPECT_DOUBLE_EQ(r.QRSysData2->Left, 672 + 328);

    r.Preview();
    ASSERT_EQ(Previews.size(), 1u);
    auto pages = Pdf(Previews[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].Width, pages[0].Height);
    EXPECT_EQ(pages[0].Find("Fantasia"), nullptr);
    // The printed page must agree with the computed layout: CNPJ at 790, and the footer at 393 +
    // 328 = 721 and 624 + 328 = 952.
    EXPECT_NEAR(Pixels(pages[0].Find("CNPJ")->XMin), 790, 2);
    EXPECT_NEAR(Pixels(pages[0].Find("Emissão:")->XMin), 721, 2);
    EXPECT_NEAR(Pixels(pages[0].Find("Página:")->XMin), 952, 2);
}

// The three kinds of grid follow different rules. The data-aware grid and the table view print
// hidden columns too, the banded view leaves them out, and both views set text to the right where
// the data-aware grid sets it to the left. The numeric code stands to the right in all three.
TEST_F(ListagemTest, ViewsChooseTheirColumnsAndJustification) {
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Form->Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Form->Coluna("CNPJ", "CNPJ", 150, false);
    Abre();
    struct Case {
        const char* name;
        // Each case calls CriaRelatorio with its own grid type, so the choice of overload is part
        // of what is tested.
        std::function<void(TF_Listagem5&)> cria;
        std::vector<std::string> titulos;
        report::TAlignment texto;  // the justification of the text column
    };
    const Case cases[] = {
        {"data-aware grid: every column, text left",
         [&](TF_Listagem5& r) { r.CriaRelatorio(Form->Grid); },
         {"Código", "Razão Social", "CNPJ"},
         report::taLeftJustify},
        {"table view: every column, text right",
         [&](TF_Listagem5& r) { r.CriaRelatorio(Form->TV); },
         {"Código", "Razão Social", "CNPJ"},
         report::taRightJustify},
        {"banded view: only the visible ones",
         [&](TF_Listagem5& r) { r.CriaRelatorio(Form->BTV); },
         {"Código", "Razão Social"},
         report::taRightJustify},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TF_Listagem5 r;
        c.cria(r);
        EXPECT_EQ(Titulos(r), c.titulos);
        // The detail band holds its fields in column order: 0 is the code and 1 the company name.
        auto& codigo = static_cast<TQRDBText&>(*r.DetailBand1->Printables()[0]);
        auto& razao = static_cast<TQRDBText&>(*r.DetailBand1->Printables()[1]);
        EXPECT_EQ(codigo.Alignment, report::taRightJustify);
        EXPECT_EQ(razao.Alignment, c.texto);
        EXPECT_EQ(razao.DataField, "RAZAO_SOCIAL");
        // 10 + 60 + 10, the same place for all three grids.
        EXPECT_DOUBLE_EQ(razao.Left, 80);
        // Even with CNPJ the columns end at 540, so no case turns the page.
        EXPECT_EQ(r.Page.Orientation, report::poPortrait);
    }
}

// With no data source there is nothing to take columns from. Building must not fail, and title and
// footer still print on one page.
TEST_F(ListagemTest, WithoutADatasetOnlyTheFramePrints) {
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Form->Grid->SetDataSource(nullptr);
    TF_Listagem5 r;
    r.CriaRelatorio(Form->Grid);
    EXPECT_TRUE(r.ColumnHeaderBand1->Printables().empty());
    // Set by hand, because CriaRelatorio receives only the grid and no title.
    r.QRLabel1->Caption = "Listagem Vazia";
    r.Preview();
    ASSERT_EQ(Previews.size(), 1u);
    auto pages = Pdf(Previews[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].Find("Vazia"), nullptr);
    EXPECT_NE(pages[0].Find("Página:"), nullptr);
}

// The report holds on to the logo it has read, so printing it again does not depend on the
// database. Clearing the column between two previews is what makes this visible.
TEST_F(ListagemTest, TheLogoIsReadOncePerReport) {
    Fresh.Exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = :L WHERE CODIGO_EMPRESA = 1",
               {{"L", dbengine::Value::Blob([] {
                     // A real image of 20 by 10 pixels, since the report has to draw it and not
                     // merely carry its bytes.
                     const std::string png = testkit::MakePng(20, 10, 0x336699);
                     return std::vector<uint8_t>(png.begin(), png.end());
                 }())}});
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Abre();
    // Counts the images on the first page by adding up comparisons, each worth 0 or 1. A document
    // without pages makes at(0) throw instead of passing as zero.
    auto imagens = [](const report::Document& doc) {
        int n = 0;
        for (const auto& item : doc.Pages.at(0).Items) n += item.ItemKind == report::DrawItem::Image;
        return n;
    };
    TF_Listagem5 r;
    r.CriaRelatorio(Form->Grid);
    r.Preview();
    // The logo leaves the database; the second preview of the same report still shows the one it read.
    Fresh.Exec("UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = NULL");
    r.Preview();
    ASSERT_EQ(Previews.size(), 2u);
    EXPECT_EQ(imagens(Previews[0]), 1);
    EXPECT_EQ(imagens(Previews[1]), 1);
    EXPECT_EQ(r.QRImage1->Tag, 1);

    TF_Listagem5 sem_logo;  // a new report reads again and finds none: the area stays empty
    sem_logo.CriaRelatorio(Form->Grid);
    sem_logo.Preview();
    EXPECT_EQ(imagens(Previews[2]), 0);
}

// The caller knows only kit::PrintListing; the report behind it is whatever printer is installed.
// Here the request names a table view in place of the data-aware grid.
TEST_F(ListagemTest, TheListFormsPrintThroughTheInstalledListing) {
    Form->Coluna("CODIGO_EMPRESA", "Código", 60);
    Form->Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Abre();
    // Clears the slot and keeps what was in it, so the listing can only come from the installation
    // on the next line.
    kit::ListingPrinter anterior = kit::SetListingPrinter(kit::ListingReport::Listagem5, {});
    InstalaImpressaoListagem5();
    kit::ListingRequest pedido;
    pedido.cxGridTV = Form->TV;
    pedido.Title = "Listagem Empresas";
    kit::PrintListing(pedido);
    // Put back before the first assertion, because a failing ASSERT leaves the test at once and
    // would leave the replacement in place for later tests.
    kit::SetListingPrinter(kit::ListingReport::Listagem5, anterior);
    ASSERT_EQ(Previews.size(), 1u);
    EXPECT_NE(Pdf(Previews[0])[0].Find("Charqueada"), nullptr);
}

}  // namespace

namespace {

// A list form of companies, as the modules write them on the list base.
class TF_Empresas : public TF_EntryGrid5 {
    VCL_CLASS(TF_Empresas)
public:
    explicit TF_Empresas(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
        SetName("F_Empresas");
        // Only the tail of the heading: the printed title is expected to read "Listagem de
        // Empresas".
        Caption = "de Empresas";
        MainTable->SQL().SetText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM KORVA_FIS.EMPRESA ORDER BY 1");
        DBGrid1 = Own<TDBGrid>("DBGrid1", this);
        DBGrid1->SetDataSource(DS_MainTable);
        for (auto [campo, titulo, largura] :
             {std::tuple{"CODIGO_EMPRESA", "Código", 60}, std::tuple{"RAZAO_SOCIAL", "Razão Social", 300}}) {
            TColumn* c = DBGrid1->Columns.Add();
            c->FieldName = campo;
            c->Title.Caption = titulo;
            c->Width = largura;
        }
    }
    // Grid must be set before the base handler runs, since that is how the list says which grid to
    // print.
    void B_PrintClick(TObject* Sender) override {
        Grid = DBGrid1;
        TF_EntryGrid5::B_PrintClick(Sender);
    }
    TDBGrid* DBGrid1 = nullptr;
};

// The longest path: a click on the list form's button, through the installed printer and the
// viewer, to the pages shown. The document comes from the viewer form and not from Previews.
TEST_F(ListagemTest, AListFormsPrintButtonPreviewsItsGridInTheViewer) {
    kit::ListingPrinter anterior = kit::SetListingPrinter(kit::ListingReport::Listagem5, {});
    InstalaImpressaoListagem5();
    InstalaVisualizador();
    vcl::Owned<TF_Empresas> lista(vcl::CreateForm<TF_Empresas>(nullptr));
    lista->Show();
    // Lives outside the script because the pages are taken while the preview is open, and Esc
    // closes it afterwards.
    report::Document mostrado;
    // These lines only queue the steps; ActOn below plays them against the list form.
    User.Click("B_Print")
        .In("F_Preview")
        .Do("reads the pages", [&](TCustomForm& f) { mostrado = static_cast<TF_Preview&>(f).ppViewer1->Document(); })
        .Key("Esc");
    User.ActOn(*lista);
    kit::SetListingPrinter(kit::ListingReport::Listagem5, anterior);
    // Steps still waiting mean that the preview never opened or did not get as far as Esc; Pending
    // names them.
    EXPECT_TRUE(User.Finished()) << User.Pending();
    auto pages = Pdf(mostrado);
    ASSERT_EQ(pages.size(), 1u);
    const std::string texto = pages[0].Text();
    // Longer phrases than single words: caption next to caption and code next to name show that
    // the columns stand side by side in the right order.
    for (const char* t : {"Listagem de Empresas", "Código Razão Social", "1 Frigorífico São João", "2 Charqueada Ação"})
        EXPECT_NE(texto.find(t), std::string::npos) << t << "\n" << texto;
}

}  // namespace
