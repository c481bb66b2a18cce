/*
 * Prints the goods-receipt invoice of one key on a pre-printed form, with the page described as a
 * table of queries and print blocks that a shared routine carries out. The invoice's company is
 * looked up first and offered to the plant hand-over, which prints companies 4 and 5 on their own
 * layouts and leaves by an exception. Control therefore reaches this form's own print for other
 * companies. The table is built on first use and kept for later prints.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

namespace {

// The same text goes to the layout and to the builders of the header and items queries; the titles
// builder is called without it. The Tremanta plant layout carries an equal text.
constexpr const char* kTag = "/*PRG#7783*/";
// These names tie a block to its query: a block's Consulta has to equal a name listed in
// Consultas. No block names this one; the blocks that print header columns leave Consulta unset.
constexpr const char* kNota = "NOTA";
constexpr const char* kTitulos = "TITULOS";
constexpr const char* kItens = "ITENS";

// The order of the appended blocks carries meaning: titles and observations give no Inicio, so
// they go on from the line counter left by the words and by the items. Moving one of them changes
// the line it starts on.
LayoutNotaEntrada MontaLayout() {
    using C = CelulaNota;
    LayoutNotaEntrada l{
        .Rotina = "ImprimeNotaEntradaBrestova",
        .Linhas = 86,
        .Colunas = 160,
        .Lpp = Oito,
        .Fonte = S20cpp,
        .Gerenciador = true,
        .Tag = kTag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(kTag)},
                      {kTitulos, ConsultaTitulosNota()},
                      {kItens, ConsultaItensNota(kTag), false}},
        .Blocos = {},
    };
    // The fixed header cells.
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 4, .Coluna = 117, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 6, .Coluna = 116, .Literal = "XX"},
                            C{.Linha = 12, .Coluna = 1, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 12, .Coluna = 51, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 16, .Coluna = 1, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 96, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 16, .Coluna = 140, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 19, .Coluna = 1, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 19, .Coluna = 112, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 19, .Coluna = 140, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 21, .Coluna = 1, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 21, .Coluna = 61, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 21, .Coluna = 89, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 21, .Coluna = 96, .Campo = "IE_FORNECEDOR"},
                            C{.Linha = 21, .Coluna = 140, .Campo = "HORA_ENTRADA"},
                        }});
    // The total in words from line 27, up to three pieces of 80.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "VALOR_TOTAL",
                        .Origem = OrigemTexto::Extenso,
                        .RemoveAcentos = true,
                        .Coluna = 14,
                        .Largura = 80,
                        .Maximo = 3,
                        .Inicio = 27,
                        .Avanco = AvancoContador::AntesExcetoPrimeiro});
    // Up to three titles, the first on the last line of the words.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas = {C{.Coluna = 101, .Campo = "NUMERO_TITULO"}, C{.Coluna = 123, .Campo = "DATA_VENCIMENTO"},
                     C{.Coluna = 145, .Campo = "VALOR", .Mascara = kMascaraValor, .Direita = 10}},
         .Consulta = kTitulos,
         .Maximo = 3,
         .Avanco = AvancoContador::AntesExcetoPrimeiro});
    // The items from line 33.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas =
             {C{.Coluna = 1, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 11, .Campo = "DESCRICAO", .Primeiros = 40},
              C{.Coluna = 84, .Campo = "UNIDADE_ENTRADA"},
              C{.Coluna = 97, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
              C{.Coluna = 113, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 135, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 149, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
         .Consulta = kItens,
         .Inicio = 32,
         .Avanco = AvancoContador::Antes,
         .ContaArea = true});
    // The observations right after the last item.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "OBSERVACOES",
                        .Origem = OrigemTexto::JuntaLinhas,
                        .Coluna = 11,
                        .Largura = 80,
                        .Maximo = 3,
                        .AvancoInicial = 1,
                        .Avanco = AvancoContador::Depois,
                        .ContaArea = true});
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 20});
    // The tax totals and the carrier.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 56, .Coluna = 19, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 56, .Coluna = 50, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 56, .Coluna = 85, .Literal = "0,00"},
             C{.Linha = 56, .Coluna = 115, .Literal = "0,00"},
             C{.Linha = 56, .Coluna = 145, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 59, .Coluna = 19, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 59, .Coluna = 50, .Literal = "0,00"},
             C{.Linha = 59, .Coluna = 85, .Literal = "0,00"},
             C{.Linha = 59, .Coluna = 115, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 59, .Coluna = 145, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 63, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 63, .Coluna = 95, .Campo = "TIPO_FRETE"},
             C{.Linha = 63, .Coluna = 100, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 63, .Coluna = 126, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 65, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 90, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 120, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 65, .Coluna = 126, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 68, .Coluna = 11, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 68, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 68, .Coluna = 120, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 68, .Coluna = 146, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaBrestova() {
    // Built by the first call and reused afterwards, so the query texts are put together once. The
    // returned reference stays valid until the program ends.
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaBrestova(TComponent* owner, TRDprint* report, double key) {
    // Has to come before the print below: placed second, it would give companies 4 and 5 this page
    // as well as their own. For them the exception also passes through to the caller, so code
    // after the call is skipped although the invoice was printed.
    EntregaPlantasBrestova(owner, report, key, EmpresaNotaEntrada(key));
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaBrestova());
}
