#pragma once

#include <vector>

#include "host/desktop/desktop_run.h"
#include "host/erp_host/certificate_command.h"

namespace host {

// The prints the host's main window offers, read from the libraries' export tables: each goods-receipt
// invoice layout of prodpatch over each demo invoice, and each certificate and guide of recvpatch over
// each demo document of its form. They print to the target given; without one an invoice goes to a PDF
// in the temporary folder and a certificate shows as text in the window.
std::vector<desktop::MenuEntry> PrintMenu(const PrintTarget& target);

}  // namespace host
