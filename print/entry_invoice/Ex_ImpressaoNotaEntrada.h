#pragma once

#include "platform/hostapi/exports.h"

// The goods-receipt invoice prints prodpatch exports, one per layout (ordinals in prodpatch.exports),
// each of the shape NotaEntradaPrintFn.
#define EX_NOTA_ENTRADA extern "C" __attribute__((visibility("default")))

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_tremanta(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_lomvarra(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_marvessa(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_vastrel(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_calvosta(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_ImprimeNotaEntradaPelmoro(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_ImpressaoNotaEntradaRuvestal(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_pontavel(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_zenthari(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_trundale(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_continuo(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_sardovel(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_ventrosa(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key);
EX_NOTA_ENTRADA void ex_ImpressaoNotaEntradaFendariKelvora(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_dorvanel(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_ImprimeNotaEntradaDorvanelNovo(hostapi::HostComponent* owner, TRDprint* report, double key);
EX_NOTA_ENTRADA void ex_imprime_nota_entrada_quelmira(hostapi::HostComponent* owner, TRDprint* report, double key);
