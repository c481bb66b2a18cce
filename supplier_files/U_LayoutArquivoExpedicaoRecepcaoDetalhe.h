#pragma once

#include <string>

#include "framework/C_DetailGrid5.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/dbctrls/grid_pack.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/stdctrls.h"

class TF_LayoutArquivoExpedicaoRecepcao;

// The help on masks the information button of the "Formato" column shows.
extern const char* const kAjudaFormatoCampo;

// The layout editor: the header of the list's current layout and its fields in file order, chosen from
// the fields the database offers, each with its mask. Field rows are written at once; the header when
// saved (or, for a new layout, when its first field is added).
class TF_LayoutArquivoExpedicaoRecepcaoDetalhe : public TF_DetailGrid5 {
    VCL_CLASS(TF_LayoutArquivoExpedicaoRecepcaoDetalhe)
public:
    explicit TF_LayoutArquivoExpedicaoRecepcaoDetalhe(TF_LayoutArquivoExpedicaoRecepcao* AOwner);

    TPanel* pnlCabecalho = nullptr;
    TLabel* lblId = nullptr;
    TDBEdit* DBEdtId = nullptr;
    TLabel* lblDescricao = nullptr;
    TDBEdit* DBEdtDescricao = nullptr;
    TDBCheckBox* DBChkExpedicao = nullptr;
    TDBCheckBox* DBChkRecepcao = nullptr;
    TDBCheckBox* DBChkAtivo = nullptr;
    TDBCheckBox* DBChkUsoInterno = nullptr;
    TLabel* lblFormato = nullptr;
    TDBComboBox* DBCbxFormato = nullptr;
    TPanel* pnlCampos = nullptr;
    TLabel* lblCamposDisponiveis = nullptr;
    TcxGrid* cxGridDisponiveis = nullptr;
    TcxGridDBTableView* cxGridDisponiveisDBTableView = nullptr;
    TPanel* pnlTransfere = nullptr;
    TSpeedButton* btnAdiciona = nullptr;
    TSpeedButton* btnAdicionaTodos = nullptr;
    TSpeedButton* btnRemove = nullptr;
    TSpeedButton* btnRemoveTodos = nullptr;
    TLabel* lblCamposSelecionados = nullptr;
    TcxGrid* cxGridSelecionados = nullptr;
    TcxGridDBTableView* cxGridSelecionadosDBTableView = nullptr;
    TcxGridDBColumn* cxGridSelecionadosFormato = nullptr;
    TPanel* pnlOrdem = nullptr;
    TSpeedButton* btnMoverAcima = nullptr;
    TSpeedButton* btnMoverAbaixo = nullptr;
    TSpeedButton* btnInformacaoFormato = nullptr;
    TQuery* Q_CamposDisponiveis = nullptr;
    TDataSource* DS_CamposDisponiveis = nullptr;
    TQuery* Q_CamposSelecionados = nullptr;
    TUpdateSQL* UPD_CamposSelecionados = nullptr;
    TDataSource* DS_CamposSelecionados = nullptr;

    // Adds ("A") or removes ("D") the selected ("U") or all ("T") rows of the grid.
    void moveCampos(TcxGridDBTableView* grid, const std::string& escopo, const std::string& direcao);
    void atualizaCampos();
    void habilitaEdicaoLayout();
    bool layoutSemCampos();
    int proximaOrdem();
    void insereCampoLayout(const Variant& campo, const Variant& formato);
    void renumeraOrdem();
    void acaoExcluirCamposSelecionados();

    void FormShow(TObject* Sender) override;
    void B_GravaClick(TObject* Sender) override;
    virtual void btnAdicionaClick(TObject* Sender);
    virtual void btnAdicionaTodosClick(TObject* Sender);
    virtual void btnRemoveClick(TObject* Sender);
    virtual void btnRemoveTodosClick(TObject* Sender);
    virtual void btnMoverAcimaClick(TObject* Sender);
    virtual void btnMoverAbaixoClick(TObject* Sender);
    virtual void btnInformacaoFormatoClick(TObject* Sender);
    virtual void DBCbxFormatoChange(TObject* Sender);
    virtual void DBCbxFormatoKeyPress(TObject* Sender, char32_t& Key);
    virtual void cxGridDisponiveisDBTableViewDblClick(TObject* Sender);
    virtual void cxGridSelecionadosDBTableViewCellClick(TcxGridDBTableView* Sender, TcxGridDBColumn* AColumn);
    virtual void cxGridSelecionadosDBTableViewEditValueChanged(TcxGridDBTableView* Sender, TcxGridDBColumn* AColumn);
    virtual void cxGridSelecionadosFormatoPropertiesValidate(TObject* Sender, Variant& DisplayValue,
                                                             std::string& ErrorText, bool& Error);
    virtual void Q_CamposSelecionadosAfterPost(TDataSet* DataSet);

private:
    TQuery* Layout() const;
    bool UsoInterno() const;
    // Posts the list's current layout and writes it at once.
    void GravaLayout();
    // The format box is open while the layout has no fields and is not internal.
    void habilitaFormato();
    // Swaps the current field with the one above (-1) or below (+1).
    void moveOrdem(int sentido);

    TF_LayoutArquivoExpedicaoRecepcao* FLista;
};
