#pragma once

#include <stdexcept>
#include <string>

// What the program reports when it stops. A bad input (a CAD or robot file
// that is missing, unreadable or empty, a wrong argument) ends it with exit
// status 2 before anything is written; a step that fails on good input ends
// it with status 1.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitStepFailed = 1;
inline constexpr int kExitBadInput = 2;
