#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include "framework/kit/fields.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;

// The sanitary documents, the slaughter authorisation and the traced items.
void TF_OrdemRecebimentoDetalhe::CriaRastreabilidade() {
    using kit::Make, kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    TbSRastreabilidade = kit::Sheet(*this, "TbSRastreabilidade", PageControl1, "Rastreabilidade");
    Label13 = kit::Label(*this, "Label13", TbSRastreabilidade, "Órgão Sanitário", nullptr);
    DBEdt_TipoOrgaoSanitario = Field<TDBEdit>(*this, "DBEdt_TipoOrgaoSanitario", TbSRastreabilidade, ds,
                                              "ORGAO_SANITARIO", {.Width = 60, .Enabled = false});
    Label14 = kit::Label(*this, "Label14", TbSRastreabilidade, "Documento", nullptr);
    DBEdt_OrgaoSanitario =
        Field<TDBEdit>(*this, "DBEdt_OrgaoSanitario", TbSRastreabilidade, ds, "SIF", {.Width = 60, .Enabled = false});
    DBEdt_NumeroCertificado = Field<TDBEdit>(*this, "DBEdt_NumeroCertificado", TbSRastreabilidade, ds,
                                             "CERTIFICADO_SANITARIO", {.Width = 100});
    cmbTipoCertificado = Field<TDBComboBox>(*this, "cmbTipoCertificado", TbSRastreabilidade, ds, "TIPO_CERTIFICADO",
                                            {.Width = 70, .Items = {"NF", "CSN", "GT", "DCPOA"}});
    ChkUtilizaRastreabilidade = kit::Check(*this, "ChkUtilizaRastreabilidade", TbSRastreabilidade, ds,
                                           "UTILIZA_RASTREABILIDADE_ABATE", {.Caption = "Utilizar Rastreabilidade"});
    Pnl_UtilizaRastreabilidade =
        Make<TPanel>(*this, "Pnl_UtilizaRastreabilidade", TbSRastreabilidade, {.Width = 600, .Height = 45});
    Label15 = kit::Label(*this, "Label15", Pnl_UtilizaRastreabilidade, "Habilitação", nullptr);
    DBEdt_Habilitacao =
        Field<TDBEdit>(*this, "DBEdt_Habilitacao", Pnl_UtilizaRastreabilidade, ds, "ID_DESTINO_ABATE",
                       {.Width = 60, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit)});
    Btn_Habilitacao = Make<TSpeedButton>(*this, "Btn_Habilitacao", Pnl_UtilizaRastreabilidade,
                                         {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_HabilitacaoClick)});
    BotaoPorF3(DBEdt_Habilitacao, Btn_Habilitacao);
    DBText4 = Field<TDBText>(*this, "DBText4", Pnl_UtilizaRastreabilidade, ds, "PROCEDENCIA");
    DBCkBIdentificaSeqBanda = kit::Check(*this, "DBCkBIdentificaSeqBanda", TbSRastreabilidade, ds,
                                         "UTILIZA_SEQUENCIA_PECA_BANDA", {.Caption = "Identificar peça por Seq/Banda"});
    Label16 = kit::Label(*this, "Label16", TbSRastreabilidade, "Tipo de Rastreabilidade", nullptr);
    cmbTipoRastreabilidade =
        kit::LookUp<TDBLookupComboBox>(*this, "cmbTipoRastreabilidade", TbSRastreabilidade, ds, "TIPO_RASTREABILIDADE",
                                       DS_TipoRastreabilidade, "CODIGO", "DESCRICAO", {.Width = 160});
    btnRefresh =
        Make<TSpeedButton>(*this, "btnRefresh", TbSRastreabilidade,
                           {.Caption = "Atualizar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btnRefreshClick)});
    Btn_AdicionaRastreabilidade =
        Make<TSpeedButton>(*this, "Btn_AdicionaRastreabilidade", TbSRastreabilidade, {.Hint = "Adicionar"});
    Btn_ModificaRasteabilidade =
        Make<TSpeedButton>(*this, "Btn_ModificaRasteabilidade", TbSRastreabilidade, {.Hint = "Alterar"});
    Btn_ExcluirRastreabilidade =
        Make<TSpeedButton>(*this, "Btn_ExcluirRastreabilidade", TbSRastreabilidade, {.Hint = "Excluir"});
    Btn_ImportaExcel =
        Make<TSpeedButton>(*this, "Btn_ImportaExcel", TbSRastreabilidade, {.Hint = "Importação dos Itens Rastreados"});
    Btn_Layout = Make<TSpeedButton>(*this, "Btn_Layout", TbSRastreabilidade, {.Hint = "Layout"});

    Q_RastreabilidadeAbate = kit::Query(
        *this, "Q_RastreabilidadeAbate",
        {"SELECT /*PRG#7810*/ 0 SELECIONA, R.ID_RECEPCAO_ITEM_RASTREADO, R.ID_RECEPCAO_PRODUTO, R.SEQUENCIAL_PRODUTO,\n"
         "       R.SEQUENCIA_ABATE, R.BANDA, R.DIA, R.ORIGEM, R.SIF, TRUNC(R.DATA_ABATE) DATA_ABATE, R.PESO, "
         "R.QUANTIDADE,\n"
         "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
         "  FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO R\n"
         "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO\n"
         "  JOIN KORVA_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
         " WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY R.SEQUENCIA_ABATE, R.BANDA, P.CODIGO_PRODUTO"});
    DS_RastreabilidadeAbate = kit::Source(*this, "DS_RastreabilidadeAbate", Q_RastreabilidadeAbate);
    cxGridRastreabilidade =
        Make<TcxGrid>(*this, "cxGridRastreabilidade", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    ViewRastreabilidade = Make<TcxGridDBTableView>(*this, "ViewRastreabilidade", cxGridRastreabilidade);
    ViewRastreabilidade->DataController.DataSource = DS_RastreabilidadeAbate;
    ViewRastreabilidade->OptionsData.Inserting = false;
    ViewRastreabilidade->OptionsData.Deleting = false;
    const struct {
        const char* name;
        const char* caption;
        const char* field;
        int width;
    } kColunas[] = {
        {"ViewRastreabilidadeSELECIONA", "", "SELECIONA", 20},
        {"ViewRastreabilidadeSEQUENCIA_ABATE", "Seq", "SEQUENCIA_ABATE", 50},
        {"ViewRastreabilidadeBANDA", "Banda", "BANDA", 40},
        {"ViewRastreabilidadeDIA", "DIA", "DIA", 40},
        {"ViewRastreabilidadeCODIGO", "Produto", "CODIGO_PRODUTO", 83},
        {"ViewRastreabilidadeDESCRICAO", "Decrição", "DESCRICAO_PRODUTO", 88},
        {"ViewRastreabilidadeSIF", "SIF", "SIF", 50},
        {"ViewRastreabilidadeDATA_ABATE", "Data Abate", "DATA_ABATE", 70},
    };
    for (const auto& c : kColunas) {
        Make<TcxGridDBColumn>(*this, c.name, ViewRastreabilidade, {.Caption = c.caption, .Width = c.width},
                              [&](TcxGridDBColumn& column) { column.DataBinding.FieldName = c.field; });
    }
    cxGridRastreabProdutoAcabado =
        Make<TcxGrid>(*this, "cxGridRastreabProdutoAcabado", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    grdRastreabProdutoAcabado =
        Make<TcxGridDBBandedTableView>(*this, "grdRastreabProdutoAcabado", cxGridRastreabProdutoAcabado);
    grdRastreabProdutoAcabado->DataController.DataSource = DS_RastreabilidadeAbate;
    grdRastreabProdutoAcabado->OptionsData.Inserting = false;
    grdRastreabProdutoAcabado->OptionsData.Deleting = false;
    grdRastreabProdutoAcabado->OptionsData.Editing = false;
    grdRastreabProdutoAcabado->Bands.Add();
    for (const char* field : {"CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "SIF", "PESO", "QUANTIDADE", "ORIGEM"}) {
        Make<TcxGridDBBandedColumn>(*this, std::string("grdRastreabProdutoAcabado") + field, grdRastreabProdutoAcabado,
                                    {.Caption = field},
                                    [&](TcxGridDBBandedColumn& column) { column.DataBinding.FieldName = field; });
    }
}

void TF_OrdemRecebimentoDetalhe::btnRefreshClick(TObject*) {
    Q_RastreabilidadeAbate->Close();
    Q_RastreabilidadeAbate->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_RastreabilidadeAbate->Open();
}

void TF_OrdemRecebimentoDetalhe::HabilitaRastreabilidade(bool U) {
    TQuery* o = Ordem();
    bool vazia = !Q_RastreabilidadeAbate->Active() || Q_RastreabilidadeAbate->IsEmpty();
    Pnl_UtilizaRastreabilidade->SetEnabled(U);
    btnRefresh->SetEnabled(U);
    ViewRastreabilidade->OptionsData.Editing = U;
    Btn_AdicionaRastreabilidade->SetEnabled(U);
    Btn_ModificaRasteabilidade->SetEnabled(U && !vazia);
    Btn_ExcluirRastreabilidade->SetEnabled(U && !vazia);
    Btn_ImportaExcel->SetEnabled(U);
    DBEdt_Habilitacao->SetEnabled(U);
    Cor(DBEdt_Habilitacao, U);
    Btn_Habilitacao->SetEnabled(U);
    cmbTipoRastreabilidade->SetEnabled(U && vazia);
    DBCkBIdentificaSeqBanda->SetEnabled(U && vazia);

    const std::string tipo = o->FieldByName("TIPO_RASTREABILIDADE")->AsString();
    Pnl_UtilizaRastreabilidade->SetVisible(tipo == "A");
    Btn_ImportaExcel->SetVisible(tipo == "A");
    Btn_Layout->SetVisible(tipo == "A");
    cxGridRastreabilidade->SetVisible(tipo == "A");
    cxGridRastreabProdutoAcabado->SetVisible(tipo == "P");

    TcxGridDBColumn* data = ViewRastreabilidade->GetColumnByFieldName("DATA_ABATE");
    if (tipo == "P") {
        data->Caption = "Data Produção";
        // Only a change puts the order into edit, so looking at an order does not make it dirty.
        bool muda = !o->FieldByName("ID_DESTINO_ABATE")->IsNull() || !o->FieldByName("PROCEDENCIA")->IsNull() ||
                    o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() != 0;
        if (muda) {
            if (!Editando()) o->Edit();
            o->FieldByName("ID_DESTINO_ABATE")->Clear();
            o->FieldByName("PROCEDENCIA")->Clear();
            o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->SetAsInteger(0);
        }
        ExibeSequenciaBanda(false);
    } else {
        data->Caption = "Data Abate";
    }
}

void TF_OrdemRecebimentoDetalhe::ExibeSequenciaBanda(bool Exibe) {
    for (const char* campo : {"SEQUENCIA_ABATE", "BANDA", "DIA"})
        ViewRastreabilidade->GetColumnByFieldName(campo)->Visible = Exibe;
    ViewRastreabilidade->GetColumnByFieldName("CODIGO_PRODUTO")->Width = Exibe ? 83 : 131;
    ViewRastreabilidade->GetColumnByFieldName("DESCRICAO_PRODUTO")->Width = Exibe ? 88 : 236;
}

void TF_OrdemRecebimentoDetalhe::HabilitaSequenciaBanda(bool Habilita) {
    DBCkBIdentificaSeqBanda->SetEnabled(Habilita);
}
