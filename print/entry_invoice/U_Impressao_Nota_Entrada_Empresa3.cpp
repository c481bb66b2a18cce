/*
 * Prints company 3's invoice form and provides the parts that other layouts borrow from it. A
 * layout is a set of named queries plus a list of blocks, and ImprimeLayoutNotaEntrada turns it
 * into paper. EntregaEmpresa3 lets another layout give up an invoice that belongs to company 3,
 * and LayoutCalvostaPelmoro with AreaItensCalvostaPelmoro supply the settings and the item area of
 * a related pair of forms. Those two work in sequence: the first returns a layout with no blocks,
 * and the second appends to it.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Empresa3.h"

#include "platform/rtl/exceptions.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

// Tags this form's header and items queries and also the items query in LayoutCalvostaPelmoro, so
// a change here reaches the forms built on that helper.
constexpr const char* kTag = "/*PRG#7783*/";
constexpr const char* kNota = "NOTA";
// Blocks choose their query by name, so the name in Consulta has to match an entry in Consultas;
// the shared constants keep the two sides equal.
constexpr const char* kTitulos = "TITULOS";
constexpr const char* kItens = "ITENS";

LayoutNotaEntrada MontaLayout() {
    // TrocaLinha puts the tax situation line back and adds the classification after it, so the
    // items query returns the extra CODIGO_CLASSIFICACAO that column 65 of the item rows prints.
    // Without the swap that cell would have no column to read.
    LayoutNotaEntrada l{
        .Rotina = "ImprimeNotaEntradaEmpresa3",
        .Linhas = 86,
        .Colunas = 160,
        .Lpp = Oito,
        .Fonte = S20cpp,
        .Gerenciador = true,
        .Tag = kTag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(kTag, EmitenteNota::Fornecedor)},
                      {kTitulos, ConsultaTitulosNota()},
                      {kItens,
                       TrocaLinha(ConsultaItensNota(kTag), "I.CODIGO_SITUACAO_TRIBUTARIA,",
                                  {"I.CODIGO_SITUACAO_TRIBUTARIA,", "C.CODIGO_CLASSIFICACAO,"}),
                       false}},
        .Blocos = {},
    };
    // The description of the operation is cut to 40 characters and starts right after its code, at
    // column 6, so it ends by column 45.
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 5, .Coluna = 116, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 7, .Coluna = 116, .Literal = "XX"},
                            C{.Linha = 12, .Coluna = 1, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 12, .Coluna = 6, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 15, .Coluna = 1, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 96, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 15, .Coluna = 136, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 17, .Coluna = 1, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 17, .Coluna = 112, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 17, .Coluna = 136, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 19, .Coluna = 1, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 19, .Coluna = 63, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 19, .Coluna = 89, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 19, .Coluna = 96, .Campo = "IE_FORNECEDOR"},
                        }});
    // Only the first 80 characters of the words fit their box.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "VALOR_TOTAL",
                        .Origem = OrigemTexto::Extenso,
                        .RemoveAcentos = true,
                        .Coluna = 58,
                        .Largura = 80,
                        .Maximo = 1,
                        .Inicio = 22,
                        .Avanco = AvancoContador::AntesExcetoPrimeiro});
    l.Blocos.push_back({.Tipo = TipoBloco::Linhas,
                        .Celulas = {C{.Coluna = 1, .Campo = "NUMERO_TITULO"},
                                    C{.Coluna = 22, .Campo = "VALOR", .Mascara = kMascaraValor, .Direita = 10},
                                    C{.Coluna = 40, .Campo = "DATA_VENCIMENTO"}},
                        .Consulta = kTitulos,
                        .Maximo = 2,
                        .Inicio = 22,
                        .Avanco = AvancoContador::AntesExcetoPrimeiro});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas =
             {C{.Coluna = 1, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 11, .Campo = "DESCRICAO", .Primeiros = 40},
              C{.Coluna = 65, .Campo = "CODIGO_CLASSIFICACAO"}, C{.Coluna = 70, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
              C{.Coluna = 77, .Campo = "UNIDADE_ENTRADA"},
              C{.Coluna = 87, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
              C{.Coluna = 97, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 119, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 131, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
         .Consulta = kItens,
         .Inicio = 29,
         .Avanco = AvancoContador::Antes,
         .ContaArea = true});
    // Starts on the line right below the last item and prints up to three pieces of 80 characters,
    // 240 in all. These lines count in the same area as the items.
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
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 66, .Coluna = 19, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 66, .Coluna = 48, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 66, .Coluna = 77, .Literal = "0,00"},
             C{.Linha = 66, .Coluna = 104, .Literal = "0,00"},
             C{.Linha = 66, .Coluna = 133, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 68, .Coluna = 19, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 68, .Coluna = 48, .Literal = "0,00"},
             C{.Linha = 68, .Coluna = 77, .Literal = "0,00"},
             C{.Linha = 68, .Coluna = 104, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 68, .Coluna = 133, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 71, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 71, .Coluna = 85, .Campo = "TIPO_FRETE"},
             C{.Linha = 71, .Coluna = 90, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 71, .Coluna = 126, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 73, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 73, .Coluna = 90, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 73, .Coluna = 105, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 73, .Coluna = 126, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 75, .Coluna = 11, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 75, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 75, .Coluna = 106, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 75, .Coluna = 133, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaEmpresa3() {
    // One constant instance serves all calls; only the key changes from one invoice to the next.
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaEmpresa3(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaEmpresa3());
}

// Looks up the company from the invoice key. For any company but 3 it simply returns and the
// caller goes on with its own layout; for company 3 it does not return normally, so callers must
// put it before any printing of their own.
void EntregaEmpresa3(TComponent* owner, TRDprint* report, double key) {
    if (EmpresaNotaEntrada(key) != 3) return;
    ImprimeNotaEntradaEmpresa3(owner, report, key);
    // Raises the silent exception that unwinds through the caller, which keeps the same invoice
    // from being printed again in the caller's layout. It comes after the printing because nothing
    // below it would run.
    Abort();
}

// Returns the common base with Blocos empty, for the caller to fill. It defines no titles query,
// so a layout built on it cannot have a block that reads TITULOS. The header query carries a tag
// of its own, while the items query uses the tag of company 3.
LayoutNotaEntrada LayoutCalvostaPelmoro(const char* rotina, int linhas) {
    constexpr const char* kTagCabecalho = "/*PRG#7873*/";
    return {
        .Rotina = rotina,
        .Linhas = linhas,
        .Colunas = 160,
        .Lpp = Oito,
        .Fonte = S20cpp,
        .Gerenciador = true,
        .Tag = kTagCabecalho,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(kTagCabecalho, EmitenteNota::Fornecedor)},
                      {kItens, ConsultaItensNota(kTag), false}},
        .Blocos = {},
    };
}

void AreaItensCalvostaPelmoro(LayoutNotaEntrada& l, int inicio, const std::array<int, 7>& col) {
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas =
             {C{.Coluna = col[0], .Campo = "CODIGO_MATERIAL"},
              C{.Coluna = col[1], .Campo = "DESCRICAO", .Primeiros = 40},
              C{.Coluna = col[2], .Campo = "UNIDADE_ENTRADA"},
              C{.Coluna = col[3], .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
              C{.Coluna = col[4],
                .Campo = "VALOR_UNITARIO",
                .Mascara = kMascaraValor,
                .Direita = 10,
                .SoPositivo = true},
              C{.Coluna = col[5], .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = col[6], .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
         .Consulta = kItens,
         .Inicio = inicio,
         .Avanco = AvancoContador::Antes,
         .ContaArea = true});
    // One blank line between the items and the observations; the blank line does not count.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "OBSERVACOES",
                        .Origem = OrigemTexto::JuntaLinhas,
                        .Coluna = 22,
                        .Largura = 133,
                        .Maximo = 3,
                        .AvancoInicial = 2,
                        .Avanco = AvancoContador::Depois,
                        .ContaArea = true});
    // Counts items and observation lines only: 17 items and three lines of observations make 20,
    // although with the blank line they cover 21 lines of paper.
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 20});
}
