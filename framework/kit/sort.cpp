#include "framework/kit/sort.h"

#include "framework/kit/cursor.h"
#include "platform/db/query.h"
#include "platform/rtl/strutils.h"

namespace kit {

std::string QuoteName(std::string_view field_name) {
    return "\"" + StringReplace(std::string(field_name), "\"", "\"\"", rfReplaceAll) + "\"";
}

int LastLineContaining(const TStrings& sql, std::string_view text) {
    for (int i = sql.Count() - 1; i >= 0; --i)
        if (sql[i].find(text) != std::string::npos) return i;
    return -1;
}

void SortByTitle(TColumn* Column) {
    if (!Column) return;
    TField* field = Column->Field();
    auto* query = field ? dynamic_cast<TQuery*>(field->DataSet()) : nullptr;
    if (!query) return;
    WaitCursor cursor(crSQLWait);
    TStringList& sql = query->SQL();
    int order = LastLineContaining(sql, kOrderByMarker);
    if (order > 0) {
        while (sql.Count() > order) sql.Delete(sql.Count() - 1);
    } else if (order < 0) {
        sql.Add(kWhereMarker);
    }
    sql.Add(kOrderByMarker);
    sql.Add("ORDER BY " + QuoteName(Column->FieldName));
    query->Open();
}

void SortList(TDataSet* dataset, const std::string& order_line) {
    auto* query = dynamic_cast<TQuery*>(dataset);
    if (!query) return;
    WaitCursor cursor(crSQLWait);
    TStringList& sql = query->SQL();
    bool has_where = false;
    for (int i = 0; i < sql.Count(); ++i)
        if (sql[i] == kWhereMarker) has_where = true;
    int order = LastLineContaining(sql, kOrderByMarker);
    if (order > 0)
        while (sql.Count() > order) sql.Delete(sql.Count() - 1);
    if (!has_where) sql.Add(kWhereMarker);
    sql.Add(kOrderByMarker);
    sql.Add(order_line);
    query->Open();
}

}  // namespace kit
