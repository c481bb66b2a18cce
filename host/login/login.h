#pragma once
// The host's login: how erp-host and the tests' fresh database prepare the connection that the libraries
// are handed.

#include <memory>
#include <string>

#include "platform/dbengine/engine.h"

namespace host {

// The application role every user of the system works under.
inline constexpr const char* kApplicationRole = "KORVA_USER";

// A fresh random secret of 24 letters and digits (passwords of a demo run and of test logins and roles).
std::string RandomSecret();

// Connects as the user, enables the application role with its password, sets the session's
// national-language settings and selects the company.
std::unique_ptr<dbengine::Session> Login(dbengine::Database& db, const std::string& user, const std::string& password,
                                         const std::string& role_password, int company = 1);

}  // namespace host
