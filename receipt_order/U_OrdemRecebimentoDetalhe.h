#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/report/ppreport.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"
#include "supplier_files/ConsistenciaRecepcao.h"

class TF_OrdemRecebimento;
class TOpenDialog;
namespace office {
class WorkbookReader;
}

// Supplier reception forms (FORMA_RECEPCAO_PROD_MAT of the supplier).
constexpr double FormaRecepcaoEtiquetaArquivo = 0;
constexpr double FormaRecepcaoEtiquetaCodbar = 1;
constexpr double FormaRecepcaoArquivoFornecedor = 4;

// Edits one receipt order of the list's MainTable: its header with the look-ups and the NF-e access key,
// the supplier's reception form, the editable state, the launch of the supplier's product-file import, the
// release and the close from the supplier's boxes. While shown it is the order the import reopens.
class TF_OrdemRecebimentoDetalhe : public TF_DetailGrid5, public OrdemRecebimentoAberta {
    VCL_CLASS(TF_OrdemRecebimentoDetalhe)
public:
    // The list whose MainTable the form edits.
    explicit TF_OrdemRecebimentoDetalhe(TF_OrdemRecebimento* AOwner);
    ~TF_OrdemRecebimentoDetalhe() override;

    TSpeedButton* B_PreRecebimento = nullptr;
    TSpeedButton* B_LiberarRecepcao = nullptr;
    TSpeedButton* B_EncerrarRecepcao = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TDBText* DBText6 = nullptr;
    TLabel* Label2 = nullptr;
    TDBLookupComboBox* DBLookupComboBox1 = nullptr;
    TPanel* PnSituacaoOrdemRecebimento = nullptr;
    TDBText* DBText_SituacaoRecebimento = nullptr;
    TPanel* pnlFormaEntrada = nullptr;
    TPageControl* pgFormaRecepcao = nullptr;
    TTabSheet* tbRecepcao = nullptr;
    TPanel* pnlRecepcao = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label3 = nullptr;
    TDBEdit* DBEdt_Entidade = nullptr;
    TSpeedButton* Btn_Entidade = nullptr;
    TDBText* DBText1 = nullptr;
    TLabel* Label4 = nullptr;
    TDBEdit* DBEdt_OrdemCompraAno = nullptr;
    TDBEdit* DBEdt_OrdemCompra = nullptr;
    TSpeedButton* Btn_OrdemCompra = nullptr;
    TLabel* Label5 = nullptr;
    TDBEdit* DBEdt_ChaveAcessoNFe = nullptr;
    TLabel* Label6 = nullptr;
    TDBEdit* DBEdt_Documento = nullptr;
    TLabel* Label7 = nullptr;
    TDBEdit* DBEdt_Serie = nullptr;
    TLabel* Label8 = nullptr;
    TDBEdit* DBEdt_DataRecepcao = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TbS_ItensReceber = nullptr;
    TPanel* Pn_ItensReceberAlmoxarifado = nullptr;
    TLabel* Label9 = nullptr;
    TDBEdit* DBEdt_AlmoxarifadoPadrao = nullptr;
    TSpeedButton* Btn_AlmoxarifadoPadrao = nullptr;
    TDBText* DBText2 = nullptr;
    TGroupBox* GB_ItensProgramados = nullptr;
    TSpeedButton* Btn_AdicionaItensProgramados = nullptr;
    TSpeedButton* Btn_ModificaItensProgramados = nullptr;
    TSpeedButton* Btn_ExcluirItensProgramados = nullptr;
    TcxGrid* cxGridItensProgramados = nullptr;
    TcxGridDBTableView* View_ItensProgramados = nullptr;
    TGroupBox* GB_ItensNaoProgramados = nullptr;
    TDBCheckBox* ChkRecepcaoFormaEntrada = nullptr;
    TSpeedButton* Btn_AdicionaItensNaoProgramados = nullptr;
    TSpeedButton* Btn_ModificaItensNaoProgramados = nullptr;
    TSpeedButton* Btn_ExcluirItensNaoProgramados = nullptr;
    TcxGrid* cxGridItensNaoProgramados = nullptr;
    TcxGridDBTableView* View_ItensNaoProgramados = nullptr;
    TDBRadioGroup* rgFormaEntrada = nullptr;
    TPanel* pnlPallet = nullptr;
    TDBCheckBox* DBCkBPaletizar = nullptr;
    TPanel* pnlPalletizar = nullptr;  // the pallet type and model, shown while "Paletizar" is ticked
    TDBLookupComboBox* cmbTipoPallet = nullptr;
    TDBLookupComboBox* cmbModeloPallet = nullptr;
    TSpeedButton* btnImportarItens = nullptr;
    TSpeedButton* btnGerarPallets = nullptr;
    TTabSheet* TbSOutrasInformacoes = nullptr;
    TLabel* Label10 = nullptr;
    TDBEdit* DBEdt_Transportadora = nullptr;
    TSpeedButton* Btn_Transportadora = nullptr;
    TDBText* DBText3 = nullptr;
    TLabel* Label11 = nullptr;
    TDBEdit* DBEdt_PlacaVeiculo = nullptr;
    TLabel* Label12 = nullptr;
    TDBMemo* DBEdt_Observacoes = nullptr;
    TTabSheet* TbSConsistenciaLeitura = nullptr;
    TSpeedButton* btn_importar = nullptr;
    TSpeedButton* btn_layoutExp = nullptr;
    TTabSheet* TbSRastreabilidade = nullptr;
    TLabel* Label13 = nullptr;
    TDBEdit* DBEdt_TipoOrgaoSanitario = nullptr;
    TLabel* Label14 = nullptr;
    TDBEdit* DBEdt_OrgaoSanitario = nullptr;
    TDBEdit* DBEdt_NumeroCertificado = nullptr;
    TDBComboBox* cmbTipoCertificado = nullptr;
    TDBCheckBox* ChkUtilizaRastreabilidade = nullptr;
    TPanel* Pnl_UtilizaRastreabilidade = nullptr;
    TLabel* Label15 = nullptr;
    TDBEdit* DBEdt_Habilitacao = nullptr;
    TSpeedButton* Btn_Habilitacao = nullptr;
    TDBText* DBText4 = nullptr;
    TDBCheckBox* DBCkBIdentificaSeqBanda = nullptr;
    TLabel* Label16 = nullptr;
    TDBLookupComboBox* cmbTipoRastreabilidade = nullptr;
    TSpeedButton* btnRefresh = nullptr;
    TSpeedButton* Btn_AdicionaRastreabilidade = nullptr;
    TSpeedButton* Btn_ModificaRasteabilidade = nullptr;
    TSpeedButton* Btn_ExcluirRastreabilidade = nullptr;
    TSpeedButton* Btn_ImportaExcel = nullptr;
    TSpeedButton* Btn_Layout = nullptr;
    TcxGrid* cxGridRastreabilidade = nullptr;
    TcxGridDBTableView* ViewRastreabilidade = nullptr;
    TcxGrid* cxGridRastreabProdutoAcabado = nullptr;
    TcxGridDBBandedTableView* grdRastreabProdutoAcabado = nullptr;
    TSpeedButton* b_SelecionarTodos = nullptr;
    TSpeedButton* b_DesmarcarTodos = nullptr;
    TSpeedButton* b_InverterSelecao = nullptr;
    TTabSheet* TbSConsultaFechamento = nullptr;
    TTabSheet* tbDevolucao = nullptr;
    TPanel* pnlDevolucao = nullptr;
    TLabel* Label17 = nullptr;
    TDBEdit* edtDevolucaoData = nullptr;
    TPageControl* pgDevolucao = nullptr;
    TTabSheet* tabItensDevolucao = nullptr;
    TDBEdit* DBEdit1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TDBText* DBText11 = nullptr;
    TSpeedButton* Btn_AdicionaItensProgramadosDev = nullptr;
    TSpeedButton* Btn_ModificaItensProgramadosDev = nullptr;
    TSpeedButton* Btn_ExcluirItensProgramadosDev = nullptr;
    TcxGrid* cxGridItensProgramadosDev = nullptr;
    TcxGridDBTableView* View_ItensProgramadosDev = nullptr;
    TDBCheckBox* ChkRecepcaoFormaEntradaDev = nullptr;
    TSpeedButton* Btn_AdicionaItensNaoProgramadosDev = nullptr;
    TSpeedButton* Btn_ModificaItensNaoProgramadosDev = nullptr;
    TSpeedButton* Btn_ExcluirItensNaoProgramadosDev = nullptr;
    TcxGrid* cxGridItensNaoProgramadosDev = nullptr;
    TcxGridDBTableView* View_ItensNaoProgramadosDev = nullptr;
    TTabSheet* tabFechamentoDevolucao = nullptr;
    // The physical-return batch (the list's Q_DevolucaoFisica) on the return's page.
    TLabel* lblDevolucaoBO = nullptr;
    TDBEdit* edtDevolucaoBO = nullptr;
    TSpeedButton* btnDevolucaoBO = nullptr;
    TDBText* DBText17 = nullptr;
    TLabel* lblDevolucaoCliente = nullptr;
    TDBEdit* edtDevolucaoCliente = nullptr;
    TSpeedButton* btnDevolucaoCliente = nullptr;
    TDBText* DBText5 = nullptr;
    TLabel* lblNotaDevolucao = nullptr;
    TDBText* txtNotaDevolucao = nullptr;
    TLabel* lblEspecie = nullptr;
    TDBText* txtEspecie = nullptr;
    TLabel* lblSerie = nullptr;
    TDBText* txtSerie = nullptr;
    TDBRadioGroup* cxDBRadioGroup1 = nullptr;
    TSpeedButton* btnImportarItensDev = nullptr;
    TTabSheet* tabOutrasInformacaoesDevolucao = nullptr;
    TLabel* lblDevolucaoMotorista = nullptr;
    TDBEdit* edtDevolucaoMotorista = nullptr;
    TSpeedButton* btnDevolucaoMotorista = nullptr;
    TDBText* DBText7 = nullptr;
    TLabel* lblDevolucaoTransportadora = nullptr;
    TDBEdit* edtDevolucaoTranspontadora = nullptr;
    TSpeedButton* btnDevolucaoTransportadora = nullptr;
    TDBText* DBText8 = nullptr;
    TLabel* lblDevolucaoVeiculo = nullptr;
    TDBEdit* edtDevolucaoVeiculo = nullptr;
    TSpeedButton* btnDevolucaoVeiculo = nullptr;
    TDBText* DBText9 = nullptr;
    TLabel* lblDevolucaoPlaca = nullptr;
    TDBEdit* edtDevolucaoPlaca = nullptr;
    TQuery* Q_Boletim = nullptr;
    TQuery* Q_BuscaItens = nullptr;
    // Generates the order's programmed items from its NF-e or its return's occurrence report.
    virtual void btnImportarItensClick(TObject* Sender);
    // The pre-receipt check sheet of the order's programmed products, in the report viewer.
    TQuery* Q_Relatorio = nullptr;
    std::unique_ptr<TppDBPipeline> ppDBRelatorio;
    std::unique_ptr<TppReport> Relatorio;
    TppImage* ppImage1 = nullptr;
    TppLabel* ppLblUsuario = nullptr;
    virtual void B_PreRecebimentoClick(TObject* Sender);
    // The reading consistency and the closing check, each with its per-box dialog.
    TSpeedButton* b_modifica = nullptr;
    TSpeedButton* btnDetalhesConsistenciaLeitura = nullptr;
    TcxGridDBBandedTableView* View_ConsistenciaLeitura = nullptr;
    TDataSource* DS_ConferenciaFechamento = nullptr;
    TSpeedButton* Btn_DetalheRecepcao = nullptr;
    TcxGridDBBandedTableView* ViewFechamento = nullptr;
    TSpeedButton* Btn_DetalheRecepcaoDev = nullptr;
    TcxGridDBBandedTableView* ViewFechamentoDev = nullptr;
    virtual void b_modificaClick(TObject* Sender);
    virtual void btnDetalhesConsistenciaLeituraClick(TObject* Sender);
    virtual void Btn_DetalheRecepcaoClick(TObject* Sender);
    virtual void Q_ConsistenciaLeituraBeforeOpen(TDataSet* DataSet);
    virtual void Q_ConsistenciaLeituraAfterOpen(TDataSet* DataSet);
    virtual void Q_ConferenciaFechamentoBeforeOpen(TDataSet* DataSet);
    virtual void Q_ConferenciaFechamentoAfterOpen(TDataSet* DataSet);
    virtual void RelatorioBeforePrint(TObject* Sender);
    virtual void btnDevolucaoBOClick(TObject* Sender);
    virtual void btnDevolucaoMotoristaClick(TObject* Sender);
    virtual void btnDevolucaoTransportadoraClick(TObject* Sender);
    virtual void btnDevolucaoVeiculoClick(TObject* Sender);
    virtual void edtDevolucaoBOExit(TObject* Sender);
    virtual void edtDevolucaoMotoristaExit(TObject* Sender);
    virtual void edtDevolucaoTranspontadoraExit(TObject* Sender);
    virtual void edtDevolucaoVeiculoExit(TObject* Sender);

    TQuery* Q_Tipo_Ordem_Recebimento = nullptr;
    TDataSource* DS_Tipo_Ordem_Recebimento = nullptr;
    TQuery* Q_TipoPallet = nullptr;
    TDataSource* DS_TipoPallet = nullptr;
    TQuery* Q_ModeloPallet = nullptr;
    TDataSource* DS_ModeloPallet = nullptr;
    TQuery* Q_TipoRastreabilidade = nullptr;
    TDataSource* DS_TipoRastreabilidade = nullptr;
    TQuery* Q_RecepcaoItemProgramado = nullptr;
    TUpdateSQL* Upd_RecepcaoItemProgramado = nullptr;
    TDataSource* DS_RecepcaoItemProgramado = nullptr;
    TQuery* Q_RecepcaoFormaEntrada = nullptr;
    TUpdateSQL* Upd_RecepcaoFormaEntrada = nullptr;
    TDataSource* DS_RecepcaoFormaEntrada = nullptr;
    TQuery* Q_ConsistenciaLeitura = nullptr;
    TDataSource* DS_ConsistenciaLeitura = nullptr;
    TQuery* Q_ConferenciaFechamento = nullptr;
    TQuery* Q_RastreabilidadeAbate = nullptr;
    TUpdateSQL* Upd_RastreabilidadeAbate = nullptr;
    TDataSource* DS_RastreabilidadeAbate = nullptr;
    // One slaughter record inserted as it stands, for the dialog's copies and the spreadsheet import; its
    // parameters keep their values from one execution to the next.
    TQuery* Q_ImportaItens = nullptr;
    // The spreadsheet import: its open dialog, the query whose database carries its transaction, and the
    // printed description of the spreadsheet's layout.
    TOpenDialog* Dlg_ImportaExcel = nullptr;
    TQuery* Q_Transacao = nullptr;
    std::unique_ptr<TppReport> ppLayout;
    TppImage* ppLayoutImagem = nullptr;
    TQuery* Q_Item_Recepcao = nullptr;
    TQuery* Q_DestinoRecepcao = nullptr;

    double formaRecepcaoFornecedor() const { return FformaRecepcaoFornecedor; }
    void SetformaRecepcaoFornecedor(double value) { FformaRecepcaoFornecedor = value; }
    double idLayoutArquivo = 0;
    double idLayoutEtiqueta = 0;

    bool VerificaFormaRecepcaoFornecedor();
    bool ValidaProdutoPesoPadraoAutomatico(const std::string& P_CodigoProduto);
    bool VerificaFormaEntradaPesoPadrao(const std::string& P_CodigoProduto);
    void HabilitaEdicao(bool E);
    void AplicaTipoRecepcao(const std::string& T);
    void AlternaPainelDevolucao(const std::string& T);
    void HabilitaChaveEntidade();
    void AtualizaCorSituacao();
    void HabilitaRastreabilidade(bool U);
    void ExibeSequenciaBanda(bool Exibe);
    void HabilitaSequenciaBanda(bool Habilita);
    // The order's next slaughter sequence: its highest plus 1, 1 without records.
    double RetornaUltimoSequenciaRastreabilidade(double P_Id_Recepcao_Produto);
    // Sets the selection of every record (mode 0 none, 1 all, 2 inverted), posting each.
    void MarcaRastreabilidade(int Modo, TDataSet* DataSet);
    std::string SituacaoEncerramento(const Variant& IdRecepcaoProduto);
    void PreencheDadosChaveNFe();
    void PreencheDadosChaveNFeCancelada();
    void AtualizaDadosSanitarios();
    // The buttons of the entry forms follow the order's "Permitir receber produtos não programados".
    void HabilitaItensNaoProgramados(bool Habilita);

    // The spreadsheet import of slaughter records (origin "I").
    void VerificaSoftwarePlanilha(std::string& Software);
    bool ExistemRastreadosImportados(const Variant& IdRecepcaoProduto);
    void ExcluiRastreadosImportados(const Variant& IdRecepcaoProduto);
    // Reads the workbook's first sheet and inserts its rows in one transaction, which also deletes the
    // order's earlier imported records when the user lets them be replaced.
    void ImportaRastreadosExcel(const std::string& Arquivo, const Variant& IdRecepcaoProduto);
    void GravaArquivoRastreados(const std::string& Arquivo, const Variant& IdRecepcaoProduto);
    double RetornaSequencialProduto(const std::string& Codigo);
    double RetornaIdEspecie(const std::string& Descricao);
    double RetornaIdIdade(const std::string& Descricao);
    double RetornaIdRaca(const std::string& Descricao);
    std::string RetornaSiglaDesclassificacao(const std::string& Descricao);
    bool SequenciaImportadaExiste(double Sequencia, const Variant& IdRecepcaoProduto);

    void ValidaImportacaoArquivo(const Variant& CodigoEntidade, const Variant& IdRecepcaoProduto);
    void ValidarConsistenciaEntradaCompra();
    void EstornaItemRecepcao(const std::string& TipoRecepcao, const Variant& IdItemRecepcaoProduto,
                             const Variant& CodigoEmpresa);
    void AtualizaOrdemRecebimento();
    void GravaLogLeituraEtiqueta(const std::string& NumeroCaixa);
    // Closes and reopens Q_ConsistenciaLeitura, so the order shows the boxes an import just wrote.
    void ReabreConsistenciaLeitura() override;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void B_LiberarRecepcaoClick(TObject* Sender);
    virtual void B_EncerrarRecepcaoClick(TObject* Sender);
    virtual void DBLookupComboBox1CloseUp(TObject* Sender);
    virtual void PageControl1Change(TObject* Sender);
    virtual void pgDevolucaoChange(TObject* Sender);
    virtual void btnRefreshClick(TObject* Sender);
    virtual void Btn_ImportaExcelClick(TObject* Sender);
    virtual void Btn_LayoutClick(TObject* Sender);
    virtual void DBCkBPaletizarClick(TObject* Sender);
    virtual void Q_TipoPalletAfterScroll(TDataSet* DataSet);
    virtual void btnGerarPalletsClick(TObject* Sender);
    virtual void DBEdt_EntidadeExit(TObject* Sender);
    virtual void Btn_EntidadeClick(TObject* Sender);
    virtual void Btn_OrdemCompraClick(TObject* Sender);
    virtual void DBEdt_AlmoxarifadoPadraoExit(TObject* Sender);
    virtual void Btn_AlmoxarifadoPadraoClick(TObject* Sender);
    virtual void DBEdt_TransportadoraExit(TObject* Sender);
    virtual void Btn_TransportadoraClick(TObject* Sender);
    virtual void DBEdt_HabilitacaoExit(TObject* Sender);
    virtual void Btn_HabilitacaoClick(TObject* Sender);
    virtual void DBEdt_ChaveAcessoNFeExit(TObject* Sender);
    virtual void btn_importarClick(TObject* Sender);
    virtual void btn_layoutExpClick(TObject* Sender);
    virtual void rgFormaEntradaClick(TObject* Sender);
    virtual void Btn_AdicionaItensProgramadosClick(TObject* Sender);
    virtual void Btn_ModificaItensProgramadosClick(TObject* Sender);
    virtual void Btn_ExcluirItensProgramadosClick(TObject* Sender);
    virtual void View_ItensProgramadosDblClick(TObject* Sender);
    virtual void Btn_AdicionaItensNaoProgramadosClick(TObject* Sender);
    virtual void Btn_ModificaItensNaoProgramadosClick(TObject* Sender);
    virtual void Btn_ExcluirItensNaoProgramadosClick(TObject* Sender);
    virtual void View_ItensNaoProgramadosDblClick(TObject* Sender);
    virtual void ChkRecepcaoFormaEntradaClick(TObject* Sender);
    virtual void ChkRecepcaoFormaEntradaDevClick(TObject* Sender);
    virtual void Q_RecepcaoItemProgramadoBeforeOpen(TDataSet* DataSet);
    virtual void Q_RecepcaoItemProgramadoAfterOpen(TDataSet* DataSet);
    virtual void Q_RecepcaoItemProgramadoAfterInsert(TDataSet* DataSet);
    virtual void Q_RecepcaoItemProgramadoBeforePost(TDataSet* DataSet);
    virtual void Q_RecepcaoItemProgramadoAfterPost(TDataSet* DataSet);
    virtual void Q_RecepcaoFormaEntradaBeforeOpen(TDataSet* DataSet);
    virtual void Q_RecepcaoFormaEntradaAfterOpen(TDataSet* DataSet);
    virtual void Q_RecepcaoFormaEntradaAfterInsert(TDataSet* DataSet);
    virtual void Q_RecepcaoFormaEntradaBeforePost(TDataSet* DataSet);
    virtual void Q_RecepcaoFormaEntradaAfterPost(TDataSet* DataSet);
    virtual void Btn_AdicionaRastreabilidadeClick(TObject* Sender);
    virtual void Btn_ModificaRasteabilidadeClick(TObject* Sender);
    virtual void grdRastreabProdutoAcabadoDblClick(TObject* Sender);
    virtual void Btn_ExcluirRastreabilidadeClick(TObject* Sender);
    virtual void b_SelecionarTodosClick(TObject* Sender);
    virtual void b_DesmarcarTodosClick(TObject* Sender);
    virtual void b_InverterSelecaoClick(TObject* Sender);
    virtual void ChkUtilizaRastreabilidadeClick(TObject* Sender);
    virtual void cmbTipoRastreabilidadeCloseUp(TObject* Sender);
    virtual void cmbTipoRastreabilidadeExit(TObject* Sender);
    virtual void DBCkBIdentificaSeqBandaClick(TObject* Sender);
    virtual void ViewRastreabilidadeCustomDrawCell(TcxGridDBTableView* Sender, TCanvas* ACanvas,
                                                   TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    virtual void ViewRastreabilidadeCODIGO_PRODUTOPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void ViewRastreabilidadeESPECIE_GADO_DESCRICAOPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void ViewRastreabilidadeIDADE_DESCRICAOPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void ViewRastreabilidadeDESCRICAO_RACAPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void ViewRastreabilidadeDESCLASSIFICACAO_DESCRICAOPropertiesButtonClick(TObject* Sender, int AButtonIndex);
    virtual void Q_RastreabilidadeAbateBeforeOpen(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateAfterOpen(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateAfterInsert(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateBeforePost(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateAfterPost(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateAfterDelete(TDataSet* DataSet);
    virtual void Q_RastreabilidadeAbateAfterScroll(TDataSet* DataSet);

private:
    // The form's areas, built by the constructor in the resource's order.
    void CriaListas();
    void CriaBotoesRecepcao();
    void CriaCabecalho();
    void CriaChaveNFe();
    void CriaItensReceber();
    void CriaOutrasInformacoes();
    void CriaConsistenciaLeitura();
    void CriaRastreabilidade();
    void CriaImportaRastreados();
    // The pallet panel by "Paletizar"; escreve: the order without a pallet type takes the one shown.
    void MostraPaletizar(bool escreve);
    void ImportaLinhaRastreados(const office::WorkbookReader& Planilha, int Linha, const Variant& IdRecepcaoProduto);
    bool FLogotipoLayout = false;
    void CriaConferenciaFechamento();
    void CriaDevolucao();
    void CriaCabecalhoDevolucao();
    void CriaBuscaItens();
    void CriaPreRecebimento();
    void CriaGradesConferencia();
    bool FLogotipoCarregado = false;
    void BuscaItens(const std::string& chave, const char* tipo);
    void CriaOutrasInformacoesDevolucao();
    TQuery* Lote() const;
    void EditaLote();
    void PesquisaLote(const std::string& sql, int coluna_resultado, int coluna_padrao, int operador, const char* campo,
                      TDBEdit* edit, void (TF_OrdemRecebimentoDetalhe::*saida)(TObject*));
    [[noreturn]] void RecusaLote(const char* mensagem, TMsgDlgType tipo, TDBEdit* edit);
    void NomeDoLote(const char* campo_codigo, const char* campo_nome, const char* tabela, const char* coluna_nome,
                    const char* coluna_codigo);
    void CriaConsultasItens();
    void CriaConsultaLeitura();
    void CriaConsultasEncerramento();

    TF_OrdemRecebimento* FLista;
    double FformaRecepcaoFornecedor = -1;
    TQuery* Ordem() const;
    bool Editando() const;
    bool OrdemAberta() const;
    void Pesquisa(const std::string& sql, int coluna_padrao, int operador, const char* campo, TDBEdit* edit,
                  void (TF_OrdemRecebimentoDetalhe::*saida)(TObject*));
    void AtualizaLiberacao(bool liberar);
    void CaixasEsperadas();
    // Reopens one of the order's own queries for the current order.
    void ReabreDaOrdem(TQuery* q);
    bool ImportacaoGravada(double IdImportacaoProduto);
    // Stops with the message when the supplier has no file layout for the order.
    void ExigeLayoutArquivo();
    // Saves the order where it stands and puts it back into edit.
    void GravaOrdem();
    // The items' dialogs: made for one use, freed after it (also after a failure), then the buttons.
    template <class Dialogo>
    void UsaDialogoItem(const std::function<void(Dialogo&)>& uso, const std::function<void()>& depois);
    template <class Dialogo>
    void AbreItem(TQuery* Itens, const std::function<void()>& depois);
    void AtualizaBotoesItensProgramados();
    void AtualizaBotoesItensNaoProgramados();
    // Released to the terminals or closed: the items open view-only.
    bool SomenteConsultaItens() const;
    void PadroesItem(TDataSet* DataSet);
    void ValidaDestinoItem(TDataSet* DataSet);
    // The order takes the item's destination when it has none; so_editando: only while it is being edited.
    void DestinoDaOrdem(TDataSet* DataSet, bool so_editando);
    // The record dialog for one add or change; reopens the records after copies, then the tab's state.
    void AbreRastreabilidade(bool novo);
    // A search of the slaughter grid: the chosen code, or an unassigned value when none was chosen; the
    // record is put into edit when a code was chosen.
    Variant PesquisaRastreabilidade(const std::string& sql);
    void BotoesRastreabilidade(bool reaberta);
    bool UsaRastreabilidade() const;
};
