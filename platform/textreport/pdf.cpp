#include "platform/textreport/pdf.h"

#include <algorithm>
#include <fstream>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace textreport {

namespace {

constexpr double kMargin = 18;           // points
constexpr double kAdvancePerEm = 0.602;  // DejaVu Sans Mono: every glyph advances 1233/2048 em

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, std::int32_t cor) {
    if (cor == kCorPadrao || cor < 0) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        return;
    }
    cairo_set_source_rgb(cr, (cor & 0xFF) / 255.0, ((cor >> 8) & 0xFF) / 255.0, ((cor >> 16) & 0xFF) / 255.0);
}

void DrawPage(cairo_t* cr, const Page& page) {
    const double line_height = 72.0 / LinesPerInch(page.Geometria.Lpp);
    const double column_width = 72.0 / CharsPerInch(page.Geometria.Fonte);
    auto lines = PageRuns(page, page.Geometria.Linhas);  // as the printer places them
    for (size_t i = 0; i < lines.size(); ++i) {
        const double baseline = kMargin + static_cast<double>(i) * line_height + line_height * 0.78;
        for (const Run& run : lines[i]) {
            const double advance = 72.0 / CharsPerInch(run.Estilo);
            const double upright = 72.0 / CharsPerInch(static_cast<TFonteEstilo>(run.Estilo & ~Sexpandido));
            cairo_select_font_face(cr, "DejaVu Sans Mono",
                                   (run.Estilo & Sitalico) ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                                   (run.Estilo & Snegrito) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            cairo_matrix_t m;
            // Expanded text is twice as wide, not taller; no glyph is taller than its line.
            cairo_matrix_init_scale(&m, advance / kAdvancePerEm, std::min(upright / kAdvancePerEm, line_height));
            cairo_set_font_matrix(cr, &m);
            SetColour(cr, run.Cor);
            const double x0 = kMargin + (run.Coluna - 1) * column_width;
            for (size_t k = 0; k < run.Texto.size(); ++k) {
                if (run.Texto[k] == U' ') continue;
                std::string glyph;
                AppendUtf8(glyph, run.Texto[k]);
                cairo_move_to(cr, x0 + static_cast<double>(k) * advance, baseline);
                cairo_show_text(cr, glyph.c_str());
            }
            if (run.Estilo & Ssublinhado) {
                cairo_set_line_width(cr, 0.5);
                cairo_move_to(cr, x0, baseline + 1.5);
                cairo_line_to(cr, x0 + static_cast<double>(run.Texto.size()) * advance, baseline + 1.5);
                cairo_stroke(cr);
            }
        }
    }
}

}  // namespace

std::string PdfBytes(const Document& doc) {
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, &out, 612, 792);
    // A fixed date keeps the bytes of a document the same from one run to the next.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2000-01-01T00:00:00Z");
    cairo_t* cr = cairo_create(surface);
    std::vector<Page> pages = doc.Paginas;
    if (pages.empty()) pages.emplace_back();  // a PDF holds at least one page
    for (const Page& page : pages) {
        const double width = page.Geometria.Colunas * 72.0 / CharsPerInch(page.Geometria.Fonte) + 2 * kMargin;
        const double height = page.Geometria.Linhas * 72.0 / LinesPerInch(page.Geometria.Lpp) + 2 * kMargin;
        cairo_pdf_surface_set_size(surface, width, height);
        DrawPage(cr, page);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw Exception(std::string("Não foi possível gerar a visualização: ") + cairo_status_to_string(status));
    return out;
}

void WritePdf(const Document& doc, const std::string& path) {
    std::string bytes = PdfBytes(doc);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw Exception("Não foi possível gravar a visualização em \"" + path + "\".");
}

}  // namespace textreport
