#include "platform/textreport/escp.h"

#include <cmath>

#include "platform/rtl/strutils.h"

namespace textreport {

namespace {

constexpr char ESC = 0x1B;
constexpr char SI = 0x0F;   // condensed on
constexpr char DC2 = 0x12;  // condensed off

std::string PitchCode(TFonteEstilo estilo) {
    // Condensed 10 cpi prints 17.14 cpi and condensed 12 cpi prints 20 cpi.
    std::string s(1, DC2);
    if (estilo & S10cpi)
        s += {ESC, 'P'};
    else if (estilo & S12cpi)
        s += {ESC, 'M'};
    else if (estilo & S17cpi)
        s += {ESC, 'P', SI};
    else if (estilo & S20cpi)
        s += {ESC, 'M', SI};
    else if (estilo & S15cpi)
        s += {ESC, 'g'};
    else
        s += {ESC, 'P'};
    return s;
}

std::string OnCodes(TFonteEstilo estilo) {
    std::string s;
    if (estilo & Snegrito) s += {ESC, 'E'};
    if (estilo & Sitalico) s += {ESC, '4'};
    if (estilo & Ssublinhado) s += {ESC, '-', 1};
    if (estilo & Sexpandido) s += {ESC, 'W', 1};
    return s;
}

std::string OffCodes(TFonteEstilo estilo) {
    std::string s;
    if (estilo & Sexpandido) s += {ESC, 'W', 0};
    if (estilo & Ssublinhado) s += {ESC, '-', 0};
    if (estilo & Sitalico) s += {ESC, '5'};
    if (estilo & Snegrito) s += {ESC, 'F'};
    return s;
}

std::string PageSetup(const PageGeometry& g) {
    std::string s;
    s += {ESC, g.Lpp == Oito ? '0' : '2'};
    if (g.Linhas <= 127) {
        s += {ESC, 'C', static_cast<char>(g.Linhas)};
    } else {
        // Longer forms are set in whole inches, the printer's other unit for the form length.
        int inches = (g.Linhas + LinesPerInch(g.Lpp) - 1) / LinesPerInch(g.Lpp);
        s += {ESC, 'C', 0, static_cast<char>(inches > 22 ? 22 : inches)};
    }
    return s;
}

}  // namespace

std::u32string FoldAccents(std::u32string_view text) {
    static const char32_t* const kFrom = U"ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖòóôõöÙÚÛÜùúûüÝýÿ";
    static const char32_t* const kTo = U"AAAAAAaaaaaaCcEEEEeeeeIIIIiiiiNnOOOOOoooooUUUUuuuuYyy";
    std::u32string out(text);
    for (char32_t& c : out) {
        for (size_t i = 0; kFrom[i]; ++i) {
            if (kFrom[i] == c) {
                c = kTo[i];
                break;
            }
        }
    }
    return out;
}

std::string EscPStream(const Document& doc, Acentuacao acentuacao, int first, int last) {
    std::string out = {ESC, '@'};
    std::string pitch;  // the pitch the printer is in, once set
    int number = 0;
    for (const Page& page : doc.Paginas) {
        ++number;
        if ((first > 0 && number < first) || (last > 0 && number > last)) continue;
        out += PageSetup(page.Geometria);
        double column_width = 60.0 / CharsPerInch(page.Geometria.Fonte);  // in 1/60 inch
        // A line past the form length goes on its last line: the next page starts on its own sheet.
        auto lines = PageRuns(page, page.Geometria.Linhas);
        for (size_t i = 0; i < lines.size(); ++i) {
            for (const Run& run : lines[i]) {
                int x = static_cast<int>(std::lround((run.Coluna - 1) * column_width));
                out += {ESC, '$', static_cast<char>(x & 0xFF), static_cast<char>(x >> 8)};
                std::string p = PitchCode(run.Estilo);
                if (p != pitch) out += p;
                pitch = p;
                out += OnCodes(run.Estilo);
                std::u32string text = acentuacao == Acentuacao::Transliterate ? FoldAccents(run.Texto) : run.Texto;
                out += Utf8ToWin1252(FromCodePoints(text));
                out += OffCodes(run.Estilo);
            }
            out += i + 1 < lines.size() ? "\r\n" : "\r";
        }
        out += '\f';
    }
    return out;
}

}  // namespace textreport
