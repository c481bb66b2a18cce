#pragma once

#include <functional>
#include <memory>

#include "platform/report/quickrep.h"
#include "platform/vcl/graphics.h"

// What the two generations of the listings' page frame share.
namespace kit {

// The company logo's area at the top left of the header band.
TQRImage* LogoImage(TQRBand* band, int width);
// The report's title at the right of the header band.
TQRLabel* TitleLabel(TQRBand* band);
// A horizontal rule across the page width.
TQRShape* Rule(TQRBand* band, const char* name, int top);
// A small text of the footer line.
TQRLabel* FooterLabel(TQRBand* band, const char* name, const char* caption, int left);
// A system value of the footer line.
TQRSysData* FooterData(TQRBand* band, const char* name, TQRSysDataType data, int left, int width);
// Reads the company logo into the image the first time only (Tag 1 marks the read), however many pages and
// previews follow; a logo that cannot be read leaves the area empty and the listing prints anyway.
using LogoReader = std::function<std::unique_ptr<TBitmap>()>;
void LoadLogoOnce(report::Image* image, const LogoReader& read);
// Where the two generations place the footer's texts (positions in the band, from the left).
struct FooterLayout {
    const char* Company;
    int IssueLabel;
    int IssueDate;
    bool FitIssueDate;
    int PageLabel;
    int PageNumber;
    int PageNumberWidth;
};
// The page footer: company line, issue date and time, page number and the rule above them.
template <class Report>
void BuildFooter(Report& r, const FooterLayout& m) {
    r.QRBand4 = r.AddBand(rbPageFooter, "QRBand4");
    r.QRBand4->Height = 33;
    r.QRLabel4 = FooterLabel(r.QRBand4, "QRLabel4", m.Company, 0);
    r.QRLabel5 = FooterLabel(r.QRBand4, "QRLabel5", "Emissão:", m.IssueLabel);
    r.QRSysData1 = FooterData(r.QRBand4, "QRSysData1", qrsDateTime, m.IssueDate, 120);
    r.QRSysData1->AutoSize = m.FitIssueDate;
    r.QRLabel6 = FooterLabel(r.QRBand4, "QRLabel6", "Página:", m.PageLabel);
    r.QRSysData2 = FooterData(r.QRBand4, "QRSysData2", qrsPageNumber, m.PageNumber, m.PageNumberWidth);
    r.QRSysData2->Alignment = report::taRightJustify;
    r.QRSysData2->AlignToBand = true;
    r.ShapeRodape = Rule(r.QRBand4, "ShapeRodape", 0);
}

}  // namespace kit
