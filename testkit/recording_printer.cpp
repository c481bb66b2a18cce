#include "testkit/recording_printer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testkit {

namespace fs = std::filesystem;

namespace {

// Each job is a numbered pair of files: N.args (one argument a line) and N.data (the job's bytes). A queue
// with a file under refuse/ is refused with that file's text.
constexpr const char* kLp = R"sh(#!/bin/sh
dir=$(dirname "$0")
printer=
prev=
for a in "$@"; do
    if [ "$prev" = -d ]; then printer=$a; fi
    prev=$a
done
if [ -f "$dir/refuse/$printer" ]; then cat "$dir/refuse/$printer" >&2; exit 1; fi
n=$(ls "$dir/jobs" | wc -l)
n=$((n / 2 + 1))
for a in "$@"; do printf '%s\n' "$a"; done > "$dir/jobs/$n.args.tmp"
cat > "$dir/jobs/$n.data.tmp"
mv "$dir/jobs/$n.data.tmp" "$dir/jobs/$n.data"
mv "$dir/jobs/$n.args.tmp" "$dir/jobs/$n.args"
echo "request id is $printer-$n (1 file(s))"
)sh";

constexpr const char* kLpstat = R"sh(#!/bin/sh
dir=$(dirname "$0")
case "$1" in
-e) cat "$dir/queues" ;;
-d) if [ -s "$dir/default" ]; then echo "system default destination: $(cat "$dir/default")";
    else echo "no system default destination"; fi ;;
*) exit 1 ;;
esac
)sh";

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteProgram(const fs::path& p, const char* text) {
    WriteText(p, text);
    fs::permissions(p, fs::perms::owner_all);
}

}  // namespace

RecordingPrinter::RecordingPrinter() {
    std::string templ = (fs::temp_directory_path() / "recording_printer_XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make the recording printer's folder");
    FDir = templ;
    fs::create_directory(fs::path(FDir) / "jobs");
    fs::create_directory(fs::path(FDir) / "refuse");
    WriteProgram(fs::path(FDir) / "lp", kLp);
    WriteProgram(fs::path(FDir) / "lpstat", kLpstat);
    SetQueues({});
    if (const char* path = std::getenv("PATH")) {
        FOldPath = path;
        FHadPath = true;
    }
    ::setenv("PATH", (FDir + (FHadPath ? ":" + FOldPath : "")).c_str(), 1);
}

RecordingPrinter::~RecordingPrinter() {
    if (FHadPath)
        ::setenv("PATH", FOldPath.c_str(), 1);
    else
        ::unsetenv("PATH");
    std::error_code ec;
    fs::remove_all(FDir, ec);
}

void RecordingPrinter::SetQueues(const std::vector<std::string>& queues, const std::string& default_queue) {
    std::string list;
    for (const auto& q : queues) list += q + "\n";
    WriteText(fs::path(FDir) / "queues", list);
    WriteText(fs::path(FDir) / "default", default_queue);
}

void RecordingPrinter::Refuse(const std::string& printer, const std::string& reason) {
    if (printer.empty() || printer.find('/') != std::string::npos || printer == "." || printer == "..")
        throw std::invalid_argument("a queue name, not a path: " + printer);
    WriteText(fs::path(FDir) / "refuse" / printer, reason + "\n");
}

std::vector<PrintJob> RecordingPrinter::Jobs() const {
    std::vector<PrintJob> jobs;
    for (int n = 1;; ++n) {
        const fs::path args = fs::path(FDir) / "jobs" / (std::to_string(n) + ".args");
        if (!fs::exists(args)) break;
        PrintJob job;
        std::istringstream in(ReadText(args));
        for (std::string line; std::getline(in, line);) job.Arguments.push_back(line);
        for (size_t i = 0; i < job.Arguments.size(); ++i) {
            const bool has_value = i + 1 < job.Arguments.size();
            if (job.Arguments[i] == "-d" && has_value) job.Printer = job.Arguments[i + 1];
            if (job.Arguments[i] == "-t" && has_value) job.Title = job.Arguments[i + 1];
            if (job.Arguments[i] == "-o" && has_value && job.Arguments[i + 1] == "raw") job.Raw = true;
        }
        job.Data = ReadText(fs::path(FDir) / "jobs" / (std::to_string(n) + ".data"));
        jobs.push_back(std::move(job));
    }
    return jobs;
}

std::vector<PrintJob> RecordingPrinter::Jobs(const std::string& printer) const {
    std::vector<PrintJob> jobs;
    for (auto& job : Jobs())
        if (job.Printer == printer) jobs.push_back(std::move(job));
    return jobs;
}

}  // namespace testkit
