#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "framework/kit/search.h"

// The previous generation of the global search dialog: the contract of TF_PesquisaGlobal5 without an
// order field, without closing by itself on a single row and without hiding ROWID. One instance lives
// from the library's start block to LibExit.
class TF_PesquisaGlobal2 : public TForm {
    VCL_CLASS(TF_PesquisaGlobal2)
public:
    explicit TF_PesquisaGlobal2(TComponent* AOwner);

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
    TButton* B_Pesquisa = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TQuery* Query = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;

    // As TF_PesquisaGlobal5::Open without the order field. DefaultOperator is a 1-based position in this
    // dialog's own operator list, where 1 is "Contendo".
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // The same with the statement's own parameters bound (they stay bound through the searches).
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 std::initializer_list<std::pair<const char*, Variant>> Parametros);
    std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado);

    virtual void FormShow(TObject* Sender);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void B_PesquisaClick(TObject* Sender);
    virtual void DBGrid1DblClick(TObject* Sender);
    virtual void DBGrid1TitleClick(TColumn* Column);
    virtual void Pesquisar1Click(TObject* Sender);
    virtual void OK1Click(TObject* Sender);
    virtual void Cancela1Click(TObject* Sender);
    virtual void Localizar1Click(TObject* Sender);

private:
    bool FWordSearch = false;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
