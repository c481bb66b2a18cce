/*
 * Describes Dorvanel's numbered invoice as a LayoutNumerado and supplies the queries that feed it;
 * ImprimeNotaEntradaNumerada does the printing. The header query exists in two forms, chosen by
 * whether a rural property replaces the client's address, and both return the address under the
 * same column names, so the cells need not know which one ran. Cells find their data by column
 * name, which means that a renamed alias in a query must be renamed in the layout too. The layout
 * is built once and shared, while the invoice key and the host's record arrive with each call.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Dorvanel.h"

#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"
#include "print/entry_invoice/U_ImpressaoNotaEntradaNumerada.h"

namespace {

using C = CelulaNumerada;
using V = ValorNumerado;

// The same marker is also written out inside the property, header and items queries below, so
// changing this constant alone leaves those three texts as they are.
constexpr const char* kTag = "/*PRG# 1688*/";

// The cooperative's rural property of the host's open invoice: its address replaces the client's.
const std::vector<std::string> kPropriedade = {
    "select /*PRG# 1688*/ endereco, ",
    " nvl(bairro,'null') bairro, ",
    " DECODE(INSCRICAO_ESTADUAL, NULL, INSCRICAO_PRODUTOR, INSCRICAO_ESTADUAL) INSCRICAO_PRODUTOR, ",
    " CNPJ, ",
    " nvl(cidade, 'null') cidade, ",
    " cep, ",
    " nvl(uf, 'null') uf, ",
    " id_propriedade_rural ",
    " from korva_coop.propriedade_rural",
    " where id_propriedade_rural  = :propriedade",
};

// Three places must agree on the property address: the columns selected by kPropriedade, the pairs
// in EnderecoPropriedade, and the binds in the property branch of ConsultaCabecalhoDorvanel. For
// example, the column "cep" feeds the bind CEP_CLIENTE, which the query returns as CEP_CLIENTE for
// the cell at 13/109. The property query turns a missing district, city or state into the text
// 'null', and the cells for exactly those three carry OcultaNull so that the word stays off the
// paper. Its DECODE falls back to the producer's registration when there is no state registration.
LayoutNumerado MontaDorvanel() {
    return {
        .Rotina = "ImprimeNotaEntradaDorvanel",
        .Linhas = 68,
        .Colunas = 140,
        .Lpp = Oito,
        .Fonte = S17cpp,
        .Gerenciador = {},
        .Tag = kTag,
        .ConsultaPropriedade = kPropriedade,
        .ConsultaCabecalho = &ConsultaCabecalhoDorvanel,
        .Contexto = {{"CODIGO_CLIENTE", "codigo_cliente"}},
        .EnderecoPropriedade = {{"ENDERECO_CLIENTE", "endereco"},
                                {"BAIRRO_CLIENTE", "bairro"},
                                {"INSCRICAO_ESTADUAL_CLIENTE", "INSCRICAO_PRODUTOR"},
                                {"CNPJ_PROPRIEDADE", "CNPJ"},
                                {"CIDADE_CLIENTE", "cidade"},
                                {"CEP_CLIENTE", "cep"},
                                {"UF_CLIENTE", "uf"}},
        .ConsultaItens = ConsultaItensDorvanel(),
        .ItensPorPagina = 20,
        .LinhaInicial = 18,
        .LinhaContinuacao = 18,
        .PaginaCheia = 19,
        .DeTransporte =
            C{.Coluna = 32, .Literal = "DE TRANSPORTE .....  ", .Valor = V::Transporte, .Mascara = kMascaraValor},
        .ATransportar =
            C{.Coluna = 32, .Literal = "A TRANSPORTAR....    ", .Valor = V::Transporte, .Mascara = "##,###,##0.00"},
        .Cabecalho =
            {
                C{.Linha = 3, .Coluna = 112, .Literal = "X"},
                C{.Linha = 3, .Coluna = 130, .Valor = V::Numero},
                C{.Linha = 8, .Coluna = 24, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .De = 1, .Quantos = 25},
                C{.Linha = 8, .Coluna = 50, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                C{.Linha = 11, .Coluna = 24, .Valor = V::CodigoRazao},
                C{.Linha = 11, .Coluna = 101, .Valor = V::Documento},
                C{.Linha = 11, .Coluna = 126, .Campo = "DATA_EMISSAO"},
                C{.Linha = 13, .Coluna = 24, .Campo = "ENDERECO_CLIENTE"},
                C{.Linha = 13, .Coluna = 81, .Campo = "BAIRRO_CLIENTE", .OcultaNull = true},
                C{.Linha = 13, .Coluna = 109, .Campo = "CEP_CLIENTE", .Pagina = PaginaCelula::Primeira},
                C{.Linha = 13, .Coluna = 109, .Valor = V::CepContinuacao, .Pagina = PaginaCelula::Continuacao},
                C{.Linha = 13, .Coluna = 126, .Campo = "DATA_ENTRADA", .De = 1, .Quantos = 10},
                C{.Linha = 15, .Coluna = 24, .Campo = "CIDADE_CLIENTE", .OcultaNull = true},
                C{.Linha = 15, .Coluna = 75, .Campo = "FONE_CLIENTE"},
                C{.Linha = 15, .Coluna = 92, .Campo = "UF_CLIENTE", .OcultaNull = true},
                C{.Linha = 15, .Coluna = 102, .Campo = "INSCRICAO_ESTADUAL_CLIENTE"},
                C{.Linha = 15, .Coluna = 126, .Campo = "DATA_ENTRADA", .De = 11, .Quantos = 20},
            },
        .Item =
            {
                C{.Coluna = 24, .Campo = "CODIGO_MATERIAL", .Mascara = "######", .Direita = 7},
                C{.Coluna = 33, .Campo = "NOME", .De = 1, .Quantos = 34},
                C{.Coluna = 89, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
                C{.Coluna = 93, .Campo = "UNIDADE_ENTRADA"},
                C{.Coluna = 95, .Campo = "QUANTIDADE_UND", .Mascara = "##0.000#", .Direita = 10},
                C{.Coluna = 107, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10},
                C{.Coluna = 122, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 11},
                C{.Coluna = 133, .Campo = "ALIQUOTA_ICMS", .Mascara = "0%", .MascaraNulo = "###%", .Direita = 5},
            },
        .Rodape =
            {
                C{.Linha = 36, .Coluna = 33, .Campo = "observacoes_corpo", .De = 1, .Quantos = 80},
                C{.Linha = 37, .Coluna = 33, .Campo = "observacoes_corpo", .De = 81, .Quantos = 80},
                C{.Linha = 38, .Coluna = 33, .Campo = "observacoes_corpo", .De = 161, .Quantos = 80, .Apara = true},
                C{.Linha = 41, .Coluna = 24, .Campo = "BASE_ICMS", .Mascara = kMascaraValor, .Direita = 15},
                C{.Linha = 41, .Coluna = 41, .Campo = "IMPOSTO_ICMS", .Mascara = kMascaraValor, .Direita = 15},
                C{.Linha = 41, .Coluna = 72, .Literal = "0,00"},
                C{.Linha = 41, .Coluna = 94, .Literal = "0,00"},
                C{.Linha = 41, .Coluna = 105, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 21},
                C{.Linha = 43, .Coluna = 24, .Campo = "FRETE", .Mascara = kMascaraValor, .Direita = 15},
                C{.Linha = 43, .Coluna = 52, .Literal = "0,00"},
                C{.Linha = 43, .Coluna = 94, .Literal = "0,00"},
                C{.Linha = 43, .Coluna = 105, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 21},
                C{.Linha = 46, .Coluna = 24, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
                C{.Linha = 46, .Coluna = 91, .Campo = "TIPO_FRETE"},
                C{.Linha = 46, .Coluna = 109, .Campo = "UF_TRANSPORTADORA"},
                C{.Linha = 46, .Coluna = 114, .Campo = "CGC_TRANSPORTADORA"},
                C{.Linha = 48, .Coluna = 24, .Campo = "ENDERECO_TRANSPORTADORA"},
                C{.Linha = 48, .Coluna = 81, .Campo = "CIDADE_TRANSPORTADORA"},
                C{.Linha = 50, .Coluna = 30, .Campo = "QUANTIDADE_VOLUMES"},
                C{.Linha = 50, .Coluna = 46, .Campo = "ESPECIE_VOLUMES"},
                C{.Linha = 50, .Coluna = 102, .Campo = "PESO_BRUTO", .Mascara = "#,##0.000", .Direita = 9},
                C{.Linha = 50, .Coluna = 119, .Campo = "PESO_LIQUIDO", .Mascara = "#,##0.000", .Direita = 9},
                C{.Linha = 53, .Coluna = 78, .Literal = "CODIGO DO POSTO FISCAL: ", .Valor = V::PostoFiscal},
                C{.Linha = 64, .Coluna = 124, .Valor = V::Numero},
            },
        .Preenchimento =
            {
                C{.Linha = 41, .Coluna = 24, .Literal = "******"},
                C{.Linha = 41, .Coluna = 52, .Literal = "******"},
                C{.Linha = 41, .Coluna = 72, .Literal = "******"},
                C{.Linha = 41, .Coluna = 94, .Literal = "******"},
                C{.Linha = 41, .Coluna = 114, .Literal = "******"},
                C{.Linha = 43, .Coluna = 24, .Literal = "******"},
                C{.Linha = 43, .Coluna = 52, .Literal = "******"},
                C{.Linha = 43, .Coluna = 94, .Literal = "******"},
                C{.Linha = 43, .Coluna = 114, .Literal = "******"},
                C{.Linha = 46, .Coluna = 24, .Literal = "****************"},
                C{.Linha = 46, .Coluna = 109, .Literal = "***"},
                C{.Linha = 46, .Coluna = 114, .Literal = "********"},
                C{.Linha = 48, .Coluna = 24, .Literal = "****************"},
                C{.Linha = 48, .Coluna = 81, .Literal = "*******"},
                C{.Linha = 48, .Coluna = 114, .Literal = "*********"},
                C{.Linha = 50, .Coluna = 30, .Literal = "***"},
                C{.Linha = 50, .Coluna = 46, .Literal = "*****"},
                C{.Linha = 50, .Coluna = 64, .Literal = "DIVERSAS"},
                C{.Linha = 50, .Coluna = 102, .Literal = "*******"},
                C{.Linha = 50, .Coluna = 119, .Literal = "*******"},
                C{.Linha = 53, .Coluna = 78, .Literal = "CODIGO DO POSTO FISCAL: ", .Valor = V::PostoFiscal},
                C{.Linha = 64, .Coluna = 124, .Valor = V::Numero},
            },
    };
}

}  // namespace

// Builds the header query in three parts: the invoice and carrier columns, an address block that
// depends on propriedade, and the remaining columns with the joins. The layout keeps a pointer to
// this function instead of a finished text because the choice is made for each invoice. The lines
// carry no separators of their own in places, such as before FROM, so whoever joins them has to
// put white space between them.
std::vector<std::string> ConsultaCabecalhoDorvanel(bool propriedade) {
    // An invoice without a carrier still prints: the outer join below keeps its row, the DECODE
    // writes 'O Mesmo' as the carrier's name, and the carrier's address comes out as a single
    // space, since Oracle treats null as empty when concatenating. The number of volumes is the
    // sum of the item quantities, read by a subquery so that the items do not multiply the header
    // row. The freight type is the constant '2' whatever the invoice holds.
    std::vector<std::string> l = {
        "SELECT /*PRG# 1688*/ ",
        "       NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
        "       NOTA_ENTRADA.NOTA_ENTRADA,",
        "       NOTA_ENTRADA.CODIGO_FORNECEDOR,",
        "       NOTA_ENTRADA.CODIGO_EMPRESA,",
        "       NOTA_ENTRADA.ESPECIE,",
        "       NOTA_ENTRADA.SERIE,",
        "       NOTA_ENTRADA.DATA_ENTRADA,",
        "       NOTA_ENTRADA.DATA_EMISSAO,",
        "       NOTA_ENTRADA.TOTAL_PRODUTOS,",
        "       NOTA_ENTRADA.VALOR_TOTAL,",
        "       NOTA_ENTRADA.OBSERVACOES observacoes_corpo,",
        "       NOTA_ENTRADA.DESCONTOS DESCONTO,",
        "       NOTA_ENTRADA.FRETE,",
        "       NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
        "       NOTA_ENTRADA.USO_INTERNO,",
        "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo', TRANSPORTADORA.RAZAO_SOCIAL) "
        "RAZAO_SOCIAL_TRANSPORTADORA,",
        "       TRANSPORTADORA.UF UF_TRANSPORTADORA,",
        "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
        "       TRANSPORTADORA.ENDERECO ||' '||TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
        "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
        "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
        "       (select sum(quantidade_und) from korva_mat.item_entrada where sequencial_nota_entrada = "
        "nota_entrada.sequencial_nota_entrada ) QUANTIDADE_VOLUMES,",
        "       NOTA_ENTRADA.ESPECIE_VOLUMES,",
        "       NOTA_ENTRADA.SITUACAO,",
        "       '2' TIPO_FRETE,",
        "       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO,",
        "       NOTA_ENTRADA.PESO_BRUTO,",
        "       NOTA_ENTRADA.PESO_LIQUIDO,",
        "       CLIENTE.CODIGO_CLIENTE,",
        "       CLIENTE.RAZAO_SOCIAL  RAZAO_SOCIAL_CLIENTE,",
        "       CLIENTE.NOME_FANTAZIA,",
    };
    // With a property, the address values are already known from its own query and come back
    // through seven binds, each under the alias the client branch would use. CNPJ_PROPRIEDADE is
    // the exception: it exists only in this branch, so code reading it must know that a property
    // was used. Name, phone and CGC still come from the client in both cases. Every line ends with
    // a comma because more columns follow.
    if (propriedade)
        l.insert(l.end(), {"       :ENDERECO_CLIENTE ENDERECO_CLIENTE,", "       :BAIRRO_CLIENTE BAIRRO_CLIENTE,",
                           "       :INSCRICAO_ESTADUAL_CLIENTE INSCRICAO_ESTADUAL_CLIENTE,",
                           "       :CNPJ_PROPRIEDADE CNPJ_PROPRIEDADE,", "       :CIDADE_CLIENTE CIDADE_CLIENTE,",
                           "       :CEP_CLIENTE CEP_CLIENTE,", "       :UF_CLIENTE UF_CLIENTE,"});
    else
        // A client abroad (state 'EX') has no registration, postal code or state.
        l.insert(
            l.end(),
            {"       CLIENTE.ENDERECO ||' '||CLIENTE.NUMERO ENDERECO_CLIENTE,", "       CLIENTE.BAIRRO BAIRRO_CLIENTE,",
             "       DECODE(CLIENTE.UF,'EX','',CLIENTE.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL_CLIENTE,",
             "       CLIENTE.CIDADE CIDADE_CLIENTE,", "       DECODE(CLIENTE.UF,'EX','',CLIENTE.CEP) CEP_CLIENTE,",
             "       DECODE(CLIENTE.UF,'EX','',CLIENTE.UF) UF_CLIENTE,"});
    // The last column has no comma since FROM comes next; a new column belongs above it. Because
    // nothing links client and invoice, the two conditions on :CODIGO_CLIENTE and
    // :SEQUENCIAL_NOTA_ENTRADA each pick a row independently, and the result is their pairing. If
    // the client code matches nobody, no row comes back even though the invoice exists. The
    // operation type and the carrier are outer joined, so a missing one leaves its columns null
    // and keeps the invoice.
    l.insert(l.end(),
             {
                 "       CLIENTE.CGC CGC_CLIENTE,",
                 "       CLIENTE.FONE FONE_CLIENTE,",
                 "       CLIENTE.FAX FAX_CLIENTE,",
                 "       CLIENTE.TIPO_PESSOA,",
                 "       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,",
                 "       KORVA_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
                 "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
                 "       KORVA_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS,",
                 "       KORVA_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,",
                 "       KORVA_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) IMPOSTO_ICMS,",
                 "       KORVA_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_TOTAL_IPI",
                 "  FROM KORVA_MAT.NOTA_ENTRADA,",
                 "       KORVA_FIN.CLIENTE,",
                 "       KORVA_MAT.NATUREZA_OPERACAO,",
                 "       KORVA_VEN.TRANSPORTADORA",
                 // The client is the one the host's record names, not joined to the invoice.
                 "WHERE CLIENTE.CODIGO_CLIENTE                        = :CODIGO_CLIENTE",
                 "AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
                 "KORVA_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
                 "AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA          = :SEQUENCIAL_NOTA_ENTRADA ",
                 "AND NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA        = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA (+) ",
             });
    return l;
}

// Returns one row for each item, sorted by material name, so the page breaks and the carried
// amounts follow the alphabet and not the order of entry. The outer join on the fiscal
// classification keeps materials that have none, while the plain join on MATERIAL drops an item
// whose material is not found. The :UF bind must still be supplied although no column depends on
// it. ALIQUOTA_ICMS here is the item's own rate, unlike the header column of the same name, which
// a function works out for the invoice.
std::vector<std::string> ConsultaItensDorvanel() {
    // The state table joins on the bound state alone and adds no column.
    return {"SELECT /*PRG# 1688*/ I.QUANTIDADE_UND,",
            "I.UNIDADE_ENTRADA,",
            "I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
            "I.VALOR_TOTAL,",
            "M.CODIGO_MATERIAL,",
            "M.NOME,",
            "C.CODIGO_NCM,",
            "I.CODIGO_SITUACAO_TRIBUTARIA,",
            "0 DESCONTO,",
            "I.ICMS ALIQUOTA_ICMS",
            "FROM KORVA_MAT.ITEM_ENTRADA I,",
            "KORVA_MAT.MATERIAL M,",
            "KORVA_MAT.ESTADO ES, ",
            "KORVA_FIS.CLASSIFICACAO_FISCAL C ",
            "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL ",
            "AND I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ",
            "AND ES.UF (+) = :UF ",
            "AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ",
            " ORDER BY M.NOME "};
}

// Gives the shared layout by reference. It is constant, so a layout that differs in a few points
// has to copy it before changing anything.
const LayoutNumerado& LayoutNotaEntradaDorvanel() {
    // The items query is built into the layout at this first call, whereas the header query is
    // only stored as a function to call later.
    static const LayoutNumerado kLayout = MontaDorvanel();
    return kLayout;
}

// Unlike the Calvosta entry point, this one makes no hand-over to another company's layout. It
// passes dados on because the client code, named in Contexto, is taken from the host's record and
// not from the invoice.
void ImprimeNotaEntradaDorvanel(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados) {
    ImprimeNotaEntradaNumerada(owner, report, key, dados, LayoutNotaEntradaDorvanel());
}
