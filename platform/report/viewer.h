#pragma once

#include <functional>
#include <string>

#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/rtl/class_name.h"
#include "platform/rtl/classes.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/user_actions.h"

enum TppZoomSettingType { zsWholePage, zsPageWidth, zs100Percent, zsPercentage };

// The page-report pack's viewer, headless: the generated pages, the current page, the zoom and the scroll
// position of the page in the viewer's client area. On a form its view carries the current page as a PNG
// image at the zoom in effect; tests read the pages from Document(). Sizes are screen pixels (96 per inch
// at 100 percent).
//
// Scrolling: the viewer lays the page out amid DeadSpace pixels of background on every side, an area of
// HorzRange() x VertRange(), and its client area shows the part of it from (HorzPosition(), VertPosition()).
// Its view carries the page image (the page alone, at the zoom in effect), both positions and ranges and
// the client size; a presenter draws the image centred in an area of the ranges' size and scrolls it by
// the positions, so its bars are the viewer's. The user's Scroll and Resize acts set them back.
class TppViewer : public TGraphicControl, public vcl::Scroller {
    VCL_CLASS(TppViewer)
public:
    explicit TppViewer(TComponent* AOwner = nullptr) : TGraphicControl(AOwner) {}

    report::Report* Report() const { return FReport; }
    // Binds a report (or none); the pages of an earlier report are dropped.
    void SetReport(report::Report* report);

    // Generates the report into the viewer and shows its first page.
    void PrintToDevices();
    // Prints the report through the print dialog. False when the user cancelled.
    bool Print();

    const report::Document& Document() const { return FDoc; }
    int PageCount() const { return FDoc.PageCount(); }
    int AbsolutePageNo() const { return FPage; }  // 1-based; 0 before the report is generated
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(FPage - 1); }
    void NextPage() { GotoPage(FPage + 1); }
    void LastPage() { GotoPage(PageCount()); }
    // Goes to the page, kept within 1..PageCount(); a new page shows from its top left.
    void GotoPage(int page);

    TppZoomSettingType ZoomSetting() const { return FZoomSetting; }
    void SetZoomSetting(TppZoomSettingType zoom);
    int ZoomPercentage() const { return FZoomPercentage; }
    // Sets zsPercentage with that percentage (kept within 10..1000).
    void SetZoomPercentage(int percent);
    // The zoom in effect: the percentage that page width or whole page give in the client area.
    double Zoom() const;

    int DeadSpace = 30;  // pixels of background around the page
    int ClientWidth() const { return FClientWidth; }
    int ClientHeight() const { return FClientHeight; }
    void SetClientSize(int width, int height);

    // Scrolling of the page within the client area, as a scroll box's bars report it.
    int VertPosition() const { return FVert; }
    int VertRange() const;  // the page's height plus the dead space above and below
    int HorzPosition() const { return FHorz; }
    int HorzRange() const;
    void SetVertPosition(int position);  // kept within 0..VertRange() - ClientHeight()
    void SetHorzPosition(int position);
    int ScrollIncrement = 8;

    std::string Status() const { return FStatus; }
    TNotifyEvent OnPageChange;
    TNotifyEvent OnStatusChange;

    // The current page drawn at the zoom in effect.
    report::PageBitmap RenderCurrentPage() const;
    // The current page as a PNG image at the zoom in effect, empty before the report is generated.
    const std::string& CurrentPagePng() const;

    void Describe(hostapi::ControlView& view) const override;
    void UserScroll(int vert_position, int horz_position) override;
    void UserResize(int client_width, int client_height) override;

private:
    double PageWidthPx(double zoom) const;
    double PageHeightPx(double zoom) const;
    void SetStatus(std::string status);
    void Clamp();

    report::Report* FReport = nullptr;
    report::Document FDoc;
    int FPage = 0;
    TppZoomSettingType FZoomSetting = zsPageWidth;
    int FZoomPercentage = 100;
    int FClientWidth = 1024, FClientHeight = 768;
    int FVert = 0, FHorz = 0;
    std::string FStatus;
    // The last page image made, and the document, page and zoom it shows: views are described after every
    // act, and the page is drawn again only when one of them changed.
    mutable std::string FPng;
    mutable int FPngPage = 0;
    mutable double FPngZoom = 0;
    mutable unsigned FPngGeneration = 0;
    unsigned FGeneration = 0;  // counts the documents generated into the viewer
};

namespace report {
// How a preview reaches the screen: the presenter installs it and shows the viewer modally.
using PreviewHandler = std::function<void(TppViewer& viewer)>;
void SetPreviewHandler(PreviewHandler handler);
// Generates the report into a viewer and hands it to the presenter; raises EReportError without one.
void ShowPreview(Report& report);
}  // namespace report
