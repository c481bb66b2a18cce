#include "supplier_files/LayoutTxt251.h"

#include "platform/rtl/strutils.h"

namespace {

constexpr int kTamanho = 251;

class LeitorTxt251 : public TLeitura {
public:
    using TLeitura::TLeitura;

    TItensImportados Ler() { return LePorLinhas(".TXT", 1, kInconsistenciasPadrao); }

private:
    void VerificaEstrutura(const std::string& linha, int n) override {
        // The line's own length counts, so blanks inside it never refuse it; only blanks after
        // the last position are left out.
        int tamanho = Length(linha);
        if (tamanho > kTamanho && Trim(Copy(linha, kTamanho + 1, tamanho)).empty()) tamanho = kTamanho;
        if (tamanho < kTamanho) FalhaEstrutura(n, "1 a 251", kMinimoCaracteres, kMinimoCaracteres);
        if (tamanho > kTamanho)
            FalhaEstrutura(n, "1 a 251", "Excedeu a quantidade máxima de caracteres permitidos.",
                           "Excedeu a quantidade máxima de caracteres permitidos.");
    }

    void VerificaLinha(const std::string& linha, int n) override {
        const std::string caixa = Trim(Fatia(linha, 179, 203));
        if (!Informado(caixa, "000000000000"))
            Inconsistencia(n, "179 a 203", caixa, "Número da Caixa não informado");
        else
            VerificaCaixa(RemoveZerosEsquerda(caixa), caixa, n, "179 a 203", TEscopoCaixa::TodosFornecedores);
        ExigeCampo(linha, n, 50, 57, "00000000", "Data Produção não informado");
        const std::string produto = Trim(Fatia(linha, 34, 45));
        if (!Informado(produto, "000000000000"))
            Inconsistencia(n, "34 a 45", produto, "Código do Produto não informado");
        else
            VerificaProduto(produto, n, "34 a 45");
        ExigeCampo(linha, n, 82, 87, "000000", "Peso Líquido não informado");
        ExigeCampo(linha, n, 138, 140, "000", "Quantidade não informada ou deve ser maior do que ZERO");
        ExigeCampo(linha, n, 58, 65, "00000000", "Data Validade não informada");
        ExigeCampo(linha, n, 7, 12, "000000", "Número Documento não informado");
        ExigeCampo(linha, n, 4, 6, "", "Série Nota não informado");
        VerificaTaras(linha, n);
    }

    // The tares add up; without tares the net weight stands for them, and a line left with nothing is
    // reported.
    void VerificaTaras(const std::string& linha, int n) {
        const std::string interna = Trim(Fatia(linha, 88, 93));
        const std::string externa = Trim(Fatia(linha, 94, 99));
        const std::string liquido = Trim(Fatia(linha, 82, 87));
        double soma = 0;
        if (Informado(interna, "000000") || Informado(externa, "000000"))
            soma = (NumeroFixo(interna, n, "88 a 93") + NumeroFixo(externa, n, "94 a 99")) / 1000;
        if (soma == 0 && Informado(liquido, "000000")) soma = NumeroFixo(liquido, n, "82 a 87") / 1000;
        if (soma == 0)
            Inconsistencia(n, "88 a 93 e 94 a 99", interna + "e" + externa,
                           "Soma de Tara Embalagem com Tara Total ficando zerada");
    }

    TItemImportado Item(const std::string& linha, int n) override {
        const std::string produto = Trim(Fatia(linha, 34, 45));
        const double interna = NumeroEm(linha, n, 88, 93);
        const double externa = NumeroEm(linha, n, 94, 99);
        return {
            {"CODIGO_PRODUTO_ARQUIVO", produto},
            {"SEQUENCIAL_PRODUTO", Produto(produto, n)},
            {"NUMERO_CAIXA", RemoveZerosEsquerda(Trim(Fatia(linha, 179, 203)))},
            {"DATA_PRODUCAO", DataEm(linha, n, 50, 57)},
            {"DATA_VALIDADE", DataEm(linha, n, 58, 65)},
            // A plain count of pieces: "002" is two.
            {"QUANTIDADE", NumeroEm(linha, n, 138, 140)},
            {"PESO_LIQUIDO", NumeroEm(linha, n, 82, 87) / 1000},
            {"TARA_INTERNA", interna / 1000},
            {"TARA_EXTERNA", externa / 1000},
            {"TARA_TOTAL", (interna + externa) / 1000},
            {"SERIE", NumeroEm(linha, n, 4, 6)},
            {"NUMERO_DOCUMENTO", NumeroEm(linha, n, 7, 12)},
        };
    }
};

}  // namespace

std::string RemoveZerosEsquerda(std::string_view texto) {
    const size_t p = texto.find_first_not_of('0');
    return std::string(p == std::string_view::npos ? texto : texto.substr(p));
}

TItensImportados ImportarLayoutTxt251(const TContextoLeitura& contexto) {
    return LeitorTxt251(contexto).Ler();
}
