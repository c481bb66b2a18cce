#include "host/schema/schema_loader.h"

#include "host/script/script.h"
#include "host/schema/schema_files.h"

#include <stdexcept>

namespace host {

void RunScript(dbengine::Session& s, const std::string& name, const std::string& text) {
    for (const auto& cmd : SplitScript(text)) {
        try {
            s.Execute(cmd.Text);
        } catch (const dbengine::Error& e) {
            throw dbengine::Error(e.Code(), e.Message() + " (" + name + ", line " + std::to_string(cmd.Line) + ")");
        }
    }
}

void RunSchemaFile(dbengine::Session& s, const std::string& name) {
    for (const auto& file : SchemaFiles())
        if (file.Name == name) return RunScript(s, file.Name, file.Text);
    throw std::invalid_argument("no schema file " + name);
}

void LoadProjectSchema(dbengine::Database& db) {
    auto s = db.ConnectOwner();
    for (const auto& file : SchemaFiles()) RunScript(*s, file.Name, file.Text);
    s->Commit();
}

std::unique_ptr<dbengine::Database> NewProjectDatabase() {
    auto db = dbengine::Database::OpenMemory();
    RegisterProjectPackages(*db);
    LoadProjectSchema(*db);
    return db;
}

}  // namespace host
