#pragma once

#include <chrono>
#include <string>

// One progress line per step on standard output: "[k/n] <what> ... <result>
// (<time>)". The line is written when the step ends, so text that a library
// prints meanwhile (captured, see ConsoleCapture.h) never splits it.
class Progress {
public:
    explicit Progress(int steps) : steps_(steps) { }

    // Starts the next step.
    void begin(const std::string& what);
    // Ends the current step with its result (counts, file names).
    void done(const std::string& result);

    // The step that has begun and not ended, or an empty text.
    std::string running() const { return running_ ? what_ : std::string(); }

    // Seconds since the program's first step began.
    double totalSeconds() const;

private:
    using Clock = std::chrono::steady_clock;

    int steps_;
    int current_ = 0;
    std::string what_;
    bool running_ = false;
    Clock::time_point start_ {};
    Clock::time_point first_ {};
};
