#pragma once

#include <string>

#include "framework/C_EntryGrid5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/mask.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimentoDetalhe;

// Header colours of the list grid's bands, which the detail form's situation label shows too.
constexpr TColor kCorBandaOrdem = static_cast<TColor>(12369084);
constexpr TColor kCorBandaEncerramento = static_cast<TColor>(14573611);
constexpr TColor kCorBandaFinalizacao = static_cast<TColor>(4488248);

// The receipt orders of one company for a period and a choice of situations; owns the order's dataset on
// which the detail form and the lifecycle work, its defaults and its checks before every post.
class TF_OrdemRecebimento : public TF_EntryGrid5 {
    VCL_CLASS(TF_OrdemRecebimento)
public:
    explicit TF_OrdemRecebimento(TComponent* AOwner);

    TPanel* Pn_Empresa = nullptr;
    TLabel* Label1 = nullptr;
    TDBLookupComboBox* cbEmpresas = nullptr;
    TLabel* Label2 = nullptr;
    TMaskEdit* EdtDataInicio = nullptr;
    TLabel* Label3 = nullptr;
    TMaskEdit* EdtDataFinal = nullptr;
    TLabel* Label4 = nullptr;
    TCheckBox* CbAbertos = nullptr;
    TCheckBox* cbLiberadas = nullptr;
    TCheckBox* CbEncerrada = nullptr;
    TCheckBox* CbFinalizada = nullptr;
    TcxGrid* Grd_OrdemRecebimento = nullptr;
    TcxGridDBBandedTableView* View_OrdemRecebimento = nullptr;
    TQuery* Q_Empresa = nullptr;
    TDataSource* DS_Empresa = nullptr;
    TQuery* Q_Parametros = nullptr;
    TQuery* Q_ParametroMateriais = nullptr;
    TQuery* Q_NotaEntradaParametro = nullptr;
    TQuery* Q_DevolucaoFisica = nullptr;
    TDataSource* DS_DevolucaoFisica = nullptr;
    TUpdateSQL* UPD_DevolucaoFisica = nullptr;

    Variant codigoPaisEmpresa;
    TDataSetState StatusQuery = dsInactive;
    // The detail form while one is open on MainTable.
    vcl::Ref<TF_OrdemRecebimentoDetalhe> F_OrdemRecebimentoDetalhe;

    // A reception parameter of the company (0 when the row or the value is missing).
    int Parametro(const std::string& Coluna) const;

    void ValidaChaveAcessoNFe(const std::string& ChaveAcesso);
    void ValidarNotaEntrada();
    void ValidarConsistenciaEntrada();
    void ValidarOrdemProducao();

    void FormShow(TObject* Sender) override;
    void B_LocalizaClick(TObject* Sender) override;
    virtual void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    virtual void View_OrdemRecebimentoDblClick(TObject* Sender);
    virtual void AtualizaSituacao(TObject* Sender);
    virtual void cbEmpresasCloseUp(TObject* Sender);
    virtual void MainTableBeforeOpen(TDataSet* DataSet);
    void MainTableAfterOpen(TDataSet* DataSet) override;
    virtual void MainTableBeforeClose(TDataSet* DataSet);
    virtual void MainTableAfterInsert(TDataSet* DataSet);
    virtual void MainTableBeforePost(TDataSet* DataSet);
    void MainTableAfterPost(TDataSet* DataSet) override;
    virtual void MainTableBeforeDelete(TDataSet* DataSet);
    virtual void Q_ParametrosBeforeOpen(TDataSet* DataSet);
    virtual void Q_NotaEntradaParametroBeforeOpen(TDataSet* DataSet);
    // The physical-return batch: a return order in edit edits its batch (a new one when it has none);
    // posts and deletes reach the database at once; a closed batch refuses its deletion.
    virtual void Q_DevolucaoFisicaAfterOpen(TDataSet* DataSet);
    virtual void Q_DevolucaoFisicaAfterInsert(TDataSet* DataSet);
    virtual void Q_DevolucaoFisicaAfterPost(TDataSet* DataSet);
    virtual void Q_DevolucaoFisicaBeforeDelete(TDataSet* DataSet);
    // Reopens the batch of the current order.
    void AbreDevolucao();

private:
    enum class Operacao { Novo, Altera, Exclui };
    void AbreDetalhe(Operacao operacao);
    void ReabreLista();
    // Shows the message, brings the detail form's control of that name into view and aborts silently.
    [[noreturn]] void Recusa(const std::string& mensagem, TMsgDlgType tipo, const std::string& controle);
    void FocaDetalhe(const std::string& controle);
    // Binds the order's document (number under that name, series, entity code) into a check's query.
    void LigaDocumento(TQuery& q, const char* nota) const;
    double EmpresaSelecionada() const;
    bool FAbrindoLista = false;
};

extern vcl::Ref<TF_OrdemRecebimento> F_OrdemRecebimento;
