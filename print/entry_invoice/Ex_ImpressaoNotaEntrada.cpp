#include "print/entry_invoice/Ex_ImpressaoNotaEntrada.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntradaDorvanelNovo.h"
#include "print/entry_invoice/U_ImpressaoNotaEntradaFendariKelvora.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Continuo.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Sardovel.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Ventrosa.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Calvosta.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Dorvanel.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Marvessa.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Pelmoro.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Pontavel.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Quelmira.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Ruvestal.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Vastrel.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Zenthari.h"

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestova);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_tremanta(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestovaTremanta);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_lomvarra(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestovaLomvarra);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_marvessa(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaMarvessa);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_vastrel(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaVastrel);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_calvosta(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaCalvosta);
}

EX_NOTA_ENTRADA void ex_ImprimeNotaEntradaPelmoro(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaPelmoro);
}

EX_NOTA_ENTRADA void ex_ImpressaoNotaEntradaRuvestal(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaRuvestal);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_pontavel(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaPontavel);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_zenthari(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaZenthari);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_trundale(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaTrundale);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_continuo(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestovaContinuo);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_sardovel(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestovaSardovel);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_brestova_ventrosa(hostapi::HostComponent* owner, TRDprint* report,
                                                               double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaBrestovaVentrosa);
}

EX_NOTA_ENTRADA void ex_ImpressaoNotaEntradaFendariKelvora(hostapi::HostComponent* owner, TRDprint* report,
                                                           double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaFendariKelvora);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_dorvanel(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaDorvanel);
}

EX_NOTA_ENTRADA void ex_ImprimeNotaEntradaDorvanelNovo(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaDorvanelNovo);
}

EX_NOTA_ENTRADA void ex_imprime_nota_entrada_quelmira(hostapi::HostComponent* owner, TRDprint* report, double key) {
    ExportaNotaEntrada(owner, report, key, &ImprimeNotaEntradaQuelmira);
}
