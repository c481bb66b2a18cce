/*
 * Derives a second numbered layout from the Dorvanel one: it takes a copy, swaps the header query
 * builder, the item query and the item cells, and leaves the rest as inherited. The layout is
 * built once and handed to the shared numbering engine, so a change to the base layout reaches
 * this form too, except in the replaced parts.
 */
#include "print/entry_invoice/U_ImpressaoNotaEntradaDorvanelNovo.h"

#include <string>
#include <vector>

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntradaNumerada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Dorvanel.h"

namespace {

using C = CelulaNumerada;

// The engine passes true when it found a property row; that query goes out untouched. Otherwise
// one line is swapped for the same expression with a blank more, so the columns stay the same.
std::vector<std::string> Cabecalho(bool propriedade) {
    auto l = ConsultaCabecalhoDorvanel(propriedade);
    if (propriedade) return l;
    return TrocaLinha(std::move(l), "       CLIENTE.ENDERECO ||' '||CLIENTE.NUMERO ENDERECO_CLIENTE,",
                      {"       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE,"});
}

LayoutNumerado MontaDorvanelNovo() {
    LayoutNumerado l = LayoutNotaEntradaDorvanel();
    l.Rotina = "ImprimeNotaEntradaDorvanelNovo";
    l.ConsultaCabecalho = &Cabecalho;
    // The old last column gains a comma so that two more can follow it; the cells below read
    // ALIQUOTA_IPI and VALOR_IPI from here.
    l.ConsultaItens = TrocaLinha(ConsultaItensDorvanel(), "I.ICMS ALIQUOTA_ICMS",
                                 {"I.ICMS ALIQUOTA_ICMS,", "I.IPI ALIQUOTA_IPI,", "I.VALOR_IPI "});
    l.Item = {
        C{.Coluna = 24, .Campo = "CODIGO_MATERIAL", .Mascara = "######", .Direita = 7},
        C{.Coluna = 33, .Campo = "NOME", .De = 1, .Quantos = 34},
        C{.Coluna = 80, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
        C{.Coluna = 88, .Campo = "UNIDADE_ENTRADA"},
        C{.Coluna = 89, .Campo = "QUANTIDADE_UND", .Mascara = "##0.000#", .Direita = 10},
        C{.Coluna = 96, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10},
        C{.Coluna = 111, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 11},
        C{.Coluna = 123, .Campo = "ALIQUOTA_ICMS", .Mascara = "0%", .MascaraNulo = "###%", .Direita = 3},
        C{.Coluna = 127, .Campo = "ALIQUOTA_IPI", .Mascara = "0%", .MascaraNulo = "###%", .Direita = 3},
        C{.Coluna = 129, .Campo = "VALOR_IPI", .Mascara = "###,##0.00", .Direita = 9},
    };
    return l;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const LayoutNumerado& LayoutNotaEntradaDorvanelNovo() {
    static const LayoutNumerado kLayout = MontaDorvanelNovo();
    return kLayout;
}

void ImprimeNotaEntradaDorvanelNovo(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados) {
    ImprimeNotaEntradaNumerada(owner, report, key, dados, LayoutNotaEntradaDorvanelNovo());
}
