#include "receipt_order/U_OrdemRecebimentoDetalhe.h"

#include <cmath>

#include "framework/U_KORVA.h"
#include "framework/U_PesquisaGlobal5.h"
#include "framework/kit/builder.h"
#include "framework_recv/U_KORVA.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/dialogs.h"
#include "receipt_order/ConsultaRecepcao.h"
#include "receipt_order/U_OrdemRecebimento.h"
#include "receipt_order/U_OrdemRecebimentoDetalhe_Comum.h"

using ordem_detalhe::Cor;
using ordem_detalhe::kDesativar;
using ordem_detalhe::kDesfazer;
using ordem_detalhe::kEncerrar;
using ordem_detalhe::kLiberar;

TF_OrdemRecebimentoDetalhe::TF_OrdemRecebimentoDetalhe(TF_OrdemRecebimento* AOwner)
    : TF_DetailGrid5(AOwner), FLista(AOwner) {
    using kit::Make, kit::On;
    SetName("F_OrdemRecebimentoDetalhe");
    Caption = "Detalhe Ordem de Recebimento";
    TDataSource* ds = FLista->DS_MainTable;
    auto edit = [&](const char* name, TWinControl* parent, const char* field, int left, int top, int width) {
        return Make<TDBEdit>(*this, name, parent, {.Left = left, .Top = top, .Width = width, .TabStop = true},
                             [&](TDBEdit& e) {
                                 e.SetDataSource(ds);
                                 e.SetDataField(field);
                             });
    };
    auto text = [&](const char* name, TWinControl* parent, const char* field, int left, int top) {
        return Make<TDBText>(*this, name, parent, {.Left = left, .Top = top}, [&](TDBText& t) {
            t.SetDataSource(ds);
            t.SetDataField(field);
        });
    };
    auto label = [&](const char* name, TWinControl* parent, const char* caption, int left, int top) {
        return Make<TLabel>(*this, name, parent, {.Caption = caption, .Left = left, .Top = top});
    };
    auto botao = [&](const char* name, TWinControl* parent, const char* caption, const char* hint, int left, int top) {
        kit::Props p{.Left = left, .Top = top};
        if (*caption) p.Caption = caption;
        if (*hint) p.Hint = hint;
        return Make<TSpeedButton>(*this, name, parent, p);
    };
    auto caixa = [&](const char* name, TWinControl* parent, const char* caption, const char* field, int left, int top) {
        return Make<TDBCheckBox>(*this, name, parent, {.Caption = caption, .Left = left, .Top = top, .TabStop = true},
                                 [&](TDBCheckBox& c) {
                                     c.SetDataSource(ds);
                                     c.SetDataField(field);
                                     c.ValueChecked = "1";
                                     c.ValueUnchecked = "0";
                                 });
    };
    auto lista = [&](const char* name, TWinControl* parent, const char* field, TDataSource* source, const char* key,
                     const char* shown, int left, int top, int width) {
        return Make<TDBLookupComboBox>(*this, name, parent, {.Left = left, .Top = top, .Width = width, .TabStop = true},
                                       [&](TDBLookupComboBox& c) {
                                           c.SetDataSource(ds);
                                           c.SetDataField(field);
                                           c.SetListSource(source);
                                           c.KeyField = key;
                                           c.ListField = shown;
                                       });
    };
    auto consulta = [&](const char* name, const char* sql) {
        TQuery* q = Make<TQuery>(*this, name);
        q->SetDatabaseName("Data_Base");
        q->SQL().SetText(sql);
        return q;
    };
    auto fonte = [&](const char* name, TQuery* q) {
        TDataSource* s = Make<TDataSource>(*this, name);
        s->SetDataSet(q);
        return s;
    };
    auto folha = [&](const char* name, TPageControl* pages, const char* caption) {
        TTabSheet* t = Own<TTabSheet>(name);
        t->SetPageControl(pages);
        t->Caption = caption;
        return t;
    };

    // The datasets the controls list from come first, so the look-up boxes find them.
    Q_Tipo_Ordem_Recebimento =
        consulta("Q_Tipo_Ordem_Recebimento",
                 "SELECT CODIGO, DESCRICAO FROM KORVA_VEN.V_TIPO_ORDEM_RECEBIMENTO ORDER BY DESCRICAO");
    DS_Tipo_Ordem_Recebimento = fonte("DS_Tipo_Ordem_Recebimento", Q_Tipo_Ordem_Recebimento);
    Q_TipoPallet = consulta("Q_TipoPallet",
                            "SELECT 'M' CODIGO, 'Gerar Pallet conforme Modelo' DESCRICAO FROM DUAL\n"
                            "UNION ALL\n"
                            "SELECT 'E', 'Exigir Leitura de Etiqueta Pallet' FROM DUAL");
    DS_TipoPallet = fonte("DS_TipoPallet", Q_TipoPallet);
    Q_ModeloPallet = consulta("Q_ModeloPallet",
                              "SELECT ID_MODELO_PALLET, DESCRICAO FROM KORVA_PCP.MODELO_PALLET ORDER BY DESCRICAO");
    DS_ModeloPallet = fonte("DS_ModeloPallet", Q_ModeloPallet);
    Q_TipoRastreabilidade = consulta("Q_TipoRastreabilidade",
                                     "SELECT 'A' CODIGO, 'Abate' DESCRICAO FROM DUAL\n"
                                     "UNION ALL\n"
                                     "SELECT 'P', 'Produto Acabado' FROM DUAL");
    DS_TipoRastreabilidade = fonte("DS_TipoRastreabilidade", Q_TipoRastreabilidade);

    B_PreRecebimento =
        botao("B_PreRecebimento", ToolBar1, "&Pré-Recebimento", "Imprimir Relatório de Pré-Recebimento", 0, 0);
    B_LiberarRecepcao = botao("B_LiberarRecepcao", ToolBar1, kLiberar, "", 0, 0);
    B_LiberarRecepcao->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::B_LiberarRecepcaoClick);
    B_EncerrarRecepcao = botao("B_EncerrarRecepcao", ToolBar1, kEncerrar, "", 0, 0);
    B_EncerrarRecepcao->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::B_EncerrarRecepcaoClick);

    Panel1 = Make<TPanel>(*this, "Panel1", this, {.Align = alTop, .Height = 41});
    Label1 = label("Label1", Panel1, "Ordem Recebimento", 8, 4);
    DBText6 = text("DBText6", Panel1, "ID_RECEPCAO_PRODUTO", 8, 20);
    Label2 = label("Label2", Panel1, "Tipo", 120, 4);
    DBLookupComboBox1 = lista("DBLookupComboBox1", Panel1, "TIPO_RECEPCAO", DS_Tipo_Ordem_Recebimento, "CODIGO",
                              "DESCRICAO", 120, 20, 200);
    DBLookupComboBox1->OnCloseUp = On(this, &TF_OrdemRecebimentoDetalhe::DBLookupComboBox1CloseUp);
    PnSituacaoOrdemRecebimento = Make<TPanel>(*this, "PnSituacaoOrdemRecebimento", Panel1, {.Left = 340, .Top = 8});
    DBText_SituacaoRecebimento = text("DBText_SituacaoRecebimento", PnSituacaoOrdemRecebimento, "SITUACAO", 4, 4);

    pnlFormaEntrada = Make<TPanel>(*this, "pnlFormaEntrada", this, {.Align = alClient});
    pgFormaRecepcao = Make<TPageControl>(*this, "pgFormaRecepcao", pnlFormaEntrada, {.Align = alClient});
    tbRecepcao = folha("tbRecepcao", pgFormaRecepcao, "Componentes Recepção");
    pnlRecepcao = Make<TPanel>(*this, "pnlRecepcao", tbRecepcao, {.Align = alClient});

    Panel2 = Make<TPanel>(*this, "Panel2", pnlRecepcao, {.Align = alTop, .Height = 90});
    Label3 = label("Label3", Panel2, "Entidade", 8, 4);
    DBEdt_Entidade = edit("DBEdt_Entidade", Panel2, "CODIGO_ENTIDADE", 8, 20, 80);
    DBEdt_Entidade->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit);
    Btn_Entidade = botao("Btn_Entidade", Panel2, "", "", 90, 20);
    Btn_Entidade->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_EntidadeClick);
    BotaoPorF3(DBEdt_Entidade, Btn_Entidade);
    DBText1 = text("DBText1", Panel2, "NOME_ENTIDADE", 116, 24);
    Label4 = label("Label4", Panel2, "Ordem de Compra", 400, 4);
    DBEdt_OrdemCompraAno = edit("DBEdt_OrdemCompraAno", Panel2, "ANO_ORDEM_COMPRA", 400, 20, 40);
    DBEdt_OrdemCompra = edit("DBEdt_OrdemCompra", Panel2, "NUMERO_ORDEM_COMPRA", 444, 20, 70);
    Btn_OrdemCompra = botao("Btn_OrdemCompra", Panel2, "", "", 516, 20);
    Btn_OrdemCompra->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_OrdemCompraClick);
    BotaoPorF3(DBEdt_OrdemCompraAno, Btn_OrdemCompra);
    BotaoPorF3(DBEdt_OrdemCompra, Btn_OrdemCompra);
    Label5 = label("Label5", Panel2, "Chave de Acesso NFe", 8, 46);
    DBEdt_ChaveAcessoNFe = edit("DBEdt_ChaveAcessoNFe", Panel2, "CHAVE_ACESSO_NFE", 8, 62, 330);
    DBEdt_ChaveAcessoNFe->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_ChaveAcessoNFeExit);
    Label6 = label("Label6", Panel2, "Documento", 344, 46);
    DBEdt_Documento = edit("DBEdt_Documento", Panel2, "NUMERO_NOTA_ENTRADA", 344, 62, 80);
    DBEdt_Documento->SetEnabled(false);
    Label7 = label("Label7", Panel2, "Série", 428, 46);
    DBEdt_Serie = edit("DBEdt_Serie", Panel2, "SERIE", 428, 62, 40);
    DBEdt_Serie->SetEnabled(false);
    Label8 = label("Label8", Panel2, "Data Recepção", 472, 46);
    DBEdt_DataRecepcao = edit("DBEdt_DataRecepcao", Panel2, "DATA_RECEPCAO", 472, 62, 80);

    PageControl1 = Make<TPageControl>(*this, "PageControl1", pnlRecepcao, {.Align = alClient});
    PageControl1->OnChange = On(this, &TF_OrdemRecebimentoDetalhe::PageControl1Change);
    TbS_ItensReceber = folha("TbS_ItensReceber", PageControl1, "Itens a Receber");
    Pn_ItensReceberAlmoxarifado =
        Make<TPanel>(*this, "Pn_ItensReceberAlmoxarifado", TbS_ItensReceber, {.Align = alTop, .Height = 45});
    Label9 = label("Label9", Pn_ItensReceberAlmoxarifado, "Almoxarifado Padrão", 8, 4);
    DBEdt_AlmoxarifadoPadrao =
        edit("DBEdt_AlmoxarifadoPadrao", Pn_ItensReceberAlmoxarifado, "CODIGO_ALMOXARIFADO", 8, 20, 60);
    DBEdt_AlmoxarifadoPadrao->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit);
    Btn_AlmoxarifadoPadrao = botao("Btn_AlmoxarifadoPadrao", Pn_ItensReceberAlmoxarifado, "", "", 70, 20);
    Btn_AlmoxarifadoPadrao->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick);
    BotaoPorF3(DBEdt_AlmoxarifadoPadrao, Btn_AlmoxarifadoPadrao);
    DBText2 = text("DBText2", Pn_ItensReceberAlmoxarifado, "NOME_ALMOXARIFADO", 96, 24);
    GB_ItensProgramados = Make<TGroupBox>(*this, "GB_ItensProgramados", TbS_ItensReceber,
                                          {.Caption = "Itens Programados", .Align = alTop, .Height = 150});
    Btn_AdicionaItensProgramados = botao("Btn_AdicionaItensProgramados", GB_ItensProgramados, "", "Adicionar", 8, 16);
    Btn_ModificaItensProgramados = botao("Btn_ModificaItensProgramados", GB_ItensProgramados, "", "Alterar", 32, 16);
    Btn_ExcluirItensProgramados = botao("Btn_ExcluirItensProgramados", GB_ItensProgramados, "", "Excluir", 56, 16);
    GB_ItensNaoProgramados = Make<TGroupBox>(*this, "GB_ItensNaoProgramados", TbS_ItensReceber,
                                             {.Caption = "Itens não Programados", .Align = alTop, .Height = 120});
    ChkRecepcaoFormaEntrada =
        caixa("ChkRecepcaoFormaEntrada", GB_ItensNaoProgramados, "Permitir receber produtos não programados",
              "UTILIZA_RECEPCAO_FORMA_ENTRADA", 8, 16);
    Btn_AdicionaItensNaoProgramados =
        botao("Btn_AdicionaItensNaoProgramados", GB_ItensNaoProgramados, "", "Adicionar", 8, 40);
    Btn_ModificaItensNaoProgramados =
        botao("Btn_ModificaItensNaoProgramados", GB_ItensNaoProgramados, "", "Alterar", 32, 40);
    Btn_ExcluirItensNaoProgramados =
        botao("Btn_ExcluirItensNaoProgramados", GB_ItensNaoProgramados, "", "Excluir", 56, 40);
    rgFormaEntrada = Make<TDBRadioGroup>(*this, "rgFormaEntrada", TbS_ItensReceber,
                                         {.Caption = "Forma Entrada",
                                          .Align = alTop,
                                          .Height = 41,
                                          .TabStop = true,
                                          .Items = {"Leitor", "Balança", "Manual"}},
                                         [&](TDBRadioGroup& g) {
                                             g.SetDataSource(ds);
                                             g.SetDataField("FORMA_ENTRADA");
                                             g.Values.Add("L");
                                             g.Values.Add("B");
                                             g.Values.Add("M");
                                         });
    pnlPallet = Make<TPanel>(*this, "pnlPallet", TbS_ItensReceber, {.Align = alTop, .Height = 41});
    DBCkBPaletizar = caixa("DBCkBPaletizar", pnlPallet, "Paletizar", "PALETIZAR", 8, 12);
    DBCkBPaletizar->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::DBCkBPaletizarClick);
    cmbTipoPallet = lista("cmbTipoPallet", pnlPallet, "TIPO_PALLET", DS_TipoPallet, "CODIGO", "DESCRICAO", 90, 10, 200);
    cmbModeloPallet = lista("cmbModeloPallet", pnlPallet, "ID_MODELO_PALLET", DS_ModeloPallet, "ID_MODELO_PALLET",
                            "DESCRICAO", 296, 10, 200);
    btnImportarItens = botao("btnImportarItens", pnlPallet, "&Importar Itens", "", 500, 10);
    btnGerarPallets = botao("btnGerarPallets", pnlPallet, "G&erar Pallets", "", 600, 10);

    TbSOutrasInformacoes = folha("TbSOutrasInformacoes", PageControl1, "Outras Informações");
    Label10 = label("Label10", TbSOutrasInformacoes, "Transportadora", 8, 4);
    DBEdt_Transportadora = edit("DBEdt_Transportadora", TbSOutrasInformacoes, "SEQUENCIAL_TRANSPORTADORA", 8, 20, 60);
    DBEdt_Transportadora->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit);
    Btn_Transportadora = botao("Btn_Transportadora", TbSOutrasInformacoes, "", "", 70, 20);
    Btn_Transportadora->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_TransportadoraClick);
    BotaoPorF3(DBEdt_Transportadora, Btn_Transportadora);
    DBText3 = text("DBText3", TbSOutrasInformacoes, "RAZAO_SOCIAL_TRANSPORTADORA", 96, 24);
    Label11 = label("Label11", TbSOutrasInformacoes, "Placa Veículo", 8, 46);
    DBEdt_PlacaVeiculo = edit("DBEdt_PlacaVeiculo", TbSOutrasInformacoes, "PLACA_VEICULO", 8, 62, 80);
    DBEdt_PlacaVeiculo->CharCase = ecUpperCase;
    Label12 = label("Label12", TbSOutrasInformacoes, "Observações", 8, 88);
    DBEdt_Observacoes =
        Make<TDBMemo>(*this, "DBEdt_Observacoes", TbSOutrasInformacoes,
                      {.Left = 8, .Top = 104, .Width = 500, .Height = 80, .TabStop = true}, [&](TDBMemo& m) {
                          m.SetDataSource(ds);
                          m.SetDataField("OBSERVACAO");
                      });

    TbSConsistenciaLeitura = folha("TbSConsistenciaLeitura", PageControl1, "Consistência Leitura");
    btn_importar = botao("btn_importar", TbSConsistenciaLeitura, "Importar", "Importar dados do arquivo", 8, 8);
    btn_importar->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btn_importarClick);
    btn_layoutExp = botao("btn_layoutExp", TbSConsistenciaLeitura, "Layout",
                          "Imprime Modelo Padrão de Layout Arquivo Utilizado no Fornecedor", 90, 8);
    btn_layoutExp->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btn_layoutExpClick);

    TbSRastreabilidade = folha("TbSRastreabilidade", PageControl1, "Rastreabilidade");
    Label13 = label("Label13", TbSRastreabilidade, "Órgão Sanitário", 8, 4);
    DBEdt_TipoOrgaoSanitario = edit("DBEdt_TipoOrgaoSanitario", TbSRastreabilidade, "ORGAO_SANITARIO", 8, 20, 60);
    DBEdt_TipoOrgaoSanitario->SetEnabled(false);
    Label14 = label("Label14", TbSRastreabilidade, "Documento", 72, 4);
    DBEdt_OrgaoSanitario = edit("DBEdt_OrgaoSanitario", TbSRastreabilidade, "SIF", 72, 20, 60);
    DBEdt_OrgaoSanitario->SetEnabled(false);
    DBEdt_NumeroCertificado =
        edit("DBEdt_NumeroCertificado", TbSRastreabilidade, "CERTIFICADO_SANITARIO", 136, 20, 100);
    cmbTipoCertificado =
        Make<TDBComboBox>(*this, "cmbTipoCertificado", TbSRastreabilidade,
                          {.Left = 240, .Top = 20, .Width = 70, .TabStop = true, .Items = {"NF", "CSN", "GT", "DCPOA"}},
                          [&](TDBComboBox& c) {
                              c.SetDataSource(ds);
                              c.SetDataField("TIPO_CERTIFICADO");
                          });
    ChkUtilizaRastreabilidade = caixa("ChkUtilizaRastreabilidade", TbSRastreabilidade, "Utilizar Rastreabilidade",
                                      "UTILIZA_RASTREABILIDADE_ABATE", 320, 22);
    Pnl_UtilizaRastreabilidade = Make<TPanel>(*this, "Pnl_UtilizaRastreabilidade", TbSRastreabilidade,
                                              {.Left = 8, .Top = 46, .Width = 600, .Height = 45});
    Label15 = label("Label15", Pnl_UtilizaRastreabilidade, "Habilitação", 4, 4);
    DBEdt_Habilitacao = edit("DBEdt_Habilitacao", Pnl_UtilizaRastreabilidade, "ID_DESTINO_ABATE", 4, 20, 60);
    DBEdt_Habilitacao->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit);
    Btn_Habilitacao = botao("Btn_Habilitacao", Pnl_UtilizaRastreabilidade, "", "", 66, 20);
    Btn_Habilitacao->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_HabilitacaoClick);
    BotaoPorF3(DBEdt_Habilitacao, Btn_Habilitacao);
    DBText4 = text("DBText4", Pnl_UtilizaRastreabilidade, "PROCEDENCIA", 92, 24);
    DBCkBIdentificaSeqBanda = caixa("DBCkBIdentificaSeqBanda", TbSRastreabilidade, "Identificar peça por Seq/Banda",
                                    "UTILIZA_SEQUENCIA_PECA_BANDA", 8, 96);
    Label16 = label("Label16", TbSRastreabilidade, "Tipo de Rastreabilidade", 240, 96);
    cmbTipoRastreabilidade = lista("cmbTipoRastreabilidade", TbSRastreabilidade, "TIPO_RASTREABILIDADE",
                                   DS_TipoRastreabilidade, "CODIGO", "DESCRICAO", 240, 112, 160);
    btnRefresh = botao("btnRefresh", TbSRastreabilidade, "Atualizar", "", 410, 112);
    btnRefresh->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::btnRefreshClick);
    Btn_AdicionaRastreabilidade = botao("Btn_AdicionaRastreabilidade", TbSRastreabilidade, "", "Adicionar", 8, 140);
    Btn_ModificaRasteabilidade = botao("Btn_ModificaRasteabilidade", TbSRastreabilidade, "", "Alterar", 32, 140);
    Btn_ExcluirRastreabilidade = botao("Btn_ExcluirRastreabilidade", TbSRastreabilidade, "", "Excluir", 56, 140);
    Btn_ImportaExcel = botao("Btn_ImportaExcel", TbSRastreabilidade, "", "Importação dos Itens Rastreados", 80, 140);
    Btn_Layout = botao("Btn_Layout", TbSRastreabilidade, "", "Layout", 104, 140);

    Q_RastreabilidadeAbate = consulta(
        "Q_RastreabilidadeAbate",
        "SELECT /*PRG#7810*/ 0 SELECIONA, R.ID_RECEPCAO_ITEM_RASTREADO, R.ID_RECEPCAO_PRODUTO, R.SEQUENCIAL_PRODUTO,\n"
        "       R.SEQUENCIA_ABATE, R.BANDA, R.DIA, R.ORIGEM, R.SIF, TRUNC(R.DATA_ABATE) DATA_ABATE, R.PESO, "
        "R.QUANTIDADE,\n"
        "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
        "  FROM KORVA_PCP.RECEPCAO_ITEM_RASTREADO R\n"
        "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = R.SEQUENCIAL_PRODUTO\n"
        "  JOIN KORVA_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
        " WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
        " ORDER BY R.SEQUENCIA_ABATE, R.BANDA, P.CODIGO_PRODUTO");
    DS_RastreabilidadeAbate = fonte("DS_RastreabilidadeAbate", Q_RastreabilidadeAbate);
    cxGridRastreabilidade =
        Make<TcxGrid>(*this, "cxGridRastreabilidade", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    ViewRastreabilidade = Own<TcxGridDBTableView>("ViewRastreabilidade");
    ViewRastreabilidade->SetParent(cxGridRastreabilidade);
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
        auto* column = Own<TcxGridDBColumn>(c.name);
        column->SetParent(ViewRastreabilidade);
        column->Caption = c.caption;
        column->DataBinding.FieldName = c.field;
        column->Width = c.width;
    }
    cxGridRastreabProdutoAcabado =
        Make<TcxGrid>(*this, "cxGridRastreabProdutoAcabado", TbSRastreabilidade, {.Align = alBottom, .Height = 200});
    grdRastreabProdutoAcabado = Own<TcxGridDBBandedTableView>("grdRastreabProdutoAcabado");
    grdRastreabProdutoAcabado->SetParent(cxGridRastreabProdutoAcabado);
    grdRastreabProdutoAcabado->DataController.DataSource = DS_RastreabilidadeAbate;
    grdRastreabProdutoAcabado->OptionsData.Inserting = false;
    grdRastreabProdutoAcabado->OptionsData.Deleting = false;
    grdRastreabProdutoAcabado->OptionsData.Editing = false;
    grdRastreabProdutoAcabado->Bands.Add();
    for (const char* field : {"CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "SIF", "PESO", "QUANTIDADE", "ORIGEM"}) {
        auto* column = Own<TcxGridDBBandedColumn>(std::string("grdRastreabProdutoAcabado") + field);
        column->SetParent(grdRastreabProdutoAcabado);
        column->Caption = field;
        column->DataBinding.FieldName = field;
    }

    TbSConsultaFechamento = folha("TbSConsultaFechamento", PageControl1, "Fechamento");

    tbDevolucao = folha("tbDevolucao", pgFormaRecepcao, "Componentes Devolução");
    pnlDevolucao = Make<TPanel>(*this, "pnlDevolucao", tbDevolucao, {.Align = alClient});
    TDataSource* lote = FLista->DS_DevolucaoFisica;
    Label17 = label("Label17", pnlDevolucao, "Data", 8, 4);
    edtDevolucaoData = Make<TDBEdit>(*this, "edtDevolucaoData", pnlDevolucao,
                                     {.Left = 8, .Top = 20, .Width = 80, .TabStop = true}, [&](TDBEdit& e) {
                                         e.SetDataSource(lote);
                                         e.SetDataField("DATA");
                                     });
    pgDevolucao = Make<TPageControl>(*this, "pgDevolucao", pnlDevolucao, {.Align = alBottom, .Height = 300});
    pgDevolucao->OnChange = On(this, &TF_OrdemRecebimentoDetalhe::pgDevolucaoChange);
    tabItensDevolucao = folha("tabItensDevolucao", pgDevolucao, "Itens Devolução");
    DBEdit1 = edit("DBEdit1", tabItensDevolucao, "CODIGO_ALMOXARIFADO", 8, 20, 60);
    DBEdit1->OnExit = On(this, &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit);
    SpeedButton1 = botao("SpeedButton1", tabItensDevolucao, "", "", 70, 20);
    SpeedButton1->OnClick = On(this, &TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick);
    BotaoPorF3(DBEdit1, SpeedButton1);
    DBText11 = text("DBText11", tabItensDevolucao, "NOME_ALMOXARIFADO", 96, 24);
    Btn_AdicionaItensProgramadosDev =
        botao("Btn_AdicionaItensProgramadosDev", tabItensDevolucao, "", "Adicionar", 8, 50);
    Btn_ModificaItensProgramadosDev =
        botao("Btn_ModificaItensProgramadosDev", tabItensDevolucao, "", "Alterar", 32, 50);
    Btn_ExcluirItensProgramadosDev = botao("Btn_ExcluirItensProgramadosDev", tabItensDevolucao, "", "Excluir", 56, 50);
    ChkRecepcaoFormaEntradaDev =
        caixa("ChkRecepcaoFormaEntradaDev", tabItensDevolucao, "Permitir receber produtos não programados",
              "UTILIZA_RECEPCAO_FORMA_ENTRADA", 8, 80);
    Btn_AdicionaItensNaoProgramadosDev =
        botao("Btn_AdicionaItensNaoProgramadosDev", tabItensDevolucao, "", "Adicionar", 8, 104);
    Btn_ModificaItensNaoProgramadosDev =
        botao("Btn_ModificaItensNaoProgramadosDev", tabItensDevolucao, "", "Alterar", 32, 104);
    Btn_ExcluirItensNaoProgramadosDev =
        botao("Btn_ExcluirItensNaoProgramadosDev", tabItensDevolucao, "", "Excluir", 56, 104);
    tabFechamentoDevolucao = folha("tabFechamentoDevolucao", pgDevolucao, "Fechamento");

    Q_RecepcaoItemProgramado =
        consulta("Q_RecepcaoItemProgramado",
                 "SELECT /*PRG#7811*/ I.ID_RECEPCAO_ITEM_PROGRAMADO, I.ID_RECEPCAO_PRODUTO, I.SEQUENCIAL_PRODUTO, "
                 "I.FORMA_ENTRADA,\n"
                 "       I.DATA_RECEPCAO, I.ID_DESTINO_RECEPCAO_PRODUTO, I.QUANTIDADE, I.PESO,\n"
                 "       P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO\n"
                 "  FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO I\n"
                 "  LEFT JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
                 " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
                 " ORDER BY P.DESCRICAO");
    DS_RecepcaoItemProgramado = fonte("DS_RecepcaoItemProgramado", Q_RecepcaoItemProgramado);
    Q_RecepcaoFormaEntrada = consulta(
        "Q_RecepcaoFormaEntrada",
        "SELECT /*PRG#7812*/ F.ID_RECEPCAO_FORMA_ENTRADA, F.ID_RECEPCAO_PRODUTO, F.FORMA_ENTRADA, F.DATA_RECEPCAO,\n"
        "       F.ID_DESTINO_RECEPCAO_PRODUTO, D.DESCRICAO DESCRICAO_DESTINO\n"
        "  FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA F\n"
        "  LEFT JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = "
        "F.ID_DESTINO_RECEPCAO_PRODUTO\n"
        " WHERE F.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
        " ORDER BY D.DESCRICAO");
    DS_RecepcaoFormaEntrada = fonte("DS_RecepcaoFormaEntrada", Q_RecepcaoFormaEntrada);
    Q_ConsistenciaLeitura = consulta(
        "Q_ConsistenciaLeitura",
        "SELECT /*PRG#7813*/ X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
        "       SUM(X.PESO_CONS) PESO_CONS, SUM(X.QUANTIDADE_CONS) QUANTIDADE_CONS,\n"
        "       SUM(X.PESO_REC) PESO_REC, SUM(X.QUANTIDADE_REC) QUANTIDADE_REC\n"
        "  FROM (SELECT IR.SEQUENCIAL_PRODUTO, NVL(IR.PESO, 0) PESO_CONS, NVL(IR.QUANTIDADE, 1) QUANTIDADE_CONS,\n"
        "               0 PESO_REC, 0 QUANTIDADE_REC\n"
        "          FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
        "         WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
        "           AND IR.SERIE = :serie\n"
        "        UNION ALL\n"
        "        SELECT I.SEQUENCIAL_PRODUTO, 0, 0, NVL(I.PESO, 0), NVL(I.QUANTIDADE, 1)\n"
        "          FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO I\n"
        "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = I.ID_RECEPCAO_PRODUTO\n"
        "          JOIN KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G ON G.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\n"
        "               AND G.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO AND G.FORMA_ENTRADA = 'L'\n"
        "         WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
        "           AND R.TIPO_RECEPCAO <> 'D') X\n"
        "  JOIN KORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO\n"
        " GROUP BY X.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO\n"
        " ORDER BY P.DESCRICAO_FATURAMENTO");
    DS_ConsistenciaLeitura = fonte("DS_ConsistenciaLeitura", Q_ConsistenciaLeitura);
    Q_ConferenciaFechamento =
        consulta("Q_ConferenciaFechamento",
                 "SELECT /*PRG#7814*/ G.SEQUENCIAL_PRODUTO, SUM(NVL(G.PESO, 0)) PESO_PROGRAMADO,\n"
                 "       (SELECT SUM(NVL(I.PESO, 0)) FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO I\n"
                 "         WHERE I.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO AND I.SEQUENCIAL_PRODUTO = "
                 "G.SEQUENCIAL_PRODUTO) PESO_RECEBIDO\n"
                 "  FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
                 " WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
                 " GROUP BY G.ID_RECEPCAO_PRODUTO, G.SEQUENCIAL_PRODUTO");
    Q_Item_Recepcao = consulta(
        "Q_Item_Recepcao",
        "SELECT /*PRG#7815*/ P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO_FATURAMENTO,\n"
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
        "                 JOIN KORVA_VEN.IMPORTACAO_PRODUTO IP ON IP.ID_IMPORTACAO_PRODUTO = IA.ID_IMPORTACAO_PRODUTO\n"
        "                WHERE II.ID_CONSISTENCIA_ITEM_RECEPCAO = IR.ID_CONSISTENCIA_ITEM_RECEPCAO\n"
        "                  AND IP.CODIGO_FORNECEDOR = :codigo_entidade)\n"
        " ORDER BY P.SEQUENCIAL_PRODUTO, IR.NUMERO_CAIXA");
    Q_DestinoRecepcao = consulta(
        "Q_DestinoRecepcao",
        "SELECT /*PRG#7816*/ DISTINCT X.ID_DESTINO_RECEPCAO_PRODUTO,\n"
        "       CASE WHEN D.TIPO_ESTOQUE = 'P' THEN 'OP ' || D.ID_TABELA_PCP ELSE NVL(C.DESCRICAO, D.DESCRICAO) END "
        "DESCRICAO_ESTOQUE,\n"
        "       D.TIPO_ESTOQUE, D.ID_TABELA_PCP, D.GANCHEIRA, D.QUANTIDADE_GANCHEIRA, D.IMPRIME_ETIQUETA,\n"
        "       D.ENDERECO_ESTOCAGEM, D.CODIGO_CAMARA, D.ATUALIZA_ESTOQUE\n"
        "  FROM (SELECT G.ID_DESTINO_RECEPCAO_PRODUTO\n"
        "          FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO G\n"
        "          JOIN KORVA_VEN.RECEPCAO_PRODUTO R ON R.ID_RECEPCAO_PRODUTO = G.ID_RECEPCAO_PRODUTO\n"
        "         WHERE G.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
        "           AND G.FORMA_ENTRADA = :forma_entrada\n"
        "           AND NVL(G.DATA_RECEPCAO, R.DATA_RECEPCAO) = :data_recepcao\n"
        "           AND (G.SEQUENCIAL_PRODUTO = :sequencial_produto OR :sequencial_produto = 0)\n"
        "        UNION\n"
        "        SELECT F.ID_DESTINO_RECEPCAO_PRODUTO\n"
        "          FROM KORVA_VEN.RECEPCAO_FORMA_ENTRADA F\n"
        "         WHERE F.ID_RECEPCAO_PRODUTO = :id_recepcao_produto\n"
        "           AND F.FORMA_ENTRADA = :forma_entrada\n"
        "           AND F.DATA_RECEPCAO = :data_recepcao) X\n"
        "  JOIN KORVA_VEN.DESTINO_RECEPCAO_PRODUTO D ON D.ID_DESTINO_RECEPCAO_PRODUTO = X.ID_DESTINO_RECEPCAO_PRODUTO\n"
        "  LEFT JOIN KORVA_MAT.CAMARA C ON C.CODIGO_CAMARA = D.CODIGO_CAMARA\n"
        " ORDER BY 2");
}

TF_OrdemRecebimentoDetalhe::~TF_OrdemRecebimentoDetalhe() {
    RemoveOrdemRecebimentoAberta(this);
}

TQuery* TF_OrdemRecebimentoDetalhe::Ordem() const {
    return FLista->MainTable;
}

void TF_OrdemRecebimentoDetalhe::ReabreDaOrdem(TQuery* q) {
    TQuery* o = Ordem();
    q->Close();
    q->ParamByName("id_recepcao_produto")->SetValue(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    if (TParam* p = q->Params().FindParam("numero_documento"))
        p->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    if (TParam* p = q->Params().FindParam("serie")) p->SetValue(o->FieldByName("SERIE")->Value());
    q->Open();
}

void TF_OrdemRecebimentoDetalhe::GravaOrdem() {
    ExecutaOnExit();
    Grava();
    Ordem()->Edit();
}

bool TF_OrdemRecebimentoDetalhe::Editando() const {
    return IsEditState(Ordem()->State());
}

bool TF_OrdemRecebimentoDetalhe::OrdemAberta() const {
    return Ordem()->FieldByName("LIBERADA_RECEPCAO")->AsInteger() == 0 &&
           Ordem()->FieldByName("DATA_ENCERRAMENTO")->IsNull();
}

void TF_OrdemRecebimentoDetalhe::FormCreate(TObject* Sender) {
    TF_DetailGrid5::FormCreate(Sender);
    PageControl1->SetActivePage(TbS_ItensReceber);
    bool padrao = FLista->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    Pn_ItensReceberAlmoxarifado->SetEnabled(!padrao);
    Btn_AlmoxarifadoPadrao->SetEnabled(!padrao);
    GB_ItensNaoProgramados->SetVisible(false);
}

void TF_OrdemRecebimentoDetalhe::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    TQuery* o = Ordem();
    DBText_SituacaoRecebimento->Font.Color = clWhite;
    Q_Tipo_Ordem_Recebimento->Close();
    Q_Tipo_Ordem_Recebimento->Open();
    AtualizaCorSituacao();

    const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
    ReabreDaOrdem(Q_RecepcaoItemProgramado);
    ReabreDaOrdem(Q_RecepcaoFormaEntrada);
    if (tipo != "N") {
        ReabreDaOrdem(Q_ConsistenciaLeitura);
        ReabreDaOrdem(Q_RastreabilidadeAbate);
    }

    bool padrao = FLista->Parametro("UTILIZA_ALMOX_PADRAO_RECEPCAO") == 1;
    DBEdt_AlmoxarifadoPadrao->SetEnabled(!padrao);
    Cor(DBEdt_AlmoxarifadoPadrao, !padrao);
    Btn_AlmoxarifadoPadrao->SetEnabled(!padrao);

    AplicaTipoRecepcao(tipo);
    HabilitaRastreabilidade(o->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1);
    ExibeSequenciaBanda(o->FieldByName("UTILIZA_SEQUENCIA_PECA_BANDA")->AsInteger() == 1);
    HabilitaItensNaoProgramados(o->FieldByName("UTILIZA_RECEPCAO_FORMA_ENTRADA")->AsInteger() == 1);

    bool liberada = o->FieldByName("LIBERADA_RECEPCAO")->AsInteger() != 0;
    B_LiberarRecepcao->Caption = liberada ? kDesativar : kLiberar;
    DBCkBPaletizar->SetEnabled(!liberada);

    if (!o->FieldByName("CODIGO_ENTIDADE")->IsNull()) VerificaFormaRecepcaoFornecedor();
    HabilitaEdicao(OrdemAberta());

    bool tem_itens = !Q_RecepcaoItemProgramado->IsEmpty();
    btnImportarItens->SetEnabled(!tem_itens);
    btnGerarPallets->SetEnabled(tem_itens);

    Q_TipoRastreabilidade->Close();
    Q_TipoRastreabilidade->Open();
    AlternaPainelDevolucao(tipo);
    Q_ModeloPallet->Close();
    Q_ModeloPallet->Open();
    Q_TipoPallet->Close();
    Q_TipoPallet->Open();
    DBCkBPaletizarClick(DBCkBPaletizar);
    // From here on an import launched from this order has it show the boxes the import writes.
    RegistraOrdemRecebimentoAberta(this);
}

void TF_OrdemRecebimentoDetalhe::FormClose(TObject* Sender, TCloseAction& Action) {
    if (Q_RastreabilidadeAbate->Active() && IsEditState(Q_RastreabilidadeAbate->State())) {
        try {
            Q_RastreabilidadeAbate->Post();
            Q_RastreabilidadeAbate->ApplyUpdates();
        } catch (const Exception&) {
            // The traceability rows are the user's notes on the way out; the order's own question follows.
        }
    }
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action != caNone) RemoveOrdemRecebimentoAberta(this);
}

void TF_OrdemRecebimentoDetalhe::B_GravaClick(TObject* Sender) {
    if (!Editando()) Ordem()->Edit();
    TF_DetailGrid5::B_GravaClick(Sender);
}

void TF_OrdemRecebimentoDetalhe::PageControl1Change(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TbSRastreabilidade && OrdemAberta()) {
        bool usa = Ordem()->FieldByName("UTILIZA_RASTREABILIDADE_ABATE")->AsInteger() == 1;
        HabilitaRastreabilidade(usa);
        std::string origem = Q_RastreabilidadeAbate->Active() && !Q_RastreabilidadeAbate->IsEmpty()
                                 ? Q_RastreabilidadeAbate->FieldByName("ORIGEM")->AsString()
                                 : "";
        Btn_AdicionaRastreabilidade->SetEnabled(origem != "I" && usa);
        Btn_ImportaExcel->SetEnabled(origem != "M" && usa);
    } else if (page == TbSConsultaFechamento) {
        Q_ConferenciaFechamento->Close();
        Q_ConferenciaFechamento->ParamByName("id_recepcao_produto")
            ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
        Q_ConferenciaFechamento->Open();
    }
}

void TF_OrdemRecebimentoDetalhe::pgDevolucaoChange(TObject*) {
    if (pgDevolucao->ActivePage() != tabFechamentoDevolucao) return;
    Q_ConferenciaFechamento->Close();
    Q_ConferenciaFechamento->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_ConferenciaFechamento->Open();
}

void TF_OrdemRecebimentoDetalhe::AtualizaCorSituacao() {
    std::string situacao = Ordem()->FieldByName("SITUACAO")->AsString();
    int banda = situacao == "Encerrada" ? 1 : situacao == "Finalizada" ? 2 : 0;
    DBText_SituacaoRecebimento->Color = FLista->View_OrdemRecebimento->Bands[banda].Styles.Header.Color;
}

void TF_OrdemRecebimentoDetalhe::AplicaTipoRecepcao(const std::string& T) {
    bool compra = T == "C";
    for (TWinControl* c :
         {static_cast<TWinControl*>(DBEdt_OrdemCompraAno), static_cast<TWinControl*>(DBEdt_OrdemCompra)}) {
        c->SetEnabled(compra);
        Cor(c, compra);
    }
    Btn_OrdemCompra->SetEnabled(compra);
    bool folhas = T != "N" && T != "I";
    TbSConsistenciaLeitura->TabVisible = folhas;
    TbSRastreabilidade->TabVisible = folhas;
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

void TF_OrdemRecebimentoDetalhe::HabilitaEdicao(bool E) {
    TQuery* o = Ordem();
    const std::string tipo = Trim(o->FieldByName("TIPO_RECEPCAO")->AsString());
    for (TControl* c : std::initializer_list<TControl*>{DBLookupComboBox1,
                                                        DBEdt_DataRecepcao,
                                                        rgFormaEntrada,
                                                        Btn_AdicionaItensProgramados,
                                                        Btn_AdicionaItensProgramadosDev,
                                                        ChkRecepcaoFormaEntrada,
                                                        ChkRecepcaoFormaEntradaDev,
                                                        DBEdt_Transportadora,
                                                        Btn_Transportadora,
                                                        DBEdt_PlacaVeiculo,
                                                        DBEdt_Observacoes,
                                                        DBEdt_NumeroCertificado,
                                                        ChkUtilizaRastreabilidade,
                                                        DBEdt_Habilitacao,
                                                        Btn_Habilitacao,
                                                        cmbTipoRastreabilidade,
                                                        Btn_AdicionaRastreabilidade,
                                                        Btn_ModificaRasteabilidade,
                                                        Btn_ExcluirRastreabilidade,
                                                        Btn_ImportaExcel,
                                                        B_Grava,
                                                        edtDevolucaoData,
                                                        DBCkBPaletizar,
                                                        cmbTipoPallet,
                                                        cmbModeloPallet,
                                                        btn_importar,
                                                        btn_layoutExp})
        c->SetEnabled(E);
    ViewRastreabilidade->OptionsData.Editing = E;
    for (TWinControl* c : std::initializer_list<TWinControl*>{
             DBEdt_Transportadora, DBEdt_PlacaVeiculo, DBEdt_Observacoes, DBEdt_NumeroCertificado, DBEdt_Habilitacao})
        Cor(c, E);

    bool compra = (E && tipo != "N") || tipo == "I";
    for (TWinControl* c :
         {static_cast<TWinControl*>(DBEdt_OrdemCompraAno), static_cast<TWinControl*>(DBEdt_OrdemCompra)}) {
        c->SetEnabled(compra);
        Cor(c, compra);
    }
    Btn_OrdemCompra->SetEnabled(compra);

    bool itens = Q_RecepcaoItemProgramado->Active() && !Q_RecepcaoItemProgramado->IsEmpty();
    Btn_ExcluirItensProgramados->SetEnabled(E && itens);
    Btn_ExcluirItensProgramadosDev->SetEnabled(E && itens);
    Btn_ModificaItensProgramados->SetEnabled(itens);
    Btn_ModificaItensProgramadosDev->SetEnabled(itens);
    bool nao_programados = E && o->FieldByName("UTILIZA_RECEPCAO_FORMA_ENTRADA")->AsInteger() == 1;
    for (TControl* c :
         std::initializer_list<TControl*>{Btn_AdicionaItensNaoProgramados, Btn_ExcluirItensNaoProgramados,
                                          Btn_AdicionaItensNaoProgramadosDev, Btn_ExcluirItensNaoProgramadosDev})
        c->SetEnabled(nao_programados);
    DBCkBIdentificaSeqBanda->SetEnabled(E && (!Q_RastreabilidadeAbate->Active() || Q_RastreabilidadeAbate->IsEmpty()));

    bool fechada = !o->FieldByName("DATA_FECHAMENTO_NFE")->IsNull();
    B_LiberarRecepcao->SetEnabled(!fechada && formaRecepcaoFornecedor() != FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetEnabled(!fechada);
    B_EncerrarRecepcao->SetVisible(formaRecepcaoFornecedor() == FormaRecepcaoArquivoFornecedor);
    HabilitaChaveEntidade();
    B_EncerrarRecepcao->Caption =
        SituacaoEncerramento(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value()) == "D" ? kDesfazer : kEncerrar;
}

bool TF_OrdemRecebimentoDetalhe::ValidaProdutoPesoPadraoAutomatico(const std::string& P_CodigoProduto) {
    auto q = NovaConsultaRecepcao(
        "SELECT COUNT(*) QTDE FROM KORVA_VEN.PRODUTO\n"
        " WHERE CODIGO_PRODUTO = :codigo_produto AND PERMITE_PESO_PADRAO = 1 AND TIPO_PESO_PADRAO = 'A'");
    q->ParamByName("codigo_produto")->SetAsString(P_CodigoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0;
}

bool TF_OrdemRecebimentoDetalhe::VerificaFormaEntradaPesoPadrao(const std::string& P_CodigoProduto) {
    return !ValidaProdutoPesoPadraoAutomatico(P_CodigoProduto);
}
