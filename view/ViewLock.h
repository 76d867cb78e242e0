#pragma once

// The process-wide view lock. It never waits and is not recursive: while it
// is held, every try fails, on the holding thread too.
namespace ViewLock {

// Takes the lock when it is free.
bool tryLock();
void unlock();

// A bracket of the host: taken when free, recording the calling thread;
// released only by that thread.
void lockBracket();
void unlockBracket();

// Runs f() when the lock is free, holding it meanwhile; skips f otherwise.
template <class F>
void whenFree(F&& f)
{
    if (!tryLock()) {
        return;
    }
    struct Release {
        ~Release() { unlock(); }
    } release;
    f();
}

} // namespace ViewLock
