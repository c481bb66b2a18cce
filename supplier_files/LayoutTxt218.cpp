#include "supplier_files/LayoutTxt218.h"

#include "platform/rtl/strutils.h"

namespace {

constexpr int kMinimo = 218;

class LeitorTxt218 : public TLeitura {
public:
    using TLeitura::TLeitura;

    TItensImportados Ler() { return LePorLinhas(".TXT", 1, kInconsistenciasPadrao); }

private:
    void VerificaEstrutura(const std::string& linha, int n) override {
        if (Length(linha) < kMinimo) FalhaEstrutura(n, "1 a 218", kMinimoCaracteres, kMinimoCaracteres);
    }

    void VerificaLinha(const std::string& linha, int n) override {
        const std::string caixa = Trim(Fatia(linha, 5, 14));
        if (!Informado(caixa, "0000000000"))
            Inconsistencia(n, "5 a 14", caixa, "Código de Barras (Número da Caixa) não informado");
        else
            VerificaCaixa(caixa, caixa, n, "5 a 14", TEscopoCaixa::TodosFornecedores);
        ExigeCampo(linha, n, 173, 180, "00000000", "Data de Fabricação (Produção) não informada");
        const std::string produto = Trim(Fatia(linha, 48, 52));
        if (!Informado(produto, "00000"))
            Inconsistencia(n, "48 a 52", produto, "Código do Produto não informado");
        else
            VerificaProduto(produto, n, "48 a 52");
        const bool tem_liquido = ExigeCampo(linha, n, 158, 162, "00000", "Peso Líquido não informado");
        const bool tem_bruto = ExigeCampo(linha, n, 168, 172, "00000", "Peso Bruto não informado");
        // A missing weight is reported above; comparing it would only add a second finding for it.
        if (tem_liquido && tem_bruto) {
            const std::string liquido = Trim(Fatia(linha, 158, 162));
            const std::string bruto = Trim(Fatia(linha, 168, 172));
            const double kg_liquido = Inteiro(liquido, n, "158 a 162") / 1000.0;
            const double kg_bruto = Inteiro(bruto, n, "168 a 172") / 1000.0;
            if ((kg_liquido > 0 || kg_bruto > 0) && kg_liquido > kg_bruto)
                Inconsistencia(n, "158 a 162 e 168 a 172", bruto, "Peso Liquido maior que o Peso Bruto");
        }
        ExigeCampo(linha, n, 181, 188, "00000000", "Data Validade não informada");
    }

    TItemImportado Item(const std::string& linha, int n) override {
        const std::string produto = Trim(Fatia(linha, 48, 52));
        const double liquido = NumeroEm(linha, n, 158, 162);
        const double bruto = NumeroEm(linha, n, 168, 172);
        return {
            {"CODIGO_PRODUTO_ARQUIVO", produto},
            {"SEQUENCIAL_PRODUTO", Produto(produto, n)},
            {"SEQUENCIA_PESAGEM", static_cast<double>(n)},
            {"NUMERO_CAIXA", Trim(Fatia(linha, 5, 14))},
            {"DATA_PRODUCAO", DataEm(linha, n, 173, 180)},
            {"DATA_VALIDADE", DataEm(linha, n, 181, 188)},
            {"QUANTIDADE", 1.0},
            {"PESO_BRUTO", bruto / 1000},
            {"PESO_LIQUIDO", liquido / 1000},
            {"TARA_INTERNA", 0.0},
            {"TARA_EXTERNA", (bruto - liquido) / 1000},
            {"TARA_TOTAL", (bruto - liquido) / 1000},
            {"SERIE", Contexto().Serie},
            {"NUMERO_DOCUMENTO", Contexto().Documento},
        };
    }
};

}  // namespace

TItensImportados ImportarLayoutTxt218(const TContextoLeitura& contexto) {
    return LeitorTxt218(contexto).Ler();
}
