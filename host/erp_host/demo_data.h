#pragma once

#include <string>
#include <vector>

#include "host/schema/schema_files.h"
#include "platform/dbengine/engine.h"

namespace host {

// The small demo data set: company 1 with its logo, the settings row, the two modules, the file layouts
// of supplier files (host/demo holds a file for each), a supplier
// entity, and the user (with all rights) and the application role with the given passwords, which are
// stored only as salted hashes; then every demo script, in the same transaction; then every sequence starts
// above the demo rows.
void LoadDemoData(dbengine::Database& db, const std::string& user, const std::string& user_password,
                  const std::string& role_password);

// A sequence the system numbers new rows with, and the key it numbers.
struct NumberedKey {
    const char* Sequence;
    const char* Table;
    const char* Column;
};
// Every sequence of the schema with its key. The demo's rows carry keys of their own, so LoadDemoData starts
// each sequence above them: the first row a user adds does not collide with a demo row.
const std::vector<NumberedKey>& DemoSequences();

// The modules' demo rows (host/demo/data/*.sql, compiled in), in name order.
const std::vector<SchemaFile>& DemoScripts();

// The company logo of the demo data: a small Windows bitmap.
std::string DemoLogo();

}  // namespace host
