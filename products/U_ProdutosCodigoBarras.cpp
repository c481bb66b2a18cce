#include "products/U_ProdutosCodigoBarras.h"

#include <memory>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe.h"
#include "products/U_ProdutosDetalheGuiaEan13.h"

std::string BaseCodigoBarras(const std::string& contrato, double codigo_produto) {
    const std::string codigo = FormatFloat("000", codigo_produto);
    return contrato + codigo.substr(codigo.size() - 3);
}

std::string RecusaGtin(const std::string& padrao, const std::string& codigo) {
    size_t tamanho = 0;
    if (padrao == "8" || padrao == "12" || padrao == "13" || padrao == "14") tamanho = std::stoul(padrao);
    if (tamanho == 0) return {};
    const std::string nome = padrao == "8" ? "GTIN-08" : "GTIN-" + padrao;
    if (Length(codigo) != static_cast<int>(tamanho))
        return "É necessario que o código de Barras tenha " + padrao + " caracteres para o padrão " + nome + "!";
    for (char c : codigo)
        if (c < '0' || c > '9') return "Para padrão " + nome + " é permitido somente números!";
    return {};
}
