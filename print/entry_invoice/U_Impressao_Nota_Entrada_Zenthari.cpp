#include "print/entry_invoice/U_Impressao_Nota_Entrada_Zenthari.h"

#include <string>
#include <vector>

#include "platform/db/query.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

constexpr const char* kTag = "/*PRG #7653*/";
constexpr const char* kNota = "NOTA";
constexpr const char* kItens = "ITENS";

// The client of the host's invoice row, and the invoice's carrier or else the host's.
std::vector<std::string> ConsultaCabecalho() {
    return {"SELECT /*PRG #7653*/ NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA,",
            "       NOTA_ENTRADA.NOTA_ENTRADA,",
            "       NOTA_ENTRADA.CODIGO_FORNECEDOR,",
            "       NOTA_ENTRADA.CODIGO_EMPRESA,",
            "       NOTA_ENTRADA.ESPECIE,",
            "       NOTA_ENTRADA.SERIE,",
            "       NOTA_ENTRADA.DATA_EMISSAO,",
            "       NOTA_ENTRADA.DATA_ENTRADA,",
            "       NOTA_ENTRADA.TOTAL_PRODUTOS,",
            "       NOTA_ENTRADA.VALOR_TOTAL,",
            "       NOTA_ENTRADA.FRETE,",
            "       NOTA_ENTRADA.DESCONTOS,",
            "       NOTA_ENTRADA.DESPESAS_ACESSORIAS,",
            "       NOTA_ENTRADA.USO_INTERNO,",
            "       NOTA_ENTRADA.SITUACAO,",
            "       NOTA_ENTRADA.SEQUENCIAL_LANCAMENTO,",
            "       NOTA_ENTRADA.OBSERVACOES OBSERVACAO_NOTA,",
            "       NOTA_ENTRADA.OBSERVACOES OBSERVACOES_CORPO,",
            "       NOTA_ENTRADA.ESPECIE_VOLUMES,",
            "       NOTA_ENTRADA.PESO_BRUTO,",
            "       NOTA_ENTRADA.PESO_LIQUIDO,",
            "       CLIENTE.CODIGO_CLIENTE,",
            "       CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,",
            "       CLIENTE.NOME_FANTAZIA,",
            "       CLIENTE.CGC CGC_CLIENTE,",
            "       DECODE(CLIENTE.UF,'EX',NULL,CLIENTE.INSCRICAO_ESTADUAL) IE_CLIENTE,",
            "       CLIENTE.ENDERECO ||' '|| CLIENTE.NUMERO ENDERECO_CLIENTE,",
            "       CLIENTE.BAIRRO BAIRRO_CLIENTE,",
            "       CLIENTE.CIDADE CIDADE_CLIENTE,",
            "       DECODE(CLIENTE.UF,'EX',NULL,CLIENTE.CEP) CEP_CLIENTE,",
            "       CLIENTE.FONE FONE_CLIENTE,",
            "       CLIENTE.FAX FAX_CLIENTE,",
            "       DECODE(CLIENTE.UF,'EX',NULL,CLIENTE.UF) UF_CLIENTE,",
            "       CLIENTE.TIPO_PESSOA,",
            "       DECODE(TRANSPORTADORA.RAZAO_SOCIAL,NULL,'O Mesmo',TRANSPORTADORA.RAZAO_SOCIAL) "
            "RAZAO_SOCIAL_TRANSPORTADORA,",
            "       TRANSPORTADORA.CGC CGC_TRANSPORTADORA,",
            "       TRANSPORTADORA.INSCRICAO_ESTADUAL IE_TRANSPORTADORA,",
            "       TRANSPORTADORA.ENDERECO ||' '|| TRANSPORTADORA.NUMERO ENDERECO_TRANSPORTADORA,",
            "       TRANSPORTADORA.BAIRRO BAIRRO_TRANSPORTADORA,",
            "       TRANSPORTADORA.CIDADE CIDADE_TRANSPORTADORA,",
            "       TRANSPORTADORA.UF UF_TRANSPORTADORA,",
            "       '2' TIPO_FRETE,",
            "       (SELECT SUM(QUANTIDADE_UND) FROM KORVA_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = "
            "NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) QUANTIDADE_VOLUMES,",
            "       KORVA_MAT.F_NATUREZA_OPERACAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) CODIGO_NATUREZA_OPERACAO,",
            "       NATUREZA_OPERACAO.NOME DESCRICAO_NATUREZA_OPERACAO,",
            "       KORVA_MAT.F_BASE_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) BASE_ICMS,",
            "       KORVA_MAT.F_VALOR_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_ICMS,",
            "       KORVA_MAT.F_VALOR_IPI(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) VALOR_IPI,",
            "       KORVA_MAT.F_ALIQUOTA_ICMS(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA) ALIQUOTA_ICMS",
            "  FROM KORVA_MAT.NOTA_ENTRADA,",
            "       KORVA_FIN.CLIENTE,",
            "       KORVA_MAT.NATUREZA_OPERACAO,",
            "       KORVA_VEN.TRANSPORTADORA",
            " WHERE CLIENTE.CODIGO_CLIENTE =  :CODIGO_CLIENTE",
            "   AND NATUREZA_OPERACAO.CODIGO_NATUREZA_OPERACAO(+) = "
            "KORVA_MAT.NATUREZA_DEVOLUCAO(NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA)",
            "   AND NOTA_ENTRADA.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ",
            "   AND ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA = TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA) OR ",
            "         ( (NOTA_ENTRADA.SEQUENCIAL_TRANSPORTADORA IS NULL) and (TRANSPORTADORA.SEQUENCIAL_TRANSPORTADORA "
            "= :TRANSPORTADORA) ) ",
            "       ) "};
}

// The item query of the family, the fiscal classification through the product.
std::vector<std::string> ConsultaItens() {
    auto l = TrocaLinha(ConsultaItensNota(kTag), "C.CODIGO_NCM,", {"C.CODIGO_NCM,", "       C.CODIGO_CLASSIFICACAO,"});
    l = TrocaLinha(std::move(l), "KORVA_MAT.MATERIAL M,", {"KORVA_MAT.MATERIAL M,", "       KORVA_VEN.PRODUTO P, "});
    return TrocaLinha(std::move(l), "AND C.ID_CLASSIFICACAO_FISCAL (+) = M.ID_CLASSIFICACAO_FISCAL ",
                      {"   AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL",
                       "   AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL "});
}

// The stored lines of the observation, whole, from the line after the items (the counter), one each.
void ObservacoesCorpo(ContextoBloco& contexto, const BlocoNota& bloco) {
    int linha = contexto.Contador;
    for (const std::string& parte : LinhasGuardadas(contexto.Nota.FieldByName("OBSERVACOES_CORPO")->AsString()))
        contexto.Report.IMP(linha++, bloco.Coluna, parte, kCorPadrao);
}

// Where a form puts each cell; the steps and queries are the same.
struct Formulario {
    const char* Rotina;
    int Linhas, Colunas;
    TTamanhoLPP Lpp;
    TFonteTamanho Fonte;
    int PrimeiroItem, Limite, ColunaObservacao;
    std::vector<C> Cabecalho, Item, Rodape;
};

LayoutNotaEntrada MontaLayout(const Formulario& f) {
    LayoutNotaEntrada l{
        .Rotina = f.Rotina,
        .Linhas = f.Linhas,
        .Colunas = f.Colunas,
        .Lpp = f.Lpp,
        .Fonte = f.Fonte,
        .Gerenciador = true,
        .Tag = kTag,
        .ParametroChave = "SEQUENCIAL_NOTA_ENTRADA",
        .Consultas = {{.Nome = kNota,
                       .Linhas = ConsultaCabecalho(),
                       .Contexto = {{"CODIGO_CLIENTE", "codigo_cliente"},
                                    {"TRANSPORTADORA", "sequencial_transportadora"}}},
                      {.Nome = kItens, .Linhas = ConsultaItens(), .AntesDeAbrir = false}},
        .Blocos = {},
        .Preview = true,
    };
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas, .Celulas = f.Cabecalho});
    l.Blocos.push_back({.Tipo = TipoBloco::Linhas,
                        .Celulas = f.Item,
                        .Consulta = kItens,
                        .Inicio = f.PrimeiroItem,
                        .Avanco = AvancoContador::Depois,
                        .ContaArea = true});
    l.Blocos.push_back({.Tipo = TipoBloco::VerificaArea, .Limite = f.Limite});
    l.Blocos.push_back({.Tipo = TipoBloco::Rotina, .Coluna = f.ColunaObservacao, .Rotina = &ObservacoesCorpo});
    l.Blocos.push_back({.Tipo = TipoBloco::Celulas, .Celulas = f.Rodape});
    return l;
}

std::vector<C> Item(const int (&colunas)[9], int estilo) {
    return {
        C{.Coluna = colunas[0], .Campo = "CODIGO_MATERIAL", .Estilo = estilo, .Completa = 5},
        C{.Coluna = colunas[1], .Campo = "DESCRICAO", .Primeiros = 28, .Estilo = estilo},
        C{.Coluna = colunas[2], .Campo = "CODIGO_CLASSIFICACAO", .Primeiros = 4, .Estilo = estilo},
        C{.Coluna = colunas[3], .Campo = "CODIGO_SITUACAO_TRIBUTARIA", .Estilo = estilo},
        C{.Coluna = colunas[4], .Campo = "UNIDADE_ENTRADA", .Estilo = estilo},
        C{.Coluna = colunas[5],
          .Campo = "QUANTIDADE_UND",
          .Mascara = "#,##0.00",
          .SoPositivo = true,
          .Estilo = estilo,
          .Completa = 10},
        C{.Coluna = colunas[6],
          .Campo = "VALOR_UNITARIO",
          .Mascara = kMascaraValor,
          .SoPositivo = true,
          .Estilo = estilo,
          .Completa = 7},
        C{.Coluna = colunas[7],
          .Campo = "VALOR_TOTAL",
          .Mascara = kMascaraValor,
          .SoPositivo = true,
          .Estilo = estilo,
          .Completa = 10},
        C{.Coluna = colunas[8], .Campo = "ALIQUOTA_ICMS", .Mascara = "#0", .SoPositivo = true, .Estilo = estilo},
    };
}

const Formulario kZenthari{
    .Rotina = "ImprimeNotaEntradaZenthari",
    .Linhas = 72,
    .Colunas = 83,
    .Lpp = Seis,
    .Fonte = S10cpp,
    .PrimeiroItem = 25,
    .Limite = 11,
    .ColunaObservacao = 8,
    .Cabecalho =
        {
            C{.Linha = 6, .Coluna = 61, .Literal = "XX"},
            C{.Linha = 6, .Coluna = 70, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
            C{.Linha = 11, .Coluna = 2, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40, .Estilo = 64},
            C{.Linha = 11, .Coluna = 28, .Campo = "CODIGO_NATUREZA_OPERACAO", .Estilo = 128},
            C{.Linha = 14, .Coluna = 2, .Campo = "RAZAO_SOCIAL_CLIENTE", .Primeiros = 94, .Estilo = 64},
            C{.Linha = 14, .Coluna = 53, .Campo = "CGC_CLIENTE", .Documento = true},
            C{.Linha = 14, .Coluna = 73, .Campo = "DATA_EMISSAO"},
            C{.Linha = 16, .Coluna = 2, .Campo = "ENDERECO_CLIENTE", .Primeiros = 77, .Estilo = 64},
            C{.Linha = 16, .Coluna = 62, .Campo = "CEP_CLIENTE"},
            C{.Linha = 16, .Coluna = 73, .Campo = "DATA_ENTRADA"},
            C{.Linha = 18, .Coluna = 2, .Campo = "CIDADE_CLIENTE"},
            C{.Linha = 18, .Coluna = 38, .Campo = "FONE_CLIENTE", .Estilo = 64},
            C{.Linha = 18, .Coluna = 49, .Campo = "UF_CLIENTE"},
            C{.Linha = 18, .Coluna = 53, .Campo = "IE_CLIENTE"},
        },
    .Item = Item({2, 8, 36, 40, 44, 46, 57, 65, 76}, 32),
    .Rodape =
        {
            C{.Linha = 47, .Coluna = 3, .Campo = "BASE_ICMS", .Mascara = kMascaraValor},
            C{.Linha = 47, .Coluna = 20, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
            C{.Linha = 47, .Coluna = 70, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 49, .Coluna = 3, .Campo = "FRETE", .Mascara = kMascaraValor},
            C{.Linha = 49, .Coluna = 36, .Literal = "0,00"},
            C{.Linha = 49, .Coluna = 50, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
            C{.Linha = 49, .Coluna = 70, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 52, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
            C{.Linha = 52, .Coluna = 50, .Campo = "TIPO_FRETE"},
            C{.Linha = 52, .Coluna = 65, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
            C{.Linha = 54, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
            C{.Linha = 54, .Coluna = 44, .Campo = "CIDADE_TRANSPORTADORA"},
            C{.Linha = 54, .Coluna = 62, .Campo = "UF_TRANSPORTADORA"},
            C{.Linha = 54, .Coluna = 66, .Campo = "IE_TRANSPORTADORA"},
            C{.Linha = 56, .Coluna = 6, .Campo = "QUANTIDADE_VOLUMES"},
            C{.Linha = 56, .Coluna = 19, .Campo = "ESPECIE_VOLUMES"},
            C{.Linha = 56, .Coluna = 56, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 56, .Coluna = 70, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 69, .Coluna = 71, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota, .Estilo = 8},
        },
};

// Trundale's form: no styles, the client's texts whole, its district, no "0,00" at line 63. Its unit prints
// at column 97, left of the quantity's field that begins at 100.
const Formulario kTrundale{
    .Rotina = "ImprimeNotaEntradaTrundale",
    .Linhas = 96,
    .Colunas = 175,
    .Lpp = Oito,
    .Fonte = S20cpp,
    .PrimeiroItem = 32,
    .Limite = 20,
    .ColunaObservacao = 2,
    .Cabecalho =
        {
            C{.Linha = 4, .Coluna = 125, .Literal = "XX"},
            C{.Linha = 4, .Coluna = 155, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota},
            C{.Linha = 11, .Coluna = 2, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
            C{.Linha = 11, .Coluna = 62, .Campo = "CODIGO_NATUREZA_OPERACAO"},
            C{.Linha = 15, .Coluna = 2, .Campo = "RAZAO_SOCIAL_CLIENTE"},
            C{.Linha = 15, .Coluna = 110, .Campo = "CGC_CLIENTE", .Documento = true},
            C{.Linha = 15, .Coluna = 151, .Campo = "DATA_EMISSAO"},
            C{.Linha = 17, .Coluna = 2, .Campo = "ENDERECO_CLIENTE"},
            C{.Linha = 17, .Coluna = 90, .Campo = "BAIRRO_CLIENTE"},
            C{.Linha = 17, .Coluna = 130, .Campo = "CEP_CLIENTE"},
            C{.Linha = 17, .Coluna = 151, .Campo = "DATA_ENTRADA"},
            C{.Linha = 20, .Coluna = 2, .Campo = "CIDADE_CLIENTE"},
            C{.Linha = 20, .Coluna = 75, .Campo = "FONE_CLIENTE"},
            C{.Linha = 20, .Coluna = 103, .Campo = "UF_CLIENTE"},
            C{.Linha = 20, .Coluna = 115, .Campo = "IE_CLIENTE"},
        },
    .Item = Item({1, 11, 87, 93, 97, 100, 122, 145, 160}, -1),
    .Rodape =
        {
            C{.Linha = 60, .Coluna = 3, .Campo = "BASE_ICMS", .Mascara = kMascaraValor},
            C{.Linha = 60, .Coluna = 40, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
            C{.Linha = 60, .Coluna = 145, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 63, .Coluna = 3, .Campo = "FRETE", .Mascara = kMascaraValor},
            C{.Linha = 63, .Coluna = 110, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
            C{.Linha = 63, .Coluna = 145, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 67, .Coluna = 2, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
            C{.Linha = 67, .Coluna = 89, .Campo = "TIPO_FRETE"},
            C{.Linha = 67, .Coluna = 135, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
            C{.Linha = 69, .Coluna = 2, .Campo = "ENDERECO_TRANSPORTADORA"},
            C{.Linha = 69, .Coluna = 75, .Campo = "CIDADE_TRANSPORTADORA"},
            C{.Linha = 69, .Coluna = 124, .Campo = "UF_TRANSPORTADORA"},
            C{.Linha = 69, .Coluna = 135, .Campo = "IE_TRANSPORTADORA"},
            C{.Linha = 72, .Coluna = 6, .Campo = "QUANTIDADE_VOLUMES"},
            C{.Linha = 72, .Coluna = 30, .Campo = "ESPECIE_VOLUMES"},
            C{.Linha = 72, .Coluna = 128, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 72, .Coluna = 150, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
            C{.Linha = 90, .Coluna = 151, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota},
        },
};

}  // namespace

const LayoutNotaEntrada& LayoutNotaEntradaTrundale() {
    static const LayoutNotaEntrada kLayout = MontaLayout(kTrundale);
    return kLayout;
}

void ImprimeNotaEntradaTrundale(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaTrundale(), dados);
}

const LayoutNotaEntrada& LayoutNotaEntradaZenthari() {
    static const LayoutNotaEntrada kLayout = MontaLayout(kZenthari);
    return kLayout;
}

void ImprimeNotaEntradaZenthari(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados) {
    ImprimeLayoutNotaEntrada(owner, report, key, LayoutNotaEntradaZenthari(), dados);
}
