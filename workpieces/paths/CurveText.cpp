#include "workpieces/paths/CurveText.h"

#include <cmath>
#include <sstream>

namespace CurveText {

namespace {

constexpr int kMaxDegree = 25;
constexpr long kMaxCount = 1000000;
// Trimmed and offset curves nest their basis; real records nest once or twice.
constexpr int kMaxNesting = 16;

bool numbers(std::istream& in, long count)
{
    for (long i = 0; i < count; ++i) {
        double value = 0.0;
        if (!(in >> value) || !std::isfinite(value))
            return false;
    }
    return true;
}

bool integer(std::istream& in, long low, long high, long& value)
{
    return static_cast<bool>(in >> value) && value >= low && value <= high;
}

bool curve(std::istream& in, int nesting)
{
    long type = 0;
    if (nesting > kMaxNesting || !(in >> type))
        return false;
    long rational = 0, periodic = 0, degree = 0, poles = 0, knots = 0;
    switch (type) {
    case 1: // line: location, direction
        return numbers(in, 6);
    case 2: // circle: location, axis, x and y directions, radius
    case 4: // parabola: the same with its focal length
        return numbers(in, 13);
    case 3: // ellipse: two radii
    case 5: // hyperbola
        return numbers(in, 14);
    case 6: // Bezier: rational flag, degree, poles (with weights)
        return integer(in, 0, 1, rational) && integer(in, 1, kMaxDegree, degree)
            && numbers(in, (degree + 1) * (3 + rational));
    case 7: // B-spline: flags, degree, counts, poles, knots with multiplicities
        return integer(in, 0, 1, rational) && integer(in, 0, 1, periodic) && integer(in, 1, kMaxDegree, degree)
            && integer(in, 2, kMaxCount, poles) && integer(in, 2, kMaxCount, knots)
            && numbers(in, poles * (3 + rational)) && numbers(in, knots * 2);
    case 8: // trimmed: the range, then the basis
        return numbers(in, 2) && curve(in, nesting + 1);
    case 9: // offset: distance, direction, then the basis
        return numbers(in, 4) && curve(in, nesting + 1);
    default:
        return false;
    }
}

} // namespace

bool isComplete(const std::string& text)
{
    std::istringstream in(text);
    return curve(in, 0);
}

} // namespace CurveText
