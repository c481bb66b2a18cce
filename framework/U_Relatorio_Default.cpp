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

    relatorio_padrao::MontaRodape(*this, {.Empresa = "KORVA - Sistemas Corporativos",
                                          .Emissao = 432,
                                          .Data = 484,
                                          .DataAjustada = false,
                                          .Pagina = 632,
                                          .Numero = 680,
                                          .LarguraNumero = 38});
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TObject*, bool&) {
    relatorio_padrao::CarregaLogotipo(QRImage1);
}
