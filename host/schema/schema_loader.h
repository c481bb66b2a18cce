#pragma once
// The project's database: the schema files (Oracle DDL, one per schema) and the stored packages.

#include <memory>
#include <string>

#include "platform/dbengine/engine.h"

namespace host {

// Runs a script's commands in order on the session; an error names the script and the command's line.
void RunScript(dbengine::Session& s, const std::string& name, const std::string& text);
// Runs one schema file, by its name ("KORVA.sql"), on the session.
void RunSchemaFile(dbengine::Session& s, const std::string& name);
// Runs every schema file, in their fixed order, on the owner's session.
void LoadProjectSchema(dbengine::Database& db);
// The system's schemas, the file each lives in and the login tables: what every program and test opens or
// creates the system's databases with.
const dbengine::DatabaseConfig& ProjectDatabaseConfig();
// Registers the C++ stand-ins of the stored packages.
void RegisterProjectPackages(dbengine::Database& db);
// The database a --db argument names, with the packages registered: a folder, or a PostgreSQL server's
// database by its libpq connection string (postgresql://..., service=NAME).
std::unique_ptr<dbengine::Database> OpenProjectDatabase(const std::string& db);
// A fresh in-memory database with the schema and the packages (tests, the shell without --db).
std::unique_ptr<dbengine::Database> NewProjectDatabase();

}  // namespace host
