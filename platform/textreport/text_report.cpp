#include "platform/textreport/text_report.h"

#include <algorithm>
#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

#include "platform/os/printers.h"
#include "platform/os/shell.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/textreport/escp.h"
#include "platform/textreport/pdf.h"
#include "platform/vcl/form_view.h"
#include "platform/vcl/presenter.h"

namespace textreport {

namespace {

constexpr int kMaxPosition = 999;

bool ValidSize(int value) {
    return value >= 1 && value <= kMaxPosition;
}

// The preview shown when the host wires none: the report as a PDF in the temporary folder, opened with
// the desktop's program for PDFs.
void DefaultPreview(const Document& doc) {
    std::string path = os::TemporaryFolder() + "relatorio_XXXXXX.pdf";
    int fd = ::mkstemps(path.data(), 4);
    if (fd < 0) throw Exception("Não foi possível criar o arquivo da visualização em " + os::TemporaryFolder());
    ::close(fd);
    WritePdf(doc, path);
    os::OpenWithProgram(path);
}

}  // namespace

TextReport::TextReport() = default;

void TextReport::Refuse(const std::string& mensagem) {
    Erro(0, mensagem, true);
}

void TextReport::SetTamanhoQteLinhas(int value) {
    if (!ValidSize(value)) return Refuse("TamanhoQteLinhas inválido: " + std::to_string(value) + " (de 1 a 999).");
    FGeometria.Linhas = value;
    if (CurrentEmpty()) Current().Geometria.Linhas = value;
}

void TextReport::SetTamanhoQteColunas(int value) {
    if (!ValidSize(value)) return Refuse("TamanhoQteColunas inválido: " + std::to_string(value) + " (de 1 a 999).");
    FGeometria.Colunas = value;
    if (CurrentEmpty()) Current().Geometria.Colunas = value;
}

void TextReport::SetTamanhoQteLPP(TTamanhoLPP value) {
    if (value != Seis && value != Oito)
        return Refuse("TamanhoQteLPP inválido: " + std::to_string(static_cast<int>(value)) + ".");
    FGeometria.Lpp = value;
    if (CurrentEmpty()) Current().Geometria.Lpp = value;
}

void TextReport::SetFonteTamanhoPadrao(TFonteTamanho value) {
    if (value < S05cpp || value > S15cpp)
        return Refuse("FonteTamanhoPadrao inválido: " + std::to_string(static_cast<int>(value)) + ".");
    FGeometria.Fonte = value;
    if (CurrentEmpty()) Current().Geometria.Fonte = value;
}

void TextReport::Erro(int numero, const std::string& mensagem, bool caixa_sem_evento) {
    if (OnErro) {
        vcl::Fire(OnErro, numero, mensagem);
    } else if (caixa_sem_evento) {
        if (ErrorBoxHook) {
            vcl::Fire(ErrorBoxHook, mensagem);
        } else {
            vcl::Ask().MessageBox({mtError, mensagem, "", mbOK});
        }
    }
}

void TextReport::NewPage() {
    FDocumento.Paginas.push_back(Page{FGeometria, {}});
}

int TextReport::ABRIR() {
    if (FAberto) {
        Erro(1, "Erro #01 - (ABRIR) Relatório já foi aberto...", true);
        return 0;
    }
    FDocumento = Document{};
    FForaDaPagina = 0;
    NewPage();
    FAberto = true;
    return 1;
}

bool TextReport::IMP(int linha, int coluna, std::string_view texto, std::int32_t cor) {
    return IMPF(linha, coluna, texto, 0, cor);
}

bool TextReport::IMPF(int linha, int coluna, std::string_view texto, TFonteEstilo estilo, std::int32_t cor) {
    if (!FAberto) {
        Erro(6, "Erro #06 - (IMP/IMPF) Relatório não foi aberto...", true);
        return false;
    }
    Page& page = Current();
    const PageGeometry& g = page.Geometria;
    // A line past the form length is taken, as the forms ask for one (up to 999): the page keeps its length
    // and the printer puts the line on the page's last line.
    if (linha < 1 || linha > kMaxPosition || coluna < 1 || coluna > kMaxPosition || coluna > g.Colunas) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Erro #09 - (POSIÇÃO INVÁLIDA) Linha %d, Coluna %d", linha, coluna);
        ++FForaDaPagina;
        Erro(9, msg, false);
        return false;
    }
    Cell cell{linha, coluna, ToCodePoints(texto), 0, cor};
    // A control character (a memo's line break, an escape) would move the print head or reprogram the
    // printer in the middle of a form; it prints as a blank and keeps its column.
    for (char32_t& c : cell.Texto) {
        if (c < 0x20 || c == 0x7F) c = U' ';
    }
    // The page is TamanhoQteColunas wide: what runs past the last column is cut, so a long text never
    // wraps onto the next line of the form.
    cell.Texto.resize(std::min(cell.Texto.size(), static_cast<size_t>(g.Colunas - coluna + 1)));
    estilo &= 0x1FF;
    if ((estilo & kPitchFlags) == 0) {
        estilo |= PitchFlag(g.Fonte) | static_cast<TFonteEstilo>(FonteEstiloPadrao & ~kPitchFlags);
    } else {
        TFonteEstilo pitch = estilo & kPitchFlags;
        estilo = static_cast<TFonteEstilo>((estilo & ~kPitchFlags) | (pitch & -pitch));  // one pitch only
    }
    cell.Estilo = estilo;
    // A line past the form length prints on the page's last line: where it meets what is already there
    // (a list of rows that overran the page), it is counted as past the page, so the host tells the print
    // is not whole.
    if (linha > g.Linhas) {
        const int fim = coluna + static_cast<int>(cell.Texto.size());
        for (const Cell& c : page.Celulas) {
            if (c.Linha >= g.Linhas && c.Coluna < fim && coluna < c.Coluna + static_cast<int>(c.Texto.size())) {
                ++FForaDaPagina;
                break;
            }
        }
    }
    page.Celulas.push_back(std::move(cell));
    return true;
}

int TextReport::NovaPagina() {
    if (!FAberto) {
        Erro(4, "Erro #04 - (NOVA PÁGINA) Relatório não foi aberto...", true);
        return 0;
    }
    NewPage();
    int number = PaginaAtual();
    vcl::Fire(OnNovaPagina, number);
    return number;
}

bool TextReport::SETUP() {
    PrinterSetup setup = Configuracao;
    setup.Preview = FPreview;
    bool confirmed;
    if (SetupHook) {
        auto hook = SetupHook;
        confirmed = hook(setup);
    } else {
        confirmed = vcl::Ask().PrinterSetup(setup.Impressora);
    }
    if (!confirmed) return false;
    setup.Copias = std::max(1, setup.Copias);
    setup.PaginaInicial = std::max(0, setup.PaginaInicial);
    setup.PaginaFinal = std::max(0, setup.PaginaFinal);
    FPreview = setup.Preview;
    Configuracao = std::move(setup);
    return true;
}

bool TextReport::FECHAR() {
    if (!FAberto) {
        Erro(2, "Erro #02 - (FECHAR) Relatório não foi aberto...", true);
        return false;
    }
    FAberto = false;
    // The routines end their last page with a new page before closing; the empty page that leaves
    // behind is not a sheet of the report.
    auto& pages = FDocumento.Paginas;
    while (pages.size() > 1 && pages.back().Celulas.empty()) pages.pop_back();
    if (FPreview) {
        try {
            if (PreviewHook) {
                vcl::Fire(PreviewHook, FDocumento);
            } else {
                DefaultPreview(FDocumento);
            }
        } catch (const Exception& e) {
            Refuse(e.Message);
            return false;
        }
        return true;
    }
    return Imprime(FDocumento);
}

bool TextReport::DESCARTAR() {
    if (!FAberto) return false;
    FAberto = false;
    return true;
}

std::string TextReport::Fluxo(const Document& doc) const {
    std::string one = EscPStream(doc, Acentuacao, Configuracao.PaginaInicial, Configuracao.PaginaFinal);
    return DupeString(one, std::max(1, Configuracao.Copias));
}

bool TextReport::Imprime(const Document& doc) {
    bool any = std::any_of(doc.Paginas.begin(), doc.Paginas.end(), [](const Page& p) { return !p.Celulas.empty(); });
    if (!any) return true;  // an empty report feeds no blank form
    try {
        std::string printer = Configuracao.Impressora.empty() ? os::DefaultPrinter() : Configuracao.Impressora;
        std::string bytes = Fluxo(doc);
        if (SpoolHook) {
            vcl::Fire(SpoolHook, printer, bytes);
        } else {
            os::SendToPrinter(printer, bytes, os::PrintData::Raw, "Relatório");
        }
    } catch (const Exception& e) {
        // Only the runtime's failures (the printer's, the spooler's) become a message; anything else, such
        // as a presenter whose script ran out, goes on to the caller.
        Refuse("Não foi possível imprimir o relatório: " + e.Message);
        return false;
    }
    return true;
}

}  // namespace textreport
