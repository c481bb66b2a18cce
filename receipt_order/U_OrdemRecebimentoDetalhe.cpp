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
#include "supplier_files/U_LayoutArquivoExpedicaoRecepcao.h"
#include "supplier_files/U_OrdemRecebimentoImportarProduto.h"

namespace {

constexpr const char* kLiberar = "&Liberar Recepção";
constexpr const char* kDesativar = "&Desativar Recepção";
constexpr const char* kEncerrar = "&Encerrar Recepção";
constexpr const char* kDesfazer = "&Desfazer Encerramento";

bool Vazio(const TField* f) {
    return f->IsNull() || Trim(f->AsString()).empty();
}

std::string Digitos(const std::string& texto) {
    std::string out;
    for (char c : texto)
        if (c >= '0' && c <= '9') out.push_back(c);
    return out;
}

// Positions of the access key, 1-based as the key's layout counts them.
std::string Trecho(const std::string& chave, size_t inicio, size_t fim) {
    if (chave.size() < inicio) return "";
    return chave.substr(inicio - 1, fim - inicio + 1);
}

void Cor(TWinControl* c, bool habilitado) {
    c->Color = habilitado ? clWindow : clBtnFace;
}

}  // namespace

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

void TF_OrdemRecebimentoDetalhe::ReabreConsistenciaLeitura() {
    ReabreDaOrdem(Q_ConsistenciaLeitura);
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

void TF_OrdemRecebimentoDetalhe::BotaoPorF3(TDBEdit* edit, TSpeedButton* botao) {
    edit->OnKeyDown = [botao](TObject*, WORD& Key, TShiftState) {
        if (Key == 114 && botao->Enabled()) botao->Click();
    };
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
    // Generating the order's items from its programmed ones is not built, so the button stays off rather
    // than offer a click that does nothing.
    btnImportarItens->SetEnabled(false);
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

void TF_OrdemRecebimentoDetalhe::DBLookupComboBox1CloseUp(TObject*) {
    std::string tipo = Trim(Variant(DBLookupComboBox1->KeyValue()).IsNull() ? std::string()
                                                                            : DBLookupComboBox1->KeyValue().AsString());
    AlternaPainelDevolucao(tipo);
    AplicaTipoRecepcao(tipo);
    HabilitaEdicao(OrdemAberta());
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

void TF_OrdemRecebimentoDetalhe::btnRefreshClick(TObject*) {
    Q_RastreabilidadeAbate->Close();
    Q_RastreabilidadeAbate->ParamByName("id_recepcao_produto")
        ->SetValue(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->Value());
    Q_RastreabilidadeAbate->Open();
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

void TF_OrdemRecebimentoDetalhe::HabilitaChaveEntidade() {
    TQuery* o = Ordem();
    std::string situacao = o->FieldByName("SITUACAO")->AsString();
    bool sem_chave = FLista->Parametro("PERMIT_LIBERAR_OR_SEM_CHAVE_NF") != 0 &&
                     (situacao == "Aberta" || situacao == "Liberada") && Vazio(o->FieldByName("CHAVE_ACESSO_NFE"));
    if (sem_chave) {
        DBEdt_ChaveAcessoNFe->SetEnabled(true);
        DBEdt_Entidade->SetEnabled(true);
        Cor(DBEdt_Entidade, true);
        Btn_Entidade->SetEnabled(true);
    } else {
        // The entity then comes from the key.
        DBEdt_ChaveAcessoNFe->SetEnabled(DBLookupComboBox1->Enabled());
        DBEdt_Entidade->SetEnabled(false);
        Cor(DBEdt_Entidade, false);
        Btn_Entidade->SetEnabled(false);
    }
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

std::string TF_OrdemRecebimentoDetalhe::SituacaoEncerramento(const Variant& IdRecepcaoProduto) {
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7817*/ COUNT(*) QTDE\n"
        "  FROM KORVA_PCP.LOTE_ENTRADA L\n"
        "  JOIN KORVA_VEN.ITEM_RECEPCAO_PRODUTO I ON I.ID_ITEM_RECEPCAO_PRODUTO = L.ID_ITEM_RECEPCAO_PRODUTO\n"
        " WHERE I.ID_RECEPCAO_PRODUTO = :id_recepcao_produto");
    q->ParamByName("id_recepcao_produto")->SetValue(IdRecepcaoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0 ? "D" : "E";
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

bool TF_OrdemRecebimentoDetalhe::VerificaFormaRecepcaoFornecedor() {
    TQuery* o = Ordem();
    SetformaRecepcaoFornecedor(-1);
    idLayoutArquivo = 0;
    idLayoutEtiqueta = 0;
    B_EncerrarRecepcao->SetVisible(false);
    bool travou = false;
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7818*/ F.FORMA_RECEPCAO_PROD_MAT, F.ID_LAYOUT_ARQUIVO_EXP_REC, F.ID_LAYOUT_ETIQUETA_TERCEIROS\n"
        "  FROM KORVA_MAT.FORNECEDOR F\n"
        "  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
        " WHERE E.CODIGO_ENTIDADE = :codigo_entidade");
    q->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
    q->Open();
    double forma = -1;
    if (!q->IsEmpty()) {
        idLayoutArquivo = q->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat();
        idLayoutEtiqueta = q->FieldByName("ID_LAYOUT_ETIQUETA_TERCEIROS")->AsFloat();
        if (!q->FieldByName("FORMA_RECEPCAO_PROD_MAT")->IsNull())
            forma = q->FieldByName("FORMA_RECEPCAO_PROD_MAT")->AsFloat();
    }
    if (forma == FormaRecepcaoEtiquetaArquivo || forma == FormaRecepcaoEtiquetaCodbar ||
        forma == FormaRecepcaoArquivoFornecedor) {
        SetformaRecepcaoFornecedor(forma);
        rgFormaEntrada->SetItemIndex(0);
        rgFormaEntrada->SetEnabled(false);
        travou = true;
    } else {
        rgFormaEntrada->SetEnabled(true);
    }
    if (!o->FieldByName("ID_IMPORTACAO_PRODUTO")->IsNull()) {
        auto arquivos = NovaConsultaRecepcao(
            "SELECT COUNT(*) QTDE FROM KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO WHERE ID_IMPORTACAO_PRODUTO = "
            ":id_importacao_produto");
        arquivos->ParamByName("id_importacao_produto")->SetValue(o->FieldByName("ID_IMPORTACAO_PRODUTO")->Value());
        arquivos->Open();
        if (arquivos->FieldByName("QTDE")->AsInteger() == 1)
            idLayoutArquivo = o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->AsFloat();
    }
    bool fechada = !o->FieldByName("DATA_FECHAMENTO_NFE")->IsNull();
    B_LiberarRecepcao->SetEnabled(!fechada && formaRecepcaoFornecedor() != FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetVisible(formaRecepcaoFornecedor() == FormaRecepcaoArquivoFornecedor);
    B_EncerrarRecepcao->SetEnabled(!fechada);
    B_EncerrarRecepcao->Caption =
        SituacaoEncerramento(o->FieldByName("ID_RECEPCAO_PRODUTO")->Value()) == "D" ? kDesfazer : kEncerrar;
    return travou;
}

void TF_OrdemRecebimentoDetalhe::Pesquisa(const std::string& sql, int coluna_padrao, int operador, const char* campo,
                                          TDBEdit* edit, void (TF_OrdemRecebimentoDetalhe::*saida)(TObject*)) {
    // Every look-up of the header returns its second column, the code.
    Variant valor = F_PesquisaGlobal5->Open(sql, 2, coluna_padrao, operador, pgWordSearch, "");
    if (valor.IsNull() || valor.IsEmpty()) return;
    if (!Editando()) Ordem()->Edit();
    Ordem()->FieldByName(campo)->SetValue(valor);
    (this->*saida)(edit);
}

void TF_OrdemRecebimentoDetalhe::Btn_EntidadeClick(TObject*) {
    Pesquisa(
        "SELECT REPLACE(REPLACE(REPLACE(V.CPF_CNPJ, '.', ''), '-', ''), '/', '') \"CPF/CNPJ\",\n"
        "       V.CODIGO_ENTIDADE \"Código\", V.NOME \"Razão Social\", V.FANTASIA \"Fantasia\"\n"
        "  FROM KORVA_VEN.V_ENTIDADE V\n"
        " WHERE EXISTS (SELECT 1 FROM KORVA_VEN.RELACIONAMENTO_ENTIDADE R\n"
        "                 JOIN KORVA_VEN.TIPO_ENTIDADE T ON T.CODIGO_TIPO_ENTIDADE = R.CODIGO_TIPO_ENTIDADE\n"
        "                WHERE R.ID_ENTIDADE = V.ID_ENTIDADE AND T.CODIGO_TIPO_ENTIDADE IN (1, 3))",
        1, 3, "CODIGO_ENTIDADE", DBEdt_Entidade, &TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_OrdemCompraClick(TObject*) {
    std::string fornecedor = FloatToStr(Ordem()->FieldByName("CODIGO_ENTIDADE")->AsFloat());
    Variant linha = F_PesquisaGlobal5->Open(
        "SELECT O.NUMERO_ORDEM \"Ordem Compra\", O.ANO_ORDEM_COMPRA \"Ano\", O.NUMERO_ORDEM_COMPRA \"Número\",\n"
        "       O.DATA_EMISSAO \"Data Emissão\", TO_CHAR(O.ROWID) \"ROWID\"\n"
        "  FROM KORVA_MAT.ORDEM_COMPRA O\n"
        " WHERE O.APROVADO = 'S'\n"
        "   AND O.DATA_BAIXA IS NULL\n"
        "   AND (O.CODIGO_FORNECEDOR = " +
            fornecedor +
            "\n"
            "        OR O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR F\n"
            "                                    WHERE F.CGC_MATRIZ = (SELECT M.CGC FROM KORVA_MAT.FORNECEDOR M\n"
            "                                                           WHERE M.CODIGO_FORNECEDOR = " +
            fornecedor + ")))",
        5, 1, 1, pgWordSearch, "");
    if (linha.IsNull() || linha.IsEmpty() || linha.AsString().empty()) return;
    auto q = NovaConsultaRecepcao(
        "SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA FROM KORVA_MAT.ORDEM_COMPRA WHERE ROWID = :linha");
    q->ParamByName("linha")->SetAsString(linha.AsString());
    q->Open();
    if (q->IsEmpty()) return;
    if (!Editando()) Ordem()->Edit();
    Ordem()->FieldByName("ANO_ORDEM_COMPRA")->SetValue(q->FieldByName("ANO_ORDEM_COMPRA")->Value());
    Ordem()->FieldByName("NUMERO_ORDEM_COMPRA")->SetValue(q->FieldByName("NUMERO_ORDEM_COMPRA")->Value());
}

void TF_OrdemRecebimentoDetalhe::Btn_AlmoxarifadoPadraoClick(TObject*) {
    Pesquisa(
        "SELECT NOME \"Nome\", CODIGO_ALMOXARIFADO \"Código\"\n"
        "  FROM KORVA_MAT.V_ALMOXARIFADO\n"
        " WHERE CODIGO_EMPRESA = " +
            FloatToStr(Ordem()->FieldByName("CODIGO_EMPRESA")->AsFloat()),
        1, 1, "CODIGO_ALMOXARIFADO", DBEdt_AlmoxarifadoPadrao,
        &TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_TransportadoraClick(TObject*) {
    Pesquisa(
        "SELECT Razao_Social \"Razão Social\", Sequencial_Transportadora \"Código\"\n"
        "  FROM KORVA_VEN.Transportadora\n"
        " WHERE id_entidade IN (SELECT ID_ENTIDADE FROM KORVA_VEN.V_ENTIDADE)",
        1, 1, "SEQUENCIAL_TRANSPORTADORA", DBEdt_Transportadora, &TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit);
}

void TF_OrdemRecebimentoDetalhe::Btn_HabilitacaoClick(TObject*) {
    Pesquisa(
        "SELECT descricao \"Descrição\", id_destino_abate \"Código\"\n"
        "  FROM KORVA_PEC.DESTINO_ABATE\n"
        " WHERE tipo_destino = 'P'\n"
        "   AND (ativo IS NULL OR ativo = 1)",
        1, 1, "ID_DESTINO_ABATE", DBEdt_Habilitacao, &TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit);
}

void TF_OrdemRecebimentoDetalhe::DBEdt_EntidadeExit(TObject*) {
    TQuery* o = Ordem();
    if (Editando()) {
        o->FieldByName("NOME_ENTIDADE")
            ->SetValue(RetornaCampo("KORVA_VEN.ENTIDADE", "NOME", "CODIGO_ENTIDADE", "",
                                    o->FieldByName("CODIGO_ENTIDADE")->Value()));
    }
    if (!Vazio(o->FieldByName("NOME_ENTIDADE"))) {
        Variant id = RetornaCampo("KORVA_VEN.ENTIDADE", "ID_ENTIDADE", "CODIGO_ENTIDADE", "",
                                  o->FieldByName("CODIGO_ENTIDADE")->Value());
        if (id.IsNull() || EntidadeAtiva(id.AsDouble()) != 1) {
            MessageDlg("Atenção! Essa Entidade encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                       mtError, mbOK);
            Abort();
        }
    }
    AtualizaDadosSanitarios();
    VerificaFormaRecepcaoFornecedor();
}

void TF_OrdemRecebimentoDetalhe::AtualizaDadosSanitarios() {
    TQuery* o = Ordem();
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7819*/ F.SIF,\n"
        "       CASE WHEN F.SIF IS NOT NULL AND F.ORGAO_SANITARIO IS NULL THEN 'SIF' ELSE F.ORGAO_SANITARIO END "
        "ORGAO_SANITARIO,\n"
        "       TRIM(REPLACE(REPLACE(REPLACE(NVL(F.CGC, C.CGC), '.', ''), '/', ''), '-', '')) CNPJ\n"
        "  FROM KORVA_VEN.ENTIDADE E\n"
        "  LEFT JOIN KORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"
        "  LEFT JOIN KORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"
        " WHERE E.CODIGO_ENTIDADE = :codigo_entidade");
    q->ParamByName("codigo_entidade")->SetValue(o->FieldByName("CODIGO_ENTIDADE")->Value());
    q->Open();
    if (q->IsEmpty() || !Editando()) return;
    TField* sif = q->FieldByName("SIF");
    if (sif->IsNull() != o->FieldByName("SIF")->IsNull() ||
        (!sif->IsNull() && sif->AsLargeInt() != o->FieldByName("SIF")->AsLargeInt()))
        o->FieldByName("SIF")->SetValue(sif->Value());
    for (const char* campo : {"ORGAO_SANITARIO", "CNPJ"})
        if (q->FieldByName(campo)->Value() != o->FieldByName(campo)->Value())
            o->FieldByName(campo)->SetValue(q->FieldByName(campo)->Value());
}

void TF_OrdemRecebimentoDetalhe::DBEdt_AlmoxarifadoPadraoExit(TObject* Sender) {
    if (!Editando()) return;
    TQuery* o = Ordem();
    if (Vazio(o->FieldByName("CODIGO_ALMOXARIFADO"))) {
        o->FieldByName("NOME_ALMOXARIFADO")->Clear();
        return;
    }
    Variant nome = RetornaCampo("KORVA_MAT.V_ALMOXARIFADO", "Nome", "CODIGO_ALMOXARIFADO",
                                "CODIGO_EMPRESA = " + FloatToStr(FLista->cbEmpresas->KeyValue().AsDouble()),
                                o->FieldByName("CODIGO_ALMOXARIFADO")->Value());
    if (nome.IsNull()) {
        MessageDlg("Atenção! Almoxarifado não cadastrado ou inativo no sistema! ", mtError, mbOK);
        o->FieldByName("CODIGO_ALMOXARIFADO")->Clear();
        o->FieldByName("NOME_ALMOXARIFADO")->Clear();
        if (auto* edit = dynamic_cast<TWinControl*>(Sender); edit && edit->CanFocus()) edit->SetFocus();
        Abort();
    }
    o->FieldByName("NOME_ALMOXARIFADO")->SetValue(nome);
}

void TF_OrdemRecebimentoDetalhe::DBEdt_TransportadoraExit(TObject*) {
    if (!Editando()) return;
    TQuery* o = Ordem();
    Variant codigo = o->FieldByName("SEQUENCIAL_TRANSPORTADORA")->Value();
    o->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA")
        ->SetValue(RetornaCampo("KORVA_VEN.Transportadora", "Razao_Social", "Sequencial_Transportadora", "", codigo));
    if (Vazio(o->FieldByName("RAZAO_SOCIAL_TRANSPORTADORA"))) return;
    Variant id = RetornaCampo("KORVA_VEN.Transportadora", "id_entidade", "Sequencial_Transportadora", "", codigo);
    if (id.IsNull() || EntidadeAtiva(id.AsDouble()) != 1) {
        MessageDlg("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ",
                   mtError, mbOK);
        Abort();
    }
}

void TF_OrdemRecebimentoDetalhe::DBEdt_HabilitacaoExit(TObject*) {
    TQuery* o = Ordem();
    TField* id = o->FieldByName("ID_DESTINO_ABATE");
    if (id->IsNull() || id->AsFloat() == 0) {
        if (!id->IsNull() || !o->FieldByName("PROCEDENCIA")->IsNull()) {
            if (!Editando()) o->Edit();
            o->FieldByName("PROCEDENCIA")->Clear();
            id->Clear();
        }
        return;
    }
    auto q = NovaConsultaRecepcao(
        "SELECT DESCRICAO FROM KORVA_PEC.DESTINO_ABATE\n"
        " WHERE ID_DESTINO_ABATE = :id_destino_abate AND (ATIVO IS NULL OR ATIVO = 1)");
    q->ParamByName("id_destino_abate")->SetValue(id->Value());
    q->Open();
    if (!Editando()) o->Edit();
    if (q->IsEmpty()) {
        MessageDlg("Habilitação não cadastrada ou inativa. Por favor, verifique!", mtError, mbOK);
        o->FieldByName("PROCEDENCIA")->Clear();
        id->Clear();
        if (DBEdt_Habilitacao->CanFocus()) DBEdt_Habilitacao->SetFocus();
        Abort();
    }
    o->FieldByName("PROCEDENCIA")->SetValue(q->FieldByName("DESCRICAO")->Value());
}

void TF_OrdemRecebimentoDetalhe::DBEdt_ChaveAcessoNFeExit(TObject*) {
    TQuery* o = Ordem();
    TField* campo = o->FieldByName("CHAVE_ACESSO_NFE");
    std::string chave = Trim(campo->AsString());
    if (chave.empty()) {
        if (!o->FieldByName("NUMERO_NOTA_ENTRADA")->IsNull() || !o->FieldByName("SERIE")->IsNull()) {
            if (!Editando()) o->Edit();
            o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
            o->FieldByName("SERIE")->Clear();
        }
    } else {
        FLista->ValidaChaveAcessoNFe(chave);
        if (Trim(o->FieldByName("TIPO_RECEPCAO")->AsString()) != "N")
            PreencheDadosChaveNFe();
        else
            PreencheDadosChaveNFeCancelada();
    }
    HabilitaChaveEntidade();
}

namespace {

// The entity whose CPF or CNPJ has the digits of the document; Null when none.
Variant EntidadePorDocumento(const std::string& documento) {
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7820*/ CODIGO_ENTIDADE FROM KORVA_VEN.ENTIDADE\n"
        " WHERE KORVA.SO_NUMERO(CPF_CNPJ) = KORVA.SO_NUMERO(:DOCUMENTO)\n"
        " ORDER BY ID_ENTIDADE");
    q->ParamByName("DOCUMENTO")->SetAsString(documento);
    q->Open();
    return q->IsEmpty() ? Variant(Null()) : q->FieldByName("CODIGO_ENTIDADE")->Value();
}

}  // namespace

void TF_OrdemRecebimentoDetalhe::PreencheDadosChaveNFe() {
    if (!Editando()) return;
    TQuery* o = Ordem();
    const std::string chave = Trim(o->FieldByName("CHAVE_ACESSO_NFE")->AsString());
    const std::string documento = Trecho(chave, 7, 20);
    Variant entidade = EntidadePorDocumento(documento);
    auto limpa = [o] {
        o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
        o->FieldByName("SERIE")->Clear();
        o->FieldByName("CODIGO_ENTIDADE")->Clear();
    };
    if (entidade.IsNull()) {
        std::string cnpj = documento;
        FormataCNPJ(cnpj);
        MessageDlg("Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (" + cnpj +
                       "). Por favor, verifique!",
                   mtError, mbOK);
        limpa();
        Abort();
    }
    o->FieldByName("NUMERO_NOTA_ENTRADA")->SetAsFloat(StrToFloat(Trecho(chave, 26, 34)));
    std::string serie = Trecho(chave, 23, 25);
    int numero = 0;
    o->FieldByName("SERIE")->SetAsString(TryStrToInt(serie, numero) ? IntToStr(numero) : serie);
    o->FieldByName("CODIGO_ENTIDADE")->SetValue(entidade);
    DBEdt_EntidadeExit(DBEdt_Entidade);

    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7821*/ N.SERIE, N.SITUACAO, CN.POSSUI_RECEPCAO_FISICA, T.RECEPCAO_FISICA\n"
        "  FROM KORVA_MAT.NOTA_ENTRADA N\n"
        "  LEFT JOIN KORVA_MAT.CATEGORIA_NOTA_ENTRADA CN ON CN.CODIGO_CATEGORIA = N.CODIGO_CATEGORIA\n"
        "  LEFT JOIN KORVA_MAT.NOTA_ENTRADA_PARAMETROS T ON T.CODIGO_EMPRESA = N.CODIGO_EMPRESA\n"
        " WHERE N.NOTA_ENTRADA = :nota_entrada\n"
        "   AND (N.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KORVA_MAT.FORNECEDOR F\n"
        "                                  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
        "                                 WHERE E.CODIGO_ENTIDADE = :codigo_entidade)\n"
        "        OR N.CODIGO_CLIENTE IN (SELECT C.CODIGO_CLIENTE FROM KORVA_FIN.CLIENTE C\n"
        "                                  JOIN KORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "                                 WHERE E.CODIGO_ENTIDADE = :codigo_entidade))\n"
        " ORDER BY N.SITUACAO");
    q->ParamByName("nota_entrada")->SetValue(o->FieldByName("NUMERO_NOTA_ENTRADA")->Value());
    q->ParamByName("codigo_entidade")->SetValue(entidade);
    q->Open();
    if (q->IsEmpty()) return;
    if (q->FieldByName("SITUACAO")->AsString() == "F" && q->FieldByName("RECEPCAO_FISICA")->AsString() == "O" &&
        q->FieldByName("POSSUI_RECEPCAO_FISICA")->AsInteger() == 1) {
        MessageDlg("Documento Inválido! Nota Entrada informada já está Fechada. Por favor, verifique!", mtWarning,
                   mbOK);
        limpa();
        DBEdt_EntidadeExit(DBEdt_Entidade);
        Abort();
    }
    o->FieldByName("SERIE")->SetValue(q->FieldByName("SERIE")->Value());
}

void TF_OrdemRecebimentoDetalhe::PreencheDadosChaveNFeCancelada() {
    if (!Editando()) return;
    TQuery* o = Ordem();
    const std::string chave = Trim(o->FieldByName("CHAVE_ACESSO_NFE")->AsString());
    const std::string documento = Trecho(chave, 7, 20);
    Variant entidade = EntidadePorDocumento(documento);
    if (entidade.IsNull()) {
        std::string cnpj = documento;
        FormataCNPJ(cnpj);
        MessageDlg("Atenção! Não localizado uma entidade para o CNPJ/CPF da Chave de Acesso NFe (" + cnpj +
                       "). Por favor, verifique!",
                   mtError, mbOK);
        o->FieldByName("NUMERO_NOTA_ENTRADA")->Clear();
        o->FieldByName("SERIE")->Clear();
        o->FieldByName("CODIGO_ENTIDADE")->Clear();
        Abort();
    }
    const std::string nota = Trecho(chave, 26, 34);
    o->FieldByName("NOTA_SAIDA")->SetAsString(nota);
    o->FieldByName("SERIE")->SetAsString(Trecho(chave, 23, 25));
    o->FieldByName("CODIGO_ENTIDADE")->SetValue(entidade);
    DBEdt_EntidadeExit(DBEdt_Entidade);
    if (Trim(nota).empty()) return;

    bool exige = FLista->Parametro("EXIGE_RECEPCAO_CANCELAMENTO") == 1;
    auto q = NovaConsultaRecepcao(
        std::string("SELECT /*PRG#7822*/ N.NOTA_SAIDA, N.SERIE, N.SEQUENCIAL_NOTA_SAIDA\n"
                    "  FROM KORVA_MAT.NOTA_SAIDA N\n"
                    " WHERE ") +
        (exige ? "N.SITUACAO IN ('I', 'R')" : "N.SITUACAO = 'C'") +
        "\n"
        "   AND LPAD(N.SERIE, 3, '0') = LPAD(:serie, 3, '0')\n"
        "   AND N.NOTA_SAIDA = :nota_saida\n"
        "   AND N.CODIGO_EMPRESA IN (SELECT EM.CODIGO_EMPRESA FROM KORVA_FIS.EMPRESA EM\n"
        "                             WHERE EM.CGC = (SELECT E.CPF_CNPJ FROM KORVA_VEN.ENTIDADE E\n"
        "                                              WHERE E.CODIGO_ENTIDADE = :codigo_entidade))");
    q->ParamByName("serie")->SetValue(o->FieldByName("SERIE")->Value());
    q->ParamByName("nota_saida")->SetAsString(nota);
    q->ParamByName("codigo_entidade")->SetValue(entidade);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Documento Fiscal " + nota + ", não localizado. O Documento deverá estar " +
                       (exige ? "Autorizado ou Denegado." : "Cancelado."),
                   mtError, mbOK);
        Abort();
    }
    o->FieldByName("SERIE_NOTA_SAIDA")->SetValue(q->FieldByName("SERIE")->Value());
    o->FieldByName("SERIE")->SetValue(q->FieldByName("SERIE")->Value());
    o->FieldByName("SEQUENCIAL_NOTA_SAIDA")->SetValue(q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value());
    o->FieldByName("NUMERO_NOTA_ENTRADA")->SetValue(q->FieldByName("NOTA_SAIDA")->Value());
    o->FieldByName("DOCUMENTO")->SetValue(q->FieldByName("NOTA_SAIDA")->Value());
}

// ---- Release and close ----

void TF_OrdemRecebimentoDetalhe::ValidaImportacaoArquivo(const Variant& CodigoEntidade,
                                                         const Variant& IdRecepcaoProduto) {
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7823*/ NVL(I.STATUS, 'P') STATUS\n"
        "  FROM KORVA_VEN.RECEPCAO_PRODUTO R\n"
        "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO I ON I.ID_IMPORTACAO_PRODUTO = R.ID_IMPORTACAO_PRODUTO\n"
        " WHERE R.ID_RECEPCAO_PRODUTO = :id_recepcao_produto");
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
        auto q = NovaConsultaRecepcao(
            "SELECT /*PRG#7824*/ COUNT(*) QTDE\n"
            "  FROM KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO IR\n"
            "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO_ITEM II ON II.ID_CONSISTENCIA_ITEM_RECEPCAO = "
            "IR.ID_CONSISTENCIA_ITEM_RECEPCAO\n"
            "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO_ARQUIVO IA ON IA.ID_IMPORTACAO_PRODUTO_ARQUIVO = "
            "II.ID_IMPORTACAO_PRODUTO_ARQUIVO\n"
            "  JOIN KORVA_VEN.IMPORTACAO_PRODUTO IP ON IP.ID_IMPORTACAO_PRODUTO = IA.ID_IMPORTACAO_PRODUTO\n"
            " WHERE IR.NUMERO_DOCUMENTO = :numero_documento\n"
            "   AND IR.SERIE = :serie\n"
            "   AND IP.CODIGO_FORNECEDOR = :codigo_entidade\n"
            "   AND IR.ID_ITEM_RECEPCAO_PRODUTO IS NULL");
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
    auto q = NovaConsultaRecepcao(
        "SELECT /*PRG#7825*/ COUNT(*) QTDE\n"
        "  FROM KORVA_VEN.LAYOUT_ETIQUETA_TERC_CAMPOS C\n"
        " WHERE C.ID_LAYOUT_ETIQUETA_TERCEIROS = :id_layout\n"
        "   AND C.CAMPO = 'NUMERO_CAIXA'\n"
        "   AND EXISTS (SELECT 1 FROM KORVA_VEN.V_ETIQUETA_TERCEIROS_CAMPOS V WHERE V.CAMPO = C.CAMPO)\n"
        "   AND EXISTS (SELECT 1 FROM KORVA_VEN.LAYOUT_ETIQUETA_TERCEIROS L\n"
        "                WHERE L.ID_LAYOUT_ETIQUETA_TERCEIROS = C.ID_LAYOUT_ETIQUETA_TERCEIROS)");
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
    try {
        o->Post();
    } catch (...) {
        flag->SetValue(antes[0]);
        data->SetValue(antes[1]);
        usuario->SetValue(antes[2]);
        throw;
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
            auto programado = NovaConsultaRecepcao(
                "SELECT COUNT(*) QTDE FROM KORVA_VEN.RECEPCAO_ITEM_PROGRAMADO\n"
                " WHERE ID_RECEPCAO_PRODUTO = :id_recepcao_produto AND SEQUENCIAL_PRODUTO = :sequencial_produto");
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
    auto q = NovaConsultaRecepcao(
        "INSERT /*PRG#7826*/ INTO KORVA.LOG_LEITURA_ETIQUETA (ID_LOG_LEITURA_ETIQUETA, USUARIO, DATA, TERMINAL, "
        "CODBAR,\n"
        "       CHAVE, PROCESSO)\n"
        "VALUES (KORVA.SQ_LOG_LEITURA_ETIQUETA.NEXTVAL, :usuario, SYSDATE, :terminal, :codbar, :chave, 'RECEPCAO')");
    q->ParamByName("usuario")->SetAsString(Trim(RetornaUsuario()));
    q->ParamByName("terminal")->SetAsString(RetornaNomeComputador());
    q->ParamByName("codbar")->SetAsString(NumeroCaixa);
    q->ParamByName("chave")->SetAsString(Ordem()->FieldByName("ID_RECEPCAO_PRODUTO")->AsString());
    q->ExecSQL();
}

void TF_OrdemRecebimentoDetalhe::EstornaItemRecepcao(const std::string& TipoRecepcao,
                                                     const Variant& IdItemRecepcaoProduto,
                                                     const Variant& CodigoEmpresa) {
    auto estorno = NovaConsultaRecepcao(
        "BEGIN KORVA_PCP.PKG_LOTE_ENTRADA.ESTORNA_CONSUMO_OORDEM_CARGMTO(:id_item_recepcao_produto); END;");
    estorno->ParamByName("id_item_recepcao_produto")->SetValue(IdItemRecepcaoProduto);
    estorno->ExecSQL();
    auto exclui = NovaConsultaRecepcao(
        std::string("BEGIN\n"
                    "  KORVA.PKG_KORVA.SET_EMPRESA(:codigo_empresa);\n") +
        (TipoRecepcao == "D"
             ? "  DELETE FROM KORVA_VEN.ITEM_LOTE_DEVOLUCAO WHERE ID_ITEM_LOTE_DEVOLUCAO = :id_item;\n"
             : "  DELETE FROM KORVA_VEN.ITEM_RECEPCAO_PRODUTO WHERE ID_ITEM_RECEPCAO_PRODUTO = :id_item;\n") +
        "END;");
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
    try {
        o->Close();
        o->Open();
        o->Locate("ID_RECEPCAO_PRODUTO", chave);
    } catch (...) {
        o->EnableControls();
        throw;
    }
    o->EnableControls();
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
        auto vincula = NovaConsultaRecepcao(
            "UPDATE KORVA_VEN.CONSISTENCIA_ITEM_RECEPCAO SET ID_ITEM_RECEPCAO_PRODUTO = :id_item\n"
            " WHERE ID_CONSISTENCIA_ITEM_RECEPCAO = :id_consistencia");
        if (encerrar) {
            auto insere = NovaConsultaRecepcao(
                "INSERT /*PRG#7827*/ INTO KORVA_VEN.ITEM_RECEPCAO_PRODUTO (ID_ITEM_RECEPCAO_PRODUTO, "
                "ID_RECEPCAO_PRODUTO,\n"
                "       SEQUENCIAL_PRODUTO, NUMERO_CAIXA, QUANTIDADE, PESO, DATA_PRODUCAO, TARA_TOTAL, "
                "TARA_EMBALAGEM,\n"
                "       TARA_CAIXA, DATA_ABATE, DATA_VALIDADE, SIF, CODIGO_ALMOXARIFADO, FORMA_ENTRADA, "
                "NUMERO_NOTA_ENTRADA,\n"
                "       DATA_RECEPCIONADA, USUARIO, NOME_TERMINAL, ID_DESTINO_RECEPCAO_PRODUTO)\n"
                "VALUES (:id_item, :id_recepcao_produto, :sequencial_produto, :numero_caixa, :quantidade, :peso,\n"
                "       :data_producao, :tara_total, :tara_embalagem, :tara_caixa, :data_abate, :data_validade, :sif,\n"
                "       :codigo_almoxarifado, :forma_entrada, :numero_nota_entrada, :data_recepcionada, :usuario,\n"
                "       :nome_terminal, :id_destino)");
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
            if (!Editando()) o->Edit();
            TDateTime agora = RetornaDataServidor();
            std::string usuario_bd = RetornaUsuario();
            o->FieldByName("DATA_LIBERACAO_RECEPCAO")->SetAsDateTime(agora);
            o->FieldByName("DATA_ENCERRAMENTO")->SetAsDateTime(agora);
            o->FieldByName("USUARIO_LIBERACAO_RECEPCAO")->SetAsString(usuario_bd);
            o->FieldByName("USUARIO_ENCERRAMENTO")->SetAsString(usuario_bd);
            o->FieldByName("LIBERADA_RECEPCAO")->SetAsInteger(1);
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
        o->Post();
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

// ---- Product-file import ----

bool TF_OrdemRecebimentoDetalhe::ImportacaoGravada(double IdImportacaoProduto) {
    auto q = NovaConsultaRecepcao(
        "SELECT COUNT(*) QTDE FROM KORVA_VEN.IMPORTACAO_PRODUTO WHERE ID_IMPORTACAO_PRODUTO = :id_importacao_produto");
    q->ParamByName("id_importacao_produto")->SetAsFloat(IdImportacaoProduto);
    q->Open();
    return q->FieldByName("QTDE")->AsInteger() > 0;
}

void TF_OrdemRecebimentoDetalhe::ExigeLayoutArquivo() {
    if (idLayoutArquivo > 0) return;
    MessageDlg("É Necessário configurar um layout de arquivo no cadastro do fornecedor!", mtError, mbOK);
    Abort();
}

void TF_OrdemRecebimentoDetalhe::btn_layoutExpClick(TObject*) {
    VerificaFormaRecepcaoFornecedor();
    ExigeLayoutArquivo();
    ImprimeLayoutArquivo(this, idLayoutArquivo);
}

void TF_OrdemRecebimentoDetalhe::btn_importarClick(TObject*) {
    TQuery* o = Ordem();
    if (Vazio(o->FieldByName("CHAVE_ACESSO_NFE"))) {
        MessageDlg("Para Prosseguir a importação é necessário informar a Chave de Acesso NFe", mtError, mbOK);
        if (DBEdt_ChaveAcessoNFe->CanFocus()) DBEdt_ChaveAcessoNFe->SetFocus();
        Abort();
    }
    if (Vazio(o->FieldByName("CODIGO_ALMOXARIFADO"))) {
        MessageDlg(
            "Não é permitido acessar a importação porque o Almoxarifado Padrão não foi informado! Por favor, "
            "verifique a aba \"Itens a Receber\".",
            mtError, mbOK);
        Abort();
    }
    VerificaFormaRecepcaoFornecedor();

    // The import's forms live only for this launch, whatever happens in them.
    vcl::Ref<TF_OrdemRecebimentoImportarProduto> lista(
        vcl::CreateForm<TF_OrdemRecebimentoImportarProduto>(Application));
    vcl::ScopeExit libera([&lista] {
        if (lista) lista->Free();
    });
    TDadosImportacao& dados = lista->DadosImportacao;
    dados.empresa = o->FieldByName("CODIGO_EMPRESA")->AsFloat();
    dados.fornecedor = o->FieldByName("CODIGO_ENTIDADE")->AsFloat();
    dados.id_entidade = o->FieldByName("ID_ENTIDADE")->AsFloat();
    dados.documento = o->FieldByName("NUMERO_NOTA_ENTRADA")->AsFloat();
    dados.serie = o->FieldByName("SERIE")->AsFloat();
    dados.id_layout_arquivo_exp_rec = idLayoutArquivo;
    TDadosArquivoHeader& cabecalho = lista->F_OrdemRecebimentoImportarProdutoDetalhe->DadosArquivoHeader;
    cabecalho.empresa = dados.empresa;
    cabecalho.fornecedor = dados.fornecedor;
    cabecalho.documento = dados.documento;
    cabecalho.serie = dados.serie;
    cabecalho.id_layout_arquivo_exp_rec = dados.id_layout_arquivo_exp_rec;
    lista->F_OrdemRecebimentoImportarProdutoDetalhe->montaCabecalhoArquivo();
    ExigeLayoutArquivo();

    if (o->FieldByName("ID_IMPORTACAO_PRODUTO")->IsNull()) {
        dados.origem = "R";
        dados.id_importacao_produto = 0;
        lista->B_LocalizaClick(lista.get());
        lista->Novo1Click(lista.get());
        // The import learns its key as soon as its row is inserted; an import the user left without saving
        // never reaches the order.
        const double importacao = dados.id_importacao_produto;
        if (!(importacao > 0) || !ImportacaoGravada(importacao)) return;
        if (!Editando()) o->Edit();
        o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(idLayoutArquivo);
        o->FieldByName("ID_IMPORTACAO_PRODUTO")->SetAsFloat(importacao);
        // A new order is stored with its import at once; an order being changed keeps it for its save.
        if (o->State() == dsInsert) GravaOrdem();
    } else {
        dados.id_importacao_produto = o->FieldByName("ID_IMPORTACAO_PRODUTO")->AsFloat();
        lista->B_LocalizaClick(lista.get());
        lista->Altera1Click(lista.get());
        if (!Editando()) o->Edit();
        o->FieldByName("ID_LAYOUT_ARQUIVO_EXP_REC")->SetAsFloat(idLayoutArquivo);
        GravaOrdem();
    }
}
