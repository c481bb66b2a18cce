/*
 * Builds the grid listing from a live query and checks where things land on the page. The fixture
 * stores one company row and links query, data source and grid; each test then adds its columns
 * and opens the query before the listing is made. The first test goes through
 * ImprimeListagemPedido and measures words in the recorded PDF, the second calls CriaRelatorio and
 * Preview itself and looks at the report object.
 */
#include "framework/U_Listagem.h"

#include "framework/tests/RelatorioFixture.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace {

class ListagemAntigaTest : public RelatorioTest {
protected:
    ListagemAntigaTest() {
        Fresh.Exec(
            "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ) VALUES "
            "(7, 'Frigorífico São João', '12.345.678/0001-90')");
        Owner = std::make_unique<TComponent>(nullptr);
        Q = Owner->Own<TQuery>("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SQL().SetText("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ FROM KORVA_FIS.EMPRESA");
        DS = Owner->Own<TDataSource>("DS");
        DS->SetDataSet(Q);
        Grid = Owner->Own<TDBGrid>("Grid");
        Grid->SetDataSource(DS);
    }
    TColumn* Coluna(const char* campo, const char* titulo, int largura) {
        TColumn* c = Grid->Columns.Add();
        c->FieldName = campo;
        c->Title.Caption = titulo;
        c->Width = largura;
        return c;
    }
    // Parent of the query, data source and grid, which the raw pointers below refer to.
    std::unique_ptr<TComponent> Owner;
    TQuery* Q = nullptr;
    TDataSource* DS = nullptr;
    TDBGrid* Grid = nullptr;
};

TEST_F(ListagemAntigaTest, VisibleColumnsAlignedAsTheGridAlignsThem) {
    TColumn* codigo = Coluna("CODIGO_EMPRESA", "Código", 60);
    codigo->Title.Alignment = taCenter;
    codigo->Alignment = taRightJustify;
    Coluna("CNPJ", "CNPJ", 150)->Visible = false;
    Coluna("RAZAO_SOCIAL", "Razão Social", 300);
    Q->Open();
    kit::ListingRequest pedido;
    pedido.Report = kit::ListingReport::Listagem;
    pedido.Grid = Grid;
    pedido.Title = "Listagem Empresas";
    ImprimeListagemPedido(pedido);

    ASSERT_EQ(Previews.size(), 1u);
    auto pages = Pdf(Previews[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_LT(pages[0].Width, pages[0].Height);
    EXPECT_EQ(pages[0].Find("CNPJ"), nullptr);  // hidden in the grid, left out of the listing
    // The first column covers 10 to 70 and a gap of 10 follows. The hidden CNPJ takes no room, so
    // the name starts at 80.
    EXPECT_NEAR(Pixels(pages[0].Find("Razão")->XMin), 80, 2);
    const testkit::Word* titulo = pages[0].Find("Código");
    EXPECT_NEAR(Pixels((titulo->XMin + titulo->XMax) / 2), 40, 2);  // centred in 10..70
    EXPECT_NEAR(Pixels(pages[0].Find("7")->XMax), 70, 2);
    EXPECT_NE(pages[0].Find("KORVA"), nullptr);
    EXPECT_NEAR(Pixels(pages[0].Find("Página:")->XMin), 632, 2);
}

TEST_F(ListagemAntigaTest, WideGridTurnsLandscapeAndNothingPrintsWithoutRows) {
    Coluna("CODIGO_EMPRESA", "Código", 60);
    Coluna("RAZAO_SOCIAL", "Razão Social", 700);
    Coluna("CNPJ", "CNPJ", 400);
    Q->Open();
    TF_Listagem r;
    r.CriaRelatorio(Grid);
    EXPECT_EQ(r.Page.Orientation, report::poLandscape);
    // The name runs from 80 to 780; the CNPJ would run from 790 to 1190.
    EXPECT_EQ(r.ColumnHeaderBand1->Printables().size(), 2u);  // the CNPJ would end past the landscape band
    // Landscape moves both fields right by the same 328, so they stay 148 apart.
    EXPECT_DOUBLE_EQ(r.QRSysData1->Left, 484 + 328);
    EXPECT_DOUBLE_EQ(r.QRLabel6->Left, 632 + 328);

    Fresh.Exec("DELETE FROM KORVA_FIS.EMPRESA");
    // Reopening makes the query see the deletion; the report built earlier then yields a preview
    // with no pages.
    Q->Close();
    Q->Open();
    r.Preview();
    ASSERT_EQ(Previews.size(), 1u);
    EXPECT_EQ(Previews[0].PageCount(), 0);
}

}  // namespace
