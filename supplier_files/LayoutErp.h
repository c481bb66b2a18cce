#pragma once

#include <string>
#include <string_view>

#include "supplier_files/LeituraArquivo.h"

// The built-in layout named after the system's own ERP ("Brolvane ERP"): fixed positions, lines of 191
// to 447 characters; the packing date is read only from lines of 376 characters and the slaughter block
// only from lines of 447.
TItensImportados ImportarLayoutErp(const TContextoLeitura& contexto);

// Whether the slice of `tamanho` characters at `posicao` holds something other than blanks and the run
// of zeros.
bool CampoInformado(std::string_view linha, int posicao, std::string_view zeros, int tamanho);
