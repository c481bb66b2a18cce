/*
 * Prints the Pontavel invoice with its own paging code, because the form has separate areas for
 * products and services that can each overflow. The entry routine opens the queries, counts both
 * item lists and drives ImpressaoPontavel, whose counters, rows and running totals decide when a
 * page ends. Pages before the last get carried totals and asterisks in the total boxes; the last
 * page gets the observations, the real totals and the carrier data. The last product and the last
 * service are held back where needed so that both land on that final page. The invoice is marked
 * as printed once its content has been sent to the report, and a failure before closing discards
 * the report.
 */
#include "print/entry_invoice/U_Impressao_Nota_Entrada_Pontavel.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/kit/query.h"
#include "platform/db/query.h"
#include "platform/rtl/component.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "print/entry_invoice/U_ImpressaoNotaEntrada.h"

namespace {

using C = CelulaNota;

// Goes to the shared header query and to MarcaNotaImpressa. The SQL texts below repeat it by hand,
// so they have to be changed along with it.
constexpr const char* kTag = "/*PRG #8153*/";
constexpr const char* kChave = "SEQUENCIAL_NOTA_ENTRADA";
constexpr const char* kMascaraTransporte = "##,###,##0.00";
constexpr const char* kMascaraQtde = "#,##0.00";

// First rows of the two areas. Ten product lines fill rows 26 to 35 and leave row 36 for the
// carried total; thirteen service lines fill rows 42 to 54 and leave row 55.
constexpr int kLinhaProdutos = 26;
constexpr int kLinhaServicos = 42;
// Lines per page, counting the line that brings a total over from the previous page. With such a
// line a page takes 9 products or 12 services.
constexpr int kCapacidadeProdutos = 10;
constexpr int kCapacidadeServicos = 13;

// One text serves both lists so that their columns stay alike. Services take the material's name,
// while products prefer the item's own DETALHES and fall back to the name when it is null. The
// type filter splits the items: 'S' goes to services, 'P' and 'M' to products, and a material of
// another type appears in neither list. The outer joins keep items whose material has no sales
// product or fiscal class.
std::vector<std::string> ConsultaItens(bool servicos) {
    return {
        "SELECT /*PRG #8153*/ I.QUANTIDADE_UND,",
        "       I.UNIDADE_ENTRADA,",
        "       I.VALOR_UNITARIO_ITEM VALOR_UNITARIO,",
        "       I.VALOR_TOTAL,",
        "       M.CODIGO_MATERIAL,",
        "       M.TIPO_MATERIAL,",
        servicos ? "       M.NOME DESCRICAO," : "       DECODE(I.DETALHES,NULL,M.NOME,I.DETALHES) DESCRICAO,",
        "       C.CODIGO_NCM,",
        "       C.CODIGO_CLASSIFICACAO,",
        "       I.CODIGO_SITUACAO_TRIBUTARIA,",
        "       0 DESCONTO,",
        "       I.ICMS ALIQUOTA_ICMS",
        "  FROM KORVA_MAT.ITEM_ENTRADA I,",
        "       KORVA_MAT.MATERIAL M,",
        "       KORVA_VEN.PRODUTO P, ",
        "       KORVA_FIS.CLASSIFICACAO_FISCAL C ",
        " WHERE M.CODIGO_MATERIAL             = I.CODIGO_MATERIAL",
        "   AND I.SEQUENCIAL_NOTA_ENTRADA     = :SEQUENCIAL_NOTA_ENTRADA",
        "   AND P.CODIGO_MATERIAL(+)          = M.CODIGO_MATERIAL",
        "   AND C.ID_CLASSIFICACAO_FISCAL(+)  = P.ID_CLASSIFICACAO_FISCAL ",
        servicos ? "   AND M.TIPO_MATERIAL               = 'S' " : "   AND M.TIPO_MATERIAL               IN ('P','M') ",
        " ORDER BY M.NOME"};
}

// Uses the same 'S' filter as the service list, so the total covers the same items. It is read
// from the database for the last page, apart from the running TotalServicos used between pages.
const std::vector<std::string> kTotalServico = {"SELECT /*PRG #8153*/ SUM(I.VALOR_TOTAL) TOTAL_SERVICO",
                                                "  FROM KORVA_MAT.ITEM_ENTRADA I,",
                                                "       KORVA_MAT.MATERIAL M",
                                                " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                                                "   AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL",
                                                "   AND M.TIPO_MATERIAL = 'S' "};
// NVL sits inside the SUM, so it covers null amounts in rows that exist; when no row matches, the
// query still returns one row, with a null sum.
const std::vector<std::string> kValorIss = {
    "SELECT /*PRG #8153*/ SUM(NVL(T.IMPOSTO_CREDITADO,0)) VALOR_ISS ", "  FROM KORVA_MAT.TRIBUTACAO_ENTRADA T ",
    " WHERE T.CODIGO_TIPO_IMPOSTO = 11 ", "   AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "};

// Printed again at the top of each new page, so it may use fields of the invoice header only.
const std::vector<C> kCabecalho = {
    C{.Linha = 3, .Coluna = 86, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota},
    C{.Linha = 4, .Coluna = 74, .Literal = "XX"},
    C{.Linha = 11, .Coluna = 1, .Campo = "DESCRICAO_NATUREZA_OPERACAO", .Primeiros = 40},
    C{.Linha = 11, .Coluna = 33, .Campo = "CODIGO_NATUREZA_OPERACAO"},
    C{.Linha = 14, .Coluna = 2, .Campo = "RAZAO_SOCIAL_FORNECEDOR"},
    C{.Linha = 14, .Coluna = 63, .Campo = "CGC_FORNECEDOR", .Documento = true},
    C{.Linha = 14, .Coluna = 86, .Campo = "DATA_EMISSAO"},
    C{.Linha = 16, .Coluna = 2, .Campo = "ENDERECO_FORNECEDOR"},
    C{.Linha = 16, .Coluna = 49, .Campo = "BAIRRO_FORNECEDOR"},
    C{.Linha = 16, .Coluna = 73, .Campo = "CEP_FORNECEDOR"},
    C{.Linha = 16, .Coluna = 86, .Campo = "DATA_ENTRADA"},
    C{.Linha = 18, .Coluna = 2, .Campo = "CIDADE_FORNECEDOR"},
    C{.Linha = 18, .Coluna = 45, .Campo = "FONE_FORNECEDOR"},
    C{.Linha = 18, .Coluna = 59, .Campo = "UF_FORNECEDOR"},
    C{.Linha = 18, .Coluna = 63, .Campo = "IE_FORNECEDOR"},
};

// These cells give no row of their own: the current product row is passed as the base, and the
// same list is reused for one line after another.
const std::vector<C> kProduto = {
    C{.Coluna = 1, .Campo = "CODIGO_MATERIAL", .Completa = 5},
    C{.Coluna = 11, .Campo = "DESCRICAO", .Primeiros = 28},
    C{.Coluna = 57, .Campo = "CODIGO_SITUACAO_TRIBUTARIA"},
    C{.Coluna = 62, .Campo = "UNIDADE_ENTRADA"},
    C{.Coluna = 65, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQtde, .SoPositivo = true, .Completa = 7},
    C{.Coluna = 74, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .SoPositivo = true, .Completa = 7},
    C{.Coluna = 84, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .SoPositivo = true, .Completa = 10},
    C{.Coluna = 95, .Campo = "ALIQUOTA_ICMS", .Mascara = "#0", .SoPositivo = true},
};

const std::vector<C> kServico = {
    C{.Coluna = 5, .Campo = "DESCRICAO", .Primeiros = 28},
    C{.Coluna = 50, .Campo = "QUANTIDADE_UND", .Mascara = kMascaraQtde, .SoPositivo = true, .Completa = 7},
    C{.Coluna = 65, .Campo = "VALOR_UNITARIO", .Mascara = kMascaraValor, .SoPositivo = true, .Completa = 7},
    C{.Coluna = 74, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .SoPositivo = true, .Completa = 10},
};

// The total boxes of every page but the last.
const std::vector<C> kAsteriscos = {
    C{.Linha = 58, .Coluna = 8, .Literal = "******"},
    C{.Linha = 58, .Coluna = 24, .Literal = "******"},
    C{.Linha = 58, .Coluna = 50, .Literal = "******"},
    C{.Linha = 58, .Coluna = 70, .Literal = "******"},
    C{.Linha = 58, .Coluna = 82, .Literal = "******"},
    C{.Linha = 60, .Coluna = 8, .Literal = "******"},
    C{.Linha = 60, .Coluna = 24, .Literal = "******"},
    C{.Linha = 60, .Coluna = 50, .Literal = "******"},
    C{.Linha = 60, .Coluna = 70, .Literal = "******"},
    C{.Linha = 60, .Coluna = 82, .Literal = "******"},
    C{.Linha = 63, .Coluna = 4, .Literal = "****************"},
    C{.Linha = 63, .Coluna = 56, .Literal = "*"},
    C{.Linha = 63, .Coluna = 60, .Literal = "********"},
    C{.Linha = 63, .Coluna = 75, .Literal = "********"},
    C{.Linha = 65, .Coluna = 4, .Literal = "****************"},
    C{.Linha = 65, .Coluna = 48, .Literal = "****************"},
    C{.Linha = 65, .Coluna = 70, .Literal = "**"},
    C{.Linha = 65, .Coluna = 75, .Literal = "*********"},
    C{.Linha = 67, .Coluna = 10, .Literal = "***"},
    C{.Linha = 67, .Coluna = 20, .Literal = "*****"},
    C{.Linha = 67, .Coluna = 72, .Literal = "*******"},
    C{.Linha = 67, .Coluna = 85, .Literal = "*******"},
};
// Kept apart from the other asterisks because they are printed just for invoices with services.
// They sit on the two rows that kServicosUltima fills on the last page.
const std::vector<C> kAsteriscosServicos = {C{.Linha = 48, .Coluna = 86, .Literal = "******"},
                                            C{.Linha = 53, .Coluna = 86, .Literal = "******"}};

// The order is fixed: the entry routine prints the first cell from the ISS query and the second
// from the service total query, picking them by index.
const std::vector<C> kServicosUltima = {
    C{.Linha = 48, .Coluna = 84, .Campo = "VALOR_ISS", .Mascara = kMascaraValor, .Completa = 10},
    C{.Linha = 53, .Coluna = 84, .Campo = "TOTAL_SERVICO", .Mascara = kMascaraValor, .Completa = 10},
};

// Boxes of the last page, on the rows that carry asterisks on earlier pages. Row 84 repeats the
// invoice number here, since PaginaItens writes it there only when it breaks a page.
const std::vector<C> kUltima = {
    C{.Linha = 58, .Coluna = 8, .Campo = "BASE_CALCULO_ICMS", .Mascara = kMascaraValor},
    C{.Linha = 58, .Coluna = 24, .Campo = "VALOR_ICMS", .Mascara = kMascaraValor},
    C{.Linha = 58, .Coluna = 50, .Literal = "0,00"},
    C{.Linha = 58, .Coluna = 70, .Literal = "0,00"},
    C{.Linha = 58, .Coluna = 82, .Campo = "TOTAL_PRODUTOS", .Mascara = kMascaraValor, .Direita = 10},
    C{.Linha = 60, .Coluna = 8, .Campo = "FRETE", .Mascara = kMascaraValor},
    C{.Linha = 60, .Coluna = 24, .Literal = "0,00"},
    C{.Linha = 60, .Coluna = 70, .Campo = "VALOR_IPI", .Mascara = kMascaraValor},
    C{.Linha = 60, .Coluna = 82, .Campo = "VALOR_TOTAL", .Mascara = kMascaraValor, .Direita = 10},
    C{.Linha = 63, .Coluna = 4, .Campo = "RAZAO_SOCIAL_TRANSPORTADORA"},
    C{.Linha = 63, .Coluna = 56, .Campo = "TIPO_FRETE"},
    C{.Linha = 63, .Coluna = 75, .Campo = "CGC_TRANSPORTADORA", .Documento = true},
    C{.Linha = 65, .Coluna = 4, .Campo = "ENDERECO_TRANSPORTADORA"},
    C{.Linha = 65, .Coluna = 48, .Campo = "CIDADE_TRANSPORTADORA"},
    C{.Linha = 65, .Coluna = 70, .Campo = "UF_TRANSPORTADORA"},
    C{.Linha = 65, .Coluna = 75, .Campo = "IE_TRANSPORTADORA"},
    C{.Linha = 67, .Coluna = 10, .Campo = "QUANTIDADE_VOLUMES"},
    C{.Linha = 67, .Coluna = 20, .Campo = "ESPECIE_VOLUMES"},
    C{.Linha = 67, .Coluna = 72, .Campo = "PESO_BRUTO", .Mascara = kMascaraValor, .Direita = 10},
    C{.Linha = 67, .Coluna = 85, .Campo = "PESO_LIQUIDO", .Mascara = kMascaraValor, .Direita = 10},
    C{.Linha = 84, .Coluna = 87, .Campo = "NOTA_ENTRADA", .Mascara = kMascaraNota},
};

// The three kinds of query opened here all bind the same key parameter, so an SQL text passed in
// must contain :SEQUENCIAL_NOTA_ENTRADA. The result is already open and belongs to the caller.
std::unique_ptr<TQuery> Abre(const std::vector<std::string>& linhas, TComponent* owner, double chave) {
    auto q = kit::CallQuery(linhas, owner);
    q->ParamByName(kChave)->SetAsFloat(chave);
    q->Open();
    return q;
}

int ContaLinhas(TQuery& q) {
    int n = 0;
    // Counts by walking the whole result, because the paging has to know in advance how many items
    // remain. The second First is essential: without it printing would start past the end.
    for (q.First(); !q.Eof(); q.Next()) ++n;
    q.First();
    return n;
}

// The state of one print run: what the routine and its page step share.
struct ImpressaoPontavel {
    // The references are not owned; the entry routine keeps the queries alive for as long as this
    // object. It also fills these four by position, so their order matters.
    TRDprint& Report;
    TQuery& Nota;
    TQuery& Produtos;
    TQuery& Servicos;
    double Numero = 0;
    bool TemServicos = false;
    // These must match the rows still unread in the two queries, and therefore go down together
    // with each Next.
    int ProdutosRestantes = 0, ServicosRestantes = 0;
    int LinhaProduto = kLinhaProdutos, LinhaServico = kLinhaServicos;
    int ProdutosNaPagina = 0, ServicosNaPagina = 0;
    // Running totals over the whole invoice. They are not reset at a page break, so a carried
    // figure includes all earlier pages.
    double TotalProdutos = 0, TotalServicos = 0;
    bool MaisImprimir = false;

    // Fixed cells use base 0 and their own row; item cells get the current row through base.
    void Celulas(const std::vector<C>& celulas, TQuery& q, int base = 0) {
        for (const auto& c : celulas) ImprimeCampoNota(Report, c, q, base + c.Linha);
    }

    void Cabecalho() { Celulas(kCabecalho, Nota); }

    // Resets what belongs to one page. The remaining counts and the totals are left alone because
    // they span pages.
    void IniciaAreas() {
        LinhaProduto = kLinhaProdutos;
        LinhaServico = kLinhaServicos;
        ProdutosNaPagina = 0;
        ServicosNaPagina = 0;
    }

    // The last product waits while more services are left than a page holds beside it.
    bool ProdutoEspera() const { return ProdutosRestantes == 1 && ServicosRestantes > kCapacidadeServicos - 1; }

    // The value and the cells are read before Next moves the query to another item. Row, page
    // count and remaining count then advance together.
    void ImprimeProduto() {
        TotalProdutos += Produtos.FieldByName("VALOR_TOTAL")->AsFloat();
        Celulas(kProduto, Produtos, LinhaProduto);
        Produtos.Next();
        ++LinhaProduto;
        ++ProdutosNaPagina;
        --ProdutosRestantes;
    }

    void Transporte(int linha, int coluna, const char* texto, const char* mascara, double total) {
        // A total of zero or less prints nothing. PaginaItens tests the same condition before it
        // reserves a line for the carried total.
        if (total > 0) Report.IMP(linha, coluna, texto + FormatFloat(mascara, total), kCorPadrao);
    }

    // The page step: the service area once the product area is done (products exhausted, the area full,
    // or the last product waiting for the page of the last services), then the page break when items are left.
    void PaginaItens() {
        // With 10 products and 20 services, the ninth product leaves one that has to wait, so the
        // step goes on early: 13 services print and the page breaks. The next page takes the last
        // product and the remaining 7 services.
        if (ProdutosRestantes > 0 && ProdutosNaPagina < kCapacidadeProdutos && !ProdutoEspera()) return;
        while (ServicosRestantes > 0 && ServicosNaPagina < kCapacidadeServicos) {
            // The last service waits for the page that carries the last product.
            if (ProdutosRestantes > 0 && ServicosRestantes == 1) break;
            TotalServicos += Servicos.FieldByName("VALOR_TOTAL")->AsFloat();
            Celulas(kServico, Servicos, LinhaServico);
            Servicos.Next();
            ++LinhaServico;
            ++ServicosNaPagina;
            --ServicosRestantes;
        }
        MaisImprimir = ProdutosRestantes > 0 || ServicosRestantes > 0;
        if (!MaisImprimir) return;

        // Must run before IniciaAreas: both rows still point just below the last printed line,
        // which is where the carried total belongs.
        Transporte(LinhaProduto, 28, "A TRANSPORTAR....    ", kMascaraTransporte, TotalProdutos);
        Transporte(LinhaServico, 28, "A TRANSPORTAR....    ", kMascaraTransporte, TotalServicos);
        // The cells are literals, so the header query is passed only to satisfy the parameter.
        Celulas(kAsteriscos, Nota);
        if (TemServicos) Celulas(kAsteriscosServicos, Nota);
        // The plain number, its last 6 characters when longer.
        const std::string numero = FloatToStr(Numero);
        // Copy counts from 1: for 1234567 the length is 7, the start is 2 and the result is
        // "234567".
        Report.IMP(84, 87, Length(numero) > 6 ? Copy(numero, Length(numero) - 5, 6) : numero, kCorPadrao);

        // Header and reset follow the new page in this order, and the carried lines come last
        // because IniciaAreas would otherwise wipe the rows they reserve.
        Report.NovaPagina();
        Cabecalho();
        IniciaAreas();
        MaisImprimir = false;
        if (TotalProdutos > 0) {
            Transporte(kLinhaProdutos, 2, "DE TRANSPORTE ..... ", kMascaraValor, TotalProdutos);
            // The carried total occupies the first row and counts as a product, leaving nine for
            // this page. The services below work the same way and keep twelve, the number
            // ProdutoEspera compares with.
            LinhaProduto = kLinhaProdutos + 1;
            ProdutosNaPagina = 1;
        }
        if (TotalServicos > 0) {
            Transporte(kLinhaServicos, 2, "DE TRANSPORTE ..... ", kMascaraValor, TotalServicos);
            LinhaServico = kLinhaServicos + 1;
            ServicosNaPagina = 1;
        }
    }

    void Observacao() {
        // Starts right below the last product line, with a carried line counted too: three lines
        // used means row 29, and none means row 26.
        int linha = kLinhaProdutos + ProdutosNaPagina;
        for (const std::string& parte : LinhasGuardadas(Nota.FieldByName("OBSERVACOES")->AsString()))
            Report.IMP(linha++, 2, parte, kCorPadrao);
    }
};

}  // namespace

void ImprimeNotaEntradaPontavel(TComponent* owner, TRDprint* report, double key) {
    // Opened before the report, so a failing query leaves no open report behind.
    auto nota = Abre(ConsultaCabecalhoNota(kTag, EmitenteNota::Fornecedor), owner, key);

    report->SetTamanhoQteLinhas(88);
    report->SetTamanhoQteColunas(166);
    report->SetTamanhoQteLPP(Oito);
    report->SetFonteTamanhoPadrao(S12cpp);
    report->SetUsaGerenciadorImpr(true);
    report->OpcoesPreview().SetPreview(true);
    // A failure between ABRIR and FECHAR discards the report: no partial invoice is previewed. Only a
    // report this call opened is its own to discard.
    bool aberto = report->ABRIR() != 0;
    vcl::ScopeExit descarta([&] {
        if (aberto) report->DESCARTAR();
    });

    // When the key finds no invoice, nothing is printed or marked, but the report is still opened
    // and closed.
    if (!nota->Eof()) {
        const double sequencial = nota->FieldByName(kChave)->AsFloat();
        auto produtos = Abre(ConsultaItens(false), owner, sequencial);
        auto servicos = Abre(ConsultaItens(true), owner, sequencial);
        ImpressaoPontavel p{*report, *nota, *produtos, *servicos};
        p.Numero = nota->FieldByName("NOTA_ENTRADA")->AsFloat();
        p.Cabecalho();
        // Both counts have to be ready before the loop, since the very first product may already
        // have to wait for the services.
        p.ProdutosRestantes = ContaLinhas(*produtos);
        p.ServicosRestantes = ContaLinhas(*servicos);
        // Remembered now because ServicosRestantes is zero by the time the last page is finished.
        p.TemServicos = p.ServicosRestantes > 0;
        p.IniciaAreas();
        // With 12 products and 3 services of positive value, page one takes 10 products and 2
        // services, holding the third because products remain. Page two opens with both carried
        // totals, then takes products 11 and 12, and the held service follows. An invoice without
        // items skips the loop and gets a single page.
        while (p.ProdutosRestantes > 0 || p.ServicosRestantes > 0) {
            if (p.ProdutosRestantes > 0 && !p.ProdutoEspera()) p.ImprimeProduto();
            p.PaginaItens();
        }
        p.Observacao();
        if (p.TemServicos) {
            auto iss = Abre(kValorIss, owner, sequencial);
            auto total = Abre(kTotalServico, owner, sequencial);
            p.Celulas({kServicosUltima[0]}, *iss);
            p.Celulas({kServicosUltima[1]}, *total);
        }
        p.Celulas(kUltima, *nota);
        // Runs while the guard is still armed: if marking throws, the report is discarded rather
        // than shown.
        MarcaNotaImpressa(owner, key, kTag);
    }
    // Disarms the guard first, so that a report handed to FECHAR is not discarded as well.
    aberto = false;
    report->FECHAR();
}
