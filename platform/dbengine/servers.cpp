// The process's registry of open databases by server name.
#include <map>
#include <mutex>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

struct Servers {
    std::mutex Lock;
    std::map<std::string, Database*> ByName;
};

Servers& Registry() {
    static Servers* servers = new Servers();  // lives as long as the process
    return *servers;
}

}  // namespace

void Database::RegisterServer(const std::string& name, Database* database) {
    Servers& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    if (database)
        r.ByName[name] = database;
    else
        r.ByName.erase(name);
}

void Database::UnregisterServer(const std::string& name) {
    RegisterServer(name, nullptr);
}

Database* Database::FindServer(const std::string& name) {
    Servers& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    auto it = r.ByName.find(name);
    return it == r.ByName.end() ? nullptr : it->second;
}

void ForgetServer(Database* database) {
    Servers& r = Registry();
    std::lock_guard<std::mutex> g(r.Lock);
    for (auto it = r.ByName.begin(); it != r.ByName.end();)
        it = it->second == database ? r.ByName.erase(it) : std::next(it);
}

}  // namespace dbengine
