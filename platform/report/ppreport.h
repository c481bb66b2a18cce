#pragma once

#include <string>

#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/rtl/class_name.h"

// The page-report pack: reports over data pipelines, sent to the screen (a TppViewer), the printer or a
// PDF file. Geometry is in the report's Units (inches unless set otherwise).

enum TppPassSettingType { psOnePass, psTwoPass };

#define PP_PRINTABLE(Name, Base) \
    class Name : public Base {   \
        VCL_CLASS(Name)          \
    }

PP_PRINTABLE(TppLabel, report::Label);
PP_PRINTABLE(TppDBText, report::DBText);
PP_PRINTABLE(TppMemo, report::Memo);
PP_PRINTABLE(TppDBMemo, report::DBMemo);
PP_PRINTABLE(TppLine, report::Line);
PP_PRINTABLE(TppShape, report::Shape);
PP_PRINTABLE(TppImage, report::Image);
PP_PRINTABLE(TppDBImage, report::DBImage);
PP_PRINTABLE(TppCheckBox, report::CheckBox);
PP_PRINTABLE(TppDBCheckBox, report::DBCheckBox);
PP_PRINTABLE(TppSystemVariable, report::SystemData);
PP_PRINTABLE(TppRegion, report::Region);
PP_PRINTABLE(TppSubReport, report::SubReport);

class TppReport : public report::Report {
    VCL_CLASS(TppReport)
public:
    TppReport() { Units = report::Units::Inches; }

    // "Screen" (the viewer generates it), "Printer", "PDF" or "PDFFile" (the file TextFileName).
    std::string DeviceType = "Screen";
    std::string TextFileName;
    bool ShowPrintDialog = true;
    // Both passes give the same pages: the page count is always known when page numbers are drawn.
    TppPassSettingType PassSetting = psOnePass;

    // Prints to the device; an unknown device raises EReportError. False when the print dialog was
    // cancelled.
    bool Print();
};
