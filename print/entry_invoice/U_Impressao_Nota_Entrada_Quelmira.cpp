#include "print/entry_invoice/U_Impressao_Nota_Entrada_Quelmira.h"

#include <string>
#include <vector>

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntradaNumerada.h"
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Dorvanel.h"

namespace {

using C = CelulaNumerada;
using V = ValorNumerado;

// Dorvanel's header query untagged, always with the client's address, with the carrier's registration;
// the carrier an inner join: the invoice's own, or else the one whose key the host's record names.
std::vector<std::string> Cabecalho(bool) {
    auto l = TrocaLinha(ConsultaCabecalhoDorvanel(false), "SELECT /*PRG# 1688*/ ", {});
    l = TrocaLinha(std::move(l), "       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
                   {"SELECT NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,"});
    l = TrocaLinha(std::move(l), "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
                   {"       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
                    "       TRANSPORTADORA.INSCRICAO_ESTADUAL INSCRICAO_ESTADUAL_TRANSP,"});
    l = TrocaLinha(std::move(l), "       CLIENTE.ENDERECO ||' '||CLIENTE.NUMERO ENDERECO_CLIENTE,",
                   {"       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE,"});
    l = TrocaLinha(std::move(l), "       CLIENTE.CGC CGC_CLIENTE,", {"       CLIENTE.CGC    CGC_CLIENTE,"});
    l = TrocaLinha(std::move(l), "WHERE CLIENTE.CODIGO_CLIENTE                        = :CODIGO_CLIENTE",
                   {"WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE"});
    l = TrocaLinha(std::move(l), "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA          = :SEQUENCIAL_NOTA_ENTRADA ",
                   {"AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada"});
    return TrocaLinha(
        std::move(l),
        "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA        = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+) ",
        {"AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR",
         "( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA = "
         ":TRANSPORTADORA) )",
         ")"});
}

LayoutNumerado MontaQuelmira() {
    return {
        .Rotina = "ImprimeNotaEntradaQuelmira",
        .Linhas = 66,
        .Colunas = 166,
        .Lpp = Seis,
        .Fonte = S12cpp,
        .Gerenciador = true,
        .SetupAoAbrir = true,
        .Tag = "",
        .ConsultaCabecalho = &Cabecalho,
        .ParametroChave = "sequencial_nota_entrada",
        .Contexto = {{"CODIGO_CLIENTE", "codigo_cliente"}, {"TRANSPORTADORA", "sequencial_transportadora"}},
        .ConsultaItens =
            TrocaLinha(ConsultaItensDorvanel(), "SELECT /*PRG# 1688*/ I.QUANTIDADE_UND,", {"SELECT I.QUANTIDADE_UND,"}),
        .ItensPorPagina = 14,
        .LinhaInicial = 21,
        .LinhaContinuacao = 22,
        .PaginaCheia = 14,
        .DeTransporte =
            C{.Coluna = 1, .Literal = "DE TRANSPORTE .....  ", .Valor = V::Transporte, .Mascara = kMascaraValor},
        .ATransportar =
            C{.Coluna = 28, .Literal = "A TRANSPORTAR....    ", .Valor = V::Transporte, .Mascara = "##,###,##0.00"},
        .Cabecalho =
            {
                C{.Linha = 2, .Coluna = 75, .Literal = "XX"},
                C{.Linha = 7, .Coluna = 1, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .De = 1, .Quantos = 25},
                C{.Linha = 7, .Coluna = 33, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                C{.Linha = 10, .Coluna = 2, .Campo = "RAZAO_SOCIAL_CLIENTE"},
                C{.Linha = 10, .Coluna = 63, .Campo = "CGC_CLIENTE"},
                C{.Linha = 10, .Coluna = 86, .Campo = "DATA_EMISSAO"},
                C{.Linha = 12, .Coluna = 2, .Campo = "ENDERECO_CLIENTE"},
                C{.Linha = 12, .Coluna = 48, .Campo = "BAIRRO_CLIENTE"},
                C{.Linha = 12, .Coluna = 73, .Campo = "CEP_CLIENTE"},
                C{.Linha = 12, .Coluna = 86, .Campo = "DATA_ENTRADA", .De = 1, .Quantos = 10},
                C{.Linha = 14, .Coluna = 2, .Campo = "CIDADE_CLIENTE"},
                C{.Linha = 14, .Coluna = 45, .Campo = "FONE_CLIENTE"},
                C{.Linha = 14, .Coluna = 59, .Campo = "UF_CLIENTE"},
                C{.Linha = 14, .Coluna = 63, .Campo = "INSCRICAO_ESTADUAL_CLIENTE"},
            },
        .Item =
            {
                C{.Coluna = 1, .Campo = "CODIGO_MATERIAL", .Direita = 5},
                C{.Coluna = 7, .Campo = "NOME", .De = 1, .Quantos = 35},
                C{.Coluna = 48, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
                C{.Coluna = 52, .Campo = "UNIDADE_ENTRADA"},
                C{.Coluna = 55, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .Direita = 6},
                C{.Coluna = 65, .Campo = "VALOR_UNITARIO", .Mascara = ",##0.0000", .Direita = 10},
                C{.Coluna = 79, .Campo = "VALOR_TOTAL", .Mascara = ",##0.00", .Direita = 11},
                C{.Coluna = 91, .Campo = "ALIQUOTA_ICMS", .Mascara = "0%", .Direita = 6},
            },
        .Rodape =
            {
                C{.Linha = 42, .Coluna = 8, .Campo = "BASE_ICMS", .Mascara = kMascaraValor, .Direita = 12},
                C{.Linha = 42, .Coluna = 24, .Campo = "IMPOSTO_ICMS", .Mascara = kMascaraValor, .Direita = 11},
                C{.Linha = 42, .Coluna = 50, .Literal = "0,00"},
                C{.Linha = 42, .Coluna = 70, .Literal = "0,00"},
                C{.Linha = 42, .Coluna = 80, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 16},
                C{.Linha = 44, .Coluna = 8, .Campo = "FRETE", .Mascara = kMascaraValor, .Direita = 12},
                C{.Linha = 44, .Coluna = 24, .Literal = "0,00"},
                C{.Linha = 44, .Coluna = 50, .Literal = "0,00"},
                C{.Linha = 44, .Coluna = 70, .Literal = "0,00"},
                C{.Linha = 44, .Coluna = 80, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 16},
                C{.Linha = 47, .Coluna = 4, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
                C{.Linha = 47, .Coluna = 58, .Campo = "TIPO_FRETE"},
                C{.Linha = 47, .Coluna = 75, .Campo = "CGC_TRANSPORTADORA"},
                C{.Linha = 49, .Coluna = 4, .Campo = "ENDERECO_TRANSPORTADORA"},
                C{.Linha = 49, .Coluna = 48, .Campo = "CIDADE_TRANSPORTADORA"},
                C{.Linha = 49, .Coluna = 71, .Campo = "UF_TRANSPORTADORA"},
                C{.Linha = 49, .Coluna = 75, .Campo = "INSCRICAO_ESTADUAL_TRANSP"},
                C{.Linha = 51, .Coluna = 10, .Campo = "QUANTIDADE_VOLUMES"},
                C{.Linha = 51, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
                C{.Linha = 51, .Coluna = 72, .Campo = "PESO_BRUTO", .Mascara = "#,##0.000", .Direita = 11},
                C{.Linha = 51, .Coluna = 85, .Campo = "PESO_LIQUIDO", .Mascara = "#,##0.000", .Direita = 11},
            },
        .Preenchimento =
            {
                C{.Linha = 42, .Coluna = 8, .Literal = "******"},
                C{.Linha = 42, .Coluna = 24, .Literal = "******"},
                C{.Linha = 42, .Coluna = 50, .Literal = "******"},
                C{.Linha = 42, .Coluna = 70, .Literal = "******"},
                C{.Linha = 42, .Coluna = 82, .Literal = "******"},
                C{.Linha = 44, .Coluna = 8, .Literal = "******"},
                C{.Linha = 44, .Coluna = 24, .Literal = "******"},
                C{.Linha = 44, .Coluna = 50, .Literal = "******"},
                C{.Linha = 44, .Coluna = 70, .Literal = "******"},
                C{.Linha = 44, .Coluna = 82, .Literal = "******"},
                C{.Linha = 47, .Coluna = 4, .Literal = "****************"},
                C{.Linha = 47, .Coluna = 58, .Literal = "***"},
                C{.Linha = 47, .Coluna = 60, .Literal = "********"},
                C{.Linha = 47, .Coluna = 75, .Literal = "***"},
                C{.Linha = 49, .Coluna = 4, .Literal = "****************"},
                C{.Linha = 49, .Coluna = 48, .Literal = "****************"},
                C{.Linha = 49, .Coluna = 71, .Literal = "***"},
                C{.Linha = 49, .Coluna = 75, .Literal = "*********"},
                C{.Linha = 51, .Coluna = 10, .Literal = "***"},
                C{.Linha = 51, .Coluna = 20, .Literal = "*****"},
                C{.Linha = 51, .Coluna = 72, .Literal = "*******"},
                C{.Linha = 51, .Coluna = 85, .Literal = "*******"},
            },
        .ObservacaoLinha = 27,
        .ObservacaoColuna = 20,
    };
}

}  // namespace

const LayoutNumerado& LayoutNotaEntradaQuelmira() {
    static const LayoutNumerado kLayout = MontaQuelmira();
    return kLayout;
}

void ImprimeNotaEntradaQuelmira(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados) {
    ImprimeNotaEntradaNumerada(owner, report, key, dados, LayoutNotaEntradaQuelmira());
}
