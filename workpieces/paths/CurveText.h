#pragma once

#include <string>

// Checks of the kernel's one-curve text form before the kernel reads it: its
// reader trusts the text, so a truncated record (a trimmed or offset curve
// without its basis) or an absurd degree or count crashes or exhausts memory.
namespace CurveText {

// Whether the text holds one whole curve record of a known kind, with finite
// numbers, a degree the kernel accepts and counts below a million.
bool isComplete(const std::string& text);

} // namespace CurveText
