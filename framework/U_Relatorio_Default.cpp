#include "framework/U_Relatorio_Default.h"

#include "framework/U_KORVA.h"

TF_Relatorio_Default::TF_Relatorio_Default() {
    Name = "F_Relatorio_Default";
    Page.Orientation = report::poPortrait;
    Page.TopMargin = Page.BottomMargin = Page.LeftMargin = Page.RightMargin = 10;
    SetReportTitle("Visualização");
    PrintIfEmpty = false;
    FirstPageHeader = true;
    LastPageFooter = true;
    BeforePrint = [this](TObject* s, bool& p) { F_Relatorio_DefaultBeforePrint(s, p); };

    QRBand2 = AddBand(rbPageHeader, "QRBand2");
    QRBand2->Height = 56;

    QRImage1 = QRBand2->Add<TQRImage>("QRImage1");
    QRImage1->Left = 0;
    QRImage1->Top = 0;
    QRImage1->Width = 146;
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

    QRShape1 = QRBand2->Add<TQRShape>("QRShape1");
    QRShape1->SetShape(qrsHorLine);
    QRShape1->Left = 0;
    QRShape1->Top = 48;
    QRShape1->Width = 718;
    QRShape1->Height = 4;

    QRShape2 = QRBand2->Add<TQRShape>("QRShape2");
    QRShape2->SetShape(qrsHorLine);
    QRShape2->Left = 0;
    QRShape2->Top = 51;
    QRShape2->Width = 718;
    QRShape2->Height = 4;

    QRBand4 = AddBand(rbPageFooter, "QRBand4");
    QRBand4->Height = 33;

    QRLabel4 = QRBand4->Add<TQRLabel>("QRLabel4");
    QRLabel4->Caption = "KORVA - Sistemas Corporativos";
    QRLabel4->Left = 0;
    QRLabel4->Top = 10;
    QRLabel4->Height = 15;
    QRLabel4->Font.Size = 8;

    QRLabel5 = QRBand4->Add<TQRLabel>("QRLabel5");
    QRLabel5->Caption = "Emissão:";
    QRLabel5->Left = 432;
    QRLabel5->Top = 10;
    QRLabel5->Height = 15;
    QRLabel5->Font.Size = 8;

    QRSysData1 = QRBand4->Add<TQRSysData>("QRSysData1");
    QRSysData1->SetData(qrsDateTime);
    QRSysData1->AutoSize = false;
    QRSysData1->Left = 484;
    QRSysData1->Top = 10;
    QRSysData1->Width = 120;
    QRSysData1->Height = 15;
    QRSysData1->Font.Size = 8;

    QRLabel6 = QRBand4->Add<TQRLabel>("QRLabel6");
    QRLabel6->Caption = "Página:";
    QRLabel6->Left = 632;
    QRLabel6->Top = 10;
    QRLabel6->Height = 15;
    QRLabel6->Font.Size = 8;

    QRSysData2 = QRBand4->Add<TQRSysData>("QRSysData2");
    QRSysData2->SetData(qrsPageNumber);
    QRSysData2->Alignment = report::taRightJustify;
    QRSysData2->AlignToBand = true;
    QRSysData2->Left = 680;
    QRSysData2->Top = 10;
    QRSysData2->Width = 38;
    QRSysData2->Height = 15;
    QRSysData2->Font.Size = 8;

    ShapeRodape = QRBand4->Add<TQRShape>("ShapeRodape");
    ShapeRodape->SetShape(qrsHorLine);
    ShapeRodape->Left = 0;
    ShapeRodape->Top = 0;
    ShapeRodape->Width = 718;
    ShapeRodape->Height = 4;
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TObject*, bool&) {
    // The tag keeps the logo to one read per report object, however many previews follow.
    if (!QRImage1->Enabled || QRImage1->Tag != 0) return;
    QRImage1->Tag = 1;
    try {
        std::unique_ptr<TBitmap> logo = RetornaLogotipoEmpresa();
        QRImage1->Assign(logo.get());
    } catch (const std::exception&) {
        QRImage1->Clear();
    }
}
