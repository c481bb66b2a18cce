#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

// An environment variable. Names are matched without regard to case when no exact match exists, as the
// system's platform does ("ClientName" finds the CLIENTNAME that a terminal session sets).
std::optional<std::string> GetEnvironmentVariable(std::string_view name);

// The computer's own name: the host name up to its first dot, as the system knows a machine on the
// office network.
std::string ComputerName();

}  // namespace os
