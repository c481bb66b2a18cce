#include "print/entry_invoice/U_Impressao_Nota_Entrada_Vastrel.h"

#include "platform/db/query.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

constexpr const char* kNota = "NOTA";
constexpr const char* kTitulos = "TITULOS";
constexpr const char* kParametros = "PARAMETROS";
constexpr const char* kItens = "ITENS";

// "XX" in the kind's box when the company prints the invoice kind (2 or 3).
void TipoNota(ContextoBloco& contexto, const BlocoNota& bloco) {
    const double tipo = contexto.Consulta(kParametros).FieldByName("IMPRIME_TIPO_NOTA")->AsFloat();
    if (tipo != 2 && tipo != 3) return;
    for (const auto& c : bloco.Celulas) ImprimeCelulaNota(contexto.Report, c, c.Linha, c.Literal);
}

// Every payable title in one text: number, due date and value separated by " - ", the titles by " / ", so
// one title's value never runs into the next one's number.
void Titulos(ContextoBloco& contexto, const BlocoNota& bloco) {
    TQuery& q = contexto.Consulta(kTitulos);
    std::string texto;
    for (q.First(); !q.Eof(); q.Next())
        texto += std::string(texto.empty() ? "" : " / ") + q.FieldByName("NUMERO_TITULO")->AsString() + " - " +
                 q.FieldByName("DATA_VENCIMENTO")->AsString() + " - " +
                 FormatFloat(kMascaraValor, q.FieldByName("VALOR")->AsFloat());
    for (const auto& c : bloco.Celulas) ImprimeCelulaNota(contexto.Report, c, c.Linha, texto);
}

LayoutNotaEntrada MontaLayout() {
    LayoutNotaEntrada l{
        .Rotina = "ImprimeNotaEntradaVastrel",
        .Linhas = 72,
        .Colunas = 170,
        .Lpp = Seis,
        .Fonte = S20cpp,
        .Gerenciador = std::nullopt,
        .Tag = "",
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota("", EmitenteNota::Fornecedor)},
                      {kTitulos, ConsultaTitulosNota()},
                      {kParametros,
                       {"SELECT * FROM KORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"},
                       true,
                       "CODIGO_EMPRESA",
                       "CODIGO_EMPRESA"},
                      {kItens,
                       TrocaLinha(ConsultaItensNota(""), "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
                                  {"I.VALOR_UNITARIO,"}),
                       false}},
        .Blocos = {},
        .SetupAoAbrir = true,
    };
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Rotina, .Celulas = {C{.Linha = 8, .Coluna = 119, .Literal = "XX"}}, .Rotina = &TipoNota});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 7, .Coluna = 150, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 32},
             C{.Linha = 14, .Coluna = 8, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
             C{.Linha = 14, .Coluna = 52, .Campo = "CODIGO_NATUREZA_OPERACAO"},
             C{.Linha = 17, .Coluna = 9, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
             C{.Linha = 17, .Coluna = 115, .Campo = "CGC_FORNECEDOR", .Documento = true},
             C{.Linha = 17, .Coluna = 150, .Campo = "DATA_EMISSAO"},
             C{.Linha = 19, .Coluna = 9, .Campo = "ENDERECO_FORNECEDOR"},
             C{.Linha = 19, .Coluna = 128, .Campo = "CEP_FORNECEDOR"},
             C{.Linha = 19, .Coluna = 150, .Campo = "DATA_ENTRADA"},
             C{.Linha = 21, .Coluna = 9, .Campo = "CIDADE_FORNECEDOR"},
             C{.Linha = 21, .Coluna = 70, .Campo = "FONE_FORNECEDOR"},
             C{.Linha = 21, .Coluna = 98, .Campo = "UF_FORNECEDOR"},
             C{.Linha = 21, .Coluna = 120, .Campo = "IE_FORNECEDOR"},
         }});
    l.Blocos.push_back({.Tipo = TipoBloco::Rotina, .Celulas = {C{.Linha = 24, .Coluna = 9}}, .Rotina = &Titulos});
    // Every item cell prints, zero values included.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas = {C{.Coluna = 6, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 18, .Campo = "DESCRICAO", .Primeiros = 40},
                     C{.Coluna = 91, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
                     C{.Coluna = 99, .Campo = "UNIDADE_ENTRADA"},
                     C{.Coluna = 110, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade},
                     C{.Coluna = 122, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10},
                     C{.Coluna = 148, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
                     C{.Coluna = 159, .Campo = "ALIQUOTA_ICMS", .Mascara = "##0.00"}},
         .Consulta = kItens,
         .Inicio = 28,
         .Avanco = AvancoContador::Depois,
         .ContaArea = true});
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 13});
    // The observations as stored, their line breaks kept.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "OBSERVACOES",
                        .Coluna = 7,
                        .Largura = 80,
                        .Maximo = 3,
                        .Inicio = 41,
                        .Avanco = AvancoContador::Depois,
                        .AparaUltimo = true});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 45, .Coluna = 26, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 45, .Coluna = 60, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 45, .Coluna = 90, .Literal = "0,00"},
             C{.Linha = 45, .Coluna = 120, .Literal = "0,00"},
             C{.Linha = 45, .Coluna = 148, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 47, .Coluna = 26, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 47, .Coluna = 60, .Literal = "0,00"},
             C{.Linha = 47, .Coluna = 90, .Literal = "0,00"},
             C{.Linha = 47, .Coluna = 120, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 47, .Coluna = 148, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 50, .Coluna = 9, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 50, .Coluna = 92, .Campo = "TIPO_FRETE"},
             C{.Linha = 50, .Coluna = 103, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 50, .Coluna = 138, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 52, .Coluna = 9, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 52, .Coluna = 79, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 52, .Coluna = 122, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 52, .Coluna = 138, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 54, .Coluna = 20, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 54, .Coluna = 34, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 54, .Coluna = 130, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 54, .Coluna = 152, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 68, .Coluna = 107, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 32},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaVastrel() {
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaVastrel(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaVastrel());
}
