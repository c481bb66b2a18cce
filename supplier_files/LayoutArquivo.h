#pragma once

#include <string>

// What the layout forms share about a file layout: its formats and the masks of its fields.

// The file formats, in the order of the format boxes (item index 0 to 4), with the text every query and
// form shows for them.
struct TFormatoLayout {
    const char* codigo;
    const char* descricao;
};
extern const TFormatoLayout kFormatosLayout[5];
// The code of a format box's item; "" for no item.
std::string CodigoFormatoLayout(int indice);
// The SQL expression of a format code column's display text (NULL for any other code).
std::string SqlDescricaoFormato(const std::string& coluna);

// The SQL expression of a layout's direction text ("Expedição", "Recepção" or both) over its alias.
std::string SqlDescricaoTipo(const std::string& alias);

// The message that refuses a new mask of a field, "" when it may be stored: a "BRANCOS" mask holding a "0"
// or a "ZEROS" mask holding an "X" is only accepted as X's or 0's alone.
std::string RecusaMascaraCampo(const std::string& campo, const std::string& mascara);
