#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include "framework/kit/fields.h"
#include "receipt_order/U_OrdemRecebimento.h"

// The pages' control and the items to receive: the default store, the programmed and not programmed items, the entry
// form and the pallets.
void TF_OrdemRecebimentoDetalhe::CriaItensReceber() {
    using kit::Make, kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    PageControl1 = Make<TPageControl>(*this, "PageControl1", pnlRecepcao, {.Align = alClient});
    PageControl1->OnChange = On(this, &TF_OrdemRecebimentoDetalhe::PageControl1Change);
    TbS_ItensReceber = kit::Sheet(*this, "TbS_ItensReceber", PageControl1, "Itens a Receber");
    Pn_ItensReceberAlmoxarifado =
        Make<TPanel>(*this, "Pn_ItensReceberAlmoxarifado", TbS_ItensReceber, {.Align = alTop, .Height = 45});
    Label9 = kit::Label(*this, "Label9", Pn_ItensReceberAlmoxarifado, "Almoxarifado Padrão", nullptr);
    DBEdt_AlmoxarifadoPadrao =
        Field<TDBEdit>(*this, "DBEdt_AlmoxarifadoPadrao", Pn_ItensReceberAlmoxarifado, ds, "CODIGO_ALMOXARIFADO",
                       {.Width = 60, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit)});
    Btn_AlmoxarifadoPadrao =
        Make<TSpeedButton>(*this, "Btn_AlmoxarifadoPadrao", Pn_ItensReceberAlmoxarifado,
                           {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick)});
    BotaoPorF3(DBEdt_AlmoxarifadoPadrao, Btn_AlmoxarifadoPadrao);
    DBText2 = Field<TDBText>(*this, "DBText2", Pn_ItensReceberAlmoxarifado, ds, "NOME_ALMOXARIFADO");
    GB_ItensProgramados = Make<TGroupBox>(*this, "GB_ItensProgramados", TbS_ItensReceber,
                                          {.Caption = "Itens Programados", .Align = alTop, .Height = 150});
    Btn_AdicionaItensProgramados =
        Make<TSpeedButton>(*this, "Btn_AdicionaItensProgramados", GB_ItensProgramados, {.Hint = "Adicionar"});
    Btn_ModificaItensProgramados =
        Make<TSpeedButton>(*this, "Btn_ModificaItensProgramados", GB_ItensProgramados, {.Hint = "Alterar"});
    Btn_ExcluirItensProgramados =
        Make<TSpeedButton>(*this, "Btn_ExcluirItensProgramados", GB_ItensProgramados, {.Hint = "Excluir"});
    GB_ItensNaoProgramados = Make<TGroupBox>(*this, "GB_ItensNaoProgramados", TbS_ItensReceber,
                                             {.Caption = "Itens não Programados", .Align = alTop, .Height = 120});
    ChkRecepcaoFormaEntrada =
        kit::Check(*this, "ChkRecepcaoFormaEntrada", GB_ItensNaoProgramados, ds, "UTILIZA_RECEPCAO_FORMA_ENTRADA",
                   {.Caption = "Permitir receber produtos não programados"});
    Btn_AdicionaItensNaoProgramados =
        Make<TSpeedButton>(*this, "Btn_AdicionaItensNaoProgramados", GB_ItensNaoProgramados, {.Hint = "Adicionar"});
    Btn_ModificaItensNaoProgramados =
        Make<TSpeedButton>(*this, "Btn_ModificaItensNaoProgramados", GB_ItensNaoProgramados, {.Hint = "Alterar"});
    Btn_ExcluirItensNaoProgramados =
        Make<TSpeedButton>(*this, "Btn_ExcluirItensNaoProgramados", GB_ItensNaoProgramados, {.Hint = "Excluir"});
    rgFormaEntrada = Field<TDBRadioGroup>(
        *this, "rgFormaEntrada", TbS_ItensReceber, ds, "FORMA_ENTRADA",
        {.Caption = "Forma Entrada", .Align = alTop, .Height = 41, .Items = {"Leitor", "Balança", "Manual"}},
        [](TDBRadioGroup& g) {
            for (const char* valor : {"L", "B", "M"}) g.Values.Add(valor);
        });
    pnlPallet = Make<TPanel>(*this, "pnlPallet", TbS_ItensReceber, {.Align = alTop, .Height = 41});
    DBCkBPaletizar = kit::Check(*this, "DBCkBPaletizar", pnlPallet, ds, "PALETIZAR", {.Caption = "Paletizar"});
    DBCkBPaletizar->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::DBCkBPaletizarClick);
    cmbTipoPallet = kit::LookUp<TDBLookupComboBox>(*this, "cmbTipoPallet", pnlPallet, ds, "TIPO_PALLET", DS_TipoPallet,
                                                   "CODIGO", "DESCRICAO", {.Width = 200});
    cmbModeloPallet = kit::LookUp<TDBLookupComboBox>(*this, "cmbModeloPallet", pnlPallet, ds, "ID_MODELO_PALLET",
                                                     DS_ModeloPallet, "ID_MODELO_PALLET", "DESCRICAO", {.Width = 200});
    btnImportarItens = Make<TSpeedButton>(*this, "btnImportarItens", pnlPallet, {.Caption = "&Importar Itens"});
    btnGerarPallets = Make<TSpeedButton>(*this, "btnGerarPallets", pnlPallet, {.Caption = "G&erar Pallets"});
}

// The return's page: its date and its items.
void TF_OrdemRecebimentoDetalhe::CriaDevolucao() {
    using kit::Make, kit::On, kit::Field;
    TDataSource* ds = FLista->DS_MainTable;
    tbDevolucao = kit::Sheet(*this, "tbDevolucao", pgFormaRecepcao, "Componentes Devolução");
    pnlDevolucao = Make<TPanel>(*this, "pnlDevolucao", tbDevolucao, {.Align = alClient});
    TDataSource* lote = FLista->DS_DevolucaoFisica;
    Label17 = kit::Label(*this, "Label17", pnlDevolucao, "Data", nullptr);
    edtDevolucaoData = Field<TDBEdit>(*this, "edtDevolucaoData", pnlDevolucao, lote, "DATA", {.Width = 80});
    pgDevolucao = Make<TPageControl>(*this, "pgDevolucao", pnlDevolucao, {.Align = alBottom, .Height = 300});
    pgDevolucao->OnChange = On(this, &TF_OrdemRecebimentoDetalhe::pgDevolucaoChange);
    tabItensDevolucao = kit::Sheet(*this, "tabItensDevolucao", pgDevolucao, "Itens Devolução");
    DBEdit1 =
        Field<TDBEdit>(*this, "DBEdit1", tabItensDevolucao, ds, "CODIGO_ALMOXARIFADO",
                       {.Width = 60, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit)});
    SpeedButton1 = Make<TSpeedButton>(*this, "SpeedButton1", tabItensDevolucao,
                                      {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick)});
    BotaoPorF3(DBEdit1, SpeedButton1);
    DBText11 = Field<TDBText>(*this, "DBText11", tabItensDevolucao, ds, "NOME_ALMOXARIFADO");
    Btn_AdicionaItensProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_AdicionaItensProgramadosDev", tabItensDevolucao, {.Hint = "Adicionar"});
    Btn_ModificaItensProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_ModificaItensProgramadosDev", tabItensDevolucao, {.Hint = "Alterar"});
    Btn_ExcluirItensProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_ExcluirItensProgramadosDev", tabItensDevolucao, {.Hint = "Excluir"});
    ChkRecepcaoFormaEntradaDev =
        kit::Check(*this, "ChkRecepcaoFormaEntradaDev", tabItensDevolucao, ds, "UTILIZA_RECEPCAO_FORMA_ENTRADA",
                   {.Caption = "Permitir receber produtos não programados"});
    Btn_AdicionaItensNaoProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_AdicionaItensNaoProgramadosDev", tabItensDevolucao, {.Hint = "Adicionar"});
    Btn_ModificaItensNaoProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_ModificaItensNaoProgramadosDev", tabItensDevolucao, {.Hint = "Alterar"});
    Btn_ExcluirItensNaoProgramadosDev =
        Make<TSpeedButton>(*this, "Btn_ExcluirItensNaoProgramadosDev", tabItensDevolucao, {.Hint = "Excluir"});
    tabFechamentoDevolucao = kit::Sheet(*this, "tabFechamentoDevolucao", pgDevolucao, "Fechamento");
}

// The programmed items and the entry forms of the order.
void TF_OrdemRecebimentoDetalhe::CriaConsultasItens() {
    Q_RecepcaoItemProgramado =
        kit::Query(*this, "Q_RecepcaoItemProgramado",
                   {"SELECT /*PRG#7811*/ I.ID_RECEPCAO_ITEM_PROGRAMADO, I.ID_RECEPCAO_PRODUTO, I.SEQUENCIAL_PRODUTO, "
                    "I.FORMA_ENTRADA,\n"
                    "       I.DATA_RECEPCAO, I.ID_DESTINO_RECEPCAO_PRODUTO, I.QUANTIDADE, I.PESO,\n"
                    "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
                    "  FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO I\n"
                    "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
                    " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
                    " ORDER BY P.DESCRICAO"});
    DS_RecepcaoItemProgramado = kit::Source(*this, "DS_RecepcaoItemProgramado", Q_RecepcaoItemProgramado);
    Q_RecepcaoFormaEntrada = kit::Query(
        *this, "Q_RecepcaoFormaEntrada",
        {"SELECT /*PRG#7812*/ F.ID_RECEPCAO_FORMA_ENTRADA, F.ID_RECEPCAO_PRODUTO, F.FORMA_ENTRADA, F.DATA_RECEPCAO,\n"
         "       F.ID_DESTINO_RECEPCAO_PRODUTO, D.DESCRICAO DESCRICAO_DESTINO\n"
         "  FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA F\n"
         "  LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
         "F.ID_DESTINO_RECEPCAO_PRODUTO\n"
         " WHERE F.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY D.DESCRICAO"});
    DS_RecepcaoFormaEntrada = kit::Source(*this, "DS_RecepcaoFormaEntrada", Q_RecepcaoFormaEntrada);
}

void TF_OrdemRecebimentoDetalhe::AlternaPainelDevolucao(const std::string& T) {
    TQuery* lote = FLista->Q_DevolucaoFisica;
    if (T == "D") {
        pnlDevolucao->SetParent(pnlFormaEntrada);
        pnlRecepcao->SetParent(tbRecepcao);
        lote->Close();
        lote->ParamByName("id_recepcao_produto")->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
        lote->Open();
        pgDevolucaoChange(pgDevolucao);
    } else {
        pnlRecepcao->SetParent(pnlFormaEntrada);
        pnlDevolucao->SetParent(tbDevolucao);
        lote->Close();
    }
}

void TF_OrdemRecebimentoDetalhe::pgDevolucaoChange(TObject*) {
    if (pgDevolucao->ActivePage() != tabFechamentoDevolucao) return;
    Q_ConferenciaFechamento->Close();
    Q_ConferenciaFechamento->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_ConferenciaFechamento->Open();
}
