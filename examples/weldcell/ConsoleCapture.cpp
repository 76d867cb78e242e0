/*
 * Points descriptor 1 at an unlinked temporary file and back again, which catches output from C
 * and C++ code alike.
 */
#include "ConsoleCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "HostErrors.h"

namespace {

void flushBoth()
{
    std::cout.flush();
    std::fflush(stdout);
}

} // namespace

ConsoleCapture::ConsoleCapture()
{
    flushBoth();
    char name[] = "/tmp/weldcell-console-XXXXXX";
    captureFd_ = mkstemp(name);
    if (captureFd_ < 0)
        throw StepError("cannot create a temporary file to capture the libraries' output");
    // The open descriptor keeps the file alive without its name, so nothing stays in /tmp however
    // the process ends.
    unlink(name);
    savedFd_ = dup(STDOUT_FILENO);
    if (savedFd_ < 0 || dup2(captureFd_, STDOUT_FILENO) < 0) {
        close(captureFd_);
        if (savedFd_ >= 0)
            close(savedFd_);
        throw StepError("cannot capture the libraries' output");
    }
}

ConsoleCapture::~ConsoleCapture()
{
    finish();
}

std::string ConsoleCapture::finish()
{
    // savedFd_ of -1 marks a capture already finished, so the destructor does nothing after an
    // explicit finish().
    if (savedFd_ < 0)
        return std::string();
    flushBoth();
    dup2(savedFd_, STDOUT_FILENO);
    close(savedFd_);
    savedFd_ = -1;

    std::string text;
    // Both descriptors share one file offset, which the printing left at the end.
    if (lseek(captureFd_, 0, SEEK_SET) == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(captureFd_, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
    close(captureFd_);
    captureFd_ = -1;
    return text;
}

std::string& capturedConsole()
{
    static std::string text;
    return text;
}
