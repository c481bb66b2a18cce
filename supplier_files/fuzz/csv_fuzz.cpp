// ImportarLayoutCsv on arbitrary input.
#include "supplier_files/LayoutCsv.h"
#include "supplier_files/fuzz/fuzz_leitura.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_leitura::Le(ImportarLayoutCsv, data, size, "fornecedor.csv", fuzz_leitura::Entrada::Linhas);
    return 0;
}
