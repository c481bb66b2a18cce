#pragma once

#include <memory>
#include <string>

#include "framework/C_Form5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_pipeline.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/report/ppreport.h"

// The accounting inconsistencies that a failed online posting left: a grid to read them and an A4 report
// to print them.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    VCL_CLASS(TF_ProcessarContabilizacaoInconsistencia)
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner);

    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    TSpeedButton* B_Imprime = nullptr;
    TQuery* Q_Inconsistencia = nullptr;
    TDataSource* DS_Inconsistencia = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1DATA = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1CHAVE = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1ESPECIE = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1DOCUMENTO = nullptr;
    TcxGridDBColumn* cxGrid1DBTableView1DESCRICAO = nullptr;

    // The report and what it prints; owned by the form.
    std::unique_ptr<TppDBPipeline> Q_Relatorio;
    std::unique_ptr<TppReport> Relatorio;
    report::Band* ppHeaderBand1 = nullptr;
    report::Band* ppDetailBand1 = nullptr;
    report::Band* ppFooterBand1 = nullptr;
    TppLabel* pplbEmpresa = nullptr;
    TppLabel* pplbPeriodo = nullptr;
    TppDBMemo* ppDBMemo1 = nullptr;

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    virtual void B_ImprimeClick(TObject* Sender);
    virtual void RelatorioBeforePrint(TObject* Sender);

private:
    void CriaRelatorio();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

// The accounting branch of the application's exception handler, for errors whose message holds
// "CTB_ONLINE": the posting's notes become the session's inconsistency rows, the list shows them, and the
// rows are cleared afterwards, also when the list fails. Returns false when there was no row to show, so
// the handler still tells the user that the operation failed.
bool ProcessaInconsistenciaContabilizacao();
