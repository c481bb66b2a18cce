#pragma once

#include "platform/report/quickrep.h"

// What the two generations of the listings' page frame share.
namespace relatorio_padrao {
// The company logo's area at the top left of the header band.
TQRImage* Logotipo(TQRBand* band, int width);
// The report's title at the right of the header band.
TQRLabel* Titulo(TQRBand* band);
// A horizontal rule across the page width.
TQRShape* Linha(TQRBand* band, const char* name, int top);
// A small text of the footer line.
TQRLabel* RotuloRodape(TQRBand* band, const char* name, const char* caption, int left);
// A system value of the footer line.
TQRSysData* DadoRodape(TQRBand* band, const char* name, TQRSysDataType data, int left, int width);
// Reads the company logo into the image the first time only (Tag 1 marks the read), however many pages
// and previews follow; a logo that cannot be read leaves the area empty and the listing prints anyway.
void CarregaLogotipo(TQRImage* image);
// Where the two generations place the footer's texts (positions in the band, from the left).
struct TMedidasRodape {
    const char* Empresa;
    int Emissao;
    int Data;
    bool DataAjustada;
    int Pagina;
    int Numero;
    int LarguraNumero;
};
// The page footer: company line, issue date and time, page number and the rule above them.
template <class Report>
void MontaRodape(Report& r, const TMedidasRodape& m) {
    r.QRBand4 = r.AddBand(rbPageFooter, "QRBand4");
    r.QRBand4->Height = 33;
    r.QRLabel4 = RotuloRodape(r.QRBand4, "QRLabel4", m.Empresa, 0);
    r.QRLabel5 = RotuloRodape(r.QRBand4, "QRLabel5", "Emissão:", m.Emissao);
    r.QRSysData1 = DadoRodape(r.QRBand4, "QRSysData1", qrsDateTime, m.Data, 120);
    r.QRSysData1->AutoSize = m.DataAjustada;
    r.QRLabel6 = RotuloRodape(r.QRBand4, "QRLabel6", "Página:", m.Pagina);
    r.QRSysData2 = DadoRodape(r.QRBand4, "QRSysData2", qrsPageNumber, m.Numero, m.LarguraNumero);
    r.QRSysData2->Alignment = report::taRightJustify;
    r.QRSysData2->AlignToBand = true;
    r.ShapeRodape = Linha(r.QRBand4, "ShapeRodape", 0);
}
}  // namespace relatorio_padrao

// The page frame of the run-time listings: company logo, title, issue date and time and page number, on
// A4 portrait. The report object is the band report itself; its caller creates it, fills it, previews it
// and frees it.
class TF_Relatorio_Default5 : public TQuickRep {
    REPORT_CLASS(TF_Relatorio_Default5)
public:
    TF_Relatorio_Default5();

    TQRBand* QRBand2 = nullptr;  // page header
    TQRImage* QRImage1 = nullptr;  // the company logo; Tag 1 once it has been read
    TQRLabel* QRLabel1 = nullptr;  // the report's title
    TQRShape* QRShape2 = nullptr;
    TQRBand* QRBand4 = nullptr;  // page footer
    TQRLabel* QRLabel4 = nullptr;
    TQRLabel* QRLabel5 = nullptr;
    TQRSysData* QRSysData1 = nullptr;
    TQRLabel* QRLabel6 = nullptr;
    TQRSysData* QRSysData2 = nullptr;
    TQRShape* ShapeRodape = nullptr;

    virtual void QuickRepBeforePrint(TObject* Sender, bool& PrintReport);
    virtual void QRBand2BeforePrint(TObject* Sender, bool& PrintBand);

protected:
    // Reads the logo from the database the first time only, however many pages and previews follow.
    void CarregaLogotipo();
};
