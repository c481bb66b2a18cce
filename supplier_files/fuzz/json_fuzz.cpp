// ImportarLayoutJson on arbitrary input whose first line gives the layout's fields.
#include "supplier_files/LayoutConfigurado.h"
#include "supplier_files/fuzz/fuzz_leitura.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_leitura::Le(ImportarLayoutJson, data, size, "fornecedor.json", fuzz_leitura::Entrada::CamposEJson, "J");
    return 0;
}
