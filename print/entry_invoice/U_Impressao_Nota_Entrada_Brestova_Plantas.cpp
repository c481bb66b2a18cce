#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

#include "platform/rtl/exceptions.h"

void ImprimeNotaEntradaBrestovaTremanta(TComponent*, TRDprint*, double) {
    throw Exception("ImprimeNotaEntradaBrestovaTremanta: layout ainda não disponível.");
}

void ImprimeNotaEntradaBrestovaLomvarra(TComponent*, TRDprint*, double) {
    throw Exception("ImprimeNotaEntradaBrestovaLomvarra: layout ainda não disponível.");
}
