#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/hostapi/rdprint.h"

class TComponent;
class TDadosNotaEntrada;
class TQuery;
namespace hostapi {
class HostComponent;
}

// What the goods-receipt invoice layouts share: number and text formats, the messages, the pieces of the
// queries, the printed mark, and the engine that prints a layout described as data (cells, blocks of
// rows and of long texts, the item-area check). A layout's unit holds its table and, beside it, a small
// routine only for what no table says (a hand-over to another plant's layout).

// Masks of the invoice forms.
inline constexpr const char* kMascaraValor = "###,###,##0.00";
inline constexpr const char* kMascaraQuantidade = "00#.###";
inline constexpr const char* kMascaraAliquota = "#0.0";
inline constexpr const char* kMascaraNota = "000000";

inline constexpr const char* kMsgNotaNaoEncontrada = "Nota Fiscal não encontrada para impressão.";
inline constexpr const char* kMsgNotaNaoAberta = "Nota Fiscal não está aberta para impressão.";
inline constexpr const char* kMsgMaisItens = "A nota possui mais itens que o permitido!";
inline constexpr const char* kCaptionAdvertencia = ".:: Advertência ::.";

// The CNPJ or CPF mask by length, over the text's digits ("." "-" "/" dropped): more than 11 digits
// 99.999.999/9999-99, else 999.999.999-99; missing positions give empty pieces.
std::string MascaraDocumento(std::string_view documento);
// (width - length) blanks in front of the text, unchanged; a text at least as long comes back as it is.
std::string CompletaEspacos(std::string_view texto, int largura);
// Pieces of `largura` characters by position (piece k holds characters (k-1)*largura+1 .. k*largura),
// `pedacos` of them; the rest of the text is lost. Pieces past the text are empty.
std::vector<std::string> CortaTexto(std::string_view texto, int largura, int pedacos);

// The stored lines of a text, split at its line breaks (CR LF or LF), each whole; an empty text has none.
std::vector<std::string> LinhasGuardadas(std::string_view texto);

// Shown in the warning box (caption ".:: Advertência ::.", OK).
void AvisoNotaEntrada(const std::string& mensagem);

// A cell of the map: a column of the block's row (or a fixed text) at a line and a column. In a block
// that follows the running counter, the line is added to the counter.
struct CelulaNota {
    int Linha = 0;
    int Coluna = 1;
    const char* Campo = nullptr;  // the column of the row; nullptr prints Literal
    const char* Literal = "";
    const char* Mascara = nullptr;  // FormatFloat mask over the value as a number
    bool Documento = false;         // the document mask over the value as text
    int Primeiros = 0;              // only the first characters
    int Direita = 0;                // AlinhaDireita in this width
    bool SoPositivo = false;        // printed only when the value is above zero
    int Estilo = -1;                // IMPF style set; -1 prints with IMP in the default style
    bool SemAcentos = false;        // the text's accents folded (RemoveAcentos)
    int Completa = 0;               // blanks in front up to this width (CompletaEspacos), nothing cut
    const char* Antes = "";         // a fixed text in front of the value, cut together with it
};

// A cell's text as the cell prints it: first characters, accents folded, right alignment, then IMP or,
// with a style, IMPF.
void ImprimeCelulaNota(TRDprint& report, const CelulaNota& celula, int linha, std::string texto);
// The cell over the current row of `q`: its column (masked, only above zero) or its fixed text.
void ImprimeCampoNota(TRDprint& report, const CelulaNota& celula, TQuery& q, int linha);

enum class TipoBloco {
    Celulas,       // cells of the header row at their lines
    Linhas,        // one line per row of a query, on the counter
    Pedacos,       // a long text cut into pieces, one line each, on the counter
    VerificaArea,  // refuses the invoice when the item area holds more lines than its limit
    Rotina,        // a routine of the layout's own, where a form is particular (the titles' flow)
};

// How a block moves the running counter for each line it prints.
enum class AvancoContador {
    AntesExcetoPrimeiro,  // the first line prints on the counter, each next one advances first
    Antes,                // each line advances first
    Depois,               // each line prints on the counter, then advances
};

// Where the text of a Pedacos block comes from.
enum class OrigemTexto {
    Campo,        // the column as text
    JuntaLinhas,  // the column's lines joined into one
    Extenso,      // the column as an amount in words, upper case
};

// A row of a Linhas block that has its own place: how far the counter advances first, and its cells.
struct PosicaoLinha {
    int Avanco = 0;
    std::vector<CelulaNota> Celulas{};
};

struct BlocoNota;

// What a layout's own routine sees of the print: the report, the header row, the layout's queries by name
// (each opened on first use) and the running counter.
struct ContextoBloco {
    TRDprint& Report;
    TQuery& Nota;
    std::function<TQuery&(const char*)> Consulta;
    int& Contador;
};
using RotinaBloco = void (*)(ContextoBloco& contexto, const BlocoNota& bloco);

struct BlocoNota {
    TipoBloco Tipo = TipoBloco::Celulas;
    std::vector<CelulaNota> Celulas{};  // Celulas, Linhas
    const char* Consulta = nullptr;     // Linhas: the query of the rows
    const char* Campo = nullptr;        // Pedacos: the header column
    OrigemTexto Origem = OrigemTexto::Campo;
    bool RemoveAcentos = false;  // Pedacos: each piece folded
    int Coluna = 1;              // Pedacos: the column of the pieces
    int Largura = 0;             // Pedacos: characters per piece
    int Maximo = 0;              // rows or pieces printed at most; 0 for every row
    int Inicio = 0;              // the counter set to this first; 0 keeps it
    int AvancoInicial = 0;       // the counter advanced by this first
    AvancoContador Avanco = AvancoContador::Antes;
    bool ContaArea = false;                // each printed line counts in the item area
    int Limite = 0;                        // VerificaArea: the most lines the item area holds
    std::vector<PosicaoLinha> Posicoes{};  // Linhas: rows with a place of their own, as many as printed
    bool AparaUltimo = false;              // Pedacos: the last piece without its outer blanks
    RotinaBloco Rotina = nullptr;          // Rotina: called with the block (its Celulas give the places)
};

// A query of the layout, built line by line on "Data_Base"; the key is bound by name as a float.
struct ConsultaNota {
    const char* Nome;
    std::vector<std::string> Linhas;
    bool AntesDeAbrir = true;  // opened with the header, before the report; else when a block first reads it
    // A query bound to a column of the header row instead of the key: the parameter and the column.
    const char* Parametro = nullptr;
    const char* CampoCabecalho = nullptr;
    // Parameters bound to number fields of the host's open invoice row: the parameter and the field.
    std::vector<std::pair<const char*, const char*>> Contexto{};
};

struct LayoutNotaEntrada {
    const char* Rotina;
    int Linhas, Colunas;
    TTamanhoLPP Lpp;
    TFonteTamanho Fonte;
    std::optional<bool> Gerenciador;      // empty keeps the host's setting
    const char* Tag;                      // the program-number tag of the printed mark
    const char* ParametroChave;           // the key's parameter name in every query
    std::vector<ConsultaNota> Consultas;  // the header query first
    std::vector<BlocoNota> Blocos;
    // The printer set-up right after ABRIR on every print; cancelled, the report is discarded and the
    // print ends with the silent abort.
    bool SetupAoAbrir = false;
    // The component's preview option switched on before ABRIR (and left on): FECHAR shows the preview.
    bool Preview = false;
};

// The frame of a pre-printed layout: header query (no row: warning and silent abort, no report opened),
// the other queries, page geometry and ABRIR, the blocks in order, new page, the printer set-up once per
// component, FECHAR and, when the report was delivered, the printed mark (else the silent abort). A report it opened
// and did not close (a refusal, an exception) is discarded, so the next print through the component works. The queries
// have `owner` as owner and are freed before it returns.
// `dados`, the host's open invoice, is read by the queries' Contexto parameters.
void ImprimeLayoutNotaEntrada(TComponent* owner, TRDprint* report, double key, const LayoutNotaEntrada& layout,
                              TDadosNotaEntrada* dados = nullptr);

// The continuous forms. Every page carries the invoice header; the items run over as many pages as they need.
// A page that continues ends with the carried-forward amount ("A TRANSPORTAR") and the footer's asterisk fills,
// the next one begins with the brought-forward amount ("DE TRANSPORTE"), which takes one item slot; the page of
// the last item carries the observations right after it, the totals and the carrier. A member is the same
// engine with its own geometry, slots and places (FormularioContinuo).

// A place on the form: line, column and the IMPF style set (-1: IMP in the defaults). A place at line 0 is
// not on the member's form.
struct LugarNota {
    int Linha = 0;
    int Coluna = 0;
    int Estilo = -1;
};

// A text that fills a box of a page that continues.
struct PreenchimentoNota {
    int Linha = 0;
    int Coluna = 0;
    const char* Texto = "********";
};

// The page header's places.
struct CabecalhoContinuo {
    LugarNota Xx{}, Numero{}, NumeroBase{}, Natureza{}, CodigoNatureza{}, Fornecedor{}, Documento{}, Emissao{},
        Endereco{}, Bairro{}, Cep{}, Entrada{}, Cidade{}, Fone{}, Uf{}, Ie{}, Hora{};
};

// The item line's columns.
struct ItemContinuo {
    int Codigo, Descricao, Unidade, Quantidade, Unitario, Total, Aliquota;
};

// The places of the totals and carrier block of the last page, and the cells some forms add there.
struct UltimaContinuo {
    LugarNota BaseIcms, ValorIcms, Zero1, Zero2, TotalProdutos, Frete, Zero3, Zero4, Ipi, ValorTotal, Transportadora,
        TipoFrete, Placa, DocumentoTransportadora, EnderecoTransportadora, CidadeTransportadora, UfTransportadora,
        IeTransportadora, Volumes, Especie, PesoBruto, PesoLiquido;
    LugarNota Numero{};     // the invoice number once more
    LugarNota Cliente{};    // "Cliente: " and the issuer, 60 characters
    LugarNota TotalNota{};  // "Valor Total: " and the invoice total
};

// The hand-over of a company that has a layout of its own: prints the invoice with it and ends with the
// silent abort; returns for the companies the calling layout prints.
using EntregaEmpresaNota = void (*)(TComponent* owner, TRDprint* report, double key, double empresa);

struct FormularioContinuo {
    int Colunas;
    bool Gerenciador;
    int LinhaCabecalho;  // the line before the first item, set by every page header
    int Vagas;           // item slots of a page, a brought-forward line counting as one
    int ColunaObservacao;
    EntregaEmpresaNota Entrega;  // nullptr: the company look-up only warns when it fails
    CabecalhoContinuo Cabecalho;
    ItemContinuo Item;
    UltimaContinuo Ultima;
    std::vector<PreenchimentoNota> Rodape;  // the footer of a page that continues
};

// The program-number tag of every statement of the continuous layouts.
inline constexpr const char* kTagContinuo = "/*PRG #7955*/";

// A continuous layout: the company look-up (a failure warns kMsgNotaNaoEncontrada and prints with this layout)
// and its hand-over, the header query, the page geometry (88 lines, 8 lines per inch, 20 cpi), ABRIR, the pages
// of each header row, the printed mark before the report is closed, then the printer set-up once per component
// and FECHAR. A failure after ABRIR discards the report: nothing of it prints and the invoice stays unmarked
// unless the mark had been set. A key without an invoice opens and closes an empty report and marks nothing.
void ImprimeNotaEntradaContinua(TComponent* owner, TRDprint* report, double key, const FormularioContinuo& formulario);

// The invoice's CODIGO_EMPRESA as a number, 0 when it is not found; `tag` follows the SELECT when not empty.
double EmpresaNotaEntrada(double key, std::string_view tag = "");

// The printed mark: USO_INTERNO = 'I' in an anonymous block that commits, with the layout's tag.
void MarcaNotaImpressa(TComponent* owner, double key, std::string_view tag);

// Whose entity issues the invoice on the form: the invoice's client, or its supplier (then the header has
// no HORA_ENTRADA).
enum class EmitenteNota { Cliente, Fornecedor };

// The shared pieces of the queries of the pre-printed family, each line as sent; an empty tag leaves
// the statement untagged.
std::vector<std::string> ConsultaCabecalhoNota(std::string_view tag, EmitenteNota emitente = EmitenteNota::Cliente);
std::vector<std::string> ConsultaTitulosNota(std::string_view tag = "");
std::vector<std::string> ConsultaItensNota(std::string_view tag);
// The lines with `linha` replaced by `por` (several lines for one: an added column).
std::vector<std::string> TrocaLinha(std::vector<std::string> linhas, std::string_view linha,
                                    std::vector<std::string> por);

// Layout routines as the exports call them: the owner of the call's queries, the host's report
// component, the key, and for the layouts that read the host's open invoice, its context.
using RotinaNotaEntrada = void (*)(TComponent* owner, TRDprint* report, double key);
using RotinaNotaEntradaContexto = void (*)(TComponent* owner, TRDprint* report, double key, TDadosNotaEntrada* dados);

// What every export does: the queries go to a component made for the call and freed on return (not to
// the host's form); exceptions, the silent abort included, pass to the host. The second form looks up
// the owner's component DadosNotaEntrada once and, when there is none, shows kMsgNotaNaoAberta and
// ends with the silent abort before any query.
void ExportaNotaEntrada(hostapi::HostComponent* owner, TRDprint* report, double key, RotinaNotaEntrada rotina);
void ExportaNotaEntrada(hostapi::HostComponent* owner, TRDprint* report, double key, RotinaNotaEntradaContexto rotina);
