#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/certificate_form.h"
#include "platform/rtl/datetime.h"

// The steps the compact certificate and guide layouts share, driven by each layout's tables: the page
// frame with its page break and continuation marker, item cells, footer cell tables, the observation
// blocks, the document texts and date, the edible check and the stamping of the document's batches.
// A layout is its tables plus, beside them, what only it does.

// Where a page break puts the continuation marker on the page it closes.
enum class TLinhaMarcador {
    Corrente,        // the running line once the footer has run
    UltimaImpressa,  // the last body line printed
    UltimoItem,      // the line of the last item printed
};

// The page frame of a layout.
struct TQuadroCompacto {
    bool Relatorio2 = false;  // prints on relatorio2 instead of relatorio1
    int PrimeiraLinha = 0;    // the first body line of every page; a page break returns the running line here
    int LinhasPagina = 0;     // N: the page is full when the lines used reach it
    int LimiteItem = 0;       // the lines used that fill the page before an item; 0: N
    std::string Marcador = "CONTINUA...";  // "": pages break without a marker
    int ColunaMarcador = 0;
    TLinhaMarcador MarcadorItens = TLinhaMarcador::Corrente;       // breaks before an item
    TLinhaMarcador MarcadorObservacao = TLinhaMarcador::Corrente;  // breaks before an observation line
    int AvancoRodape = 0;         // lines the footer moves the running line before its cells
    bool RodapeRelativo = false;  // footer lines count from the running line after that advance
};

// A cell of an item's body line, printed on the running line in style 64.
struct TCelulaItem {
    int Coluna = 0;
    std::string Campo;    // the column of itens
    std::string Formato;  // FormatFloat mask of a number; "" prints the text
    int Largura = 0;      // right-aligned in this many characters (AlinhaDireita, never cut); 0: as it is
};

// What a footer cell prints. Column values come from the row itens stands on when the footer runs (the
// next page's first item at a page break, the last row at the end). "Transfer" cells print the transfer
// tab's text instead when desdobramentoTransferencia is ticked.
enum class TFonteRodape {
    Texto,       // the cell's Nome
    Notas,       // notas when not empty, else column NOTAS
    Serie,       // serie
    PesoPagina,  // the page totals of the running print
    QuantidadePagina,
    PesoTotal,  // the form's pesoTotal and quantidadeTotal
    QuantidadeTotal,
    Temperatura,            // temperatura, a blank, unidadeTemperatura, "0" included
    PontoEmbarque,          // transfer, or column PONTO_EMBARQUE
    Remetente,              // transfer, or the document sender
    RemetenteColuna,        // transfer, or column REMETENTE
    Marca,                  // transfer, or column MARCA
    Consignatario,          // typed (cut to Corte) when not empty, else "DIVERSOS" when diversosConsignatarios,
                            // else the document consignee
    ConsignatarioAnterior,  // the same, ending in consignatarioAnterior
    Origem,                 // transfer, or ESTABELECIMENTO_ORIGEM when not empty, else MARCA " - S.I.F " SIF
    OrigemForaMetodoC,      // the same, with nothing but the transfer text under "METODO_C"
    Embarcador,             // transfer, or the document shipper
    EmbarcadorColuna,       // transfer, or column EMBARCADOR
    Destino,                // typed when not empty, else "DIVERSOS" when diversosConsignatarios, else DESTINO
    HoraLacre,              // the seal time in the long time format, only when horaLacre is not 0
    Vias,                   // vias with "00", only when greater than 0
    ViasSempre,             // vias with "00" whatever its value
    Coluna,                 // the column Nome of itens
    ColunaEmpresa,          // the column Nome of empresa
    Dia,                    // the document date: "DD", the month name, the year with Formato
    Mes,
    Ano,
};

// Conditions of a footer cell, added together: the cell prints only when all of them hold.
enum TCondicaoRodape : unsigned {
    kSempre = 0,
    kMetodoC = 1u << 0,  // the billing method is "METODO_C"
    kForaMetodoC = 1u << 1,
    kImprimeDados = 1u << 2,  // IMPRIME_DADOS_CERTIFICADO of parametrosEmpresa is 1
    kSemImprimeDados = 1u << 3,
    kDesdobramento = 1u << 4,  // desdobramentoTransferencia is ticked
    kSemDesdobramento = 1u << 5,
    kNaQuebra = 1u << 6,  // the footer of a page that another follows
    kNoFinal = 1u << 7,   // the footer of the last page
};

struct TCelulaRodape {
    int Linha = 0;  // absolute, or from the running line when the frame's footer is relative
    int Coluna = 0;
    TFonteRodape Fonte = TFonteRodape::Texto;
    std::string Nome;             // the fixed text, or the column a column source reads
    std::string Prefixo, Sufixo;  // around the value, before the alignment
    std::string Formato;          // the mask of a number or date source
    int Largura = 0;              // right-aligned in this many characters; 0: as it is
    int Corte = 0;                // a typed consignee is cut to this many characters; 0: whole
    TFonteEstilo Estilo = S17cpi;
    unsigned Condicoes = kSempre;

    static TCelulaRodape Em(int linha, int coluna, TFonteRodape fonte, std::string nome = "");
    TCelulaRodape Formata(std::string formato, int largura = 0) const;
    TCelulaRodape Alinha(int largura) const;
    TCelulaRodape Envolve(std::string prefixo, std::string sufixo = "") const;
    TCelulaRodape Corta(int corte) const;
    TCelulaRodape ComEstilo(TFonteEstilo estilo) const;
    TCelulaRodape Se(unsigned condicoes) const;
};

// How the main routine fixes the document's consignee, sender and shipper from the first row.
enum class TTextosDocumento {
    Digitados,              // each the typed text when its trimmed text is not empty (untrimmed), else the column
    Colunas,                // each the first row's column, no typed text
    ConsignatarioDigitado,  // the consignee typed-or-column, sender and shipper the columns
    ConsignatarioAparado,   // the same with a typed consignee trimmed
};

// An observation source of the star-padded block.
enum class TFonteObservacao { ObservacaoGeral, ObservacaoCorpo, ObservacaoPedido };

// Observation lines of a fixed width: the text in pieces of Largura characters, the last piece filled up
// with Preenchimento, then whole lines of it down to the block's area.
struct TBlocoPreenchido {
    int Largura = 0;
    int Coluna = 0;
    std::string Preenchimento = "*";
    TFonteEstilo Estilo = S17cpi;
    bool Apara = false;  // each line trimmed and its line breaks made blanks (RemoveQuebraLinha)
};

// The star-padded observation block: its sources joined by the separator, made one line (JuntaLinhas),
// "OBS: " in front when not empty.
struct TBlocoEstrelas {
    std::vector<TFonteObservacao> Fontes = {TFonteObservacao::ObservacaoGeral, TFonteObservacao::ObservacaoCorpo,
                                            TFonteObservacao::ObservacaoPedido};
    std::string Separador;
    int Largura = 0;
    int Coluna = 0;
};

// The running page of one print: its report component, item dataset and observation memo, reached
// through accessors at every use (the host's form may be the certificate form or the loose one), the
// frame, the running line and the page totals. What prints the page's body and breaks it.
class TPaginaCompacta {
public:
    TPaginaCompacta(std::function<TRDprint&()> relatorio, std::function<hostapi::FormDataset&()> itens,
                    std::function<hostapi::FormMemo&()> observacao, const TQuadroCompacto& quadro);

    TRDprint& Relatorio() const { return FRelatorio(); }
    hostapi::FormDataset& Itens() const { return FItens(); }
    hostapi::FormMemo& Observacao() const { return FObservacao(); }
    const TQuadroCompacto& Quadro() const { return FQuadro; }

    int Linha = 0;         // the running line
    int Deslocamento = 0;  // added to every body column (items, marker, observation); not to footer cells
    double QuantidadePagina = 0, PesoPagina = 0;
    int UltimaLinhaItem = 0;  // the line of the last item printed; 0 before the first
    int ItensImpressos = 0;
    // The page footer; `final` on the last page. A page break runs it first.
    std::function<void(bool final)> Rodape;

    // A cell at an absolute column, and a body cell (the column offset added).
    void Imprime(int linha, int coluna, std::string_view texto, TFonteEstilo estilo = S17cpi);
    void ImprimeCorpo(int linha, int coluna, std::string_view texto, TFonteEstilo estilo = S17cpi);

    int LinhasUsadas() const { return Linha - FQuadro.PrimeiraLinha; }
    int LimiteItem() const { return FQuadro.LimiteItem ? FQuadro.LimiteItem : FQuadro.LinhasPagina; }
    // The footer (the frame's advance first), the marker, the running line back, a new page, totals 0.
    void QuebraPagina(TLinhaMarcador marcador);
    // Breaks the page when the lines used have reached the limit; true when it did.
    bool QuebraSeCheia(int limite, TLinhaMarcador marcador);
    // The frame's advance, then Rodape.
    void ImprimeRodape(bool final);

    // The item's cells on the running line; remembers the line.
    void ImprimeItem(const std::vector<TCelulaItem>& celulas);

    // The text in lines of the block's width until it is used up and `area` lines are used, breaking the
    // page before a line when the area is full.
    void LinhasPreenchidas(std::string texto, const TBlocoPreenchido& bloco, int area, TLinhaMarcador marcador);
    // Up to `maximo` pieces of `tamanho` characters of the text; piece k (from 0) prints when the
    // length L exceeds k x tamanho (piece 0 when the text is not empty), each after the page-full test, as
    // RemoveQuebraLinha of the trimmed piece.
    void Pedacos(std::string_view texto, int comprimento, int tamanho, int maximo, int coluna, TFonteEstilo estilo,
                 TLinhaMarcador marcador);
    // Each line of the observation memo: the label on the first line and on each page's first body line,
    // the memo line at its own column; with `quebra` the page-full test before each line.
    void LinhasMemo(std::string_view rotulo, int coluna_rotulo, int coluna_linha, TFonteEstilo estilo, bool quebra,
                    TLinhaMarcador marcador);

private:
    std::function<TRDprint&()> FRelatorio;
    std::function<hostapi::FormDataset&()> FItens;
    std::function<hostapi::FormMemo&()> FObservacao;
    const TQuadroCompacto& FQuadro;
};

// The running state of one print on the host's certificate form, which it reaches through the host's
// variable at every use. A layout's main routine sets Rodape, fixes the texts and walks the items.
class TImpressaoCompacta : public TPaginaCompacta {
public:
    TImpressaoCompacta(TDadosImpressaoCertificado** form, const TQuadroCompacto& quadro);

    TDadosImpressaoCertificado& Form() const { return **FForm; }

    std::string Consignatario, Remetente, Embarcador, Destino;  // the document texts
    TDateTime Data;                                             // the document date

    // Moves itens to its first row and fixes the document texts and destination (column DESTINO).
    void FixaTextos(TTextosDocumento textos, int corte_consignatario = 0);
    // dataEmissao when greater than 0, else today; only today when `hoje`.
    void FixaData(bool hoje);
    // Stamps the batches of the document's orders once, when itens has rows.
    void MarcaLotes(std::string_view etiqueta);

    // After an item: page totals, the next row, the next line, the form's bookkeeping fields and
    // VerificaConsignatarioDestino.
    void RegistraItem();
    // Prints the footer cells whose conditions hold; `base_coluna` is added to every column.
    void ImprimeCelulas(const std::vector<TCelulaRodape>& celulas, bool final, int base_coluna = 0);

    // The star-padded observation of the sources.
    std::string ObservacaoEstrelas(const TBlocoEstrelas& bloco);

private:
    TDadosImpressaoCertificado** FForm;
};

// Keeps the text of the observation memo and sets it back exactly when the print ends, also on failure.
class TGuardaObservacao {
public:
    explicit TGuardaObservacao(TDadosImpressaoCertificado** form);
    ~TGuardaObservacao();
    TGuardaObservacao(const TGuardaObservacao&) = delete;
    TGuardaObservacao& operator=(const TGuardaObservacao&) = delete;
    const std::string& Texto() const { return FTexto; }

private:
    TDadosImpressaoCertificado** FForm;
    std::string FTexto;
};

// The billing-method rule: "calculo_faturamento" equals "METODO_C".
bool MetodoC();

// The edible check over the orders under key 0 of KORVA.CLAUSULA_IN, its tag after the SELECT: without a
// row "Não há produtos para imprimir!" and a silent abort; otherwise COMESTIVEL of the first row.
int VerificaComestivel(std::string_view etiqueta);
// Stamps the entry batches of the orders under key 0 with the document's kind and number; the tag
// follows the cursor's SELECT ("" for none).
void MarcaLotesDocumento(TDadosImpressaoCertificado& form, std::string_view etiqueta);

// One page format of a star-padded two-level layout.
struct TFormatoEstrelas {
    TQuadroCompacto Quadro;
    std::vector<TCelulaItem> Itens;
    TBlocoEstrelas Observacao;
    std::vector<TCelulaRodape> Rodape;
};

// A star-padded two-level layout: the edible check and the stamping with their tags, the document texts
// and date, and the format of a print, chosen from the form and the edible value (0 without the check).
struct TLayoutEstrelas {
    std::string EtiquetaComestivel;  // "": no edible check
    std::string EtiquetaLotes;       // "": the stamping's SELECT carries no tag
    TTextosDocumento Textos = TTextosDocumento::Digitados;
    int CorteConsignatario = 0;  // the document consignee is cut to this many characters; 0: whole
    bool DataHoje = false;
    std::function<const TFormatoEstrelas&(TDadosImpressaoCertificado& form, int comestivel)> Formato;
    // What the layout prints after an item's cells, before the bookkeeping.
    std::function<void(TImpressaoCompacta&)> AposItem;
};

// The main routine of the star-padded layouts: the check, the texts, the stamping, the items page by page
// with the marker, the observation padded with stars down to the last body line, the last footer.
void ImprimeDoisNiveis(TDadosImpressaoCertificado** form, const TLayoutEstrelas& layout);
