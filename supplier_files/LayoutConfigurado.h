#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/variant.h"
#include "supplier_files/LeituraArquivo.h"

// The readers of layouts the user configured as fields in order, each with a mask: semicolon-delimited
// (formats P and E), comma-delimited (T), fixed-width (F) and JSON (J). The context's IdLayout names the
// layout; lines are numbered from 0, JSON objects from 1.
TItensImportados ImportarLayoutPontoVirgula(const TContextoLeitura& contexto);
TItensImportados ImportarLayoutVirgula(const TContextoLeitura& contexto);
TItensImportados ImportarLayoutFixo(const TContextoLeitura& contexto);
TItensImportados ImportarLayoutJson(const TContextoLeitura& contexto);

// The next field of a delimited line. `posicao` is the last character consumed (0 at the start of the
// line) and ends on the character that closed the field. The field is the raw text up to the separator
// or to any character below 32 (a tab included): quotes and blanks are kept.
std::string ProximoCampo(std::string_view linha, int& posicao, char separador);

// The field of a fixed-width line at `posicao` (from 1), which moves past it. A number ("REAL") is
// written with its separator over the mask's full width, or as digits alone over the digits' width, and
// comes back scaled by the mask as text with "." for decimals; other fields come back as written. Past
// the end of the line the field is empty. A number that does not read raises EConvertError.
std::string CortaCampoFixo(const TCampoLayout& campo, std::string_view linha, int& posicao);

// The unit of the last digit of a number mask: 999999,99 and 99999.99 give 0.01, 999 gives 1.
double UnidadeMascara(std::string_view mascara);

// Whether a date fills its mask: as many characters as the mask (HH24 standing for two), trimmed, and a
// digit wherever the mask has a day, month, year, hour, minute or second, so a YYYY year has four digits.
// A mask with other elements (month names, fill mode) is left to the database.
bool PreencheMascaraData(std::string_view valor, std::string_view mascara);

// A field's value converted by its type: a date (filling its mask, through the database's mask, at midnight), a number
// (as written when it holds "," or ".", else the digits times the mask's unit), or the text. An empty
// value stays empty text. Failures raise the conversion's or the database's error.
Variant ConverteValorCampo(const std::string& valor, const std::string& tipo, const std::string& mascara,
                           ConsultasLeitor& consultas);

// The checks of a configured row's buffer text for its item column: each finding appends one
// inconsistency.
void ValidaItensLayout(TLeitura& leitura, int linha, const std::string& campo, const std::string& valor);
