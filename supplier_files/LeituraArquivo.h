#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"

// What every supplier-file reader is given by the import's frame and what it gives back. A reader is a
// free function over a TContextoLeitura: it checks the file into the inconsistency list and returns the
// box rows of a clean file, typed as their columns of KORVA_VEN.IMPORTACAO_PRODUTO_ITEM, or raises
// ELeituraArquivo. It writes nothing to the database: the frame stores the file and the rows in one
// transaction, so a refused file leaves nothing behind.

// A reader's failure; the message is what the frame shows in its error box, once.
RTL_EXCEPTION_CLASS(ELeituraArquivo, Exception);
// The failure of the gate after the content pass: the file has inconsistencies, and only then is there a
// report to show.
RTL_EXCEPTION_CLASS(EInconsistenciasArquivo, ELeituraArquivo);

// One column of a box row with its value: Null, a number (double), a date or a text.
struct TColunaItem {
    std::string Coluna;
    Variant Valor;
};
// The columns a reader fills, in insert order.
using TItemImportado = std::vector<TColunaItem>;
using TItensImportados = std::vector<TItemImportado>;

// Which stored boxes count as duplicates: the built-in layouts look at every supplier, the configured
// ones only at the import's supplier.
enum class TEscopoCaixa { TodosFornecedores, MesmoFornecedor };

// The import frame's two checks on a box.
class VerificacoesImportacao {
public:
    virtual ~VerificacoesImportacao() = default;
    // The inconsistency message when the box is already known, empty when it is not. `numero` is the box
    // number as it is stored, `numero_citado` as the message quotes it (the file's text), `linha` the line
    // as the reader counts it.
    virtual std::string CaixaJaImportada(const std::string& numero, const std::string& numero_citado, int linha,
                                         TEscopoCaixa escopo) = 0;
    // SEQUENCIAL_PRODUTO of the import's supplier's product code (trimmed); nullopt when there is none.
    virtual std::optional<double> ProdutoFornecedor(const std::string& codigo) = 0;
};

// A field row of a configured layout as the field query gives it.
struct TCampoLayout {
    std::string CampoLayout;  // the field code
    std::string CampoTabela;  // the item column it feeds; empty for a field read and not stored
    int Ordem = 0;
    std::string Formato;  // the mask
    int QtdeFixo = 0;
    int Tamanho = 0;
    std::string TipoFormato;  // "REAL", "DATA" or "STRING"
    int QtdCampo = 0;         // field rows of the layout with the same code
    std::string FormatoLayout;
};

// The reader's own queries.
class ConsultasLeitor {
public:
    virtual ~ConsultasLeitor() = default;
    // The layout's field rows whose code the import knows, in file order.
    virtual std::vector<TCampoLayout> CamposLayout(int id_layout) = 0;
    // The date the value denotes under the database's date mask; the database's error when none.
    virtual TDateTime ConverteData(const std::string& valor, const std::string& mascara) = 0;
    // Whether the supplier integration knows the CNPJ, and its species and age codes.
    virtual bool FornecedorIntegrado(const std::string& cnpj) = 0;
    virtual bool EspecieIntegrada(const std::string& cnpj, double especie) = 0;
    virtual bool IdadeIntegrada(const std::string& cnpj, double idade) = 0;
};

// The import form's inconsistency list.
class ListaInconsistencias {
public:
    virtual ~ListaInconsistencias() = default;
    virtual void GravaInconsistencia(int id_arquivo, int linha, const std::string& arquivo, const std::string& posicao,
                                     const std::string& conteudo, const std::string& erro) = 0;
};

// The import form's status line and progress bar.
class ProgressoLeitura {
public:
    virtual ~ProgressoLeitura() = default;
    virtual void Status(const std::string& texto) = 0;
    // The bar runs from 0 to `maximo`; Posicao moves it, Passo advances it by one.
    virtual void Maximo(int maximo) = 0;
    virtual void Posicao(int posicao) = 0;
    virtual void Passo() = 0;
};

struct TContextoLeitura {
    std::string NomeArquivo;          // without its folder
    std::vector<std::string> Linhas;  // the file's lines, each byte one Windows-1252 character
    std::string Texto;                // the file's bytes (the JSON reader reads these)
    double Documento = 0;             // the receipt order's invoice number and series
    double Serie = 0;
    double Fornecedor = 0;
    int IdLayout = 0;
    VerificacoesImportacao* Verificacoes = nullptr;
    ConsultasLeitor* Consultas = nullptr;
    ListaInconsistencias* Inconsistencias = nullptr;
    ProgressoLeitura* Progresso = nullptr;  // optional
};

// Texts the built-in readers share.
inline constexpr const char* kInconsistenciasPadrao =
    "Existem inconsistências no arquivo. Por favor verifique.\rProcessamento Cancelado !";
inline constexpr const char* kMinimoCaracteres = "Não possui a quantidade mínima de caracteres necessários.";

// The look-up's message for a product code the supplier does not have (two blanks before "Linha").
std::string MensagemProdutoNaoConfigurado(const std::string& codigo, int linha);

// What every reader shares: the inconsistency list, the progress, the failures that name the line, and
// conversions under the file conventions.
class TLeitura {
public:
    explicit TLeitura(const TContextoLeitura& contexto);
    virtual ~TLeitura() = default;

    const TContextoLeitura& Contexto() const { return FContexto; }
    const std::vector<std::string>& Linhas() const { return FContexto.Linhas; }

    // The file name's extension, upper-cased, must be the reader's.
    void VerificaExtensao(std::string_view extensao) const;
    // A file without any line is refused.
    void VerificaVazio(int quantidade) const;

    void Status(const std::string& texto) const;
    void Maximo(int maximo) const;
    void Posicao(int posicao) const;
    void Passo() const;
    // A reading that stops: the status line cleared, the progress back at 0.
    void LimpaProgresso() const;

    // Appends one inconsistency (file id 0, this file's name).
    void Inconsistencia(int linha, const std::string& posicao, const std::string& conteudo, const std::string& erro);
    bool GerouInconsistencia() const { return FGerou; }
    // A structure failure: appends its inconsistency and stops the reading with the box text, the line
    // and the position.
    [[noreturn]] void FalhaEstrutura(int linha, const std::string& posicao, const std::string& inconsistencia,
                                     const std::string& texto_caixa);
    // After the content pass: stops the reading with EInconsistenciasArquivo when anything was appended,
    // the status line cleared and the progress back at 0.
    void VerificaInconsistencias(const std::string& texto) const;

    // The passes of a reader of lines, numbered from `primeira`: extension, empty file, the structure pass
    // (none when the layout has none), the content pass, the gate with its text, then the row of every
    // line, each line through the reader's own steps below.
    TItensImportados LePorLinhas(std::string_view extensao, int primeira, const std::string& texto_inconsistencias);
    virtual bool TemEstrutura() const { return true; }
    virtual void VerificaEstrutura(const std::string& linha, int n) = 0;
    virtual void VerificaLinha(const std::string& linha, int n) = 0;
    virtual TItemImportado Item(const std::string& linha, int n) = 0;

    // Conversions of a field's text; a text that does not convert stops the reading with
    // "Linha n (posição): " and the conversion's text, which quotes the file's text.
    double Numero(std::string_view texto, int linha, const std::string& posicao) const;
    // A number of a fixed-width field: digits only, blanks around them where the layout pads; a sign,
    // a separator or any other character does not convert.
    double NumeroFixo(std::string_view texto, int linha, const std::string& posicao) const;
    int Inteiro(std::string_view texto, int linha, const std::string& posicao) const;
    // DDMMYYYY: eight digits, read as "dd/mm/yyyy"; a shorter text or a year of fewer digits does not
    // convert, so "011225" is no date of the year 25.
    TDateTime Data(std::string_view texto, int linha, const std::string& posicao) const;
    // Fixed-width fields at first..last: a field that must be given appends its message with its trimmed
    // text when it is not; the number and the date of a field, failing with the field's position.
    bool ExigeCampo(const std::string& linha, int n, int primeira, int ultima, std::string_view zeros,
                    const std::string& mensagem);
    double NumeroEm(const std::string& linha, int n, int primeira, int ultima) const;  // NumeroFixo
    TDateTime DataEm(const std::string& linha, int n, int primeira, int ultima) const;
    // The duplicate-box check; appends its message at the position when the box is known.
    void VerificaCaixa(const std::string& numero, const std::string& numero_citado, int linha,
                       const std::string& posicao, TEscopoCaixa escopo);
    // The product look-up of the content pass; appends the look-up's message when there is none.
    void VerificaProduto(const std::string& codigo, int linha, const std::string& posicao);
    // The product look-up of the store pass; a product no longer found stops the reading with the
    // look-up's message.
    double Produto(const std::string& codigo, int linha) const;

private:
    const TContextoLeitura& FContexto;
    bool FGerou = false;
};

// A conversion failure of a field: "Linha n (posição): " + the conversion's text.
[[noreturn]] void FalhaConversao(int linha, const std::string& posicao, const std::string& texto);

// A value of the file as a message quotes it: in single quotes, cut to kCitacaoMaxima characters with
// "..." so that a huge field cannot make a huge message.
inline constexpr int kCitacaoMaxima = 40;
std::string CitaValor(std::string_view texto);

// A number under the application's settings: finite and of at most 15 significant digits (what the
// database keeps), else EConvertError quoting `citado` (the file's own text; the trimmed text when not
// given).
double LeNumero(std::string_view texto);
double LeNumero(std::string_view texto, std::string_view citado);
// The same with "." as the decimal separator (the configured layouts' buffer text).
double LeNumeroPonto(std::string_view texto);
double LeNumeroPonto(std::string_view texto, std::string_view citado);

// The file name's extension, upper-cased, must be `extensao` (".TXT"); else ELeituraArquivo.
void VerificaExtensaoArquivo(const std::string& nome_arquivo, std::string_view extensao);

// "first a last", the position text of the fixed-width layouts.
std::string TextoPosicao(int primeira, int ultima);
// The characters first..last (1-based) of the line; fewer past its end.
std::string Fatia(std::string_view linha, int primeira, int ultima);
// A field is given when its trimmed text is neither empty nor the run of zeros.
bool Informado(std::string_view texto_aparado, std::string_view zeros);
