#include "host/schema/schema_loader.h"

#include "host/erp_sql/script.h"
#include "host/schema/schema_files.h"

namespace host {

void LoadProjectSchema(dbengine::Database& db) {
    auto s = db.ConnectOwner();
    for (const auto& file : SchemaFiles()) {
        for (const auto& cmd : SplitScript(file.Text)) {
            try {
                s->Execute(cmd.Text);
            } catch (const dbengine::Error& e) {
                throw dbengine::Error(e.Code(), e.Message() + " (" + file.Name + ", line " + std::to_string(cmd.Line) + ")");
            }
        }
    }
    s->Commit();
}

std::unique_ptr<dbengine::Database> NewProjectDatabase() {
    auto db = dbengine::Database::OpenMemory();
    RegisterProjectPackages(*db);
    LoadProjectSchema(*db);
    return db;
}

}  // namespace host
