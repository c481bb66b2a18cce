// Writers of several programs taking turns. SQLite's lock wait polls with growing sleeps, so a program that
// commits and begins again at once can hold a file for as long as it likes while another waits in vain. A
// waiting program marks the folder's turn file (a shared lock on its first byte, which the system drops if
// the program dies); a program about to begin writing while a mark of another program stands gives way
// until it is gone, for at most kMaxYield.
//
// Waiting sleeps on a futex in the turn file's shared page instead of a fixed sleep: a program that ends a
// write or a read, or drops its mark, while another sleeps there moves the page's generation on and wakes it.
// A program that dies holding a lock wakes nobody; its sleepers retry after kSlice.
#include <atomic>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

#include "platform/dbengine/internal.h"

#include <linux/futex.h>

namespace dbengine {

namespace {

constexpr auto kMaxYield = std::chrono::milliseconds(250);
constexpr auto kSlice = std::chrono::milliseconds(20);
constexpr size_t kPage = 4096;

// The shared page's words, past the byte the marks lock.
struct Board {
    char Marks[64];
    std::atomic<uint32_t> Generation;
    std::atomic<uint32_t> Sleepers;
};
static_assert(sizeof(Board) <= kPage);
static_assert(std::atomic<uint32_t>::is_always_lock_free);

// Sleeps until the generation moves past `seen`, the time passes or a signal comes.
void Sleep(std::atomic<uint32_t>& generation, uint32_t seen, std::chrono::nanoseconds for_at_most) {
    if (for_at_most <= std::chrono::nanoseconds(0)) return;
    timespec t{};
    t.tv_sec = time_t(for_at_most.count() / 1000000000);
    t.tv_nsec = long(for_at_most.count() % 1000000000);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&generation), FUTEX_WAIT, seen, &t, nullptr, 0);
}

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
    if (Fd < 0) return;
    struct stat st {};
    if (fstat(Fd, &st) != 0 || (size_t(st.st_size) < kPage && ftruncate(Fd, off_t(kPage)) != 0)) return;
    void* page = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_SHARED, Fd, 0);
    if (page == MAP_FAILED) return;
    if (Page) munmap(Page, kPage);
    Page = page;
}

Turns::Turns() {
    // A database in memory has no turn file; its sessions wake each other through a page of the process.
    void* page = mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) Page = page;
}

Turns::~Turns() {
    if (Page) munmap(Page, kPage);
    if (Fd >= 0) ::close(Fd);
}

void Turns::Wake() {
    if (!Page) return;
    Board& b = *static_cast<Board*>(Page);
    if (b.Sleepers.load(std::memory_order_seq_cst) == 0) return;
    b.Generation.fetch_add(1, std::memory_order_seq_cst);
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&b.Generation), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void Turns::Claim() {
    if (Fd < 0 || Claimed) return;
    Claimed = LockByte(Fd, F_RDLCK, F_SETLK);
}

void Turns::Unclaim() {
    if (Fd >= 0 && Claimed) {
        LockByte(Fd, F_UNLCK, F_SETLK);
        Claimed = false;
    }
    // Called wherever a statement or transaction ends, so whatever lock it held may be free now.
    Wake();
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
    if (!Page) {
        while (OthersWait() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        return;
    }
    Board& b = *static_cast<Board*>(Page);
    b.Sleepers.fetch_add(1, std::memory_order_seq_cst);
    for (;;) {
        const uint32_t seen = b.Generation.load(std::memory_order_seq_cst);
        const auto now = std::chrono::steady_clock::now();
        if (!OthersWait() || now >= until) break;
        Sleep(b.Generation, seen, std::min<std::chrono::nanoseconds>(until - now, kSlice));
    }
    b.Sleepers.fetch_sub(1, std::memory_order_seq_cst);
}

// SQLite's busy handler: marks the wait, then sleeps until another writer or reader ends (or a slice passes)
// and retries, until the lock wait passes. The first call only counts itself among the sleepers and retries
// at once, so a lock freed between SQLite's attempt and the count is never slept through.
int Turns::Wait(void* arg, int count) {
    auto* w = static_cast<Waiter*>(arg);
    Turns& t = *w->Of;
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) {
        w->Since = now;
        t.Claim();
    }
    const auto left = std::chrono::milliseconds(*w->Timeout) - (now - w->Since);
    if (left <= std::chrono::nanoseconds(0)) {
        t.StopSleeping(*w);
        return 0;
    }
    if (!t.Page) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        return 1;
    }
    Board& b = *static_cast<Board*>(t.Page);
    if (!w->Sleeping) {
        b.Sleepers.fetch_add(1, std::memory_order_seq_cst);
        w->Sleeping = true;
        w->Seen = b.Generation.load(std::memory_order_seq_cst);
        return 1;
    }
    Sleep(b.Generation, w->Seen, std::min<std::chrono::nanoseconds>(left, kSlice));
    w->Seen = b.Generation.load(std::memory_order_seq_cst);
    return 1;
}

void Turns::StopSleeping(Waiter& w) {
    if (!w.Sleeping || !Page) return;
    static_cast<Board*>(Page)->Sleepers.fetch_sub(1, std::memory_order_seq_cst);
    w.Sleeping = false;
}

}  // namespace dbengine
