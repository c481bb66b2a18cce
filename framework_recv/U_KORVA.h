#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/U_KORVA.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

// The database and text routines that only the receipt library carries, on top of the shared ones.

// The CNPJ with 14 digits in the pattern "99.999.999/9999-99", from the digits of the text (a CPF gets
// zeros in front). The argument is rewritten with the result. A text without digits raises
// EConvertError.
std::string FormataCNPJ(std::string& cnpj);

// Switches the optional blocks of the query named in blocos on or off. An enabled block reads
// /*N(I)*/ sql /*N(F)*/ and its parameters are :x; a disabled one reads /*N(R) sql N(R)*/, one comment
// whose parameters are written ::x, so it defines none. The query must be closed.
void AlternaBlocosSQL(TQuery& query, const std::vector<std::string>& blocos, bool habilitar);

// The client computer of a terminal session ("ClientName"), else this computer's name; in capitals.
std::string RetornaNomeComputador();

// The divergences between an NF-e access key and the invoice as typed, each line ending in CR LF; empty
// when the key is valid. A key whose first 43 characters are not all digits raises EConvertError.
std::string VerificaChaveAcessoNFe(std::string_view chave, int estado, std::string_view documento_emitente,
                                   TDateTime data_emissao, int modelo, int serie, int numero,
                                   std::string_view documento_alternativo);

// The entity's active flag; 0 for an unknown entity or an empty flag.
int EntidadeAtiva(double id_entidade);
