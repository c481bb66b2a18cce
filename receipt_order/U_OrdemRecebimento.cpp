#include "receipt_order/U_OrdemRecebimento.h"

#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

vcl::Ref<TF_OrdemRecebimento> F_OrdemRecebimento;

namespace {

// The list query: the stored columns of the order and what the list shows beside them, the situation
// derived as the office reads it, then only the situations whose box is ticked.
const char* const kListaSQL = R"sql(SELECT /*PRG#7801*/ *
FROM (
SELECT
       RP.ID_RECEPCAO_PRODUTO,
       RP.CODIGO_EMPRESA,
       RP.ID_ENTIDADE,
       RP.SERIE,
       RP.NUMERO_NOTA_ENTRADA,
       RP.SEQUENCIAL_NOTA_ENTRADA,
       RP.CHAVE_ACESSO_NFE,
       RP.DATA_RECEPCAO,
       RP.TIPO_RECEPCAO,
       RP.FORMA_ENTRADA,
       RP.ORIGEM,
       RP.HORA_INICIO,
       RP.USUARIO_INICIO,
       RP.LIBERADA_RECEPCAO,
       RP.DATA_LIBERACAO_RECEPCAO,
       RP.USUARIO_LIBERACAO_RECEPCAO,
       RP.DATA_ENCERRAMENTO,
       RP.USUARIO_ENCERRAMENTO,
       RP.DATA_DESFAZ_ENCERRAMENTO,
       RP.USUARIO_DESFAZ_ENCERRAMENTO,
       RP.IMPRESSO,
       RP.ANO_ORDEM_COMPRA,
       RP.NUMERO_ORDEM_COMPRA,
       RP.CODIGO_ALMOXARIFADO,
       RP.SEQUENCIAL_TRANSPORTADORA,
       RP.PLACA_VEICULO,
       RP.TIPO_DOCUMENTO,
       RP.NUMERO_ROMANEIO,
       RP.OBSERVACAO,
       RP.SEQUENCIAL_PEDIDO,
       RP.SEQUENCIAL_PEDIDO_EXPORTACAO,
       RP.SEQUENCIAL_PEDIDO_EXPORT_LOCAL,
       RP.SEQUENCIAL_PEDIDO_VENDA,
       RP.ID_ORDEM_VENDA,
       RP.CODIGO_MOTIVO_DEVOLUCAO_VENDA,
       RP.ID_DESTINO_RECEPCAO_PRODUTO,
       RP.ID_CATEGORIA_RECEPCAO_PRODUTO,
       RP.ID_PESAGEM,
       RP.ID_PECUARISTA,
       RP.SEQUENCIAL_NOTA_SAIDA,
       RP.ID_DESTINO_ABATE,
       RP.CERTIFICADO_SANITARIO,
       RP.TIPO_CERTIFICADO,
       RP.UTILIZA_RECEPCAO_FORMA_ENTRADA,
       RP.UTILIZA_RASTREABILIDADE_ABATE,
       RP.UTILIZA_SEQUENCIA_PECA_BANDA,
       RP.TIPO_RASTREABILIDADE,
       RP.PALETIZAR,
       RP.TIPO_PALLET,
       RP.ID_MODELO_PALLET,
       RP.ID_IMPORTACAO_PRODUTO,
       RP.ID_LAYOUT_ARQUIVO_EXP_REC,
       RP.ID_LAYOUT_ETIQUETA_TERCEIROS,
       NVL(RP.NUMERO_NOTA_ENTRADA, RP.NUMERO_ROMANEIO) DOCUMENTO,
       TP.DESCRICAO DESCRICAO_TIPO_RECEPCAO,
       DECODE(RP.ORIGEM, 'A', 'Automático', 'M', 'Manual') DESC_ORIGEM,
       DECODE(RP.FORMA_ENTRADA, 'L', 'Leitor', 'B', 'Balança', 'P', 'Peso Padrão', 'Manual') DESCRICAO_FORMA_ENTRADA,
       TO_CHAR(RP.DATA_ENCERRAMENTO, 'DD/MM/YYYY') DATA_ENCERRAMENTO_TEXTO,
       RP.DATA_FIM_PROCESSO,
       RP.USUARIO_FIM_PROCESSO,
       E.CODIGO_ENTIDADE,
       E.NOME NOME_ENTIDADE,
       TRIM(REPLACE(REPLACE(REPLACE(F.CGC, '.', ''), '/', ''), '-', '')) CNPJ,
       CASE WHEN F.SIF IS NOT NULL AND F.ORGAO_SANITARIO IS NULL THEN 'SIF' ELSE F.ORGAO_SANITARIO END ORGAO_SANITARIO,
       F.SIF,
       MD.DESCRICAO DESCRICAO_MOTIVO_DEVOLUCAO,
       PD.NUMERO_PEDIDO,
       A.NOME NOME_ALMOXARIFADO,
       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,
       NS.NOTA_SAIDA,
       NS.SERIE SERIE_NOTA_SAIDA,
       PE.CODIGO_PECUARISTA,
       PE.NOME NOME_PECUARISTA,
       DA.DESCRICAO PROCEDENCIA,
       CR.CODIGO CODIGO_CATEGORIA,
       CR.DESCRICAO DESCRICAO_CATEGORIA,
       CL.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,
       CASE
         WHEN RP.DATA_ENCERRAMENTO IS NULL AND NVL(RP.LIBERADA_RECEPCAO, 0) = 0 THEN 'Aberta'
         WHEN RP.DATA_ENCERRAMENTO IS NULL AND RP.LIBERADA_RECEPCAO = 1 THEN 'Liberada'
         WHEN RP.DATA_ENCERRAMENTO IS NOT NULL AND RP.DATA_FIM_PROCESSO IS NULL AND RP.IMPRESSO = 0
              AND NE.DATA_FECHAMENTO IS NULL THEN 'Encerrada'
         ELSE 'Finalizada'
       END SITUACAO,
       NVL(NE.SITUACAO, CASE WHEN RP.USUARIO_FIM_PROCESSO IS NOT NULL THEN 'F' END) SITUACAO_NFE,
       NVL(TO_CHAR(NE.DATA_FECHAMENTO, 'DD/MM/YYYY'), TO_CHAR(RP.DATA_FIM_PROCESSO, 'DD/MM/YYYY')) DATA_FECHAMENTO_NFE,
       NVL(NE.USUARIO_FECHAMENTO, RP.USUARIO_FIM_PROCESSO) USUARIO_FECHAMENTO_NFE,
       DECODE(RP.TIPO_RECEPCAO, 'C', PP.RECEPCAO_COMPRA_PRODUTOS, 'X', PP.RECEPCAO_TRANSFERENCIA_EXP,
              'D', PP.RECEPCAO_DEVOLUCAO, 'N', PP.RECEPCAO_CANCELAMENTO_NFE, PP.RECEPCAO_ENTRADA) TIPO_MOVIMENTO,
       DECODE(RP.TIPO_RECEPCAO, 'D', 'DEV', 'N', TM.CODIGO_ESPECIE, 'REC') ESPECIE_MOVIMENTO
  FROM KORVA_VEN.RECEPCAO_PRODUTO RP
  JOIN KORVA_VEN.V_TIPO_ORDEM_RECEBIMENTO TP ON TP.CODIGO = RP.TIPO_RECEPCAO
  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = RP.ID_ENTIDADE
  JOIN KORVA_PCP.PARAMETROS PP ON PP.CODIGO_EMPRESA = RP.CODIGO_EMPRESA
  LEFT JOIN KORVA_PCP.TIPO_MOVIMENTO TM ON TM.TIPO_MOVIMENTO = PP.RECEPCAO_CANCELAMENTO_NFE
  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = RP.ID_ENTIDADE
  LEFT JOIN KORVA_VEN.MOTIVO_DEVOLUCAO_VENDA MD ON MD.CODIGO_MOTIVO_DEVOLUCAO_VENDA = RP.CODIGO_MOTIVO_DEVOLUCAO_VENDA
  LEFT JOIN KORVA_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = RP.SEQUENCIAL_PEDIDO
  LEFT JOIN KORVA_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PD.CODIGO_CLIENTE
  LEFT JOIN KORVA_MAT.ALMOXARIFADO A ON A.CODIGO_EMPRESA = RP.CODIGO_EMPRESA AND A.CODIGO_ALMOXARIFADO = RP.CODIGO_ALMOXARIFADO
  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = RP.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN KORVA_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RP.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN KORVA_PEC.PECUARISTA PE ON PE.ID_PECUARISTA = RP.ID_PECUARISTA
  LEFT JOIN KORVA_PEC.DESTINO_ABATE DA ON DA.ID_DESTINO_ABATE = RP.ID_DESTINO_ABATE
  LEFT JOIN KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO CR ON CR.ID_CATEGORIA_RECEPCAO_PRODUTO = RP.ID_CATEGORIA_RECEPCAO_PRODUTO
  LEFT JOIN KORVA_MAT.NOTA_ENTRADA NE ON NE.CODIGO_EMPRESA = RP.CODIGO_EMPRESA
        AND UPPER(NE.ESPECIE) = 'NFE'
        AND NE.NOTA_ENTRADA = RP.NUMERO_NOTA_ENTRADA
        AND NE.SERIE = RP.SERIE
        AND NVL(NE.CODIGO_FORNECEDOR, NE.CODIGO_CLIENTE) = RP.ID_ENTIDADE
 WHERE RP.CODIGO_EMPRESA = :codigo_empresa
   AND RP.DATA_RECEPCAO BETWEEN :data_inicial AND :data_final
   AND RP.FORMA_ENTRADA IN ('L', 'B', 'P', 'M')
) ORDEM
WHERE ((ORDEM.SITUACAO = 'Aberta' AND :abertos = 1)
    OR (ORDEM.SITUACAO = 'Liberada' AND :liberadas = 1)
    OR (ORDEM.SITUACAO = 'Encerrada' AND :encerrados = 1)
    OR (ORDEM.SITUACAO = 'Finalizada' AND :finalizados = 1))
/* Clausula WHERE */
/* Clausula ORDER BY */
ORDER BY ORDEM.DATA_RECEPCAO DESC, ORDEM.ID_RECEPCAO_PRODUTO DESC)sql";

const char* const kInsertSQL = R"sql(INSERT INTO KORVA_VEN.RECEPCAO_PRODUTO (
  ID_RECEPCAO_PRODUTO,
  CODIGO_EMPRESA,
  ID_ENTIDADE,
  SERIE,
  NUMERO_NOTA_ENTRADA,
  SEQUENCIAL_NOTA_ENTRADA,
  CHAVE_ACESSO_NFE,
  DATA_RECEPCAO,
  TIPO_RECEPCAO,
  FORMA_ENTRADA,
  ORIGEM,
  HORA_INICIO,
  USUARIO_INICIO,
  LIBERADA_RECEPCAO,
  DATA_LIBERACAO_RECEPCAO,
  USUARIO_LIBERACAO_RECEPCAO,
  DATA_ENCERRAMENTO,
  USUARIO_ENCERRAMENTO,
  DATA_DESFAZ_ENCERRAMENTO,
  USUARIO_DESFAZ_ENCERRAMENTO,
  ANO_ORDEM_COMPRA,
  NUMERO_ORDEM_COMPRA,
  CODIGO_ALMOXARIFADO,
  SEQUENCIAL_TRANSPORTADORA,
  PLACA_VEICULO,
  TIPO_DOCUMENTO,
  NUMERO_ROMANEIO,
  OBSERVACAO,
  SEQUENCIAL_PEDIDO,
  SEQUENCIAL_PEDIDO_EXPORTACAO,
  SEQUENCIAL_PEDIDO_EXPORT_LOCAL,
  SEQUENCIAL_PEDIDO_VENDA,
  ID_ORDEM_VENDA,
  CODIGO_MOTIVO_DEVOLUCAO_VENDA,
  ID_DESTINO_RECEPCAO_PRODUTO,
  ID_CATEGORIA_RECEPCAO_PRODUTO,
  ID_PESAGEM,
  ID_PECUARISTA,
  SEQUENCIAL_NOTA_SAIDA,
  ID_DESTINO_ABATE,
  CERTIFICADO_SANITARIO,
  TIPO_CERTIFICADO,
  UTILIZA_RECEPCAO_FORMA_ENTRADA,
  UTILIZA_RASTREABILIDADE_ABATE,
  UTILIZA_SEQUENCIA_PECA_BANDA,
  TIPO_RASTREABILIDADE,
  PALETIZAR,
  TIPO_PALLET,
  ID_MODELO_PALLET,
  ID_IMPORTACAO_PRODUTO,
  ID_LAYOUT_ARQUIVO_EXP_REC,
  ID_LAYOUT_ETIQUETA_TERCEIROS
) VALUES (
  :ID_RECEPCAO_PRODUTO,
  :CODIGO_EMPRESA,
  (SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE),
  :SERIE,
  :NUMERO_NOTA_ENTRADA,
  :SEQUENCIAL_NOTA_ENTRADA,
  :CHAVE_ACESSO_NFE,
  :DATA_RECEPCAO,
  :TIPO_RECEPCAO,
  :FORMA_ENTRADA,
  :ORIGEM,
  SYSDATE,
  :USUARIO_INICIO,
  :LIBERADA_RECEPCAO,
  :DATA_LIBERACAO_RECEPCAO,
  :USUARIO_LIBERACAO_RECEPCAO,
  :DATA_ENCERRAMENTO,
  :USUARIO_ENCERRAMENTO,
  :DATA_DESFAZ_ENCERRAMENTO,
  :USUARIO_DESFAZ_ENCERRAMENTO,
  :ANO_ORDEM_COMPRA,
  :NUMERO_ORDEM_COMPRA,
  :CODIGO_ALMOXARIFADO,
  :SEQUENCIAL_TRANSPORTADORA,
  :PLACA_VEICULO,
  :TIPO_DOCUMENTO,
  :NUMERO_ROMANEIO,
  :OBSERVACAO,
  (SELECT SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO WHERE NUMERO_PEDIDO = :NUMERO_PEDIDO),
  :SEQUENCIAL_PEDIDO_EXPORTACAO,
  :SEQUENCIAL_PEDIDO_EXPORT_LOCAL,
  :SEQUENCIAL_PEDIDO_VENDA,
  :ID_ORDEM_VENDA,
  :CODIGO_MOTIVO_DEVOLUCAO_VENDA,
  :ID_DESTINO_RECEPCAO_PRODUTO,
  :ID_CATEGORIA_RECEPCAO_PRODUTO,
  :ID_PESAGEM,
  :ID_PECUARISTA,
  :SEQUENCIAL_NOTA_SAIDA,
  :ID_DESTINO_ABATE,
  :CERTIFICADO_SANITARIO,
  :TIPO_CERTIFICADO,
  :UTILIZA_RECEPCAO_FORMA_ENTRADA,
  :UTILIZA_RASTREABILIDADE_ABATE,
  :UTILIZA_SEQUENCIA_PECA_BANDA,
  :TIPO_RASTREABILIDADE,
  :PALETIZAR,
  :TIPO_PALLET,
  :ID_MODELO_PALLET,
  :ID_IMPORTACAO_PRODUTO,
  :ID_LAYOUT_ARQUIVO_EXP_REC,
  :ID_LAYOUT_ETIQUETA_TERCEIROS
))sql";

const char* const kUpdateSQL = R"sql(UPDATE KORVA_VEN.RECEPCAO_PRODUTO SET
  CODIGO_EMPRESA = :CODIGO_EMPRESA,
  ID_ENTIDADE = (SELECT ID_ENTIDADE FROM KORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE),
  SERIE = :SERIE,
  NUMERO_NOTA_ENTRADA = :NUMERO_NOTA_ENTRADA,
  SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,
  CHAVE_ACESSO_NFE = :CHAVE_ACESSO_NFE,
  DATA_RECEPCAO = :DATA_RECEPCAO,
  TIPO_RECEPCAO = :TIPO_RECEPCAO,
  FORMA_ENTRADA = :FORMA_ENTRADA,
  ORIGEM = :ORIGEM,
  LIBERADA_RECEPCAO = :LIBERADA_RECEPCAO,
  DATA_LIBERACAO_RECEPCAO = :DATA_LIBERACAO_RECEPCAO,
  USUARIO_LIBERACAO_RECEPCAO = :USUARIO_LIBERACAO_RECEPCAO,
  DATA_ENCERRAMENTO = :DATA_ENCERRAMENTO,
  USUARIO_ENCERRAMENTO = :USUARIO_ENCERRAMENTO,
  DATA_DESFAZ_ENCERRAMENTO = :DATA_DESFAZ_ENCERRAMENTO,
  USUARIO_DESFAZ_ENCERRAMENTO = :USUARIO_DESFAZ_ENCERRAMENTO,
  IMPRESSO = :IMPRESSO,
  ANO_ORDEM_COMPRA = :ANO_ORDEM_COMPRA,
  NUMERO_ORDEM_COMPRA = :NUMERO_ORDEM_COMPRA,
  CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,
  SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA,
  PLACA_VEICULO = :PLACA_VEICULO,
  TIPO_DOCUMENTO = :TIPO_DOCUMENTO,
  NUMERO_ROMANEIO = :NUMERO_ROMANEIO,
  OBSERVACAO = :OBSERVACAO,
  SEQUENCIAL_PEDIDO = (SELECT SEQUENCIAL_PEDIDO FROM KORVA_VEN.PEDIDO WHERE NUMERO_PEDIDO = :NUMERO_PEDIDO),
  SEQUENCIAL_PEDIDO_EXPORTACAO = :SEQUENCIAL_PEDIDO_EXPORTACAO,
  SEQUENCIAL_PEDIDO_EXPORT_LOCAL = :SEQUENCIAL_PEDIDO_EXPORT_LOCAL,
  SEQUENCIAL_PEDIDO_VENDA = :SEQUENCIAL_PEDIDO_VENDA,
  ID_ORDEM_VENDA = :ID_ORDEM_VENDA,
  CODIGO_MOTIVO_DEVOLUCAO_VENDA = :CODIGO_MOTIVO_DEVOLUCAO_VENDA,
  ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO,
  ID_CATEGORIA_RECEPCAO_PRODUTO = :ID_CATEGORIA_RECEPCAO_PRODUTO,
  ID_PESAGEM = :ID_PESAGEM,
  ID_PECUARISTA = :ID_PECUARISTA,
  SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA,
  ID_DESTINO_ABATE = :ID_DESTINO_ABATE,
  CERTIFICADO_SANITARIO = :CERTIFICADO_SANITARIO,
  TIPO_CERTIFICADO = :TIPO_CERTIFICADO,
  UTILIZA_RECEPCAO_FORMA_ENTRADA = :UTILIZA_RECEPCAO_FORMA_ENTRADA,
  UTILIZA_RASTREABILIDADE_ABATE = :UTILIZA_RASTREABILIDADE_ABATE,
  UTILIZA_SEQUENCIA_PECA_BANDA = :UTILIZA_SEQUENCIA_PECA_BANDA,
  TIPO_RASTREABILIDADE = :TIPO_RASTREABILIDADE,
  PALETIZAR = :PALETIZAR,
  TIPO_PALLET = :TIPO_PALLET,
  ID_MODELO_PALLET = :ID_MODELO_PALLET,
  ID_IMPORTACAO_PRODUTO = :ID_IMPORTACAO_PRODUTO,
  ID_LAYOUT_ARQUIVO_EXP_REC = :ID_LAYOUT_ARQUIVO_EXP_REC,
  ID_LAYOUT_ETIQUETA_TERCEIROS = :ID_LAYOUT_ETIQUETA_TERCEIROS
WHERE ID_RECEPCAO_PRODUTO = :OLD_ID_RECEPCAO_PRODUTO)sql";

const char* const kDeleteSQL =
    "DELETE FROM KORVA_VEN.RECEPCAO_PRODUTO WHERE ID_RECEPCAO_PRODUTO = :OLD_ID_RECEPCAO_PRODUTO";

const char* const kParametrosSQL =
    R"sql(SELECT SOLICITA_PLACA_RECEPCAO, PALLETIZA_AUTOMATICO_RECEPCAO, ID_PALLET_RECEPCAO_PRODUTO,
       ID_LAYOUT_TESTEIRA_RECEPCAO, ID_LAYOUT_TENDAL_RECEPCAO, UTILIZA_DATA_ABATE_RECEPCAO,
       UTILIZA_DATA_VALIDADE_RECEPCAO, UTILIZA_NUMERO_LOTE_RECEPCAO, OBRIGA_DATA_VALIDADE_RECEPCAO,
       OBRIGA_NUMERO_LOTE_RECEPCAO, OBRIGA_SIF_COMPRA_PRODUTOS, SOLICITA_SIF_COMPRA_PRODUTOS,
       UTILIZA_LEITURA_ETQ_FORNECEDOR, TARA_RECEPCAO, ARREDONDA_PESO_GANCHEIRA, CONFIRMAR_PESO_TRANSFERENCIA,
       OBRIG_INF_TRANSP_RECEPCAO, UTILIZA_ALMOX_PADRAO_RECEPCAO, ALMOXARIFADO_PADRAO_RECEPCAO,
       VALIDA_DOC_REC_TRANSF_PRODUTO, UTILIZA_TRANSF_PROD_RASTREADO, OBRIGATORIO_ORDEM_COMPRA,
       OBRIGATORIO_DOCUMENTO, PERMITE_REC_PROD_PESO_PADRAO, PERMIT_LIBERAR_OR_SEM_CHAVE_NF,
       ATIVA_CONTROLE_LOG_ETIQUETA, EXIGE_RECEPCAO_CANCELAMENTO
  FROM KORVA_VEN.PARAMETROS
 WHERE CODIGO_EMPRESA = :codigo_empresa)sql";

// The physical-return batch of the order, with what the return panel shows of its report, client,
// invoice, driver, carrier and vehicle. The report is outer-joined as well: a batch stored before its
// report was chosen is still found, so reopening its order edits it instead of inserting a second one under
// the same key.
const char* const kDevolucaoSQL =
    R"sql(SELECT L.ID_LOTE_DEVOLUCAO, L.ID_RECEPCAO_PRODUTO, L.DATA, L.ID_BOLETIM_OCORRENCIA_DEV,
       L.CODIGO_CLIENTE, L.SEQUENCIAL_NOTA_ENTRADA, L.CODIGO_MOTORISTA, L.SEQUENCIAL_TRANSPORTADORA,
       L.CODIGO_VEICULO, L.PLACA_VEICULO, L.DATA_ENCERRAMENTO, L.USUARIO_ENCERRAMENTO,
       L.DATA_DESFAZ_ENCERRAMENTO, L.USUARIO_DESFAZ_ENCERRAMENTO,
       NVL(L.GERADO_AUTOMATICAMENTE, 0) GERADO_AUTOMATICAMENTE,
       CASE WHEN B.ID_BOLETIM_OCORRENCIA_DEV IS NOT NULL THEN
            'Pedido: ' || B.SEQUENCIAL_PEDIDO || ' - ' || DECODE(B.OPERACAO, 'I', 'Integral', 'Parcial')
       END DESC_BOLETIM_OCORRENCIA,
       C.RAZAO_SOCIAL RAZAO_CLIENTE, C.NOME_FANTAZIA NOME_FANTASIA_CLIENTE,
       N.NOTA_ENTRADA, N.ESPECIE, N.SERIE,
       F.NOME NOME_MOTORISTA,
       T.RAZAO_SOCIAL RAZAO_TRANSPORTADORA,
       BM.DESCRICAO DESC_VEICULO,
       SUBSTR(KORVA_FRO.DESCRICAO_EQUIPAMENTO(L.CODIGO_VEICULO), 1, 30) DESCRICAO_EQUIPAMENTO,
       B.SEQUENCIAL_PEDIDO, B.OPERACAO,
       NVL(CP.REFATURAMENTO, 0) REFATURAMENTO,
       L.DATA_FIM_PROCESSO
  FROM KORVA_VEN.LOTE_DEVOLUCAO L
  LEFT JOIN KORVA_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = L.ID_BOLETIM_OCORRENCIA_DEV
  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = L.CODIGO_CLIENTE
  LEFT JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = L.SEQUENCIAL_NOTA_ENTRADA
  LEFT JOIN KORVA_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = L.CODIGO_MOTORISTA
  LEFT JOIN KORVA_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = L.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN KORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = L.CODIGO_VEICULO
  LEFT JOIN KORVA_FIS.BEM BM ON BM.CODIGO_BEM = E.CODIGO_BEM
  LEFT JOIN KORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO
  LEFT JOIN KORVA_VEN.CATEGORIA_PEDIDO CP ON CP.CODIGO_CATEGORIA = P.CODIGO_CATEGORIA
 WHERE L.ID_RECEPCAO_PRODUTO = :id_recepcao_produto)sql";

const char* const kDevolucaoInsertSQL =
    R"sql(INSERT INTO KORVA_VEN.LOTE_DEVOLUCAO
  (ID_LOTE_DEVOLUCAO, ID_RECEPCAO_PRODUTO, DATA, ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE,
   SEQUENCIAL_NOTA_ENTRADA, CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, PLACA_VEICULO,
   DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO, DATA_DESFAZ_ENCERRAMENTO, USUARIO_DESFAZ_ENCERRAMENTO)
VALUES
  (:ID_LOTE_DEVOLUCAO, :ID_RECEPCAO_PRODUTO, :DATA, :ID_BOLETIM_OCORRENCIA_DEV, :CODIGO_CLIENTE,
   :SEQUENCIAL_NOTA_ENTRADA, :CODIGO_MOTORISTA, :SEQUENCIAL_TRANSPORTADORA, :CODIGO_VEICULO, :PLACA_VEICULO,
   :DATA_ENCERRAMENTO, :USUARIO_ENCERRAMENTO, :DATA_DESFAZ_ENCERRAMENTO, :USUARIO_DESFAZ_ENCERRAMENTO))sql";

const char* const kDevolucaoUpdateSQL =
    R"sql(UPDATE KORVA_VEN.LOTE_DEVOLUCAO
   SET ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO,
       ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO,
       DATA = :DATA,
       ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV,
       CODIGO_CLIENTE = :CODIGO_CLIENTE,
       SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,
       CODIGO_MOTORISTA = :CODIGO_MOTORISTA,
       SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA,
       CODIGO_VEICULO = :CODIGO_VEICULO,
       PLACA_VEICULO = :PLACA_VEICULO,
       DATA_ENCERRAMENTO = :DATA_ENCERRAMENTO,
       USUARIO_ENCERRAMENTO = :USUARIO_ENCERRAMENTO,
       DATA_DESFAZ_ENCERRAMENTO = :DATA_DESFAZ_ENCERRAMENTO,
       USUARIO_DESFAZ_ENCERRAMENTO = :USUARIO_DESFAZ_ENCERRAMENTO
 WHERE ID_LOTE_DEVOLUCAO = :OLD_ID_LOTE_DEVOLUCAO)sql";

bool Vazio(const TField* f) {
    return f->IsNull() || Trim(f->AsString()).empty();
}

}  // namespace

TF_OrdemRecebimento::TF_OrdemRecebimento(TComponent* AOwner) : TF_EntryGrid5(AOwner) {
    using kit::Make, kit::On;
    SetName("F_OrdemRecebimento");
    Caption = "Ordem de Recebimento";
    B_Print->SetVisible(false);
    Imprime1->SetVisible(false);
    B_Novo->OnClick = On(this, &TF_OrdemRecebimento::B_NovoClick);
    B_Altera->OnClick = On(this, &TF_OrdemRecebimento::B_AlteraClick);
    B_Exclui->OnClick = On(this, &TF_OrdemRecebimento::B_ExcluiClick);
    B_Localiza->OnClick = On(this, &TF_OrdemRecebimento::B_LocalizaClick);

    Pn_Empresa = Make<TPanel>(*this, "Pn_Empresa", this, {.Align = alTop, .Height = 49});
    Label1 = Make<TLabel>(*this, "Label1", Pn_Empresa, {.Caption = "Empresa"});
    cbEmpresas = Make<TDBLookupComboBox>(*this, "cbEmpresas", Pn_Empresa, {.Width = 300, .TabStop = true},
                                         [](TDBLookupComboBox& c) {
                                             c.KeyField = "CODIGO_EMPRESA";
                                             c.ListField = "RAZAO_SOCIAL";
                                         });
    cbEmpresas->OnCloseUp = On(this, &TF_OrdemRecebimento::cbEmpresasCloseUp);
    Label1->FocusControl = cbEmpresas;
    Label2 = Make<TLabel>(*this, "Label2", Pn_Empresa, {.Caption = "Período"});
    EdtDataInicio = Make<TMaskEdit>(*this, "EdtDataInicio", Pn_Empresa, {.Width = 80, .TabStop = true},
                                    [](TMaskEdit& e) { e.EditMask = "!99/99/9999;1;_"; });
    Label2->FocusControl = EdtDataInicio;
    Label3 = Make<TLabel>(*this, "Label3", Pn_Empresa, {.Caption = "a"});
    EdtDataFinal = Make<TMaskEdit>(*this, "EdtDataFinal", Pn_Empresa, {.Width = 80, .TabStop = true},
                                   [](TMaskEdit& e) { e.EditMask = "!99/99/9999;1;_"; });
    Label4 = Make<TLabel>(*this, "Label4", Pn_Empresa, {.Caption = "Situação"});
    CbAbertos = Make<TCheckBox>(*this, "CbAbertos", Pn_Empresa,
                                {.Caption = "Abertos",
                                 .TabStop = true,
                                 .Checked = true,
                                 .OnClick = On(this, &TF_OrdemRecebimento::AtualizaSituacao)});
    cbLiberadas = Make<TCheckBox>(*this, "cbLiberadas", Pn_Empresa,
                                  {.Caption = "Liberadas",
                                   .TabStop = true,
                                   .Checked = true,
                                   .OnClick = On(this, &TF_OrdemRecebimento::AtualizaSituacao)});
    CbEncerrada = Make<TCheckBox>(*this, "CbEncerrada", Pn_Empresa,
                                  {.Caption = "Recepção Encerrada",
                                   .TabStop = true,
                                   .Checked = true,
                                   .OnClick = On(this, &TF_OrdemRecebimento::AtualizaSituacao)});
    CbFinalizada = Make<TCheckBox>(*this, "CbFinalizada", Pn_Empresa,
                                   {.Caption = "Finalizadas",
                                    .TabStop = true,
                                    .Checked = true,
                                    .OnClick = On(this, &TF_OrdemRecebimento::AtualizaSituacao)});

    Grd_OrdemRecebimento = Make<TcxGrid>(*this, "Grd_OrdemRecebimento", this, {.Align = alClient});
    View_OrdemRecebimento = kit::Make<TcxGridDBBandedTableView>(*this, "View_OrdemRecebimento", Grd_OrdemRecebimento);
    View_OrdemRecebimento->DataController.DataSource = DS_MainTable;
    View_OrdemRecebimento->OptionsData.Editing = false;
    View_OrdemRecebimento->OptionsData.Inserting = false;
    View_OrdemRecebimento->OptionsData.Deleting = false;
    View_OrdemRecebimento->OptionsSelection.CellSelect = false;
    View_OrdemRecebimento->OptionsView.ColumnAutoWidth = true;
    View_OrdemRecebimento->OptionsView.GroupByBox = false;
    View_OrdemRecebimento->OnDblClick = On(this, &TF_OrdemRecebimento::View_OrdemRecebimentoDblClick);
    const struct {
        const char* caption;
        TColor color, text;
    } kBandas[] = {{"Ordem de Recebimento", kCorBandaOrdem, clWindowText},
                   {"Encerramento", kCorBandaEncerramento, clWhite},
                   {"Finalização", kCorBandaFinalizacao, clWhite}};
    for (const auto& b : kBandas) {
        TcxGridBand& band = View_OrdemRecebimento->Bands.Add();
        band.Caption = b.caption;
        band.Styles.Header.Color = b.color;
        band.Styles.Header.TextColor = b.text;
    }
    const struct {
        const char* name;
        const char* caption;
        const char* field;
        int band;
    } kColunas[] = {
        {"View_OrdemRecebimentoID_RECEPCAO_PRODUTO", "Número", "ID_RECEPCAO_PRODUTO", 0},
        {"View_OrdemRecebimentoDESC_ORIGEM", "Origem", "DESC_ORIGEM", 0},
        {"View_OrdemRecebimentoDATA_RECEPCAO", "Data", "DATA_RECEPCAO", 0},
        {"View_OrdemRecebimentoCODIGO_ENTIDADE", "Entidade", "CODIGO_ENTIDADE", 0},
        {"View_OrdemRecebimentoNOME_ENTIDADE", "Razão Social", "NOME_ENTIDADE", 0},
        {"View_OrdemRecebimentoDOCUMENTO", "Documento", "DOCUMENTO", 0},
        {"View_OrdemRecebimentoSERIE", "Série", "SERIE", 0},
        {"View_OrdemRecebimentoDESCRICAO_TIPO_RECEPCAO", "Tipo", "DESCRICAO_TIPO_RECEPCAO", 0},
        {"View_OrdemRecebimentoDESCRICAO_FORMA_ENTRADA", "Forma Entrada", "DESCRICAO_FORMA_ENTRADA", 0},
        {"View_OrdemRecebimentoRAZAO_SOCIAL_TRANSPORTADORA", "Transportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 0},
        {"View_OrdemRecebimentoPLACA_VEICULO", "Placa", "PLACA_VEICULO", 0},
        {"View_OrdemRecebimentoSITUACAO", "Situação", "SITUACAO", 0},
        {"View_OrdemRecebimentoDATA_ENCERRAMENTO", "Data", "DATA_ENCERRAMENTO", 1},
        {"View_OrdemRecebimentoUSUARIO_ENCERRAMENTO", "Usuário", "USUARIO_ENCERRAMENTO", 1},
        {"View_OrdemRecebimentoDATA_FECHAMENTO_NFE", "Data", "DATA_FECHAMENTO_NFE", 2},
        {"View_OrdemRecebimentoUSUARIO_FECHAMENTO_NFE", "Usuário", "USUARIO_FECHAMENTO_NFE", 2},
    };
    for (const auto& c : kColunas) {
        auto* column = Own<TcxGridDBBandedColumn>(c.name);
        column->SetParent(View_OrdemRecebimento);
        column->Caption = c.caption;
        column->DataBinding.FieldName = c.field;
        column->Options.Editing = false;
        column->Position.BandIndex = c.band;
    }
    cxGridBandTV = View_OrdemRecebimento;

    Q_Empresa =
        kit::Query(*this, "Q_Empresa",
                   {"SELECT /*PRG#7802*/ CODIGO_EMPRESA, '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') ' || RAZAO_SOCIAL "
                    "RAZAO_SOCIAL\n"
                    "  FROM KORVA_FIS.EMPRESA\n"
                    " WHERE KORVA.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = 1\n"
                    " ORDER BY 2"});
    DS_Empresa = kit::Source(*this, "DS_Empresa", Q_Empresa);
    cbEmpresas->SetListSource(DS_Empresa);

    MainTable->SQL().SetText(kListaSQL);
    MainTable->BeforeOpen = On(this, &TF_OrdemRecebimento::MainTableBeforeOpen);
    MainTable->BeforeClose = On(this, &TF_OrdemRecebimento::MainTableBeforeClose);
    MainTable->AfterInsert = On(this, &TF_OrdemRecebimento::MainTableAfterInsert);
    MainTable->BeforePost = On(this, &TF_OrdemRecebimento::MainTableBeforePost);
    MainTable->BeforeDelete = On(this, &TF_OrdemRecebimento::MainTableBeforeDelete);
    UPD_MainTable->InsertSQL().SetText(kInsertSQL);
    UPD_MainTable->ModifySQL().SetText(kUpdateSQL);
    UPD_MainTable->DeleteSQL().SetText(kDeleteSQL);

    Q_Parametros = kit::Query(*this, "Q_Parametros", {kParametrosSQL});
    Q_Parametros->BeforeOpen = On(this, &TF_OrdemRecebimento::Q_ParametrosBeforeOpen);
    Q_ParametroMateriais = kit::Query(*this, "Q_ParametroMateriais",
                                      {"SELECT UTILIZA_NORMATIVA_BRC, ALMOXARIFADO_RECEP_MATERIAL\n"
                                       "  FROM KORVA_MAT.PARAMETRO_MATERIAIS\n"
                                       " WHERE CODIGO_EMPRESA = :codigo_empresa"});
    Q_NotaEntradaParametro = kit::Query(*this, "Q_NotaEntradaParametro",
                                        {"SELECT MASCARA_NUMERO_DOCUMENTO\n"
                                         "  FROM KORVA_MAT.NOTA_ENTRADA_PARAMETROS\n"
                                         " WHERE CODIGO_EMPRESA = :codigo_empresa"});
    Q_NotaEntradaParametro->BeforeOpen = On(this, &TF_OrdemRecebimento::Q_NotaEntradaParametroBeforeOpen);

    Q_DevolucaoFisica = kit::Query(*this, "Q_DevolucaoFisica", {kDevolucaoSQL});
    Q_DevolucaoFisica->SetCachedUpdates(true);
    DS_DevolucaoFisica = kit::Source(*this, "DS_DevolucaoFisica", Q_DevolucaoFisica);
    UPD_DevolucaoFisica = Make<TUpdateSQL>(*this, "UPD_DevolucaoFisica");
    UPD_DevolucaoFisica->InsertSQL().SetText(kDevolucaoInsertSQL);
    UPD_DevolucaoFisica->ModifySQL().SetText(kDevolucaoUpdateSQL);
    UPD_DevolucaoFisica->DeleteSQL().SetText(
        "DELETE FROM KORVA_VEN.LOTE_DEVOLUCAO WHERE ID_LOTE_DEVOLUCAO = :OLD_ID_LOTE_DEVOLUCAO");
    Q_DevolucaoFisica->SetUpdateObject(UPD_DevolucaoFisica);
    Q_DevolucaoFisica->AfterOpen = On(this, &TF_OrdemRecebimento::Q_DevolucaoFisicaAfterOpen);
    Q_DevolucaoFisica->AfterInsert = On(this, &TF_OrdemRecebimento::Q_DevolucaoFisicaAfterInsert);
    Q_DevolucaoFisica->AfterPost = On(this, &TF_OrdemRecebimento::Q_DevolucaoFisicaAfterPost);
    Q_DevolucaoFisica->AfterDelete = On(this, &TF_OrdemRecebimento::Q_DevolucaoFisicaAfterPost);
    Q_DevolucaoFisica->BeforeDelete = On(this, &TF_OrdemRecebimento::Q_DevolucaoFisicaBeforeDelete);
}

int TF_OrdemRecebimento::Parametro(const std::string& Coluna) const {
    if (!Q_Parametros->Active() || Q_Parametros->IsEmpty()) return 0;
    TField* f = Q_Parametros->FieldByName(Coluna);
    return f->IsNull() ? 0 : f->AsInteger();
}

double TF_OrdemRecebimento::EmpresaSelecionada() const {
    Variant v = cbEmpresas->KeyValue();
    return v.IsNull() || v.IsEmpty() ? 0 : v.AsDouble();
}

void TF_OrdemRecebimento::FormShow(TObject* Sender) {
    EdtDataInicio->SetText(DateToStr(Date() - 30));
    EdtDataFinal->SetText(DateToStr(Date()));
    Q_Empresa->Close();
    Q_Empresa->Open();
    cbEmpresas->SetKeyValue(RetornaEmpresa());
    Q_NotaEntradaParametro->Close();
    Q_NotaEntradaParametro->Open();
    // The country decides the masks of the first listing too, so it is read before the base show opens it.
    codigoPaisEmpresa = RetornaConfiguracao("CODIGO_PAIS_EMPRESA");
    TF_EntryGrid5::FormShow(Sender);
}

void TF_OrdemRecebimento::ReabreLista() {
    Q_NotaEntradaParametro->Close();
    Q_NotaEntradaParametro->Open();
    MainTable->Close();
    MainTable->Open();
}

void TF_OrdemRecebimento::B_LocalizaClick(TObject* Sender) {
    TF_EntryGrid5::B_LocalizaClick(Sender);
    auto recusa = [](TMaskEdit* edit, const char* mensagem) {
        MessageDlg(mensagem, mtWarning, mbOK);
        if (edit->CanFocus()) edit->SetFocus();
        Abort();
    };
    TDateTime inicio, fim;
    if (EdtDataInicio->EditText().empty())
        recusa(EdtDataInicio, "Data Início do Período deve ser informada. Por favor, verifique!");
    if (EdtDataFinal->EditText().empty())
        recusa(EdtDataFinal, "Data Final do Período deve ser informada. Por favor, verifique!");
    if (TryStrToDate(EdtDataInicio->Text(), inicio) && TryStrToDate(EdtDataFinal->Text(), fim) && fim < inicio)
        recusa(EdtDataInicio, "Data Início do Período deverá ser menor ou igual a Data Final. Por favor, verifique!");
    ReabreLista();
}

void TF_OrdemRecebimento::AtualizaSituacao(TObject*) {
    if (MainTable->Active()) ReabreLista();
}

void TF_OrdemRecebimento::cbEmpresasCloseUp(TObject*) {
    ReabreLista();
}

void TF_OrdemRecebimento::MainTableBeforeOpen(TDataSet*) {
    auto flag = [](TCheckBox* c) { return c->Checked() ? 1 : 0; };
    MainTable->ParamByName("codigo_empresa")->SetAsFloat(EmpresaSelecionada());
    MainTable->ParamByName("abertos")->SetAsInteger(flag(CbAbertos));
    MainTable->ParamByName("liberadas")->SetAsInteger(flag(cbLiberadas));
    MainTable->ParamByName("encerrados")->SetAsInteger(flag(CbEncerrada));
    MainTable->ParamByName("finalizados")->SetAsInteger(flag(CbFinalizada));
    TDateTime inicio, fim;
    if (!TryStrToDate(EdtDataInicio->Text(), inicio)) inicio = Date() - 30;
    if (!TryStrToDate(EdtDataFinal->Text(), fim)) fim = Date();
    MainTable->ParamByName("data_inicial")->SetAsDate(inicio);
    MainTable->ParamByName("data_final")->SetAsDate(fim);
}

void TF_OrdemRecebimento::MainTableAfterOpen(TDataSet* DataSet) {
    TF_EntryGrid5::MainTableAfterOpen(DataSet);
    if (!codigoPaisEmpresa.IsNull() && !codigoPaisEmpresa.IsEmpty() && codigoPaisEmpresa.AsDouble() == 5860) {
        std::string mascara;
        if (Q_NotaEntradaParametro->Active() && !Q_NotaEntradaParametro->IsEmpty())
            mascara = Q_NotaEntradaParametro->FieldByName("MASCARA_NUMERO_DOCUMENTO")->AsString();
        MainTable->FieldByName("NUMERO_NOTA_ENTRADA")->DisplayFormat = mascara;
        MainTable->FieldByName("DOCUMENTO")->DisplayFormat = mascara;
        MainTable->FieldByName("NUMERO_NOTA_ENTRADA")->EditMask = mascara;
    } else {
        MainTable->FieldByName("CHAVE_ACESSO_NFE")->EditMask =
            "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";
    }
    Q_Parametros->Open();
    Q_ParametroMateriais->Close();
    Q_ParametroMateriais->ParamByName("codigo_empresa")->SetAsFloat(EmpresaSelecionada());
    Q_ParametroMateriais->Open();
}

void TF_OrdemRecebimento::MainTableBeforeClose(TDataSet*) {
    Q_Parametros->Close();
}

void TF_OrdemRecebimento::Q_ParametrosBeforeOpen(TDataSet*) {
    Q_Parametros->ParamByName("codigo_empresa")->SetAsFloat(EmpresaSelecionada());
}

void TF_OrdemRecebimento::Q_NotaEntradaParametroBeforeOpen(TDataSet*) {
    Q_NotaEntradaParametro->ParamByName("codigo_empresa")->SetAsFloat(EmpresaSelecionada());
}

void TF_OrdemRecebimento::MainTableAfterInsert(TDataSet*) {
    TQuery* t = MainTable;
    t->FieldByName("ID_RECEPCAO_PRODUTO")->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_RECEPCAO_PRODUTO"));
    t->FieldByName("DATA_RECEPCAO")->SetAsDateTime(std::floor(RetornaDataServidor().Val));
    t->FieldByName("CODIGO_EMPRESA")->SetAsFloat(EmpresaSelecionada());
    t->FieldByName("USUARIO_INICIO")->SetAsString(RetornaUsuario());
    t->FieldByName("TIPO_RECEPCAO")->SetAsString("C");
    t->FieldByName("IMPRESSO")->SetAsInteger(0);
    t->FieldByName("FORMA_ENTRADA")->SetAsString("L");
    t->FieldByName("TIPO_DOCUMENTO")->SetValue(RetornaConfiguracao("TIPO_DOCUMENTO_RECEPCAO"));
    t->FieldByName("UTILIZA_RECEPCAO_FORMA_ENTRADA")->SetAsInteger(0);
    t->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->SetAsInteger(0);
    t->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->SetAsInteger(1);
    t->FieldByName("ORGAO_SANITARIO")->SetAsString("SIF");
    t->FieldByName("LIBERADA_RECEPCAO")->SetAsInteger(0);
    t->FieldByName("SITUACAO")->SetAsString("Aberta");
    t->FieldByName("ORIGEM")->SetAsString("M");
    t->FieldByName("TIPO_RASTREABILIDADE")->SetAsString("P");
    t->FieldByName("PALETIZAR")->SetAsInteger(0);

    Variant almoxarifado;
    bool normativa = Q_ParametroMateriais->Active() && !Q_ParametroMateriais->IsEmpty() &&
                     Q_ParametroMateriais->FieldByName("UTILIZA_NORMATIVA_BRC")->AsInteger() == 1;
    if (normativa && Q_ParametroMateriais->FieldByName("ALMOXARIFADO_RECEP_MATERIAL")->AsInteger() != 0)
        almoxarifado = Q_ParametroMateriais->FieldByName("ALMOXARIFADO_RECEP_MATERIAL")->Value();
    else if (Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1)
        almoxarifado = Q_Parametros->FieldByName("ALMOXARIFADO_PADRAO_RECEPCAO")->Value();
    if (!almoxarifado.IsNull() && !almoxarifado.IsEmpty()) {
        t->FieldByName("CODIGO_ALMOXARIFADO")->SetValue(almoxarifado);
        t->FieldByName("NOME_ALMOXARIFADO")
            ->SetValue(RetornaCampo("KORVA_MAT.ALMOXARIFADO", "NOME", "CODIGO_ALMOXARIFADO",
                                    "CODIGO_EMPRESA = " + FloatToStr(EmpresaSelecionada()), almoxarifado));
    }
}

void TF_OrdemRecebimento::FocaDetalhe(const std::string& controle) {
    if (!F_OrdemRecebimentoDetalhe || controle.empty()) return;
    auto* c = dynamic_cast<TWinControl*>(F_OrdemRecebimentoDetalhe->FindComponent(controle));
    if (!c) return;
    try {
        FocaControle(c);
    } catch (const Exception&) {
        // A control that cannot take the focus now leaves the message as the user's guide.
    }
}

void TF_OrdemRecebimento::Recusa(const std::string& mensagem, TMsgDlgType tipo, const std::string& controle) {
    MessageDlg(mensagem, tipo, mbOK);
    FocaDetalhe(controle);
    Abort();
}

void TF_OrdemRecebimento::MainTableBeforePost(TDataSet*) {
    TQuery* t = MainTable;
    auto campo = [t](const char* nome) { return t->FieldByName(nome); };
    StatusQuery = t->State();
    const std::string tipo = Trim(campo("TIPO_RECEPCAO")->AsString());

    // 2. A customer return takes date, client, carrier and plate from its batch.
    if (tipo == "D" && Q_DevolucaoFisica->Active() && !Q_DevolucaoFisica->IsEmpty()) {
        campo("DATA_RECEPCAO")->SetValue(Q_DevolucaoFisica->FieldByName("DATA")->Value());
        campo("CODIGO_ENTIDADE")->SetValue(Q_DevolucaoFisica->FieldByName("CODIGO_CLIENTE")->Value());
        if (F_OrdemRecebimentoDetalhe)
            F_OrdemRecebimentoDetalhe->DBEdt_EntidadeExit(F_OrdemRecebimentoDetalhe->DBEdt_Entidade);
        campo("SEQUENCIAL_TRANSPORTADORA")
            ->SetValue(Q_DevolucaoFisica->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value());
        campo("PLACA_VEICULO")->SetValue(Q_DevolucaoFisica->FieldByName("PLACA_VEICULO")->Value());
    }
    // 3, 4.
    if (campo("DATA_RECEPCAO")->IsNull())
        Recusa("O campo Data Recepção é obrigatório. Por favor, verifique!", mtError, "DBEdt_DataRecepcao");
    if (campo("CODIGO_ENTIDADE")->IsNull())
        Recusa("O campo entidade é obrigatório. Por favor, verifique!", mtError, "DBEdt_Entidade");
    // 5.
    if (tipo != "D" && Parametro("PERMIT_LIBERAR_OR_SEM_CHAVE_NF") == 0) {
        if (Vazio(campo("NUMERO_NOTA_ENTRADA")))
            Recusa("É necessário informar o número da Chave de Acesso NFe. Por favor, verifique!", mtError,
                   "DBEdt_ChaveAcessoNFe");
        ValidarNotaEntrada();
    }
    // 6.
    if (Parametro("OBRIGATORIO_ORDEM_COMPRA") == 1 && tipo.substr(0, 1) != "D" && tipo.substr(0, 1) != "N" &&
        campo("ANO_ORDEM_COMPRA")->IsNull() && campo("NUMERO_ORDEM_COMPRA")->IsNull())
        Recusa("A ordem de compra é campo obrigatório. Por favor, verifique!", mtError, "DBEdt_OrdemCompra");
    // 7.
    if (tipo != "M" && campo("CODIGO_ALMOXARIFADO")->IsNull())
        Recusa("O campo Almoxarifado é obrigatório. Por favor, verifique!", mtError, "DBEdt_AlmoxarifadoPadrao");
    // 8.
    if (tipo == "N") ValidarOrdemProducao();
    // 9.
    if (Parametro("OBRIG_INF_TRANSP_RECEPCAO") == 1 && tipo != "R" && tipo != "N") {
        TField* transportadora = campo("SEQUENCIAL_TRANSPORTADORA");
        if (transportadora->IsNull() || transportadora->AsFloat() <= 0)
            Recusa("ATENÇÃO. É Obrigatório informar a Transportadora. Por favor, verifique!", mtWarning,
                   "DBEdt_Transportadora");
        Variant nome = RetornaCampo("KORVA_VEN.Transportadora", "Razao_Social", "Sequencial_Transportadora", "",
                                    transportadora->Value());
        if (nome.IsNull())
            Recusa("ATENÇÃO! Transportadora inválida. Por favor, verifique!", mtWarning, "DBEdt_Transportadora");
    }
    // 10.
    if (Parametro("SOLICITA_PLACA_RECEPCAO") == 1 && tipo != "R" && tipo != "N" && Vazio(campo("PLACA_VEICULO")))
        Recusa("É necessário informar a Placa Veículo. Por favor, verifique!", mtError, "DBEdt_PlacaVeiculo");
    // 11. An entity code naming no entity is refused as well: the order would be stored without entity.
    if (!campo("CODIGO_ENTIDADE")->IsNull() && campo("CODIGO_ENTIDADE")->AsFloat() != 0) {
        Variant id =
            RetornaCampo("KORVA_VEN.ENTIDADE", "ID_ENTIDADE", "CODIGO_ENTIDADE", "", campo("CODIGO_ENTIDADE")->Value());
        if (id.IsNull())
            Recusa("Atenção! Entidade não cadastrada no Sistema. Verificar o Cadastro de Entidades! ", mtError,
                   "DBEdt_Entidade");
        if (EntidadeAtiva(id.AsDouble()) != 1)
            Recusa("Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError, "DBEdt_Entidade");
    }
    // 12.
    if (!campo("SEQUENCIAL_TRANSPORTADORA")->IsNull() && campo("SEQUENCIAL_TRANSPORTADORA")->AsFloat() != 0) {
        Variant id = RetornaCampo("KORVA_VEN.Transportadora", "id_entidade", "Sequencial_Transportadora", "",
                                  campo("SEQUENCIAL_TRANSPORTADORA")->Value());
        if (id.IsNull() || EntidadeAtiva(id.AsDouble()) != 1)
            Recusa("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError, "DBEdt_Transportadora");
    }
    // 13.
    if (tipo == "E" && campo("CODIGO_ENTIDADE")->AsFloat() > 0 && campo("NUMERO_NOTA_ENTRADA")->AsFloat() > 0) {
        bool mudou = StatusQuery == dsInsert;
        for (const char* nome : {"CODIGO_ENTIDADE", "NUMERO_NOTA_ENTRADA", "SERIE", "TIPO_RECEPCAO"})
            if (!mudou && campo(nome)->Value() != campo(nome)->OldValue()) mudou = true;
        if (mudou) ValidarConsistenciaEntrada();
    }
    // 14.
    if (campo("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1) {
        if (campo("SIF")->IsNull())
            Recusa(
                "Atenção: É necessário que seja informado no cadastro do fornecedor o órgão sanitário e seu "
                "respectivo número (Ex. SIF)!",
                mtError, "DBEdt_OrgaoSanitario");
        if (campo("TIPO_RASTREABILIDADE")->AsString() == "A" && campo("ID_DESTINO_ABATE")->IsNull())
            Recusa("O campo Habilitação é obrigatório. Por favor, verifique!", mtError, "DBEdt_Habilitacao");
    }
    // 15.
    if (F_OrdemRecebimentoDetalhe && campo("TIPO_RASTREABILIDADE")->AsString() == "P") {
        campo("ID_DESTINO_ABATE")->Clear();
        campo("PROCEDENCIA")->Clear();
        campo("UTILIZA_SEQUENCIA_PECA_BANDA")->SetAsInteger(0);
    }
    // 16, 17.
    if (tipo == "I") {
        bool normativa = Q_ParametroMateriais->Active() && !Q_ParametroMateriais->IsEmpty() &&
                         Q_ParametroMateriais->FieldByName("UTILIZA_NORMATIVA_BRC")->AsInteger() == 1;
        if (!normativa)
            Recusa(
                "Atenção! É necessário informar o campo nos Parâmetros Materiais / Normativa BRC campo Utiliza "
                "Normativa BRC!",
                mtError, "");
        campo("FORMA_ENTRADA")->SetAsString("M");
        auto q =
            kit::CallQuery({"SELECT /*PRG#7803*/ COUNT(*) QTDE\n"
                            "  FROM KORVA_MAT.BRC_HOMOLOG_FORNECEDOR H\n"
                            "  JOIN KORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = H.CODIGO_FORNECEDOR\n"
                            "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                            " WHERE E.CODIGO_ENTIDADE = :codigo_entidade\n"
                            "   AND TRUNC(SYSDATE) BETWEEN H.DATA_INICIAL AND H.DATA_FINAL\n"
                            "   AND H.DATA_REVOGACAO IS NULL"});
        q->ParamByName("codigo_entidade")->SetValue(campo("CODIGO_ENTIDADE")->Value());
        q->Open();
        if (q->FieldByName("QTDE")->AsInteger() == 0)
            Recusa("Fornecedor não Homologado nas Normativas BRC!", mtWarning, "DBEdt_Entidade");
        if (campo("NUMERO_ORDEM_COMPRA")->IsNull())
            Recusa("É Necessário informar a Ordem de Compra!", mtWarning, "DBEdt_OrdemCompra");
    }
    // 18.
    if (campo("PALETIZAR")->AsInteger() == 0) {
        campo("TIPO_PALLET")->Clear();
        campo("ID_MODELO_PALLET")->Clear();
        return;
    }
    if (campo("TIPO_PALLET")->AsString() == "E") campo("ID_MODELO_PALLET")->Clear();
    if (campo("TIPO_PALLET")->AsString() == "M" && campo("ID_MODELO_PALLET")->IsNull())
        Recusa("É necessário informar o Modelo do Pallet!", mtError, "cmbModeloPallet");
}

void TF_OrdemRecebimento::LigaDocumento(TQuery& q, const char* nota) const {
    q.ParamByName(nota)->SetValue(MainTable->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    q.ParamByName("serie")->SetValue(MainTable->FieldByName("SERIE")->Value());
    q.ParamByName("codigo_entidade")->SetValue(MainTable->FieldByName("CODIGO_ENTIDADE")->Value());
}

void TF_OrdemRecebimento::ValidaChaveAcessoNFe(const std::string& ChaveAcesso) {
    std::string chave = Trim(ChaveAcesso);
    if (chave.empty()) return;
    std::string mensagem;
    try {
        mensagem = VerificaChaveAcessoNFe(chave, 0, "", Date(), 55, 0, 0, "");
    } catch (const EConvertError& e) {
        // A key holding other than digits is a wrong key like any other.
        mensagem = e.Message;
    }
    // The check's text ends in its own line break, which the message keeps; blanks alone are no finding.
    if (Trim(mensagem).empty()) return;
    Recusa("Atenção! " + mensagem + ". Por favor, verifique!", mtError, "DBEdt_ChaveAcessoNFe");
}

void TF_OrdemRecebimento::ValidarNotaEntrada() {
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7804*/ N.SITUACAO, N.DATA_ENTRADA\n"
         "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
         "  JOIN KORVA_MAT.NOTA_ENTRADA_PARAMETROS T ON T.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND T.RECEPCAO_FISICA = "
         "'O'\n"
         "  JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.SEQUENCIAL_CATEGORIA_ENTRADA = "
         "N.SEQUENCIAL_CATEGORIA_ENTRADA\n"
         "       AND CN.POSSUI_RECEPCAO_FISICA = 1\n"
         " WHERE N.NOTA_ENTRADA = :NOTA_ENTRADA\n"
         "   AND N.SERIE = :serie\n"
         "   AND NVL(N.CODIGO_FORNECEDOR, N.CODIGO_CLIENTE) = :codigo_entidade"});
    LigaDocumento(*q, "NOTA_ENTRADA");
    q->Open();
    if (q->IsEmpty()) return;
    if (q->FieldByName("SITUACAO")->AsString() == "F")
        Recusa("Documento Inválido! Nota Entrada informada já está Fechada. Por favor, verifique!", mtWarning,
               "DBEdt_ChaveAcessoNFe");
    TField* entrada = q->FieldByName("DATA_ENTRADA");
    TField* recepcao = MainTable->FieldByName("DATA_RECEPCAO");
    if (entrada->IsNull() != recepcao->IsNull() ||
        (!entrada->IsNull() && std::floor(entrada->AsDateTime().Val) != std::floor(recepcao->AsDateTime().Val)))
        Recusa(
            "Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das mercadorias! Nota "
            "Entrada no. " +
                MainTable->FieldByName("NUMERO_NOTA_ENTRADA")->AsString() +
                " com data de entrada: " + entrada->AsString() +
                "! A data de entrada da nota e a data da recepção física precisam ser as mesmas. Por favor, "
                "verifique!",
            mtError, "DBEdt_DataRecepcao");
}

void TF_OrdemRecebimento::ValidarConsistenciaEntrada() {
    auto q =
        kit::CallQuery({"SELECT /*PRG#7805*/ COUNT(*) QTDE\n"
                        "  FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
                        "  LEFT JOIN KORVA_FIS.EMPRESA EM ON EM.CODIGO_EMPRESA = IR.CODIGO_EMPRESA_ORIGEM\n"
                        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.CGC = EM.CGC\n"
                        " WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
                        "   AND IR.SERIE = :serie\n"
                        "   AND IR.ID_ITEM_RECEPCAO_PRODUTO IS NULL\n"
                        "   AND C.CODIGO_CLIENTE = :codigo_entidade"});
    LigaDocumento(*q, "numero_documento");
    q->Open();
    if (q->FieldByName("QTDE")->AsInteger() == 0)
        Recusa(
            "Documento Inválido! Nota de Entrada não localizada na Consistência de Entrada para a Entidade "
            "Informada. Por favor, verifique!",
            mtWarning, "");
}

void TF_OrdemRecebimento::ValidarOrdemProducao() {
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7806*/ L.ID_LOTE_ENTRADA, L.ID_TABELA_PCP, L.ID_ITEM_RECEPCAO_PRODUTO, RP.NOTA\n"
         "  FROM KORVA_MAT.NOTA_SAIDA NS\n"
         "  JOIN KORVA_VEN.ITEM_PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\n"
         "  JOIN KORVA_VEN.ITEM_PEDIDO_LOTE IL ON IL.SEQUENCIAL_ITEM_PEDIDO = P.SEQUENCIAL_ITEM_PEDIDO\n"
         "  JOIN KORVA_PCP.LOTE_ENTRADA L ON L.ID_ITEM_PEDIDO_LOTE = IL.ID_ITEM_PEDIDO_LOTE\n"
         "  JOIN KORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE\n"
         "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
         "  LEFT JOIN (SELECT I.ID_ITEM_RECEPCAO_PRODUTO, R.NUMERO_NOTA_ENTRADA NOTA\n"
         "               FROM KORVA_VEN.RECEPCAO_PRODUTO R\n"
         "               JOIN KORVA_VEN.ITEM_RECEPCAO_PRODUTO I ON I.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO) RP\n"
         "         ON RP.ID_ITEM_RECEPCAO_PRODUTO = L.ID_ITEM_RECEPCAO_PRODUTO\n"
         " WHERE NS.NOTA_SAIDA = :numero_nota_entrada\n"
         "   AND NS.SERIE = :serie\n"
         "   AND E.CODIGO_ENTIDADE = :codigo_entidade\n"
         "   AND L.LIBERADO = 0"});
    LigaDocumento(*q, "numero_nota_entrada");
    q->Open();
    if (q->IsEmpty()) return;
    std::string texto = q->FieldByName("ID_TABELA_PCP")->IsNull()
                            ? "Operação não permitida! É necessário primeiro encerrar a Nota de Entrada " +
                                  q->FieldByName("NOTA")->AsString() + ". Por favor, verifique!"
                            : "Operação não permitida! É necessário primeiro encerrar a OP " +
                                  q->FieldByName("ID_TABELA_PCP")->AsString() + ". Por favor, verifique!";
    MessageDlgCaption(texto, ".:: Advertência ::.", mtWarning, mbOK);
    Abort();
}

void TF_OrdemRecebimento::MainTableAfterPost(TDataSet* DataSet) {
    TF_EntryGrid5::MainTableAfterPost(DataSet);
    // Whoever posts the order (the detail's save, the release, the close, the import launch) applies it in
    // its own transaction right after the post; applying here as well would send the insert twice.
    if (StatusQuery != dsInsert && StatusQuery != dsEdit) return;
    if (Trim(MainTable->FieldByName("TIPO_RECEPCAO")->AsString()) != "D") {
        // An order that is no longer a return keeps no return batch; a closed one stays, its message shown,
        // and the order keeps its new type.
        AbreDevolucao();
        try {
            if (!Q_DevolucaoFisica->IsEmpty()) Q_DevolucaoFisica->Delete();
        } catch (const EAbort&) {
        }
        Q_DevolucaoFisica->Close();
    } else if (Q_DevolucaoFisica->Active() && IsEditState(Q_DevolucaoFisica->State())) {
        Q_DevolucaoFisica->Post();
        Q_DevolucaoFisica->Edit();
    }
}

void TF_OrdemRecebimento::MainTableBeforeDelete(TDataSet*) {
    // A closed batch refuses its deletion, which stops the order's as well.
    AbreDevolucao();
    if (IsEditState(Q_DevolucaoFisica->State())) Q_DevolucaoFisica->Cancel();
    if (!Q_DevolucaoFisica->IsEmpty()) Q_DevolucaoFisica->Delete();
    Q_DevolucaoFisica->Close();
}

void TF_OrdemRecebimento::AbreDevolucao() {
    Q_DevolucaoFisica->Close();
    Q_DevolucaoFisica->ParamByName("id_recepcao_produto")
        ->SetValue(MainTable->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_DevolucaoFisica->Open();
}

void TF_OrdemRecebimento::Q_DevolucaoFisicaAfterOpen(TDataSet*) {
    if (Trim(MainTable->FieldByName("TIPO_RECEPCAO")->AsString()) != "D") return;
    if (MainTable->State() == dsEdit) {
        if (Q_DevolucaoFisica->IsEmpty())
            Q_DevolucaoFisica->Insert();
        else
            Q_DevolucaoFisica->Edit();
    } else if (MainTable->State() == dsInsert) {
        Q_DevolucaoFisica->Insert();
    }
}

void TF_OrdemRecebimento::Q_DevolucaoFisicaAfterInsert(TDataSet*) {
    Variant chave = MainTable->FieldByName("ID_RECEPCAO_PRODUTO")->Value();
    Q_DevolucaoFisica->FieldByName("ID_LOTE_DEVOLUCAO")->SetValue(chave);
    Q_DevolucaoFisica->FieldByName("DATA")->SetAsDateTime(std::floor(RetornaDataServidor()));
    Q_DevolucaoFisica->FieldByName("ID_RECEPCAO_PRODUTO")->SetValue(chave);
}

void TF_OrdemRecebimento::Q_DevolucaoFisicaAfterPost(TDataSet*) {
    Q_DevolucaoFisica->ApplyUpdates();
    Q_DevolucaoFisica->CommitUpdates();
}

void TF_OrdemRecebimento::Q_DevolucaoFisicaBeforeDelete(TDataSet*) {
    Variant encerrada = Q_DevolucaoFisica->FieldByName("DATA_ENCERRAMENTO")->OldValue();
    if (encerrada.IsNull() || encerrada.IsEmpty()) return;
    MessageDlg("Não é permitido excluir uma Entrada Física de Devolução já encerrada!", mtError, mbOK);
    Abort();
}

void TF_OrdemRecebimento::AbreDetalhe(Operacao operacao) {
    auto* detalhe = new TF_OrdemRecebimentoDetalhe(this);
    detalhe->AfterConstruction();
    F_OrdemRecebimentoDetalhe = detalhe;
    Variant chave;
    if (MainTable->Active() && IsEditState(MainTable->State())) MainTable->Cancel();
    auto depois = [&] {
        F_OrdemRecebimentoDetalhe = nullptr;
        delete detalhe;
        try {
            B_LocalizaClick(B_Localiza);
        } catch (const EAbort&) {
        }
        if (!chave.IsNull() && !chave.IsEmpty()) MainTable->Locate("ID_RECEPCAO_PRODUTO", chave);
    };
    vcl::ScopeExit restaura([&] { depois(); });
    switch (operacao) {
        case Operacao::Novo:
            detalhe->NovoRegistro(MainTable);
            break;
        case Operacao::Altera:
            chave = MainTable->FieldByName("ID_RECEPCAO_PRODUTO")->Value();
            detalhe->AlteraRegistro(MainTable);
            break;
        case Operacao::Exclui:
            detalhe->ExcluiRegistro(MainTable, true, 0);
            break;
    }
}

void TF_OrdemRecebimento::B_NovoClick(TObject*) {
    AbreDetalhe(Operacao::Novo);
}

void TF_OrdemRecebimento::B_AlteraClick(TObject* Sender) {
    TF_EntryGrid5::B_AlteraClick(Sender);
    AbreDetalhe(Operacao::Altera);
}

void TF_OrdemRecebimento::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid5::B_ExcluiClick(Sender);
    AbreDetalhe(Operacao::Exclui);
}

void TF_OrdemRecebimento::View_OrdemRecebimentoDblClick(TObject* Sender) {
    if (B_Altera->Enabled()) B_AlteraClick(Sender);
}
