#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/hostapi/rdprint.h"
#include "platform/textreport/document.h"

namespace textreport {

// What the printer set-up shows and the user may change.
struct PrinterSetup {
    std::string Impressora;  // a CUPS queue, or a file or device path (see platform/os/printers.h)
    int Copias = 1;
    int PaginaInicial = 0;  // 0: from the first page
    int PaginaFinal = 0;    // 0: to the last page
    bool Preview = false;
};

// The host's text-mode report component. It keeps the pages of the open report as character cells and,
// on FECHAR, prints them as an ESC/P stream to the printer by name or hands them to the preview.
class TextReport final : public TRDprint, private TRDprintOpcoesPreview {
public:
    TextReport();
    TextReport(const TextReport&) = delete;
    TextReport& operator=(const TextReport&) = delete;
    ~TextReport() = default;

    int TamanhoQteLinhas() const override { return FGeometria.Linhas; }
    void SetTamanhoQteLinhas(int value) override;
    int TamanhoQteColunas() const override { return FGeometria.Colunas; }
    void SetTamanhoQteColunas(int value) override;
    TTamanhoLPP TamanhoQteLPP() const override { return FGeometria.Lpp; }
    void SetTamanhoQteLPP(TTamanhoLPP value) override;
    TFonteTamanho FonteTamanhoPadrao() const override { return FGeometria.Fonte; }
    void SetFonteTamanhoPadrao(TFonteTamanho value) override;
    bool UsaGerenciadorImpr() const override { return FUsaGerenciadorImpr; }
    void SetUsaGerenciadorImpr(bool value) override { FUsaGerenciadorImpr = value; }
    TRDprintOpcoesPreview& OpcoesPreview() override { return *this; }
    int Tag() const override { return FTag; }
    void SetTag(int value) override { FTag = value; }

    int ABRIR() override;
    bool IMP(int linha, int coluna, std::string_view texto, std::int32_t cor) override;
    bool IMPF(int linha, int coluna, std::string_view texto, TFonteEstilo estilo, std::int32_t cor) override;
    int NovaPagina() override;
    bool SETUP() override;
    bool FECHAR() override;
    bool DESCARTAR() override;

    // Host settings (the component's design).
    TFonteEstilo FonteEstiloPadrao = 0;  // styles added to every cell that names no pitch
    textreport::Acentuacao Acentuacao = textreport::Acentuacao::Transliterate;
    PrinterSetup Configuracao;  // printer, copies, pages; changed by the set-up

    bool Aberto() const { return FAberto; }
    // Cells of the report opened last that were refused for a position outside the page (Erro #09), so a
    // host can say the print is incomplete once instead of per cell.
    int CelulasForaDaPagina() const { return FForaDaPagina; }
    // The open report, or the last one closed (kept until the next ABRIR, so a failed print loses nothing).
    const Document& Documento() const { return FDocumento; }
    int PaginaAtual() const { return static_cast<int>(FDocumento.Paginas.size()); }

    // Prints a document with the current settings (pages, copies, accents) to Configuracao.Impressora.
    // False, with the reason through the error box, when the printer refuses it.
    bool Imprime(const Document& doc);
    // The ESC/P bytes that Imprime sends for a document.
    std::string Fluxo(const Document& doc) const;

    // Events, the host's handlers. OnErro receives every refusal with its number and message; when it
    // is not assigned, refusals other than an invalid position go to the error box.
    std::function<void(int numero, const std::string& mensagem)> OnErro;
    std::function<void(int pagina)> OnNovaPagina;

    // Hooks in place of the defaults. The set-up returns whether the user confirmed and may change the
    // settings (default: the presenter's printer set-up of Configuracao.Impressora). The preview receives
    // the closed report (default: a PDF in the temporary folder opened with its program). The error box
    // shows a message (default: the presenter's error box). The spooler sends bytes to a printer
    // (default: platform/os SendToPrinter). The presenter is that of the side that made the component,
    // the host's.
    std::function<bool(PrinterSetup& setup)> SetupHook;
    std::function<void(const Document& doc)> PreviewHook;
    std::function<void(const std::string& mensagem)> ErrorBoxHook;
    std::function<void(const std::string& impressora, const std::string& bytes)> SpoolHook;

private:
    bool Preview() const override { return FPreview; }
    void SetPreview(bool value) override { FPreview = value; }

    void Erro(int numero, const std::string& mensagem, bool caixa_sem_evento);
    void Refuse(const std::string& mensagem);
    Page& Current() { return FDocumento.Paginas.back(); }
    bool CurrentEmpty() const { return FAberto && FDocumento.Paginas.back().Celulas.empty(); }
    void NewPage();

    PageGeometry FGeometria;
    bool FUsaGerenciadorImpr = true;
    bool FPreview = false;
    int FTag = 0;
    bool FAberto = false;
    int FForaDaPagina = 0;
    Document FDocumento;
};

}  // namespace textreport
