#include "print/certificates_compact/U_ComposicaoCertificado.h"

#include <set>

#include "framework/U_KORVA.h"
#include "platform/rtl/variant.h"

namespace {

// The lines of the invoices with their order, load, plant, consignee and product, each line once per
// component of its product (none: one row with empty component columns).
constexpr const char* kOrigem =
    "          FROM KORVA_MAT.NOTA_SAIDA NOTA,\r\n"
    "               KORVA_FIN.CLIENTE CLI,\r\n"
    "               KORVA_FIS.EMPRESA EMP,\r\n"
    "               KORVA_VEN.ROMANEIO ROM,\r\n"
    "               KORVA_VEN.ITEM_SAIDA_PRODUTO ITEM,\r\n"
    "               KORVA_VEN.PRODUTO PROD,\r\n"
    "               KORVA_VEN.PEDIDO PED,\r\n"
    "               KORVA_VEN.COMPOSICAO_CERTIFICADO C\r\n"
    "         WHERE NOTA.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE\r\n"
    "           AND NOTA.CODIGO_EMPRESA = EMP.CODIGO_EMPRESA\r\n"
    "           AND NOTA.SEQUENCIAL_ROMANEIO = ROM.SEQUENCIAL_ROMANEIO\r\n"
    "           AND NOTA.SEQUENCIAL_NOTA_SAIDA = ITEM.SEQUENCIAL_NOTA_SAIDA\r\n"
    "           AND NOTA.SEQUENCIAL_PEDIDO = PED.SEQUENCIAL_PEDIDO\r\n"
    "           AND PED.SEQUENCIAL_ROMANEIO = ROM.SEQUENCIAL_ROMANEIO\r\n"
    "           AND ITEM.SEQUENCIAL_PRODUTO = PROD.SEQUENCIAL_PRODUTO\r\n"
    "           AND ITEM.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO(+)\r\n"
    "           AND NOTA.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 0)\r\n"
    "           AND NOTA.SITUACAO IN ('G', 'I')\r\n";

}  // namespace

std::string SqlComposicao(VarianteComposicao variante) {
    const bool documento = variante == VarianteComposicao::Documento;
    const bool observacao = variante == VarianteComposicao::PorNotaObservacao;
    std::string sql =
        "SELECT M.*,\r\n"
        "       CASE WHEN M.CONSIGNATARIO_INI = M.CONSIGNATARIO_FIM THEN M.CONSIGNATARIO_INI ELSE 'DIVERSOS' END"
        " CONSIGNATARIO,\r\n"
        "       CASE WHEN M.DESTINO_INI = M.DESTINO_FIM THEN M.DESTINO_INI ELSE 'DIVERSOS' END DESTINO,\r\n"
        "       CASE WHEN M.ENDERECO_DESTINO_INI = M.ENDERECO_DESTINO_FIM THEN M.ENDERECO_DESTINO_INI"
        " ELSE 'DIVERSOS' END ENDERECO_DESTINO";
    if (documento)
        sql +=
            ",\r\n       CASE WHEN M.NOTA_INI = M.NOTA_FIM THEN TO_CHAR(M.NOTA_INI)"
            " ELSE TO_CHAR(M.NOTA_INI) || ' a ' || TO_CHAR(M.NOTA_FIM) END NOTAS";
    sql +=
        "\r\n  FROM (SELECT G.*,\r\n"
        "               COUNT(*) OVER () QUANTIDADE_TOTAL,\r\n"
        "               SUM(G.PESO) OVER () PESO_TOTAL";
    if (observacao) sql += ",\r\n               COUNT(*) OVER (PARTITION BY G.NOTAS) QTDE_ITEM_NOTA";
    if (documento)
        sql +=
            ",\r\n               MIN(G.NOTA_MENOR) OVER () NOTA_INI,\r\n"
            "               MAX(G.NOTA_MAIOR) OVER () NOTA_FIM";
    sql +=
        "\r\n          FROM (SELECT NVL(C.DESCRICAO, NVL(PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO_FATURAMENTO))"
        " DESCRICAO,\r\n"
        "                       PROD.ESPECIE_VOLUME NATUREZA_VOLUME,\r\n"
        "                       EMP.CIDADE || ' - ' || EMP.UF PONTO_EMBARQUE,\r\n"
        "                       EMP.CIDADE CIDADE,\r\n"
        "                       EMP.ENDERECO || ' ' || EMP.NUMERO ENDERECO_ORIGEM,\r\n"
        "                       EMP.RAZAO_SOCIAL REMETENTE,\r\n"
        "                       EMP.RAZAO_SOCIAL EMBARCADOR,\r\n"
        "                       EMP.ESTABELECIMENTO_ORIGEM ESTABELECIMENTO_ORIGEM,\r\n"
        "                       MAX(NVL(NOTA.MARCA, ' ')) MARCA,\r\n"
        "                       MIN(CLI.RAZAO_SOCIAL) CONSIGNATARIO_INI,\r\n"
        "                       MAX(CLI.RAZAO_SOCIAL) CONSIGNATARIO_FIM,\r\n"
        "                       MIN(CLI.CIDADE || ' - ' || CLI.UF) DESTINO_INI,\r\n"
        "                       MAX(CLI.CIDADE || ' - ' || CLI.UF) DESTINO_FIM,\r\n"
        "                       MIN(CLI.ENDERECO || ' ' || CLI.NUMERO) ENDERECO_DESTINO_INI,\r\n"
        "                       MAX(CLI.ENDERECO || ' ' || CLI.NUMERO) ENDERECO_DESTINO_FIM,\r\n"
        "                       SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(ROM.CODIGO_VEICULO), 1, 100) || ' PLACA: ' ||"
        " ROM.PLACA_VEICULO MEIO_TRANSPORTE,\r\n"
        "                       ROM.PLACA_VEICULO PLACA_VEICULO,\r\n"
        "                       TO_CHAR(ROM.DATA_SAIDA, 'HH24:MI') HORA_LACRE,\r\n"
        "                       ROM.NUMERO_LACRE NUMERO_LACRE,\r\n"
        "                       CASE WHEN NVL(C.QUANTIDADE, 0) = 0 THEN SUM(ITEM.QUANTIDADE)"
        " ELSE SUM(ITEM.QUANTIDADE) * C.QUANTIDADE END QUANTIDADE,\r\n"
        "                       CASE WHEN SUM(ITEM.PESO) = 0 THEN 0"
        " WHEN NVL(C.PERCENTUAL, 0) = 0 THEN SUM(ITEM.PESO)"
        " ELSE SUM(ITEM.PESO) * C.PERCENTUAL / 100 END PESO,\r\n"
        "                       NOTA.DATA_EMISSAO DATA_EMISSAO,\r\n"
        "                       PROD.CODIGO_PRODUTO CODIGO_PRODUTO,\r\n"
        "                       PED.SEQUENCIAL_PEDIDO SEQUENCIAL_PEDIDO,\r\n";
    if (documento)
        sql +=
            "                       EMP.SIF SIF,\r\n"
            "                       PROD.SEQUENCIAL_PRODUTO SEQUENCIAL_PRODUTO,\r\n"
            "                       MIN(NOTA.NOTA_SAIDA) NOTA_MENOR,\r\n"
            "                       MAX(NOTA.NOTA_SAIDA) NOTA_MAIOR,\r\n";
    else
        sql +=
            "                       PROD.SIF SIF,\r\n"
            "                       NOTA.NOTA_SAIDA NOTAS,\r\n";
    if (observacao) sql += "                       PED.OBSERVACAO_CERTIFICADO OBSERVACAO_CERTIFICADO,\r\n";
    sql += "                       C.DESCRICAO DESCRICAO_COMPONENTE\r\n";
    sql += kOrigem;
    sql +=
        "         GROUP BY PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO_FATURAMENTO, PROD.ESPECIE_VOLUME,"
        " PROD.CODIGO_PRODUTO,\r\n";
    if (documento) sql += "                  PROD.SEQUENCIAL_PRODUTO,\r\n";
    sql +=
        "                  EMP.CIDADE, EMP.UF, EMP.ENDERECO, EMP.NUMERO, EMP.RAZAO_SOCIAL,"
        " EMP.ESTABELECIMENTO_ORIGEM,\r\n"
        "                  ROM.NUMERO_LACRE, ROM.DATA_SAIDA, ROM.CODIGO_VEICULO, ROM.PLACA_VEICULO,\r\n"
        "                  NOTA.DATA_EMISSAO,";
    sql += documento ? " PED.SEQUENCIAL_PEDIDO, EMP.SIF," : " NOTA.NOTA_SAIDA, PED.SEQUENCIAL_PEDIDO, PROD.SIF,";
    if (observacao) sql += " PED.OBSERVACAO_CERTIFICADO,";
    sql += "\r\n                  C.QUANTIDADE, C.PERCENTUAL, C.DESCRICAO) G) M\r\n";
    // The component's description breaks the ties of a product's rows, so they come out alike on every run.
    sql += documento ? " ORDER BY M.CODIGO_PRODUTO, M.DESCRICAO_COMPONENTE"
                     : " ORDER BY M.NOTAS, M.CODIGO_PRODUTO, M.DESCRICAO_COMPONENTE";
    return sql;
}

void SubstituiItensComposicao(hostapi::FormDataset& itens, VarianteComposicao variante) {
    itens.Close();
    itens.SetSQL(SqlComposicao(variante));
    itens.Open();
    itens.First();
}

void ReabreItensGuiaDunmaris(hostapi::FormDataset& itens) {
    SubstituiItensComposicao(itens, VarianteComposicao::Documento);
}

void RecarregaPedidosSelecionados(TDadosImpressaoCertificado& form) {
    auto& pedidos = form.pedidos();
    auto& grade = form.gradePedidos();
    const bool tinha_linha = !pedidos.IsEmpty() && !pedidos.Eof();
    const double corrente = tinha_linha ? pedidos.AsFloat("SEQUENCIAL_PEDIDO") : 0;
    LimpaClausulaIn(0);
    std::set<double> inseridos;
    for (int i = 0; i < grade.SelectedCount(); ++i) {
        grade.GotoSelected(i);
        const double pedido = pedidos.AsFloat("SEQUENCIAL_PEDIDO");
        if (inseridos.insert(pedido).second) InsereClausulaIn(0, Variant(pedido));
    }
    if (!tinha_linha) return;
    for (pedidos.First(); !pedidos.Eof(); pedidos.Next())
        if (pedidos.AsFloat("SEQUENCIAL_PEDIDO") == corrente) return;
}
