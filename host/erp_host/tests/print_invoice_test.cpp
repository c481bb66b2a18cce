// erp-host print-invoice on the demo database: the reference layout through its export, to files of the
// three kinds and to printers by name, one form and one RDprint for all the prints of a run.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "host/erp_host/tests/run_command.h"
#include "testkit/recording_printer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

class PrintInvoice : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("erp_print_invoice_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // erp-host on a fresh demo database, the dialogs answered by the script lines.
    Outcome Run(const std::string& args, const std::string& script = "") {
        const fs::path script_file = dir / "script.txt";
        std::ofstream(script_file) << script;
        const std::string command = "env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD " + std::string(ERP_HOST_PATH) +
                                    " --script " + script_file.string() + " " + args + " 2>" + (dir / "err").string();
        const auto run = erp_host_test::RunCommand(command);
        return {run.status, run.output, Read(dir / "err")};
    }
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
};

// Line n (1-based) of a text.
std::string LineOf(const std::string& text, int n) {
    std::istringstream in(text);
    std::string l;
    for (int i = 1; std::getline(in, l); ++i)
        if (i == n) return l;
    return "";
}

TEST_F(PrintInvoice, TheReferenceLayoutToTextFilesByNameAndOrdinal) {
    const Outcome r =
        Run("print-invoice ex_imprime_nota_entrada_brestova 1 5 1 --out " + File("nota.txt"), "setup ok\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The set-up comes on the first print through the form's component only.
    EXPECT_EQ(r.out, "printer set-up: " + File("nota.txt") + "\nprinted: " + File("nota.txt") +
                         ", pages: 1\nprinted: " + File("nota-2.txt") + ", pages: 1\n");
    for (const char* name : {"nota.txt", "nota-2.txt"}) {
        SCOPED_TRACE(name);
        const std::string text = Read(dir / name);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\f\n") << "each page ends with a line holding a form feed";
        EXPECT_EQ(LineOf(text, 4), std::string(116, ' ') + "000123");
        EXPECT_EQ(LineOf(text, 16).rfind(" 00001234 - Agropecuária Campo Verde Ltda", 0), 0u);
        EXPECT_EQ(LineOf(text, 33).substr(0, 30), "101       Boi gordo para abate");
        EXPECT_EQ(LineOf(text, 36).substr(0, 52), "          Gado recebido conforme romaneio 4512. Paga");
    }
}

TEST_F(PrintInvoice, PrinterStreamAndPdfFiles) {
    const Outcome prn = Run("print-invoice 5 1 --out " + File("nota.prn"), "setup ok\n");
    EXPECT_EQ(prn.status, 0) << prn.err;
    EXPECT_EQ(prn.out, "printer set-up: " + File("nota.prn") + "\nprinted: " + File("nota.prn") + ", pages: 1\n");
    EXPECT_EQ(Read(dir / "nota.prn").substr(0, 2), "\x1b@");
    const Outcome pdf = Run("print-invoice 5 1 --out " + File("nota.pdf"), "setup ok\n");
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(Read(dir / "nota.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PrintInvoice, PrintersByName) {
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX"}, "Epson_LX");
    const Outcome queue = Run("print-invoice 5 1 --printer Epson_LX", "setup ok\n");
    EXPECT_EQ(queue.status, 0) << queue.err;
    EXPECT_EQ(queue.out, "printer set-up: Epson_LX\nprinted: Epson_LX, pages: 1\n");
    const auto jobs = printer.Jobs("Epson_LX");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].Raw);
    EXPECT_EQ(jobs[0].Data.substr(0, 2), "\x1b@");

    const Outcome path = Run("print-invoice 5 1 --printer " + File("lp0"), "setup ok\n");
    EXPECT_EQ(path.status, 0) << path.err;
    EXPECT_EQ(path.out, "printer set-up: " + File("lp0") + "\nprinted: " + File("lp0") + ", pages: 1\n");
    // The same stream but for the time of printing, which the header takes from the server's clock.
    const std::regex time("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    EXPECT_EQ(std::regex_replace(Read(dir / "lp0"), time, "hh:mm:ss"),
              std::regex_replace(jobs[0].Data, time, "hh:mm:ss"));
}

TEST_F(PrintInvoice, RefusalsSilentAbortsAndHandOvers) {
    // Invoice 5 has 26 items: refused with the box, nothing printed; 99 does not exist: the warning and
    // the silent abort; the next print through the same component works, and the run ends with status 1.
    // Invoice 2 is of company 4: the reference hands it to the Tremanta layout, which prints it once, and the
    // run goes on.
    const Outcome r = Run("print-invoice 5 5 5 99 5 1 5 2 5 1 --out " + File("nota.txt"), "setup cancel\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out,
              "message information: A nota possui mais itens que o permitido! [OK]\n"
              "message warning: Nota Fiscal não encontrada para impressão. [OK]\n"
              "printer set-up: " +
                  File("nota.txt") +
                  "\n"
                  "printed: " +
                  File("nota.txt") + ", pages: 1\nprinted: " + File("nota-2.txt") +
                  ", pages: 1\nprinted: " + File("nota-3.txt") + ", pages: 1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(Read(dir / "nota-2.txt").find("\n" + std::string(99, ' ') + "XX" + std::string(18, ' ') + "000124\n"),
              std::string::npos)
        << "the Tremanta form";

    // Refused by its layout or its set-up cancelled, an invoice that exists is no failure of the run.
    const Outcome refused = Run("print-invoice 5 5 --out " + File("cheia.txt"), "setup cancel\n");
    EXPECT_EQ(refused.status, 0) << refused.err;
    const Outcome missing = Run("print-invoice 5 99 --out " + File("falta.txt"));
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "message warning: Nota Fiscal não encontrada para impressão. [OK]\n");
    EXPECT_EQ(missing.err, "");
}

// A print not delivered leaves the invoice unmarked (the next print of it gets the same form) and ends the
// run with status 1 and the reason; a folder that does not exist is told before anything prints.
TEST_F(PrintInvoice, APrintNotDeliveredEndsTheRunWithItsReason) {
    testkit::RecordingPrinter printer;
    printer.SetQueues({"Epson_LX"}, "Epson_LX");
    printer.Refuse("Epson_LX", "sem papel");
    const Outcome refused = Run("print-invoice 5 1 5 4 --printer Epson_LX", "setup ok\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("message error: Não foi possível imprimir o relatório"), std::string::npos)
        << refused.out;
    EXPECT_EQ(refused.out.find("printed:"), std::string::npos) << refused.out;
    EXPECT_EQ(refused.err.rfind("erp-host: ", 0), 0u) << refused.err;

    fs::create_directories(dir / "pasta.txt");  // the file's name is taken by a folder
    const Outcome unwritable = Run("print-invoice 5 1 5 4 --out " + File("pasta.txt"), "setup ok\n");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "erp-host: cannot write " + File("pasta.txt") + "\n");
    EXPECT_FALSE(fs::exists(dir / "pasta-2.txt")) << "the later print is skipped";

    const Outcome no_folder = Run("print-invoice 5 1 --out " + File("nao/existe.txt"));
    EXPECT_EQ(no_folder.status, 1);
    EXPECT_EQ(no_folder.out, "") << "nothing printed, no set-up";
    EXPECT_EQ(no_folder.err.rfind("erp-host: cannot write " + File("nao/existe.txt"), 0), 0u) << no_folder.err;
}

TEST_F(PrintInvoice, UsageErrors) {
    const char* const cases[] = {
        "print-invoice 5 1",
        "print-invoice 5 1 --printer A --out x.txt",
        "print-invoice 5 --out x.txt",
        "print-invoice 5 um --out x.txt",
        "print-invoice 5 1 --out x.doc",
        "print-invoice 5 1 --out x.txt --cliente dois",
        "print-invoice nao_existe 1 --out x.txt",
        "print-invoice 5 1 --out x.txt --grade",
        // Only the invoice prints: other exports have other shapes.
        "print-invoice DBSync 1 --out x.txt",
        "print-invoice 23 1 --out x.txt",
        "print-invoice LibExit 1 --out x.txt",
        "print-invoice Ex_F_Produtos 1 --out x.txt",
        // Numbers are decimal digits.
        "print-invoice 5 nan --out x.txt",
        "print-invoice 5 inf --out x.txt",
        "print-invoice 5 0x1 --out x.txt",
        "print-invoice 5 1e2 --out x.txt",
        "print-invoice 5 1 --out x.txt --cliente inf",
        "print-invoice 5 1 --out x.txt --transportadora nan",
        "print-invoice 5 1 --out x.txt --propriedade 0x10",
        "--clock-offset nan print-invoice 5 1 --out x.txt",
        "--clock-offset 0x2 print-invoice 5 1 --out x.txt",
    };
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const Outcome r = Run(args);
        EXPECT_EQ(r.status, 2) << r.out << r.err;
        EXPECT_EQ(r.err.rfind("erp-host: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: erp-host"), std::string::npos);
    }
}

}  // namespace

namespace {

// The numbering prints on one database folder: two hosts printing two new invoices at once take two
// consecutive numbers, and a reprint keeps each invoice's.
TEST_F(PrintInvoice, TwoHostsNumberingAtOnceTakeConsecutiveNumbers) {
    const std::string env =
        "env -u KORVA_ROLE_PASSWORD -u KORVA_PASSWORD KORVA_PASSWORD=u KORVA_ROLE_PASSWORD=r "
        "KORVA_LOCK_WAIT_MS=30000 " +
        std::string(ERP_HOST_PATH) + " --db " + File("db");
    ASSERT_EQ(erp_host_test::RunCommand(env + " init 2>&1").status, 0);
    std::ofstream(dir / "setup.txt") << "setup ok\n";
    auto print = [&](const std::string& exporta, const std::string& key, const std::string& name) {
        return env + " --script " + File("setup.txt") + " print-invoice " + exporta + " " + key + " --out " +
               File(name + ".txt") + " >" + File(name + ".log") + " 2>&1";
    };
    const auto both = erp_host_test::RunCommand("(" + print("20", "1", "a") + " & " +
                                                print("ex_ImprimeNotaEntradaDorvanelNovo", "8", "b") + " & wait)");
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(Read(dir / "a.log"), "printed: " + File("a.txt") + ", pages: 1\n");
    EXPECT_EQ(Read(dir / "b.log"), "printed: " + File("b.txt") + ", pages: 2\n");
    std::vector<std::string> numeros = {LineOf(Read(dir / "a.txt"), 3).substr(129),
                                        LineOf(Read(dir / "b.txt"), 3).substr(129)};
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros, (std::vector<std::string>{"42", "43"}));

    EXPECT_EQ(erp_host_test::RunCommand(print("20", "1", "c") + "; cat " + File("c.log")).output,
              "printed: " + File("c.txt") + ", pages: 1\n");
    EXPECT_EQ(LineOf(Read(dir / "c.txt"), 3).substr(129), LineOf(Read(dir / "a.txt"), 3).substr(129))
        << "a reprint keeps the number";
}

// Quelmira's set-up comes right after opening: cancelled, nothing is numbered and the next print runs.
TEST_F(PrintInvoice, QuelmirasSetUpCancelledNumbersNothing) {
    const Outcome r = Run("print-invoice 22 1 22 1 --out " + File("q.txt"), "setup cancel\nsetup ok\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "printer set-up: " + File("q.txt") + "\nprinter set-up: " + File("q.txt") +
                         "\nprinted: " + File("q.txt") + ", pages: 1\n");
    EXPECT_EQ(LineOf(Read(dir / "q.txt"), 47).find("Transportes R"), 3u);
}

}  // namespace
