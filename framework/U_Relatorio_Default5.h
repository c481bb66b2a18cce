#pragma once

#include "platform/report/quickrep.h"
#include "platform/rtl/class_name.h"

// The page frame of the run-time listings: company logo, title, issue date and time and page number, on
// A4 portrait. The report object is the band report itself; its caller creates it, fills it, previews it
// and frees it.
class TF_Relatorio_Default5 : public TQuickRep {
    VCL_CLASS(TF_Relatorio_Default5)
public:
    TF_Relatorio_Default5();

    TQRBand* QRBand2 = nullptr;    // page header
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
