#pragma once
// A library's export list (deliverables/<library>.exports) as the tests read it, so they name no entry point
// the list does not: PRODPATCH_EXPORTS and RECVPATCH_EXPORTS are the lists' paths.
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testkit {

struct ListedExport {
    std::string Name, Ordinal, Symbol, Form;  // Ordinal "-": bound by name only
};

// The list's entries in ordinal order, those bound by name only last.
inline std::vector<ListedExport> ExportList(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<ListedExport> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        ListedExport e;
        if (fields >> e.Name >> e.Ordinal >> e.Symbol >> e.Form) out.push_back(e);
    }
    const auto rank = [](const ListedExport& e) { return e.Ordinal == "-" ? 1 << 30 : std::stoi(e.Ordinal); };
    std::stable_sort(out.begin(), out.end(), [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return out;
}

// The entries of the given forms ("certificado", "nota" ...).
inline std::vector<ListedExport> ExportsOfForm(const std::string& path, std::initializer_list<std::string_view> forms) {
    std::vector<ListedExport> out;
    for (const ListedExport& e : ExportList(path))
        if (std::find(forms.begin(), forms.end(), e.Form) != forms.end()) out.push_back(e);
    return out;
}

}  // namespace testkit
