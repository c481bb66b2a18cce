#include "host/login/login.h"

#include <random>

namespace host {

std::string RandomSecret() {
    // Look-alike characters (l, 1, I, O, 0) are left out, so a secret read off a screen is typed right.
    static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof(kChars)) - 2);
    std::string s;
    for (int i = 0; i < 24; ++i) s += kChars[pick(rd)];
    return s;
}

std::unique_ptr<dbengine::Session> Login(dbengine::Database& db, const std::string& user, const std::string& password,
                                         const std::string& role_password, int company) {
    auto session = db.Connect(user, password);
    session->SetRole(kApplicationRole, role_password);
    session->Execute("BEGIN KORVA.SET_NLS_PARAMETERS; END;");
    session->Execute("BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:EMPRESA); END;",
                     {{"EMPRESA", dbengine::Value::Integer(company)}});
    return session;
}

}  // namespace host
