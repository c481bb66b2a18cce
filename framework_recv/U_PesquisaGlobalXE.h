#pragma once

#include <string>

#include "framework/kit/search.h"
#include "platform/db/client_dataset.h"

// The global search dialog of TF_PesquisaGlobal5 over a client dataset: the statement runs in query, on
// the host's connection ("Data_Base"), and the grid shows cdsMain, filled from it through dspMain; every
// reopening refetches through the provider. One instance lives from the start block to LibExit.
class TF_PesquisaGlobalXE : public TForm {
    VCL_CLASS(TF_PesquisaGlobalXE)
public:
    explicit TF_PesquisaGlobalXE(TComponent* AOwner);

    TPanel* Panel1 = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Word_Search = nullptr;
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TLabel* Label3 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TRadioButton* RadioMaiuscula = nullptr;
    TRadioButton* RadioMinuscula = nullptr;
    TRadioButton* RadioIdentico = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TSpeedButton* B_Localiza = nullptr;
    TQuery* query = nullptr;
    TDataSetProvider* dspMain = nullptr;
    TClientDataSet* cdsMain = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;

    // As TF_PesquisaGlobal5::Open: the value of column ResultField (1-based) of cdsMain's chosen row, or
    // Null when the user cancels; DefaultOperator 3 is "Contendo".
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const std::string& OrderField);
    std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado);

    virtual void FormShow(TObject* Sender);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void B_LocalizaClick(TObject* Sender);
    virtual void DBGrid1DblClick(TObject* Sender);
    virtual void DBGrid1TitleClick(TColumn* Column);
    virtual void Pesquisar1Click(TObject* Sender);
    virtual void OK1Click(TObject* Sender);
    virtual void Cancela1Click(TObject* Sender);
    virtual void Localizar1Click(TObject* Sender);
    virtual void Word_SearchChange(TObject* Sender);
    virtual void cdsMainAfterOpen(TDataSet* DataSet);

private:
    bool FWordSearch = false;
};

extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;
