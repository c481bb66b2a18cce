// erp-host run as a program, as the README's run command and a person at the terminal run it.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "host/erp_host/tests/run_command.h"
#include "host/schema/schema_loader.h"
#include "platform/dbengine/sequence_declarations.h"

#include <gtest/gtest.h>

namespace {

using erp_host_test::Outcome;

// Standard output and standard error together.
Outcome ErpHost(const std::string& env_and_args) {
    // The settings come only from what each case passes.
    return erp_host_test::RunCommand("env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + env_and_args + " 2>&1");
}

const std::string kHost = ERP_HOST_PATH;

// What each library says it received at DBSync, read back from it.
std::string Received(const std::string& server, const std::string& language) {
    std::string rows =
        "SERVER NAME=" + server + "\nUSER NAME=DEMO\nPASSWORD=***\nLANGUAGE=" + language + "\nDEFAULT COMPANY=1\n";
    return "libprodpatch.so received:\n" + rows + "librecvpatch.so received:\n" + rows;
}

TEST(ErpHost, SyncShowsWhatEachLibraryReceivedWithThePasswordHidden) {
    struct Case {
        const char* name;
        std::string args;
        std::string language;
    };
    const Case kCases[] = {
        {"English", " --language 3 sync", "3"},
        {"default language", " sync", "1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Outcome r = ErpHost(kHost + c.args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, Received("KORVA_DEMO", c.language) + "rows left: 0\nhost connection: open\n");
    }
}

TEST(ErpHost, WithoutArgumentsShowsTheUsageAndSyncsTheDemoDatabase) {
    Outcome r = ErpHost(kHost);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.rfind("usage: erp-host init --db FOLDER|postgresql://...|service=NAME\n", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("running: erp-host sync\n" + Received("KORVA_DEMO", "1")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("rows left: 0\nhost connection: open\n"), std::string::npos);
}

TEST(ErpHost, InitCreatesADatabaseFolderThatSyncUses) {
    const auto folder = std::filesystem::temp_directory_path() / ("erp_host_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string secrets = "KORVA_ROLE_PASSWORD=role-secret KORVA_PASSWORD=user-secret ";

    Outcome missing = ErpHost(kHost + " init --db " + folder.string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("KORVA_ROLE_PASSWORD"), std::string::npos) << missing.output;

    Outcome init = ErpHost(secrets + kHost + " init --db " + folder.string());
    EXPECT_EQ(init.status, 0) << init.output;
    {
        // Every sequence of the folder as the schema declares it (the import's per-line caches included): the
        // demo's renumbering moves where a sequence starts and nothing else.
        const auto declared = dbengine::Sequences(*host::NewProjectDatabase());
        const auto made =
            dbengine::Sequences(*dbengine::Database::OpenFolder(folder.string(), host::ProjectDatabaseConfig()));
        ASSERT_EQ(made.size(), declared.size());
        for (size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE(declared[i].Name);
            EXPECT_EQ(made[i].Name, declared[i].Name);
            EXPECT_EQ(made[i].Cache, declared[i].Cache);
            EXPECT_TRUE(made[i] == declared[i]) << "increment, bounds or cycle differ";
        }
    }
    Outcome sync = ErpHost(secrets + kHost + " --db " + folder.string() + " --language 2 sync");
    EXPECT_EQ(sync.status, 0) << sync.output;
    EXPECT_EQ(sync.output, Received(folder.string(), "2") + "rows left: 0\nhost connection: open\n");
    EXPECT_EQ(sync.output.find("user-secret"), std::string::npos);

    Outcome wrong =
        ErpHost("KORVA_ROLE_PASSWORD=role-secret KORVA_PASSWORD=wrong " + kHost + " --db " + folder.string() + " sync");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("ORA-01017"), std::string::npos) << wrong.output;

    Outcome again = ErpHost(secrets + kHost + " init --db " + folder.string());
    EXPECT_EQ(again.status, 1) << "a folder that holds a database is not overwritten";
    EXPECT_EQ(again.output, "erp-host: " + folder.string() + " already holds a database\n");
    std::filesystem::remove_all(folder);
}

TEST(ErpHost, InitIsAllOrNothingInANewOrEmptyPrivateFolder) {
    namespace fs = std::filesystem;
    const auto folder = fs::temp_directory_path() / ("erp_host_init_" + std::to_string(getpid()));
    fs::remove_all(folder);
    const std::string init = "KORVA_ROLE_PASSWORD=r KORVA_PASSWORD=u " + kHost + " init --db " + folder.string();

    // A disk that fills up midway (a file-size limit) leaves no folder behind.
    Outcome full = erp_host_test::RunCommand(
        "trap '' XFSZ; ulimit -f 64; env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + init + " 2>&1");
    EXPECT_EQ(full.status, 1) << full.output;
    EXPECT_FALSE(fs::exists(folder)) << full.output;

    // What a killed init leaves is reported by check and swept by the next init; a folder others may write
    // ends up private.
    fs::create_directories(folder / ".init-AbC123");
    { std::ofstream(folder / ".init-AbC123" / "KORVA.db") << "half"; }
    fs::permissions(folder, fs::perms::all, fs::perm_options::replace);
    Outcome unfinished = ErpHost(kHost + " check --db " + folder.string());
    EXPECT_EQ(unfinished.status, 1);
    EXPECT_NE(unfinished.output.find("unfinished: an init did not end (.init-AbC123)"), std::string::npos)
        << unfinished.output;
    Outcome made = ErpHost(init);
    EXPECT_EQ(made.status, 0) << made.output;
    EXPECT_FALSE(fs::exists(folder / ".init-AbC123"));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ErpHost(kHost + " check --db " + folder.string()).status, 0);
    fs::remove_all(folder);

    // A folder that holds other files is left as it is.
    fs::create_directories(folder);
    { std::ofstream(folder / "notas.txt") << "do usuário"; }
    Outcome busy = ErpHost(init);
    EXPECT_EQ(busy.status, 1);
    EXPECT_EQ(busy.output,
              "erp-host: " + folder.string() + " is not empty: init makes a database in a new or empty folder\n");
    EXPECT_TRUE(fs::exists(folder / "notas.txt"));
    EXPECT_FALSE(fs::exists(folder / "_catalog.db"));
    fs::remove_all(folder);
}

TEST(ErpHost, CheckReportsEachDamagedFileByName) {
    const auto folder = std::filesystem::temp_directory_path() / ("erp_host_check_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    Outcome init = ErpHost("KORVA_ROLE_PASSWORD=r KORVA_PASSWORD=u " + kHost + " init --db " + folder.string());
    ASSERT_EQ(init.status, 0) << init.output;
    Outcome healthy = ErpHost(kHost + " check --db " + folder.string());
    EXPECT_EQ(healthy.status, 0) << healthy.output;
    std::filesystem::resize_file(folder / "KORVA_MAT.db", 0);
    std::filesystem::remove(folder / "KORVA_VEN.db");
    Outcome damaged = ErpHost(kHost + " check --db " + folder.string());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.output.find("KORVA_MAT.db"), std::string::npos) << damaged.output;
    EXPECT_NE(damaged.output.find("KORVA_VEN.db"), std::string::npos) << damaged.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "KORVA_VEN.db")) << "check creates nothing";
    Outcome sync = ErpHost("KORVA_ROLE_PASSWORD=r KORVA_PASSWORD=u " + kHost + " --db " + folder.string() + " sync");
    EXPECT_EQ(sync.status, 1);
    EXPECT_NE(sync.output.find("ORA-01157"), std::string::npos) << sync.output;
    std::filesystem::remove_all(folder);
}

TEST(ErpHost, BadArgumentsGetTheUsage) {
    for (const char* args : {" frobnicate", " --language", " --clock-offset soon sync", " --nope sync",
                             " --script /nonexistent/answers.txt sync", " --script /dev/zero sync", " init",
                             " soap-describe --library nope", " soap-describe --module Nope", " soap-describe --module",
                             " soap-describe --db x"}) {
        SCOPED_TRACE(args);
        Outcome r = ErpHost(kHost + args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("usage: erp-host"), std::string::npos);
    }
}

TEST(ErpHost, SoapDescribeShowsTheSameRegistrationsForBothLibraries) {
    const Outcome prod = ErpHost(kHost + " soap-describe");
    const Outcome recv = ErpHost(kHost + " soap-describe --library recvpatch");
    const Outcome module = ErpHost(kHost + " soap-describe --library recvpatch --module WSCargas");
    for (const Outcome* r : {&prod, &recv, &module}) EXPECT_EQ(r->status, 0) << r->output;
    EXPECT_EQ(prod.output, recv.output);
    // The library's own registries hold the four TMS ports, the three trip-monitoring ones and the seven small
    // ones; each module alone, from fresh
    // registries, shows its own registrations, every one of them also in the library's.
    std::set<std::string> library_lines;
    std::istringstream all(prod.output);
    for (std::string l; std::getline(all, l);) library_lines.insert(l);
    std::size_t library_ports = 0;
    for (const std::string& l : library_lines) library_ports += l.rfind("port ", 0) == 0;
    EXPECT_EQ(library_ports, 14u);
    struct Module {
        const char* name;
        std::size_t ports, operations;
    };
    const Module modules[] = {{"WSNFe", 1, 34},
                              {"WSMDFe", 1, 11},
                              {"WSCTe", 1, 42},
                              {"WSIntegracaoRavex", 3, 49},
                              {"WS_PamCard", 1, 1},
                              {"WS_CEP", 1, 9},
                              {"WS_MDE", 1, 9},
                              {"WSIntegracaoSafeTrace", 1, 1},
                              {"InvoiceCareServices1", 1, 2},
                              {"U_RoterizacaoVisilogWS", 1, 3},
                              {"U_AverbacaoSeguroATM", 1, 7}};
    for (const auto& [name, expected_ports, expected_operations] : modules) {
        SCOPED_TRACE(name);
        const Outcome alone = ErpHost(kHost + " soap-describe --module " + name);
        EXPECT_EQ(alone.status, 0) << alone.output;
        std::istringstream lines(alone.output);
        std::size_t ports = 0, operations = 0, missing = 0;
        for (std::string l; std::getline(lines, l);) {
            ports += l.rfind("port ", 0) == 0;
            operations += l.rfind("operation ", 0) == 0;
            missing += !library_lines.count(l);
        }
        EXPECT_EQ(ports, expected_ports);
        EXPECT_EQ(operations, expected_operations);
        EXPECT_EQ(missing, 0u);
    }
    const Outcome nfe = ErpHost(kHost + " soap-describe --module WSNFe");
    EXPECT_NE(nfe.output.find("\narray http://schemas.microsoft.com/Message StreamBody StreamBody bytes item=\n"),
              std::string::npos);
    // The port first, with its 101 operations.
    EXPECT_EQ(module.output.rfind("port ICargas {84AE44A1-D31A-3469-0250-07F89224BC94} ns=http://tempuri.org/ "
                                  "encoding=utf-8 style=document action=http://tempuri.org/ICargas/%operationName%\n",
                                  0),
              0u);
    std::size_t operations = 0;
    for (std::size_t at = 0; (at = module.output.find("\noperation ICargas.", at)) != std::string::npos; ++at) {
        ++operations;
    }
    EXPECT_EQ(operations, 101u);
    const std::string ruz = "http://schemas.datacontract.org/2004/07/RUZ.WebService";
    const std::string arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    for (const std::string& line : {"\nclass " + ruz + " RetornoOfboolean RetornoOfboolean of RetornoOfboolean2\n",
                                    std::string("\nelement PaginacaoOfint2.Itens ArrayOfint flags=5\n"),
                                    "\narray " + arrays + " ArrayOfint ArrayOfint int item=int\n",
                                    std::string("\nitem PaginacaoOfint2.Itens [ArrayItemName=\"int\"]\n"),
                                    std::string("\nelement Veiculo4.Reboques ArrayOfVeiculo2 flags=5\n"),
                                    std::string("\nclass ") + "http://schemas.datacontract.org/2004/07/" +
                                        "Dominio.ObjetosDeValor.Embarcador.Frota Veiculo Veiculo2 of Veiculo4\n"}) {
        EXPECT_NE(module.output.find(line), std::string::npos) << line;
    }
}

std::string FileText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
}

// A batch runs each print as erp-host alone runs it (a failing line is told and the next still runs, on a
// database of its own), and refuses a list holding a command that is not a print before running any line.
TEST(ErpHost, BatchRunsEachPrintAsItRunsAlone) {
    const auto folder = std::filesystem::temp_directory_path() / ("erp_host_batch_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string print = "certificate ex_impressao_certificado_sanitario_lumaris comestivel";
    const std::string wrong = "certificate no_such_export comestivel";
    const auto list = folder / "list";
    std::ofstream(list) << print << "\n" << wrong << "\n\n" << print << "\n";

    Outcome batch = ErpHost(kHost + " batch " + list.string());
    Outcome alone = erp_host_test::RunCommand("env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + kHost + " " + print +
                                              " 2>/dev/null");
    Outcome refused = ErpHost(kHost + " " + wrong);
    ASSERT_EQ(alone.status, 0);
    ASSERT_NE(refused.status, 0);
    EXPECT_EQ(batch.status, 0) << batch.output;
    EXPECT_EQ(batch.output, "1 0\n2 " + std::to_string(refused.status) + "\n3 0\n");
    EXPECT_EQ(FileText(folder / "list.1.out"), alone.output);
    EXPECT_EQ(FileText(folder / "list.3.out"), alone.output);
    EXPECT_EQ(FileText(folder / "list.1.err"), "");
    EXPECT_EQ(FileText(folder / "list.2.out") + FileText(folder / "list.2.err"), refused.output);

    std::ofstream(list) << print << "\nopen produtos\n";
    std::filesystem::remove(folder / "list.1.out");
    Outcome not_a_print = ErpHost(kHost + " batch " + list.string());
    EXPECT_EQ(not_a_print.status, 2);
    EXPECT_NE(not_a_print.output.find(list.string() + ":2: a batch runs certificate and print-invoice command lines"),
              std::string::npos)
        << not_a_print.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "list.1.out"));
    std::filesystem::remove_all(folder);
}

}  // namespace
