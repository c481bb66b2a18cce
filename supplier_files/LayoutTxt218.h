#pragma once

#include "supplier_files/LeituraArquivo.h"

// The built-in 218-position layout ("TXT - 218 Posições"): lines of at least 218 characters; the
// document and series come from the receipt order.
TItensImportados ImportarLayoutTxt218(const TContextoLeitura& contexto);
