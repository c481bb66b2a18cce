// The files a user hands erp-host: documents and --script answers.

#include "host/erp_host/input_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "host/erp_host/host_app.h"

#include <gtest/gtest.h>

namespace {

struct InputCase {
    const char* name;
    std::string bytes;  // written to the file; ignored where path is given
    const char* path;   // a path to read instead of the written file
    const char* limit;  // KORVA_INPUT_FILE_LIMIT, nullptr: unset
    std::string text;   // what is read, or
    std::string error;  // the start of the error after the file's name
};
const InputCase kInputCases[] = {
    {"a byte-order mark is left out", "\xEF\xBB\xBFserie = 1\nnotas = ação\n", nullptr, nullptr,
     "serie = 1\nnotas = ação\n", ""},
    {"a file of the limit's size is read", "0123456789abcdef", nullptr, "16", "0123456789abcdef", ""},
    {"a byte over the limit is refused", "0123456789abcdefg", nullptr, "16", "", " is larger than 16 bytes"},
    {"a device is not read without end", "", "/dev/zero", nullptr, "", " is not a regular file"},
    {"a folder is no file", "", "/", nullptr, "", " is not a regular file"},
    {"a NUL names its line", std::string("a = 1\nb = 2\0x\n", 13), nullptr, nullptr, "",
     ":2: the line holds a NUL character"},
    {"bytes that are not UTF-8 name their line", "a = 1\nb = 2\nc = \xE7\xE3o\n", nullptr, nullptr, "",
     ":3: the line is not UTF-8 text"},
};

TEST(InputFile, ReadsRegularUtf8FilesWithinTheLimit) {
    const auto file = std::filesystem::temp_directory_path() / ("input_file_test_" + std::to_string(getpid()));
    for (const auto& c : kInputCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(file, std::ios::binary) << c.bytes;
        if (c.limit)
            ::setenv("KORVA_INPUT_FILE_LIMIT", c.limit, 1);
        else
            ::unsetenv("KORVA_INPUT_FILE_LIMIT");
        const std::string path = c.path ? c.path : file.string();
        try {
            EXPECT_EQ(host::ReadInputFile(path), c.text);
            EXPECT_TRUE(c.error.empty()) << "no error";
        } catch (const host::UsageError& e) {
            EXPECT_FALSE(c.error.empty()) << e.what();
            EXPECT_EQ(std::string(e.what()).substr(0, path.size() + c.error.size()), path + c.error);
        }
    }
    ::unsetenv("KORVA_INPUT_FILE_LIMIT");
    std::filesystem::remove(file);
}

}  // namespace
