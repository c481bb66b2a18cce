#pragma once

#include <string>
#include <string_view>

#include "framework/kit/cursor.h"
#include "framework/kit/sort.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"

// pgSingle: a plain pick list; pgWordSearch: the search panel is shown.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// What the search dialogs share: the query text with its two marker lines, the comparison of each
// operator and the title-click sort. The typed value never becomes statement text: it is bound to the
// parameter kSearchParameter.
namespace kit {

constexpr const char* kSearchParameter = "VALOR_PESQUISA";

// The wrapped statement: "SELECT * FROM (", the caller's SQL as one line, ")", the two markers and, when
// an order field is given, ORDER BY that field.
void WrapStatement(TStrings& sql, const std::string& SQL, const std::string& OrderField);

// The comparison for an operator of the list ("LIKE :VALOR_PESQUISA", "<= :VALOR_PESQUISA" ...) and, in
// bound_value, the text to bind: the value trimmed, with the % signs of the LIKE forms. Raises for an
// operator that is not in the list.
std::string Predicate(const std::string& op, const std::string& value, std::string& bound_value);

// The letter-case options of the search panel.
enum class LetterCase { Upper, Lower, Exact };

// The search condition on the column: "WHERE ", the column in the chosen letter case, a blank and the
// comparison of the operator; bound_value gets the typed text in that case, as Predicate binds it.
std::string SearchCondition(const std::string& column, LetterCase letter_case, const std::string& op,
                            const std::string& text, std::string& bound_value);

// Replaces what stands between the last WHERE marker and the last ORDER BY marker by the condition (an
// empty condition just clears the previous one).
void ReplaceCondition(TStrings& sql, const std::string& condition);

// Replaces everything from the last ORDER BY marker on by the marker and ORDER BY the column, ascending.
void ReplaceOrder(TStrings& sql, std::string_view column);

// Hides every grid column whose field is ROWID, so a caller can carry the row identifier unseen.
void HideRowId(TDBGrid& grid);

// What the dialogs build alike. The templates take a dialog by its component and handler names, which
// every search dialog shares, and create the components in the order of the dialog's resource.

// The frame of a search dialog: its name, the caption "Pesquisa ", the client size, a centred dialog.
void PrepareSearchDialog(TForm& form, std::string_view name, int width, int height);

// The operators of the current dialogs, in the order of their list, where 3 is "Contendo".
inline constexpr const char* kSearchOperators[] = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                                   "<=",       ">",          ">=",       "<>"};

// ToolBar1 with B_OK and B_Cancela.
template <class F>
void BuildSearchToolbar(F& f) {
    f.ToolBar1 = f.template Own<TToolBar>("ToolBar1", &f);
    f.ToolBar1->ShowCaptions = true;

    f.B_OK = f.template Own<TSpeedButton>("B_OK", f.ToolBar1);
    f.B_OK->Caption = "&OK";
    f.B_OK->OnClick = [&f](TObject* s) { f.B_OKClick(s); };

    f.B_Cancela = f.template Own<TSpeedButton>("B_Cancela", f.ToolBar1);
    f.B_Cancela->Caption = "&Cancela";
    f.B_Cancela->OnClick = [&f](TObject* s) { f.B_CancelaClick(s); };
}

// B_Localiza on ToolBar1, disabled until a text is typed.
template <class F>
void BuildFindButton(F& f) {
    f.B_Localiza = f.template Own<TSpeedButton>("B_Localiza", f.ToolBar1);
    f.B_Localiza->Caption = "&Localizar";
    f.B_Localiza->Hint = "Localiza um registro";
    f.B_Localiza->ShowHint = true;
    f.B_Localiza->SetEnabled(false);
    f.B_Localiza->OnClick = [&f](TObject* s) { f.B_LocalizaClick(s); };
}

// Panel1 with Label1 and Word_Search.
template <class F>
void BuildSearchPanel(F& f) {
    f.Panel1 = f.template Own<TPanel>("Panel1", &f);
    f.Panel1->Align = alTop;
    f.Panel1->Height = 65;

    f.Label1 = f.template Own<TLabel>("Label1", f.Panel1);
    f.Label1->Caption = "Pesquisar:";

    f.Word_Search = f.template Own<TEdit>("Word_Search", f.Panel1);
    f.Word_Search->SetTabOrder(0);
}

// On Panel1: Label2 and the column list ComboBox1, Label3 and the operator list ComboBox2, the letter-case
// radios with capitals chosen.
template <class F, class Operators>
void BuildFieldAndOperator(F& f, const Operators& operators) {
    f.Label2 = f.template Own<TLabel>("Label2", f.Panel1);
    f.Label2->Caption = "Campo:";

    f.ComboBox1 = f.template Own<TComboBox>("ComboBox1", f.Panel1);
    f.ComboBox1->Style = csDropDownList;
    f.ComboBox1->SetTabOrder(1);

    f.Label3 = f.template Own<TLabel>("Label3", f.Panel1);
    f.Label3->Caption = "Operador:";

    f.ComboBox2 = f.template Own<TComboBox>("ComboBox2", f.Panel1);
    f.ComboBox2->Style = csDropDownList;
    f.ComboBox2->SetTabOrder(2);
    for (const char* op : operators) f.ComboBox2->Items.Add(op);

    f.RadioMaiuscula = f.template Own<TRadioButton>("RadioMaiuscula", f.Panel1);
    f.RadioMaiuscula->Caption = "&Maiúsculas";
    f.RadioMaiuscula->SetChecked(true);

    f.RadioMinuscula = f.template Own<TRadioButton>("RadioMinuscula", f.Panel1);
    f.RadioMinuscula->Caption = "Mi&núsculas";

    f.RadioIdentico = f.template Own<TRadioButton>("RadioIdentico", f.Panel1);
    f.RadioIdentico->Caption = "&Idêntico";
}

// DataSource1 over the listed rows and the read-only DBGrid1 showing them; a double click chooses the row.
template <class F>
void BuildSearchGrid(F& f, TDataSet* rows) {
    f.DataSource1 = f.template Own<TDataSource>("DataSource1");
    f.DataSource1->SetDataSet(rows);
    f.DataSource1->AutoEdit = false;

    f.DBGrid1 = f.template Own<TDBGrid>("DBGrid1", &f);
    f.DBGrid1->Align = alClient;
    f.DBGrid1->SetDataSource(f.DataSource1);
    f.DBGrid1->ReadOnly = true;
    f.DBGrid1->Options = dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                         dgAlwaysShowSelection;
    f.DBGrid1->TitleFont.Style = {fsBold};
    f.DBGrid1->OnDblClick = [&f](TObject* s) { f.DBGrid1DblClick(s); };
}

// PopupMenu1 (Localizar F3, OK Enter, Cancela Esc) on the form and the grid, PopupMenu2 (Localizar Enter)
// on Word_Search.
template <class F>
void BuildSearchMenus(F& f) {
    f.PopupMenu1 = f.template Own<TPopupMenu>("PopupMenu1");
    f.Pesquisar1 = f.template Own<TMenuItem>("Pesquisar1");
    f.Pesquisar1->SetParent(f.PopupMenu1);
    f.Pesquisar1->Caption = "&Localizar";
    f.Pesquisar1->ShortCut = TextToShortCut("F3");
    f.Pesquisar1->OnClick = [&f](TObject* s) { f.Pesquisar1Click(s); };
    f.OK1 = f.template Own<TMenuItem>("OK1");
    f.OK1->SetParent(f.PopupMenu1);
    f.OK1->Caption = "OK";
    f.OK1->ShortCut = TextToShortCut("Enter");
    f.OK1->OnClick = [&f](TObject* s) { f.OK1Click(s); };
    f.Cancela1 = f.template Own<TMenuItem>("Cancela1");
    f.Cancela1->SetParent(f.PopupMenu1);
    f.Cancela1->Caption = "Cancela";
    f.Cancela1->ShortCut = TextToShortCut("Esc");
    f.Cancela1->OnClick = [&f](TObject* s) { f.Cancela1Click(s); };

    f.PopupMenu2 = f.template Own<TPopupMenu>("PopupMenu2");
    f.Localizar1 = f.template Own<TMenuItem>("Localizar1");
    f.Localizar1->SetParent(f.PopupMenu2);
    f.Localizar1->Caption = "Localizar";
    f.Localizar1->ShortCut = TextToShortCut("Enter");
    f.Localizar1->OnClick = [&f](TObject* s) { f.Localizar1Click(s); };

    f.PopupMenu = f.PopupMenu1;
    f.DBGrid1->PopupMenu = f.PopupMenu1;
    f.Word_Search->PopupMenu = f.PopupMenu2;
}

// The first focus on showing: the typed text, selected, when the search panel is on, else the grid.
template <class F>
void FocusFirst(F& f, bool word_search) {
    if (word_search) {
        f.Word_Search->SetFocus();
        f.Word_Search->SelectAll();
    } else {
        f.DBGrid1->SetFocus();
    }
}

// Fills the column list with the columns of rows and chooses DefaultField (1-based, every column counted);
// with without_rowid the row identifier is left out and the chosen column stays chosen.
void OfferColumns(TComboBox& columns, const TDataSet& rows, int DefaultField, bool without_rowid);

// The letter case chosen on the radios.
LetterCase ChosenCase(const TRadioButton& upper, const TRadioButton& lower);

// The search of the panel of f: aborts without a chosen column, else reopens rows with the condition on
// the column (and extra, joined after it) in query's statement and the typed value bound.
template <class F>
void FindRows(F& f, TDataSet& rows, TQuery& query, const std::string& extra) {
    const std::string column = f.ComboBox1->Text();
    if (column.empty()) Abort();
    std::string value;
    const std::string condition = SearchCondition(column, ChosenCase(*f.RadioMaiuscula, *f.RadioMinuscula),
                                                  f.ComboBox2->Text(), f.Word_Search->Text(), value);
    rows.Close();
    ReplaceCondition(query.SQL(), condition + extra);
    query.ParamByName(kSearchParameter)->SetAsString(value);
    rows.Open();
}

// After a search: a single row is chosen at once; with several the first is current and the search ends
// silently, so the user picks one.
template <class F>
void ChooseSingleRow(F& f, TDataSet& rows) {
    const int count = rows.RecordCount();
    if (count == 1) {
        f.B_OKClick(f.B_OK);
    } else if (count > 1) {
        rows.First();
        Abort();
    }
}

// The title click: reopens rows sorted by the column, ascending.
void SortSearch(TDataSet& rows, TQuery& query, const std::string& column);

// The Open of the current dialogs: lists SQL in rows (statement in query), shows the search panel for
// pgWordSearch (word_search tells FormShow) and returns column ResultField of the chosen row, or Null.
template <class F>
Variant OpenSearch(F& f, TDataSet& rows, TQuery& query, const std::string& SQL, int ResultField, int DefaultField,
                   int DefaultOperator, pgStyle Style, const std::string& OrderField, bool& word_search) {
    Variant result = Null();
    // The look-up's rows are closed however it ends.
    vcl::ScopeExit close([&] { rows.Close(); });
    rows.Close();
    WrapStatement(query.SQL(), SQL, OrderField);
    rows.Open();

    word_search = Style == pgWordSearch;
    f.B_Localiza->SetVisible(word_search);
    f.Panel1->SetVisible(word_search);
    f.Pesquisar1->SetEnabled(word_search);
    if (word_search) {
        OfferColumns(*f.ComboBox1, rows, DefaultField, true);
        f.ComboBox2->SetItemIndex(DefaultOperator - 1);
        f.B_Localiza->SetEnabled(!f.Word_Search->Text().empty());
    }

    f.ModalResult = mrNone;
    if (f.ShowModal() == mrOk) result = rows.Fields()[ResultField - 1]->Value();
    return result;
}

}  // namespace kit
