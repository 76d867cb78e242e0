#pragma once

#include <string>

// Takes over the process's standard output while it lives: whatever the
// libraries print (the planner's progress and plans, the kernel's reader and
// writer messages) goes to a temporary file instead of the console, and
// finish() hands it back as text. Both the C and the C++ streams are flushed
// at the switch, so nothing crosses it. Captures do not nest.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // Restores standard output and returns what was printed meanwhile;
    // later calls return an empty text.
    std::string finish();

private:
    int savedFd_ = -1;
    int captureFd_ = -1;
};

// Everything the libraries printed during the run, for the console log that
// the program writes at the end.
std::string& capturedConsole();

// Runs f with standard output captured and appends what it printed, under
// a heading, to capturedConsole(); returns the captured text.
template <class F>
std::string captureConsole(const std::string& heading, F&& f)
{
    ConsoleCapture capture;
    try {
        f();
    } catch (...) {
        capturedConsole() += "== " + heading + "\n" + capture.finish() + "\n";
        throw;
    }
    const std::string text = capture.finish();
    capturedConsole() += "== " + heading + "\n" + text + "\n";
    return text;
}
