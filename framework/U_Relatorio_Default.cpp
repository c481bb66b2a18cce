#include "framework/U_Relatorio_Default.h"

#include "framework/U_Relatorio_Default5.h"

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

    QRImage1 = relatorio_padrao::Logotipo(QRBand2, 146);

    QRLabel1 = relatorio_padrao::Titulo(QRBand2);
    // This generation draws the header rule twice.
    QRShape1 = relatorio_padrao::Linha(QRBand2, "QRShape1", 48);
    QRShape2 = relatorio_padrao::Linha(QRBand2, "QRShape2", 51);

    QRBand4 = AddBand(rbPageFooter, "QRBand4");
    QRBand4->Height = 33;

    QRLabel4 = relatorio_padrao::RotuloRodape(QRBand4, "QRLabel4", "KORVA - Sistemas Corporativos", 0);

    QRLabel5 = relatorio_padrao::RotuloRodape(QRBand4, "QRLabel5", "Emissão:", 432);

    QRSysData1 = relatorio_padrao::DadoRodape(QRBand4, "QRSysData1", qrsDateTime, 484, 120);
    QRSysData1->AutoSize = false;

    QRLabel6 = relatorio_padrao::RotuloRodape(QRBand4, "QRLabel6", "Página:", 632);

    QRSysData2 = relatorio_padrao::DadoRodape(QRBand4, "QRSysData2", qrsPageNumber, 680, 38);
    QRSysData2->Alignment = report::taRightJustify;
    QRSysData2->AlignToBand = true;

    ShapeRodape = relatorio_padrao::Linha(QRBand4, "ShapeRodape", 0);
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TObject*, bool&) {
    relatorio_padrao::CarregaLogotipo(QRImage1);
}
