#pragma once
// A database on a PostgreSQL server: its catalog in the engine's own schema there, the engine's functions
// beside it, one schema per Oracle schema.

#include <array>
#include <string>
#include <vector>

namespace dbengine {

struct DatabaseImpl;
using CatalogRow = std::array<std::string, 3>;  // kind, name, payload

std::string ServerName(const std::string& conninfo);  // the database and host, never a password
const char* PgFunctionsSql();                         // pg_functions.cpp
const char* PgFormatsSql();                           // pg_formats.cpp: the number and date models
std::vector<CatalogRow> ServerCatalogRows(DatabaseImpl& d);
void ServerPersist(DatabaseImpl& d, const std::string& kind, const std::string& name, const std::string& payload);
void ServerUnpersist(DatabaseImpl& d, const std::string& kind, const std::string& name);
// The server's side of DDL: a sequence made or dropped as a sequence of the server.
void ServerCreateSequence(DatabaseImpl& d, const std::string& qualified, int64_t start, int64_t increment, int64_t min,
                          int64_t max, bool cycle);
void ServerDropSequence(DatabaseImpl& d, const std::string& qualified);
int64_t ServerNextVal(DatabaseImpl& d, const std::string& qualified);
// The host's stored routines and triggers on the server (pg_routines.cpp): a routine "S.PKG.NAME" is the
// function "S"."PKG.NAME", a trigger "S.NAME" the trigger "NAME" of its table with the function "S"."NAME".
std::string PgRoutineName(const std::string& qualified);
void CheckServerRoutine(DatabaseImpl& d, const std::string& qualified);  // ORA-04067 when the server lacks it
void CheckServerTrigger(DatabaseImpl& d, const std::string& qualified, const std::string& table);
void ServerRunScript(DatabaseImpl& d, const std::string& name, const std::string& text);

}  // namespace dbengine
