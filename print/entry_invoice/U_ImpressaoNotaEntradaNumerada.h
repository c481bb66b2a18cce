#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;

// The numbering family's frame: the invoice first takes its number (AtribuiNumeroNotaEntrada), then its
// items run over as many pages as they need, the running item total carried from page to page ("A
// TRANSPORTAR" at the foot of a full page, "DE TRANSPORTE" at the head of the next), each full page's
// footer covered by a fill block. A layout is a table of this frame.

// What a cell prints.
enum class ValorNumerado {
    Campo,           // the column of the row (Campo), or the fixed text when Campo is nullptr
    Numero,          // the invoice number in its printed form
    CodigoRazao,     // CODIGO_CLIENTE, "- " and RAZAO_SOCIAL_CLIENTE
    Documento,       // CNPJ_PROPRIEDADE when the header has it and it is not empty, else CGC_CLIENTE
    CepContinuacao,  // CEP_CLIENTE as characters 1-5, "-", 6-8
    Transporte,      // the fixed text followed by the running total in the mask
    PostoFiscal,     // the fixed text followed by the plant's tax-post code (KORVA_POSTO_FISCAL)
};

// On which pages a header cell prints.
enum class PaginaCelula { Todas, Primeira, Continuacao };

struct CelulaNumerada {
    int Linha = 0;
    int Coluna = 1;
    const char* Campo = nullptr;
    const char* Literal = "";
    ValorNumerado Valor = ValorNumerado::Campo;
    const char* Mascara = nullptr;      // FormatFloat mask over the value as a number
    const char* MascaraNulo = nullptr;  // for a null value: this mask over zero (else Mascara over zero)
    int De = 0, Quantos = 0;            // only characters De .. De + Quantos - 1
    bool Apara = false;                 // leading and trailing blanks removed
    bool OcultaNull = false;            // not printed when the value reads "null" (a property without it)
    int Direita = 0;                    // AlinhaDireita in this width
    PaginaCelula Pagina = PaginaCelula::Todas;
};

struct LayoutNumerado {
    const char* Rotina;
    int Linhas, Colunas;
    TTamanhoLPP Lpp;
    TFonteTamanho Fonte;
    std::optional<bool> Gerenciador;  // empty keeps the host's setting
    bool SetupAoAbrir = false;        // the printer set-up right after ABRIR; cancelled, nothing more runs
    const char* Tag = "";             // the numbering's program-number tag
    // The rural-property query, bound to the context's property; empty for a layout without one.
    std::vector<std::string> ConsultaPropriedade{};
    // The header query, with or without the property row's address block.
    std::vector<std::string> (*ConsultaCabecalho)(bool propriedade) = nullptr;
    const char* ParametroChave = "SEQUENCIAL_NOTA_ENTRADA";
    // Header parameters bound to number fields of the host's open invoice row.
    std::vector<std::pair<const char*, const char*>> Contexto{};
    // Header parameters bound as texts to columns of the property row, when it holds one.
    std::vector<std::pair<const char*, const char*>> EnderecoPropriedade{};
    std::vector<std::string> ConsultaItens{};   // bound to the header's key and its UF_CLIENTE
    int ItensPorPagina = 0;                     // the page count's divisor
    int LinhaInicial = 0;                       // the line counter before the first item
    int LinhaContinuacao = 0;                   // ... after a page break
    int PaginaCheia = 0;                        // a page is full at this many items, less the brought-forward mark
    CelulaNumerada DeTransporte, ATransportar;  // their columns, texts and masks; the line is the counter
    std::vector<CelulaNumerada> Cabecalho, Item, Rodape, Preenchimento;
    // The observation's stored lines, whole, at (ObservacaoLinha + page count + i, ObservacaoColuna) before
    // the footer; 0 prints none.
    int ObservacaoLinha = 0, ObservacaoColuna = 0;
};

// Prints the invoice of `key` in the layout: rural property and header queries, page and ABRIR (with the
// set-up right after it where the layout says so: cancelled, the report is discarded and the silent abort
// follows), the numbering, the items over their pages, the footer, FECHAR. A header query without a row
// closes an empty report and numbers nothing. A failure after ABRIR discards the report, so nothing of it
// prints and the next print through the component works. `dados` is the host's open invoice.
void ImprimeNotaEntradaNumerada(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados,
                                const LayoutNumerado& layout);
