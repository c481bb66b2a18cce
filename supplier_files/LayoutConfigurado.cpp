#include "supplier_files/LayoutConfigurado.h"

#include <cmath>
#include <set>

#include "platform/net/json_array.h"
#include "platform/rtl/ansi_file.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "supplier_files/LayoutCsv.h"

namespace {

const TFormatSettings& Ponto() {
    static const TFormatSettings kPonto = TFormatSettings::Invariant();
    return kPonto;
}

// The item columns by kind; every other column the layouts feed is a number.
bool ColunaTexto(const std::string& c) {
    return c == "NUMERO_CAIXA" || c == "CODIGO_PRODUTO_ARQUIVO" || c == "CODIGO_SIF" || c == "SEXO" || c == "DIA" ||
           c == "CNPJ_FORNECEDOR";
}
bool ColunaData(const std::string& c) {
    return c == "DATA_PRODUCAO" || c == "DATA_VALIDADE" || c == "DATA_ABATE";
}

// A value as the row buffer keeps it: a date as "dd/mm/yyyy", a number as its shortest text with "."
// for decimals, a text as it is.
std::string TextoBuffer(const Variant& v) {
    if (v.VarType() == varDate) return FormatDateTime("dd/mm/yyyy", VarToDateTime(v));
    if (v.VarType() == varDouble) return FloatToStr(v.AsDouble(), Ponto());
    return VarToStr(v);
}

const char* const kInconsistenciasConfigurado = "Existem inconsistências no arquivo.\rProcessamento Cancelado !";

struct Validacao {
    const char* Campo;
    const char* Zeros;
    const char* Posicao;
    const char* Mensagem;
};
const Validacao kValidacoes[] = {
    {"NUMERO_CAIXA", "0000000000", "Número Caixa", "Número da Caixa não informado"},
    {"CODIGO_PRODUTO_ARQUIVO", "000000000000", "Cód. Produto", "Código do Produto não informado"},
    {"DATA_PRODUCAO", "00000000", "Data Produção", "Data Produção não informado"},
    {"DATA_VALIDADE", "00000000", "Data Validade", "Data Validade não informada"},
    {"PESO_LIQUIDO", "000000", "Peso Líquido", "Peso Líquido não informado"},
    {"PESO_BRUTO", "000000", "Peso Bruto", "Peso Bruto não informado"},
    {"QUANTIDADE", "000000", "Quantidade Peças", "Quantidade não informada ou deve ser maior do que ZERO"},
};

enum class Formato { PontoVirgula, Virgula, Fixo, Json };

// One configured reading: the layout's fields, the row buffer (one text per stored field), the passes.
class LeitorConfigurado : public TLeitura {
public:
    LeitorConfigurado(const TContextoLeitura& contexto, Formato formato) : TLeitura(contexto), FFormato(formato) {}

    TItensImportados Ler() {
        FCampos = Contexto().Consultas->CamposLayout(Contexto().IdLayout);
        VerificaCampos();
        FLargura = FFormato == Formato::Json ? 70 : 60;
        if (FFormato == Formato::Json) return LerJson();
        std::string extensao = ".TXT";
        if (FFormato == Formato::PontoVirgula && !FCampos.empty() && FCampos.front().FormatoLayout == "E")
            extensao = ".CSV";
        return LePorLinhas(extensao, 0, kInconsistenciasConfigurado);
    }

private:
    char Separador() const { return FFormato == Formato::Virgula ? ',' : ';'; }

    // A fixed-width file has no structure of its own to check.
    bool TemEstrutura() const override { return FFormato != Formato::Fixo; }
    void VerificaEstrutura(const std::string& linha, int n) override { VerificaSeparadores(linha, n); }

    // A line that does not convert stops the reading; a header line is the usual cause.
    void VerificaLinha(const std::string& linha, int n) override {
        try {
            FBuffer.push_back(LeLinha(linha, n));
        } catch (const Exception& e) {
            LimpaProgresso();
            throw ELeituraArquivo("Falha ao importar o arquivo. Verifique se o arquivo possui cabeçalho!\rErro: " +
                                  e.Message + "\rProcessamento Cancelado !");
        }
    }

    TItemImportado Item(const std::string&, int n) override { return ItemDoBuffer(FBuffer[static_cast<size_t>(n)], n); }

    // A stored row needs its product, and two fields feeding one column would give a row two values.
    void VerificaCampos() const {
        bool produto = false;
        std::set<std::string> colunas;
        for (const auto& c : FCampos) {
            if (c.CampoLayout == "CODIGO_PRODUTO") produto = true;
            if (c.CampoTabela.empty()) continue;
            if (!colunas.insert(c.CampoTabela).second)
                throw ELeituraArquivo("Campo " + c.CampoTabela + " está duplicado! Verifique o Layout de Importação!");
        }
        if (!produto)
            throw ELeituraArquivo(
                "O Layout de Importação não possui o campo CODIGO_PRODUTO. Verifique o Layout de Importação!");
    }

    void VerificaSeparadores(const std::string& linha, int n) {
        const int campos = static_cast<int>(FCampos.size());
        const std::string s(1, Separador());
        const std::string esperados = std::to_string(campos - 1);
        // A layout of one field has no separator at all.
        if (campos > 1 && linha.find(Separador()) == std::string::npos)
            FalhaEstrutura(n, "Padrão", " Layout fora do Padrão. Náo encontrado Delimitador \"" + s + "\" ",
                           "Layout fora do Padrão. Náo encontrado Delimitador \"" + s + "\"");
        if (campos > 1 && LocalizaSeparador(campos - 1, linha, s) == 0)
            FalhaEstrutura(
                n, "Padrão",
                " Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (" + esperados + ") ",
                "Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (" + esperados + ")");
        if (LocalizaSeparador(campos, linha, s) > 0)
            FalhaEstrutura(
                n, "Padrão",
                " Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (" + esperados + ") ",
                "Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (" + esperados + ")");
    }

    // Converts and checks one field's value into the buffer row.
    void Campo(const TCampoLayout& campo, const std::string& valor, bool ja_convertido, int n,
               std::vector<std::string>& linha_buffer) {
        std::string texto;
        try {
            texto =
                ja_convertido
                    ? valor
                    : TextoBuffer(ConverteValorCampo(valor, campo.TipoFormato, campo.Formato, *Contexto().Consultas));
        } catch (const Exception& e) {
            FalhaConversao(n, campo.CampoLayout, e.Message);
        }
        if (Length(texto) > FLargura)
            FalhaConversao(n, campo.CampoLayout,
                           CitaValor(valor) + " is longer than " + std::to_string(FLargura) + " characters");
        ValidaItensLayout(*this, n, campo.CampoTabela, texto);
        linha_buffer.push_back(std::move(texto));
    }

    std::vector<std::string> LeLinha(const std::string& linha, int n) {
        std::vector<std::string> buffer;
        int posicao = FFormato == Formato::Fixo ? 1 : 0;
        for (const auto& campo : FCampos) {
            if (FFormato == Formato::Fixo) {
                std::string valor;
                try {
                    valor = CortaCampoFixo(campo, linha, posicao);
                } catch (const Exception& e) {
                    FalhaConversao(n, campo.CampoLayout, e.Message);
                }
                if (!campo.CampoTabela.empty()) Campo(campo, valor, campo.TipoFormato == "REAL", n, buffer);
            } else {
                const std::string valor = ProximoCampo(linha, posicao, Separador());
                if (!campo.CampoTabela.empty()) Campo(campo, valor, false, n, buffer);
            }
        }
        return buffer;
    }

    TItensImportados LerJson() {
        VerificaExtensao(".JSON");
        VerificaVazio(Contexto().Texto.empty() ? 0 : 1);
        Maximo(1);
        Status("Verificando integridade da estrutura do arquivo...");
        std::vector<net::TJSONObjectPairs> objetos;
        try {
            objetos = net::ParseJSONArrayOfObjects(Utf8OrWin1252(Contexto().Texto));
        } catch (const EJSONParseError& e) {
            throw ELeituraArquivo(e.Message);
        }
        // An array without objects holds no box, like a file without lines.
        VerificaVazio(static_cast<int>(objetos.size()));
        for (size_t k = 0; k < objetos.size(); ++k)
            if (objetos[k].size() != FCampos.size())
                FalhaEstrutura(static_cast<int>(k + 1), "Padrão",
                               " Layout fora do Padrão. Quantidade de Campos Fora do Layout ",
                               "Layout fora do Padrão. Quantidade de Campos Fora do Layout.");
        Passo();
        Status("Verificando integridade do conteúdo do arquivo...");
        Maximo(static_cast<int>(objetos.size()));
        Posicao(0);
        for (size_t k = 0; k < objetos.size(); ++k) {
            // The pairs stand in the layout's order; their names are not looked at.
            const int n = static_cast<int>(k + 1);
            std::vector<std::string> buffer;
            try {
                for (size_t i = 0; i < FCampos.size(); ++i) {
                    const net::TJSONPairText& par = objetos[k][i];
                    if (par.Kind == net::TJSONValueKind::Object || par.Kind == net::TJSONValueKind::Array)
                        FalhaConversao(n, FCampos[i].CampoLayout,
                                       CitaValor(par.Value) + " is an object or an array, not a field's value");
                    // A null is a value not given, as an empty one.
                    const std::string valor = par.Kind == net::TJSONValueKind::Null ? std::string() : par.Value;
                    if (!FCampos[i].CampoTabela.empty()) Campo(FCampos[i], valor, false, n, buffer);
                }
            } catch (const Exception&) {
                // The object's own failure stops the reading as it stands.
                LimpaProgresso();
                throw;
            }
            FBuffer.push_back(std::move(buffer));
            Passo();
        }
        VerificaInconsistencias(kInconsistenciasConfigurado);
        Status("Importando Arquivo...");
        Posicao(0);
        TItensImportados itens;
        for (size_t k = 0; k < FBuffer.size(); ++k) itens.push_back(ItemDoBuffer(FBuffer[k], static_cast<int>(k + 1)));
        return itens;
    }

    // The stored row: every buffer column typed as its item column, then the product.
    TItemImportado ItemDoBuffer(const std::vector<std::string>& buffer, int n) const {
        TItemImportado item;
        std::string produto;
        size_t i = 0;
        for (const auto& campo : FCampos) {
            if (campo.CampoTabela.empty()) continue;
            const std::string& coluna = campo.CampoTabela;
            std::string texto = buffer[i++];
            // The box number and the product code are stored as the checks compared them.
            if (coluna == "NUMERO_CAIXA" || coluna == "CODIGO_PRODUTO_ARQUIVO") texto = Trim(texto);
            if (coluna == "CODIGO_PRODUTO_ARQUIVO") produto = texto;
            Variant valor = Null();
            try {
                if (Trim(texto).empty())
                    valor = Null();
                else if (ColunaTexto(coluna))
                    valor = texto;
                else if (ColunaData(coluna))
                    valor = StrToDate(texto);
                else
                    valor = LeNumeroPonto(texto);
            } catch (const EConvertError& e) {
                FalhaConversao(n, campo.CampoLayout, e.Message);
            }
            item.push_back({coluna, valor});
        }
        item.push_back({"SEQUENCIAL_PRODUTO", Produto(produto, n)});
        return item;
    }

    Formato FFormato;
    std::vector<TCampoLayout> FCampos;
    std::vector<std::vector<std::string>> FBuffer;
    int FLargura = 60;
};

}  // namespace

std::string ProximoCampo(std::string_view linha, int& posicao, char separador) {
    const std::u32string cps = ToCodePoints(linha);
    std::u32string valor;
    ++posicao;
    while (posicao >= 1 && posicao <= static_cast<int>(cps.size())) {
        const char32_t c = cps[static_cast<size_t>(posicao - 1)];
        if (c < 32 || c == static_cast<char32_t>(static_cast<unsigned char>(separador))) break;
        valor.push_back(c);
        ++posicao;
    }
    return FromCodePoints(valor);
}

double UnidadeMascara(std::string_view mascara) {
    std::string m = StringReplace(StringReplace(mascara, ".", ",", rfReplaceAll), "9", "0", rfReplaceAll);
    m = Copy(m, 1, Length(m) - 1) + "1";
    TFormatSettings virgula;
    virgula.DecimalSeparator = ',';
    virgula.ThousandSeparator = '.';
    return StrToFloat(m, virgula);
}

std::string CortaCampoFixo(const TCampoLayout& campo, std::string_view linha, int& posicao) {
    std::string valor = Copy(linha, posicao, campo.Tamanho);
    const bool separador = valor.find_first_of(",.") != std::string::npos;
    if (campo.TipoFormato != "REAL") {
        // A text or date mask holding "," or "." counts those characters too.
        posicao += campo.Tamanho;
        return valor;
    }
    const int largura = separador ? campo.Tamanho : campo.QtdeFixo;
    const std::string escrito = Copy(linha, posicao, largura);
    valor = Trim(StringReplace(StringReplace(escrito, ",", "", rfReplaceAll), ".", "", rfReplaceAll));
    posicao += largura;
    if (valor.empty()) return valor;
    const double numero = LeNumero(valor, Trim(escrito)) * UnidadeMascara(campo.Formato);
    return FloatToStr(numero, Ponto());
}

bool PreencheMascaraData(std::string_view valor, std::string_view mascara) {
    // The mask as what each character of the value must be: '9' a digit, anything else as written.
    std::u32string padrao;
    const std::u32string m = ToCodePoints(UpperCase(mascara));
    for (size_t i = 0; i < m.size(); ++i) {
        const char32_t c = m[i];
        if (m.compare(i, 4, U"HH24") == 0) {
            padrao += U"99";
            i += 3;
        } else if (c == U'D' || c == U'M' || c == U'Y' || c == U'H' || c == U'I' || c == U'S') {
            padrao += U'9';
        } else if ((c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) {
            return true;  // month names, fill mode and the like: the database judges
        } else {
            padrao += c;
        }
    }
    const std::u32string v = ToCodePoints(Trim(valor));
    if (v.size() != padrao.size()) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (padrao[i] == U'9' && (v[i] < U'0' || v[i] > U'9')) return false;
    return true;
}

Variant ConverteValorCampo(const std::string& valor, const std::string& tipo, const std::string& mascara,
                           ConsultasLeitor& consultas) {
    if (tipo == "STRING" || Trim(valor).empty()) return valor;
    if (tipo == "DATA") {
        // The database would read "011225" under DDMMYYYY as a date of the year 25.
        if (!PreencheMascaraData(valor, mascara)) throw EConvertError(CitaValor(valor) + " is not a valid date");
        const TDateTime data = consultas.ConverteData(valor, mascara);
        if (Frac(data.Val) != 0) throw EConvertError(CitaValor(valor) + " is not a valid date");
        return data;
    }
    if (tipo != "REAL") return valor;
    const std::string texto = Trim(valor);
    if (texto.find_first_of(",.") != std::string::npos)
        return LeNumeroPonto(StringReplace(texto, ",", ".", rfReplaceAll), texto);
    return LeNumero(texto) * UnidadeMascara(mascara);
}

void ValidaItensLayout(TLeitura& leitura, int linha, const std::string& campo, const std::string& valor) {
    const std::string texto = Trim(valor);
    for (const auto& v : kValidacoes) {
        if (campo != v.Campo) continue;
        if (!Informado(texto, v.Zeros))
            leitura.Inconsistencia(linha, v.Posicao, texto, v.Mensagem);
        else if (campo == "NUMERO_CAIXA")
            leitura.VerificaCaixa(texto, texto, linha, v.Posicao, TEscopoCaixa::MesmoFornecedor);
        else if (campo == "CODIGO_PRODUTO_ARQUIVO")
            leitura.VerificaProduto(texto, linha, v.Posicao);
        return;
    }
}

TItensImportados ImportarLayoutPontoVirgula(const TContextoLeitura& contexto) {
    return LeitorConfigurado(contexto, Formato::PontoVirgula).Ler();
}
TItensImportados ImportarLayoutVirgula(const TContextoLeitura& contexto) {
    return LeitorConfigurado(contexto, Formato::Virgula).Ler();
}
TItensImportados ImportarLayoutFixo(const TContextoLeitura& contexto) {
    return LeitorConfigurado(contexto, Formato::Fixo).Ler();
}
TItensImportados ImportarLayoutJson(const TContextoLeitura& contexto) {
    return LeitorConfigurado(contexto, Formato::Json).Ler();
}
