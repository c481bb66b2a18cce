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

double NumeroDoBanco(std::string_view texto, const TFormatSettings& fs) {
    const double v = StrToFloat(texto, fs);
    const std::string aparado = Trim(texto);
    if (!std::isfinite(v)) throw EConvertError("'" + aparado + "' is not a valid floating point value");
    if (DigitosSignificativos(aparado) > 15)
        throw EConvertError("'" + aparado + "' has more than 15 significant digits");
    return v;
}

}  // namespace

double LeNumero(std::string_view texto) {
    return NumeroDoBanco(texto, FormatSettings);
}

double LeNumeroPonto(std::string_view texto) {
    static const TFormatSettings kPonto = [] {
        TFormatSettings fs;
        fs.DecimalSeparator = '.';
        fs.ThousandSeparator = ',';
        return fs;
    }();
    return NumeroDoBanco(texto, kPonto);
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

void TLeitura::VerificaExtensao(std::string_view extensao) const {
    const std::string nome = UpperCase(FContexto.NomeArquivo);
    const size_t ponto = nome.rfind('.');
    const std::string atual = ponto == std::string::npos ? std::string() : nome.substr(ponto);
    if (atual != extensao) throw ELeituraArquivo("Extensão de arquivo inválida!");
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
    if (FGerou) throw ELeituraArquivo(texto);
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

int TLeitura::Inteiro(std::string_view texto, int linha, const std::string& posicao) const {
    try {
        return StrToInt(Trim(texto));
    } catch (const EConvertError& e) {
        FalhaConversao(linha, posicao, e.Message);
    }
}

TDateTime TLeitura::Data(std::string_view texto, int linha, const std::string& posicao) const {
    const std::string data = Copy(texto, 1, 2) + "/" + Trim(Copy(texto, 3, 2)) + "/" + Trim(Copy(texto, 5, 4));
    try {
        return StrToDate(data);
    } catch (const EConvertError& e) {
        FalhaConversao(linha, posicao, e.Message);
    }
}

bool TLeitura::ExigeCampo(const std::string& linha, int n, int primeira, int ultima, std::string_view zeros,
                          const std::string& mensagem) {
    const std::string texto = Trim(Fatia(linha, primeira, ultima));
    if (Informado(texto, zeros)) return true;
    Inconsistencia(n, TextoPosicao(primeira, ultima), texto, mensagem);
    return false;
}

double TLeitura::NumeroEm(const std::string& linha, int n, int primeira, int ultima) const {
    return Numero(Fatia(linha, primeira, ultima), n, TextoPosicao(primeira, ultima));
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
