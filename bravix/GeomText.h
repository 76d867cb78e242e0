#pragma once

#include <Geom_Curve.hxx>

#include <cstddef>
#include <string>
#include <string_view>

// Checks of the geometry kernel's text form of a curve (GeomTools, the form
// of the "data" and "oriCurve" members of seam-curve records) before the
// kernel's reader builds from it. The kernel's reader trusts its input: a
// trimmed or offset curve without its basis makes it dereference null, a
// huge degree or pole count makes it allocate gigabytes, and it takes
// infinite coordinates. Files come from disk and other tools, so every text
// is checked first: its grammar, that every count fits in what the text can
// hold, that every number is finite and of a size a cell can have, and the
// rules the kernel's constructors would otherwise enforce by throwing.
namespace GeomText {

// The largest coordinate, parameter, radius or weight a text may hold:
// 1e9 mm is far beyond any cell, and products of such numbers stay finite.
constexpr double kMaxMagnitude = 1e9;
// Trimmed and offset curves nest at most this deep.
constexpr int kMaxNesting = 8;

// Whitespace-separated tokens of a text, read as numbers.
class Tokens {
public:
    explicit Tokens(std::string_view text) : rest(text) { }

    // The next token as a finite number within kMaxMagnitude.
    bool real(double& value);
    // The next token as an integer in [low, high].
    bool integer(int& value, int low, int high);
    // The most tokens the rest of the text can still hold.
    std::size_t capacity() const { return (rest.size() + 1) / 2; }
    // True when only whitespace is left.
    bool atEnd();

private:
    std::string_view next();
    std::string_view rest;
};

// Parameter range of a checked curve: what a trimmed curve over it may use.
struct CurveRange {
    double first = 0.0;
    double last = 0.0;
    bool periodic = false;
    bool bounded = false;
    // At least C1 (a basis an offset curve accepts).
    bool smooth = true;
};

// Checks one curve record and moves past it; false at the first fault.
bool checkCurve(Tokens& tokens, CurveRange& range, int depth = 0);

// The curve of a one-curve text that passes the checks; null for "" and
// for any text that does not (never throws).
opencascade::handle<Geom_Curve> readCurve(const std::string& text);

} // namespace GeomText
