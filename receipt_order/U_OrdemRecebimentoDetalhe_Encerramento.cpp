#include "framework/U_KORVA.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::kDesativar;
using ordem_detalhe::kDesfazer;
using ordem_detalhe::kEncerrar;
using ordem_detalhe::kLiberar;

// The tool bar's pre-receipt print, release and close.
void TF_OrdemRecebimentoDetalhe::CriaBotoesRecepcao() {
    using kit::Make, kit::On;
    B_PreRecebimento =
        Make<TSpeedButton>(*this, "B_PreRecebimento", ToolBar1,
                           {.Caption = "&Pré-Recebimento", .Hint = "Imprimir Relatório de Pré-Recebimento"});
    B_LiberarRecepcao = Make<TSpeedButton>(
        *this, "B_LiberarRecepcao", ToolBar1,
        {.Caption = kLiberar, .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::B_LiberarRecepcaoClick)});
    B_EncerrarRecepcao = Make<TSpeedButton>(
        *this, "B_EncerrarRecepcao", ToolBar1,
        {.Caption = kEncerrar, .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::B_EncerrarRecepcaoClick)});
}

void TF_OrdemRecebimentoDetalhe::CriaConferenciaFechamento() {
    TbSConsultaFechamento = kit::Sheet(*this, "TbSConsultaFechamento", PageControl1, "Fechamento");
}

// What the close checks and takes: the programmed weights, the document's boxes and their destinations.
void TF_OrdemRecebimentoDetalhe::CriaConsultasEncerramento() {
    // Per product, entry form, destination and chamber: what was programmed (the document's expected boxes,
    // the return report's lines or the item's own quantity) against what was received (the boxes read, the
    // return batch's items). A box of a product not counted in kilograms counts its live entry batches.
    Q_ConferenciaFechamento = kit::Query(
        *this, "Q_ConferenciaFechamento",
        {"SELECT /*PRG#7814*/ X.ID_RECEPCAO_PRODUTO, X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
         "       DECODE(X.FORMA_ENTRADA, 'L', 'Leitor', 'B', 'Balança', 'P', 'Peso Padrão') DESCRICAO_FORMA_ENTRADA,\n"
         "       X.ID_DESTINO_RECEPCAO_PRODUTO, D.DESCRICAO DESCRICAO_DESTINO, D.CODIGO_DESTINO,\n"
         "       CASE WHEN X.ID_TABELA_PCP IS NOT NULL THEN 'OP ' || X.ID_TABELA_PCP\n"
         "            WHEN D.TIPO_ESTOQUE = 'E' THEN E.DESCRICAO ELSE CM.DESCRICAO END DESCRICAO_CAMARA_ENDERECO,\n"
         "       P.CODIGO_UNIDADE_MEDIDA UNIDADE,\n"
         "       SUM(X.PESO_PROGRAMADO) PESO_PROGRAMADO, SUM(X.QUANTIDADE_PROGRAMADA) QUANTIDADE_PROGRAMADA,\n"
         "       SUM(X.PESO) PESO, SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO_ITEM) PESO_ITEM\n"
         "  FROM (SELECT B.ID_RECEPCAO_PRODUTO, B.SEQUENCIAL_PRODUTO, B.FORMA_ENTRADA, B.ID_DESTINO_RECEPCAO_PRODUTO,\n"
         "               NULL ID_TABELA_PCP, NULL PESO_PROGRAMADO, NULL QUANTIDADE_PROGRAMADA, B.PESO, B.VOLUMES "
         "QUANTIDADE,\n"
         "               B.PESO / CASE WHEN B.VOLUMES = 0 THEN 1 ELSE B.VOLUMES END PESO_ITEM\n"
         "          FROM (SELECT I.ID_RECEPCAO_PRODUTO, I.SEQUENCIAL_PRODUTO, I.FORMA_ENTRADA,\n"
         "                       I.ID_DESTINO_RECEPCAO_PRODUTO, NVL(I.PESO, 0) PESO,\n"
         "                       CASE WHEN PR.CODIGO_UNIDADE_MEDIDA = 'KG' THEN NVL(I.QUANTIDADE, 0)\n"
         "                            ELSE NVL(NULLIF((SELECT COUNT(*) FROM KORVA_PCP.LOTE_ENTRADA LE\n"
         "                                              WHERE LE.ID_ITEM_RECEPCAO_PRODUTO = "
         "I.ID_ITEM_RECEPCAO_PRODUTO\n"
         "                                                AND LE.EXPEDIDO = 0 AND LE.CANCELADO = 0), 0), 1)\n"
         "                       END VOLUMES\n"
         "                  FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO I\n"
         "                  JOIN KORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
         "                 WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto) B\n"
         "        UNION ALL\n"
         "        SELECT G.ID_RECEPCAO_PRODUTO, C.SEQUENCIAL_PRODUTO, G.FORMA_ENTRADA, G.ID_DESTINO_RECEPCAO_PRODUTO,\n"
         "               C.ID_TABELA_PCP, SUM(NVL(C.PESO, 0)), SUM(NVL(C.QUANTIDADE, 0)), NULL, NULL, NULL\n"
         "          FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO C\n"
         "          JOIN KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G ON G.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO\n"
         "               AND G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         "         WHERE C.NUMERO_DOCUMENTO = :numero_documento\n"
         "           AND C.SERIE = :serie\n"
         "         GROUP BY G.ID_RECEPCAO_PRODUTO, C.SEQUENCIAL_PRODUTO, G.FORMA_ENTRADA, "
         "G.ID_DESTINO_RECEPCAO_PRODUTO,\n"
         "                  C.ID_TABELA_PCP\n"
         "        UNION ALL\n"
         "        SELECT G.ID_RECEPCAO_PRODUTO, G.SEQUENCIAL_PRODUTO, G.FORMA_ENTRADA, G.ID_DESTINO_RECEPCAO_PRODUTO,\n"
         "               G.ID_TABELA_PCP,\n"
         "               (SELECT SUM(BI.PESO) FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI\n"
         "                  JOIN KORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_BOLETIM_OCORRENCIA_DEV = "
         "BI.ID_BOLETIM_OCORRENCIA_DEV\n"
         "                 WHERE L.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "                   AND BI.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO),\n"
         "               NVL((SELECT SUM(BI.QUANTIDADE) FROM KORVA_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI\n"
         "                      JOIN KORVA_VEN.LOTE_DEVOLUCAO L\n"
         "                        ON L.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV\n"
         "                     WHERE L.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "                       AND BI.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO), G.QUANTIDADE_PROGRAMADA),\n"
         "               (SELECT SUM(IL.PESO) FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO IL\n"
         "                  JOIN KORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_LOTE_DEVOLUCAO = IL.ID_LOTE_DEVOLUCAO\n"
         "                 WHERE L.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "                   AND IL.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO),\n"
         "               (SELECT SUM(IL.QUANTIDADE) FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO IL\n"
         "                  JOIN KORVA_VEN.LOTE_DEVOLUCAO L ON L.ID_LOTE_DEVOLUCAO = IL.ID_LOTE_DEVOLUCAO\n"
         "                 WHERE L.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "                   AND IL.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO),\n"
         "               NULL\n"
         "          FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
         "         WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto) X\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO\n"
         "  LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
         "X.ID_DESTINO_RECEPCAO_PRODUTO\n"
         "  LEFT JOIN KORVA_MAT.CAMARA CM ON CM.ID_CAMARA = D.ID_CAMARA\n"
         "  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = D.ID_ENDERECO_ALMOXARIFADO\n"
         " GROUP BY X.ID_RECEPCAO_PRODUTO, X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
         "          X.FORMA_ENTRADA, X.ID_DESTINO_RECEPCAO_PRODUTO, D.DESCRICAO, D.CODIGO_DESTINO, X.ID_TABELA_PCP,\n"
         "          D.TIPO_ESTOQUE, E.DESCRICAO, CM.DESCRICAO, P.CODIGO_UNIDADE_MEDIDA\n"
         " ORDER BY P.DESCRICAO_FATURAMENTO"});
    Q_Item_Recepcao = kit::Query(
        *this, "Q_Item_Recepcao",
        {"SELECT /*PRG#7815*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
         "       IR.ID_CONSISTENCIA_ITEM_RECEPCAO, IR.NUMERO_CAIXA, IR.QUANTIDADE, IR.PESO, IR.DATA_PRODUCAO,\n"
         "       IR.TARA_TOTAL, IR.TARA_EMBALAGEM, IR.TARA_CAIXA, IR.DATA_ABATE, IR.DATA_VALIDADE, IR.CODIGO_SIF,\n"
         "       IR.ID_ITEM_RECEPCAO_PRODUTO, IR.NUMERO_DOCUMENTO, IR.SERIE,\n"
         "       I.QUANTIDADE QUANTIDADE_RECEBIDA, I.PESO PESO_RECEBIDO, I.NUMERO_LOTE, I.INCOMPLETO,\n"
         "       I.ID_RECEPCAO_ITEM_RASTREADO, I.ID_ITEM_RECEPCAO_PRODUTO ID_ITEM_RECEBIDO\n"
         "  FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO\n"
         "  LEFT JOIN KORVA_VEN.ITEM_RECEPCAO_PRODUTO I ON I.NUMERO_CAIXA = IR.NUMERO_CAIXA\n"
         "       AND I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
         "   AND IR.SERIE = :serie\n"
         "   AND EXISTS (SELECT 1\n"
         "                 FROM KORVA_VEN.IMPORTACAO_PRODUTO_ITEM II\n"
         "                 JOIN KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO IA\n"
         "                   ON IA.ID_IMPORTACAO_PRODUTO_ARQUIVO = II.ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
         "                 JOIN KORVA_VEN.IMPORTACAO_PRODUTO IP ON IP.ID_IMPORTACAO_PRODUTO = "
         "IA.ID_IMPORTACAO_PRODUTO\n"
         "                WHERE II.ID_CONSISTENCIA_ITEM_RECEPCAO = IR.ID_CONSISTENCIA_ITEM_RECEPCAO\n"
         "                  AND IP.CODIGO_FORNECEDOR = :codigo_entidade)\n"
         " ORDER BY P.SEQUENCIAL_PRODUTO, IR.NUMERO_CAIXA"});
    // A programmed item matches its product on its date (else the order's); an entry-form row matches any
    // product on the order's own date. Hook rack, label and production order are the matching row's.
    Q_DestinoRecepcao = kit::Query(
        *this, "Q_DestinoRecepcao",
        {"SELECT /*PRG#7816*/ DISTINCT X.ID_DESTINO_RECEPCAO_PRODUTO,\n"
         "       CASE WHEN D.TIPO_ESTOQUE = 'P' THEN 'OP ' || X.ID_TABELA_PCP ELSE NVL(C.DESCRICAO, D.DESCRICAO) END "
         "DESCRICAO_ESTOQUE,\n"
         "       D.TIPO_ESTOQUE, X.ID_TABELA_PCP, X.GANCHEIRA, X.QUANTIDADE_GANCHEIRA, X.IMPRIMIR_ETIQUETA,\n"
         "       D.ENDERECO_ESTOCAGEM, D.CODIGO_CAMARA, D.ATUALIZA_ESTOQUE\n"
         "  FROM (SELECT G.ID_DESTINO_RECEPCAO_PRODUTO, G.ID_TABELA_PCP, G.GANCHEIRA, G.QUANTIDADE_GANCHEIRA,\n"
         "               G.IMPRIMIR_ETIQUETA\n"
         "          FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
         "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
         "         WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         "           AND G.FORMA_ENTRADA = :forma_entrada\n"
         "           AND NVL(G.DATA_RECEPCAO, R.DATA_RECEPCAO) = :data_recepcao\n"
         "           AND (G.SEQUENCIAL_PRODUTO = :sequencial_produto OR :sequencial_produto = 0)\n"
         "        UNION\n"
         "        SELECT F.ID_DESTINO_RECEPCAO_PRODUTO, F.ID_TABELA_PCP, F.GANCHEIRA, F.QUANTIDADE_GANCHEIRA,\n"
         "               F.IMPRIMIR_ETIQUETA\n"
         "          FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA F\n"
         "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = F.ID_RECEPCAO_PRODUTO\n"
         "         WHERE F.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         "           AND F.FORMA_ENTRADA = :forma_entrada\n"
         "           AND R.DATA_RECEPCAO = :data_recepcao) X\n"
         "  JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
         "X.ID_DESTINO_RECEPCAO_PRODUTO\n"
         "  LEFT JOIN KORVA_MAT.CAMARA C ON C.CODIGO_CAMARA = D.CODIGO_CAMARA\n"
         " ORDER BY 2"});
}

std::string TF_OrdemRecebimentoDetalhe::SituacaoEncerramento(const Variant& IdRecepcaoProduto) {
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7817*/ COUNT(*) QTDE\n"
         "  FROM KORVA_PCP.LOTE_ENTRADA L\n"
         "  JOIN KORVA_VEN.ITEM_RECEPCAO_PRODUTO I ON I.ID_ITEM_RECEPCAO_PRODUTO = L.ID_ITEM_RECEPCAO_PRODUTO\n"
         " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto"});
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0 ? "D" : "E";
}

void TF_OrdemRecebimentoDetalhe::ValidaImportacaoArquivo(const Variant& CodigoEntidade,
                                                         const Variant& IdRecepcaoProduto) {
    auto q =
        kit::CallQuery({"SELECT /*PRG#7823*/ NVL(I.STATUS, 'P') STATUS\n"
                        "  FROM KORVA_VEN.RECEPCAO_PRODUTO R\n"
                        "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO I ON I.ID_IMPORTACAO_PRODUTO = R.ID_IMPORTACAO_PRODUTO\n"
                        " WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto"});
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->Open();
    if (!q->IsEmpty() && q->FieldByName("STATUS")->AsString() == "I") return;
    MessageDlg("O fornecedor " + Variant(CodigoEntidade).AsString() +
                   " está configurado para Recepcionar Materiais/Produtos pela Etiqueta " +
                   " do Fornecedor usando dados do arquivo, e o arquivo não foi importado! Para prosseguir, realize "
                   "a importação do arquivo",
               mtError, mbOK);
    Abort();
}

void TF_OrdemRecebimentoDetalhe::ValidarConsistenciaEntradaCompra() {
    TQuery* o = Ordem();
    if (Trim(o->FieldByName("TIPO_RECEPCAO")->AsString()) != "C") return;
    auto leitor = [](TQuery* q) {
        if (!q->Active()) return false;
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName("FORMA_ENTRADA")->AsString() == "L") return true;
        return false;
    };
    bool por_leitor = Q_RecepcaoItemProgramado->Active() && !Q_RecepcaoItemProgramado->IsEmpty()
                          ? leitor(Q_RecepcaoItemProgramado)
                          : leitor(Q_RecepcaoFormaEntrada);
    if (!por_leitor) return;
    if (formaRecepcaoFornecedor() != FormaRecepcaoEtiquetaCodbar) {
        auto q = kit::CallQuery(
            {"SELECT /*PRG#7824*/ COUNT(*) QTDE\n"
             "  FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
             "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO_ITEM II ON II.ID_CONSISTENCIA_ITEM_RECEPCAO = "
             "IR.ID_CONSISTENCIA_ITEM_RECEPCAO\n"
             "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO IA ON IA.ID_IMPORTACAO_PRODUTO_ARQUIVO = "
             "II.ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
             "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO IP ON IP.ID_IMPORTACAO_PRODUTO = IA.ID_IMPORTACAO_PRODUTO\n"
             " WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
             "   AND IR.SERIE = :serie\n"
             "   AND IP.CODIGO_FORNECEDOR = :codigo_entidade\n"
             "   AND IR.ID_ITEM_RECEPCAO_PRODUTO IS NULL"});
        q->ParamByName("numero_documento")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
        q->ParamByName("serie")->SetValue(o->FieldByName("SERIE")->Value());
        q->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
        q->Open();
        if (q->FieldByName("QTDE")->AsInteger() > 0) return;
        MessageDlg(
            "OPERAÇÃO NÃO PERMITIDA! Para Ordem de Recebimento de Compra de Produtos e que possuem itens com "
            "forma de entrada leitor, é obrigatório a importação do arquivo de etiquetas. Por favor, verifique!",
            mtWarning, mbOK);
        Abort();
    }
    auto q = kit::CallQuery(
        {"SELECT /*PRG#7825*/ COUNT(*) QTDE\n"
         "  FROM KORVA_VEN.LAYOUT_ETIQUETA_TERC_CAMPOS C\n"
         " WHERE C.ID_LAYOUT_ETIQUETA_TERCEIROS = :id_layout\n"
         "   AND C.CAMPO = 'NUMERO_CAIXA'\n"
         "   AND EXISTS (SELECT 1 FROM KORVA_VEN.V_ETIQUETA_TERCEIROS_CAMPOS V WHERE V.CAMPO = C.CAMPO)\n"
         "   AND EXISTS (SELECT 1 FROM KORVA_VEN.LAYOUT_ETIQUETA_TERCEIROS L\n"
         "                WHERE L.ID_LAYOUT_ETIQUETA_TERCEIROS = C.ID_LAYOUT_ETIQUETA_TERCEIROS)"});
    q->ParamByName("id_layout")->SetAsFloat(idLayoutEtiqueta);
    q->Open();
    if (q->FieldByName("QTDE")->AsInteger() > 0) return;
    MessageDlg("O Fornecedor " + o->FieldByName("CODIGO_ENTIDADE")->AsString() +
                   " está configurado para \"Recepcionar pela etiqueta do fornecedor usando dados do codbar\", e o "
                   "Layout da etiqueta não possui o campo Número Caixa parametrizado. Por favor, verifique o Cadastro "
                   "de Layout de Etiqueta de Terceiro!",
               mtWarning, mbOK);
    Abort();
}

// Writes the release values into the order and saves it at once; a refusal by the checks before post gives
// the row its stored values back, so no later save stores a release the user did not see confirmed.
void TF_OrdemRecebimentoDetalhe::AtualizaLiberacao(bool liberar) {
    TQuery* o = Ordem();
    if (!Editando()) o->Edit();
    TField* flag = o->FieldByName("LIBERADA_RECEPCAO");
    TField* data = o->FieldByName("DATA_LIBERACAO_RECEPCAO");
    TField* usuario = o->FieldByName("USUARIO_LIBERACAO_RECEPCAO");
    const Variant antes[] = {flag->Value(), data->Value(), usuario->Value()};
    if (liberar) {
        data->SetAsDateTime(RetornaDataServidor());
        usuario->SetAsString(RetornaUsuario());
        flag->SetAsInteger(1);
    } else {
        data->Clear();
        usuario->Clear();
        flag->SetAsInteger(0);
    }
    {
        vcl::ScopeFail devolve([&] {
            flag->SetValue(antes[0]);
            data->SetValue(antes[1]);
            usuario->SetValue(antes[2]);
        });
        o->Post();
    }
    try {
        o->ApplyUpdates();
        o->CommitUpdates();
    } catch (const Exception& e) {
        o->CancelUpdates();
        MessageDlg(e.Message, mtError, mbOK);
        throw;
    }
    o->Edit();
}

void TF_OrdemRecebimentoDetalhe::B_LiberarRecepcaoClick(TObject*) {
    TQuery* o = Ordem();
    auto depois = [&] {
        HabilitaEdicao(o->FieldByName("LIBERADA_RECEPCAO")->AsInteger() == 0 &&
                       o->FieldByName("DATA_ENCERRAMENTO")->IsNull());
        AtualizaCorSituacao();
        if (Trim(o->FieldByName("TIPO_RECEPCAO")->AsString()) == "C") {
            btnRefreshClick(btnRefresh);
            bool usa = o->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1;
            std::string origem =
                Q_RastreabilidadeAbate->IsEmpty() ? "" : Q_RastreabilidadeAbate->FieldByName("ORIGEM")->AsString();
            bool liberar = B_LiberarRecepcao->Caption == kLiberar;
            Btn_AdicionaRastreabilidade->SetEnabled(origem != "I" && usa && liberar);
            Btn_ImportaExcel->SetEnabled(origem != "M" && usa && liberar);
        }
    };
    if (B_LiberarRecepcao->Caption == kDesativar) {
        if (MessageDlg("Confirma o cancelamento da Liberação para Recepção?", mtConfirmation, mbYes | mbNo) == mrYes) {
            if (!o->FieldByName("DATA_ENCERRAMENTO")->IsNull()) {
                MessageDlg(
                    "Atenção! Recepção encontra-se Encerrada, não é permitido Desativar Recepção. Por favor, "
                    "verifique!",
                    mtError, mbOK);
                Abort();
            }
            AtualizaLiberacao(false);
            B_LiberarRecepcao->Caption = kLiberar;
            DBCkBPaletizar->SetEnabled(true);
        }
        depois();
        return;
    }
    if (Editando()) GravaOrdem();
    if (o->FieldByName("CODIGO_ENTIDADE")->IsNull() || o->FieldByName("CODIGO_ENTIDADE")->AsFloat() == 0)
        throw Exception("É Necessário preencher o fornecedor para poder liberar o recebimento");
    if ((!Q_RecepcaoItemProgramado->Active() || Q_RecepcaoItemProgramado->IsEmpty()) &&
        (!Q_RecepcaoFormaEntrada->Active() || Q_RecepcaoFormaEntrada->IsEmpty()))
        throw Exception(
            "OPERAÇÃO NÃO PERMITIDA! É obrigatório informar ao menos um item programado ou um item não "
            "programado.");
    if (MessageDlg("Confirma a Liberação para a Recepção?", mtConfirmation, mbYes | mbNo) == mrYes) {
        if (VerificaFormaRecepcaoFornecedor() && formaRecepcaoFornecedor() == FormaRecepcaoEtiquetaArquivo)
            ValidaImportacaoArquivo(o->FieldByName("CODIGO_ENTIDADE")->Value(),
                                    o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
        ValidarConsistenciaEntradaCompra();
        if (o->FieldByName("TIPO_RASTREABILIDADE")->AsString() == "P") {
            btnRefreshClick(btnRefresh);
            auto programado = kit::CallQuery(
                {"SELECT COUNT(*) QTDE FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO\n"
                 " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto AND SEQUENCIAL_PRODUTO = :sequencial_produto"});
            for (Q_RastreabilidadeAbate->First(); !Q_RastreabilidadeAbate->Eof(); Q_RastreabilidadeAbate->Next()) {
                programado->Close();
                programado->ParamByName("id_recepcao_produto")
                    ->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
                programado->ParamByName("sequencial_produto")
                    ->SetValue(Q_RastreabilidadeAbate->FieldByName("SEQUENCIAL_PRODUTO")->Value());
                programado->Open();
                if (programado->FieldByName("QTDE")->AsInteger() == 0)
                    throw Exception("OPERAÇÃO NÃO PERMITIDA! É obrigatório informar o produto ( " +
                                    Q_RastreabilidadeAbate->FieldByName("DESCRICAO_PRODUTO")->AsString() +
                                    " ) nos itens programados.Pois o mesmo se encontra nos produtos rastreados!");
            }
        }
        AtualizaLiberacao(true);
        B_LiberarRecepcao->Caption = kDesativar;
        DBCkBPaletizar->SetEnabled(false);
    }
    depois();
}

void TF_OrdemRecebimentoDetalhe::CaixasEsperadas() {
    TQuery* o = Ordem();
    Q_Item_Recepcao->Close();
    Q_Item_Recepcao->ParamByName("id_recepcao_produto")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_Item_Recepcao->ParamByName("numero_documento")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    Q_Item_Recepcao->ParamByName("serie")->SetValue(o->FieldByName("SERIE")->Value());
    Q_Item_Recepcao->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
    Q_Item_Recepcao->Open();
}

void TF_OrdemRecebimentoDetalhe::GravaLogLeituraEtiqueta(const std::string& NumeroCaixa) {
    auto q = kit::CallQuery(
        {"INSERT /*PRG#7826*/ INTO KORVA.LOG_LEITURA_ETIQUETA (ID_LOG_LEITURA_ETIQUETA, USUARIO, DATA, TERMINAL, "
         "CODBAR,\n"
         "       CHAVE, PROCESSO)\n"
         "VALUES (KORVA.SQ_LOG_LEITURA_ETIQUETA.NEXTVAL, :usuario, SYSDATE, :terminal, :codbar, :chave, 'RECEPCAO')"});
    q->ParamByName("usuario")->SetAsString(Trim(RetornaUsuario()));
    q->ParamByName("terminal")->SetAsString(RetornaNomeComputador());
    q->ParamByName("codbar")->SetAsString(NumeroCaixa);
    q->ParamByName("chave")->SetAsString(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->AsString());
    q->ExecSQL();
}

void TF_OrdemRecebimentoDetalhe::EstornaItemRecepcao(const std::string& TipoRecepcao,
                                                     const Variant& IdItemRecepcaoProduto,
                                                     const Variant& CodigoEmpresa) {
    auto estorno = kit::CallQuery(
        {"BEGIN KORVA_PCP.PKG_LOTE_ENTRADA.ESTORNA_CONSUMO_OORDEM_CARGMTO(:id_item_recepcao_produto); END;"});
    estorno->ParamByName("id_item_recepcao_produto")->SetValue(IdItemRecepcaoProduto);
    estorno->ExecSQL();
    auto exclui = kit::CallQuery(
        {std::string("BEGIN\n"
                     "  KORVA.PKG_KORVA.SET_EMPRESA(:codigo_empresa);\n") +
         (TipoRecepcao == "D"
              ? "  DELETE FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO WHERE ID_ITEM_LOTE_DEVOLUCAO = :id_item;\n"
              : "  DELETE FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO WHERE ID_ITEM_RECEPCAO_PRODUTO = :id_item;\n") +
         "END;"});
    exclui->ParamByName("codigo_empresa")->SetValue(CodigoEmpresa);
    exclui->ParamByName("id_item")->SetValue(IdItemRecepcaoProduto);
    exclui->ExecSQL();
}

void TF_OrdemRecebimentoDetalhe::AtualizaOrdemRecebimento() {
    TQuery* o = Ordem();
    Variant chave = o->FieldByName("ID_RECEPCAO_PRODUTO")->Value();
    FLista->Q_NotaEntradaParametro->Close();
    FLista->Q_NotaEntradaParametro->Open();
    // The list's controls stay frozen while the list reopens and finds the order again, and are released
    // also when that fails.
    o->DisableControls();
    {
        vcl::ScopeExit libera([&] { o->EnableControls(); });
        o->Close();
        o->Open();
        o->Locate("ID_RECEPCAO_PRODUTO", chave);
    }
    ReabreConsistenciaLeitura();
}

void TF_OrdemRecebimentoDetalhe::B_EncerrarRecepcaoClick(TObject*) {
    TQuery* o = Ordem();
    CaixasEsperadas();
    if (Q_Item_Recepcao->IsEmpty()) {
        MessageDlg("Não foi importado um arquivo!", mtWarning, mbOK);
        Abort();
    }
    TDatabase* db = o->Database();
    const bool encerrar = B_EncerrarRecepcao->Caption == kEncerrar;
    if (MessageDlg(
            encerrar ? "Confirma o Encerramento para da Recepção?" : "Deseja \"desfazer\" o Encerramento da Recepção?",
            mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    // The boxes and the order's own change are one transaction: a failure at any box leaves nothing behind.
    if (!db->InTransaction()) db->StartTransaction();
    try {
        const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
        auto vincula =
            kit::CallQuery({"UPDATE KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO SET ID_ITEM_RECEPCAO_PRODUTO = :id_item\n"
                            " WHERE ID_CONSISTENCIA_ITEM_RECEPCAO = :id_consistencia"});
        if (encerrar) {
            auto insere = kit::CallQuery(
                {"INSERT /*PRG#7827*/ INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
                 "ID_RECEPCAO_PRODUTO,\n"
                 "       SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE, PESO, DATA_PRODUCAO, TARA_TOTAL, "
                 "TARA_EMBALAGEM,\n"
                 "       TARA_CAIXA, DATA_ABATE, DATA_VALIDADE, SIF, CODIGO_ALMOXARIFADO, FORMA_ENTRADA, "
                 "NUMERO_NOTA_ENTRADA,\n"
                 "       DATA_RECEPCIONADA, USUARIO, NOME_TERMINAL, ID_DESTINO_RECEPCAO_PRODUTO)\n"
                 "VALUES (:id_item, :id_recepcao_produto, :sequencial_produto, :numero_caixa, :quantidade, :peso,\n"
                 "       :data_producao, :tara_total, :tara_embalagem, :tara_caixa, :data_abate, :data_validade, "
                 ":sif,\n"
                 "       :codigo_almoxarifado, :forma_entrada, :numero_nota_entrada, :data_recepcionada, :usuario,\n"
                 "       :nome_terminal, :id_destino)"});
            const std::string usuario = RetornaUsuario();
            const std::string terminal = RetornaNomeComputador();
            for (Q_Item_Recepcao->First(); !Q_Item_Recepcao->Eof(); Q_Item_Recepcao->Next()) {
                TQuery* b = Q_Item_Recepcao;
                // A box this order already received is not received twice.
                if (!b->FieldByName("ID_ITEM_RECEBIDO")->IsNull()) continue;
                if (FLista->Parametro("ATIVA_CONTROLE_LOG_ETIQUETA") == 1)
                    GravaLogLeituraEtiqueta(b->FieldByName("NUMERO_CAIXA")->AsString());
                Q_DestinoRecepcao->Close();
                Q_DestinoRecepcao->ParamByName("id_recepcao_produto")
                    ->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
                Q_DestinoRecepcao->ParamByName("forma_entrada")->SetValue(o->FieldByName("FORMA_ENTRADA")->Value());
                Q_DestinoRecepcao->ParamByName("data_recepcao")->SetValue(o->FieldByName("DATA_RECEPCAO")->Value());
                Q_DestinoRecepcao->ParamByName("sequencial_produto")
                    ->SetValue(b->FieldByName("SEQUENCIAL_PRODUTO")->Value());
                Q_DestinoRecepcao->Open();
                Variant destino = Q_DestinoRecepcao->IsEmpty()
                                      ? Variant(0)
                                      : Q_DestinoRecepcao->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->Value();
                Variant item = ProximoSequencial("KORVA_VEN.SQ_ITEM_RECEPCAO_PRODUTO");
                insere->ParamByName("id_item")->SetValue(item);
                insere->ParamByName("id_recepcao_produto")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
                for (const char* campo : {"sequencial_produto", "numero_caixa", "quantidade", "peso", "data_producao",
                                          "tara_total", "tara_embalagem", "tara_caixa", "data_abate", "data_validade"})
                    insere->ParamByName(campo)->AssignField(b->FieldByName(UpperCase(campo)));
                insere->ParamByName("sif")->AssignField(b->FieldByName("CODIGO_SIF"));
                insere->ParamByName("codigo_almoxarifado")->AssignField(o->FieldByName("CODIGO_ALMOXARIFADO"));
                insere->ParamByName("forma_entrada")->AssignField(o->FieldByName("FORMA_ENTRADA"));
                insere->ParamByName("numero_nota_entrada")->AssignField(o->FieldByName("NUMERO_NOTA_ENTRADA"));
                insere->ParamByName("data_recepcionada")->AssignField(o->FieldByName("DATA_RECEPCAO"));
                insere->ParamByName("usuario")->SetAsString(usuario);
                insere->ParamByName("nome_terminal")->SetAsString(terminal);
                insere->ParamByName("id_destino")->SetValue(destino);
                insere->ExecSQL();
                // The box keeps the item it became, which is what the undo reverses.
                vincula->ParamByName("id_item")->SetValue(item);
                vincula->ParamByName("id_consistencia")
                    ->SetValue(b->FieldByName("ID_CONSISTENCIA_ITEM_RECEPCAO")->Value());
                vincula->ExecSQL();
            }
            // A closed order offers the close again until its items became batches: closing it again keeps
            // who closed and released it, and when.
            if (o->FieldByName("DATA_ENCERRAMENTO")->IsNull()) {
                if (!Editando()) o->Edit();
                TDateTime agora = RetornaDataServidor();
                std::string usuario_bd = RetornaUsuario();
                o->FieldByName("DATA_LIBERACAO_RECEPCAO")->SetAsDateTime(agora);
                o->FieldByName("DATA_ENCERRAMENTO")->SetAsDateTime(agora);
                o->FieldByName("USUARIO_LIBERACAO_RECEPCAO")->SetAsString(usuario_bd);
                o->FieldByName("USUARIO_ENCERRAMENTO")->SetAsString(usuario_bd);
                o->FieldByName("LIBERADA_RECEPCAO")->SetAsInteger(1);
            }
        } else {
            for (Q_Item_Recepcao->First(); !Q_Item_Recepcao->Eof(); Q_Item_Recepcao->Next()) {
                Variant item = Q_Item_Recepcao->FieldByName("ID_ITEM_RECEPCAO_PRODUTO")->Value();
                if (item.IsNull()) continue;
                EstornaItemRecepcao(tipo, item, o->FieldByName("CODIGO_EMPRESA")->Value());
                vincula->ParamByName("id_item")->Clear();
                vincula->ParamByName("id_consistencia")
                    ->SetValue(Q_Item_Recepcao->FieldByName("ID_CONSISTENCIA_ITEM_RECEPCAO")->Value());
                vincula->ExecSQL();
            }
            if (!Editando()) o->Edit();
            for (const char* campo :
                 {"DATA_LIBERACAO_RECEPCAO", "USUARIO_LIBERACAO_RECEPCAO", "DATA_ENCERRAMENTO", "USUARIO_ENCERRAMENTO"})
                o->FieldByName(campo)->Clear();
            o->FieldByName("LIBERADA_RECEPCAO")->SetAsInteger(0);
            o->FieldByName("DATA_DESFAZ_ENCERRAMENTO")->SetAsDateTime(RetornaDataServidor());
            o->FieldByName("USUARIO_DESFAZ_ENCERRAMENTO")->SetAsString(RetornaUsuario());
        }
        if (Editando()) o->Post();
        o->ApplyUpdates();
        if (db->InTransaction()) db->Commit();
    } catch (const Exception& e) {
        if (db->InTransaction()) db->Rollback();
        try {
            if (o->UpdatesPending()) o->CancelUpdates();
        } catch (const Exception&) {
        }
        B_EncerrarRecepcao->Caption = encerrar ? kEncerrar : kDesfazer;
        if (dynamic_cast<const EAbort*>(&e)) throw;
        throw Exception(e.Message);
    }
    o->CommitUpdates();
    B_LiberarRecepcao->Caption = encerrar ? kDesativar : kLiberar;
    B_EncerrarRecepcao->Caption = encerrar ? kDesfazer : kEncerrar;
    AtualizaOrdemRecebimento();
}
