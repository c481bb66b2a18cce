#pragma once

#include <string>
#include <string_view>

#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/db_controls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

// pgSingle: a plain pick list; pgWordSearch: the search panel is shown.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the search dialogs share: the query text with its two marker lines, the comparison of each
// operator and the title-click sort. The typed value never becomes statement text: it is bound to the
// parameter kParametroPesquisa.
namespace pesquisa {

constexpr const char* kMarcadorWhere = "/* Clausula WHERE */";
constexpr const char* kMarcadorOrderBy = "/* Clausula ORDER BY */";
constexpr const char* kParametroPesquisa = "VALOR_PESQUISA";

// A column name in double quotes, a double quote inside it doubled.
std::string NomeEntreAspas(std::string_view coluna);

// The wrapped statement: "SELECT * FROM (", the caller's SQL as one line, ")", the two markers and,
// when an order field is given, ORDER BY that field.
void MontaTexto(TStrings& sql, const std::string& SQL, const std::string& OrderField);

// The comparison for an operator of the list ("LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA" ...) and, in
// valor_ligado, the text to bind: the value trimmed, with the % signs of the LIKE forms. Raises for an
// operator that is not in the list.
std::string Predicado(const std::string& operador, const std::string& valor, std::string& valor_ligado);

// The letter-case options of the search panel.
enum class Caixa { Maiuscula, Minuscula, Identico };

// The search condition on the column: "WHERE ", the column in the chosen letter case, a blank and the
// comparison of the operator; valor_ligado gets the typed text in that case, as Predicado binds it.
std::string Condicao(const std::string& coluna, Caixa caixa, const std::string& operador, const std::string& texto,
                     std::string& valor_ligado);

// Replaces what stands between the last WHERE marker and the last ORDER BY marker by the condition (an
// empty condition just clears the previous one).
void TrocaCondicao(TStrings& sql, const std::string& condicao);

// Replaces everything from the last ORDER BY marker on by the marker and ORDER BY the column, ascending.
void TrocaOrdem(TStrings& sql, std::string_view coluna);

// Hides every grid column whose field is ROWID, so a caller can carry the row identifier unseen.
void OcultaRowId(TDBGrid& grid);

// The hourglass while a search or a sort runs, restored whatever happens.
class CursorAmpulheta {
public:
    CursorAmpulheta();
    ~CursorAmpulheta();
    CursorAmpulheta(const CursorAmpulheta&) = delete;
    CursorAmpulheta& operator=(const CursorAmpulheta&) = delete;

private:
    TCursor FAnterior;
};

}  // namespace pesquisa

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
