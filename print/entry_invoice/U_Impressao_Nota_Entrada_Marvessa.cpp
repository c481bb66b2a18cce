/*
 * Describes the Marvessa invoice as data and hands it to ImprimeLayoutNotaEntrada, the shared
 * printing routine. MontaLayout lists the page settings, three named queries and a sequence of
 * blocks: header cells, invoice number, item lines, an area check, observations and closing boxes.
 * The number is the one value that needs code: the routine Numero chooses between the stored
 * number and a computed next one. The order of the blocks matters around the item check, which has
 * to come after the items and before the observations. The finished layout is built once and
 * shared by later print runs.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Marvessa.h"

#include "platform/db/query.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

// Passed to the header and item queries and stored as the layout's Tag. ConsultaNumeracao spells
// the same text inside its SQL, so a change here has to be repeated there.
constexpr const char* kTag = "/*PRG #7591*/";
constexpr const char* kNota = "NOTA";
constexpr const char* kNumeracao = "NUMERACAO";
// These names tie queries to their users: the item block refers to kItens and Numero looks up
// kNumeracao, so each must be registered in Consultas under the same name.
constexpr const char* kItens = "ITENS";

// The company's next invoice number: of the parameter's kind and series when the company numbers them
// apart, else of all its 'NF' invoices. Invoices without an origin count; returns ('D') do not.
std::vector<std::string> ConsultaNumeracao() {
    // Both subqueries are aggregates without grouping, so each gives one row even when no invoice
    // matches, and nvl turns that case into number 1. If the highest 'NF' number is 120 and the
    // highest in the parameter's kind and series is 45, controla_numeracao_nota = 1 gives 46 and
    // another value gives 121. The nvl around origem is needed because a null compared with 'D' is
    // not true and would drop the invoice. The final join to parametros yields no row for a
    // company that has none.
    return {
        "SELECT /*PRG #7591*/ DECODE(p.controla_numeracao_nota, 1, b_nota_entrada, a_nota_entrada ) nota_entrada,",
        "       DECODE(p.controla_numeracao_nota, 1, b_data_emissao, a_data_emissao ) data_emissao",
        "  FROM (SELECT (nvl(MAX(a.nota_entrada),0) + 1 ) a_nota_entrada,",
        "               nvl(MAX(a.data_emissao), TRUNC(SYSDATE)) a_data_emissao",
        "          FROM korva_mat.nota_entrada a",
        "         WHERE a.codigo_empresa = :empresa",
        "           AND a.especie = 'NF'",
        "           AND nvl(a.origem, ' ') <> 'D') a,",
        "       (SELECT (nvl(MAX(b.nota_entrada),0) + 1 ) b_nota_entrada,",
        "               nvl(MAX(b.data_emissao), TRUNC(SYSDATE)) b_data_emissao",
        "          FROM korva_mat.nota_entrada b, korva_ven.parametros pb",
        "         WHERE pb.codigo_empresa = :empresa",
        "           AND b.codigo_empresa = pb.codigo_empresa",
        "           AND b.especie = pb.especie_nota",
        "           AND b.serie = pb.serie_nota",
        "           AND nvl(b.origem, ' ') <> 'D') b,",
        "       korva_ven.parametros p",
        " WHERE p.codigo_empresa = :empresa",
    };
}

// The invoice's stored number once it has been printed; before that the number it is going to receive
// (0 for a company without parameters).
void Numero(ContextoBloco& contexto, const BlocoNota& bloco) {
    // The stored number counts only when USO_INTERNO is 'I'. Just one branch is evaluated, so the
    // numbering query is not read for an invoice already marked that way.
    const double numero = contexto.Nota.FieldByName("USO_INTERNO")->AsString() == "I"
                              ? contexto.Nota.FieldByName("NOTA_ENTRADA")->AsFloat()
                              : contexto.Consulta(kNumeracao).FieldByName("nota_entrada")->AsFloat();
    // The row comes from the cell itself, which lets one routine serve both places where the form
    // shows the number.
    for (const auto& c : bloco.Celulas) ImprimeCelulaNota(contexto.Report, c, c.Linha, FormatFloat(c.Mascara, numero));
}

// Used for rows 4 and 62 with the same column and mask. Both blocks run Numero, so the two places
// follow the same rule for choosing the number.
BlocoNota BlocoNumero(int linha) {
    return {.Tipo = TipoBloco::Rotina,
            .Celulas = {C{.Linha = linha, .Coluna = 144, .Mascara = kMascaraNota, .Estilo = 32}},
            .Rotina = &Numero};
}

LayoutNotaEntrada MontaLayout() {
    // Designated initialisers must follow the order in which the struct declares its members; a
    // new setting has to be inserted at its declared place. The numbering query names 'empresa'
    // and CODIGO_EMPRESA because its SQL binds :empresa instead of the invoice key.
    LayoutNotaEntrada l{
        .Rotina = "ImprimeNotaEntradaMarvessa",
        .Linhas = 66,
        .Colunas = 160,
        .Lpp = Seis,
        .Fonte = S20cpp,
        .Gerenciador = false,
        .Tag = kTag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{kNota, ConsultaCabecalhoNota(kTag, EmitenteNota::Fornecedor)},
                      {kNumeracao, ConsultaNumeracao(), false, "empresa", "CODIGO_EMPRESA"},
                      {kItens, ConsultaItensNota(kTag), false}},
        .Blocos = {},
    };
    // Fixed positions on the pre-printed form: Linha and Coluna must move together with the paper,
    // not with the neighbouring cells. The "XX" is a constant mark and reads no field.
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas,
                        .Celulas = {
                            C{.Linha = 4, .Coluna = 124, .Literal = "XX"},
                            C{.Linha = 9, .Coluna = 2, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
                            C{.Linha = 9, .Coluna = 49, .Campo = "CODIGO_NATUREZA_OPERACAO"},
                            C{.Linha = 12, .Coluna = 2, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
                            C{.Linha = 12, .Coluna = 104, .Campo = "CGC_FORNECEDOR", .Documento = true},
                            C{.Linha = 12, .Coluna = 148, .Campo = "DATA_EMISSAO"},
                            C{.Linha = 14, .Coluna = 4, .Campo = "ENDERECO_FORNECEDOR"},
                            C{.Linha = 14, .Coluna = 124, .Campo = "CEP_FORNECEDOR"},
                            C{.Linha = 14, .Coluna = 148, .Campo = "DATA_ENTRADA"},
                            C{.Linha = 16, .Coluna = 4, .Campo = "CIDADE_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 66, .Campo = "FONE_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 95, .Campo = "UF_FORNECEDOR"},
                            C{.Linha = 16, .Coluna = 106, .Campo = "IE_FORNECEDOR"},
                        }});
    l.Blocos.push_back(BlocoNumero(4));
    // ContaArea makes these lines count towards the limit checked further down. Thirteen lines
    // counted from row 19 end at row 31, which leaves the observations at row 33 and the totals at
    // row 39 untouched.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Linhas,
         .Celulas =
             {C{.Coluna = 2, .Campo = "CODIGO_MATERIAL"}, C{.Coluna = 12, .Campo = "DESCRICAO", .Primeiros = 40},
              C{.Coluna = 81, .Campo = "UNIDADE_ENTRADA"},
              C{.Coluna = 87, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQuantidade, .SoPositivo = true},
              C{.Coluna = 100, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 120, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10, .SoPositivo = true},
              C{.Coluna = 136, .Campo = "ALIQUOTA_ICMS", .Mascara = kMascaraAliquota, .SoPositivo = true}},
         .Consulta = kItens,
         .Inicio = 19,
         .Avanco = AvancoContador::Depois,
         .ContaArea = true});
    // The form shows the products total there; the net value (less discounts and expenses) has no cell.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 39, .Coluna = 138, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10}}});
    // Only the items count: the observations have lines of their own.
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = 13});
    // Three pieces of 80 characters hold up to 240 characters of observations. Starting at row 33
    // they stay above the boxes of row 39; raising Maximo or Inicio eats into that gap of three
    // rows.
    l.Blocos.push_back({.Tipo = TipoBloco::Pedacos,
                        .Campo = "OBSERVACOES",
                        .Origem = OrigemTexto::JuntaLinhas,
                        .Coluna = 7,
                        .Largura = 80,
                        .Maximo = 3,
                        .Inicio = 33,
                        .Avanco = AvancoContador::Depois,
                        .AparaUltimo = true});
    // The "0,00" literals fill boxes of the form for which this layout reads no field. Row 39 is
    // shared with the earlier block that prints the products total at column 138, so columns on
    // that row have to be checked against both blocks.
    l.Blocos.push_back(
        {.Tipo = TipoBloco::Celulas,
         .Celulas = {
             C{.Linha = 39, .Coluna = 12, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 39, .Coluna = 44, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
             C{.Linha = 39, .Coluna = 80, .Literal = "0,00"},
             C{.Linha = 39, .Coluna = 110, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 12, .Campo = "FRETE", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 44, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 80, .Literal = "0,00"},
             C{.Linha = 41, .Coluna = 110, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
             C{.Linha = 41, .Coluna = 138, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 44, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA", .SemAcentos = true},
             C{.Linha = 44, .Coluna = 99, .Campo = "TIPO_FRETE"},
             C{.Linha = 44, .Coluna = 102, .Campo = "PLACA_CAMINHAO", .Estilo = 32},
             C{.Linha = 44, .Coluna = 128, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
             C{.Linha = 46, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
             C{.Linha = 46, .Coluna = 82, .Campo = "CIDADE_TRANSPORTADORA"},
             C{.Linha = 46, .Coluna = 120, .Campo = "UF_TRANSPORTADORA"},
             C{.Linha = 46, .Coluna = 128, .Campo = "IE_TRANSPORTADORA"},
             C{.Linha = 48, .Coluna = 12, .Campo = "QUANTIDADE_VOLUMES"},
             C{.Linha = 48, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
             C{.Linha = 48, .Coluna = 116, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
             C{.Linha = 48, .Coluna = 142, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
         }});
    l.Blocos.push_back(BlocoNumero(62));
    return l;
}

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaMarvessa() {
    // A function-local static is built on the first call and kept until the program ends, so the
    // returned reference stays valid for callers. The layout holds no data of a particular
    // invoice, which is why the runs can share it.
    static const LayoutNotaEntrada kLayout = MontaLayout();
    return kLayout;
}

void ImprimeNotaEntradaMarvessa(TComponent* owner, TRDprint* report, double key) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaMarvessa());
}
