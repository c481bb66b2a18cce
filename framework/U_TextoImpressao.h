#pragma once

#include <string>
#include <string_view>

// Text routines for character-cell printing: values laid out in fixed columns of pre-printed or
// continuous forms. Lengths are in characters. A blank is the space character only.

// Blanks in front of the trimmed text, as many as the width exceeds the length of the text as passed;
// a text with blanks of its own therefore comes out shorter than the width, and a text at least as long
// as the width is returned trimmed but not cut.
std::string AlinhaDireita(std::string_view texto, int largura);
std::string RetiraEspacos(std::string_view texto);
std::string RetiraEspacosEsquerda(std::string_view texto);
std::string RetiraEspacosDireita(std::string_view texto);
// The character (one character, as UTF-8) repeated; a count of 0 or less gives "".
std::string RepeteCaracter(std::string_view caracter, int quantidade);
std::string RepeteCaracter(char caracter, int quantidade);
// Folds accented letters and symbols into plain printable characters for printers without an accented
// character set; quotation marks and apostrophes become blanks.
std::string RemoveAcentos(std::string_view texto);
