#pragma once

#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

// One bound value of the filter: the query's own parameters and every value entered through an
// operator button.
struct TParametroFiltro {
    Variant Valor;
    std::string Nome;
    TFieldType Tipo = ftUnknown;
};

// The filter dialog of the older list base: a criterion composed with operator buttons over the list's
// field names, and a sort order. It returns a new statement built on the list's initial one.
//
// The criterion memo stays editable, but what reaches the database is only what the dialog itself
// builds: the list's field names, the dialog's operators and parentheses, and parameter markers of
// values the user entered through the buttons. Anything else typed into the memo (literals, functions,
// other SQL) is refused with a message and the dialog stays open, so typed text can never change what
// the statement does.
class TF_FiltroGlobal : public TForm {
    VCL_CLASS(TF_FiltroGlobal)
public:
    explicit TF_FiltroGlobal(TComponent* AOwner);

    TPanel* Panel_ToolBar = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TSpeedButton* B_OK = nullptr;
    TSpeedButton* B_Cancela = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;  // "Critério de Seleção"
    TLabel* Label1 = nullptr;
    TListBox* ListFieldWhere = nullptr;
    TLabel* Label2 = nullptr;
    TMemo* MemoWhere = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;  // Limpar
    TSpeedButton* SpeedButton2 = nullptr;  // Restaurar
    TGroupBox* GroupBox1 = nullptr;        // "Operadores"
    TSpeedButton* SpeedButton3 = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TSpeedButton* SpeedButton14 = nullptr;
    TSpeedButton* SpeedButton16 = nullptr;
    TSpeedButton* SpeedButton13 = nullptr;
    TSpeedButton* SpeedButton15 = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TSpeedButton* SpeedButton11 = nullptr;
    TSpeedButton* SpeedButton10 = nullptr;
    TSpeedButton* SpeedButton12 = nullptr;
    TSpeedButton* SpeedButton9 = nullptr;
    TSpeedButton* SpeedButton8 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TTabSheet* TabSheet2 = nullptr;  // "Classificação"
    TLabel* Label3 = nullptr;
    TListBox* ListFieldOrder = nullptr;
    TLabel* Label4 = nullptr;
    TListBox* ListFieldOrderSelect = nullptr;
    TSpeedButton* B_adiciona = nullptr;
    TSpeedButton* B_Remove = nullptr;
    TCheckBox* ckDesc = nullptr;
    TQuery* Query1 = nullptr;

    // Set by the caller before Filtro (with the memo's text and the selected order).
    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;
    // Set by the dialog.
    TQuery* MTable = nullptr;
    std::string StrWhere;
    std::vector<TParametroFiltro> ParametersValues;
    int ParametersCount() const { return static_cast<int>(ParametersValues.size()); }
    std::string ResultCommand;

    // The new statement on OK, otherwise the query's current statement text. With Oculto the OK step
    // runs at once, without showing the dialog.
    std::string Filtro(TQuery* MainTable, bool Oculto);
    // One comparison of the selected field with a value asked for, as text for the memo ("" for none).
    std::string Expressao(const std::string& titulo, const std::string& operador);
    // A pattern comparison: 1 starts with, 2 contains, 3 ends with.
    std::string ExpressaoLike(int opcao);

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void SpeedButton2Click(TObject* Sender);
    virtual void SpeedButton12Click(TObject* Sender);
    virtual void B_adicionaClick(TObject* Sender);
    virtual void B_RemoveClick(TObject* Sender);

private:
    std::string SelectedField() const;
    // A bound value for the field: its row in the parameter list and the marker that stands for it.
    std::string NovoParametro(const std::string& field, const std::string& answer, bool as_text);
    void Acrescenta(const std::string& text);
    // Refuses a hand-typed criterion holding anything but field names, operators (comparisons, AND, OR,
    // NOT, LIKE, BETWEEN, IS [NOT] NULL, IN of values), numbers and known markers, or whose parentheses do not
    // balance.
    void ValidaCriterio(const std::string& criterio) const;
    std::string OrderList() const;
    int FNextMarker = 0;
};
