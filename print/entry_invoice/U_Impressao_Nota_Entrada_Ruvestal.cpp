#include "print/entry_invoice/U_Impressao_Nota_Entrada_Ruvestal.h"

#include "platform/db/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

constexpr const char* kTag = "/*PRG#7783*/";
constexpr const char* kNota = "NOTA";
constexpr const char* kTitulos = "TITULOS";
constexpr const char* kItens = "ITENS";

// The titles one after another from line 18, column 1, nine blanks apart; a title that would pass
// column 146 starts the next line. As many lines as the titles need.
void TitulosRuvestal(ContextoBloco& contexto, const BlocoNota&) {
    TQuery& q = contexto.Consulta(kTitulos);
    int linha = 18;
    int coluna = 1;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::string texto = q.FieldByName("NUMERO_TITULO")->AsString() + "  " +
                                  q.FieldByName("DATA_VENCIMENTO")->AsString() + "  " +
                                  FormatFloat(kMascaraValor, q.FieldByName("VALOR")->AsFloat());
        if (coluna + Length(texto) > 146) {
            ++linha;
            coluna = 1;
        }
        contexto.Report.IMP(linha, coluna, texto, kCorPadrao);
        coluna += Length(texto) + 9;
    }
}

LayoutNotaEntrada MontaLayout() {
    LayoutNotaEntrada l{
        .Rotina = "ImprimeNotaEntradaRuvestal",
        .Linhas = 66,
        .Colunas = 160,
        .Lpp = Seis,
        .Fonte = S20cpp,
        .Gerenciador = true,
        .Tag = kTag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(kTag, EmitenteNota::Fornecedor)},
                      {kTitulos, ConsultaTitulosNota()},
                      {kItens, ConsultaItensNota(kTag), false}},
        .Blocos = {},
    };
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 4, .Coluna = 111, .Literal = "XX"},
                            C{.Linha = 4, .Coluna = 128, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
                            C{.Linha = 9, .Coluna = 1, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 9, .Coluna = 52, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 12, .Coluna = 1, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 12, .Coluna = 96, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 12, .Coluna = 138, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 14, .Coluna = 1, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 14, .Coluna = 83, .Campo = "BAIRRO_FORNECEDOR"},
                            C{.Linha = 14, .Coluna = 111, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 14, .Coluna = 138, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 16, .Coluna = 1, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 68, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 89, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 21, .Coluna = 96, .Campo = "IE_FORNECEDOR"},
                        }});
    l.Blocos.push_back({.Tipo = TipoBloco::Rotina, .Rotina = &TitulosRuvestal});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas =
             {C{.Coluna = 1, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 9, .Campo = "DESCRICAO", .Primeiros = 40},
              C{.Coluna = 93, .Campo = "UNIDADE_ENTRADA"},
              C{.Coluna = 97, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
              C{.Coluna = 108, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 127, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 145, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
         .Consulta = kItens,
         .Inicio = 21,
         .Avanco = AvancoContador::Antes,
         .ContaArea = true});
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "OBSERVACOES",
                        .Origem = OrigemTexto::JuntaLinhas,
                        .Coluna = 9,
                        .Largura = 80,
                        .Maximo = 3,
                        .AvancoInicial = 1,
                        .Avanco = AvancoContador::Depois,
                        .ContaArea = true});
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 13});
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 41, .Coluna = 19, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 50, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 85, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 115, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 140, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 43, .Coluna = 19, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 43, .Coluna = 50, .Literal = "0,00"},
             C{.Linha = 43, .Coluna = 85, .Literal = "0,00"},
             C{.Linha = 43, .Coluna = 115, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 43, .Coluna = 140, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 46, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
             C{.Linha = 46, .Coluna = 73, .Campo = "TIPO_FRETE"},
             C{.Linha = 46, .Coluna = 79, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 46, .Coluna = 105, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 48, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 70, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 97, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 105, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 50, .Coluna = 11, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 50, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 50, .Coluna = 105, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 50, .Coluna = 138, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaRuvestal() {
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaRuvestal(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaRuvestal());
}
