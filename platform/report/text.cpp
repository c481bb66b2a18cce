#include "platform/report/report.h"

#include <pango/pangocairo.h>

namespace report {
namespace {

// The thread's measuring context. Initial-exec: this code is also linked into the libraries the host
// loads with dlopen, and a slot in the static TLS block (not a dynamically allocated one) is what the leak
// checker scans reliably when a loaded process exits.
__attribute__((tls_model("initial-exec"))) thread_local PangoContext* tContext = nullptr;

// One measuring context per thread, at 72 units per inch so that a point is a unit, with hinting off so
// that the widths measured here are the widths drawn on any surface and at any zoom.
PangoContext* MeasureContext() {
    if (!tContext) {
        tContext = pango_font_map_create_context(pango_cairo_font_map_get_default());
        pango_cairo_context_set_resolution(tContext, 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(tContext, options);
        cairo_font_options_destroy(options);
    }
    return tContext;
}

std::string Normalized(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void ReleaseFontCaches() {
    if (tContext) {
        g_object_unref(tContext);
        tContext = nullptr;
    }
    pango_cairo_font_map_set_default(nullptr);
}

PangoLayout* NewLayout(const std::string& text, const Font& font, double width) {
    PangoLayout* layout = pango_layout_new(MeasureContext());
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.Name.empty() ? "Sans" : font.Name.c_str());
    pango_font_description_set_size(desc, static_cast<int>(font.Size * PANGO_SCALE + 0.5));
    pango_font_description_set_weight(desc, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (font.Underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    if (width > 0) {
        pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    // Invalid UTF-8 would make pango drop the whole text; show what is valid instead.
    const std::string normalized = Normalized(text);
    gchar* valid = g_utf8_make_valid(normalized.c_str(), static_cast<gssize>(normalized.size()));
    pango_layout_set_text(layout, valid, -1);
    g_free(valid);
    return layout;
}

double TextWidth(const std::string& text, const Font& font) {
    PangoLayout* layout = NewLayout(text, font, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double LineHeight(const Font& font) {
    PangoLayout* layout = NewLayout("Ág", font, 0);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.height) / PANGO_SCALE;
}

std::vector<TextLine> BreakLines(const std::string& text, const Font& font, double width) {
    std::vector<TextLine> lines;
    if (text.empty()) return lines;
    PangoLayout* layout = NewLayout(text, font, width);
    const char* base = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        TextLine out;
        out.Text.assign(base + line->start_index, static_cast<size_t>(line->length));
        while (!out.Text.empty() && (out.Text.back() == '\n')) out.Text.pop_back();
        out.Top = static_cast<double>(logical.y) / PANGO_SCALE;
        out.Height = static_cast<double>(logical.height) / PANGO_SCALE;
        lines.push_back(std::move(out));
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    g_object_unref(layout);
    return lines;
}

}  // namespace report
