#pragma once

#include <initializer_list>
#include <utility>

#include "platform/dbctrls/db_controls.h"

// The search button of a code field in the product's dialogs: focuses the code's edit, runs the global
// search over the statement (its typed words bound to :WordSearch, unless the search lists the whole
// statement) and, when a row is chosen, writes the value of the result column into the edit's field and
// runs the edit's exit handler. The statement's own parameters are bound as given.
void PesquisaCodigo(TDBEdit* edit, std::initializer_list<const char*> sql, int coluna_resultado,
                    bool word_search = true, std::initializer_list<std::pair<const char*, Variant>> parametros = {});
