#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "host/erp_host/plugin.h"
#include "platform/dbengine/engine.h"
#include "platform/hostapi/presenter.h"

namespace host {

// Where a printed document goes: a printer by name, a file in a format (text, escp, pdf), or, with
// neither, the text on the standard output.
struct PrintTarget {
    std::optional<std::string> printer;
    std::optional<std::string> file;
    std::string format;  // empty: by the file's extension
};

// The file's format: the one given, else by the extension (".pdf" pdf, ".prn" escp, any other text).
std::string FileFormat(const PrintTarget& target);

// A certificate or guide print among recvpatch's entry points (its form in the export list: "certificado"
// or "avulso"), and one of the loose certificate form's ("avulso").
bool IsCertificateExport(const LibraryExport& e);
bool IsLooseCertificateExport(const LibraryExport& e);

// `certificate list` and `certificate EXPORT DOCUMENT` (command holds the words from "certificate" on).
// hand_over gives the loaded recvpatch the connection, as sync does. Returns the exit status; a command
// line or document the host cannot take raises UsageError.
int RunCertificate(const std::vector<std::string>& command, const PrintTarget& target, dbengine::Session& session,
                   hostapi::Presenter& presenter, const std::function<void(Plugin&)>& hand_over, std::ostream& out,
                   std::ostream& err);

}  // namespace host
