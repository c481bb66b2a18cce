#include "platform/report/viewer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/report/devices.h"

void TppViewer::SetReport(report::Report* report) {
    FReport = report;
    FDoc = report::Document{};
    ++FGeneration;
    FPage = 0;
    FVert = FHorz = 0;
}

void TppViewer::SetStatus(std::string status) {
    FStatus = std::move(status);
    vcl::Fire(OnStatusChange, this);
}

void TppViewer::PrintToDevices() {
    if (!FReport) throw EReportError("O visualizador não tem relatório.");
    FDoc = FReport->Generate();
    ++FGeneration;
    FPage = 0;
    GotoPage(1);
}

bool TppViewer::Print() {
    if (!FReport) throw EReportError("O visualizador não tem relatório.");
    if (FPage == 0) return report::PrintDocument(FReport->Generate(), FReport->Page, true, FReport->AllowPrintToFile);
    return report::PrintDocument(FDoc, FReport->Page, true, FReport->AllowPrintToFile);
}

void TppViewer::GotoPage(int page) {
    if (PageCount() == 0) return;
    page = std::clamp(page, 1, PageCount());
    if (page == FPage) return;
    FPage = page;
    FVert = FHorz = 0;
    vcl::Fire(OnPageChange, this);
    SetStatus("Página " + std::to_string(FPage) + " de " + std::to_string(PageCount()));
}

void TppViewer::SetZoomSetting(TppZoomSettingType zoom) {
    FZoomSetting = zoom;
    if (zoom == zs100Percent) FZoomPercentage = 100;
    Clamp();
}

void TppViewer::SetZoomPercentage(int percent) {
    FZoomSetting = zsPercentage;
    FZoomPercentage = std::clamp(percent, 10, 1000);
    Clamp();
}

namespace {
constexpr double kPixelsPerPoint = 96.0 / 72.0;
// An A4 portrait page when nothing is generated yet.
constexpr double kDefaultWidth = 595.28, kDefaultHeight = 841.89;
}  // namespace

double TppViewer::Zoom() const {
    const double w = PageWidthPx(100);
    const double h = PageHeightPx(100);
    const double fit_w = std::max(1.0, FClientWidth - 2.0 * DeadSpace) / w * 100;
    const double fit_h = std::max(1.0, FClientHeight - 2.0 * DeadSpace) / h * 100;
    switch (FZoomSetting) {
        case zsPageWidth:
            return fit_w;
        case zsWholePage:
            return std::min(fit_w, fit_h);
        case zs100Percent:
            return 100;
        case zsPercentage:
            return FZoomPercentage;
    }
    return 100;
}

double TppViewer::PageWidthPx(double zoom) const {
    const double w = FPage > 0 ? FDoc.Pages[static_cast<size_t>(FPage - 1)].Width : kDefaultWidth;
    return w * kPixelsPerPoint * zoom / 100;
}

double TppViewer::PageHeightPx(double zoom) const {
    const double h = FPage > 0 ? FDoc.Pages[static_cast<size_t>(FPage - 1)].Height : kDefaultHeight;
    return h * kPixelsPerPoint * zoom / 100;
}

int TppViewer::VertRange() const {
    return static_cast<int>(std::lround(PageHeightPx(Zoom()))) + 2 * DeadSpace;
}
int TppViewer::HorzRange() const {
    return static_cast<int>(std::lround(PageWidthPx(Zoom()))) + 2 * DeadSpace;
}

void TppViewer::SetClientSize(int width, int height) {
    FClientWidth = std::max(1, width);
    FClientHeight = std::max(1, height);
    Clamp();
}

void TppViewer::SetVertPosition(int position) {
    FVert = std::clamp(position, 0, std::max(0, VertRange() - FClientHeight));
}

void TppViewer::SetHorzPosition(int position) {
    FHorz = std::clamp(position, 0, std::max(0, HorzRange() - FClientWidth));
}

void TppViewer::Clamp() {
    SetVertPosition(FVert);
    SetHorzPosition(FHorz);
}

report::PageBitmap TppViewer::RenderCurrentPage() const {
    if (FPage < 1) throw EReportError("O relatório ainda não foi gerado.");
    return report::RenderPage(FDoc, FPage - 1, 96.0 * Zoom() / 100);
}

const std::string& TppViewer::CurrentPagePng() const {
    if (FPage < 1) {
        FPng.clear();
        return FPng;
    }
    const double zoom = Zoom();
    if (FPng.empty() || FPngGeneration != FGeneration || FPngPage != FPage || FPngZoom != zoom) {
        FPng = report::EncodePng(RenderCurrentPage());
        FPngGeneration = FGeneration;
        FPngPage = FPage;
        FPngZoom = zoom;
    }
    return FPng;
}

void TppViewer::Describe(hostapi::ControlView& view) const {
    TGraphicControl::Describe(view);
    view.image = CurrentPagePng();
    view.vert_position = FVert;
    view.vert_range = VertRange();
    view.horz_position = FHorz;
    view.horz_range = HorzRange();
    view.client_width = FClientWidth;
    view.client_height = FClientHeight;
}

void TppViewer::UserScroll(int vert_position, int horz_position) {
    SetVertPosition(vert_position);
    SetHorzPosition(horz_position);
}

void TppViewer::UserResize(int client_width, int client_height) {
    SetClientSize(client_width, client_height);
}

namespace report {
namespace {
std::mutex gPreviewLock;
PreviewHandler gPreview;
}  // namespace

void SetPreviewHandler(PreviewHandler handler) {
    std::lock_guard<std::mutex> lock(gPreviewLock);
    gPreview = std::move(handler);
}

void ShowPreview(Report& report) {
    PreviewHandler handler;
    {
        std::lock_guard<std::mutex> lock(gPreviewLock);
        handler = gPreview;
    }
    if (!handler) throw EReportError("Não há visualizador de relatórios disponível.");
    TppViewer viewer;
    viewer.SetReport(&report);
    viewer.PrintToDevices();
    handler(viewer);
}

}  // namespace report
