#pragma once

#include <string>

#include "framework/C_EntryGrid5.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/stdctrls.h"
#include "supplier_files/U_OrdemRecebimentoImportarProdutoDetalhe.h"

// What the receipt order hands the import list: company, supplier and file layout of a new import, and
// the import to open (0 for a new one, which then learns the new row's id).
struct TDadosImportacao {
    double empresa = 0;
    double fornecedor = 0;
    double id_layout_arquivo_exp_rec = 0;
    double id_importacao_produto = 0;
    double documento = 0;  // not read
    double serie = 0;      // not read
    std::string origem;
    double id_entidade = 0;  // not read
};

// The import list over KORVA_VEN.IMPORTACAO_PRODUTO. The receipt order creates it (which creates the
// detail form, owned by the list), fills DadosImportacao and the detail form's DadosArquivoHeader, calls
// montaCabecalhoArquivo, runs B_LocalizaClick and then Novo1Click (no import yet) or Altera1Click (the
// order's import), and releases the list once the modal detail form has closed.
class TF_OrdemRecebimentoImportarProduto : public TF_EntryGrid5 {
    VCL_CLASS(TF_OrdemRecebimentoImportarProduto)
public:
    explicit TF_OrdemRecebimentoImportarProduto(TComponent* AOwner);

    TPanel* pnlFiltro = nullptr;
    TLabel* lblEmpresa = nullptr;
    TComboBox* cbxEmpresa = nullptr;
    TCheckBox* chkPendentes = nullptr;
    TCheckBox* chkImportado = nullptr;
    TCheckBox* chkDivergente = nullptr;
    TCheckBox* chkCancelados = nullptr;
    TComboBox* cbxCampo = nullptr;
    TComboBox* cbxOperador = nullptr;
    TEdit* edtConteudo = nullptr;
    TcxGrid* cxGridPrincipal = nullptr;
    TcxGridDBTableView* cxGridPrincipalDBTableView = nullptr;
    TQuery* Q_Empresa = nullptr;

    TDadosImportacao DadosImportacao;
    // The import detail form, owned by the list and released with it.
    vcl::Ref<TF_OrdemRecebimentoImportarProdutoDetalhe> F_OrdemRecebimentoImportarProdutoDetalhe;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    void B_LocalizaClick(TObject* Sender) override;
    virtual void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void B_FiltroClick(TObject* Sender) override;
    virtual void MainTableAfterInsert(TDataSet* DataSet);
    virtual void MainTableBeforePost(TDataSet* DataSet);
    virtual void MainTableBeforeDelete(TDataSet* DataSet);
    virtual void cxGridPrincipalDBTableViewCustomDrawCell(TcxGridDBTableView* Sender, TCanvas* ACanvas,
                                                          TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    virtual void cxGridPrincipalDBTableViewCellDblClick(TObject* Sender);
};
