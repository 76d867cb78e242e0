/*
 * Keeps the lock in one atomic flag, beside the id of the thread whose bracket took it, so
 * unlockBracket leaves a lock taken by plain tryLock alone.
 */
#include "view/ViewLock.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<bool> locked {false};
std::atomic<std::thread::id> bracketHolder {};

} // namespace

namespace ViewLock {

bool tryLock()
{
    bool expected = false;
    return locked.compare_exchange_strong(expected, true, std::memory_order_acquire);
}

void unlock()
{
    locked.store(false, std::memory_order_release);
}

void lockBracket()
{
    if (tryLock()) {
        bracketHolder.store(std::this_thread::get_id());
    }
}

void unlockBracket()
{
    std::thread::id self = std::this_thread::get_id();
    // The id is cleared before the lock is freed, so it cannot overwrite that of the next holder.
    if (bracketHolder.compare_exchange_strong(self, std::thread::id())) {
        unlock();
    }
}

} // namespace ViewLock
