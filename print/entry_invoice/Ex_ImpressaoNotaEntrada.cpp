#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova.h"

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestova);
}
