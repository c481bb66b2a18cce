#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"

// The small database look-ups and form chores every form and print routine calls. Each database routine
// runs its own query on "Data_Base" (the host's connection) and frees it before returning. The SQL
// fragments that RetornaCampo, RetornaCampos, RetornaConfiguracao, ProximoSequencial and AbreConsulta
// take come from the system's own code, never from what a user typed; values are always bound.

// Text as hexadecimal digits of its UTF-16 code units, low byte first: "A" gives "4100".
std::string StringParaHex(std::string_view texto);
// The reverse of StringParaHex; digits beyond the last whole code unit are ignored and a pair that is
// not hexadecimal counts as zero.
std::string HexParaString(std::string_view hex);

// The legal name of the company in capitals; "<Todas>" for 0 or less, "" for an unknown code.
std::string RetornaNomeEmpresa(double codigo_empresa);
// The logo of the session's company; nullptr when there is none or it cannot be read.
std::unique_ptr<TBitmap> RetornaLogotipoEmpresa();
// The database user of the connection.
std::string RetornaUsuario();
// The first column of the first row of "SELECT coluna FROM tabela WHERE chave = :1 [AND (condicao)]",
// the key bound as text; Null without a row.
Variant RetornaCampo(std::string_view tabela, std::string_view coluna, std::string_view coluna_chave,
                     std::string_view condicao, const Variant& valor_chave);
// The same statement with the key bound as it is; one input-output parameter per column of the first
// row, holding the column's value as text; nullptr without a row.
std::unique_ptr<TParams> RetornaCampos(std::string_view tabela, std::string_view colunas, std::string_view coluna_chave,
                                       std::string_view condicao, const Variant& valor_chave);
// A column of the single-row KORVA.CONFIG_KORVA; Null when the table is empty.
Variant RetornaConfiguracao(std::string_view coluna);
// The session's current company.
Variant RetornaEmpresa();
// Replaces, line by line, the search text in the query's SQL.
void SubstituiTextoLinhas(TQuery& query, std::string_view procura, std::string_view troca);
// The next value of the sequence; "Sequence NAME não existe!" on any failure.
double ProximoSequencial(std::string_view sequence);
// The server's clock.
TDateTime RetornaDataServidor();
// Whether the record being edited or inserted shows a change.
bool RegistroAlterado(TDataSet* dataset);
// The temporary key list KORVA.CLAUSULA_IN, private to the session.
void LimpaClausulaIn(int chave);
// Raises "Tipo de dado inválido!" for values other than numbers, dates and text, writing nothing.
void InsereClausulaIn(int chave, const Variant& valor);
// Every occurrence of the search text replaced, scanning left to right; the replacement is not scanned.
std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca);
// The lines, each trimmed, joined by one blank; the whole trimmed.
std::string JuntaLinhas(std::string_view texto);
// A new query on "data_base" holding the text, opened; the caller frees it.
TQuery* AbreConsulta(TQuery*& query, std::string_view sql);
// Places the toolbar's visible controls left to right in the order of their Tag.
void OrdenaBotoesToolBar(TToolBar* toolbar);
// Brings the control into view (the tab sheets along its parents become active) and focuses it.
void FocaControle(TWinControl* controle);
// The data-aware edit, memo, look-up combo box or spin edit below the container bound to the field.
TWinControl* LocalizaControleCampo(TWinControl* container, std::string_view campo);
// The label below the container whose focus control is the control.
TLabel* LocalizaLabelControle(TWinControl* container, TWinControl* controle);
// Shows which required field is empty, focuses its control and aborts silently.
void ValidaCamposObrigatorios(TDataSet* dataset, const std::vector<std::string>& campos, TWinControl* container);
// Reads and consumes the connection parameters the host left in KORVA.KORVA_SESSION: one line
// NAME=VALUE per "*BDE*" row in n_value order, lines joined by CR LF.
void LeParametrosSessao(std::string& texto);
Variant IIF(const Variant& condicao, const Variant& verdadeiro, const Variant& falso);
// A resource of that name (any case) of an API whose name contains nome_api (any case) and has a URL.
bool RecursoApiHabilitado(std::string_view nome_api, std::string_view nome_recurso);
