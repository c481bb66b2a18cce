#pragma once

#include <string>
#include <vector>

namespace testkit {

// One job as the print system received it.
struct PrintJob {
    std::string Printer;  // the queue it was sent to
    std::string Title;
    bool Raw = false;                    // printer command bytes, passed on untouched
    std::string Data;                    // what the job sent
    std::vector<std::string> Arguments;  // the spooler's argument vector, as given
};

// The print system of a test: while it lives, the spooler programs (lp, lpstat) found first on PATH are
// its own, so every job that platform/os sends to a queue is recorded instead of printed, and the queues
// it lists are the ones the test sets. Printers configured as files are not involved: they receive the
// bytes themselves.
//
//   testkit::RecordingPrinter printer;
//   printer.SetQueues({"Epson_LX", "Zebra"}, "Zebra");
//   ... print ...
//   ASSERT_EQ(printer.Jobs("Zebra").size(), 1u);
class RecordingPrinter {
public:
    RecordingPrinter();
    ~RecordingPrinter();
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;

    // The queues the print system knows, in order, and its default (none when empty).
    void SetQueues(const std::vector<std::string>& queues, const std::string& default_queue = "");
    // Jobs for this queue are refused with the reason on the spooler's error output.
    void Refuse(const std::string& printer, const std::string& reason);

    // Every job, in the order sent; and those of one queue.
    std::vector<PrintJob> Jobs() const;
    std::vector<PrintJob> Jobs(const std::string& printer) const;

private:
    std::string FDir;
    std::string FOldPath;
    bool FHadPath = false;
};

}  // namespace testkit
