#include "framework/kit/search.h"

#include "platform/rtl/strutils.h"

namespace kit {

void WrapStatement(TStrings& sql, const std::string& SQL, const std::string& OrderField) {
    sql.BeginUpdate();
    vcl::ScopeExit restore([&] { sql.EndUpdate(); });
    sql.Clear();
    sql.Add("SELECT * FROM (");
    sql.Add(SQL);
    sql.Add(")");
    sql.Add(kWhereMarker);
    sql.Add(kOrderByMarker);
    if (!Trim(OrderField).empty()) sql.Add("ORDER BY " + QuoteName(Trim(OrderField)));
}

std::string Predicate(const std::string& op, const std::string& value, std::string& bound_value) {
    const std::string v = Trim(value);
    const std::string parameter = std::string(":") + kSearchParameter;
    // % and _ typed by the user keep their pattern meaning in the LIKE forms.
    if (op == "Iniciado") {
        bound_value = v + "%";
        return "LIKE " + parameter;
    }
    if (op == "Finalizado") {
        bound_value = "%" + v;
        return "LIKE " + parameter;
    }
    if (op == "Contendo") {
        bound_value = "%" + v + "%";
        return "LIKE " + parameter;
    }
    for (const char* comparison : {"=", "<", "<=", ">", ">=", "<>"}) {
        if (op == comparison) {
            bound_value = v;
            return op + " " + parameter;
        }
    }
    throw Exception("Operador de pesquisa desconhecido: \"" + op + "\"");
}

std::string SearchCondition(const std::string& column, LetterCase letter_case, const std::string& op,
                            const std::string& text, std::string& bound_value) {
    std::string expression = QuoteName(column), value = text;
    if (letter_case == LetterCase::Upper) {
        expression = "Upper(" + expression + ")";
        value = AnsiUpperCase(text);
    } else if (letter_case == LetterCase::Lower) {
        expression = "Lower(" + expression + ")";
        value = AnsiLowerCase(text);
    }
    return "WHERE " + expression + " " + Predicate(op, value, bound_value);
}

void ReplaceCondition(TStrings& sql, const std::string& condition) {
    const int where = LastLineContaining(sql, kWhereMarker);
    const int order_by = LastLineContaining(sql, kOrderByMarker);
    if (where < 0 || order_by < where) throw Exception("A consulta da pesquisa não tem as marcas de condição");
    sql.BeginUpdate();
    vcl::ScopeExit restore([&] { sql.EndUpdate(); });
    for (int i = where; i < order_by; ++i) sql.Delete(where);
    sql.Insert(where, kWhereMarker);
    if (!condition.empty()) sql.Insert(where + 1, condition);
}

void ReplaceOrder(TStrings& sql, std::string_view column) {
    const int order_by = LastLineContaining(sql, kOrderByMarker);
    if (order_by < 0) throw Exception("A consulta da pesquisa não tem a marca de ordem");
    sql.BeginUpdate();
    vcl::ScopeExit restore([&] { sql.EndUpdate(); });
    while (sql.Count() > order_by) sql.Delete(sql.Count() - 1);
    sql.Add(kOrderByMarker);
    sql.Add("ORDER BY " + QuoteName(column));
}

void HideRowId(TDBGrid& grid) {
    for (int i = 0; i < grid.Columns.Count(); ++i) {
        TColumn* c = grid.Columns[i];
        if (UpperCase(c->FieldName) == "ROWID") c->Visible = false;
    }
}

void PrepareSearchDialog(TForm& form, std::string_view name, int width, int height) {
    form.SetName(name);
    form.Caption = "Pesquisa ";
    form.ClientWidth = width;
    form.ClientHeight = height;
    form.BorderStyle = bsDialog;
    form.Position = poScreenCenter;
}

void OfferColumns(TComboBox& columns, const TDataSet& rows, int DefaultField, bool without_rowid) {
    columns.Items.Clear();
    rows.GetFieldNames(columns.Items);
    columns.SetItemIndex(DefaultField - 1);
    if (!without_rowid) return;
    const std::string chosen = columns.Text();
    for (int i = columns.Items.Count() - 1; i >= 0; --i)
        if (UpperCase(columns.Items[i]) == "ROWID") columns.Items.Delete(i);
    columns.SetItemIndex(columns.Items.IndexOf(chosen));
}

LetterCase ChosenCase(const TRadioButton& upper, const TRadioButton& lower) {
    return upper.Checked() ? LetterCase::Upper : lower.Checked() ? LetterCase::Lower : LetterCase::Exact;
}

void SortSearch(TDataSet& rows, TQuery& query, const std::string& column) {
    WaitCursor cursor;
    rows.Close();
    ReplaceOrder(query.SQL(), column);
    rows.Open();
}

}  // namespace kit
