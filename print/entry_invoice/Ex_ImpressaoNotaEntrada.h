#pragma once

#include "platform/hostapi/exports.h"

// The goods-receipt invoice prints prodpatch exports, one per layout (ordinals in prodpatch.exports),
// each of the shape NotaEntradaPrintFn.
#define EX_NOTA_ENTRADA extern "C" __attribute__((visibility("default")))

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova(hostapi::HostComponent* owner, TRDprint* report, double key);
