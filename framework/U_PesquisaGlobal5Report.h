#pragma once

#include <memory>
#include <string>

#include "framework/kit/search.h"

// What a caller sets before TF_PesquisaGlobal5Report::Open; back to these defaults after every use.
struct TParametrosPesquisa {
    std::string Sql;
    Variant ResultField = 1;
    Variant DefaultField = 2;
    Variant DefaultOperator = 3;
    // The column that tells active rows (1) from inactive ones (0); empty: "ATIVO" when the statement
    // holds that word, else none.
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    // Several rows can be ticked in the column SEL (1 ticked, 0 not).
    bool utilizaMultiplasSelecao = false;
};

// The search dialog of TF_PesquisaGlobal5 with ticked rows and an active/inactive filter. One instance
// lives from the library's start block to LibExit.
class TF_PesquisaGlobal5Report : public TForm {
    VCL_CLASS(TF_PesquisaGlobal5Report)
public:
    explicit TF_PesquisaGlobal5Report(TComponent* AOwner);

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
    TPanel* Panel_Ativos = nullptr;
    TCheckBox* CheckBox_Ativos = nullptr;
    TCheckBox* CheckBox_Inativos = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TSpeedButton* B_Localiza = nullptr;
    TSpeedButton* B_SelecionarTodos = nullptr;
    TSpeedButton* B_DesmarcarTodos = nullptr;
    TSpeedButton* B_InverterSelecao = nullptr;
    TQuery* Query = nullptr;
    TDataSource* DataSource1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Pesquisar1 = nullptr;
    TMenuItem* OK1 = nullptr;
    TMenuItem* Cancela1 = nullptr;
    TPopupMenu* PopupMenu2 = nullptr;
    TMenuItem* Localizar1 = nullptr;

    TParametrosPesquisa parametrosPesquisa;

    // The result values (text) of the ticked rows, or of the current row when exactly one row is listed or
    // multiple selection is off; nullptr when the user cancels.
    std::unique_ptr<TStringList> Open();
    std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado);

    virtual void FormShow(TObject* Sender);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void B_LocalizaClick(TObject* Sender);
    virtual void B_SelecionarTodosClick(TObject* Sender);
    virtual void B_DesmarcarTodosClick(TObject* Sender);
    virtual void B_InverterSelecaoClick(TObject* Sender);
    virtual void DBGrid1DblClick(TObject* Sender);
    virtual void DBGrid1DrawColumnCell(TObject* Sender, const TRect& Rect, int DataCol, TColumn* Column,
                                       TGridDrawState State);
    virtual void Pesquisar1Click(TObject* Sender);
    virtual void OK1Click(TObject* Sender);
    virtual void Cancela1Click(TObject* Sender);
    virtual void Localizar1Click(TObject* Sender);
    virtual void Word_SearchChange(TObject* Sender);

private:
    // Sets SEL on every row (1, 0, or -1 to flip) and returns to the row that was current.
    void MarcaTodos(int valor);
    void MarcaLinha(int valor);
    // The grid's columns for the listed fields: SEL a check box, the others read-only.
    void MontaColunas();
    bool FWordSearch = false;
    std::string FCampoAtivo;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
