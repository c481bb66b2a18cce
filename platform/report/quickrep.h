#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "platform/report/report.h"
#include "platform/rtl/class_name.h"

// The band-report pack the run-time listings are made with. Geometry of bands and printables is in screen
// pixels (96 per inch), the page's size and margins in millimetres.

enum TQRBandType {
    rbTitle,
    rbPageHeader,
    rbDetail,
    rbPageFooter,
    rbSummary,
    rbGroupHeader,
    rbGroupFooter,
    rbColumnHeader
};
enum TQRSysDataType { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle };
enum TQRShapeType { qrsRectangle, qrsCircle, qrsVertLine, qrsHorLine, qrsRoundRect };

// The pack's before-print events: clearing the flag leaves the band (or the whole report) out.
using TQRBandBeforePrintEvent = std::function<void(TObject* Sender, bool& PrintBand)>;
using TQRReportBeforePrintEvent = std::function<void(TObject* Sender, bool& PrintReport)>;

class TQRLabel : public report::Label {
    VCL_CLASS(TQRLabel)
public:
    TQRLabel() { AutoSize = true; }
};

class TQRDBText : public report::DBText {
    VCL_CLASS(TQRDBText)
public:
    TQRDBText() { AutoSize = true; }
};

class TQRMemo : public report::Memo {
    VCL_CLASS(TQRMemo)
};

class TQRDBMemo : public report::DBMemo {
    VCL_CLASS(TQRDBMemo)
};

class TQRSysData : public report::SystemData {
    VCL_CLASS(TQRSysData)
public:
    TQRSysData() { SetData(qrsDateTime); }
    TQRSysDataType Data() const { return FData; }
    void SetData(TQRSysDataType data) {
        FData = data;
        switch (data) {
            case qrsTime:
                VarType = report::SystemVariable::Time;
                break;
            case qrsDate:
                VarType = report::SystemVariable::Date;
                break;
            case qrsDateTime:
                VarType = report::SystemVariable::DateTime;
                break;
            case qrsPageNumber:
                VarType = report::SystemVariable::PageNo;
                break;
            case qrsReportTitle:
                VarType = report::SystemVariable::ReportTitle;
                break;
        }
    }

private:
    TQRSysDataType FData = qrsDateTime;
};

class TQRShape : public report::Shape {
    VCL_CLASS(TQRShape)
public:
    void SetShape(TQRShapeType shape) {
        switch (shape) {
            case qrsRectangle:
                ShapeKind = report::ShapeType::Rectangle;
                break;
            case qrsCircle:
                ShapeKind = report::ShapeType::Ellipse;
                break;
            case qrsVertLine:
                ShapeKind = report::ShapeType::VertLine;
                break;
            case qrsHorLine:
                ShapeKind = report::ShapeType::HorLine;
                break;
            case qrsRoundRect:
                ShapeKind = report::ShapeType::RoundRect;
                break;
        }
    }
};

class TQRImage : public report::Image {
    VCL_CLASS(TQRImage)
};

class TQRBand : public report::Band {
    VCL_CLASS(TQRBand)
public:
    using report::Band::Band;
    TQRBandBeforePrintEvent BeforePrint;

    bool FireBeforePrint() override {
        bool print = true;
        vcl::Fire(BeforePrint, this, print);
        return print;
    }

    // The pack's add operation: the new printable stands 10 units to the right of the rightmost printable
    // already on the band (10 from the band's left on an empty band).
    template <class T>
    T* AddPrintable(std::string name = {}) {
        double right = 0;
        for (const auto& p : Printables()) right = std::max(right, p->Left + p->Width);
        T* p = Add<T>(std::move(name));
        p->Left = right + 10;
        return p;
    }
};

class TQuickRep : public report::Report {
    VCL_CLASS(TQuickRep)
public:
    TQuickRep() { Units = report::Units::ScreenPixels; }
    TQRReportBeforePrintEvent BeforePrint;

    bool FireBeforePrint() override {
        bool print = true;
        vcl::Fire(BeforePrint, this, print);
        return print;
    }

    TQRBand* AddBand(TQRBandType type, std::string name = {}) {
        return AddBandOf<TQRBand>(KindOf(type), std::move(name));
    }
    TQRBand* Band(TQRBandType type) const { return static_cast<TQRBand*>(FindBand(KindOf(type))); }

    // The report's title: the document name of the preview and of the print job.
    void SetReportTitle(std::string title) { Page.DocumentName = std::move(title); }
    const std::string& ReportTitle() const { return Page.DocumentName; }

    // Generates the pages (the pack's Prepare); the page count is that of the result.
    void Prepare() { Generate(); }
    // Shows the report in the presenter's preview.
    void Preview();
    // Sends the report to the printer of its set-up, without a dialog.
    void Print();

    static report::BandKind KindOf(TQRBandType type) {
        switch (type) {
            case rbTitle:
                return report::BandKind::Title;
            case rbPageHeader:
                return report::BandKind::PageHeader;
            case rbDetail:
                return report::BandKind::Detail;
            case rbPageFooter:
                return report::BandKind::PageFooter;
            case rbSummary:
                return report::BandKind::Summary;
            case rbGroupHeader:
                return report::BandKind::GroupHeader;
            case rbGroupFooter:
                return report::BandKind::GroupFooter;
            case rbColumnHeader:
                return report::BandKind::ColumnHeader;
        }
        return report::BandKind::Detail;
    }
};
