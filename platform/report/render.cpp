#include "platform/report/render.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/os/installation.h"
#include "platform/report/pipeline.h"
#include "platform/report/text_internal.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace report {
namespace {

// The metadata every PDF is written with.
std::mutex gMetadataLock;
std::optional<std::string> gCreationDate;
std::string gCreatorDefault;

void SetColor(cairo_t* cr, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void DrawText(cairo_t* cr, const DrawItem& item, const std::string& text) {
    if (text.empty()) return;
    PangoLayout* layout = NewLayout(text, item.TextFont, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double tw = static_cast<double>(logical.width) / PANGO_SCALE;
    double x = item.X;
    if (item.Alignment == taRightJustify)
        x += item.W - tw;
    else if (item.Alignment == taCenter)
        x += (item.W - tw) / 2;
    cairo_save(cr);
    // Text is cut at the sides of its box, as a fixed-width field is; the line is never cut in height.
    const double lh = static_cast<double>(logical.height) / PANGO_SCALE;
    cairo_rectangle(cr, item.X, item.Y, item.W, std::max(item.H, lh));
    cairo_clip(cr);
    SetColor(cr, item.TextFont.Color);
    cairo_move_to(cr, x, item.Y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

cairo_surface_t* SurfaceOf(const Picture& pic) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pic.Width, pic.Height);
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < pic.Height; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * stride, pic.Pixels.data() + static_cast<size_t>(y) * pic.Stride,
                    static_cast<size_t>(std::min(stride, pic.Stride)));
    cairo_surface_mark_dirty(s);
    if (!pic.Jpeg.empty()) {
        // The PDF takes the photo's own bytes instead of the decoded pixels.
        auto* copy = static_cast<unsigned char*>(std::malloc(pic.Jpeg.size()));
        if (copy) {
            std::memcpy(copy, pic.Jpeg.data(), pic.Jpeg.size());
            cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, copy, pic.Jpeg.size(), std::free, copy);
        }
    }
    return s;
}

void DrawImage(cairo_t* cr, const DrawItem& item) {
    const Picture& pic = *item.Pic;
    if (pic.Width <= 0 || pic.Height <= 0 || item.W <= 0 || item.H <= 0) return;
    double sx = 1, sy = 1;  // the picture's own size: a pixel to a point
    if (item.Stretch) {
        sx = item.W / pic.Width;
        sy = item.H / pic.Height;
        if (item.KeepAspect) sx = sy = std::min(sx, sy);
    }
    double x = item.X, y = item.Y;
    if (item.Center || (item.Stretch && item.KeepAspect)) {
        x += (item.W - pic.Width * sx) / 2;
        y += (item.H - pic.Height * sy) / 2;
    }
    cairo_surface_t* s = SurfaceOf(pic);
    cairo_save(cr);
    cairo_rectangle(cr, item.X, item.Y, item.W, item.H);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

void FillStroke(cairo_t* cr, const DrawItem& item) {
    if (item.Filled) {
        SetColor(cr, item.FillColor);
        cairo_fill_preserve(cr);
    }
    if (item.Stroked) {
        SetColor(cr, item.PenColor);
        cairo_set_line_width(cr, item.PenWidth);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
}

void DrawItemOn(cairo_t* cr, const Document& doc, const DrawItem& item, int page_index) {
    cairo_save(cr);
    if (item.Clipped) {
        cairo_rectangle(cr, item.ClipX, item.ClipY, item.ClipW, item.ClipH);
        cairo_clip(cr);
    }
    switch (item.ItemKind) {
        case DrawItem::Text:
            DrawText(cr, item, doc.ItemText(item, page_index));
            break;
        case DrawItem::Line:
            cairo_move_to(cr, item.X, item.Y);
            cairo_line_to(cr, item.X + item.W, item.Y + item.H);
            SetColor(cr, item.PenColor);
            cairo_set_line_width(cr, item.PenWidth);
            cairo_stroke(cr);
            break;
        case DrawItem::Rectangle:
            cairo_rectangle(cr, item.X, item.Y, item.W, item.H);
            FillStroke(cr, item);
            break;
        case DrawItem::RoundRect: {
            const double r = std::min({item.W, item.H, 16.0}) / 4;
            cairo_new_sub_path(cr);
            cairo_arc(cr, item.X + item.W - r, item.Y + r, r, -M_PI / 2, 0);
            cairo_arc(cr, item.X + item.W - r, item.Y + item.H - r, r, 0, M_PI / 2);
            cairo_arc(cr, item.X + r, item.Y + item.H - r, r, M_PI / 2, M_PI);
            cairo_arc(cr, item.X + r, item.Y + r, r, M_PI, 3 * M_PI / 2);
            cairo_close_path(cr);
            FillStroke(cr, item);
            break;
        }
        case DrawItem::Ellipse:
            if (item.W > 0 && item.H > 0) {
                cairo_save(cr);
                cairo_translate(cr, item.X + item.W / 2, item.Y + item.H / 2);
                cairo_scale(cr, item.W / 2, item.H / 2);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_restore(cr);
                FillStroke(cr, item);
            }
            break;
        case DrawItem::Image:
            DrawImage(cr, item);
            break;
        case DrawItem::CheckBox:
            cairo_rectangle(cr, item.X + 0.5, item.Y + 0.5, item.W - 1, item.H - 1);
            SetColor(cr, item.PenColor);
            cairo_set_line_width(cr, 0.75);
            cairo_stroke(cr);
            if (item.Checked) {
                cairo_move_to(cr, item.X + item.W * 0.2, item.Y + item.H * 0.55);
                cairo_line_to(cr, item.X + item.W * 0.42, item.Y + item.H * 0.78);
                cairo_line_to(cr, item.X + item.W * 0.82, item.Y + item.H * 0.22);
                cairo_set_line_width(cr, std::max(1.0, item.W / 8));
                cairo_stroke(cr);
            }
            break;
    }
    cairo_restore(cr);
}

void DrawPage(cairo_t* cr, const Document& doc, int page_index) {
    for (const auto& item : doc.Pages[static_cast<size_t>(page_index)].Items) DrawItemOn(cr, doc, item, page_index);
}

std::string NowText() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

}  // namespace

void SetPdfCreationDate(std::optional<std::string> date) {
    std::lock_guard<std::mutex> lock(gMetadataLock);
    gCreationDate = std::move(date);
}

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void SetPdfCreatorDefault(std::string creator) {
    std::lock_guard<std::mutex> lock(gMetadataLock);
    gCreatorDefault = std::move(creator);
}

std::string PdfCreator() {
    if (auto setting = os::InstallationSetting("PDF_CREATOR", "KORVA_PDF_CREATOR")) return *setting;
    std::lock_guard<std::mutex> lock(gMetadataLock);
    return gCreatorDefault;
}

std::string RenderPdf(const Document& doc, int first_page, int last_page) {
    const int count = doc.PageCount();
    if (last_page <= 0 || last_page > count) last_page = count;
    if (first_page < 1) first_page = 1;
    // A PDF has at least one page: a report without any prints one blank A4 page.
    const bool blank = count == 0 || first_page > last_page;
    const double w0 = blank ? 595.28 : doc.Pages[static_cast<size_t>(first_page - 1)].Width;
    const double h0 = blank ? 841.89 : doc.Pages[static_cast<size_t>(first_page - 1)].Height;
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, w0, h0);
    std::string date;
    {
        std::lock_guard<std::mutex> lock(gMetadataLock);
        date = gCreationDate.value_or(NowText());
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
    if (!doc.Title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, doc.Title.c_str());
    const std::string creator = PdfCreator();
    if (!creator.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, creator.c_str());
    cairo_t* cr = cairo_create(surface);
    if (blank) {
        cairo_show_page(cr);
    } else {
        for (int i = first_page - 1; i < last_page; ++i) {
            const Page& page = doc.Pages[static_cast<size_t>(i)];
            cairo_pdf_surface_set_size(surface, page.Width, page.Height);
            DrawPage(cr, doc, i);
            cairo_show_page(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw EReportError(std::string("Não foi possível gerar o PDF: ") + cairo_status_to_string(status));
    return bytes;
}

void WritePdf(const Document& doc, const std::string& path, int first_page, int last_page) {
    if (path.empty()) throw EReportError("O nome do arquivo PDF não foi informado.");
    const std::string bytes = RenderPdf(doc, first_page, last_page);
    const std::string temp = path + ".part";
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw EReportError("Não foi possível gravar o arquivo PDF \"" + path + "\".");
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw EReportError("Não foi possível gravar o arquivo PDF \"" + path + "\".");
    }
}

PageBitmap RenderPage(const Document& doc, int page_index, double pixels_per_inch) {
    if (page_index < 0 || page_index >= doc.PageCount()) throw EReportError("Página inexistente.");
    const Page& page = doc.Pages[static_cast<size_t>(page_index)];
    const double scale = pixels_per_inch / 72.0;
    PageBitmap out;
    out.Width = std::max(1, static_cast<int>(std::lround(page.Width * scale)));
    out.Height = std::max(1, static_cast<int>(std::lround(page.Height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, out.Width, out.Height);
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    DrawPage(cr, doc, page_index);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    out.Stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.Pixels.assign(data, data + static_cast<size_t>(out.Stride) * static_cast<size_t>(out.Height));
    cairo_surface_destroy(surface);
    return out;
}

namespace {
// Runs write over a cairo surface on the bitmap's pixels.
template <class Write>
cairo_status_t WithSurface(const PageBitmap& bitmap, Write write) {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(const_cast<unsigned char*>(bitmap.Pixels.data()), CAIRO_FORMAT_ARGB32,
                                            bitmap.Width, bitmap.Height, bitmap.Stride);
    const cairo_status_t status = write(surface);
    cairo_surface_destroy(surface);
    return status;
}
}  // namespace

std::string EncodePng(const PageBitmap& bitmap) {
    std::string png;
    const cairo_write_func_t append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    const cairo_status_t status = WithSurface(
        bitmap, [&](cairo_surface_t* surface) { return cairo_surface_write_to_png_stream(surface, append, &png); });
    if (status != CAIRO_STATUS_SUCCESS)
        throw EReportError(std::string("Não foi possível gerar a imagem da página: ") + cairo_status_to_string(status));
    return png;
}

}  // namespace report
