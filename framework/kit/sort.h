#pragma once

#include <string>
#include <string_view>

#include "platform/db/dataset.h"
#include "platform/dbctrls/db_controls.h"
#include "platform/rtl/classes.h"

// Title-click sorts over the marker lines the list and search statements carry.
namespace kit {

constexpr const char* kWhereMarker = "/* Clausula WHERE */";
constexpr const char* kOrderByMarker = "/* Clausula ORDER BY */";

// A field name as an Oracle quoted identifier: "NOME", with an embedded double quote doubled.
std::string QuoteName(std::string_view field_name);

// The index of the last line of sql that contains text, or -1.
int LastLineContaining(const TStrings& sql, std::string_view text);

// Title-click sort of a data-aware grid: the query behind the column is cut at its last order marker
// line (a statement without one gets the search marker line instead) and sorted ascending by the
// column's field.
void SortByTitle(TColumn* Column);

// The list's sort: the previous order goes, the search marker is ensured before the order marker (so the
// search dialogs can still place their clauses), then the new order line.
void SortList(TDataSet* dataset, const std::string& order_line);

}  // namespace kit
