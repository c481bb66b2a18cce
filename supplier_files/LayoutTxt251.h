#pragma once

#include <string>
#include <string_view>

#include "supplier_files/LeituraArquivo.h"

// The built-in 251-position layout ("TXT - 251 Posições"): lines of exactly 251 characters, blanks past
// the last position ignored.
TItensImportados ImportarLayoutTxt251(const TContextoLeitura& contexto);

// The text from its first character that is not "0"; a text of zeros only, and the empty text, as it is.
std::string RemoveZerosEsquerda(std::string_view texto);
