/*
 * Prints Calvosta's form by assembling a LayoutNotaEntrada once and passing it to the shared
 * ImprimeLayoutNotaEntrada. The base settings, the queries and the item area come from helpers in
 * the company 3 code, which take the routine name, page length, starting line and columns as
 * arguments; only the header and the totals are laid out here. Each print first offers the invoice
 * to company 3's layout.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Calvosta.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Empresa3.h"

namespace {

using C = CelulaNota;

// Adds the blocks from the top of the paper down: header cells, then the item area, then totals
// and carrier. The item area must come before the totals because it ends with the block that
// checks how many lines were used.
LayoutNotaEntrada MontaLayout() {
    LayoutNotaEntrada l = LayoutCalvostaPelmoro("ImprimeNotaEntradaCalvosta", 86);
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 6, .Coluna = 113, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 14, .Coluna = 12, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 14, .Coluna = 56, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 18, .Coluna = 12, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 18, .Coluna = 101, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 18, .Coluna = 140, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 20, .Coluna = 12, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 20, .Coluna = 112, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 20, .Coluna = 140, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 23, .Coluna = 12, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 23, .Coluna = 65, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 23, .Coluna = 91, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 23, .Coluna = 98, .Campo = "IE_FORNECEDOR"},
                        }});
    AreaItensCalvostaPelmoro(l, 28, {12, 22, 91, 96, 109, 133, 147});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 57, .Coluna = 23, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 57, .Coluna = 52, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 57, .Coluna = 83, .Literal = "0,00"},
             C{.Linha = 57, .Coluna = 111, .Literal = "0,00"},
             C{.Linha = 57, .Coluna = 141, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 59, .Coluna = 23, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 59, .Coluna = 52, .Literal = "0,00"},
             C{.Linha = 59, .Coluna = 83, .Literal = "0,00"},
             C{.Linha = 59, .Coluna = 111, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 59, .Coluna = 141, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 63, .Coluna = 12, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 63, .Coluna = 93, .Campo = "TIPO_FRETE"},
             C{.Linha = 63, .Coluna = 100, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 63, .Coluna = 126, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 65, .Coluna = 12, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 85, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 118, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 124, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 68, .Coluna = 15, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 68, .Coluna = 38, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 68, .Coluna = 120, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 68, .Coluna = 141, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaCalvosta() {
    // Assembled on first use and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaCalvosta(TComponent* owner, TRDprint* report, double key) {
    // Must run first: for company 3 it prints and then raises the abort, so the line below is
    // reached only for other companies. Called later, it would print the invoice twice.
    EntregaEmpresa3(owner, report, key);
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaCalvosta());
}
