// Logins, users and roles: salted password hashes compared in constant time.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Wrong passwords earn a pause before the next login of the same user from the same source (the operating
// system's user on this machine), growing with each failure, as a server makes a client wait. A folder keeps
// the failures in `_logins`, so each program that opens it sees them: the file is made at the first login and
// written only by a failure, and by the right password after failures, which clears them. Each user and
// source has a lock byte of the file, held while its login pauses and checks, so logins tried side by side
// wait their turns instead of pausing once together.
constexpr int kFreeFailures = 3;  // a clerk's typing slips cost nothing
constexpr std::chrono::milliseconds kLongestPause = std::chrono::seconds(30);
constexpr size_t kMostRecords = 1000;  // beyond, the user and source with the fewest failures is forgotten
constexpr off_t kKeyLocks = 1 << 20;   // the per-user lock bytes, past the records' own lock at byte 0
constexpr off_t kKeySlots = 1 << 16;

std::chrono::milliseconds PauseFor(int failures) {
    if (failures < kFreeFailures) return std::chrono::milliseconds(0);
    const int doublings = std::min(failures - kFreeFailures, 5);
    return std::min(kLongestPause, std::chrono::milliseconds(1000) * (1 << doublings));
}

std::string Source() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return std::to_string(getuid()) + "@" + host;
}

class FailedLogins {
public:
    FailedLogins(const DatabaseImpl& d, const std::string& user) : FKey(user + "\t" + Source()) {
        if (d.Temporary || !d.Server.empty() || d.Folder.empty()) return;
        FFd = ::open((d.Folder + "/_logins").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st {};
        if (FFd >= 0 && (fstat(FFd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(FFd);
            FFd = -1;
        }
        FSlot = kKeyLocks + off_t(std::hash<std::string>{}(FKey) % size_t(kKeySlots));
        if (FFd >= 0 && !Lock(FSlot, F_WRLCK)) {
            ::close(FFd);
            FFd = -1;
        }
    }
    ~FailedLogins() {
        if (FFd >= 0) ::close(FFd);  // its locks go with it
    }
    FailedLogins(const FailedLogins&) = delete;
    FailedLogins& operator=(const FailedLogins&) = delete;

    int Count() {
        auto records = Read();
        auto it = records.find(FKey);
        return it == records.end() ? 0 : it->second;
    }
    void Failed() {
        Update([&](std::map<std::string, int>& r) {
            ++r[FKey];
            if (r.size() > kMostRecords) {
                auto fewest = r.begin();
                for (auto it = r.begin(); it != r.end(); ++it)
                    if (it->first != FKey && (fewest->first == FKey || it->second < fewest->second)) fewest = it;
                r.erase(fewest);
            }
        });
    }
    void Succeeded() {
        if (FFd >= 0 && Count() > 0) Update([&](std::map<std::string, int>& r) { r.erase(FKey); });
    }

private:
    bool Lock(off_t at, short type) {
        struct flock l {};
        l.l_type = type;
        l.l_whence = SEEK_SET;
        l.l_start = at;
        l.l_len = 1;
        while (fcntl(FFd, F_OFD_SETLKW, &l) != 0)
            if (errno != EINTR) return false;
        return true;
    }
    std::map<std::string, int> Read() {
        std::map<std::string, int> records;
        if (FFd < 0 || !Lock(0, F_RDLCK)) return records;
        std::string text;
        char buf[8192];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(FFd, buf, sizeof buf, at);
            if (n <= 0) break;
            text.append(buf, size_t(n));
            at += n;
        }
        Lock(0, F_UNLCK);
        // A line the program writing it did not finish is left out.
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find('\n', at);
            if (end == std::string::npos) break;
            const std::string line = text.substr(at, end - at);
            at = end + 1;
            const size_t tab = line.rfind('\t');
            int count = 0;
            if (tab == std::string::npos || tab == 0) continue;
            const auto [p, ec] = std::from_chars(line.data() + tab + 1, line.data() + line.size(), count);
            if (ec == std::errc() && p == line.data() + line.size() && count > 0) records[line.substr(0, tab)] = count;
        }
        return records;
    }
    void Update(const std::function<void(std::map<std::string, int>&)>& change) {
        if (FFd < 0) return;
        auto records = Read();
        change(records);
        std::string text;
        for (const auto& [key, count] : records) text += key + "\t" + std::to_string(count) + "\n";
        if (!Lock(0, F_WRLCK)) return;
        if (::ftruncate(FFd, 0) == 0 && ::pwrite(FFd, text.data(), text.size(), 0) == ssize_t(text.size()))
            ::fsync(FFd);
        Lock(0, F_UNLCK);
    }

    std::string FKey;
    int FFd = -1;
    off_t FSlot = 0;
};

}  // namespace

void Database::SetLoginPause(std::function<void(std::chrono::milliseconds)> pause) {
    FImpl->LoginPause = std::move(pause);
}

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
    FailedLogins failures(*FImpl, user);
    if (const auto pause = PauseFor(failures.Count()); pause.count() > 0) {
        if (FImpl->LoginPause)
            FImpl->LoginPause(pause);
        else
            std::this_thread::sleep_for(pause);
    }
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
    // On a server the server has checked the password already (the failures are its to count).
    const bool matches = server || SameHash(hash, HashSecret(password, salt));  // computed for an unknown user too
    if (!found || !matches) {
        failures.Failed();
        throw OraError(ora::kInvalidLogon);
    }
    failures.Succeeded();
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
