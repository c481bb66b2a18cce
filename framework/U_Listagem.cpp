/*
 * Prints a data-aware grid as a plain listing. The constructor adds a header band and a detail
 * band to the inherited frame, CriaRelatorio fills both with a label and a data text per visible
 * column, and ImprimeListagemPedido previews the result. The texts read the grid's own dataset
 * through a pipeline that the report owns.
 */
#include "framework/U_Listagem.h"

TF_Listagem::TF_Listagem() {
    Name = "F_Listagem";
    QRImage1->Height = 41;
    QRLabel1->Font.Size = 14;
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;

    ColumnHeaderBand1 = AddBand(rbColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = 18;
    ColumnHeaderBand1->HasColor = true;
    ColumnHeaderBand1->Color = 0xC0C0C0;

    DetailBand1 = AddBand(rbDetail, "DetailBand1");
    DetailBand1->Height = 14;
    DetailBand1->HasColor = true;
    DetailBand1->Color = 0xFFFFFF;
}

void TF_Listagem::CriaRelatorio(TDBGrid* Grid) {
    if (!Grid || !Grid->DataSet()) return;
    // Each data text keeps a raw pointer to this pipeline, so CriaRelatorio is meant to run once
    // per report.
    FPipeline = std::make_unique<TppDBPipeline>();
    FPipeline->DataSet = Grid->DataSet();
    Pipeline = FPipeline.get();
    for (int i = 0; i < Grid->Columns.Count(); ++i) {
        TColumn* c = Grid->Columns[i];
        if (!c->Visible) continue;

        auto* label = ColumnHeaderBand1->AddPrintable<TQRLabel>();
        label->AutoSize = false;
        label->Caption = c->Title.Caption;
        label->Width = c->Width;
        label->Top = 1;
        label->Height = 15;
        label->Font.Bold = true;
        label->Transparent = true;
        // The cast relies on both alignment enumerations listing their values in the same order.
        label->Alignment = static_cast<report::TAlignment>(c->Title.Alignment);

        auto* texto = DetailBand1->AddPrintable<TQRDBText>();
        texto->AutoSize = false;
        texto->Pipeline = FPipeline.get();
        texto->DataField = c->FieldName;
        texto->Left = label->Left;
        texto->Width = label->Width;
        texto->Top = 0;
        texto->Height = 13;
        texto->Alignment = static_cast<report::TAlignment>(c->Alignment);

        // The orientation test lets the footer items move only once. The page stays landscape even
        // if this column is then dropped.
        if (texto->Left + texto->Width > DetailBand1->Width() && Page.Orientation == report::poPortrait) {
            // The wider page keeps the footer's items at its right.
            Page.Orientation = report::poLandscape;
            QRLabel5->Left += 328;
            QRSysData1->Left += 328;
            QRLabel6->Left += 328;
            QRSysData2->Left += 328;
        }
        // The width is read again because the turn may have made room. Title and text leave
        // together, and the loop still tries the next column.
        if (texto->Left + texto->Width > DetailBand1->Width()) {
            ColumnHeaderBand1->Remove(label);
            DetailBand1->Remove(texto);
        }
    }
}

void ImprimeListagemPedido(const kit::ListingRequest& pedido) {
    if (!pedido.Grid) return;
    auto relatorio = std::make_unique<TF_Listagem>();
    relatorio->CriaRelatorio(pedido.Grid);
    relatorio->QRLabel1->Caption = pedido.Title;
    relatorio->Preview();
}

void InstalaImpressaoListagem() {
    kit::SetListingPrinter(kit::ListingReport::Listagem, ImprimeListagemPedido);
}
