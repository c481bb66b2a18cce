/*
 * Builds a listing's frame in its constructor, with header band, logo, title, one rule and the
 * kit's footer. The logo is loaded later, from two events that both end in CarregaLogotipo: the
 * start of the report and the printing of the header band.
 */
#include "framework/U_Relatorio_Default5.h"

#include "framework/U_KORVA.h"
#include "framework/kit/listing_frame.h"

TF_Relatorio_Default5::TF_Relatorio_Default5() {
    Name = "F_Relatorio_Default5";
    Page.Orientation = report::poPortrait;
    Page.TopMargin = Page.BottomMargin = Page.LeftMargin = Page.RightMargin = 10;
    SetReportTitle("Visualização");
    // A listing without rows still prints its frame, unlike in TF_Relatorio_Default.
    PrintIfEmpty = true;
    FirstPageHeader = true;
    LastPageFooter = true;
    BeforePrint = [this](TObject* s, bool& p) { QuickRepBeforePrint(s, p); };

    QRBand2 = AddBand(rbPageHeader, "QRBand2");
    QRBand2->Height = 56;
    // Whichever of the two events comes first loads the logo; the later one finds it done.
    QRBand2->BeforePrint = [this](TObject* s, bool& p) { QRBand2BeforePrint(s, p); };

    QRImage1 = kit::LogoImage(QRBand2, 145);
    QRLabel1 = kit::TitleLabel(QRBand2);
    QRShape2 = kit::Rule(QRBand2, "QRShape2", 50);

    // This generation's company line opens with a blank; its issue date fits its text.
    kit::BuildFooter(*this, {.Company = " KORVA - Sistemas Corporativos",
                             .IssueLabel = 393,
                             .IssueDate = 451,
                             .FitIssueDate = true,
                             .PageLabel = 624,
                             .PageNumber = 672,
                             .PageNumberWidth = 46});
}

void TF_Relatorio_Default5::CarregaLogotipo() {
    // Passes the lookup function itself, so that it is called only if the logo is still to be
    // read.
    kit::LoadLogoOnce(QRImage1, RetornaLogotipoEmpresa);
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TObject*, bool&) {
    CarregaLogotipo();
}

void TF_Relatorio_Default5::QRBand2BeforePrint(TObject*, bool&) {
    CarregaLogotipo();
}
