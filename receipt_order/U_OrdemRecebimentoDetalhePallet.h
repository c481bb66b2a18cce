#pragma once

#include <string>
#include <vector>

#include "framework/C_Form5.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_OrdemRecebimentoDetalhe;

// Fills a label template: every "<<NAME>>" whose name (in any letter case) is a column gets that column's
// text, in one pass, so a value is never read again as a marker; a marker of no column stays as written. A
// control character in a value becomes a blank, so a value cannot send printer commands.
struct LabelColumn {
    std::string Name;
    std::string Value;
};
std::string PreencheEtiqueta(const std::string& Modelo, const std::vector<LabelColumn>& Colunas);

// The order's programmed products with the quantity of its entry invoice and the pallets the chosen model
// suggests; every pallet confirmed is stored at once and its labels go to the chosen label printer as raw
// jobs, one per row of the layout's query.
class TF_OrdemRecebimentoDetalhePallet : public TF_Single_Form5 {
    VCL_CLASS(TF_OrdemRecebimentoDetalhePallet)
public:
    explicit TF_OrdemRecebimentoDetalhePallet(TF_OrdemRecebimentoDetalhe* AOwner);

    TSpeedButton* btnGerar = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* cmbImpressora = nullptr;
    TLabel* Label2 = nullptr;
    TDBLookupComboBox* cmbModeloPallet = nullptr;
    TSpeedButton* b_SelecionarTodos = nullptr;
    TSpeedButton* b_DesmarcarTodos = nullptr;
    TcxGrid* cxGrid1 = nullptr;
    TcxGridDBTableView* grdProdutosPallet = nullptr;
    TQuery* Q_Modelo = nullptr;
    TDataSource* DS_Modelo = nullptr;
    TQuery* Q_ProdutosPallet = nullptr;
    TDataSource* DS_ProdutosPallet = nullptr;
    TQuery* Q_LayoutExp = nullptr;
    TQuery* Q_DadosEtiqueta = nullptr;

    void FormShow(TObject* Sender) override;
    virtual void cmbModeloPalletCloseUp(TObject* Sender);
    virtual void cmbModeloPalletExit(TObject* Sender);
    virtual void b_SelecionarTodosClick(TObject* Sender);
    virtual void b_DesmarcarTodosClick(TObject* Sender);
    virtual void btnGerarClick(TObject* Sender);
    virtual void Q_ProdutosPalletAfterOpen(TDataSet* DataSet);
    virtual void grdProdutosPalletCustomDrawCell(TcxGridDBTableView* Sender, TCanvas* ACanvas,
                                                 TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);

    void CarregaProdutosPallet();
    void MarcaProdutosPallet(int Valor);
    // Inserts one pallet of the current model for the current product row and commits it; its id.
    double GravaPallet(const std::string& NomeTerminal);
    void ImprimeEtiquetaPallet(const std::string& IdPallet, const std::string& IdLayout, const std::string& Impressora);
    void EnviaImpressora(const std::string& Impressora, const std::string& Etiqueta);

private:
    TF_OrdemRecebimentoDetalhe* FDetalhe;
    // Stops with the message when the layout's query is not one query.
    void ExigeConsultaLayout(const std::string& IdLayout);
};
