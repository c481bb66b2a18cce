/*
 * Checks the os services from the outside. RunProgram is tried with real small programs, printing
 * with a RecordingPrinter, and opening files with a fake xdg-open placed first on PATH. The
 * environment, folder and settings tests work on real variables and files. Many tests change state
 * that the whole process shares, such as PATH, TMPDIR or the installed opener, so they must not
 * run at the same time as others in one process.
 */
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/os/environment.h"
#include "platform/os/installation.h"
#include "platform/os/printers.h"
#include "platform/os/process.h"
#include "platform/os/shell.h"
#include "testkit/recording_printer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a program that never ran shows up as a
// failed comparison.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch folder with fake programs put first on PATH, so the tests see exactly the argument vector
// and the input that the services hand to xdg-open.
class FakePrograms : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template must be a writable array.
        char tmpl[] = "/tmp/os_test_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The old value is kept for TearDown and also stays behind dir_ in the search, because the
        // fake scripts still need the real cat.
        old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }
    // Writes a fake program that records each argument on its own line, and its input.
    void FakeRecorder(const std::string& name) {
        fs::path p = dir_ / name;
        // The order in the script matters: the ".args" file is complete before cat creates the
        // ".in" file, so a test that sees ".in" may read the arguments.
        std::ofstream(p) << "#!/bin/sh\n"
                         << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (dir_ / (name + ".args")).string()
                         << "'\ncat > '" << (dir_ / (name + ".in")).string() << "'\n";
        // posix_spawnp can only start the script once it has the execute bit.
        fs::permissions(p, fs::perms::owner_all);
    }
    std::string Args(const std::string& name) { return ReadAll(dir_ / (name + ".args")); }
    std::string Input(const std::string& name) { return ReadAll(dir_ / (name + ".in")); }

    fs::path dir_;
    std::string old_path_;
};

TEST(RunProgram, PassesArgumentsAndInputUntouched) {
    // Shell metacharacters stay plain text: no shell ever sees them.
    auto r = os::RunProgram({"printf", "%s|%s", "a; rm -rf x", "$(id) `id` > f"});
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Output, "a; rm -rf x|$(id) `id` > f");

    // Sending 1 MiB through cat would hang if RunProgram wrote all its input before reading. The
    // zero byte at index 5 shows that lengths, not terminators, bound the data.
    std::string big(1 << 20, 'x');  // larger than any pipe buffer, both ways
    big[5] = '\0';
    auto cat = os::RunProgram({"cat"}, big);
    EXPECT_EQ(cat.Output, big);

    auto fail = os::RunProgram({"sh", "-c", "echo oops >&2; exit 3"});
    EXPECT_EQ(fail.ExitCode, 3);
    EXPECT_EQ(fail.ErrorOutput, "oops\n");
}

TEST(RunProgram, ProgramSeesNoOtherFileOfThisProcess) {
    int fd = ::open("/dev/null", O_RDONLY);  // opened without close-on-exec, like a library's file might be
    // Numbers 0 to 2 are the standard streams, which a child does receive, so the probe must be 3
    // or higher to prove anything.
    ASSERT_GE(fd, 3);
    // The shell expands $$ to its own process id, so the test looks at the child's descriptor
    // table, not at this process's.
    auto r = os::RunProgram(
        {"sh", "-c", "if [ -e /proc/$$/fd/" + std::to_string(fd) + " ]; then echo open; else echo closed; fi"});
    ::close(fd);
    EXPECT_EQ(r.Output, "closed\n");
}

// The passwords the host reads from its environment stay in it; the rest of the environment is the program's.
TEST(RunProgram, ProgramGetsTheEnvironmentWithoutThePasswords) {
    setenv("KORVA_PASSWORD", "segredo-do-usuario", 1);
    setenv("KORVA_ROLE_PASSWORD", "segredo-do-papel", 1);
    // This name begins with a secret name but is not one, so it catches a filter that compares
    // prefixes only.
    setenv("KORVA_PASSWORD_HINT", "kept", 1);
    const auto r = os::RunProgram({"env"});
    unsetenv("KORVA_PASSWORD");
    unsetenv("KORVA_ROLE_PASSWORD");
    unsetenv("KORVA_PASSWORD_HINT");
    // Both passwords contain "segredo", so one search covers the two variables.
    EXPECT_EQ(r.Output.find("segredo"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("KORVA_PASSWORD_HINT=kept\n"), std::string::npos) << r.Output;
    EXPECT_NE(r.Output.find("PATH="), std::string::npos) << r.Output;
}

TEST(RunProgram, ChildThatIgnoresItsInputDoesNotHangOrKill) {
    // true exits without reading, and 1 MiB is more than the socket normally holds, so sending
    // meets a closed peer. A SIGPIPE at that point would end the test program itself.
    auto r = os::RunProgram({"true"}, std::string(1 << 20, 'x'));
    EXPECT_EQ(r.ExitCode, 0);
}

TEST(RunProgram, MissingProgramIsAClearError) {
    try {
        os::RunProgram({"no-such-program-here"});
        // FAIL returns from the test rather than throwing, so the handler below cannot hide a
        // missing error.
        FAIL() << "expected OsError";
    } catch (const os::OsError& e) {
        EXPECT_NE(std::string(e.Message).find("no-such-program-here"), std::string::npos);
    }
    // An empty vector is refused in ArgvOf, before any socket or pipe is made.
    EXPECT_THROW(os::RunProgram({}), os::OsError);
}

using Arguments = std::vector<std::string>;

TEST(Printers, RawJobGoesToTheNamedQueue) {
    testkit::RecordingPrinter printer;
    // The length is given because the job holds a zero byte: built from the literal alone, the
    // string would stop after 6 of its 8 bytes.
    const std::string bytes("\x1b@abc\x0c\x00\xe7", 8);
    // The queue name is full of shell syntax but has no blank or control character, so
    // CheckQueueName lets it through and it must arrive as one argument.
    os::SendToPrinter("Epson;rm`id`$(id)&&x", bytes, os::PrintData::Raw, "Nota");
    os::SendToPrinter("Etiquetas", "linha 1\n", os::PrintData::Document);
    const auto jobs = printer.Jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].Arguments, (Arguments{"-d", "Epson;rm`id`$(id)&&x", "-t", "Nota", "-o", "raw"}));
    EXPECT_EQ(jobs[0].Data, bytes);
    // A Document job adds no "-o raw", and the omitted title falls back to the default "erp".
    EXPECT_EQ(jobs[1].Arguments, (Arguments{"-d", "Etiquetas", "-t", "erp"}));
    ASSERT_EQ(printer.Jobs("Etiquetas").size(), 1u);
    EXPECT_EQ(printer.Jobs("Etiquetas")[0].Data, "linha 1\n");
    EXPECT_FALSE(printer.Jobs("Etiquetas")[0].Raw);
}

TEST(Printers, RefusedJobIsReportedWithTheReason) {
    testkit::RecordingPrinter printer;
    printer.Refuse("Nenhuma", "lp: The printer or class does not exist.");
    try {
        os::SendToPrinter("Nenhuma", "x", os::PrintData::Raw);
        FAIL() << "expected OsError";
    } catch (const os::OsError& e) {
        // The whole message is compared, which shows that the reason is taken from the error
        // output and not from the exit code.
        EXPECT_EQ(e.Message, "A impressora \"Nenhuma\" recusou a impressão: lp: The printer or class does not exist.");
    }
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST(Printers, BadQueueNamesAreRefusedBeforeAnythingRuns) {
    testkit::RecordingPrinter printer;
    // The names cover the empty check, the blank and a control character in CheckQueueName.
    for (const char* name : {"", "a b", "a\nb"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(os::SendToPrinter(name, "x", os::PrintData::Raw), os::OsError);
    }
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST_F(FakePrograms, PathPrinterReceivesTheBytesAsTheyAre) {
    fs::path out = dir_ / "job.prn";
    // The old text is 20 bytes and the new job 3, so without truncation 17 old bytes would remain
    // after it.
    std::ofstream(out) << "an older, longer job";
    os::SendToPrinter(out.string(), std::string("\x1b@x", 3), os::PrintData::Raw);
    EXPECT_EQ(ReadAll(out), "\x1b@x");
    EXPECT_TRUE(os::IsFilePrinter(out.string()));
    // Opening with O_CREAT makes a missing file but not a missing folder, so this path fails with
    // OsError.
    EXPECT_THROW(os::SendToPrinter((dir_ / "missing" / "job.prn").string(), "x", os::PrintData::Raw), os::OsError);
}

TEST(Printers, PrinterListsComeFromTheSpooler) {
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX", "Zebra"}, "Zebra");
    EXPECT_EQ(os::InstalledPrinters(), (std::vector<std::string>{"Epson_LX", "Zebra"}));
    // This holds only while ERP_DEFAULT_PRINTER is unset, since DefaultPrinter prefers that
    // variable to the spooler's answer.
    EXPECT_EQ(os::DefaultPrinter(), "Zebra");

    printer.SetQueues({"Epson_LX"});
    EXPECT_EQ(os::DefaultPrinter(), "");
}

TEST_F(FakePrograms, OpenWithProgramHandsAnAbsolutePathToTheOpener) {
    FakeRecorder("xdg-open");
    // The leading '-' could be taken for an option and the blanks could split the name, so both
    // risks are in one file name.
    fs::path file = dir_ / "-foto de produto.png";
    std::ofstream(file) << "x";
    fs::current_path(dir_);
    os::OpenWithProgram("-foto de produto.png");
    // StartProgram does not wait for the child, so the test polls for its last output file, for at
    // most 200 times 10 ms, or 2 seconds.
    for (int i = 0; i < 200 && !fs::exists(dir_ / "xdg-open.in"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The fake writes one line per argument, so a single line proves that the name with blanks
    // stayed whole.
    EXPECT_EQ(Args("xdg-open"), file.string() + "\n");

    EXPECT_THROW(os::OpenWithProgram((dir_ / "nada.pdf").string()), os::OsError);
}

TEST_F(FakePrograms, AnInstalledOpenerReceivesThePathAndNothingStarts) {
    FakeRecorder("xdg-open");
    fs::path file = dir_ / "ficha.pdf";
    std::ofstream(file) << "%PDF";
    fs::current_path(dir_);
    std::vector<std::string> opened;
    // The opener holds a reference to the local vector, so it must be removed before this test
    // returns.
    os::SetProgramOpener([&](const std::string& path) { opened.push_back(path); });
    os::OpenWithProgram("ficha.pdf");
    EXPECT_THROW(os::OpenWithProgram("nada.pdf"), os::OsError) << "a missing file reaches no opener";
    // Installing an empty opener removes the lambda, and the returned function tests true because
    // it is the one that was installed.
    EXPECT_TRUE(os::SetProgramOpener({})) << "the installed opener is handed back";
    // A single entry shows both that the relative name became absolute and that the missing file
    // was stopped before the opener.
    EXPECT_EQ(opened, std::vector<std::string>{file.string()});
    // A program started by mistake would run in the background, so it gets a moment to leave its
    // trace before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir_ / "xdg-open.in"));
}

TEST(Environment, NamesMatchWithoutCase) {
    ::unsetenv("ClientName");
    ::setenv("CLIENTNAME", "ESTACAO07", 1);
    // Only the upper-case name exists here, so the exact lookup misses and the scan has to find
    // it.
    EXPECT_EQ(os::GetEnvironmentVariable("ClientName").value_or("?"), "ESTACAO07");
    ::setenv("ClientName", "exato", 1);
    // Both spellings now exist, and the exact one wins because getenv is asked before the scan.
    EXPECT_EQ(os::GetEnvironmentVariable("ClientName").value_or("?"), "exato");
    ::unsetenv("ClientName");
    ::unsetenv("CLIENTNAME");
    // Both had to be unset first, since either spelling would still answer this lookup.
    EXPECT_FALSE(os::GetEnvironmentVariable("ClientName").has_value());
    EXPECT_FALSE(os::GetEnvironmentVariable("").has_value());
}

TEST(Environment, ComputerNameIsTheShortHostName) {
    std::string name = os::ComputerName();
    // ComputerName returns an empty string when gethostname fails, so this check covers that case
    // as well.
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('.'), std::string::npos);
}

TEST(TemporaryFolder, FollowsTmpdirWhenItIsAFolder) {
    char tmpl[] = "/tmp/os_tmp_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    ::setenv("TMPDIR", tmpl, 1);
    EXPECT_EQ(os::TemporaryFolder(), std::string(tmpl) + "/");
    ::setenv("TMPDIR", "/no/such/folder", 1);
    // A TMPDIR that names no folder is passed over without an error, the same as an unset one.
    EXPECT_EQ(os::TemporaryFolder(), "/tmp/");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(os::TemporaryFolder(), "/tmp/");
    fs::remove(tmpl);
}

TEST(TemporaryFolder, PrivateFolderIsTheUsersOwnOrRefused) {
    char tmpl[] = "/tmp/os_private_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    ::setenv("TMPDIR", tmpl, 1);
    const std::string own = std::string(tmpl) + "/korva-" + std::to_string(::geteuid());
    // The first call has to create the folder, because the parent was made fresh a few lines
    // above.
    EXPECT_EQ(os::PrivateTemporaryFolder(), own + "/");
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all) << "made with mode 0700";
    // Here mkdir fails with EEXIST, which is accepted because the folder passes the type and owner
    // checks.
    EXPECT_EQ(os::PrivateTemporaryFolder(), own + "/") << "a second call takes the folder it made";

    fs::remove(own);
    fs::create_directory(std::string(tmpl) + "/outra");
    // The link leads to a real folder of the same user, so a check that followed links would
    // accept it; only lstat tells them apart.
    fs::create_directory_symlink(std::string(tmpl) + "/outra", own);
    EXPECT_THROW(os::PrivateTemporaryFolder(), os::OsError) << "a link in the folder's place";
    fs::remove(own);
    std::ofstream(own) << "x";
    EXPECT_THROW(os::PrivateTemporaryFolder(), os::OsError) << "a file in the folder's place";
    fs::remove(own);
    // Giving a folder to another user normally takes root, so this case runs only for root and is
    // skipped for everyone else.
    if (::geteuid() == 0) {
        fs::create_directory(own);
        ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
        EXPECT_THROW(os::PrivateTemporaryFolder(), os::OsError) << "another user's folder";
        fs::remove(own);
    }
    ::unsetenv("TMPDIR");
    fs::remove_all(tmpl);
}

TEST(Installation, SettingComesFromTheEnvironmentElseTheSettingsFile) {
    const fs::path conf = fs::path(os::ProgramFolder()) / os::kInstallationFile;
    // Confirms that ProgramFolder really is the folder holding the test program before a settings
    // file is written into it.
    ASSERT_TRUE(fs::exists(fs::path(os::ProgramFolder()) / "os_tests"));
    ::unsetenv("OS_TEST_SETTING");
    // This needs a folder with no settings file, which is why the test removes its own at the end.
    EXPECT_FALSE(os::InstallationSetting("SENHA", "OS_TEST_SETTING").has_value()) << "no file, no variable";

    // Each line sets up one case: a comment without '=', another key, the right key with a blank
    // value, the expected line with blanks and a second '=', and a later duplicate that must lose.
    std::ofstream(conf) << "# installation\r\nOUTRA=1\r\nSENHA =\r\n  SENHA = s3gr=edo \r\nSENHA=depois\n";
    for (const auto mode : {fs::perms::group_read, fs::perms::others_read, fs::perms::others_write}) {
        // Replacing the mode gives 0640, 0604 and 0602 in turn, so each round has exactly one
        // forbidden bit.
        fs::permissions(conf, fs::perms::owner_read | fs::perms::owner_write | mode, fs::perm_options::replace);
        try {
            os::InstallationSetting("SENHA", "OS_TEST_SETTING");
            // ADD_FAILURE records the problem and lets the loop go on to the other modes, where
            // FAIL would leave the test.
            ADD_FAILURE() << "a file that others may read or change is refused";
        } catch (const os::OsError& e) {
            EXPECT_NE(std::string(e.Message).find(conf.string()), std::string::npos) << e.Message;
            EXPECT_NE(std::string(e.Message).find("chmod 600"), std::string::npos) << e.Message;
        }
    }
    fs::permissions(conf, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    EXPECT_EQ(os::InstallationSetting("SENHA", "OS_TEST_SETTING").value_or("?"), "s3gr=edo")
        << "the first line with a value, trimmed, '=' kept in the value";
    // "SENH" is only the start of a key in the file, so this shows that keys are compared whole.
    EXPECT_FALSE(os::InstallationSetting("SENH", "OS_TEST_SETTING").has_value());
    ::setenv("OS_TEST_SETTING", "", 1);
    EXPECT_EQ(os::InstallationSetting("SENHA", "OS_TEST_SETTING").value_or("?"), "s3gr=edo") << "empty variable";
    ::setenv("OS_TEST_SETTING", "do-ambiente", 1);
    // The file still holds a value for the key, so this result shows that the variable comes
    // first.
    EXPECT_EQ(os::InstallationSetting("SENHA", "OS_TEST_SETTING").value_or("?"), "do-ambiente");
    ::unsetenv("OS_TEST_SETTING");
    fs::remove(conf);
}

}  // namespace
