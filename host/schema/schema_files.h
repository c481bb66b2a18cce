#pragma once
// The schema files, compiled into the program (generated from host/schema/*.sql at configure time).

#include <string>
#include <vector>

namespace host {

struct SchemaFile {
    std::string Name;
    std::string Text;
};
const std::vector<SchemaFile>& SchemaFiles();

}  // namespace host
