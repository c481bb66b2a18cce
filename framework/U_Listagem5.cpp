/*
 * Builds and previews the listing of a plain grid, a table view or a banded view. Each
 * CriaRelatorio overload first calls LigaDataSet, which creates the pipeline, and then hands its
 * columns one by one to AdicionaColuna, which places title and text and decides whether they fit.
 * ImprimeListagem5 picks the overload from the request and is itself registered by
 * InstalaImpressaoListagem5.
 */
#include "framework/U_Listagem5.h"

namespace {

// The numeric kinds of the data-aware grid's fields, which print right-justified.
bool CampoNumerico(const TField* field) {
    // A column without a field counts as not numeric and so prints left-justified.
    if (!field) return false;
    switch (field->DataType()) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftLargeint:
            return true;
        default:
            return false;
    }
}

// The grid views right-justify text and date-time columns as well, as the listing always has.
bool CampoNumericoView(const TField* field) {
    if (!field) return false;
    return CampoNumerico(field) || field->DataType() == ftString || field->DataType() == ftDateTime;
}

}  // namespace

// The band heights leave room for what AdicionaColuna places: a title ends at 2 + 16 = 18 of 20, a
// data text at 1 + 15 = 16 of 17.
TF_Listagem5::TF_Listagem5() {
    Name = "F_Listagem5";
    QRBand2->Height = 66;
    QRShape2->Enabled = false;
    ShapeRodape->Enabled = false;

    ColumnHeaderBand1 = AddBand(rbColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = 20;

    DetailBand1 = AddBand(rbDetail, "DetailBand1");
    DetailBand1->Height = 17;
}

// Has to succeed before the first AdicionaColuna, which takes the pipeline and the dataset from
// here. The dataset is only referenced; the pipeline belongs to the report.
bool TF_Listagem5::LigaDataSet(TDataSet* DataSet) {
    if (!DataSet) return false;
    FDataSet = DataSet;
    FPipeline = std::make_unique<TppDBPipeline>();
    FPipeline->DataSet = DataSet;
    Pipeline = FPipeline.get();
    return true;
}

bool TF_Listagem5::AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, bool numerico) {
    auto* label = ColumnHeaderBand1->AddPrintable<TQRLabel>();
    label->AutoSize = false;
    label->Caption = titulo;
    label->Width = largura;
    label->Height = 16;
    label->Top = 2;
    label->Font.Bold = true;
    label->Transparent = true;

    auto* texto = DetailBand1->AddPrintable<TQRDBText>();
    texto->AutoSize = false;
    texto->Pipeline = FPipeline.get();
    texto->DataField = campo;
    // The text copies the title's position and width so that both stay in one column.
    texto->Left = label->Left;
    texto->Width = label->Width;
    texto->Height = 15;
    texto->Top = 1;

    const report::TAlignment alinhamento = numerico ? report::taRightJustify : report::taLeftJustify;
    label->Alignment = alinhamento;
    texto->Alignment = alinhamento;
    // A text longer than its column shows its start, as its title does; a figure keeps its right end.
    label->KeepStart = true;
    // Decided by the field's type and not by numerico: a text column of a view arrives with
    // numerico true and is right-justified, yet still keeps its start. A field that is not found
    // is treated as text.
    texto->KeepStart = !(FDataSet && CampoNumerico(FDataSet->FindField(campo)));

    // With a portrait band 700 wide, a column at 650 with width 100 ends at 750 and turns the
    // page. The orientation test keeps the footer items from moving again for later columns.
    if (texto->Left + texto->Width > DetailBand1->Width() && Page.Orientation == report::poPortrait) {
        // The wider page keeps the footer's items at its right.
        Page.Orientation = report::poLandscape;
        QRLabel5->Left += 328;
        QRSysData1->Left += 328;
        QRLabel6->Left += 328;
        QRSysData2->Left += 328;
    }
    // Measured against the band's width after a possible turn. Both items are removed, so no title
    // is left without its data.
    if (texto->Left + texto->Width > DetailBand1->Width()) {
        ColumnHeaderBand1->Remove(label);
        DetailBand1->Remove(texto);
        return false;
    }
    return true;
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid) {
    if (!Grid || !LigaDataSet(Grid->DataSet())) return;
    for (int i = 0; i < Grid->Columns.Count(); ++i) {
        TColumn* c = Grid->Columns[i];
        // The result is ignored on purpose of the loop: after a column is left out, the following
        // ones are still tried.
        AdicionaColuna(c->Title.Caption, c->Width, c->FieldName, CampoNumerico(c->Field()));
    }
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* cxGridTV) {
    if (!cxGridTV || !LigaDataSet(cxGridTV->DataController.DataSet())) return;
    for (int i = 0; i < cxGridTV->ColumnCount(); ++i) {
        TcxGridDBColumn* c = cxGridTV->Columns(i);
        AdicionaColuna(c->Caption, c->Width, c->DataBinding.FieldName, CampoNumericoView(c->Field()));
    }
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* cxGridBDTV) {
    if (!cxGridBDTV || !LigaDataSet(cxGridBDTV->DataController.DataSet())) return;
    for (int i = 0; i < cxGridBDTV->ColumnCount(); ++i) {
        TcxGridDBColumn* c = cxGridBDTV->Columns(i);
        if (!c->Visible) continue;
        AdicionaColuna(c->Caption, c->Width, c->DataBinding.FieldName, CampoNumericoView(c->Field()));
    }
}

void ImprimeListagem5(const kit::ListingRequest& pedido) {
    auto relatorio = std::make_unique<TF_Listagem5>();
    // The first grid set in the request wins, in this order; with none set, nothing is previewed.
    if (pedido.Grid)
        relatorio->CriaRelatorio(pedido.Grid);
    else if (pedido.cxGridTV)
        relatorio->CriaRelatorio(pedido.cxGridTV);
    else if (pedido.cxGridBandTV)
        relatorio->CriaRelatorio(pedido.cxGridBandTV);
    else
        return;
    relatorio->QRLabel1->Caption = pedido.Title;
    relatorio->Preview();
}

void InstalaImpressaoListagem5() {
    kit::SetListingPrinter(kit::ListingReport::Listagem5, ImprimeListagem5);
}
