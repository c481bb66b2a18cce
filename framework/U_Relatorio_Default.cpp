/*
 * Builds the frame of a listing in its constructor: a header band with logo, title and rules, and
 * a footer laid out by the shared kit. The logo is left empty at that point and loaded when
 * printing begins.
 */
#include "framework/U_Relatorio_Default.h"

#include "framework/U_KORVA.h"
#include "framework/kit/listing_frame.h"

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
    // High enough for the lower of the two rules, which sits at 51.
    QRBand2->Height = 56;

    QRImage1 = kit::LogoImage(QRBand2, 146);
    QRLabel1 = kit::TitleLabel(QRBand2);
    // This generation draws the header rule twice.
    QRShape1 = kit::Rule(QRBand2, "QRShape1", 48);
    QRShape2 = kit::Rule(QRBand2, "QRShape2", 51);

    kit::BuildFooter(*this, {.Company = "KORVA - Sistemas Corporativos",
                             .IssueLabel = 432,
                             .IssueDate = 484,
                             .FitIssueDate = false,
                             .PageLabel = 632,
                             .PageNumber = 680,
                             .PageNumberWidth = 38});
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TObject*, bool&) {
    // The lookup function is passed, not called, so it need not run again once the logo has been
    // loaded.
    kit::LoadLogoOnce(QRImage1, RetornaLogotipoEmpresa);
}
