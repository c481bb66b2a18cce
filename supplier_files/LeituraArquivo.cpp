#include "supplier_files/LeituraArquivo.h"

#include <cmath>

#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"

namespace {

// Digits from the first to the last that is not zero, in the mantissa of a number's text.
int DigitosSignificativos(std::string_view texto) {
    int primeiro = -1, ultimo = -1, i = 0;
    for (char c : texto) {
        if (c == 'e' || c == 'E') break;
        if (c < '0' || c > '9') continue;
        if (c != '0') {
            if (primeiro < 0) primeiro = i;
            ultimo = i;
        }
        ++i;
    }
    return primeiro < 0 ? 0 : ultimo - primeiro + 1;
}

double NumeroDoBanco(std::string_view texto, const TFormatSettings& fs, std::string_view citado) {
    double v = 0;
    if (!TryStrToFloat(texto, v, fs) || !std::isfinite(v))
        throw EConvertError(CitaValor(citado) + " is not a valid floating point value");
    if (DigitosSignificativos(Trim(texto)) > 15)
        throw EConvertError(CitaValor(citado) + " has more than 15 significant digits");
    return v;
}

const TFormatSettings& Ponto() {
    static const TFormatSettings kPonto = [] {
        TFormatSettings fs;
        fs.DecimalSeparator = '.';
        fs.ThousandSeparator = ',';
        return fs;
    }();
    return kPonto;
}

bool SoDigitos(std::string_view texto) {
    return !texto.empty() && texto.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CitaValor(std::string_view texto) {
    if (Length(texto) <= kCitacaoMaxima) return "'" + std::string(texto) + "'";
    return "'" + Copy(texto, 1, kCitacaoMaxima) + "...'";
}

double LeNumero(std::string_view texto) {
    return LeNumero(texto, Trim(texto));
}
double LeNumero(std::string_view texto, std::string_view citado) {
    return NumeroDoBanco(texto, FormatSettings, citado);
}

double LeNumeroPonto(std::string_view texto) {
    return LeNumeroPonto(texto, Trim(texto));
}
double LeNumeroPonto(std::string_view texto, std::string_view citado) {
    return NumeroDoBanco(texto, Ponto(), citado);
}

std::string MensagemProdutoNaoConfigurado(const std::string& codigo, int linha) {
    return "Produto (" + codigo +
           ") não configurado para o fornecedor (Cadastro de Materiais -> Aba Compra -> Grupo Fornecedores)!  Linha (" +
           std::to_string(linha) + ")";
}

std::string TextoPosicao(int primeira, int ultima) {
    return std::to_string(primeira) + " a " + std::to_string(ultima);
}

std::string Fatia(std::string_view linha, int primeira, int ultima) {
    return Copy(linha, primeira, ultima - primeira + 1);
}

bool Informado(std::string_view texto_aparado, std::string_view zeros) {
    return !texto_aparado.empty() && texto_aparado != zeros;
}

void FalhaConversao(int linha, const std::string& posicao, const std::string& texto) {
    throw ELeituraArquivo("Linha " + std::to_string(linha) + " (" + posicao + "): " + texto);
}

TLeitura::TLeitura(const TContextoLeitura& contexto) : FContexto(contexto) {}

void VerificaExtensaoArquivo(const std::string& nome_arquivo, std::string_view extensao) {
    const std::string nome = UpperCase(nome_arquivo);
    const size_t ponto = nome.rfind('.');
    const std::string atual = ponto == std::string::npos ? std::string() : nome.substr(ponto);
    if (atual != extensao) throw ELeituraArquivo("Extensão de arquivo inválida!");
}

void TLeitura::VerificaExtensao(std::string_view extensao) const {
    VerificaExtensaoArquivo(FContexto.NomeArquivo, extensao);
}

void TLeitura::VerificaVazio(int quantidade) const {
    if (quantidade == 0) throw ELeituraArquivo("ERRO! O arquivo está vazio. Por favor verifique.");
}

void TLeitura::Status(const std::string& texto) const {
    if (FContexto.Progresso) FContexto.Progresso->Status(texto);
}
void TLeitura::Maximo(int maximo) const {
    if (FContexto.Progresso) FContexto.Progresso->Maximo(maximo);
}
void TLeitura::Posicao(int posicao) const {
    if (FContexto.Progresso) FContexto.Progresso->Posicao(posicao);
}
void TLeitura::Passo() const {
    if (FContexto.Progresso) FContexto.Progresso->Passo();
}
void TLeitura::LimpaProgresso() const {
    Status("");
    Posicao(0);
}

void TLeitura::Inconsistencia(int linha, const std::string& posicao, const std::string& conteudo,
                              const std::string& erro) {
    FContexto.Inconsistencias->GravaInconsistencia(0, linha, FContexto.NomeArquivo, posicao, conteudo, erro);
    FGerou = true;
}

void TLeitura::FalhaEstrutura(int linha, const std::string& posicao, const std::string& inconsistencia,
                              const std::string& texto_caixa) {
    Inconsistencia(linha, posicao, "", inconsistencia);
    throw ELeituraArquivo(texto_caixa + "\r" + "Linha " + std::to_string(linha) + " (" + posicao + ")");
}

void TLeitura::VerificaInconsistencias(const std::string& texto) const {
    if (!FGerou) return;
    LimpaProgresso();
    throw EInconsistenciasArquivo(texto);
}

TItensImportados TLeitura::LePorLinhas(std::string_view extensao, int primeira,
                                       const std::string& texto_inconsistencias) {
    const int linhas = static_cast<int>(Linhas().size());
    VerificaExtensao(extensao);
    VerificaVazio(linhas);
    Maximo(linhas);
    Status("Verificando integridade da estrutura do arquivo...");
    if (TemEstrutura()) {
        for (int i = 0; i < linhas; ++i) {
            VerificaEstrutura(Linhas()[i], primeira + i);
            Passo();
        }
        Status("Verificando integridade do conteúdo do arquivo...");
    }
    Posicao(0);
    for (int i = 0; i < linhas; ++i) {
        VerificaLinha(Linhas()[i], primeira + i);
        Passo();
    }
    VerificaInconsistencias(texto_inconsistencias);
    Status("Importando Arquivo...");
    Posicao(0);
    TItensImportados itens;
    for (int i = 0; i < linhas; ++i) {
        itens.push_back(Item(Linhas()[i], primeira + i));
        Passo();
    }
    return itens;
}

double TLeitura::Numero(std::string_view texto, int linha, const std::string& posicao) const {
    try {
        return LeNumero(Trim(texto));
    } catch (const EConvertError& e) {
        FalhaConversao(linha, posicao, e.Message);
    }
}

double TLeitura::NumeroFixo(std::string_view texto, int linha, const std::string& posicao) const {
    const std::string aparado = Trim(texto);
    if (!SoDigitos(aparado))
        FalhaConversao(linha, posicao, CitaValor(aparado) + " is not a valid floating point value");
    return Numero(aparado, linha, posicao);
}

int TLeitura::Inteiro(std::string_view texto, int linha, const std::string& posicao) const {
    const std::string aparado = Trim(texto);
    int v = 0;
    if (!SoDigitos(aparado) || !TryStrToInt(aparado, v))
        FalhaConversao(linha, posicao, CitaValor(aparado) + " is not a valid integer value");
    return v;
}

TDateTime TLeitura::Data(std::string_view texto, int linha, const std::string& posicao) const {
    TDateTime data;
    if (Length(texto) != 8 || !SoDigitos(texto) ||
        !TryStrToDate(Copy(texto, 1, 2) + "/" + Copy(texto, 3, 2) + "/" + Copy(texto, 5, 4), data))
        FalhaConversao(linha, posicao, CitaValor(Trim(texto)) + " is not a valid date");
    return data;
}

bool TLeitura::ExigeCampo(const std::string& linha, int n, int primeira, int ultima, std::string_view zeros,
                          const std::string& mensagem) {
    const std::string texto = Trim(Fatia(linha, primeira, ultima));
    if (Informado(texto, zeros)) return true;
    Inconsistencia(n, TextoPosicao(primeira, ultima), texto, mensagem);
    return false;
}

double TLeitura::NumeroEm(const std::string& linha, int n, int primeira, int ultima) const {
    return NumeroFixo(Fatia(linha, primeira, ultima), n, TextoPosicao(primeira, ultima));
}

TDateTime TLeitura::DataEm(const std::string& linha, int n, int primeira, int ultima) const {
    return Data(Fatia(linha, primeira, ultima), n, TextoPosicao(primeira, ultima));
}

void TLeitura::VerificaCaixa(const std::string& numero, const std::string& numero_citado, int linha,
                             const std::string& posicao, TEscopoCaixa escopo) {
    const std::string mensagem = FContexto.Verificacoes->CaixaJaImportada(numero, numero_citado, linha, escopo);
    if (!mensagem.empty()) Inconsistencia(linha, posicao, numero_citado, mensagem);
}

void TLeitura::VerificaProduto(const std::string& codigo, int linha, const std::string& posicao) {
    if (!FContexto.Verificacoes->ProdutoFornecedor(codigo))
        Inconsistencia(linha, posicao, codigo, MensagemProdutoNaoConfigurado(codigo, linha));
}

double TLeitura::Produto(const std::string& codigo, int linha) const {
    const auto produto = FContexto.Verificacoes->ProdutoFornecedor(codigo);
    if (!produto) throw ELeituraArquivo(MensagemProdutoNaoConfigurado(codigo, linha));
    return *produto;
}
