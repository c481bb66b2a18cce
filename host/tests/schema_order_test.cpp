// The schema's scripts create every view after the tables and views it reads. A database server resolves
// what a view reads when the view is created and refuses a view of a table not made yet; the embedded engine
// resolves it only when a statement reads the view, so reading each view as soon as it is made, with just the
// objects the scripts made before it, is the server's check.
#include <cctype>
#include <sstream>
#include <string>

#include "host/schema/schema_files.h"
#include "host/schema/schema_loader.h"
#include "host/script/script.h"

#include <gtest/gtest.h>

namespace {

// The view a command creates, empty when it creates none.
std::string CreatedView(const std::string& command) {
    std::istringstream in(command);
    std::string word, name;
    auto next = [&] {
        if (!(in >> word)) return false;
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return true;
    };
    if (!next() || word != "CREATE" || !next()) return "";
    if (word == "OR" && !(next() && word == "REPLACE" && next())) return "";
    if ((word == "FORCE" || word == "NOFORCE") && !next()) return "";
    if (word != "VIEW" || !next()) return "";
    return word;
}

TEST(ProjectSchema, CreatesEachViewAfterWhatItReads) {
    auto db = dbengine::Database::OpenMemory(host::ProjectDatabaseConfig());
    host::RegisterProjectPackages(*db);
    auto s = db->ConnectOwner();
    int views = 0;
    for (const auto& file : host::SchemaFiles())
        for (const auto& cmd : host::SplitScript(file.Text)) {
            s->Execute(cmd.Text);
            std::string view = CreatedView(cmd.Text);
            if (view.empty()) continue;
            ++views;
            SCOPED_TRACE(file.Name + ", line " + std::to_string(cmd.Line) + ": " + view);
            try {
                s->Prepare("SELECT * FROM " + view + " WHERE 1 = 0")->Open();
            } catch (const dbengine::Error& e) {
                ADD_FAILURE() << e.what();
            }
        }
    EXPECT_GT(views, 0) << "the scripts' views were not found";
}

}  // namespace
