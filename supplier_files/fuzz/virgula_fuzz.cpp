// ImportarLayoutVirgula on arbitrary input whose first line gives the layout's fields.
#include "supplier_files/LayoutConfigurado.h"
#include "supplier_files/fuzz/fuzz_leitura.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_leitura::Le(ImportarLayoutVirgula, data, size, "fornecedor.txt", fuzz_leitura::Entrada::CamposELinhas, "T");
    return 0;
}
