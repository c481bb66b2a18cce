#include "framework/U_Relatorio_Default5.h"

#include "framework/U_KORVA.h"

namespace relatorio_padrao {

TQRImage* Logotipo(TQRBand* band, int width) {
    TQRImage* image = band->Add<TQRImage>("QRImage1");
    image->Left = 0;
    image->Top = 0;
    image->Width = width;
    image->Height = 47;
    image->Stretch = true;
    return image;
}

TQRLabel* Titulo(TQRBand* band) {
    TQRLabel* label = band->Add<TQRLabel>("QRLabel1");
    label->Caption = "Título do Relatório";
    label->Alignment = report::taRightJustify;
    label->AlignToBand = true;
    label->Left = 418;
    label->Top = 8;
    label->Width = 300;
    label->Height = 20;
    label->Font.Size = 12;
    label->Font.Bold = true;
    return label;
}

TQRShape* Linha(TQRBand* band, const char* name, int top) {
    TQRShape* shape = band->Add<TQRShape>(name);
    shape->SetShape(qrsHorLine);
    shape->Left = 0;
    shape->Top = top;
    shape->Width = 718;
    shape->Height = 4;
    return shape;
}

TQRLabel* RotuloRodape(TQRBand* band, const char* name, const char* caption, int left) {
    TQRLabel* label = band->Add<TQRLabel>(name);
    label->Caption = caption;
    label->Left = left;
    label->Top = 10;
    label->Height = 15;
    label->Font.Size = 8;
    return label;
}

TQRSysData* DadoRodape(TQRBand* band, const char* name, TQRSysDataType data, int left, int width) {
    TQRSysData* value = band->Add<TQRSysData>(name);
    value->SetData(data);
    value->Left = left;
    value->Top = 10;
    value->Width = width;
    value->Height = 15;
    value->Font.Size = 8;
    return value;
}

void CarregaLogotipo(TQRImage* image) {
    if (!image->Enabled || image->Tag != 0) return;
    image->Tag = 1;
    try {
        std::unique_ptr<TBitmap> logo = RetornaLogotipoEmpresa();
        image->Assign(logo.get());
    } catch (const std::exception&) {
        image->Clear();
    }
}

}  // namespace relatorio_padrao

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

    QRImage1 = relatorio_padrao::Logotipo(QRBand2, 145);
    QRLabel1 = relatorio_padrao::Titulo(QRBand2);
    QRShape2 = relatorio_padrao::Linha(QRBand2, "QRShape2", 50);

    // This generation's company line opens with a blank; its issue date fits its text.
    relatorio_padrao::MontaRodape(*this, {.Empresa = " KORVA - Sistemas Corporativos",
                                          .Emissao = 393,
                                          .Data = 451,
                                          .DataAjustada = true,
                                          .Pagina = 624,
                                          .Numero = 672,
                                          .LarguraNumero = 46});
}

void TF_Relatorio_Default5::CarregaLogotipo() { relatorio_padrao::CarregaLogotipo(QRImage1); }

void TF_Relatorio_Default5::QuickRepBeforePrint(TObject*, bool&) { CarregaLogotipo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TObject*, bool&) { CarregaLogotipo(); }
