#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/db/dataset.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/controls.h"

// What the registry's code fields share: a search button over the oldest global search dialog, F3 in the
// code edit, and the look-up of a column by the code on leaving it.

// Focuses the edit (when one is given) and opens F_PesquisaGlobal over the statement (one line per text,
// the parameters bound) with the result column and the search panel given: the value chosen, or Null.
Variant PesquisaGlobal(TWinControl* edit, std::initializer_list<const char*> sql, int result_field, bool word_search,
                       std::initializer_list<std::pair<const char*, Variant>> parametros = {});

// PesquisaGlobal, the value chosen written into the field. True when one was chosen.
bool PesquisaCodigo(TWinControl* edit, TField* campo, std::initializer_list<const char*> sql, int result_field,
                    bool word_search, std::initializer_list<std::pair<const char*, Variant>> parametros = {});

// The same over F_PesquisaGlobal2 with its search panel: the first column is the result, the default
// field is the one given and the default operator "Contendo".
bool PesquisaCodigo2(TWinControl* edit, TField* campo, const char* sql, int default_field);
// The same with the result column, the default operator (a position of the dialog's list, 1 "Contendo")
// and the statement's own parameters given.
bool PesquisaCodigo2(TWinControl* edit, TField* campo, const std::string& sql, int result_field, int default_field,
                     int default_operator, std::initializer_list<std::pair<const char*, Variant>> parametros = {});

// The column of the table's row whose key equals the value (bound as text); Null when there is none or
// the value is empty.
Variant BuscaCodigo(std::string_view tabela, std::string_view coluna, std::string_view coluna_chave,
                    const Variant& valor);

// Writes the value into the field when it differs and its record is being edited or inserted, so that a
// look-up that finds what the record holds leaves it unmodified.
void EscreveCampo(TField* campo, const Variant& valor);
