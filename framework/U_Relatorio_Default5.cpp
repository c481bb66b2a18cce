#include "framework/U_Relatorio_Default5.h"

#include "framework/U_KORVA.h"

TF_Relatorio_Default5::TF_Relatorio_Default5() {
    Name = "F_Relatorio_Default5";
    Page.Orientation = report::poPortrait;
    Page.TopMargin = Page.BottomMargin = Page.LeftMargin = Page.RightMargin = 10;
    SetReportTitle("Visualização");
    PrintIfEmpty = true;
    FirstPageHeader = true;
    LastPageFooter = true;
    BeforePrint = [this](TObject* s, bool& p) { QuickRepBeforePrint(s, p); };

    QRBand2 = AddBand(rbPageHeader, "QRBand2");
    QRBand2->Height = 56;
    QRBand2->BeforePrint = [this](TObject* s, bool& p) { QRBand2BeforePrint(s, p); };

    QRImage1 = QRBand2->Add<TQRImage>("QRImage1");
    QRImage1->Left = 0;
    QRImage1->Top = 0;
    QRImage1->Width = 145;
    QRImage1->Height = 47;
    QRImage1->Stretch = true;

    QRLabel1 = QRBand2->Add<TQRLabel>("QRLabel1");
    QRLabel1->Caption = "Título do Relatório";
    QRLabel1->Alignment = report::taRightJustify;
    QRLabel1->AlignToBand = true;
    QRLabel1->Left = 418;
    QRLabel1->Top = 8;
    QRLabel1->Width = 300;
    QRLabel1->Height = 20;
    QRLabel1->Font.Size = 12;
    QRLabel1->Font.Bold = true;

    QRShape2 = QRBand2->Add<TQRShape>("QRShape2");
    QRShape2->SetShape(qrsHorLine);
    QRShape2->Left = 0;
    QRShape2->Top = 50;
    QRShape2->Width = 718;
    QRShape2->Height = 4;

    QRBand4 = AddBand(rbPageFooter, "QRBand4");
    QRBand4->Height = 33;

    QRLabel4 = QRBand4->Add<TQRLabel>("QRLabel4");
    QRLabel4->Caption = " KORVA - Sistemas Corporativos";
    QRLabel4->Left = 0;
    QRLabel4->Top = 10;
    QRLabel4->Height = 15;
    QRLabel4->Font.Size = 8;

    QRLabel5 = QRBand4->Add<TQRLabel>("QRLabel5");
    QRLabel5->Caption = "Emissão:";
    QRLabel5->Left = 393;
    QRLabel5->Top = 10;
    QRLabel5->Height = 15;
    QRLabel5->Font.Size = 8;

    QRSysData1 = QRBand4->Add<TQRSysData>("QRSysData1");
    QRSysData1->SetData(qrsDateTime);
    QRSysData1->AutoSize = true;
    QRSysData1->Left = 451;
    QRSysData1->Top = 10;
    QRSysData1->Width = 120;
    QRSysData1->Height = 15;
    QRSysData1->Font.Size = 8;

    QRLabel6 = QRBand4->Add<TQRLabel>("QRLabel6");
    QRLabel6->Caption = "Página:";
    QRLabel6->Left = 624;
    QRLabel6->Top = 10;
    QRLabel6->Height = 15;
    QRLabel6->Font.Size = 8;

    QRSysData2 = QRBand4->Add<TQRSysData>("QRSysData2");
    QRSysData2->SetData(qrsPageNumber);
    QRSysData2->Alignment = report::taRightJustify;
    QRSysData2->AlignToBand = true;
    QRSysData2->Left = 672;
    QRSysData2->Top = 10;
    QRSysData2->Width = 46;
    QRSysData2->Height = 15;
    QRSysData2->Font.Size = 8;

    ShapeRodape = QRBand4->Add<TQRShape>("ShapeRodape");
    ShapeRodape->SetShape(qrsHorLine);
    ShapeRodape->Left = 0;
    ShapeRodape->Top = 0;
    ShapeRodape->Width = 718;
    ShapeRodape->Height = 4;
}

void TF_Relatorio_Default5::CarregaLogotipo() {
    if (!QRImage1->Enabled || QRImage1->Tag != 0) return;
    QRImage1->Tag = 1;
    try {
        std::unique_ptr<TBitmap> logo = RetornaLogotipoEmpresa();
        QRImage1->Assign(logo.get());
    } catch (const std::exception&) {
        // A logo that cannot be read leaves the area empty; the listing prints anyway.
        QRImage1->Clear();
    }
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TObject*, bool&) { CarregaLogotipo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TObject*, bool&) { CarregaLogotipo(); }
