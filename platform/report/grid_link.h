#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/ppreport.h"

// The grid printer link: what a grid view shows (its shown columns, the rows as displayed and the
// footer) laid out as a report in the link's orientation, paper and margins, for the report viewer.
namespace report {

struct GridLinkColumn {
    std::string Caption;
    int Width = 64;  // screen pixels; the printed widths keep their proportions across the page
    TAlignment Alignment = taLeftJustify;
};

// The grid as shown: one text per shown column in every row, and the footer's texts (empty: nothing
// under that column; no footer at all when every text is empty).
struct GridLinkContents {
    std::vector<GridLinkColumn> Columns;
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::string> Footer;
};

// Paper sizes in millimetres, as they stand in portrait.
struct PaperSize {
    double Width, Height;
};
inline constexpr PaperSize kPaperA4{210, 297};
inline constexpr PaperSize kPaperLetter{215.9, 279.4};

}  // namespace report

class TdxGridReportLink {
public:
    report::GridLinkContents Contents;
    std::string ReportTitle;  // the document's name; printed above the grid when given
    report::TPrinterOrientation Orientation = report::poPortrait;
    report::PaperSize Paper = report::kPaperA4;
    double MarginTop = 12.7, MarginBottom = 12.7, MarginLeft = 12.7, MarginRight = 12.7;  // millimetres

    // The report of the contents: the column captions at the top of every page, one line per row, the
    // footer after the last row. The link keeps the report's data, so it must outlive the report.
    std::unique_ptr<TppReport> BuildReport();

private:
    std::unique_ptr<report::MemoryPipeline> FDados;
};
