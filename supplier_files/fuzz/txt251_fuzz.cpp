// ImportarLayoutTxt251 on arbitrary input.
#include "supplier_files/LayoutTxt251.h"
#include "supplier_files/fuzz/fuzz_leitura.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_leitura::Le(ImportarLayoutTxt251, data, size, "fornecedor.txt", fuzz_leitura::Entrada::Linhas);
    return 0;
}
