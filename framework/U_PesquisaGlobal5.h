#pragma once

#include <string>

#include "framework/kit/search.h"

// The current global search dialog: lists the rows of the caller's statement, narrows them by a typed
// value on a chosen column with a chosen operator and letter case, sorts by a clicked title and returns
// one column of the chosen row. One instance lives from the library's start block to LibExit.
class TF_PesquisaGlobal5 : public TForm {
    VCL_CLASS(TF_PesquisaGlobal5)
public:
    explicit TF_PesquisaGlobal5(TComponent* AOwner);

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
    TQuery* Query = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;

    // Shows the dialog over SQL; the value of column ResultField (1-based) of the chosen row, or Null when
    // the user cancels. DefaultField and DefaultOperator are 1-based positions in the column list (every
    // column of the result counted) and in this dialog's operator list, where 3 is "Contendo".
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
    virtual void QueryAfterOpen(TDataSet* DataSet);

private:
    bool FWordSearch = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
