// Logins, users and roles: salted password hashes compared in constant time.
#include "platform/dbengine/internal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace dbengine {

namespace {

constexpr int kHashIterations = 20000;

std::string Hex(const unsigned char* p, size_t n) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

}  // namespace

std::string HashSecret(const std::string& secret, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(secret.data(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      int(salt.size()), kHashIterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

std::string NewSalt() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw OraError(ora::kNoRandomSource);
    return Hex(b, sizeof b);
}

bool SameHash(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::unique_ptr<Session> Database::ConnectOwner() {
    return OpenSession(std::unique_ptr<Session>(new Session()), *this, FImpl->Main, true);
}

// A wrong password costs the same work whether the user exists or not, so names cannot be found out by
// timing; an inactive user does not log in; an error reading the user row is reported as itself. On a server
// the session connects as the user's own login role and the server checks the password; the user's row must
// be there and active all the same.
std::unique_ptr<Session> Database::Connect(const std::string& user_in, const std::string& password) {
    static const std::string kNoSalt = NewSalt();
    std::string user = UpperAscii(user_in);
    const bool server = !FImpl->Server.empty();
    auto s = OpenSession(std::unique_ptr<Session>(new Session()), *this, user, false, server ? &password : nullptr);
    std::string hash, salt = kNoSalt;
    bool found = false, active = true;
    {
        const LoginTables& l = FImpl->Logins;
        auto st = s->Prepare("SELECT * FROM " + l.Users + " WHERE " + l.UserColumn + " = :U");
        st->Bind("U", Value::Text(user));
        st->Open();
        if (st->Next()) {
            found = true;
            for (int i = 0; i < st->ColumnCount(); ++i) {
                const std::string& c = st->Column(i).Name;
                if (c == l.HashColumn)
                    hash = st->Get(i).AsText();
                else if (c == l.SaltColumn)
                    salt = st->Get(i).AsText();
                else if (c == l.ActiveColumn)
                    active = st->Get(i).IsNull() || st->Get(i).AsNumber() != 0;
            }
        }
    }
    const bool matches = server || SameHash(hash, HashSecret(password, salt));  // computed for an unknown user too
    if (!found || !matches) throw OraError(ora::kInvalidLogon);
    if (!active) throw OraError(ora::kTheAccountIsLocked);
    return s;
}

// A new user or role: an existing one keeps its row (its other columns are the installation's data).
static void StoreSecret(Database& db, const std::string& table, const std::string& key_col, const std::string& key,
                        const std::string& secret, const OraErrorRow& taken) {
    const LoginTables& l = db.Impl().Logins;
    auto s = db.ConnectOwner();
    if (s->QueryValue("SELECT COUNT(*) FROM " + table + " WHERE " + key_col + " = :K", {{"K", Value::Text(key)}})
            .AsInteger() > 0)
        throw OraError(taken, {key});
    std::string salt = NewSalt();
    s->Execute(
        "INSERT INTO " + table + " (" + key_col + ", " + l.HashColumn + ", " + l.SaltColumn + ") VALUES (:K, :H, :S)",
        {{"K", Value::Text(key)}, {"H", Value::Text(HashSecret(secret, salt))}, {"S", Value::Text(salt)}});
}

// On a server the user's password is the server's (its login role's): the user's row keeps the hash of a
// random secret, so the table that every clerk reads holds nothing of any clerk's password.
void Database::CreateUser(const std::string& user, const std::string& password) {
    const bool server = !FImpl->Server.empty();
    StoreSecret(*this, FImpl->Logins.Users, FImpl->Logins.UserColumn, UpperAscii(user), server ? NewSalt() : password,
                ora::kUserNameConflicts);
    if (server) ServerCreateUser(*FImpl, UpperAscii(user), password);
}
void Database::CreateRole(const std::string& role, const std::string& password) {
    StoreSecret(*this, FImpl->Logins.Roles, FImpl->Logins.RoleColumn, UpperAscii(role), password,
                ora::kRoleNameConflicts);
    if (!FImpl->Server.empty()) ServerCreateRole(*FImpl, UpperAscii(role));
}
void Database::GrantRole(const std::string& user, const std::string& role) {
    const LoginTables& l = FImpl->Logins;
    auto s = ConnectOwner();
    std::vector<std::pair<std::string, Value>> keys = {{"U", Value::Text(UpperAscii(user))},
                                                       {"P", Value::Text(UpperAscii(role))}};
    s->Execute("DELETE FROM " + l.Grants + " WHERE " + l.UserColumn + " = :U AND " + l.RoleColumn + " = :P", keys);
    s->Execute("INSERT INTO " + l.Grants + " (" + l.UserColumn + ", " + l.RoleColumn + ") VALUES (:U, :P)", keys);
    if (!FImpl->Server.empty()) ServerGrantRole(*FImpl, UpperAscii(user), UpperAscii(role));
}

void Session::SetRole(const std::string& role_in, const std::string& password) {
    std::string role = UpperAscii(role_in);
    SessionImpl& s = *FImpl;
    std::string hash, salt;
    {
        const LoginTables& l = s.Db->Impl().Logins;
        auto st = Prepare("SELECT " + l.HashColumn + ", " + l.SaltColumn + " FROM " + l.Roles + " WHERE " +
                          l.RoleColumn + " = :P");
        st->Bind("P", Value::Text(role));
        st->Open();
        if (!st->Next()) throw OraError(ora::kRoleDoesNotExist, {role});
        hash = st->Get(0).AsText();
        salt = st->Get(1).AsText();
    }
    if (!s.Owner) {
        const LoginTables& l = s.Db->Impl().Logins;
        auto st =
            Prepare("SELECT 1 FROM " + l.Grants + " WHERE " + l.UserColumn + " = :U AND " + l.RoleColumn + " = :P");
        st->Bind("U", Value::Text(s.User));
        st->Bind("P", Value::Text(role));
        st->Open();
        if (!st->Next()) throw OraError(ora::kRoleNotGranted, {role});
    }
    if (!hash.empty() && !SameHash(hash, HashSecret(password, salt))) throw OraError(ora::kInvalidRolePassword, {role});
    // The owner has every privilege already.
    if (!s.Owner) s.Backend->EnableRole(role);
    s.Roles.insert(role);
}

bool Session::RoleEnabled(const std::string& role) const {
    return FImpl->Roles.count(UpperAscii(role)) > 0;
}

}  // namespace dbengine
