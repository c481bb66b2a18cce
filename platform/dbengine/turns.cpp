// Writers of several programs taking turns. SQLite's lock wait polls with growing sleeps, so a program that
// commits and begins again at once can hold a file for as long as it likes while another waits in vain. A
// waiting program marks the folder's turn file (a shared lock on its first byte, which the system drops if
// the program dies); a program about to begin writing while a mark of another program stands gives way
// until it is gone, for at most kMaxYield.
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "platform/dbengine/internal.h"

namespace dbengine {

namespace {

constexpr auto kMaxYield = std::chrono::milliseconds(250);
constexpr auto kStep = std::chrono::microseconds(500);

bool LockByte(int fd, short type, int cmd) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return fcntl(fd, cmd, &l) == 0;
}

}  // namespace

void Turns::Open(const std::string& folder) {
    Fd = ::open((folder + "/_turns.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

Turns::~Turns() {
    if (Fd >= 0) ::close(Fd);
}

void Turns::Claim() {
    if (Fd < 0 || Claimed) return;
    Claimed = LockByte(Fd, F_RDLCK, F_SETLK);
}

void Turns::Unclaim() {
    if (Fd < 0 || !Claimed) return;
    LockByte(Fd, F_UNLCK, F_SETLK);
    Claimed = false;
}

bool Turns::OthersWait() const {
    if (Fd < 0 || Claimed) return false;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = 0;
    l.l_len = 1;
    return fcntl(Fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

void Turns::GiveWay() {
    const auto until = std::chrono::steady_clock::now() + kMaxYield;
    while (OthersWait() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(kStep);
}

// SQLite's busy handler: marks the wait, then retries every half millisecond until the lock wait passes.
int Turns::Wait(void* arg, int count) {
    auto* w = static_cast<Waiter*>(arg);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        w->Since = now;
        w->Of->Claim();
    }
    if (now - w->Since >= std::chrono::milliseconds(*w->Timeout)) return 0;
    std::this_thread::sleep_for(kStep);
    return 1;
}

}  // namespace dbengine
