#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/kit/builder.h"
#include "framework/kit/columns.h"
#include "framework/kit/fields.h"
#include "framework/kit/query.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe.h"
#include "receipt_order/U_OrdemRecebimentoDetalheFormaEntrada.h"
#include "receipt_order/U_OrdemRecebimentoDetalheItemProgramado.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Vazio;

namespace {

// What both item queries read beside their own columns: the warehouse, category, production order and
// destination with its chamber and address (the item's alias is I, the order's R).
constexpr const char* kColunasItem =
    "       A.NOME NOME_ALMOXARIFADO, C.CODIGO CODIGO_CATEGORIA, C.DESCRICAO DESCRICAO_CATEGORIA,\n"
    "       T.DESCRICAO DESCRICAO_TABELA_PCP, D.TIPO_ESTOQUE, D.DESCRICAO DESCRICAO_DESTINO, D.CODIGO_DESTINO,\n"
    "       CASE WHEN D.TIPO_ESTOQUE = 'P' THEN NULL ELSE CM.DESCRICAO END DESCRICAO_CAMARA,\n"
    "       CASE WHEN D.TIPO_ESTOQUE = 'P' THEN NULL ELSE E.DESCRICAO END DESCRICAO_ENDERECO,\n"
    "       CASE WHEN I.ID_TABELA_PCP IS NOT NULL THEN 'OP ' || I.ID_TABELA_PCP\n"
    "            WHEN D.TIPO_ESTOQUE = 'E' THEN E.DESCRICAO ELSE CM.DESCRICAO END DESCRICAO_CAMARA_ENDERECO,\n"
    "       DECODE(I.FORMA_ENTRADA, 'L', 'Leitor', 'B', 'Balança', 'P', 'Peso Padrão', 'Manual') "
    "DESCRICAO_FORMA_ENTRADA\n";
constexpr const char* kJuncoesItem =
    "  LEFT JOIN KORVA_MAT.ALMOXARIFADO A\n"
    "    ON A.CODIGO_EMPRESA = R.CODIGO_EMPRESA AND A.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO\n"
    "  LEFT JOIN KORVA_VEN.CATEGORIA_RECEPCAO_PRODUTO C\n"
    "    ON C.ID_CATEGORIA_RECEPCAO_PRODUTO = I.ID_CATEGORIA_RECEPCAO_PRODUTO\n"
    "  LEFT JOIN KORVA_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP\n"
    "  LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
    "I.ID_DESTINO_RECEPCAO_PRODUTO\n"
    "  LEFT JOIN KORVA_MAT.CAMARA CM ON CM.ID_CAMARA = D.ID_CAMARA\n"
    "  LEFT JOIN KORVA_MAT.ENDERECO_ALMOXARIFADO E ON E.ID_ENDERECO_ALMOXARIFADO = D.ID_ENDERECO_ALMOXARIFADO\n";

[[noreturn]] void Recusa(const char* mensagem, TMsgDlgType tipo = mtError) {
    MessageDlg(mensagem, tipo, mbOK);
    Abort();
}

bool Habilitado(std::initializer_list<TControl*> botoes) {
    for (TControl* b : botoes)
        if (!b->Enabled()) return false;
    return true;
}

void Habilita(std::initializer_list<TControl*> controles, bool habilitado) {
    for (TControl* c : controles) c->SetEnabled(habilitado);
}

// A read-only grid of the items over the area's bottom.
TcxGridDBTableView* GradeItens(TComponent& form, const char* grade, const char* nome, TWinControl* parent,
                               TcxGrid*& container, std::initializer_list<std::pair<const char*, const char*>> colunas,
                               TNotifyEvent duplo_clique) {
    container = kit::Make<TcxGrid>(form, grade, parent, {.Align = alClient});
    auto* view = kit::Make<TcxGridDBTableView>(form, nome, container);
    view->OptionsData.Editing = false;
    view->OptionsData.Inserting = false;
    view->OptionsData.Deleting = false;
    view->OnDblClick = std::move(duplo_clique);
    for (const auto& [campo, titulo] : colunas) kit::ViewColumn(&form, view, campo, titulo, 100);
    return view;
}

const std::initializer_list<std::pair<const char*, const char*>> kColunasProgramados = {
    {"DATA_RECEPCAO", "Data Recepção"},
    {"CODIGO_PRODUTO", "Produto"},
    {"DESCRICAO_PRODUTO", "Descrição"},
    {"DESCRICAO_FORMA_ENTRADA", "Forma"},
    {"DESCRICAO_DESTINO", "Destino"},
    {"DESCRICAO_CAMARA_ENDERECO", "Endereço"},
    {"DESCRICAO_CATEGORIA", "Categoria Pesagem"},
    {"QUANTIDADE_PROGRAMADA", "Qtde Programada"}};
const std::initializer_list<std::pair<const char*, const char*>> kColunasNaoProgramados = {
    {"DESCRICAO_FORMA_ENTRADA", "Forma Entrada"},
    {"NOME_ALMOXARIFADO", "Almoxarifado"},
    {"DESCRICAO_DESTINO", "Destino"},
    {"DESCRICAO_CAMARA_ENDERECO", "Endereço"},
    {"DESCRICAO_CATEGORIA", "Categoria Pesagem"}};

}  // namespace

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
    kit::SearchKey(DBEdt_AlmoxarifadoPadrao, Btn_AlmoxarifadoPadrao);
    DBText2 = Field<TDBText>(*this, "DBText2", Pn_ItensReceberAlmoxarifado, ds, "NOME_ALMOXARIFADO");
    GB_ItensProgramados = Make<TGroupBox>(*this, "GB_ItensProgramados", TbS_ItensReceber,
                                          {.Caption = "Itens Programados", .Align = alTop, .Height = 150});
    Btn_AdicionaItensProgramados = Make<TSpeedButton>(
        *this, "Btn_AdicionaItensProgramados", GB_ItensProgramados,
        {.Hint = "Adicionar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensProgramadosClick)});
    Btn_ModificaItensProgramados = Make<TSpeedButton>(
        *this, "Btn_ModificaItensProgramados", GB_ItensProgramados,
        {.Hint = "Alterar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ModificaItensProgramadosClick)});
    Btn_ExcluirItensProgramados = Make<TSpeedButton>(
        *this, "Btn_ExcluirItensProgramados", GB_ItensProgramados,
        {.Hint = "Excluir", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensProgramadosClick)});
    View_ItensProgramados = GradeItens(*this, "cxGridItensProgramados", "View_ItensProgramados", GB_ItensProgramados,
                                       cxGridItensProgramados, kColunasProgramados,
                                       On(this, &TF_OrdemRecebimentoDetalhe::View_ItensProgramadosDblClick));
    GB_ItensNaoProgramados = Make<TGroupBox>(*this, "GB_ItensNaoProgramados", TbS_ItensReceber,
                                             {.Caption = "Itens não Programados", .Align = alTop, .Height = 120});
    ChkRecepcaoFormaEntrada =
        kit::Check(*this, "ChkRecepcaoFormaEntrada", GB_ItensNaoProgramados, ds, "UTILIZA_RECEPCAO_FORMA_ENTRADA",
                   {.Caption = "Permitir receber produtos não programados"});
    ChkRecepcaoFormaEntrada->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::ChkRecepcaoFormaEntradaClick);
    Btn_AdicionaItensNaoProgramados = Make<TSpeedButton>(
        *this, "Btn_AdicionaItensNaoProgramados", GB_ItensNaoProgramados,
        {.Hint = "Adicionar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensNaoProgramadosClick)});
    Btn_ModificaItensNaoProgramados = Make<TSpeedButton>(
        *this, "Btn_ModificaItensNaoProgramados", GB_ItensNaoProgramados,
        {.Hint = "Alterar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ModificaItensNaoProgramadosClick)});
    Btn_ExcluirItensNaoProgramados = Make<TSpeedButton>(
        *this, "Btn_ExcluirItensNaoProgramados", GB_ItensNaoProgramados,
        {.Hint = "Excluir", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensNaoProgramadosClick)});
    View_ItensNaoProgramados = GradeItens(*this, "cxGridItensNaoProgramados", "View_ItensNaoProgramados",
                                          GB_ItensNaoProgramados, cxGridItensNaoProgramados, kColunasNaoProgramados,
                                          On(this, &TF_OrdemRecebimentoDetalhe::View_ItensNaoProgramadosDblClick));
    rgFormaEntrada = Field<TDBRadioGroup>(*this, "rgFormaEntrada", TbS_ItensReceber, ds, "FORMA_ENTRADA",
                                          {.Caption = "Forma Entrada",
                                           .Align = alTop,
                                           .Height = 41,
                                           .Items = {"Leitor", "Balança", "Manual"},
                                           .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::rgFormaEntradaClick)},
                                          [](TDBRadioGroup& g) {
                                              for (const char* valor : {"L", "B", "M"}) g.Values.Add(valor);
                                          });
    pnlPallet = Make<TPanel>(*this, "pnlPallet", TbS_ItensReceber, {.Align = alTop, .Height = 41});
    DBCkBPaletizar = kit::Check(*this, "DBCkBPaletizar", pnlPallet, ds, "PALETIZAR", {.Caption = "Paletizar"});
    DBCkBPaletizar->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::DBCkBPaletizarClick);
    pnlPalletizar = Make<TPanel>(*this, "pnlPalletizar", pnlPallet, {.Width = 420, .Height = 41});
    cmbTipoPallet = kit::LookUp<TDBLookupComboBox>(*this, "cmbTipoPallet", pnlPalletizar, ds, "TIPO_PALLET",
                                                   DS_TipoPallet, "CODIGO", "DESCRICAO", {.Width = 200});
    cmbModeloPallet = kit::LookUp<TDBLookupComboBox>(*this, "cmbModeloPallet", pnlPalletizar, ds, "ID_MODELO_PALLET",
                                                     DS_ModeloPallet, "ID_MODELO_PALLET", "DESCRICAO", {.Width = 200});
    btnImportarItens = Make<TSpeedButton>(*this, "btnImportarItens", pnlPallet, {.Caption = "&Importar Itens"});
    btnGerarPallets = Make<TSpeedButton>(*this, "btnGerarPallets", pnlPallet,
                                         {.Caption = "G&erar Pallets",
                                          .Hint = "Gerar Pallets",
                                          .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btnGerarPalletsClick)});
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
    Label17->FocusControl = edtDevolucaoData;
    CriaCabecalhoDevolucao();
    pgDevolucao = Make<TPageControl>(*this, "pgDevolucao", pnlDevolucao, {.Align = alClient});
    pgDevolucao->OnChange = On(this, &TF_OrdemRecebimentoDetalhe::pgDevolucaoChange);
    tabItensDevolucao = kit::Sheet(*this, "tabItensDevolucao", pgDevolucao, "Itens Devolução");
    DBEdit1 =
        Field<TDBEdit>(*this, "DBEdit1", tabItensDevolucao, ds, "CODIGO_ALMOXARIFADO",
                       {.Width = 60, .OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit)});
    SpeedButton1 = Make<TSpeedButton>(*this, "SpeedButton1", tabItensDevolucao,
                                      {.OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick)});
    kit::SearchKey(DBEdit1, SpeedButton1);
    DBText11 = Field<TDBText>(*this, "DBText11", tabItensDevolucao, ds, "NOME_ALMOXARIFADO");
    Btn_AdicionaItensProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_AdicionaItensProgramadosDev", tabItensDevolucao,
        {.Hint = "Adicionar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensProgramadosClick)});
    Btn_ModificaItensProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_ModificaItensProgramadosDev", tabItensDevolucao,
        {.Hint = "Alterar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ModificaItensProgramadosClick)});
    Btn_ExcluirItensProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_ExcluirItensProgramadosDev", tabItensDevolucao,
        {.Hint = "Excluir", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensProgramadosClick)});
    View_ItensProgramadosDev = GradeItens(*this, "cxGridItensProgramadosDev", "View_ItensProgramadosDev",
                                          tabItensDevolucao, cxGridItensProgramadosDev, kColunasProgramados,
                                          On(this, &TF_OrdemRecebimentoDetalhe::View_ItensProgramadosDblClick));
    ChkRecepcaoFormaEntradaDev =
        kit::Check(*this, "ChkRecepcaoFormaEntradaDev", tabItensDevolucao, ds, "UTILIZA_RECEPCAO_FORMA_ENTRADA",
                   {.Caption = "Permitir receber produtos não programados"});
    ChkRecepcaoFormaEntradaDev->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::ChkRecepcaoFormaEntradaDevClick);
    Btn_AdicionaItensNaoProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_AdicionaItensNaoProgramadosDev", tabItensDevolucao,
        {.Hint = "Adicionar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensNaoProgramadosClick)});
    Btn_ModificaItensNaoProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_ModificaItensNaoProgramadosDev", tabItensDevolucao,
        {.Hint = "Alterar", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ModificaItensNaoProgramadosClick)});
    Btn_ExcluirItensNaoProgramadosDev = Make<TSpeedButton>(
        *this, "Btn_ExcluirItensNaoProgramadosDev", tabItensDevolucao,
        {.Hint = "Excluir", .OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensNaoProgramadosClick)});
    View_ItensNaoProgramadosDev = GradeItens(*this, "cxGridItensNaoProgramadosDev", "View_ItensNaoProgramadosDev",
                                             tabItensDevolucao, cxGridItensNaoProgramadosDev, kColunasNaoProgramados,
                                             On(this, &TF_OrdemRecebimentoDetalhe::View_ItensNaoProgramadosDblClick));
    // The return's page holds both grids one above the other, each at its own height.
    for (TcxGrid* g : {cxGridItensProgramadosDev, cxGridItensNaoProgramadosDev}) {
        g->Align = alTop;
        g->Height = 120;
    }
    // A return is read or weighed: no manual entry.
    cxDBRadioGroup1 =
        Field<TDBRadioGroup>(*this, "cxDBRadioGroup1", tabItensDevolucao, ds, "FORMA_ENTRADA",
                             {.Caption = "Forma Entrada", .Items = {"Leitor", "Balança"}}, [](TDBRadioGroup& g) {
                                 g.Columns = 2;
                                 for (const char* valor : {"L", "B"}) g.Values.Add(valor);
                             });
    btnImportarItensDev =
        Make<TSpeedButton>(*this, "btnImportarItensDev", tabItensDevolucao,
                           {.Caption = "&Importar Itens", .Hint = "Gerar os itens programados conforme Nota Fiscal"});
    CriaOutrasInformacoesDevolucao();
    tabFechamentoDevolucao = kit::Sheet(*this, "tabFechamentoDevolucao", pgDevolucao, "Fechamento");
}

// The programmed items and the entry forms of the order, each with its statements and its events.
void TF_OrdemRecebimentoDetalhe::CriaConsultasItens() {
    using kit::Make, kit::On;
    using Self = TF_OrdemRecebimentoDetalhe;
    Q_RecepcaoItemProgramado = kit::Query(
        *this, "Q_RecepcaoItemProgramado",
        {"SELECT /*PRG#7811*/ I.ID_RECEPCAO_ITEM_PROGRAMADO, I.ID_RECEPCAO_PRODUTO, I.SEQUENCIAL_PRODUTO,\n"
         "       I.CODIGO_ALMOXARIFADO, I.ID_DESTINO_RECEPCAO_PRODUTO, I.FORMA_ENTRADA,\n"
         "       I.ID_CATEGORIA_RECEPCAO_PRODUTO, I.ID_TABELA_PCP, I.PROGRAMA_QUANTIDADE, I.QUANTIDADE_PROGRAMADA,\n"
         "       I.PALETIZAR, I.IMPRIMIR_ETIQUETA, I.GANCHEIRA, I.QUANTIDADE_GANCHEIRA,\n"
         "       NVL(I.DATA_RECEPCAO, R.DATA_RECEPCAO) DATA_RECEPCAO, I.TIPO_PALLET, I.ID_MODELO_PALLET,\n"
         "       I.IGNORAR_PESO_PADRAO, I.QUANTIDADE, I.PESO,\n"
         "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, P.PERMITE_PESO_PADRAO, P.MOVIMENTACAO_PRODUCAO,\n"
         "       P.FORMA_MOVIMENTACAO, P.FORMA_RECEBIMENTO, P.IMPRIMIR_ETIQUETA_PRODUTO, P.PALETIZACAO_OBRIGATORIA,\n",
         kColunasItem,
         "  FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO I\n"
         "  JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO\n"
         "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n",
         kJuncoesItem,
         " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY P.DESCRICAO"});
    Q_RecepcaoItemProgramado->SetCachedUpdates(true);
    Upd_RecepcaoItemProgramado = Make<TUpdateSQL>(*this, "Upd_RecepcaoItemProgramado", {}, [](TUpdateSQL& u) {
        u.InsertSQL().Add(
            "INSERT INTO KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO\n"
            "  (ID_RECEPCAO_ITEM_PROGRAMADO, ID_RECEPCAO_PRODUTO, SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO,\n"
            "   ID_DESTINO_RECEPCAO_PRODUTO, FORMA_ENTRADA, ID_CATEGORIA_RECEPCAO_PRODUTO, ID_TABELA_PCP,\n"
            "   PROGRAMA_QUANTIDADE, QUANTIDADE_PROGRAMADA, PALETIZAR, IMPRIMIR_ETIQUETA, GANCHEIRA,\n"
            "   QUANTIDADE_GANCHEIRA, DATA_RECEPCAO, TIPO_PALLET, ID_MODELO_PALLET, IGNORAR_PESO_PADRAO)\n"
            "VALUES\n"
            "  (:ID_RECEPCAO_ITEM_PROGRAMADO, :ID_RECEPCAO_PRODUTO, :SEQUENCIAL_PRODUTO, :CODIGO_ALMOXARIFADO,\n"
            "   :ID_DESTINO_RECEPCAO_PRODUTO, :FORMA_ENTRADA, :ID_CATEGORIA_RECEPCAO_PRODUTO, :ID_TABELA_PCP,\n"
            "   :PROGRAMA_QUANTIDADE, :QUANTIDADE_PROGRAMADA, :PALETIZAR, :IMPRIMIR_ETIQUETA, :GANCHEIRA,\n"
            "   :QUANTIDADE_GANCHEIRA, :DATA_RECEPCAO, :TIPO_PALLET, :ID_MODELO_PALLET, :IGNORAR_PESO_PADRAO)");
        u.ModifySQL().Add(
            "UPDATE KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO\n"
            "   SET ID_RECEPCAO_ITEM_PROGRAMADO = :ID_RECEPCAO_ITEM_PROGRAMADO,\n"
            "       ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO,\n"
            "       SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO,\n"
            "       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,\n"
            "       ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO,\n"
            "       FORMA_ENTRADA = :FORMA_ENTRADA,\n"
            "       ID_CATEGORIA_RECEPCAO_PRODUTO = :ID_CATEGORIA_RECEPCAO_PRODUTO,\n"
            "       ID_TABELA_PCP = :ID_TABELA_PCP,\n"
            "       PROGRAMA_QUANTIDADE = :PROGRAMA_QUANTIDADE,\n"
            "       QUANTIDADE_PROGRAMADA = :QUANTIDADE_PROGRAMADA,\n"
            "       PALETIZAR = :PALETIZAR,\n"
            "       IMPRIMIR_ETIQUETA = :IMPRIMIR_ETIQUETA,\n"
            "       GANCHEIRA = :GANCHEIRA,\n"
            "       QUANTIDADE_GANCHEIRA = :QUANTIDADE_GANCHEIRA,\n"
            "       DATA_RECEPCAO = :DATA_RECEPCAO,\n"
            "       TIPO_PALLET = :TIPO_PALLET,\n"
            "       ID_MODELO_PALLET = :ID_MODELO_PALLET,\n"
            "       IGNORAR_PESO_PADRAO = :IGNORAR_PESO_PADRAO\n"
            " WHERE ID_RECEPCAO_ITEM_PROGRAMADO = :OLD_ID_RECEPCAO_ITEM_PROGRAMADO");
        u.DeleteSQL().Add(
            "DELETE FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO\n"
            " WHERE ID_RECEPCAO_ITEM_PROGRAMADO = :OLD_ID_RECEPCAO_ITEM_PROGRAMADO");
    });
    Q_RecepcaoItemProgramado->SetUpdateObject(Upd_RecepcaoItemProgramado);
    Q_RecepcaoItemProgramado->BeforeOpen = On(this, &Self::Q_RecepcaoItemProgramadoBeforeOpen);
    Q_RecepcaoItemProgramado->AfterOpen = On(this, &Self::Q_RecepcaoItemProgramadoAfterOpen);
    Q_RecepcaoItemProgramado->AfterInsert = On(this, &Self::Q_RecepcaoItemProgramadoAfterInsert);
    Q_RecepcaoItemProgramado->BeforePost = On(this, &Self::Q_RecepcaoItemProgramadoBeforePost);
    Q_RecepcaoItemProgramado->AfterPost = On(this, &Self::Q_RecepcaoItemProgramadoAfterPost);
    DS_RecepcaoItemProgramado = kit::Source(*this, "DS_RecepcaoItemProgramado", Q_RecepcaoItemProgramado);

    Q_RecepcaoFormaEntrada = kit::Query(
        *this, "Q_RecepcaoFormaEntrada",
        {"SELECT /*PRG#7812*/ I.ID_RECEPCAO_FORMA_ENTRADA, I.ID_RECEPCAO_PRODUTO, I.CODIGO_ALMOXARIFADO,\n"
         "       I.ID_DESTINO_RECEPCAO_PRODUTO, I.FORMA_ENTRADA, I.ID_CATEGORIA_RECEPCAO_PRODUTO, I.ID_TABELA_PCP,\n"
         "       I.PROGRAMA_QUANTIDADE, I.QUANTIDADE_PROGRAMADA, I.PALETIZAR, I.IMPRIMIR_ETIQUETA, I.GANCHEIRA,\n"
         "       I.QUANTIDADE_GANCHEIRA,\n",
         kColunasItem,
         "  FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA I\n"
         "  JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO\n",
         kJuncoesItem,
         " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
         " ORDER BY D.DESCRICAO"});
    Q_RecepcaoFormaEntrada->SetCachedUpdates(true);
    Upd_RecepcaoFormaEntrada = Make<TUpdateSQL>(*this, "Upd_RecepcaoFormaEntrada", {}, [](TUpdateSQL& u) {
        u.InsertSQL().Add(
            "INSERT INTO KORVA_VEN.RECEPCAO_FORMA_ENTRADA\n"
            "  (ID_RECEPCAO_FORMA_ENTRADA, ID_RECEPCAO_PRODUTO, CODIGO_ALMOXARIFADO, ID_DESTINO_RECEPCAO_PRODUTO,\n"
            "   FORMA_ENTRADA, ID_CATEGORIA_RECEPCAO_PRODUTO, ID_TABELA_PCP, PROGRAMA_QUANTIDADE,\n"
            "   QUANTIDADE_PROGRAMADA, PALETIZAR, IMPRIMIR_ETIQUETA, GANCHEIRA, QUANTIDADE_GANCHEIRA)\n"
            "VALUES\n"
            "  (:ID_RECEPCAO_FORMA_ENTRADA, :ID_RECEPCAO_PRODUTO, :CODIGO_ALMOXARIFADO, :ID_DESTINO_RECEPCAO_PRODUTO,\n"
            "   :FORMA_ENTRADA, :ID_CATEGORIA_RECEPCAO_PRODUTO, :ID_TABELA_PCP, :PROGRAMA_QUANTIDADE,\n"
            "   :QUANTIDADE_PROGRAMADA, :PALETIZAR, :IMPRIMIR_ETIQUETA, :GANCHEIRA, :QUANTIDADE_GANCHEIRA)");
        u.ModifySQL().Add(
            "UPDATE KORVA_VEN.RECEPCAO_FORMA_ENTRADA\n"
            "   SET ID_RECEPCAO_FORMA_ENTRADA = :ID_RECEPCAO_FORMA_ENTRADA,\n"
            "       ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO,\n"
            "       CODIGO_ALMOXARIFADO = :CODIGO_ALMOXARIFADO,\n"
            "       ID_DESTINO_RECEPCAO_PRODUTO = :ID_DESTINO_RECEPCAO_PRODUTO,\n"
            "       FORMA_ENTRADA = :FORMA_ENTRADA,\n"
            "       ID_CATEGORIA_RECEPCAO_PRODUTO = :ID_CATEGORIA_RECEPCAO_PRODUTO,\n"
            "       ID_TABELA_PCP = :ID_TABELA_PCP,\n"
            "       PROGRAMA_QUANTIDADE = :PROGRAMA_QUANTIDADE,\n"
            "       QUANTIDADE_PROGRAMADA = :QUANTIDADE_PROGRAMADA,\n"
            "       PALETIZAR = :PALETIZAR,\n"
            "       IMPRIMIR_ETIQUETA = :IMPRIMIR_ETIQUETA,\n"
            "       GANCHEIRA = :GANCHEIRA,\n"
            "       QUANTIDADE_GANCHEIRA = :QUANTIDADE_GANCHEIRA\n"
            " WHERE ID_RECEPCAO_FORMA_ENTRADA = :OLD_ID_RECEPCAO_FORMA_ENTRADA");
        u.DeleteSQL().Add(
            "DELETE FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA\n"
            " WHERE ID_RECEPCAO_FORMA_ENTRADA = :OLD_ID_RECEPCAO_FORMA_ENTRADA");
    });
    Q_RecepcaoFormaEntrada->SetUpdateObject(Upd_RecepcaoFormaEntrada);
    Q_RecepcaoFormaEntrada->BeforeOpen = On(this, &Self::Q_RecepcaoFormaEntradaBeforeOpen);
    Q_RecepcaoFormaEntrada->AfterOpen = On(this, &Self::Q_RecepcaoFormaEntradaAfterOpen);
    Q_RecepcaoFormaEntrada->AfterInsert = On(this, &Self::Q_RecepcaoFormaEntradaAfterInsert);
    Q_RecepcaoFormaEntrada->BeforePost = On(this, &Self::Q_RecepcaoFormaEntradaBeforePost);
    Q_RecepcaoFormaEntrada->AfterPost = On(this, &Self::Q_RecepcaoFormaEntradaAfterPost);
    DS_RecepcaoFormaEntrada = kit::Source(*this, "DS_RecepcaoFormaEntrada", Q_RecepcaoFormaEntrada);
    // The grids were made with their pages, before the datasets.
    for (TcxGridDBTableView* v : {View_ItensProgramados, View_ItensProgramadosDev})
        v->DataController.DataSource = DS_RecepcaoItemProgramado;
    for (TcxGridDBTableView* v : {View_ItensNaoProgramados, View_ItensNaoProgramadosDev})
        v->DataController.DataSource = DS_RecepcaoFormaEntrada;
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

// The buttons of both pages after the programmed items changed; an add also saves the order where it stands.
void TF_OrdemRecebimentoDetalhe::AtualizaBotoesItensProgramados() {
    const bool tem = Q_RecepcaoItemProgramado->Active() && !Q_RecepcaoItemProgramado->IsEmpty();
    Habilita({Btn_ModificaItensProgramados, Btn_ModificaItensProgramadosDev, Btn_ExcluirItensProgramados,
              Btn_ExcluirItensProgramadosDev},
             tem);
    // Items are generated only into an order without any, and only while it is open.
    Habilita({btnImportarItens, btnImportarItensDev}, !tem && OrdemAberta());
    btnGerarPallets->SetEnabled(tem);
}

void TF_OrdemRecebimentoDetalhe::AtualizaBotoesItensNaoProgramados() {
    const bool tem = Q_RecepcaoFormaEntrada->Active() && !Q_RecepcaoFormaEntrada->IsEmpty();
    Habilita({Btn_ModificaItensNaoProgramados, Btn_ModificaItensNaoProgramadosDev, Btn_ExcluirItensNaoProgramados,
              Btn_ExcluirItensNaoProgramadosDev},
             tem);
}

bool TF_OrdemRecebimentoDetalhe::SomenteConsultaItens() const {
    return Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0 ||
           !Ordem()->FieldByName("DATA_ENCERRAMENTO")->IsNull();
}

template <class Dialogo>
void TF_OrdemRecebimentoDetalhe::UsaDialogoItem(const std::function<void(Dialogo&)>& uso,
                                                const std::function<void()>& depois) {
    vcl::Ref<Dialogo> dialogo;
    vcl::ScopeExit restaura([&] {
        if (dialogo) dialogo->Free();
        depois();
    });
    dialogo = new Dialogo(this);
    dialogo->AfterConstruction();
    uso(*dialogo);
}

// A released or closed order shows its item view-only.
template <class Dialogo>
void TF_OrdemRecebimentoDetalhe::AbreItem(TQuery* Itens, const std::function<void()>& depois) {
    UsaDialogoItem<Dialogo>(
        [this, Itens](Dialogo& d) {
            if (SomenteConsultaItens())
                d.ConsultaRegistro(Itens);
            else
                d.AlteraRegistro(Itens);
        },
        depois);
}

void TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensProgramadosClick(TObject*) {
    if (Vazio(Ordem()->FieldByName("CODIGO_ALMOXARIFADO"))) {
        MessageDlg("Atenção! Informe o Almoxarifado Padrão! ", mtWarning, mbOK);
        TDBEdit* edit =
            Trim(Ordem()->FieldByName("TIPO_RECEPCAO")->AsString()) == "D" ? DBEdit1 : DBEdt_AlmoxarifadoPadrao;
        if (edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    // The order row exists before its items.
    if (Editando()) GravaOrdem();
    UsaDialogoItem<TF_OrdemRecebimentoDetalheItemProgramado>(
        [this](TF_OrdemRecebimentoDetalheItemProgramado& d) { d.NovoRegistro(Q_RecepcaoItemProgramado); },
        [this] {
            AtualizaBotoesItensProgramados();
            if (Ordem()->State() == dsEdit) GravaOrdem();
        });
}

void TF_OrdemRecebimentoDetalhe::Btn_ModificaItensProgramadosClick(TObject*) {
    if (!Q_RecepcaoItemProgramado->Active() || Q_RecepcaoItemProgramado->IsEmpty()) return;
    const bool excluir = Habilitado({Btn_ExcluirItensProgramados});
    AbreItem<TF_OrdemRecebimentoDetalheItemProgramado>(Q_RecepcaoItemProgramado, [this, excluir] {
        const bool tem = !Q_RecepcaoItemProgramado->IsEmpty();
        const bool liberada = Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0;
        Habilita({Btn_ModificaItensProgramados, Btn_ModificaItensProgramadosDev}, tem);
        Habilita({Btn_ExcluirItensProgramados, Btn_ExcluirItensProgramadosDev}, excluir && !liberada);
    });
}

void TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensProgramadosClick(TObject*) {
    if (!Q_RecepcaoItemProgramado->Active() || Q_RecepcaoItemProgramado->IsEmpty()) return;
    UsaDialogoItem<TF_OrdemRecebimentoDetalheItemProgramado>(
        [this](TF_OrdemRecebimentoDetalheItemProgramado& d) { d.ExcluiRegistro(Q_RecepcaoItemProgramado, true, 0); },
        [this] { AtualizaBotoesItensProgramados(); });
}

void TF_OrdemRecebimentoDetalhe::View_ItensProgramadosDblClick(TObject* Sender) {
    if (Btn_ModificaItensProgramados->Enabled()) Btn_ModificaItensProgramadosClick(Sender);
}

void TF_OrdemRecebimentoDetalhe::Btn_AdicionaItensNaoProgramadosClick(TObject*) {
    if (Editando()) GravaOrdem();
    UsaDialogoItem<TF_OrdemRecebimentoDetalheFormaEntrada>(
        [this](TF_OrdemRecebimentoDetalheFormaEntrada& d) { d.NovoRegistro(Q_RecepcaoFormaEntrada); },
        [this] {
            AtualizaBotoesItensNaoProgramados();
            if (Ordem()->State() == dsEdit) GravaOrdem();
        });
}

void TF_OrdemRecebimentoDetalhe::Btn_ModificaItensNaoProgramadosClick(TObject*) {
    if (!Q_RecepcaoFormaEntrada->Active() || Q_RecepcaoFormaEntrada->IsEmpty()) return;
    AbreItem<TF_OrdemRecebimentoDetalheFormaEntrada>(Q_RecepcaoFormaEntrada, [this] {
        const bool tem = !Q_RecepcaoFormaEntrada->IsEmpty();
        const bool liberada = Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0;
        Habilita({Btn_ModificaItensNaoProgramados, Btn_ModificaItensNaoProgramadosDev}, tem);
        Habilita({Btn_ExcluirItensNaoProgramados, Btn_ExcluirItensNaoProgramadosDev}, tem && !liberada);
    });
}

void TF_OrdemRecebimentoDetalhe::Btn_ExcluirItensNaoProgramadosClick(TObject*) {
    if (!Q_RecepcaoFormaEntrada->Active() || Q_RecepcaoFormaEntrada->IsEmpty()) return;
    UsaDialogoItem<TF_OrdemRecebimentoDetalheFormaEntrada>(
        [this](TF_OrdemRecebimentoDetalheFormaEntrada& d) { d.ExcluiRegistro(Q_RecepcaoFormaEntrada, true, 0); },
        [this] { AtualizaBotoesItensNaoProgramados(); });
}

void TF_OrdemRecebimentoDetalhe::View_ItensNaoProgramadosDblClick(TObject* Sender) {
    if (Btn_ModificaItensNaoProgramados->Enabled() || Btn_ModificaItensNaoProgramadosDev->Enabled())
        Btn_ModificaItensNaoProgramadosClick(Sender);
}

void TF_OrdemRecebimentoDetalhe::ChkRecepcaoFormaEntradaClick(TObject*) {
    HabilitaItensNaoProgramados(ChkRecepcaoFormaEntrada->Checked());
}

void TF_OrdemRecebimentoDetalhe::ChkRecepcaoFormaEntradaDevClick(TObject*) {
    HabilitaItensNaoProgramados(ChkRecepcaoFormaEntradaDev->Checked());
}

// Clearing the flag keeps the order's entry forms; it only takes their buttons away.
void TF_OrdemRecebimentoDetalhe::HabilitaItensNaoProgramados(bool Habilita_) {
    Habilita({Btn_AdicionaItensNaoProgramados, Btn_AdicionaItensNaoProgramadosDev}, Habilita_);
    Habilita({Btn_ModificaItensNaoProgramados, Btn_ExcluirItensNaoProgramados},
             Btn_AdicionaItensNaoProgramados->Enabled());
    Habilita({Btn_ModificaItensNaoProgramadosDev, Btn_ExcluirItensNaoProgramadosDev},
             Btn_AdicionaItensNaoProgramadosDev->Enabled());
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoItemProgramadoBeforeOpen(TDataSet* DataSet) {
    static_cast<TQuery*>(DataSet)
        ->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoItemProgramadoAfterOpen(TDataSet* DataSet) {
    Habilita({Btn_ExcluirItensProgramados, Btn_ExcluirItensProgramadosDev}, !DataSet->IsEmpty());
}

// The defaults both kinds of item take from the order.
void TF_OrdemRecebimentoDetalhe::PadroesItem(TDataSet* DataSet) {
    TQuery* o = Ordem();
    for (const char* c : {"ID_RECEPCAO_PRODUTO", "FORMA_ENTRADA", "DESCRICAO_FORMA_ENTRADA", "PALETIZAR",
                          "CODIGO_ALMOXARIFADO", "NOME_ALMOXARIFADO"})
        DataSet->FieldByName(c)->SetValue(o->FieldByName(c)->Value());
    for (const char* c : {"PROGRAMA_QUANTIDADE", "IMPRIMIR_ETIQUETA", "GANCHEIRA"})
        DataSet->FieldByName(c)->SetAsInteger(0);
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoItemProgramadoAfterInsert(TDataSet* DataSet) {
    TQuery* o = Ordem();
    DataSet->FieldByName("ID_RECEPCAO_ITEM_PROGRAMADO")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_RECEPCAO_ITEM_PROGRAMADO"));
    PadroesItem(DataSet);
    for (const char* c : {"TIPO_PALLET", "ID_MODELO_PALLET"})
        DataSet->FieldByName(c)->SetValue(o->FieldByName(c)->Value());
    if (!o->FieldByName("DATA_RECEPCAO")->IsNull())
        DataSet->FieldByName("DATA_RECEPCAO")->SetAsDateTime(std::floor(o->FieldByName("DATA_RECEPCAO")->AsDateTime()));
    DataSet->FieldByName("IGNORAR_PESO_PADRAO")->SetAsInteger(0);
}

// Warehouse, destination, production order, programmed quantity and hook rack: what every item needs.
void TF_OrdemRecebimentoDetalhe::ValidaDestinoItem(TDataSet* DataSet) {
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    if (campo("CODIGO_ALMOXARIFADO")->IsNull()) Recusa("O campo Almoxarifado é obrigatório. Por favor, verifique!");
    if (campo("CODIGO_DESTINO")->IsNull()) Recusa("O campo Destino é obrigatório. Por favor, verifique!");
    if (campo("TIPO_ESTOQUE")->AsString() == "P" && campo("ID_TABELA_PCP")->IsNull())
        Recusa("O campo Ordem Produção deve ser informado. Por favor, verifique!");
    if (campo("PROGRAMA_QUANTIDADE")->AsFloat() > 0) {
        if (campo("QUANTIDADE_PROGRAMADA")->IsNull())
            Recusa("O campo Quantidade Programada deve ser informado. Por favor, verifique!");
        if (campo("QUANTIDADE_PROGRAMADA")->AsFloat() <= 0)
            Recusa("O campo Quantidade Programada deve ser maior que 0 (Zero). Por favor, verifique!");
        if (campo("ID_TABELA_PCP")->IsNull())
            Recusa("O campo Ordem Produção deve ser informado. Por favor, verifique!");
    }
    if (campo("GANCHEIRA")->AsFloat() > 0) {
        if (campo("QUANTIDADE_GANCHEIRA")->IsNull())
            Recusa("O campo Quantidade Gancheira deve ser informado. Por favor, verifique!");
        if (campo("QUANTIDADE_GANCHEIRA")->AsFloat() <= 0)
            Recusa("O campo Quantidade Gancheira deve ser maior que 0 (Zero). Por favor, verifique!");
    }
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoItemProgramadoBeforePost(TDataSet* DataSet) {
    auto campo = [DataSet](const char* nome) { return DataSet->FieldByName(nome); };
    TQuery* o = Ordem();
    const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
    const std::string forma = campo("FORMA_ENTRADA")->AsString();
    const std::string codigo = campo("CODIGO_PRODUTO")->AsString();
    if (campo("SEQUENCIAL_PRODUTO")->IsNull()) Recusa("O campo Produto é obrigatório. Por favor, verifique!");
    const Variant lido = campo("CODIGO_PRODUTO")->OldValue();
    const bool produto_mudou = DataSet->State() == dsInsert || lido.IsNull() || lido.AsString() != codigo;
    if (produto_mudou) {
        if (forma != "P" && forma != "M" && tipo == "C" && ValidaProdutoPesoPadraoAutomatico(codigo)) {
            campo("SEQUENCIAL_PRODUTO")->Clear();
            campo("DESCRICAO_PRODUTO")->Clear();
            Recusa(
                "Esse produto está configurado como Peso Padrão Automático. Não é permitido fazer a entrada com uma "
                "forma diferente de Peso Padrão! Verifique as Informações Complementares do Produto. Por favor, "
                "verifique!",
                mtWarning);
        }
        if (forma == "P" && VerificaFormaEntradaPesoPadrao(codigo))
            Recusa(
                "Este Produto não está marcado como Peso Padrão Automático! Verifique as Informações Complementares "
                "no Cadastro do Produto. Por favor, verifique!",
                mtWarning);
    }
    ValidaDestinoItem(DataSet);
    if (campo("DATA_RECEPCAO")->IsNull() || campo("DATA_RECEPCAO")->AsDateTime() <= 0)
        Recusa("O campo Data Recepção é obrigatório. Por favor, verifique!");

    auto q =
        kit::CallQuery({"SELECT IMPRIMIR_ETIQUETA_PRODUTO, PALETIZACAO_OBRIGATORIA, FORMA_RECEBIMENTO\n"
                        "  FROM KORVA_VEN.PRODUTO\n"
                        " WHERE CODIGO_PRODUTO = :codigo_produto"});
    q->ParamByName("codigo_produto")->SetAsString(codigo);
    q->Open();
    const std::string etiqueta = q->FieldByName("IMPRIMIR_ETIQUETA_PRODUTO")->AsString();
    const std::string obrigatoria = q->FieldByName("PALETIZACAO_OBRIGATORIA")->AsString();
    const std::string recebimento = Trim(q->FieldByName("FORMA_RECEBIMENTO")->AsString());
    const bool paletizar = campo("PALETIZAR")->AsInteger() == 1;
    if (recebimento == "EI" && forma != "L")
        Recusa(
            "O produto está marcado como Forma Entrada \"Etiqueta Individual\". É obrigatório marcar a Forma de "
            "Entrada como \"Leitor\"!");
    if (recebimento == "BA" && forma != "B")
        Recusa(
            "O produto está marcado como Forma Entrada \"Balança\". É obrigatório marcar a Forma de Entrada como "
            "\"Balança\"!");
    if (recebimento == "SE" && forma != "M")
        Recusa(
            "O produto está marcado como Forma Entrada \"Sem Etiqueta\". É obrigatório marcar a Forma de Entrada "
            "como \"Manual\"!");
    if (recebimento == "SE" && o->FieldByName("PALETIZAR")->AsInteger() == 1)
        Recusa(
            "O produto está marcado como Forma Entrada \"Sem Etiqueta\". A Ordem de Recebimento não pode estar "
            "marcado \"Paletizar\"!");
    if (recebimento == "EL") {
        if (forma != "M")
            Recusa(
                "O produto está marcado como Forma Entrada \"Etiqueta Lote\". É obrigatório marcar a Forma de Entrada "
                "como \"Manual\"!");
        if (obrigatoria == "1" && !paletizar)
            Recusa(
                "O produto está marcado como Forma Entrada \"Paletização Obrigatória\". É obrigatório marcar "
                "\"Paletizar\" na Ordem de Recebimento!");
    }
    if (recebimento == "EP") {
        if (forma != "M")
            Recusa(
                "O produto está marcado como Forma Entrada \"Etiqueta Pallet\". É obrigatório marcar a Forma de "
                "Entrada como \"Manual\"!");
        if (!paletizar)
            Recusa(
                "O produto está marcado como Forma Entrada \"Etiqueta Pallet\". É obrigatório marcar \"Paletizar\" na "
                "Ordem de Recebimento!");
    }
    // The dialog's label check writes the row's flag, so the row tells whether it is checked.
    if (etiqueta == "1" && campo("IMPRIMIR_ETIQUETA")->AsInteger() != 1)
        Recusa(
            "O produto está marcado para \"Imprimir a Etiqueta\". É obrigatório marcar \"Imprimir Etiqueta do "
            "Produto\"!");
    const double almoxarifado = o->FieldByName("CODIGO_ALMOXARIFADO")->AsFloat();
    if (almoxarifado != 0) {
        auto d = LeDestinoRecepcao(campo("CODIGO_DESTINO")->Value(), tipo, tipo == "I");
        const double do_destino = d->IsEmpty() ? 0 : d->FieldByName("CODIGO_ALMOXARIFADO")->AsFloat();
        if (do_destino != 0 && do_destino != almoxarifado)
            Recusa("Destino informado não confere com o Almoxarifado da Ordem de Recebimento!");
    }
}

void TF_OrdemRecebimentoDetalhe::DestinoDaOrdem(TDataSet* DataSet, bool so_editando) {
    TQuery* o = Ordem();
    if (!o->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->IsNull()) return;
    if (DataSet->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->IsNull()) return;
    if (!Editando()) {
        if (so_editando) return;
        o->Edit();
    }
    o->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")
        ->SetValue(DataSet->FieldByName("ID_DESTINO_RECEPCAO_PRODUTO")->Value());
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoItemProgramadoAfterPost(TDataSet* DataSet) {
    DestinoDaOrdem(DataSet, false);
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoFormaEntradaBeforeOpen(TDataSet* DataSet) {
    Q_RecepcaoItemProgramadoBeforeOpen(DataSet);
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoFormaEntradaAfterOpen(TDataSet*) {
    AtualizaBotoesItensNaoProgramados();
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoFormaEntradaAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("ID_RECEPCAO_FORMA_ENTRADA")
        ->SetAsFloat(ProximoSequencial("KORVA_VEN.SQ_RECEPCAO_FORMA_ENTRADA"));
    PadroesItem(DataSet);
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoFormaEntradaBeforePost(TDataSet* DataSet) {
    ValidaDestinoItem(DataSet);
}

void TF_OrdemRecebimentoDetalhe::Q_RecepcaoFormaEntradaAfterPost(TDataSet* DataSet) {
    DestinoDaOrdem(DataSet, true);
}

void TF_OrdemRecebimentoDetalhe::rgFormaEntradaClick(TObject*) {}
