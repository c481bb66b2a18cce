#pragma once
// What every reader's fuzz target shares. The look-ups answer from fixed sets; dates and the field query
// run on an in-memory database with the schema, so a configured target's first line (fields separated by
// "|", each CODE=MASK) becomes the layout's field rows and goes through the real field query. A reading
// must give rows whose values are Null, finite numbers, dates or texts, or fail with ELeituraArquivo and a
// text; anything else (another exception, a crash, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>

#include "supplier_files/LeituraArquivo.h"

namespace fuzz_leitura {

using Leitor = TItensImportados (*)(const TContextoLeitura&);

enum class Entrada { Linhas, CamposELinhas, CamposEJson };

// Reads the input as the file `nome` through the reader; the layout's format letter for configured ones.
void Le(Leitor leitor, const uint8_t* data, size_t size, const char* nome, Entrada entrada, const char* formato = "");

}  // namespace fuzz_leitura
