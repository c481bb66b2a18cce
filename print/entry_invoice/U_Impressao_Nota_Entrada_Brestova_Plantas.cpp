/*
 * Holds the invoice layouts of two plants and the switch that sends an invoice to them by company
 * number. Both layouts start from one common page and query set and then append their blocks in
 * print order: header cells, titles, items, observations, area check, totals. Small builders
 * supply the blocks the two forms share, so a change there reaches both plants. The switch prints
 * through the matching layout and then raises the silent abort, which keeps the calling form from
 * printing the same invoice again.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Brestova_Plantas.h"

#include "platform/rtl/exceptions.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

// Query names shared by the common page and the block builders; a block finds its rows by the name
// it carries, so both sides use these constants.
constexpr const char* kNota = "NOTA";
constexpr const char* kTitulos = "TITULOS";
constexpr const char* kItens = "ITENS";

// The titles stand in two blocks per line: number, due date and value.
std::vector<CelulaNota> BlocoTitulo(int numero, int vencimento, int valor) {
    return {C{.Coluna = numero, .Campo = "NUMERO_TITULO"}, C{.Coluna = vencimento, .Campo = "DATA_VENCIMENTO"},
            C{.Coluna = valor, .Campo = "VALOR", .Mascara = kMascaraValor, .Direita = 10}};
}

// Titles from line 17: left and right block of a line, then the next line. Tremanta prints a fifth in
// the right block of line 19.
BlocoNota Titulos(bool quinto) {
    // The two blocks differ in their columns alone. A value 10 wide ends at column 66 on the left,
    // before the right block starts at 79, and at column 132 on the right, inside the 150 columns.
    const auto esquerda = BlocoTitulo(12, 38, 57);
    const auto direita = BlocoTitulo(79, 104, 123);
    BlocoNota b{.Tipo = TipoBloco::Linhas,
                .Consulta = kTitulos,
                .Inicio = 17,
                .Posicoes = {{0, esquerda}, {0, direita}, {1, esquerda}, {0, direita}}};
    if (quinto) b.Posicoes.push_back({1, direita});
    return b;
}

BlocoNota Observacoes() {
    return {.Tipo = TipoBloco::Pedacos,
            .Campo = "OBSERVACOES",
            .Origem = OrigemTexto::JuntaLinhas,
            .Coluna = 16,
            .Largura = 122,
            .Maximo = 3,
            .AvancoInicial = 1,
            .Avanco = AvancoContador::Depois,
            .ContaArea = true};
}

BlocoNota Itens(int inicio, std::vector<CelulaNota> celulas, bool area) {
    return {.Tipo = TipoBloco::Linhas,
            .Celulas = std::move(celulas),
            .Consulta = kItens,
            .Inicio = inicio,
            .Avanco = AvancoContador::Antes,
            .ContaArea = area};
}

// The page and queries common to both plants, with the block list left empty for the caller. The
// titles query has a tag parameter of its own because the plants differ there: Lomvarra passes its
// layout tag again, Tremanta does not. The texts passed in are string literals, so they outlive
// the static layouts even where just a pointer is kept.
LayoutNotaEntrada Planta(const char* rotina, const char* tag, const char* tag_titulos) {
    return {
        .Rotina = rotina,
        .Linhas = 96,
        .Colunas = 150,
        .Lpp = Oito,
        .Fonte = S20cpp,
        .Gerenciador = true,
        .Tag = tag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(tag)},
                      {kTitulos, ConsultaTitulosNota(tag_titulos)},
                      {kItens, ConsultaItensNota(tag), false}},
        .Blocos = {},
    };
}

LayoutNotaEntrada MontaTremanta() {
    constexpr const char* kTag = "/*PRG#7783*/";
    LayoutNotaEntrada l = Planta("ImprimeNotaEntradaBrestovaTremanta", kTag, "");
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 3, .Coluna = 100, .Literal = "XX"},
                            C{.Linha = 3, .Coluna = 120, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 8, .Coluna = 5, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 8, .Coluna = 48, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 11, .Coluna = 5, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 11, .Coluna = 92, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 11, .Coluna = 123, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 13, .Coluna = 5, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 13, .Coluna = 104, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 13, .Coluna = 123, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 15, .Coluna = 5, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 61, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 83, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 92, .Campo = "IE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 123, .Campo = "HORA_ENTRADA"},
                        }});
    l.Blocos.push_back(Titulos(true));
    l.Blocos.push_back(
        Itens(21,
              {C{.Coluna = 9, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 16, .Campo = "DESCRICAO", .Primeiros = 40},
               C{.Coluna = 82, .Campo = "UNIDADE_ENTRADA"},
               C{.Coluna = 91, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
               C{.Coluna = 104, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
               C{.Coluna = 122, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
               C{.Coluna = 134, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
              true));
    l.Blocos.push_back(Observacoes());
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 20});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 43, .Coluna = 21, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 43, .Coluna = 46, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 43, .Coluna = 75, .Literal = "0,00"},
             C{.Linha = 43, .Coluna = 101, .Literal = "0,00"},
             C{.Linha = 43, .Coluna = 126, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 45, .Coluna = 21, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 45, .Coluna = 46, .Literal = "0,00"},
             C{.Linha = 45, .Coluna = 75, .Literal = "0,00"},
             C{.Linha = 45, .Coluna = 101, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 45, .Coluna = 126, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 48, .Coluna = 5, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 89, .Campo = "TIPO_FRETE"},
             C{.Linha = 48, .Coluna = 92, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 48, .Coluna = 120, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 50, .Coluna = 5, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 50, .Coluna = 74, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 50, .Coluna = 102, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 50, .Coluna = 120, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 52, .Coluna = 11, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 52, .Coluna = 32, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 52, .Coluna = 100, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 52, .Coluna = 120, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 66, .Coluna = 118, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
         }});
    // The second list at the foot of the form reads the items again from the first.
    l.Blocos.push_back(
        Itens(71,
              {C{.Coluna = 9, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 17, .Campo = "DESCRICAO", .Primeiros = 40},
               C{.Coluna = 101, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
               C{.Coluna = 108, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
               C{.Coluna = 122, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true}},
              false));
    return l;
}

// Follows Tremanta's sequence with its own positions, without the fifth title and the second item
// list. Its tag differs from Tremanta's and goes to the layout and to the three queries.
LayoutNotaEntrada MontaLomvarra() {
    constexpr const char* kTag = "/*PRG#7921*/";
    LayoutNotaEntrada l = Planta("ImprimeNotaEntradaBrestovaLomvarra", kTag, kTag);
    // The left-hand cells of the supplier's bands stand one line above those to their right: 10
    // and 11, 12 and 13, 14 and 15. The district column prints on this form and not on Tremanta's.
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 2, .Coluna = 85, .Literal = "XX"},
                            C{.Linha = 2, .Coluna = 120, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 7, .Coluna = 5, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 7, .Coluna = 47, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 10, .Coluna = 5, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 11, .Coluna = 88, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 11, .Coluna = 123, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 12, .Coluna = 5, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 13, .Coluna = 81, .Campo = "BAIRRO_FORNECEDOR"},
                            C{.Linha = 13, .Coluna = 104, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 13, .Coluna = 123, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 14, .Coluna = 5, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 61, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 81, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 92, .Campo = "IE_FORNECEDOR"},
                            C{.Linha = 15, .Coluna = 123, .Campo = "HORA_ENTRADA"},
                        }});
    l.Blocos.push_back(Titulos(false));
    // The quantity stands left of the unit on this form.
    l.Blocos.push_back(
        Itens(20,
              {C{.Coluna = 6, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 16, .Campo = "DESCRICAO", .Primeiros = 40},
               C{.Coluna = 72, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
               C{.Coluna = 87, .Campo = "UNIDADE_ENTRADA"},
               C{.Coluna = 100, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
               C{.Coluna = 118, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
               C{.Coluna = 133, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
              true));
    l.Blocos.push_back(Observacoes());
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 20});
    // The carrier's rows keep the same one-line offset: 44 and 45, 46 and 47, 48 and 49. Cells
    // that look like one row therefore carry two different Linha values.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 39, .Coluna = 21, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 39, .Coluna = 46, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 39, .Coluna = 75, .Literal = "0,00"},
             C{.Linha = 39, .Coluna = 101, .Literal = "0,00"},
             C{.Linha = 39, .Coluna = 126, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 41, .Coluna = 21, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 46, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 75, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 101, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 126, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 44, .Coluna = 5, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 45, .Coluna = 89, .Campo = "TIPO_FRETE"},
             C{.Linha = 45, .Coluna = 92, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 45, .Coluna = 118, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 46, .Coluna = 5, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 47, .Coluna = 74, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 47, .Coluna = 102, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 47, .Coluna = 120, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 11, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 48, .Coluna = 32, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 49, .Coluna = 100, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 49, .Coluna = 120, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 64, .Coluna = 118, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaBrestovaTremanta() {
    // A static for each plant, so the layout of a plant that is not printed is not built.
    static const LayoutNotaEntrada kLayout = MontaTremanta();
    return kLayout;
}

const LayoutNotaEntrada& LayoutNotaEntradaBrestovaLomvarra() {
    static const LayoutNotaEntrada kLayout = MontaLomvarra();
    return kLayout;
}

// Does not look at the company and does not abort, so a direct call prints this layout for the
// given key and returns normally when the print succeeds. The Lomvarra function works the same
// way.
void ImprimeNotaEntradaBrestovaTremanta(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaBrestovaTremanta());
}

void ImprimeNotaEntradaBrestovaLomvarra(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaBrestovaLomvarra());
}

// Called directly by the pre-printed form and through a pointer by the continuous one, so its
// signature has to suit both. For a company other than 4 or 5 it returns without printing and the
// caller goes on with its own form. The number arrives as a double, but 4 and 5 are exact in that
// type, so the equality test holds.
void EntregaPlantasBrestova(TComponent* owner, TRDprint* report, double key, double empresa) {
    if (empresa == 4) {
        ImprimeNotaEntradaBrestovaTremanta(owner, report, key);
        // Reached once the print has returned; a failure inside the print leaves with its own
        // exception instead. Without the abort, control would return to the caller, which would
        // print the invoice a second time on the Brestova form.
        Abort();
    }
    if (empresa == 5) {
        ImprimeNotaEntradaBrestovaLomvarra(owner, report, key);
        Abort();
    }
}
