#pragma once

#include <string>
#include <vector>

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/cx_db_editors.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/treelist.h"

// What a node of the technical-sheet tree stands for, attached as its data and freed with it.
struct TOption {
    double IdFichaTecnicaItem = 0;
    double level = 0;
    std::string descricao;
    double IdFichaTecnicaComponente = 0;
    std::string Tipo;
    double IdFichaTecnica = 0;
    double Quantidade = 0;
    std::string Und_Previsto;
    std::string desc_consumo_previsto;
    double ConsumoReal = 0;
    std::string Und_Real;
    std::string desc_consumo_real;
    std::string Cor;
    std::string Unidade;
};

// The product's record editor: every data-aware control is bound to the list's DSQ_Produto, so it edits
// the list's current row. It locks its areas by the user's rights and by the approval state, and decides
// from the movement settings which entry and exit rules may be chosen.
class TF_ProdutosDetalhe : public TF_DetailGrid2 {
    VCL_CLASS(TF_ProdutosDetalhe)
public:
    explicit TF_ProdutosDetalhe(TComponent* AOwner);
    ~TF_ProdutosDetalhe() override;

    TPanel* Panel5 = nullptr;
    TLabel* Label1 = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TLabel* Label2 = nullptr;
    TDBEdit* DBEdit8 = nullptr;
    TDBText* DBText1 = nullptr;
    TPanel* pnlSituacao = nullptr;
    TPageControl* PageControl2 = nullptr;

    TTabSheet* TabInformacoesBasica = nullptr;
    TLabel* lblFamilia = nullptr;
    TDBEdit* edtFamilia = nullptr;
    TDBText* txtFamilia = nullptr;
    TLabel* lblGrupo = nullptr;
    TDBEdit* edtGrupoProduto = nullptr;
    TDBText* txtGrupo = nullptr;
    TLabel* lblIdentificacao = nullptr;
    TDBEdit* edtIdentificacao = nullptr;
    TDBText* txtIdentificacao = nullptr;
    TLabel* lblMarca = nullptr;
    TDBEdit* edtMarca = nullptr;
    TDBText* txtMarca = nullptr;
    TLabel* lblLinha = nullptr;
    TDBEdit* edtLinha = nullptr;
    TDBText* txtLinha = nullptr;
    TLabel* lblUnidadeVenda = nullptr;
    TDBEdit* edtUnidadeVenda = nullptr;
    TLabel* lblUnidadePeso = nullptr;
    TDBEdit* DBEdit3 = nullptr;
    TSpeedButton* b_unid_peso = nullptr;
    TLabel* lblPesoBruto = nullptr;
    TDBEdit* dbPesoBrt = nullptr;
    TLabel* lblPesoLiquido = nullptr;
    TDBEdit* dbPesoLiq = nullptr;
    TLabel* lblEspecie = nullptr;
    TDBEdit* dbEspecie = nullptr;
    TDBEdit* DBEdit6 = nullptr;
    TDBCheckBox* DBCheckBox1 = nullptr;
    TcxDBRadioGroup* DBRGTipoClassificacao = nullptr;
    TPageControl* pgEstoque = nullptr;
    TTabSheet* tabEstoque = nullptr;
    TTabSheet* tabConversaoUnidades = nullptr;
    TTabSheet* tabCompra = nullptr;

    TTabSheet* TabFichaTecnica = nullptr;
    TPageControl* pgFichaTecnica = nullptr;
    TTabSheet* TabGeral = nullptr;
    TPanel* Panel15 = nullptr;
    TLabel* lblDiasValidade = nullptr;
    TcxDBSpinEdit* cxDBSpinEdit1 = nullptr;
    TLabel* lblConservacao = nullptr;
    TDBLookupComboBox* DBLookupComboBox1 = nullptr;
    TLabel* lblCategoriaSIF = nullptr;
    TDBEdit* edtCategoriaSIF = nullptr;
    TPageControl* pgMovimentacao = nullptr;
    TTabSheet* tabTaras = nullptr;
    TDBEdit* DBEdit12 = nullptr;
    TDBEdit* DBEdit13 = nullptr;
    TDBEdit* DBEdit7 = nullptr;
    TSpeedButton* b_embalagem = nullptr;
    TDBEdit* DBEdit38 = nullptr;
    TDBEdit* dbTaraVara = nullptr;
    TDBEdit* dbTaraBalancim = nullptr;
    TDBEdit* dbTaraGancheira = nullptr;
    TLabel* lblTaraIndividual = nullptr;
    TLabel* lblTaraColetiva = nullptr;
    TLabel* lblEmbalagemSecundaria = nullptr;
    TLabel* lblTaraCarretilha = nullptr;
    TLabel* lblTaraVara = nullptr;
    TLabel* lblTaraBalancim = nullptr;
    TLabel* lblTaraGancheira = nullptr;
    TDBCheckBox* dbCkGancheira = nullptr;
    TTabSheet* tabEmbalagem = nullptr;
    TTabSheet* tabPeso = nullptr;
    TLabel* lblPesoPecaMinimo = nullptr;
    TDBEdit* DBEdit15 = nullptr;
    TLabel* lblPesoPecaMaximo = nullptr;
    TDBEdit* DBEdit17 = nullptr;
    TTabSheet* tabEtiquetas = nullptr;
    TTabSheet* tabEstocagem = nullptr;
    TLabel* lblCamara = nullptr;
    TDBEdit* edtCamara = nullptr;
    TTabSheet* tabRend = nullptr;
    TTabSheet* tbsRotulo = nullptr;
    TPanel* Panel19 = nullptr;
    TDBEdit* DBEdit4 = nullptr;
    TTabSheet* TabMovimentacao = nullptr;
    TLabel* lblMovimentacao = nullptr;
    TcxDBLookupComboBox* DBLookupComboBoxmoviment = nullptr;
    TcxDBRadioGroup* grbMovimentacaoProduto = nullptr;
    TcxDBRadioGroup* rgFormaRecebimento = nullptr;
    TcxDBRadioGroup* rgFormaExpedicao = nullptr;
    TDBCheckBox* cbImprimirEtiquetaProduto = nullptr;
    TDBCheckBox* cbPaletizacaoObrigatoria = nullptr;
    TDBCheckBox* cbCompletarDadosEtqAposRecepcao = nullptr;
    TcxDBLookupComboBox* comboCodigoBarras = nullptr;
    TTabSheet* tabInsumos = nullptr;
    TSpeedButton* B_ImprimirFichaTecnica = nullptr;
    // The "Insumos" page's sheet look-up, item buttons and tree (U_ProdutosDetalhe_Insumos.cpp).
    TPanel* pnlFichaTecnica = nullptr;
    TDBEdit* edtFichaTecnica = nullptr;
    TLabel* lblFichaTecnica = nullptr;
    TSpeedButton* b_PesquisaFichaTecnica = nullptr;
    TDBText* DBText7 = nullptr;
    TSpeedButton* btnAddFichaTecnica = nullptr;
    TSpeedButton* btnAlteraFichaTecnica = nullptr;
    TSpeedButton* btnExcluiFichaTecnica = nullptr;
    // The name of the document linked to the sheet ("Nenhum" without one).
    TLabel* lblNomeDocumento = nullptr;
    TImageList* ImageList1 = nullptr;
    TTreeList* TreeList1 = nullptr;
    TQuery* Q_Item = nullptr;
    TQuery* Q_ItemComponente = nullptr;
    TTreeNode* Popup_CurrentNode = nullptr;
    TTabSheet* TabIdiomas = nullptr;
    TPanel* pnlBotaoIdiomas = nullptr;
    TcxGrid* cxGridIdiomas = nullptr;
    TcxGridDBTableView* cxGridDBTableViewIdiomas = nullptr;
    TTabSheet* tabPadraoMicrobiologico = nullptr;
    TTabSheet* tabCaracteristicasQualidade = nullptr;
    TTabSheet* tabTabelaNutricional = nullptr;
    TTabSheet* tabCaracteristicasProduto = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TDBMemo* DBMemo1 = nullptr;
    TTabSheet* tabFichaEmbalagemPrimaria = nullptr;
    TTabSheet* tabFichaEmbalagemSecundaria = nullptr;

    TTabSheet* TabComercial = nullptr;
    TPageControl* pgProdutosComercial = nullptr;
    TTabSheet* tabExpedicao = nullptr;
    TDBCheckBox* DBCheckBox10 = nullptr;
    TTabSheet* tabComposicao = nullptr;
    TTabSheet* tabGtin = nullptr;
    TPanel* Panel28 = nullptr;
    TLabel* lblCodigoBarra = nullptr;
    TDBEdit* DBEdit2 = nullptr;
    TPanel* pnlBotaoGTIN = nullptr;
    TcxGrid* cxGridGtin = nullptr;
    TcxGridDBTableView* cxGridDBTableViewGtin = nullptr;
    TTabSheet* tabSimilares = nullptr;

    // The expedition settings, the composition with its traceability composition, and the substitute and
    // pallet-similar products (U_ProdutosDetalhe_Expedicao.cpp, U_ProdutosDetalhe_Composicao.cpp).
    TLabel* lblPercentualLimitePeso = nullptr;
    TDBEdit* edtPercentualLimitePeso = nullptr;
    TDBCheckBox* chkEmitirEtiqueta = nullptr;
    TDBCheckBox* chkExigeLeituraEtiquetas = nullptr;
    TcxDBRadioGroup* cxDBRadioGroupFormaPadrao = nullptr;
    TDBCheckBox* chkPermiteCarregarProducaoDia = nullptr;
    TcxDBRadioGroup* rgTipoUnidadeExpedicao = nullptr;
    TDBCheckBox* chkInformarPesoBruto = nullptr;
    TDBCheckBox* chkMultiplasEtiquetas = nullptr;
    TDBCheckBox* chkMultiplasEtiquetasImrprime = nullptr;
    TDBCheckBox* chkValidarFaixaPeso = nullptr;
    TcxDBRadioGroup* rdgTipoLimitePeso = nullptr;
    TPanel* pnlMinMax = nullptr;
    TLabel* lblPesoExpedMinimo = nullptr;
    TDBEdit* edtPesoExpedMinimo = nullptr;
    TLabel* lblPesoExpedMaximo = nullptr;
    TDBEdit* edtPesoExpedMaximo = nullptr;
    TDBCheckBox* chkEtiquetaPesoPrefixo2 = nullptr;
    TPanel* Panel7 = nullptr;
    TcxDBRadioGroup* rgConverteCaixa = nullptr;
    TSpeedButton* b_add_composicao = nullptr;
    TSpeedButton* b_modifica_composicao = nullptr;
    TSpeedButton* b_exclui_composicao = nullptr;
    TcxGrid* grdComposicao = nullptr;
    TcxGridDBTableView* grdComposicaoDBTableView1 = nullptr;
    TPopupMenu* PopupMenuComposicao = nullptr;
    TQuery* Q_Composicao = nullptr;
    TUpdateSQL* Upd_Composicao = nullptr;
    TDataSource* DS_Composicao = nullptr;
    TGroupBox* grpComposicaoRastreabilidade = nullptr;
    TPanel* Panel2 = nullptr;
    TSpeedButton* btnAddComposicaoRast = nullptr;
    TSpeedButton* btnExcluiComposicaoRast = nullptr;
    TcxGrid* grdComposicaoRastreabilidade = nullptr;
    TcxGridDBTableView* grdComposicaoRastreabilidadeDBTV = nullptr;
    TPopupMenu* PopupMenuComposicaoRast = nullptr;
    TQuery* Q_ComposicaoRastreabilidade = nullptr;
    TUpdateSQL* Upd_ComposicaoRastreabilidade = nullptr;
    TDataSource* DS_ComposicaoRastreabilidade = nullptr;
    TPageControl* pgSimilares = nullptr;
    TTabSheet* tabSimilaresProduto = nullptr;
    TTabSheet* tabSimilaresPallet = nullptr;
    TPanel* pnlBotaoSimilares = nullptr;
    TSpeedButton* b_add_grupo = nullptr;
    TSpeedButton* b_exclui_grupo = nullptr;
    TcxGrid* cxGridSimilares = nullptr;
    TcxGridDBTableView* cxGridDBTableViewSimilares = nullptr;
    TcxGridDBColumn* cxGridDBColumn5 = nullptr;
    TPopupMenu* PopupMenuSimilares = nullptr;
    TQuery* Q_Grupo_Produto = nullptr;
    TUpdateSQL* Upd_Grupo_Produto = nullptr;
    TDataSource* DS_Grupo_Produto = nullptr;
    TPanel* pnlBotaoSimilaresPallet = nullptr;
    TSpeedButton* btnAddSimilaresPallet = nullptr;
    TSpeedButton* btnExcluiSimilaresPallet = nullptr;
    TcxGrid* cxGridSimilaresPallet = nullptr;
    TcxGridDBTableView* cxGridDBTableViewSimilaresPallet = nullptr;
    TPopupMenu* PopupMenuSimilaresPallet = nullptr;
    TQuery* Q_Similar_Pallet = nullptr;
    TDataSource* DS_Similar_Pallet = nullptr;
    void CriaExpedicao();
    void CriaComposicao();
    void CriaSimilares();
    // What the show does for these pages: their rows read, and, with the development right outside approval,
    // the expedition rules and the exclusivity of composition and substitutes applied.
    void MostraComposicao(bool pode_alterar);
    virtual void DBCheckBox1Click(TObject* Sender);
    virtual void chkValidarFaixaPesoClick(TObject* Sender);
    virtual void chkMultiplasEtiquetasClick(TObject* Sender);
    void controlaFormaExpedicaoPadrao();
    void controlaComposicaoGrupo();
    void controlaMultiplasEtiquetas();
    bool existePedidoExpedido(double sequencialProduto, double codigoEmpresa);
    virtual void b_add_composicao_Click(TObject* Sender);
    virtual void b_modifica_composicao_Click(TObject* Sender);
    virtual void b_exclui_composicao_Click(TObject* Sender);
    virtual void Q_ComposicaoAfterInsert(TDataSet* DataSet);
    virtual void Q_ComposicaoBeforePost(TDataSet* DataSet);
    virtual void Q_ComposicaoAfterDelete(TDataSet* DataSet);
    virtual void btnAddComposicaoRastClick(TObject* Sender);
    virtual void btnExcluiComposicaoRastClick(TObject* Sender);
    virtual void Q_ComposicaoRastreabilidadeAfterInsert(TDataSet* DataSet);
    virtual void b_add_grupo_Click(TObject* Sender);
    virtual void cxGridDBColumn5PropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void b_exclui_grupo_Click(TObject* Sender);
    virtual void Q_Grupo_ProdutoAfterInsert(TDataSet* DataSet);
    virtual void Q_Grupo_ProdutoBeforePost(TDataSet* DataSet);
    virtual void btnAddSimilaresPalletClick(TObject* Sender);
    virtual void btnExcluiSimilaresPalletClick(TObject* Sender);

    TTabSheet* tabFiscal = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* tabFaturamento = nullptr;
    TPanel* Panel14 = nullptr;
    TLabel* lblClassificacao = nullptr;
    TDBEdit* DBEdit16 = nullptr;
    TLabel* lblGrupoICMS = nullptr;
    TDBEdit* dbGrpICMS = nullptr;
    TDBText* DBText9 = nullptr;
    TDBCheckBox* DBCheckBox3 = nullptr;
    TDBCheckBox* DBCheckBox4 = nullptr;
    TLabel* lblValorUnitario = nullptr;
    TDBEdit* DBEdit10 = nullptr;
    TLabel* lblAliquota = nullptr;
    TDBEdit* DBEdit11 = nullptr;
    TLabel* lblPercentual = nullptr;
    TTabSheet* tabEFD = nullptr;
    TLabel* lblEFDTipo = nullptr;
    TDBEdit* edtEFDTipo = nullptr;
    TTabSheet* tabCertificado = nullptr;
    TPanel* Panel4 = nullptr;
    TDBEdit* DBEdit27 = nullptr;
    TPanel* pnlBotaoCertificadoGuiaTransito = nullptr;
    TTabSheet* tabCombustivel = nullptr;

    TTabSheet* tabHistoricoAlteracao = nullptr;
    TPanel* pnlHistoricoAlteracao = nullptr;
    TcxDateEdit* dedtDataInicial = nullptr;
    TLabel* lblDataInicial = nullptr;
    TcxDateEdit* dedtDataFinal = nullptr;
    TLabel* lblDataFinal = nullptr;
    TSpeedButton* b_executa = nullptr;
    TcxGrid* cxGridHistorico = nullptr;
    TcxGridDBTableView* cxGridHistoricoDBTV = nullptr;
    TQuery* Q_Historico = nullptr;
    TDataSource* DSQ_Historico = nullptr;
    TTabSheet* tabHistoricoBloqueio = nullptr;
    TcxGrid* cxGridBloqueio = nullptr;
    TcxGridDBBandedTableView* cxGridBloqueioDBBTV = nullptr;

    TQuery* Q_Descricao = nullptr;
    TDataSource* DSQ_Descricao = nullptr;
    TQuery* Q_EAN13 = nullptr;
    TDataSource* DSQ_EAN13 = nullptr;
    TQuery* Q_Bloqueio = nullptr;
    TDataSource* DSQ_Bloqueio = nullptr;
    TQuery* Q_Tipo_Conservacao = nullptr;
    TDataSource* DSQ_Tipo_Conservacao = nullptr;
    TQuery* Q_movimentacao = nullptr;
    TDataSource* DSQ_movimentacao = nullptr;
    TQuery* Q_TipoPeca = nullptr;
    TQuery* Q_Tipolinha = nullptr;

    // The GTIN page's buttons and menu, the GTIN rows' update object and the exit bar-code chooser's list
    // (U_ProdutosDetalhe_Comercial.cpp).
    TSpeedButton* btnAddGtin = nullptr;
    TSpeedButton* btnAlteraGtin = nullptr;
    TSpeedButton* btnExcluiGtin = nullptr;
    TPopupMenu* PopupMenuGtin = nullptr;
    TMenuItem* Adiciona6 = nullptr;
    TMenuItem* Modifica5 = nullptr;
    TMenuItem* Exclui6 = nullptr;
    TUpdateSQL* Upd_EAN13 = nullptr;
    TQuery* Q_PadraoCodBar = nullptr;
    TDataSource* DSQ_PadraoCodBar = nullptr;
    // The languages page's buttons and menu and the descriptions' update object (U_ProdutosDetalhe_Descricoes.cpp).
    TSpeedButton* B_AdicionaDescricao = nullptr;
    TSpeedButton* B_ModificaDescricao = nullptr;
    TSpeedButton* B_ExcluiDescricao = nullptr;
    TPopupMenu* PopupMenuIdiomas = nullptr;
    TMenuItem* AdicionaDescricao1 = nullptr;
    TMenuItem* ModificaDescricao1 = nullptr;
    TMenuItem* ExcluiDescricao1 = nullptr;
    TUpdateSQL* Upd_Descricao = nullptr;

    std::string Tipo_Operacao = "N";
    std::string EnviaWebHooks = "N";
    std::string vSituacaoAprovacao = "A";
    double v_codigo_produto_old = 0;
    bool V_ALTERANDO_ESTOQUE = false;
    // Whether the user changed the product: a field differing both from the value read and from the value the
    // show left (the show's rules fill empty settings in, which is no change of the user's).
    bool ProdutoAlterado();
    // Whether the integration's resource is configured, as Grava found it.
    bool WebHooksHabilitado = false;
    double V_PERMITE_ALTERAR_TARA_PRODUTO = 0;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_NovoClick(TObject* Sender) override;
    void Novo1Click(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void DBEdit1Enter(TObject* Sender);
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void Q_BloqueioAfterOpen(TDataSet* DataSet);
    virtual void b_executaClick(TObject* Sender);
    // The commit hook: a saved product whose webhook fields changed is announced to the integration.
    virtual void CommitProduto(int Operacao);
    // Learns whether the integration is configured before the save's transaction opens (a read of its
    // resources inside the save would hold them against the webhook client's log), then saves.
    void Grava() override;
    virtual void DBEdit16Exit(TObject* Sender);
    virtual void GeraCodigoBarras();
    virtual void create_menu();
    virtual void cbxPesoPadraoClick(TObject* Sender);
    virtual void DBCheckBox4Click(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);

    // Bar codes and GTIN rows (U_ProdutosDetalhe_Comercial.cpp).
    std::string RetornaDigitoCodigoBarras(int tipo, const std::string& codigo);
    virtual void Q_EAN13AfterInsert(TDataSet* DataSet);
    virtual void Q_EAN13BeforePost(TDataSet* DataSet);
    virtual void btnAddGtinClick(TObject* Sender);
    virtual void btnAlteraGtinClick(TObject* Sender);
    virtual void btnExcluiGtinClick(TObject* Sender);
    virtual void Adiciona6Click(TObject* Sender);
    virtual void Modifica5Click(TObject* Sender);
    virtual void Exclui6Click(TObject* Sender);
    virtual void comboCodigoBarrasPropertiesInitPopup(TObject* Sender);
    // Descriptions per language (U_ProdutosDetalhe_Descricoes.cpp).
    virtual void Q_DescricaoAfterInsert(TDataSet* DataSet);
    virtual void Q_DescricaoBeforePost(TDataSet* DataSet);
    virtual void B_AdicionaDescricao_Click(TObject* Sender);
    virtual void B_ModificaDescricaoClick(TObject* Sender);
    virtual void B_ExcluiDescricaoClick(TObject* Sender);
    virtual void cxGridDBTableViewIdiomasDblClick(TObject* Sender);

    void aplicaSituacaoAprovacao();
    void aplicaPermissoes();
    std::vector<TWinControl*> AreasDesenvolvimento() const;
    std::vector<TWinControl*> AreasFiscais() const;
    void controlaRegrasEntradaSaida();
    void inicializaRegrasEntradaSaida();
    // Locks (false) or unlocks every control inside the container, its inner containers included.
    void AlternaEdicaoControles(TWinControl* container, bool habilita);
    static double Arredonda(unsigned casas, double valor);
    static bool somenteNumeros(const std::string& texto);

    // Identity, classification and fiscal fields: the search buttons and handlers
    // (U_ProdutosDetalhe_InformacoesBasicas.cpp), the fiscal and EFD controls and the certificate composition
    // (U_ProdutosDetalhe_Fiscal.cpp), the part-type look-up (U_ProdutosDetalhe_FichaTecnica.cpp).
    TSpeedButton* b_familia = nullptr;
    TSpeedButton* b_grupo = nullptr;
    TSpeedButton* b_identificacao = nullptr;
    TSpeedButton* b_marca = nullptr;
    TSpeedButton* b_linha = nullptr;
    TSpeedButton* b_und = nullptr;
    TLabel* lblEmbalagem = nullptr;
    TDBEdit* DBEdit5 = nullptr;
    TLabel* lblObservacao = nullptr;
    TDBEdit* DBEdit31 = nullptr;
    TDataSource* DSQ_TipoPeca = nullptr;
    TLabel* lblTipoPeca = nullptr;
    TcxDBLookupComboBox* cmbTipoPeca = nullptr;
    TSpeedButton* B_Classificacao = nullptr;
    TDBText* DBText3 = nullptr;
    TLabel* lblNCM = nullptr;
    TDBText* DBText11 = nullptr;
    TDBCheckBox* DBCheckBox2 = nullptr;
    TSpeedButton* B_ICMS = nullptr;
    TDBCheckBox* DBCheckBox5 = nullptr;
    TDBCheckBox* cbkPapelImune = nullptr;
    TLabel* lblNumeroRecopi = nullptr;
    TDBEdit* edtNumeroRecopi = nullptr;
    TSpeedButton* btnEFDTipo = nullptr;
    TDBText* txtEFDTipo = nullptr;
    TLabel* lblEFDGenero = nullptr;
    TDBEdit* edtEFDGenero = nullptr;
    TSpeedButton* btnEFDGenero = nullptr;
    TDBText* txtEFDGenero = nullptr;
    TLabel* lblEFDClassificacao = nullptr;
    TDBEdit* edtEFDClassificacao = nullptr;
    TSpeedButton* btnEFDClassificacao = nullptr;
    TDBText* txtEFDClassificacao = nullptr;
    TLabel* lblEFDCodigoEX = nullptr;
    TDBEdit* edtEFDCodigoEX = nullptr;
    TLabel* lblEFDCodigoServico = nullptr;
    TDBEdit* edtEFDCodigoServico = nullptr;
    TLabel* lblEFDAliquotaICMS = nullptr;
    TDBEdit* edtEFDAliquotaICMS = nullptr;
    TLabel* lblDescricaoCertificado = nullptr;
    TQuery* Q_Composicao_Certificado = nullptr;
    TUpdateSQL* Upd_Composicao_Certificado = nullptr;
    TDataSource* DS_Composicao_Certificado = nullptr;
    TSpeedButton* btnAddCertificado = nullptr;
    TSpeedButton* btnAlteraCertificado = nullptr;
    TSpeedButton* btnExcluiCertificado = nullptr;
    TcxGrid* cxGridCertificado = nullptr;
    TcxGridDBTableView* cxGridCertificadoDBTableView = nullptr;

    // The form's areas, built by the constructor in the resource's order.
    void CriaInformacoesBasicas();
    void CriaFichaTecnica();
    void CriaComercial();
    void CriaFiscal();
    void CriaHistorico();
    void CriaDescricoes();
    void CriaCodigos();
    void CriaBloqueios();
    void CriaListasFichaTecnica();
    void CriaBuscasInformacoesBasicas();
    void CriaTipoPeca();
    void CriaBuscasFiscais();
    void CriaComposicaoCertificado();
    virtual void b_familiaClick(TObject* Sender);
    virtual void b_grupoClick(TObject* Sender);
    virtual void b_identificacaoClick(TObject* Sender);
    virtual void b_marcaClick(TObject* Sender);
    virtual void b_linhaClick(TObject* Sender);
    virtual void b_undClick(TObject* Sender);
    virtual void b_unid_pesoClick(TObject* Sender);
    virtual void B_ClassificacaoClick(TObject* Sender);
    virtual void B_ICMSClick(TObject* Sender);
    virtual void btnEFDTipoClick(TObject* Sender);
    virtual void btnEFDGeneroClick(TObject* Sender);
    virtual void btnEFDClassificacaoClick(TObject* Sender);
    virtual void edtFamiliaExit(TObject* Sender);
    virtual void edtGrupoProdutoExit(TObject* Sender);
    virtual void edtIdentificacaoExit(TObject* Sender);
    virtual void edtMarcaExit(TObject* Sender);
    virtual void edtLinhaExit(TObject* Sender);
    virtual void edtUnidadeVendaExit(TObject* Sender);
    virtual void DBEdit3Exit(TObject* Sender);
    virtual void dbGrpICMSExit(TObject* Sender);
    virtual void edtEFDTipoExit(TObject* Sender);
    virtual void edtEFDGeneroExit(TObject* Sender);
    virtual void edtEFDClassificacaoExit(TObject* Sender);
    virtual void DBRGTipoClassificacaoPropertiesChange(TObject* Sender);
    virtual void Q_Composicao_CertificadoAfterOpen(TDataSet* DataSet);
    virtual void Q_Composicao_CertificadoAfterInsert(TDataSet* DataSet);
    virtual void Q_Composicao_CertificadoBeforePost(TDataSet* DataSet);
    virtual void btnAddCertificadoClick(TObject* Sender);
    virtual void btnAlteraCertificadoClick(TObject* Sender);
    virtual void btnExcluiCertificadoClick(TObject* Sender);
    virtual void B_ImprimirFichaTecnicaClick(TObject* Sender);
    // The technical sheet's tree (U_ProdutosDetalhe_Insumos.cpp).
    TTreeNode* create_node(TTreeList* TargetTreeView, TTreeNode* ParentNode, int NodeType, double IdFichaTecnicaItem,
                           double level, const std::string& Descricao, const std::string& Und_Previsto,
                           const std::string& Und_Real, const std::string& desc_consumo_previsto,
                           const std::string& desc_consumo_real, double IdFichaTecnicaComponente,
                           const std::string& tipo, double IdFichaTecnica, double Quantidade, double ConsumoReal,
                           const std::string& Cor, const std::string& Unidade);
    virtual void GeraSubComponentes();
    virtual void DeleteOption(TTreeNode* CurrentNode);
    virtual void RecarregaArvoreItens();
    virtual void CriaFichaTecnicaProduto();
    virtual void b_PesquisaFichaTecnicaClick(TObject* Sender);
    virtual void edtFichaTecnicaKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void edtFichaTecnicaExit(TObject* Sender);
    virtual void btnAddFichaTecnicaClick(TObject* Sender);
    virtual void btnAlteraFichaTecnicaClick(TObject* Sender);
    virtual void btnExcluiFichaTecnicaClick(TObject* Sender);
    virtual void TreeList1Deletion(TObject* Sender, TTreeNode* Node);
    // Reopens the page's item query on the product's sheet, empties the tree and builds it again.
    void AbreArvoreItens();

    // The stock pages: default warehouse and separation group, the stock rows with their addressing, the
    // purchase-unit conversions and the suppliers' codes (U_ProdutosDetalhe_Estoque.cpp).
    TLabel* lblAlmoxarifado = nullptr;
    TDBEdit* edtAlmoxarifado = nullptr;
    TSpeedButton* b_almoxarifado = nullptr;
    TDBText* txtAlmoxarifado = nullptr;
    TLabel* lblGrupoSeparacao = nullptr;
    TDBEdit* edtGrupoSeparacao = nullptr;
    TSpeedButton* b_GrupoSeparacao = nullptr;
    TDBText* txtGrupoSeparacao = nullptr;
    TPanel* pnlBotaoEstoque = nullptr;
    TSpeedButton* btnAdicionaAlmoxarifado = nullptr;
    TSpeedButton* btnModificaAlmoxarifado = nullptr;
    TSpeedButton* btnExcluiAlmoxarifado = nullptr;
    TcxGrid* cxGridEnderecamento = nullptr;
    TcxGridDBTableView* cxGridDBTableViewEnderecamento = nullptr;
    TQuery* Q_Enderecamento = nullptr;
    TUpdateSQL* Upd_Enderecamento = nullptr;
    TDataSource* DS_Enderecamento = nullptr;
    TPopupMenu* PopupMenuEstoque = nullptr;
    TMenuItem* AdicionaEstoque1 = nullptr;
    TMenuItem* ModificaEstoque1 = nullptr;
    TMenuItem* ExcluiEstoque1 = nullptr;
    TPanel* pnlBotaoConversaoUnidade = nullptr;
    TSpeedButton* btnAdicionaConversaoUnidades = nullptr;
    TSpeedButton* btnModificaConversaoUnidades = nullptr;
    TSpeedButton* btnExcluiConversaoUnidades = nullptr;
    TcxGrid* cxGridUnidadeMedida = nullptr;
    TcxGridDBTableView* cxGridDBTableViewUnidadeMedida = nullptr;
    TQuery* Q_Conversao_Unidade = nullptr;
    TUpdateSQL* Upd_Conversao_Unidade = nullptr;
    TDataSource* DS_Conversao_Unidade = nullptr;
    TPopupMenu* PopupMenuConversao = nullptr;
    TMenuItem* AdicionaConversao1 = nullptr;
    TMenuItem* ModificaConversao1 = nullptr;
    TMenuItem* ExcluiConversao1 = nullptr;
    TcxDBRadioGroup* rgFormaCompra = nullptr;
    TPanel* pnlBotaoCompra = nullptr;
    TSpeedButton* btnAdicionaMaterialFornecedor = nullptr;
    TSpeedButton* btnAlterarMaterialFornecedor = nullptr;
    TSpeedButton* btnExcluirMaterialFornecedor = nullptr;
    TcxGrid* cxGridMaterialFornecedor = nullptr;
    TcxGridDBTableView* cxGridDBTableViewMaterialFornecedor = nullptr;
    TQuery* Q_Fornecimento = nullptr;
    TUpdateSQL* Upd_Fornecimento = nullptr;
    TDataSource* DS_Fornecimento = nullptr;
    TPopupMenu* PopupMenuCompra = nullptr;
    TMenuItem* AdicionaCompra1 = nullptr;
    TMenuItem* ModificaCompra1 = nullptr;
    TMenuItem* ExcluiCompra1 = nullptr;
    void CriaEstoque();
    virtual void btnAdicionaAlmoxarifadoClick(TObject* Sender);
    virtual void btnModificaAlmoxarifadoClick(TObject* Sender);
    virtual void btnExcluiAlmoxarifadoClick(TObject* Sender);
    virtual void Q_EnderecamentoAfterInsert(TDataSet* DataSet);
    virtual void Q_EnderecamentoAfterOpen(TDataSet* DataSet);
    virtual void Q_EnderecamentoAfterScroll(TDataSet* DataSet);
    virtual void Q_EnderecamentoBeforePost(TDataSet* DataSet);
    virtual void b_almoxarifadoClick(TObject* Sender);
    virtual void edtAlmoxarifadoExit(TObject* Sender);
    virtual void b_GrupoSeparacaoClick(TObject* Sender);
    virtual void edtGrupoSeparacaoExit(TObject* Sender);
    virtual void pgEstoqueChange(TObject* Sender);
    virtual void btnAdicionaConversaoUnidadesClick(TObject* Sender);
    virtual void btnModificaConversaoUnidadesClick(TObject* Sender);
    virtual void btnExcluiConversaoUnidadesClick(TObject* Sender);
    virtual void btnAdicionaMaterialFornecedorClick(TObject* Sender);
    virtual void btnAlterarMaterialFornecedorClick(TObject* Sender);
    virtual void btnExcluirMaterialFornecedorClick(TObject* Sender);
    virtual void Q_Conversao_UnidadeAfterInsert(TDataSet* DataSet);
    virtual void Q_Conversao_UnidadeAfterOpen(TDataSet* DataSet);
    virtual void Q_Conversao_UnidadeBeforePost(TDataSet* DataSet);
    virtual void Q_FornecimentoAfterInsert(TDataSet* DataSet);
    virtual void Q_FornecimentoBeforePost(TDataSet* DataSet);

    // The technical data's look-ups and rules: storage, tares, pieces, weight, yield and movement
    // (U_ProdutosDetalhe_DadosTecnicos.cpp).
    TDBCheckBox* chkEnderecar = nullptr;
    TSpeedButton* btnCamara = nullptr;
    TDBText* txtCamara = nullptr;
    TLabel* lblEnderecoAlmoxarifado = nullptr;
    TDBEdit* edtEnderecoAlmoxarifado = nullptr;
    TSpeedButton* btnEnderecoAlmoxarifado = nullptr;
    TDBText* txtEnderecoAlmoxarifado = nullptr;
    TcxDBRadioGroup* rgApuracaoExpedicao = nullptr;
    void CriaDadosTecnicos();
    virtual void btnCamaraClick(TObject* Sender);
    virtual void edtCamaraExit(TObject* Sender);
    virtual void btnEnderecoAlmoxarifadoClick(TObject* Sender);
    virtual void edtEnderecoAlmoxarifadoExit(TObject* Sender);
    virtual void chkEnderecarClick(TObject* Sender);
    virtual void rgApuracaoExpedicaoClick(TObject* Sender);
    TDBEdit* DBEdit25 = nullptr;
    TLabel* lblGrupoSIF = nullptr;
    TSpeedButton* btnGrupoSIF = nullptr;
    TDBText* txtGrupoSIF = nullptr;
    TSpeedButton* btnCategoriaSIF = nullptr;
    TDBText* txtCategoriaSIF = nullptr;
    TDBCheckBox* dbCkPrePesagem = nullptr;
    TDBText* txtEmbalagem = nullptr;
    TLabel* lblPesoEmbalagem = nullptr;
    TDBCheckBox* dbCkRecipienteIndustrial = nullptr;
    TDBCheckBox* cbxPesoPadrao = nullptr;
    TcxDBRadioGroup* cxgTipoPeso = nullptr;
    TLabel* lblVariacaoMin = nullptr;
    TDBEdit* dbeVariacaoMin = nullptr;
    TLabel* lblVariacaoMax = nullptr;
    TDBEdit* dbeVariacaoMax = nullptr;
    TLabel* lblGrupoRendimento = nullptr;
    TDBEdit* DBEdit37 = nullptr;
    TSpeedButton* SpeedButton12 = nullptr;
    TDBText* txtGrupoRendimento = nullptr;
    TDBCheckBox* dbCkRendComposto = nullptr;
    TDBCheckBox* cbPertenceVariasFamilias = nullptr;
    virtual void DBEdit25Exit(TObject* Sender);
    virtual void btnGrupoSIFClic(TObject* Sender);
    virtual void edtCategoriaSIFExit(TObject* Sender);
    virtual void btnCategoriaSIFClick(TObject* Sender);
    virtual void b_embalagemClick(TObject* Sender);
    virtual void DBEdit7Exit(TObject* Sender);
    virtual void DBEdit15Exit(TObject* Sender);
    virtual void DBEdit17Exit(TObject* Sender);
    virtual void cxgTipoPesoClick(TObject* Sender);
    virtual void SpeedButton12Click(TObject* Sender);
    virtual void DBEdit37Exit(TObject* Sender);
    virtual void dbCkRendCompostoClick(TObject* Sender);
    virtual void dbCkGancheiraClick(TObject* Sender);
    // The hook tare is editable exactly while the product uses the hook.
    void controlaTaraGancheira();
    virtual void DBLookupComboBoxmovimentCloseUp(TObject* Sender);
    virtual void grbMovimentacaoProdutoPropertiesEditValueChanged(TObject* Sender);
    virtual void pgMovimentacaoChange(TObject* Sender);
    virtual void cbPaletizacaoObrigatoriaClick(TObject* Sender);
    virtual void rgFormaRecebimentoPropertiesChange(TObject* Sender);
    virtual void rgFormaExpedicaoPropertiesChange(TObject* Sender);

    // The nutrition table and the quality standards (U_ProdutosDetalhe_TabelaNutricional.cpp).
    TPanel* pnlBotaoTabelaNutricional = nullptr;
    TSpeedButton* b_adiciona_tabela = nullptr;
    TSpeedButton* b_Modifica_tabela = nullptr;
    TSpeedButton* b_Exclui_tabela = nullptr;
    TSpeedButton* b_copiar = nullptr;
    TcxGrid* cxGridTabelaNutricional = nullptr;
    TcxGridDBTableView* cxGridDBTableViewTabelaNutricional = nullptr;
    TGroupBox* GroupBoxIngredientes = nullptr;
    TDBMemo* DBMemoIngredientes = nullptr;
    TPopupMenu* PopupMenuTabelaNutricional = nullptr;
    TMenuItem* Adiciona5 = nullptr;
    TMenuItem* Modifica2 = nullptr;
    TMenuItem* Exclui5 = nullptr;
    TMenuItem* Copiar1 = nullptr;
    TQuery* Q_Tabela_Nutricional = nullptr;
    TUpdateSQL* Upd_Tabela_Nutricional = nullptr;
    TDataSource* DS_Tabela_Nutricional = nullptr;
    TPanel* pnlBotaoMicrobiologio = nullptr;
    TSpeedButton* btnAddMicrobiologico = nullptr;
    TSpeedButton* btnAlteraMicrobiologico = nullptr;
    TSpeedButton* btnExcluiMicrobiologico = nullptr;
    TSpeedButton* btnCopiaMicrobiologico = nullptr;
    TcxGrid* cxGridMicrobiologico = nullptr;
    TcxGridDBTableView* cxGridDBTableViewMicrobiologico = nullptr;
    TPanel* pnlBotaoQualidade = nullptr;
    TSpeedButton* btnAddCaracteristicasQualidade = nullptr;
    TSpeedButton* btnAlteraCaracteristicasQualidade = nullptr;
    TSpeedButton* btnExcluiCaracteristicasQualidade = nullptr;
    TSpeedButton* btnCopiaCaracteristicasQualidade = nullptr;
    TcxGrid* cxGridQualidade = nullptr;
    TcxGridDBTableView* cxGridDBTableViewQualidade = nullptr;
    TPopupMenu* PopupMenuPadrao = nullptr;
    TMenuItem* MenuItem1 = nullptr;
    TMenuItem* MenuItem2 = nullptr;
    TMenuItem* MenuItem3 = nullptr;
    TMenuItem* MenuItemCopiaPadrao = nullptr;
    TQuery* Q_PadraoProduto = nullptr;
    TUpdateSQL* UPD_PadraoProduto = nullptr;
    TDataSource* DS_PadraoProduto = nullptr;
    void CriaTabelaNutricional();
    virtual void pgFichaTecnicaChange(TObject* Sender);
    virtual void Q_Tabela_NutricionalAfterInsert(TDataSet* DataSet);
    virtual void b_adiciona_tabela_Click(TObject* Sender);
    virtual void b_Modifica_tabela_Click(TObject* Sender);
    virtual void b_Exclui_tabela_Click(TObject* Sender);
    virtual void b_copiar_Click(TObject* Sender);
    virtual void cxGridDBTableViewTabelaNutricionalDblClick(TObject* Sender);
    virtual void Q_PadraoProdutoAfterInsert(TDataSet* DataSet);
    virtual void Q_PadraoProdutoAfterPost(TDataSet* DataSet);
    virtual void btnAddMicrobiologicoClick(TObject* Sender);
    virtual void btnAddCaracteristicasQualidadeClick(TObject* Sender);
    virtual void btnAlteraMicrobiologicoClick(TObject* Sender);
    virtual void btnAlteraCaracteristicasQualidadeClick(TObject* Sender);
    virtual void btnExcluiMicrobiologicoClick(TObject* Sender);
    virtual void btnExcluiCaracteristicasQualidadeClick(TObject* Sender);
    virtual void btnCopiaMicrobiologicoClick(TObject* Sender);
    // The standards' type of the page shown: "Q" on the quality page, else "M".
    std::string TipoPadraoAtivo() const;
    // A standards button: nothing while disabled; otherwise the product saved first, then an empty row added
    // ('I'), the current row put into edit ('A') or, once confirmed, deleted ('E'), each written at once.
    void OperaPadrao(TSpeedButton* botao, char operacao);
    // The development right's editing of the grids and of the label registration; the nutrition grid is
    // read-only either way.
    void LiberaEdicaoGrades(bool habilita);

    // The label layouts and the label registrations per company (U_ProdutosDetalhe_Etiquetas.cpp).
    TDBEdit* EdtID_LAYOUT_ETQ_INTERNA = nullptr;
    TSpeedButton* BtnLAYOUT_ETQ_INTERNA = nullptr;
    TDBEdit* edtTesteiraPadrao = nullptr;
    TSpeedButton* btnTesteira = nullptr;
    TDBEdit* edtTesteiraSecundaria = nullptr;
    TSpeedButton* btnTesteiraSegundaria = nullptr;
    TDBEdit* edtInternaSecundaria = nullptr;
    TSpeedButton* btnInternaSecundaria = nullptr;
    TDBEdit* edtEtiquetaPallet = nullptr;
    TSpeedButton* btnEtiquetaPallet = nullptr;
    TDBEdit* edtIdioma = nullptr;
    TSpeedButton* btnIdioma = nullptr;
    TDBComboBox* cbxFormatoPadraoData = nullptr;
    TDBEdit* edtDescricaoEtiqueta = nullptr;
    TDBCheckBox* chkExigeEtiquetaInterna = nullptr;
    TDBCheckBox* chkImprimirEtiquetaProducao = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* pbtNovoRotulo = nullptr;
    TSpeedButton* sbtnAlteraRotulo = nullptr;
    TSpeedButton* sbtnExcluiRotulo = nullptr;
    TcxGrid* cxgRegistroRotulo = nullptr;
    TcxGridDBTableView* cxgRegistroRotuloDBTableView1 = nullptr;
    TQuery* Q_RegistroRotulo = nullptr;
    TUpdateSQL* Upd_Registro_Rotulo = nullptr;
    TDataSource* DS_Registro_Rotulo = nullptr;
    void CriaEtiquetas();
    virtual void EdtID_LAYOUT_ETQ_INTERNAExit(TObject* Sender);
    virtual void edtTesteiraPadraoExit(TObject* Sender);
    virtual void edtTesteiraSecundariaExit(TObject* Sender);
    virtual void edtInternaSecundariaExit(TObject* Sender);
    virtual void edtEtiquetaPalletExit(TObject* Sender);
    virtual void edtIdiomaExit(TObject* Sender);
    virtual void Q_RegistroRotuloBeforeOpen(TDataSet* DataSet);
    virtual void Q_RegistroRotuloAfterInsert(TDataSet* DataSet);
    virtual void pbtNovoRotuloClick(TObject* Sender);
    virtual void sbtnAlteraRotuloClick(TObject* Sender);
    virtual void sbtnExcluiRotuloClick(TObject* Sender);
    virtual void cxgRegistroRotuloDBTableView1CellDblClick(TObject* Sender);

    // The photos of the product and its packaging, the packaging's descriptions and the sheet's document
    // link (U_ProdutosDetalhe_Fotos.cpp).
    TQuery* Q_ImagemFichaTecnica = nullptr;
    TUpdateSQL* UPD_ImagemFichaTecnica = nullptr;
    TDataSource* DS_ImagemFichaTecnica = nullptr;
    TPanel* pnlBotaoProduto = nullptr;
    TSpeedButton* btnAdicionarFotoProduto = nullptr;
    TSpeedButton* btnAlterarFotoProduto = nullptr;
    TSpeedButton* btnExcluirFotoProduto = nullptr;
    TSpeedButton* btnAbrirFotoProduto = nullptr;
    TcxGrid* grdFotos = nullptr;
    TcxGridDBTableView* cxGridDBTableViewFotos = nullptr;
    TGroupBox* GroupBox5 = nullptr;
    TDBMemo* DBMemoDescritivoPrimaria = nullptr;
    TGroupBox* GroupBox6 = nullptr;
    TDBMemo* DBMemoObsPrimaria = nullptr;
    TPanel* pnlBotaoEmbalagemPrimaria = nullptr;
    TSpeedButton* btnAddEmbalagensFoto = nullptr;
    TSpeedButton* btnAlteraEmbalagensFoto = nullptr;
    TSpeedButton* btnExcluiEmbalagensFoto = nullptr;
    TSpeedButton* btnAbrirFotoEmbalagemPrimaria = nullptr;
    TcxGrid* grdEmbalensFoto = nullptr;
    TcxGridDBTableView* cxGridDBTableViewEmbalagensFoto = nullptr;
    TGroupBox* GroupBox12 = nullptr;
    TDBMemo* DBMemoDescritivoSecundaria = nullptr;
    TGroupBox* GroupBox13 = nullptr;
    TDBMemo* DBMemoObsSecundaria = nullptr;
    TPanel* pnlBotaoEmbalagemSecundaria = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TSpeedButton* SpeedButton9 = nullptr;
    TSpeedButton* btnAbrirFotoEmbalagemSecundaria = nullptr;
    TcxGrid* cxGridEmbalagemSecundaria = nullptr;
    TcxGridDBTableView* cxGridEmbalagemSecundariaDBTV = nullptr;
    TPopupMenu* PopupMenuFotos = nullptr;
    TMenuItem* AdicionaFoto1 = nullptr;
    TMenuItem* ModificaFoto1 = nullptr;
    TMenuItem* ExcluiFoto1 = nullptr;
    TMenuItem* AbrirImagem1 = nullptr;
    TOpenDialog* opdImagem = nullptr;
    TOpenDialog* opdCaminhoDocumento = nullptr;
    TSpeedButton* btnAdicDocumento = nullptr;
    TSpeedButton* btnExcDocumento = nullptr;
    // The file chosen for the photo being edited, and whether one was chosen.
    std::string vCaminhoImagem;
    bool vImagemSelecionada = false;
    void CriaFotos();
    // The photo grids take edits only with the right; the photos can always be opened.
    void LiberaFotos(bool edicao);
    // The photos of the kind ("PR", "EP", "ES") of the product.
    void AbreImagens(const char* tipo);
    // The kind of a picture file by its first bytes (JPEG, BMP, PNG), else its extension in upper case;
    // an empty file leaves the kind as it was.
    static void retornaTipoImagem(const std::string& arquivo, std::string& tipo);
    void focaDescricaoImagem();
    virtual void btnAdicionarFotoProdutoClick(TObject* Sender);
    virtual void btnAlterarFotoProdutoClick(TObject* Sender);
    virtual void btnExcluirFotoProdutoClick(TObject* Sender);
    virtual void btnAbrirFotoProdutoClick(TObject* Sender);
    virtual void cxGridDBColumn23PropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void grdFotosExit(TObject* Sender);
    virtual void Q_ImagemFichaTecnicaAfterInsert(TDataSet* DataSet);
    virtual void Q_ImagemFichaTecnicaBeforePost(TDataSet* DataSet);
    virtual void Q_ImagemFichaTecnicaAfterPost(TDataSet* DataSet);
    virtual void btnAdicDocumentoClick(TObject* Sender);
    virtual void btnExcDocumentoClick(TObject* Sender);
    virtual void lblNomeDocumentoClick(TObject* Sender);
    virtual void lblNomeDocumentoMouseEnter(TObject* Sender);
    virtual void lblNomeDocumentoMouseLeave(TObject* Sender);
    virtual void lblNomeDocumentoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void lblNomeDocumentoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    // The product's field texts as the show left them (empty when the record was not being edited).
    std::vector<std::string> FValoresMostrados;
    // The part of the entry and exit rules both routines share once the case is known.
    void RegrasEntradaSaida(bool escreve);
    // The GTIN page's and the languages page's own components, made where the constructor reaches them.
    void CriaCodigosBarras();
    void CriaIdiomas();
    // The "Insumos" page's own components (U_ProdutosDetalhe_Insumos.cpp).
    void CriaInsumos();
    // Saves a product being edited or inserted and puts it back into edit, so that a child row opened
    // next has its product.
    void GravaProdutoEmEdicao();
    // The same save with the child-list check off, and on again afterwards, also when the save fails.
    void GravaProdutoAntesDoFilho();
    // A menu item of a child list acts as its button, and only while the button can be clicked.
    static void ClicaSeHabilitado(TSpeedButton* botao);
    // The production movement's choice of the movement form.
    void controlaFormaMovimentacao();
    // The composed-yield rule is running (it re-checks its own box).
    bool FRendimentoCompostoAtivo = false;
    // The movement settings' whole rule is running: the reception and expedition handlers leave the
    // choices it makes to it.
    bool FAplicandoRegras = false;
    // A child-row button of the stock, conversion and supplier pages: nothing while disabled; otherwise,
    // with V_ALTERANDO_ESTOQUE on (and off again however it ends), the product saved first and the
    // dialog's operation on the page's query.
    void BotaoEstoque(TSpeedButton* botao, TF_DetailGrid2* dialogo, void (TF_DetailGrid2::*operacao)(TQuery*),
                      TQuery* linhas);
};

extern TF_ProdutosDetalhe* F_ProdutosDetalhe;
