#pragma once

#include <cstdint>
#include <string_view>

// The text-mode report component as the print routines see it. The host owns the object; the plug-in
// libraries receive a TRDprint* and call only these virtual operations, so the host's object does the
// work whichever library calls it (each side carries its own copy of the static layers, and nothing of
// one side's static state is reached by the other). A library never deletes or copies the component.
//
// The host's implementation is textreport::TextReport (platform/textreport/text_report.h).

// Line spacing of TamanhoQteLPP.
enum TTamanhoLPP : int {
    Seis = 0,  // 6 lines per inch
    Oito = 1,  // 8 lines per inch
};

// Default pitch of FonteTamanhoPadrao, by ordinal.
enum TFonteTamanho : int {
    S05cpp = 0,  // expanded 10 cpi: 5 characters per inch
    S10cpp = 1,
    S12cpp = 2,
    S17cpp = 3,
    S20cpp = 4,
    S15cpp = 5,
};

// The style set of IMPF: flags added together. A set naming none of the five pitches gets the default
// pitch and the default styles of the component added; 0 prints in the defaults alone.
using TFonteEstilo = std::uint16_t;
constexpr TFonteEstilo Snegrito = 1;
constexpr TFonteEstilo Sitalico = 2;
constexpr TFonteEstilo Ssublinhado = 4;
constexpr TFonteEstilo Sexpandido = 8;
constexpr TFonteEstilo S10cpi = 16;
constexpr TFonteEstilo S12cpi = 32;
constexpr TFonteEstilo S17cpi = 64;  // compressed
constexpr TFonteEstilo S20cpi = 128;
constexpr TFonteEstilo S15cpi = 256;
constexpr TFonteEstilo kPitchFlags = S10cpi | S12cpi | S17cpi | S20cpi | S15cpi;

// Text colours are RGB values as the class library writes them ($00BBGGRR); this one means "the colour of
// the component's font", which is what every print routine passes.
constexpr std::int32_t kCorPadrao = 0x1FFFFFFF;

// The preview options of the component (OpcoesPreview.Preview).
class TRDprintOpcoesPreview {
public:
    virtual bool Preview() const = 0;
    virtual void SetPreview(bool value) = 0;

protected:
    ~TRDprintOpcoesPreview() = default;
};

class TRDprint {
public:
    // Page geometry, read by ABRIR for the first page and by NovaPagina for each next page. Set while the
    // current page is still empty (right after ABRIR), it applies to that page as well.
    virtual int TamanhoQteLinhas() const = 0;  // lines per page (the form length), 1..999
    virtual void SetTamanhoQteLinhas(int value) = 0;
    virtual int TamanhoQteColunas() const = 0;  // columns per line, 1..999
    virtual void SetTamanhoQteColunas(int value) = 0;
    virtual TTamanhoLPP TamanhoQteLPP() const = 0;
    virtual void SetTamanhoQteLPP(TTamanhoLPP value) = 0;
    virtual TFonteTamanho FonteTamanhoPadrao() const = 0;
    virtual void SetFonteTamanhoPadrao(TFonteTamanho value) = 0;
    // Through the print manager (the spooler) or straight to the printer port.
    virtual bool UsaGerenciadorImpr() const = 0;
    virtual void SetUsaGerenciadorImpr(bool value) = 0;
    virtual TRDprintOpcoesPreview& OpcoesPreview() = 0;
    // The component's general-purpose tag; the host keeps it for the component's whole life.
    virtual int Tag() const = 0;
    virtual void SetTag(int value) = 0;

    // Starts a report with page 1 current; 1 on success. While another report is open it reports
    // "Erro #01 - (ABRIR) Relatório já foi aberto..." and gives 0.
    virtual int ABRIR() = 0;
    // Writes a cell on the current page at a line and a column (both from 1) in the default style.
    virtual bool IMP(int linha, int coluna, std::string_view texto, std::int32_t cor) = 0;
    // As IMP, with a style set. A cell outside lines 1..TamanhoQteLinhas (at most 999) or columns
    // 1..TamanhoQteColunas (at most 999) is dropped and false returned; text past the last column is cut.
    virtual bool IMPF(int linha, int coluna, std::string_view texto, TFonteEstilo estilo, std::int32_t cor) = 0;
    // Ends the current page ("NOVA PÁGINA"); gives the new page number, 0 when no report is open.
    virtual int NovaPagina() = 0;
    // The printer set-up ("Imprimir"): true when the user confirms, false when the user cancels.
    virtual bool SETUP() = 0;
    // Ends the report and prints it, or shows the preview when OpcoesPreview().Preview() is on.
    virtual bool FECHAR() = 0;
    // Ends the open report without printing or previewing anything (a print refused halfway).
    virtual bool DESCARTAR() = 0;

protected:
    ~TRDprint() = default;  // the host owns and frees the component
};
