#include "products/U_ProdutosDetalhe.h"

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "products/U_Produtos.h"
#include "products/U_ProdutosDetalhe_Comum.h"

using produtos_detalhe::FonteProduto;
using produtos_detalhe::kAmarelo;
using produtos_detalhe::Registro;

// The history pages of changes and blocks.
void TF_ProdutosDetalhe::CriaHistorico() {
    using kit::Make;
    tabHistoricoAlteracao = kit::Sheet(*this, "tabHistoricoAlteracao", PageControl2, "Histórico Alteração");
    dedtDataInicial = Make<TcxDateEdit>(*this, "dedtDataInicial", tabHistoricoAlteracao, {.TabStop = true});
    dedtDataFinal = Make<TcxDateEdit>(*this, "dedtDataFinal", tabHistoricoAlteracao, {.TabStop = true});
    tabHistoricoBloqueio = kit::Sheet(*this, "tabHistoricoBloqueio", PageControl2, "Histórico Bloqueio");
    cxGridBloqueio = Make<TcxGrid>(*this, "cxGridBloqueio", tabHistoricoBloqueio, {.Align = alClient});
    cxGridBloqueioDBBTV = Make<TcxGridDBBandedTableView>(*this, "cxGridBloqueioDBBTV");
    cxGridBloqueioDBBTV->SetParent(cxGridBloqueio);
    cxGridBloqueioDBBTV->OptionsData.Editing = false;
    cxGridBloqueioDBBTV->Bands.Add().Caption = "";
    cxGridBloqueioDBBTV->Bands.Add().Caption = "Aprovação";
}

// The block history and its grid's columns.
void TF_ProdutosDetalhe::CriaBloqueios() {
    using kit::Make, kit::On;
    Q_Bloqueio = kit::Query(
        *this, "Q_Bloqueio",
        {"SELECT /*PRG# 1733*/ H.ID_HISTORICO_BLOQUEIO_MATERIAL, H.DATA, H.MOTIVO,",
         "       DECODE(H.TIPO, 'B', 'Bloqueio', 'Desbloqueio') TIPO, H.USUARIO, H.SITUACAO_APROVACAO,",
         "       H.USUARIO_APROVACAO, H.DATA_APROVACAO,",
         "       DECODE(H.TIPO, 'B', NULL, DECODE(NVL(H.SITUACAO_APROVACAO, 'A'), 'A', 'Aprovado', 'R',",
         "              'Reprovado', 'Aguardando Aprovação')) DESCRICAO_SITUACAO_APROVACAO,",
         "       DECODE(H.SITUACAO_APROVACAO, 'R',",
         "              (SELECT SUBSTR(LISTAGG(W.COMENTARIO, '; ') WITHIN GROUP (ORDER BY W.ID_HISTORICO_WORKFLOW), 1, "
         "512)",
         "                 FROM KORVA_GER.HISTORICO_WORKFLOW W", "                WHERE W.ID_TABELA_BASE IN (21, 22)",
         "                  AND W.CHAVE = H.ID_HISTORICO_BLOQUEIO_MATERIAL",
         "                  AND W.RESPOSTA = 'N'), NULL) DESCRICAO_OPS",
         "  FROM KORVA_MAT.HISTORICO_BLOQUEIO_MATERIAL H", " WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL",
         " ORDER BY H.DATA DESC"});
    Q_Bloqueio->AfterOpen = On(this, &TF_ProdutosDetalhe::Q_BloqueioAfterOpen);
    DSQ_Bloqueio = kit::Source(*this, "DSQ_Bloqueio", Q_Bloqueio);
    cxGridBloqueioDBBTV->DataController.DataSource = DSQ_Bloqueio;
    struct {
        const char* caption;
        const char* field;
        int band;
    } const kBloqueio[] = {{"Data", "DATA", 0},
                           {"Motivo", "MOTIVO", 0},
                           {"Ação", "TIPO", 0},
                           {"Usuário", "USUARIO", 0},
                           {"Situação", "DESCRICAO_SITUACAO_APROVACAO", 1},
                           {"Usuário", "USUARIO_APROVACAO", 1},
                           {"Data", "DATA_APROVACAO", 1},
                           {"Justificativa", "DESCRICAO_OPS", 1}};
    for (const auto& c : kBloqueio) {
        auto* col =
            Make<TcxGridDBBandedColumn>(*this, std::string("cxGridBloqueioDBBTV") + c.field + std::to_string(c.band));
        col->Caption = c.caption;
        col->DataBinding.FieldName = c.field;
        col->Position.BandIndex = c.band;
        col->SetParent(cxGridBloqueioDBBTV);
    }
}

void TF_ProdutosDetalhe::Q_BloqueioAfterOpen(TDataSet*) {
    vSituacaoAprovacao = "A";
    if (!F_Produtos->vUtilizaAprovacaoWorkflow) {
        pnlSituacao->SetVisible(false);
        return;
    }
    pnlSituacao->SetVisible(true);
    TQuery* r = Registro();
    const std::string situacao = r->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString();
    if (r->State() == dsInsert || situacao == "P" || (r->FieldByName("ATIVO")->AsString() == "B" && situacao != "R")) {
        pnlSituacao->Caption = "Aguardando Aprovação";
        pnlSituacao->Color = kAmarelo;
        pnlSituacao->Font.Color = clBlack;
        vSituacaoAprovacao = "P";
    } else if (situacao == "R") {
        pnlSituacao->Caption = "Reprovado";
        pnlSituacao->Color = clRed;
        pnlSituacao->Font.Color = clWhite;
        vSituacaoAprovacao = "R";
    } else {
        pnlSituacao->Caption = "Aprovado";
        pnlSituacao->Color = clGreen;
        pnlSituacao->Font.Color = clWhite;
        vSituacaoAprovacao = "A";
    }
}
