#pragma once

#include <string>

#include "framework/C_EntryGrid2.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_ProdutosDetalhe;

// The product registry's list: search, situation filter, workflow tabs, and the product record itself
// (Q_Produto), which the detail form edits in place.
class TF_Produtos : public TF_EntryGrid2 {
    VCL_CLASS(TF_Produtos)
public:
    explicit TF_Produtos(TComponent* AOwner);
    ~TF_Produtos() override;

    TSpeedButton* b_bloquear = nullptr;
    TSpeedButton* btnCopiar = nullptr;
    TSpeedButton* btnLocalizar = nullptr;
    TPanel* pnlPesquisa = nullptr;
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* Word_Search = nullptr;
    TLabel* lblSituacao = nullptr;
    TcxComboBox* cmbSituacao = nullptr;
    TCheckBox* ckbFiltrosDinamicos = nullptr;
    TTabControl* TabControl = nullptr;
    TcxGrid* grdMaterial = nullptr;
    TcxGridDBBandedTableView* grdMaterialDBTableView1 = nullptr;
    TcxGridDBBandedColumn* grdMaterialDBTableView1Tipo = nullptr;
    TPanel* pnlAguarde = nullptr;
    TLabel* lblAguarde = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TMenuItem* MudarFoco1 = nullptr;
    TMenuItem* Bloquear1 = nullptr;
    TMenuItem* Copiar1 = nullptr;
    TQuery* Q_Produto = nullptr;
    TUpdateSQL* Upd_Produto = nullptr;
    TDataSource* DSQ_Produto = nullptr;
    TQuery* Q_PermissaoProduto = nullptr;
    TQuery* Q_ParametroMaterial = nullptr;
    TQuery* Q_Bloquear = nullptr;

    std::string SQLProduto;
    bool filtrosDinamicosAtivos = false;
    bool ValidarTabelasFilhasProduto = false;
    double cod_almoxarifado = 0;
    bool vAtivaCadProdutoSuprimento = true;
    bool vPermissaoProdutoPD = false;
    bool vPermissaoProdutoFISCAL = false;
    bool vUtilizaAprovacaoWorkflow = false;

    // The comparison that follows the search column: the operator and a bound parameter. Only the nine
    // operators of the operator box are accepted, since the text becomes part of the statement.
    std::string Predicado(const std::string& operador, const std::string& valor);
    // The value bound to that parameter: trimmed, with the wildcards of the LIKE operators.
    static std::string ValorPredicado(const std::string& operador, const std::string& valor);
    std::string NomeCampo(const std::string& campo);
    void localizaProdutoInsercao(double sequencialProduto, const std::string& situacaoAprovacao);

    bool validaCodigoProduto(double ASequencialProduto, double ACodigoProduto);
    void validaTabelasFilhasProduto();
    bool validarEstoqueProduto();
    double retornaProximoCodigoMaterial();
    std::string retornaSituacaoAprovacao(double codigoMaterial);
    void atualizaNumeroRevisaoFichaTecnica(double SequencialProduto);
    // The sector an unblock request of the material goes to ("A" all, "P" development, "F" fiscal).
    std::string setorAlteracao(double CodigoMaterial);
    // Refuses (and aborts) an unblock request while one is pending, or after a rejection with nothing new to
    // approve.
    void validaSolicitacaoDesbloqueio(double codigoMaterial);
    // Stores the product's technical sheet, as the sector reads it, as a PDF attachment of the history row.
    void anexaFichaTecnicaPDF(double sequencialProduto, double idHistoricoBloqueio, const std::string& setor);

    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    virtual void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void B_PrintClick(TObject* Sender) override;
    virtual void b_bloquearClick(TObject* Sender);
    virtual void btnCopiarClick(TObject* Sender);
    virtual void btnLocalizarClick(TObject* Sender);
    virtual void cmbSituacaoPropertiesCloseUp(TObject* Sender);
    virtual void TabControlChange(TObject* Sender);
    virtual void Word_SearchEnter(TObject* Sender);
    virtual void grdMaterialDBTableView1DblClick(TObject* Sender);
    virtual void grdMaterialDBTableView1CustomDrawCell(TcxGridDBTableView* Sender, TCanvas* ACanvas,
                                                       TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone);
    virtual void Bloquear1Click(TObject* Sender);
    virtual void Copiar1Click(TObject* Sender);
    virtual void MudarFoco1Click(TObject* Sender);
    virtual void Q_ProdutoBeforeOpen(TDataSet* DataSet);
    virtual void Q_ProdutoAfterOpen(TDataSet* DataSet);
    virtual void Q_ProdutoAfterInsert(TDataSet* DataSet);
    virtual void Q_ProdutoBeforePost(TDataSet* DataSet);
    virtual void Q_ProdutoAfterScroll(TDataSet* DataSet);

private:
    void carregaProdutos(bool manterFiltros);
    bool habilitaFiltrosDinamicos(bool valor);
    void reabreMantendoPosicao();
    // Whether a load is running: a load asked for by the messages a load processes is ignored.
    bool FCarregando = false;
};

extern TF_Produtos* F_Produtos;
