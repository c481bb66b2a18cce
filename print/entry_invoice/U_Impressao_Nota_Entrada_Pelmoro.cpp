/*
 * Describes the Pelmoro invoice and prints it through the shared layout routine. The page
 * settings, queries and item area come from helpers shared with the Calvosta layout; the code here
 * adds the header cells and the closing boxes at this form's own positions. Control first passes
 * through EntregaEmpresa3, which takes over invoices of company 3, and reaches the Pelmoro layout
 * for the others. The layout is built on first use and then reused.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Pelmoro.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Empresa3.h"

namespace {

using C = CelulaNota;

LayoutNotaEntrada MontaLayout() {
    // The shared base arrives with its page and queries set; 100 is the page length in lines. The
    // blocks are appended afterwards, so they add to whatever the base already holds.
    LayoutNotaEntrada l = LayoutCalvostaPelmoro("ImprimeNotaEntradaPelmoro", 100);
    // The first of three steps that fill the form from top to bottom. Its lowest cells are on row
    // 20, above the item counter's start at 25.
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 1, .Coluna = 127, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 11, .Coluna = 12, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 11, .Coluna = 59, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 15, .Coluna = 12, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 114, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 15, .Coluna = 149, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 17, .Coluna = 12, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 17, .Coluna = 89, .Campo = "BAIRRO_FORNECEDOR"},
                            C{.Linha = 17, .Coluna = 121, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 17, .Coluna = 149, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 20, .Coluna = 12, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 20, .Coluna = 66, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 20, .Coluna = 98, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 20, .Coluna = 106, .Campo = "IE_FORNECEDOR"},
                        }});
    // The array is positional: code 11, description 21, unit 99, quantity 109, unit value 124,
    // total 145 and ICMS rate 157. Swapping two numbers still compiles but puts values under the
    // wrong headings. Twenty lines past 25 reach row 45, clear of the totals on row 58.
    AreaItensCalvostaPelmoro(l, 25, {11, 21, 99, 109, 124, 145, 157});
    // These boxes have fixed rows, independent of how many items were printed. The "0,00" literals
    // stand in boxes for which the layout reads no field.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 58, .Coluna = 23, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 58, .Coluna = 52, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 58, .Coluna = 83, .Literal = "0,00"},
             C{.Linha = 58, .Coluna = 111, .Literal = "0,00"},
             C{.Linha = 58, .Coluna = 141, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 61, .Coluna = 23, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 61, .Coluna = 52, .Literal = "0,00"},
             C{.Linha = 61, .Coluna = 83, .Literal = "0,00"},
             C{.Linha = 61, .Coluna = 111, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 61, .Coluna = 141, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 65, .Coluna = 12, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 102, .Campo = "TIPO_FRETE"},
             C{.Linha = 65, .Coluna = 107, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 65, .Coluna = 133, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 67, .Coluna = 12, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 67, .Coluna = 87, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 67, .Coluna = 128, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 67, .Coluna = 133, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 70, .Coluna = 15, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 70, .Coluna = 28, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 70, .Coluna = 120, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 70, .Coluna = 145, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaPelmoro() {
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaPelmoro(TComponent* owner, TRDprint* report, double key) {
    // This must stay ahead of the print call. For company 3 it does not return, so the next line
    // is not reached; in the opposite order such an invoice would go through the Pelmoro layout
    // first.
    EntregaEmpresa3(owner, report, key);
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaPelmoro());
}
