#pragma once

#include <filesystem>
#include <stdlib.h>
#include <string>

namespace office_test {

// A folder of its own for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "office_test_XXXXXX").string();
        Dir = mkdtemp(templ.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return Dir + "/" + name; }
    std::string Dir;
};

}  // namespace office_test
