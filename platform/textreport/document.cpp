#include "platform/textreport/document.h"

#include <algorithm>

#include "platform/rtl/strutils.h"

namespace textreport {

std::vector<std::vector<Run>> PageRuns(const Page& page, int ultima_linha) {
    auto line_of = [ultima_linha](const Cell& c) {
        return ultima_linha > 0 ? std::min(c.Linha, ultima_linha) : c.Linha;
    };
    int last_line = 0;
    for (const Cell& c : page.Celulas) last_line = std::max(last_line, line_of(c));
    // The cells of each line, in the order written.
    std::vector<std::vector<const Cell*>> by_line(static_cast<size_t>(last_line));
    for (const Cell& c : page.Celulas) by_line[static_cast<size_t>(line_of(c) - 1)].push_back(&c);

    std::vector<std::vector<Run>> lines(static_cast<size_t>(last_line));
    std::vector<const Cell*> owner;
    for (size_t line = 0; line < by_line.size(); ++line) {
        if (by_line[line].empty()) continue;
        owner.clear();
        for (const Cell* c : by_line[line]) {
            const size_t start = static_cast<size_t>(c->Coluna - 1);
            if (owner.size() < start + c->Texto.size()) owner.resize(start + c->Texto.size(), nullptr);
            for (size_t k = 0; k < c->Texto.size(); ++k) owner[start + k] = c;
        }
        auto& runs = lines[line];
        for (size_t col = 0; col < owner.size();) {
            const Cell* c = owner[col];
            if (!c) {
                ++col;
                continue;
            }
            Run run{static_cast<int>(col) + 1, {}, c->Estilo, c->Cor};
            for (; col < owner.size() && owner[col] == c; ++col)
                run.Texto.push_back(c->Texto[col - static_cast<size_t>(c->Coluna - 1)]);
            runs.push_back(std::move(run));
        }
    }
    return lines;
}

std::string PageText(const Page& page) {
    std::string out;
    for (const auto& runs : PageRuns(page)) {
        std::u32string line;
        for (const Run& r : runs) {
            line.resize(static_cast<size_t>(r.Coluna - 1), U' ');
            line += r.Texto;
        }
        while (!line.empty() && line.back() == U' ') line.pop_back();
        out += FromCodePoints(line);
        out += '\n';
    }
    return out;
}

std::vector<std::string> TextPages(const Document& doc) {
    std::vector<std::string> pages;
    for (const Page& p : doc.Paginas) pages.push_back(PageText(p));
    return pages;
}

double CharsPerInch(TFonteEstilo estilo) {
    double cpi = 10;
    if (estilo & S10cpi)
        cpi = 10;
    else if (estilo & S12cpi)
        cpi = 12;
    else if (estilo & S17cpi)
        cpi = 120.0 / 7.0;  // the printer's condensed 10 cpi, 17.14
    else if (estilo & S20cpi)
        cpi = 20;
    else if (estilo & S15cpi)
        cpi = 15;
    return (estilo & Sexpandido) ? cpi / 2 : cpi;
}

TFonteEstilo PitchFlag(TFonteTamanho fonte) {
    switch (fonte) {
        case S05cpp:
            return S10cpi | Sexpandido;
        case S10cpp:
            return S10cpi;
        case S12cpp:
            return S12cpi;
        case S17cpp:
            return S17cpi;
        case S20cpp:
            return S20cpi;
        case S15cpp:
            return S15cpi;
    }
    return S10cpi;
}

double CharsPerInch(TFonteTamanho fonte) {
    return CharsPerInch(PitchFlag(fonte));
}

int LinesPerInch(TTamanhoLPP lpp) {
    return lpp == Oito ? 8 : 6;
}

}  // namespace textreport
