#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/datetime.h"
#include "print/certificates_common/U_CelulasCertificado.h"

// The steps the compact certificate and guide layouts share, driven by each layout's tables: the page
// frame with its page break and continuation marker, item cells, footer cell tables, the observation
// blocks, the document texts and date, the edible check and the stamping of the document's batches.
// A layout is its tables plus, beside them, what only it does.

// Where a page break puts the continuation marker on the page it closes.
enum class LinhaMarcador {
    Corrente,            // the running line once the footer has run
    UltimaImpressa,      // the last body line printed
    UltimoItem,          // the line of the last item printed
    UltimoItemDaPagina,  // the line of the page's last item; the line below the body when the page holds none
};

// The page frame of a layout.
struct QuadroCompacto {
    bool Relatorio2 = false;  // prints on relatorio2 instead of relatorio1
    int PrimeiraLinha = 0;    // the first body line of every page; a page break returns the running line here
    int LinhasPagina = 0;     // N: the page is full when the lines used reach it
    int LimiteItem = 0;       // the lines used that fill the page before an item; 0: N
    std::string Marcador = "CONTINUA...";  // "": pages break without a marker
    int ColunaMarcador = 0;
    LinhaMarcador MarcadorItens = LinhaMarcador::Corrente;       // breaks before an item
    LinhaMarcador MarcadorObservacao = LinhaMarcador::Corrente;  // breaks before an observation line
    int AvancoRodape = 0;         // lines the footer moves the running line before its cells
    bool RodapeRelativo = false;  // footer lines count from the running line after that advance
};

// A cell of an item's body line, printed on the running line.
struct CelulaItem {
    int Coluna = 0;
    std::string Campo{};    // the column of itens
    std::string Formato{};  // FormatFloat mask of a number; "" prints the text
    int Largura = 0;        // right-aligned in this many characters (AlinhaDireita, never cut); 0: as it is
    int Corte = 0;          // the text cut to this many characters first; 0: whole
    TFonteEstilo Estilo = S17cpi;
};

// How the main routine fixes the document's consignee, sender and shipper from the first row.
enum class TextosDocumento {
    Digitados,              // each the typed text when its trimmed text is not empty (untrimmed), else the column
    Colunas,                // each the first row's column, no typed text
    ConsignatarioDigitado,  // the consignee typed-or-column, sender and shipper the columns
    ConsignatarioAparado,   // the same with a typed consignee trimmed
};

// An observation source of the star-padded block.
enum class FonteObservacao { ObservacaoGeral, ObservacaoCorpo, ObservacaoPedido };

// Observation lines of a fixed width: the text in pieces of Largura characters, the last piece filled up
// with Preenchimento, then whole lines of it down to the block's area.
struct BlocoPreenchido {
    int Largura = 0;
    int Coluna = 0;
    std::string Preenchimento = "*";
    TFonteEstilo Estilo = S17cpi;
    bool Apara = false;  // each line trimmed and its line breaks made blanks (RemoveQuebraLinha)
};

// The star-padded observation block: its sources, each trimmed, joined by the separator, made one line
// (JuntaLinhas), "OBS: " in front when not empty.
struct BlocoEstrelas {
    std::vector<FonteObservacao> Fontes = {FonteObservacao::ObservacaoGeral, FonteObservacao::ObservacaoCorpo,
                                           FonteObservacao::ObservacaoPedido};
    std::string Separador{};
    int Largura = 0;
    int Coluna = 0;
};

// The running page of one print: its report component, item dataset and observation memo, reached
// through accessors at every use (the host's form may be the certificate form or the loose one), the
// frame, the running line and the page totals. What prints the page's body and breaks it.
class PaginaCompacta {
public:
    PaginaCompacta(std::function<TRDprint&()> relatorio, std::function<hostapi::FormDataset&()> itens,
                   std::function<hostapi::FormMemo&()> observacao, const QuadroCompacto& quadro);

    TRDprint& Relatorio() const { return FRelatorio(); }
    hostapi::FormDataset& Itens() const { return FItens(); }
    hostapi::FormMemo& Observacao() const { return FObservacao(); }
    const QuadroCompacto& Quadro() const { return FQuadro; }

    int Linha = 0;         // the running line
    int Deslocamento = 0;  // added to every body column (items, marker, observation); not to footer cells
    double QuantidadePagina = 0, PesoPagina = 0;
    int UltimaLinhaItem = 0;   // the line of the last item printed; 0 before the first
    int UltimoItemPagina = 0;  // the line of the page's last item; 0 while the page holds none
    int ItensImpressos = 0;
    // The page footer; `final` on the last page. A page break runs it first.
    std::function<void(bool final)> Rodape;

    // A cell at an absolute column, and a body cell (the column offset added).
    void Imprime(int linha, int coluna, std::string_view texto, TFonteEstilo estilo = S17cpi);
    void ImprimeCorpo(int linha, int coluna, std::string_view texto, TFonteEstilo estilo = S17cpi);

    int LinhasUsadas() const { return Linha - FQuadro.PrimeiraLinha; }
    int LimiteItem() const { return FQuadro.LimiteItem ? FQuadro.LimiteItem : FQuadro.LinhasPagina; }
    // The footer (the frame's advance first), the marker, the running line back, a new page, totals 0.
    void QuebraPagina(LinhaMarcador marcador);
    // Breaks the page when the lines used have reached the limit; true when it did.
    bool QuebraSeCheia(int limite, LinhaMarcador marcador);
    // The frame's advance, then Rodape.
    void ImprimeRodape(bool final);

    // The item's cells on the running line; remembers the line.
    void ImprimeItem(const std::vector<CelulaItem>& celulas);
    // After an item: PESO and the quantity column added to the page totals, the next row, the next line.
    void AvancaItem(std::string_view quantidade);
    // The run of "*" that closes the items, when the memo has lines or the page has room: with `quebra` the
    // page-full test first; never on a page's first body line.
    void LinhaEstrelas(int coluna, int tamanho, bool quebra, LinhaMarcador marcador);

    // The text in lines of the block's width until it is used up and `area` lines are used, breaking the
    // page before a line when the area is full.
    void LinhasPreenchidas(std::string texto, const BlocoPreenchido& bloco, int area, LinhaMarcador marcador);
    // Up to `maximo` pieces of `tamanho` characters of the text; piece k (from 0) prints when the
    // length L exceeds k x tamanho (piece 0 when the text is not empty), each after the page-full test, as
    // RemoveQuebraLinha of the trimmed piece.
    void Pedacos(std::string_view texto, int comprimento, int tamanho, int maximo, int coluna, TFonteEstilo estilo,
                 LinhaMarcador marcador);
    // Each line of the observation memo: the label on the first line and on each page's first body line,
    // the memo line at its own column; with `quebra` the page-full test before each line.
    void LinhasMemo(std::string_view rotulo, int coluna_rotulo, int coluna_linha, TFonteEstilo estilo, bool quebra,
                    LinhaMarcador marcador);

private:
    std::function<TRDprint&()> FRelatorio;
    std::function<hostapi::FormDataset&()> FItens;
    std::function<hostapi::FormMemo&()> FObservacao;
    const QuadroCompacto& FQuadro;
};

// The running state of one print on the host's certificate form, which it reaches through the host's
// variable at every use, with the document's texts and date. A layout's main routine sets Rodape, fixes
// the texts and walks the items.
class ImpressaoCompacta : public PaginaCompacta, public DocumentoCertificado {
public:
    ImpressaoCompacta(TDadosImpressaoCertificado** form, const QuadroCompacto& quadro);

    TDadosImpressaoCertificado& Form() const { return **FForm; }

    // Moves itens to its first row and fixes the document texts and destination (column DESTINO).
    void FixaTextos(TextosDocumento textos, int corte_consignatario = 0);
    // The document consignee (typed or the column, as `textos` says) and destination from the row itens
    // stands on.
    void FixaConsignatario(TextosDocumento textos, int corte_consignatario = 0);
    // dataEmissao when greater than 0, else today; only today when `hoje`.
    void FixaData(bool hoje);
    // dataEmissao when greater than 0, else the current row's DATA_EMISSAO; with neither the date cells
    // stay empty rather than print 30 Dezembro 1899.
    void FixaDataDigitadaOuDaLinha();
    // Stamps the batches of the document's orders once, when itens has rows.
    void MarcaLotes(std::string_view etiqueta);

    // After an item: page totals, the next row, the next line, the form's bookkeeping fields and
    // VerificaConsignatarioDestino.
    void RegistraItem();
    // The document's consignee and destination as the form's last ones, then VerificaConsignatarioDestino:
    // under METODO_C the row is compared with the document's own consignee, never with one a print before
    // left on the form.
    void VerificaConsignatario();
    // Prints the footer cells whose conditions hold, from the certificate form's sources; `base_coluna` is
    // added to every column, and under a relative footer the running line to every line.
    void ImprimeCelulas(const std::vector<CelulaCertificado>& celulas, bool final, int base_coluna = 0);

    // The star-padded observation of the sources.
    std::string ObservacaoEstrelas(const BlocoEstrelas& bloco);

private:
    TDadosImpressaoCertificado** FForm;
};

// Keeps the text of the observation memo and sets it back exactly when the print ends, also on failure.
class GuardaObservacao {
public:
    explicit GuardaObservacao(TDadosImpressaoCertificado** form);
    ~GuardaObservacao();
    GuardaObservacao(const GuardaObservacao&) = delete;
    GuardaObservacao& operator=(const GuardaObservacao&) = delete;
    const std::string& Texto() const { return FTexto; }

private:
    TDadosImpressaoCertificado** FForm;
    std::string FTexto;
};

// The edible check over the orders under key 0 of KORVA.CLAUSULA_IN, its tag after the SELECT: without a
// row "Não há produtos para imprimir!" and a silent abort; otherwise COMESTIVEL of the first row.
int VerificaComestivelPedidos(std::string_view etiqueta);
// Stamps the entry batches of the orders under key 0 with the document's kind and number; the tag
// follows the cursor's SELECT ("" for none).
void MarcaLotesPedidos(TDadosImpressaoCertificado& form, std::string_view etiqueta);

// One page format of a star-padded two-level layout.
struct FormatoEstrelas {
    QuadroCompacto Quadro;
    std::vector<CelulaItem> Itens;
    BlocoEstrelas Observacao;
    std::vector<CelulaCertificado> Rodape;
};

// A star-padded two-level layout: the edible check and the stamping with their tags, the document texts
// and date, and the format of a print, chosen from the form and the edible value (0 without the check).
struct LayoutEstrelas {
    std::string EtiquetaComestivel;  // "": no edible check
    std::string EtiquetaLotes;       // "": the stamping's SELECT carries no tag
    TextosDocumento Textos = TextosDocumento::Digitados;
    int CorteConsignatario = 0;  // the document consignee is cut to this many characters; 0: whole
    bool DataHoje = false;
    std::function<const FormatoEstrelas&(TDadosImpressaoCertificado& form, int comestivel)> Formato;
    // What the layout prints after an item's cells, before the bookkeeping.
    std::function<void(ImpressaoCompacta&)> AposItem;
};

// The main routine of the star-padded layouts: the check, the texts, the stamping, the items page by page
// with the marker, the observation padded with stars down to the last body line, the last footer.
void ImprimeDoisNiveis(TDadosImpressaoCertificado** form, const LayoutEstrelas& layout);
