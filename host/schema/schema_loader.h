#pragma once
// The project's database: the schema files (Oracle DDL, one per schema) and the stored packages.

#include "platform/dbengine/engine.h"

#include <memory>

namespace host {

// Runs every schema file, in their fixed order, on the owner's session.
void LoadProjectSchema(dbengine::Database& db);
// Registers the C++ stand-ins of the stored packages.
void RegisterProjectPackages(dbengine::Database& db);
// A fresh in-memory database with the schema and the packages (tests, the shell without --db).
std::unique_ptr<dbengine::Database> NewProjectDatabase();

}  // namespace host
