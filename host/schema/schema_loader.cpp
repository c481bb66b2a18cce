#include "host/schema/schema_loader.h"

#include <stdexcept>

#include "host/schema/schema_files.h"
#include "host/script/script.h"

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

// The schemas with many tables have files of their own; the small ones share KORVA_AUX, so a database keeps
// room for tablespaces beside them (a connection attaches ten files beside the main one). KORVA_COOP has a
// file of its own: its rural properties share the table's name with KORVA_PEC's. A folder made before the
// small schemas shared a file, or before KORVA_COOP left KORVA_AUX, keeps each schema where the catalog put it.
const dbengine::DatabaseConfig& ProjectDatabaseConfig() {
    static const dbengine::DatabaseConfig config{"KORVA",
                                                 {{"KORVA_VEN", ""},
                                                  {"KORVA_MAT", ""},
                                                  {"KORVA_PCP", ""},
                                                  {"KORVA_FIS", ""},
                                                  {"KORVA_FIN", ""},
                                                  {"KORVA_PEC", "KORVA_AUX"},
                                                  {"KORVA_FRO", "KORVA_AUX"},
                                                  {"KORVA_RH", "KORVA_AUX"},
                                                  {"KORVA_GER", "KORVA_AUX"},
                                                  {"KORVA_COOP", ""}},
                                                 {"KORVA.USUARIO", "KORVA.PAPEL", "KORVA.USUARIO_PAPEL", "USUARIO",
                                                  "PAPEL", "SENHA_HASH", "SENHA_SAL", "ATIVO"}};
    return config;
}

void LoadProjectSchema(dbengine::Database& db) {
    auto s = db.ConnectOwner();
    for (const auto& file : SchemaFiles()) RunScript(*s, file.Name, file.Text);
    s->Commit();
}

std::unique_ptr<dbengine::Database> OpenProjectDatabase(const std::string& db) {
    auto opened = dbengine::Database::IsServerConnection(db)
                      ? dbengine::Database::OpenServer(db, ProjectDatabaseConfig())
                      : dbengine::Database::OpenFolder(db, ProjectDatabaseConfig());
    RegisterProjectPackages(*opened);
    return opened;
}

std::unique_ptr<dbengine::Database> NewProjectDatabase() {
    auto db = dbengine::Database::OpenMemory(ProjectDatabaseConfig());
    RegisterProjectPackages(*db);
    LoadProjectSchema(*db);
    return db;
}

}  // namespace host
