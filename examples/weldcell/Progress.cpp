/*
 * Times each step between begin() and done() on a steady clock, which changes to the system time
 * do not disturb.
 */
#include "Progress.h"

#include <cstdio>

namespace {

double secondsBetween(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

void Progress::begin(const std::string& what)
{
    start_ = Clock::now();
    // Just the first step sets the origin that totalSeconds() measures from.
    if (current_ == 0)
        first_ = start_;
    ++current_;
    what_ = what;
    running_ = true;
}

void Progress::done(const std::string& result)
{
    const double seconds = secondsBetween(start_, Clock::now());
    running_ = false;
    std::printf("[%d/%d] %s ... %s (%.2f s)\n", current_, steps_, what_.c_str(), result.c_str(), seconds);
    // Shows the line at once even when output goes to a pipe.
    std::fflush(stdout);
}

double Progress::totalSeconds() const
{
    return secondsBetween(first_, Clock::now());
}
