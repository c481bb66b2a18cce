#pragma once

#include <memory>
#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/report/grid_link.h"
#include "platform/report/ppreport.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

// The receipt order's values the import detail form reads: company, supplier, file layout, and the
// order's invoice number and series (written onto every expected box).
struct TDadosArquivoHeader {
    double empresa = 0;
    double fornecedor = 0;
    double id_layout_arquivo_exp_rec = 0;
    double id_importacao_produto = 0;  // not read
    double documento = 0;
    double serie = 0;
};

// The installation's setting of the largest supplier file the import reads, in megabytes (256 when not set).
inline constexpr const char* kTamanhoMaximoImportacao = "IMPORTACAO_TAMANHO_MAXIMO_MB";

// The message of a dispatch list that a receipt already uses, shared by the undo of an import and the
// list's cancel: both would take the dispatch list away from that receipt.
std::string MensagemRomaneioEmUso(const std::string& romaneio, const std::string& recepcao, const std::string& data);

// The working screen of one import: header, stored boxes, adding and removing files, the inconsistency
// report, the layout's description, and the import into the receipt order and its undo. It edits the
// current row of the import list's main query.
class TF_OrdemRecebimentoImportarProdutoDetalhe : public TF_DetailGrid5 {
    VCL_CLASS(TF_OrdemRecebimentoImportarProdutoDetalhe)
public:
    explicit TF_OrdemRecebimentoImportarProdutoDetalhe(TComponent* AOwner);

    TSpeedButton* B_Layout = nullptr;
    TSpeedButton* B_Inconsistencia = nullptr;
    TSpeedButton* B_Importar = nullptr;
    TToolButton* ToolButton1 = nullptr;
    TSpeedButton* btnImprimir = nullptr;
    TPanel* pnlCabecalho = nullptr;
    TLabel* lblEmpresa = nullptr;
    TLabel* TXT_EMPRESA = nullptr;
    TLabel* lblLayout = nullptr;
    TLabel* TXT_LAYOUT = nullptr;
    TLabel* lblFornecedor = nullptr;
    TLabel* TXT_FORNECEDOR = nullptr;
    TLabel* lblDocumento = nullptr;
    TLabel* TXT_DOCUMENTO = nullptr;
    TLabel* lblSerie = nullptr;
    TLabel* TXT_SERIE = nullptr;
    TLabel* lblArquivo = nullptr;
    TEdit* edtCaminhoArquivo = nullptr;
    TSpeedButton* btnAdicionaArquivo = nullptr;
    TSpeedButton* btnRemoveArquivo = nullptr;
    TcxGrid* cxGridItens = nullptr;
    TcxGridDBTableView* cxGridItensDBTableView = nullptr;
    TPanel* pnlProcessoImportacao = nullptr;
    TLabel* lblStatusImportacao = nullptr;
    TProgressBar* ProgressBar = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TQuery* Q_ItensImportados = nullptr;
    TDataSource* DS_ItensImportados = nullptr;
    TQuery* Q_Inconsistencia = nullptr;
    TUpdateSQL* UPD_Inconsistencia = nullptr;
    TQuery* Q_TipoLayout = nullptr;
    TQuery* Q_Transacao = nullptr;
    // The inconsistency report over Q_Inconsistencia.
    std::unique_ptr<TppReport> ppRelInconsistencia;
    std::unique_ptr<TppDBPipeline> ppDBInconsistencia;
    // The box grid's printer link: landscape, letter paper, 12.7 mm margins.
    std::unique_ptr<TdxGridReportLink> dxGridItensLink;

    TDadosArquivoHeader DadosArquivoHeader;
    bool gerouInconsistencia = false;

    void montaCabecalhoArquivo();
    void habilitaControles(const std::string& status);
    void ImportarArquivo(const std::string& caminho, int id_layout);
    void GravaInconsistencia(int id_arquivo, int linha, const Variant& arquivo, const Variant& posicao,
                             const Variant& conteudo, const Variant& erro);
    bool VerificaLayoutFornecedor(double id_layout, double fornecedor);
    void GerarConsistenciaRecepcao();
    void DesfazImportacao();
    double RetornaDesmontarPallet(double empresa);

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void B_NovoClick(TObject* Sender) override;
    virtual void btnAdicionaArquivoClick(TObject* Sender);
    virtual void btnRemoveArquivoClick(TObject* Sender);
    virtual void B_LayoutClick(TObject* Sender);
    virtual void B_InconsistenciaClick(TObject* Sender);
    virtual void B_ImportarClick(TObject* Sender);
    virtual void btnImprimirClick(TObject* Sender);
    virtual void Q_ItensImportadosAfterOpen(TDataSet* DataSet);

private:
    // Reopens the box grid for the main query's import.
    void AbreItens();
    // Empties the inconsistency list.
    void LimpaInconsistencias();
    // Reads the file through the reader of the layout's kind inside the reader frame.
    void LeArquivo(const std::string& caminho, int id_layout, int tipo, const std::string& formato);
    std::string StatusAtual() const;
    void CriaRelInconsistencia();
};
