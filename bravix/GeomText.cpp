#include "bravix/GeomText.h"

#include <GeomTools.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <Standard_Real.hxx>
#include <gp.hxx>

#include <array>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using GeomText::CurveRange;
using GeomText::Tokens;
using Vec3 = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
// A direction must be clearly non-zero, and the two axes of a frame clearly
// apart: the kernel throws on either.
constexpr double kMinNorm = 1e-12;
constexpr double kMinSine = 1e-9;

double norm(const Vec3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

bool point(Tokens& tokens, Vec3& p)
{
    return tokens.real(p[0]) && tokens.real(p[1]) && tokens.real(p[2]);
}

bool direction(Tokens& tokens, Vec3& d)
{
    return point(tokens, d) && norm(d) > kMinNorm;
}

// Location, main axis, X and Y directions: the main axis and X must span a
// plane.
bool frame(Tokens& tokens)
{
    Vec3 p, a, x, y;
    if (!point(tokens, p) || !direction(tokens, a) || !direction(tokens, x) || !direction(tokens, y))
        return false;
    const Vec3 c = {a[1] * x[2] - a[2] * x[1], a[2] * x[0] - a[0] * x[2], a[0] * x[1] - a[1] * x[0]};
    return norm(c) > kMinSine * norm(a) * norm(x);
}

bool nonNegative(Tokens& tokens, double& value)
{
    return tokens.real(value) && value >= 0.0;
}

// Poles (with weights when rational), count of them known and checked
// against what the text holds before anything is stored.
bool poles(Tokens& tokens, int count, bool rational)
{
    const std::size_t per = rational ? 4 : 3;
    if (static_cast<std::size_t>(count) * per > tokens.capacity())
        return false;
    for (int i = 0; i < count; ++i) {
        Vec3 p;
        if (!point(tokens, p))
            return false;
        double weight = 1.0;
        if (rational && !(tokens.real(weight) && weight > gp::Resolution()))
            return false;
    }
    return true;
}

// The number of poles the kernel derives from degree and multiplicities; 0
// when the multiplicities are not allowed.
int polesOfKnots(int degree, bool periodic, const std::vector<int>& mults)
{
    const int first = mults.front();
    const int last = mults.back();
    long sigma = 0;
    if (periodic) {
        if (first > degree || last > degree || first != last)
            return 0;
        sigma = first;
    } else {
        if (first > degree + 1 || last > degree + 1)
            return 0;
        sigma = first + last - (degree + 1);
    }
    for (std::size_t i = 1; i + 1 < mults.size(); ++i) {
        if (mults[i] > degree)
            return 0;
        sigma += mults[i];
    }
    return sigma > 0 && sigma <= 1 << 24 ? static_cast<int>(sigma) : 0;
}

bool bezier(Tokens& tokens, CurveRange& range)
{
    int rational = 0, degree = 0;
    if (!tokens.integer(rational, 0, 1) || !tokens.integer(degree, 1, Geom_BSplineCurve::MaxDegree()))
        return false;
    range = {0.0, 1.0, false, true, true};
    return poles(tokens, degree + 1, rational == 1);
}

bool bspline(Tokens& tokens, CurveRange& range)
{
    int rational = 0, periodic = 0, degree = 0, nbPoles = 0, nbKnots = 0;
    const int most = static_cast<int>(std::min<std::size_t>(tokens.capacity(), 1 << 24));
    if (!tokens.integer(rational, 0, 1) || !tokens.integer(periodic, 0, 1)
        || !tokens.integer(degree, 1, Geom_BSplineCurve::MaxDegree()) || !tokens.integer(nbPoles, 2, most)
        || !tokens.integer(nbKnots, 2, most))
        return false;
    if (!poles(tokens, nbPoles, rational == 1) || static_cast<std::size_t>(nbKnots) * 2 > tokens.capacity())
        return false;
    std::vector<double> knots(static_cast<std::size_t>(nbKnots));
    std::vector<int> mults(static_cast<std::size_t>(nbKnots));
    for (int i = 0; i < nbKnots; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (!tokens.real(knots[k]) || !tokens.integer(mults[k], 1, degree + 1))
            return false;
        if (i > 0 && !(knots[k] - knots[k - 1] > Epsilon(std::abs(knots[k - 1]))))
            return false;
    }
    if (polesOfKnots(degree, periodic == 1, mults) != nbPoles)
        return false;
    // C1 where no inner knot (nor, on a closed curve, the seam knot) is as
    // multiple as the degree.
    bool smooth = periodic == 0 || mults.front() < degree;
    for (std::size_t i = 1; i + 1 < mults.size(); ++i)
        smooth = smooth && mults[i] < degree;
    range = {knots.front(), knots.back(), periodic == 1, true, smooth};
    return true;
}

bool trimmed(Tokens& tokens, CurveRange& range, int depth)
{
    double u1 = 0.0, u2 = 0.0;
    CurveRange basis;
    if (!tokens.real(u1) || !tokens.real(u2) || !GeomText::checkCurve(tokens, basis, depth + 1))
        return false;
    if (!(std::abs(u2 - u1) > Precision::PConfusion()))
        return false;
    if (!basis.periodic && basis.bounded) {
        const double tol = Precision::PConfusion();
        for (const double u : {u1, u2}) {
            if (!(u >= basis.first - tol && u <= basis.last + tol))
                return false;
        }
    }
    range = {std::min(u1, u2), std::max(u1, u2), false, true, basis.smooth};
    return true;
}

bool offset(Tokens& tokens, CurveRange& range, int depth)
{
    double value = 0.0;
    Vec3 d;
    return tokens.real(value) && direction(tokens, d) && GeomText::checkCurve(tokens, range, depth + 1) && range.smooth;
}

} // namespace

namespace GeomText {

std::string_view Tokens::next()
{
    std::size_t start = 0;
    while (start < rest.size() && std::isspace(static_cast<unsigned char>(rest[start])))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end])))
        ++end;
    const std::string_view token = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return token;
}

bool Tokens::real(double& value)
{
    const std::string_view token = next();
    if (token.empty())
        return false;
    const char* begin = token.data();
    const char* end = begin + token.size();
    if (*begin == '+')
        ++begin; // the kernel's reader takes a leading plus; from_chars does not
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) && std::abs(value) <= kMaxMagnitude;
}

bool Tokens::integer(int& value, int low, int high)
{
    const std::string_view token = next();
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    return !token.empty() && result.ec == std::errc() && result.ptr == token.data() + token.size() && value >= low
        && value <= high;
}

bool Tokens::atEnd()
{
    return next().empty();
}

bool checkCurve(Tokens& tokens, CurveRange& range, int depth)
{
    int type = 0;
    if (depth > kMaxNesting || !tokens.integer(type, 1, 9))
        return false;
    const double infinite = Precision::Infinite();
    double r1 = 0.0, r2 = 0.0;
    Vec3 p, d;
    switch (type) {
    case 1: // line: location, direction
        range = {-infinite, infinite, false, false, true};
        return point(tokens, p) && direction(tokens, d);
    case 2: // circle: frame, radius
        range = {0.0, 2.0 * kPi, true, true, true};
        return frame(tokens) && nonNegative(tokens, r1);
    case 3: // ellipse: frame, major and minor radius
        range = {0.0, 2.0 * kPi, true, true, true};
        return frame(tokens) && nonNegative(tokens, r1) && nonNegative(tokens, r2) && r2 <= r1;
    case 4: // parabola: frame, focal length
        range = {-infinite, infinite, false, false, true};
        return frame(tokens) && nonNegative(tokens, r1);
    case 5: // hyperbola: frame, major and minor radius
        range = {-infinite, infinite, false, false, true};
        return frame(tokens) && nonNegative(tokens, r1) && nonNegative(tokens, r2);
    case 6:
        return bezier(tokens, range);
    case 7:
        return bspline(tokens, range);
    case 8:
        return trimmed(tokens, range, depth);
    default:
        return offset(tokens, range, depth);
    }
}

opencascade::handle<Geom_Curve> readCurve(const std::string& text)
{
    opencascade::handle<Geom_Curve> curve;
    Tokens tokens(text);
    CurveRange range;
    if (text.empty() || !checkCurve(tokens, range) || !tokens.atEnd())
        return curve;
    try {
        std::istringstream in(text);
        GeomTools::Read(curve, in);
    } catch (const Standard_Failure&) {
        curve.Nullify();
    }
    return curve;
}

} // namespace GeomText
