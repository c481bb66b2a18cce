/*
 * Turns a semicolon-delimited file into imported items, one set of columns per line. LePorLinhas
 * of the base class drives the reading through the overrides here: VerificaEstrutura tests the
 * number of separators, VerificaLinha reports missing or inconsistent fields, and Item builds the
 * columns. All three work on the raw line and share the field table, whose index is the
 * enumeration value. The free functions at the end do the splitting and keep no state between
 * calls.
 */
#include "supplier_files/LayoutCsv.h"

#include "platform/rtl/strutils.h"

namespace {

struct CampoCsvDef {
    // Names the field in findings and in number and date conversions; this layout has no fixed
    // columns to quote.
    const char* Posicao;
    // The run of zeros that counts as not given, as a blank field does.
    const char* Zeros;  // nullptr: no check of its own
    const char* Mensagem;
};
// The fields in the order of the enumeration.
const CampoCsvDef kCampos[] = {
    {"Número Caixa", "0000000000", "Número da Caixa não informado"},
    {"Cód. Produto", "000000000000", "Código do Produto não informado"},
    {"Data Produção", "00000000", "Data Produção não informado"},
    {"Data Validade", "00000000", "Data Validade não informada"},
    {"Peso Líquido", "000000", "Peso Líquido não informado"},
    {"Emb. Primária", nullptr, nullptr},
    {"Emb. Secundária", nullptr, nullptr},
    {"Peso Bruto", "000000", "Peso Bruto não informado"},
    {"Quantidade Peças", "000000", "Quantidade não informada ou deve ser maior do que ZERO"},
    {"Código SIF", nullptr, nullptr},
};

// Ten fields need nine separators between them, so a tenth separator is one too many.
constexpr int kSeparadores = 9;

class LeitorCsv : public TLeitura {
public:
    using TLeitura::TLeitura;

    // The 0 is the number given to the first line.
    TItensImportados Ler() { return LePorLinhas(".CSV", 0, kInconsistenciasPadrao); }

private:
    void VerificaEstrutura(const std::string& linha, int n) override { VerificaSeparadores(linha, n); }

    void VerificaSeparadores(const std::string& linha, int n) {
        const std::string quantidade = std::to_string(kSeparadores);
        // Tested before the count, so that a line with no separator at all gets its own message.
        if (linha.find(';') == std::string::npos)
            FalhaEstrutura(n, "Padrão", " Layout fora do Padrão. Náo encontrado Delimitador \";\" ",
                           "Layout fora do Padrão. Náo encontrado Delimitador \";\" ");
        if (LocalizaSeparador(kSeparadores, linha, ";") == 0)
            FalhaEstrutura(
                n, "Padrão",
                " Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (" + quantidade + ") ",
                "Layout fora do Padrão. Quantidade de Delimitador Necessários Não Encontrado (" + quantidade + ")");
        // Asking for a tenth separator finds the surplus: a line with nine gives 0 here and
        // passes.
        if (LocalizaSeparador(kSeparadores + 1, linha, ";") > 0)
            FalhaEstrutura(
                n, "Padrão",
                " Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (" + quantidade + ") ",
                "Layout fora do Padrão. Quantidade de Delimitador Superior ao Necessários (" + quantidade + ") ");
    }

    // Blanks around a field are dropped here, so the checks and the stored values see the same
    // text.
    static std::string Campo(const std::string& linha, CampoLayoutCsv c) { return Trim(CampoCsv(c, linha)); }
    double NumeroCampo(const std::string& linha, int n, CampoLayoutCsv c) const {
        return Numero(Campo(linha, c), n, kCampos[c].Posicao);
    }

    void VerificaLinha(const std::string& linha, int n) override {
        // The loop stops at the quantity, which leaves the SIF code optional. The two tares lie
        // inside the range but have no zero run, so they are skipped here and judged together by
        // VerificaTaras.
        for (int i = clcNumeroCaixa; i <= clcQuantidade; ++i) {
            const auto c = static_cast<CampoLayoutCsv>(i);
            const CampoCsvDef& def = kCampos[i];
            if (!def.Zeros) continue;
            const std::string texto = Campo(linha, c);
            if (!Informado(texto, def.Zeros))
                Inconsistencia(n, def.Posicao, texto, def.Mensagem);
            else if (c == clcNumeroCaixa)
                VerificaCaixa(texto, texto, n, def.Posicao, TEscopoCaixa::TodosFornecedores);
            else if (c == clcCodigoProduto)
                VerificaProduto(texto, n, def.Posicao);
        }
        VerificaTaras(linha, n);
    }

    // The tares add up; when they are zero the gross less the net weight (both in kg) stands for them,
    // and a line whose weights differ in text but still leave nothing is reported.
    void VerificaTaras(const std::string& linha, int n) {
        // The total decides the finding and is not stored; Item adds the tares again by itself.
        // With tares 0 and 0, gross 12 and net 10 leave 2 and pass, while "10" and "010" leave 0
        // with different texts and are reported.
        double total = NumeroCampo(linha, n, clcTaraEmbalagem) + NumeroCampo(linha, n, clcTaraCaixa);
        const std::string bruto = Campo(linha, clcPesoBruto);
        const std::string liquido = Campo(linha, clcPesoLiquido);
        if (total == 0) total = NumeroCampo(linha, n, clcPesoBruto) - NumeroCampo(linha, n, clcPesoLiquido);
        if (total == 0 && bruto != liquido)
            Inconsistencia(n, "Emb. Primária e Emb. Secundária",
                           Campo(linha, clcTaraEmbalagem) + "e" + Campo(linha, clcTaraCaixa),
                           "Soma de Tara Embalagem com Tara Total ficando zerada");
    }

    TItemImportado Item(const std::string& linha, int n) override {
        const std::string produto = Campo(linha, clcCodigoProduto);
        const double interna = NumeroCampo(linha, n, clcTaraEmbalagem);
        const double externa = NumeroCampo(linha, n, clcTaraCaixa);
        const std::string sif = Campo(linha, clcCodigoSif);
        // The weighing sequence, series and document number have no field in this layout and go
        // out as Null. A blank SIF code also becomes Null instead of empty text.
        return {
            {"CODIGO_PRODUTO_ARQUIVO", produto},
            {"SEQUENCIAL_PRODUTO", Produto(produto, n)},
            {"SEQUENCIA_PESAGEM", Null()},
            {"NUMERO_CAIXA", Campo(linha, clcNumeroCaixa)},
            {"DATA_PRODUCAO", Data(Campo(linha, clcDataProducao), n, kCampos[clcDataProducao].Posicao)},
            {"DATA_VALIDADE", Data(Campo(linha, clcDataValidade), n, kCampos[clcDataValidade].Posicao)},
            {"QUANTIDADE", NumeroCampo(linha, n, clcQuantidade)},
            {"PESO_BRUTO", NumeroCampo(linha, n, clcPesoBruto)},
            {"PESO_LIQUIDO", NumeroCampo(linha, n, clcPesoLiquido)},
            {"TARA_INTERNA", interna},
            {"TARA_EXTERNA", externa},
            {"TARA_TOTAL", interna + externa},
            {"SERIE", Null()},
            {"NUMERO_DOCUMENTO", Null()},
            {"CODIGO_SIF", sif.empty() ? Null() : Variant(sif)},
        };
    }
};

}  // namespace

int LocalizaSeparador(int n, std::string_view texto, std::string_view separador) {
    if (n < 0) return 0;
    if (n == 0) n = 1;
    std::string_view resto = texto;
    int resultado = 0;
    for (int i = 0; i < n; ++i) {
        resultado = Pos(separador, resto);
        if (resultado > 0) {
            // The position from Pos is turned into a byte count by measuring the copied prefix,
            // because substr cuts by bytes. For n = 2 in "ab;c;d" the first pass finds 3 and
            // leaves "c;d", and the second finds 2, which is returned. Once a search fails the
            // rest no longer changes, so the later passes give 0 too.
            const size_t bytes = Copy(resto, 1, resultado - 1 + Length(separador)).size();
            resto = resto.substr(bytes);
        }
    }
    return resultado;
}

std::string ExtraiCampo(int n, std::string_view texto, std::string_view separador) {
    if (n < 1) n = 1;
    // An empty separator would be found at every position without moving forward, so the whole
    // text is the field.
    if (separador.empty()) return std::string(texto);
    size_t inicio = 0;
    // Skips n - 1 separators. In "a;b;c" field 2 starts at offset 2 and ends before offset 3,
    // giving "b"; field 5 stops after the second separator and gives "c".
    for (int i = 1; i < n; ++i) {
        const size_t p = texto.find(separador, inicio);
        if (p == std::string_view::npos) break;  // past the last field: the last field
        inicio = p + separador.size();
    }
    const size_t fim = texto.find(separador, inicio);
    return std::string(texto.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
}

std::string CampoCsv(CampoLayoutCsv campo, std::string_view linha) {
    // The enumeration starts at 0 and the fields at 1, so clcPesoLiquido, with value 4, is field
    // 5.
    const int numero = campo >= clcNumeroCaixa && campo <= clcCodigoSif ? static_cast<int>(campo) + 1 : 1;
    return ExtraiCampo(numero, linha, ";");
}

TItensImportados ImportarLayoutCsv(const TContextoLeitura& contexto) {
    return LeitorCsv(contexto).Ler();
}
