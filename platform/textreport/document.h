#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/hostapi/rdprint.h"

namespace textreport {

// How accented letters reach the printer.
enum class Acentuacao {
    Normal,         // as Windows-1252 characters
    Transliterate,  // folded to their plain letters (á -> a, Ç -> C), for printers without an accented set
};

struct PageGeometry {
    int Linhas = 66;
    int Colunas = 80;
    TTamanhoLPP Lpp = Seis;
    TFonteTamanho Fonte = S10cpp;
};

// A cell as the page keeps it: the text already cut at the last column, the style resolved (it names
// exactly one pitch, the default one when the writer named none).
struct Cell {
    int Linha = 1;
    int Coluna = 1;
    std::u32string Texto;
    TFonteEstilo Estilo = 0;
    std::int32_t Cor = kCorPadrao;
};

struct Page {
    PageGeometry Geometria;
    std::vector<Cell> Celulas;  // in the order written; a later cell covers an earlier one where they meet
};

struct Document {
    std::vector<Page> Paginas;
};

// A stretch of one line that shows characters of a single cell, after later cells have covered what
// they cover. Runs of a line come in column order.
struct Run {
    int Coluna = 1;
    std::u32string Texto;
    TFonteEstilo Estilo = 0;
    std::int32_t Cor = kCorPadrao;
};

// The visible runs of each line 1..last line holding a cell (index 0 is line 1). With `ultima_linha` the
// cells of the lines past it are placed on it, in the order written, so the page stays that long.
std::vector<std::vector<Run>> PageRuns(const Page& page, int ultima_linha = 0);

// The page as plain text: one character per column whatever its pitch, lines 1 to the last line that
// holds a cell, each without trailing blanks and ending in "\n". An empty page gives "".
std::string PageText(const Page& page);
std::vector<std::string> TextPages(const Document& doc);

// Characters per inch of a resolved style (its pitch, doubled width when expanded) and of a default pitch.
double CharsPerInch(TFonteEstilo estilo);
double CharsPerInch(TFonteTamanho fonte);
TFonteEstilo PitchFlag(TFonteTamanho fonte);
int LinesPerInch(TTamanhoLPP lpp);

}  // namespace textreport
