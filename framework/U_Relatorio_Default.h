#pragma once

#include "platform/report/quickrep.h"
#include "platform/rtl/class_name.h"

// The older page frame of the listings (prodpatch): company logo, title, issue date and time and page
// number on A4 portrait; nothing is printed without rows.
class TF_Relatorio_Default : public TQuickRep {
    VCL_CLASS(TF_Relatorio_Default)
public:
    TF_Relatorio_Default();

    TQRBand* QRBand2 = nullptr;    // page header
    TQRImage* QRImage1 = nullptr;  // the company logo; Tag 1 once it has been read
    TQRLabel* QRLabel1 = nullptr;  // the report's title
    TQRShape* QRShape1 = nullptr;
    TQRShape* QRShape2 = nullptr;
    TQRBand* QRBand4 = nullptr;  // page footer
    TQRLabel* QRLabel4 = nullptr;
    TQRLabel* QRLabel5 = nullptr;
    TQRSysData* QRSysData1 = nullptr;
    TQRLabel* QRLabel6 = nullptr;
    TQRSysData* QRSysData2 = nullptr;
    TQRShape* ShapeRodape = nullptr;

    virtual void F_Relatorio_DefaultBeforePrint(TObject* Sender, bool& PrintReport);
};
