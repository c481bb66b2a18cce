/*
 * Builds the product's two history pages, one for field changes and one for blocks, and fills in
 * the approval panel. CriaHistorico must run before CriaBloqueios, which binds its query and
 * columns to the banded view and the two bands made there. The change list is loaded on request,
 * when b_executaClick has checked the period and passed it to Q_Historico. Opening Q_Bloqueio has
 * a side effect: its AfterOpen handler sets pnlSituacao and vSituacaoAprovacao from the product's
 * record, not from the rows just read.
 */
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
#include "products/U_ProdutosDetalhe_Comum.h"

using produtos_detalhe::FonteProduto;
using produtos_detalhe::kAmarelo;
using produtos_detalhe::Registro;

// The history pages of changes and blocks.
void TF_ProdutosDetalhe::CriaHistorico() {
    using kit::Make;
    tabHistoricoAlteracao = kit::Sheet(*this, "tabHistoricoAlteracao", PageControl2, "Histórico Alteração");
    pnlHistoricoAlteracao =
        Make<TPanel>(*this, "pnlHistoricoAlteracao", tabHistoricoAlteracao, {.Align = alTop, .Height = 41});
    dedtDataInicial =
        Make<TcxDateEdit>(*this, "dedtDataInicial", pnlHistoricoAlteracao, {.Width = 100, .TabStop = true});
    lblDataInicial = kit::Label(*this, "lblDataInicial", pnlHistoricoAlteracao, "Data Inicial", dedtDataInicial);
    dedtDataFinal = Make<TcxDateEdit>(*this, "dedtDataFinal", pnlHistoricoAlteracao, {.Width = 100, .TabStop = true});
    lblDataFinal = kit::Label(*this, "lblDataFinal", pnlHistoricoAlteracao, "Data Final", dedtDataFinal);
    b_executa = Make<TSpeedButton>(*this, "b_executa", pnlHistoricoAlteracao,
                                   {.Caption = "Pesquisar",
                                    .Hint = "Pesquisar as alterações do período",
                                    .OnClick = kit::On(this, &TF_ProdutosDetalhe::b_executaClick)});
    // The log keeps its key as text, hence the TO_CHAR in the join. TRUNC drops the time of a
    // change, so one made late on the final day is still within the period. The log's own user and
    // date fields are left out, and changes with the same date are ordered by the newest id.
    Q_Historico = kit::Query(
        *this, "Q_Historico",
        {"SELECT /*PRG# 1733*/ LOG.DATA_ALTERACAO, LOG.USUARIO_ALTERACAO, 'PRODUTO' TABELA, LOG.CHAVE_TABELA,",
         "       LOG.NOME_CAMPO, LOG.VALOR_ANTERIOR, LOG.VALOR_ATUAL, P.CODIGO_PRODUTO CODIGO_MATERIAL",
         "  FROM KORVA.PARAMETRO_LOG LOG, KORVA_VEN.PRODUTO P", " WHERE LOG.NOME_TABELA = 'KORVA_VEN.PRODUTO'",
         "   AND LOG.CHAVE_TABELA = TO_CHAR(P.SEQUENCIAL_PRODUTO)", "   AND P.CODIGO_PRODUTO = :codigo_material",
         "   AND TRUNC(LOG.DATA_ALTERACAO) BETWEEN :data_alteracao_inicial AND :data_alteracao_final",
         "   AND LOG.NOME_CAMPO NOT IN ('USUARIO_ALTERACAO', 'DATA_ALTERACAO')",
         " ORDER BY LOG.DATA_ALTERACAO DESC, LOG.ID_PARAMETRO_LOG DESC"});
    DSQ_Historico = kit::Source(*this, "DSQ_Historico", Q_Historico);
    cxGridHistorico = Make<TcxGrid>(*this, "cxGridHistorico", tabHistoricoAlteracao, {.Align = alClient});
    cxGridHistoricoDBTV = Make<TcxGridDBTableView>(*this, "cxGridHistoricoDBTV");
    cxGridHistoricoDBTV->SetParent(cxGridHistorico);
    cxGridHistoricoDBTV->DataController.DataSource = DSQ_Historico;
    cxGridHistoricoDBTV->OptionsData.Editing = false;
    // One entry for each grid column, in display order. The field names must match the column
    // names and aliases of Q_Historico; CODIGO_MATERIAL is selected there but not shown.
    struct {
        const char* field;
        const char* caption;
        int width;
    } const kHistorico[] = {{"DATA_ALTERACAO", "Data", 130},   {"USUARIO_ALTERACAO", "Usuário", 100},
                            {"TABELA", "Tabela", 80},          {"CHAVE_TABELA", "Código", 70},
                            {"NOME_CAMPO", "Campo", 180},      {"VALOR_ANTERIOR", "Valor Anterior", 200},
                            {"VALOR_ATUAL", "Valor Novo", 200}};
    for (const auto& c : kHistorico) kit::ViewColumn(this, cxGridHistoricoDBTV, c.field, c.caption, c.width);
    tabHistoricoBloqueio = kit::Sheet(*this, "tabHistoricoBloqueio", PageControl2, "Histórico Bloqueio");
    cxGridBloqueio = Make<TcxGrid>(*this, "cxGridBloqueio", tabHistoricoBloqueio, {.Align = alClient});
    cxGridBloqueioDBBTV = Make<TcxGridDBBandedTableView>(*this, "cxGridBloqueioDBBTV");
    cxGridBloqueioDBBTV->SetParent(cxGridBloqueio);
    cxGridBloqueioDBBTV->OptionsData.Editing = false;
    // The order of these two calls fixes the band numbers that kBloqueio uses: 0 for the block
    // itself, without a title, and 1 for its approval.
    cxGridBloqueioDBBTV->Bands.Add().Caption = "";
    cxGridBloqueioDBBTV->Bands.Add().Caption = "Aprovação";
}

// The block history and its grid's columns.
void TF_ProdutosDetalhe::CriaBloqueios() {
    using kit::Make, kit::On;
    // Type 'B' is a block and has no approval text; any other type is an unblock, where a null
    // situation counts as 'A' and so reads "Aprovado". A situation other than 'A' or 'R' reads as
    // waiting. For a rejected entry, DESCRICAO_OPS joins the comments of the workflow answers 'N'
    // with "; " and keeps the first 512 characters.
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
    // Approved is the starting value and stays in force when the workflow is not used, in which
    // case the panel is hidden too.
    vSituacaoAprovacao = "A";
    if (!F_Produtos->vUtilizaAprovacaoWorkflow) {
        pnlSituacao->SetVisible(false);
        return;
    }
    pnlSituacao->SetVisible(true);
    TQuery* r = Registro();
    const std::string situacao = r->FieldByName("SITUACAO_APROVACAO_HISTORICO")->AsString();
    // A product being inserted waits for approval whatever its fields say. So does one with ATIVO
    // "B", unless its last situation is "R": "B" with an empty situation gives "P", and "B" with
    // "R" goes on to the rejected branch.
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

// The product's field changes in the period, both dates given and in order; equal dates list that day.
void TF_ProdutosDetalhe::b_executaClick(TObject*) {
    auto vazia = [](TcxDateEdit* e) {
        const std::string texto = Trim(e->Text());
        // An untouched date mask is not empty text: blanks around its two slashes are trimmed and
        // "/  /" remains. The null date is tested as well, for a control whose text does not show
        // it.
        return texto.empty() || texto == "/  /" || e->Date() == TcxDateEdit::NullDate;
    };
    if (vazia(dedtDataInicial) || vazia(dedtDataFinal)) {
        MessageDlg("Informe uma data inicial e final.", mtInformation, mbOK);
        Abort();
    }
    // Only a final date before the initial one is refused.
    if (dedtDataFinal->Date() < dedtDataInicial->Date()) {
        MessageDlg("A data inicial não pode ser maior que a data final.", mtInformation, mbOK);
        Abort();
    }
    // The query is closed so that Open runs it again with the new product and period.
    Q_Historico->Close();
    Q_Historico->ParamByName("codigo_material")->SetAsString(Registro()->FieldByName("CODIGO_PRODUTO")->AsString());
    // Int removes the time of day, so 45000.75 becomes 45000. The query compares with a truncated
    // date, and a time left in the initial value would shut out the changes of that first day.
    Q_Historico->ParamByName("data_alteracao_inicial")->SetAsDate(Int(dedtDataInicial->Date()));
    Q_Historico->ParamByName("data_alteracao_final")->SetAsDate(Int(dedtDataFinal->Date()));
    Q_Historico->Open();
}
