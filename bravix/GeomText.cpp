/*
 * Checks curve and surface records field by field against the limits the kernel needs, and builds
 * a curve only from text that passed. Each check pulls fields in record order from a Fields
 * source, so one grammar serves text and binary input. A leading type number selects the branch;
 * trimmed, offset and swept types call back into the curve or surface check with a greater depth.
 * Curve checks also hand up a CurveRange, which an enclosing trim or offset uses to judge its
 * basis. A failed check can leave the source partly consumed, so reading cannot resume from there.
 */
#include "bravix/GeomText.h"

#include <GeomTools.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <Standard_Real.hxx>
#include <gp.hxx>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

namespace {

using GeomText::CurveRange;
using GeomText::Fields;
using GeomText::kMaxCount;

constexpr double kPi = 3.14159265358979323846;
// A direction must be clearly non-zero, and the two axes of a frame clearly
// apart: the kernel throws on either.
constexpr double kMinNorm = 1e-12;
constexpr double kMinSine = 1e-9;

struct Vec {
    double x = 0.0, y = 0.0, z = 0.0;
};

double norm(const Vec& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A point or vector of dim (2 or 3) coordinates.
bool coords(Fields& f, int dim, Vec& v)
{
    return f.real(v.x) && f.real(v.y) && (dim == 2 || f.real(v.z));
}

bool direction(Fields& f, int dim, Vec& d)
{
    return coords(f, dim, d) && norm(d) > kMinNorm;
}

// Two directions that span a plane (an axis and the X direction of a frame).
bool apart(const Vec& a, const Vec& b, int dim)
{
    // The length of the cross product is the sine of the angle times both lengths, so the test
    // depends on the angle alone. For (2, 0) and (0, 3) it is 6 against 1e-9 * 6; parallel vectors
    // give 0 and fail. In 2D just the z component exists.
    const Vec c = dim == 2 ? Vec {0.0, 0.0, a.x * b.y - a.y * b.x}
                           : Vec {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return norm(c) > kMinSine * norm(a) * norm(b);
}

// A frame: location, then (in 3D) the main axis, then X and Y directions.
bool frame(Fields& f, int dim)
{
    Vec p, a, x, y;
    if (!coords(f, dim, p))
        return false;
    if (dim == 3 && !direction(f, 3, a))
        return false;
    if (!direction(f, dim, x) || !direction(f, dim, y))
        return false;
    // In 3D the main axis and X must span a plane; Y is read to keep the position in the record
    // but needs only a clear length.
    return dim == 3 ? apart(a, x, 3) : apart(x, y, 2);
}

bool nonNegative(Fields& f, double& value)
{
    return f.real(value) && value >= 0.0;
}

// count poles of dim coordinates (with weights when rational), checked
// against what the input holds before anything is read.
bool poles(Fields& f, long count, int dim, bool rational)
{
    const long per = dim + (rational ? 1 : 0);
    // The upper bound on count comes before the product, which is then at most 2^24 * 4 and fits a
    // 32-bit long. Four rational 3D poles need 16 fields, so an input with room for 15 is refused
    // before the loop starts.
    if (count <= 0 || count > kMaxCount || static_cast<std::size_t>(count * per) > f.capacity())
        return false;
    for (long i = 0; i < count; ++i) {
        Vec p;
        if (!coords(f, dim, p))
            return false;
        double weight = 1.0;
        if (rational && !(f.real(weight) && weight > gp::Resolution()))
            return false;
    }
    return true;
}

// The number of poles the kernel derives from degree and multiplicities; 0
// when the multiplicities are not allowed.
long polesOfKnots(int degree, bool periodic, const std::vector<int>& mults)
{
    const int first = mults.front();
    const int last = mults.back();
    long sigma = 0;
    if (periodic) {
        if (first > degree || last > degree || first != last)
            return 0;
        // The last knot of a periodic curve is the first one again, so its multiplicity counts
        // once: degree 3 with multiplicities 1, 1, 1, 1 gives 1 + 1 + 1 = 3 poles.
        sigma = first;
    } else {
        if (first > degree + 1 || last > degree + 1)
            return 0;
        // An open curve has as many poles as the multiplicities add up to, less degree + 1: degree
        // 3 with 4, 1, 4 starts at 4 + 4 - 4 = 4, and the inner knot makes it 5.
        sigma = first + last - (degree + 1);
    }
    for (std::size_t i = 1; i + 1 < mults.size(); ++i) {
        if (mults[i] > degree)
            return 0;
        sigma += mults[i];
    }
    return sigma;
}

// A knot vector of nbKnots (knot, multiplicity) pairs for nbPoles poles:
// increasing knots and multiplicities that give that many poles.
bool knots(Fields& f, int nbKnots, int degree, bool periodic, int nbPoles, CurveRange& range)
{
    // Each knot takes two fields, so this bounds the two vectors by the input's size before they
    // are allocated.
    if (static_cast<std::size_t>(nbKnots) * 2 > f.capacity())
        return false;
    std::vector<double> k(static_cast<std::size_t>(nbKnots));
    std::vector<int> m(static_cast<std::size_t>(nbKnots));
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!f.real(k[i]) || !f.count(m[i], 1, degree + 1))
            return false;
        if (i > 0 && !(k[i] - k[i - 1] > Epsilon(std::abs(k[i - 1]))))
            return false;
    }
    if (polesOfKnots(degree, periodic, m) != nbPoles)
        return false;
    // C1 where no inner knot (nor, on a closed curve, the seam knot) is as
    // multiple as the degree.
    bool smooth = !periodic || m.front() < degree;
    for (std::size_t i = 1; i + 1 < m.size(); ++i)
        smooth = smooth && m[i] < degree;
    range = {k.front(), k.back(), periodic, true, smooth};
    return true;
}

int maxDegree()
{
    return Geom_BSplineCurve::MaxDegree();
}

bool bezier(Fields& f, int dim, CurveRange& range)
{
    int rational = 0, degree = 0;
    if (!f.flag(rational) || !f.degree(degree, 1, maxDegree()))
        return false;
    range = {0.0, 1.0, false, true, true};
    return poles(f, degree + 1, dim, rational == 1);
}

bool bspline(Fields& f, int dim, CurveRange& range)
{
    int rational = 0, periodic = 0, degree = 0, nbPoles = 0, nbKnots = 0;
    return f.flag(rational) && f.flag(periodic) && f.degree(degree, 1, maxDegree()) && f.count(nbPoles, 2, kMaxCount)
        && f.count(nbKnots, 2, kMaxCount) && poles(f, nbPoles, dim, rational == 1)
        && knots(f, nbKnots, degree, periodic == 1, nbPoles, range);
}

bool checkAny(Fields& f, int dim, CurveRange& range, int depth);

bool trimmed(Fields& f, int dim, CurveRange& range, int depth)
{
    double u1 = 0.0, u2 = 0.0;
    CurveRange basis;
    if (!f.real(u1) || !f.real(u2) || !checkAny(f, dim, basis, depth + 1))
        return false;
    if (!(std::abs(u2 - u1) > Precision::PConfusion()))
        return false;
    // A periodic basis takes parameters beyond one turn and an unbounded one has no ends, so just
    // the other bases limit u1 and u2. Over a Bezier basis, 0.2 and 0.8 pass and 1.5 fails.
    if (!basis.periodic && basis.bounded) {
        const double tol = Precision::PConfusion();
        for (const double u : {u1, u2}) {
            if (!(u >= basis.first - tol && u <= basis.last + tol))
                return false;
        }
    }
    // Bounds may come in either order, so 5 and 1 give the range 1 to 5. A trimmed piece counts as
    // not periodic even over a circle, so a further trim must stay inside it.
    range = {std::min(u1, u2), std::max(u1, u2), false, true, basis.smooth};
    return true;
}

bool offset(Fields& f, int dim, CurveRange& range, int depth)
{
    double value = 0.0;
    Vec d;
    // The offset keeps the range its basis wrote, including smooth, so an outer offset or trim
    // sees the basis's values. The 2D form has no direction field.
    return f.real(value) && (dim == 2 || direction(f, 3, d)) && checkAny(f, dim, range, depth + 1) && range.smooth;
}

bool checkAny(Fields& f, int dim, CurveRange& range, int depth)
{
    int type = 0;
    // The depth test comes first, so recursion ends even when the input goes on nesting. The
    // outermost record has depth 0 by default, and with a limit of 8 a record at depth 9 is
    // refused.
    if (depth > GeomText::kMaxNesting || !f.type(type, 1, 9))
        return false;
    const double infinite = Precision::Infinite();
    double r1 = 0.0, r2 = 0.0;
    Vec p, d;
    switch (type) {
    case 1: // line: location, direction
        range = {-infinite, infinite, false, false, true};
        return coords(f, dim, p) && direction(f, dim, d);
    case 2: // circle: frame, radius
        range = {0.0, 2.0 * kPi, true, true, true};
        return frame(f, dim) && nonNegative(f, r1);
    case 3: // ellipse: frame, major and minor radius
        range = {0.0, 2.0 * kPi, true, true, true};
        return frame(f, dim) && nonNegative(f, r1) && nonNegative(f, r2) && r2 <= r1;
    case 4: // parabola: frame, focal length
        range = {-infinite, infinite, false, false, true};
        return frame(f, dim) && nonNegative(f, r1);
    case 5: // hyperbola: frame, major and minor radius
        range = {-infinite, infinite, false, false, true};
        return frame(f, dim) && nonNegative(f, r1) && nonNegative(f, r2);
    case 6:
        return bezier(f, dim, range);
    case 7:
        return bspline(f, dim, range);
    case 8:
        return trimmed(f, dim, range, depth);
    default:
        return offset(f, dim, range, depth);
    }
}

bool bezierSurface(Fields& f)
{
    int uRational = 0, vRational = 0, uDegree = 0, vDegree = 0;
    // A surface has one weight per pole as soon as either direction is rational. Degrees 3 and 2
    // need (3 + 1) * (2 + 1) = 12 poles.
    return f.flag(uRational) && f.flag(vRational) && f.degree(uDegree, 1, maxDegree())
        && f.degree(vDegree, 1, maxDegree())
        && poles(f, static_cast<long>(uDegree + 1) * (vDegree + 1), 3, uRational == 1 || vRational == 1);
}

bool bsplineSurface(Fields& f)
{
    int uRational = 0, vRational = 0, uPeriodic = 0, vPeriodic = 0, uDegree = 0, vDegree = 0;
    int nbU = 0, nbV = 0, nbUKnots = 0, nbVKnots = 0;
    if (!f.flag(uRational) || !f.flag(vRational) || !f.flag(uPeriodic) || !f.flag(vPeriodic)
        || !f.degree(uDegree, 1, maxDegree()) || !f.degree(vDegree, 1, maxDegree()) || !f.count(nbU, 2, kMaxCount)
        || !f.count(nbV, 2, kMaxCount) || !f.count(nbUKnots, 2, kMaxCount) || !f.count(nbVKnots, 2, kMaxCount))
        return false;
    CurveRange u, v;
    return poles(f, static_cast<long>(nbU) * nbV, 3, uRational == 1 || vRational == 1)
        && knots(f, nbUKnots, uDegree, uPeriodic == 1, nbU, u) && knots(f, nbVKnots, vDegree, vPeriodic == 1, nbV, v);
}

// The number that is the whole of token.
template <class Number>
bool whole(std::string_view token, Number& value)
{
    const char* end = token.data() + token.size();
    // from_chars ignores the locale and stops at the first character it cannot use; for "12x" that
    // leaves ptr before end, and the token is refused.
    const auto result = std::from_chars(token.data(), end, value);
    return !token.empty() && result.ec == std::errc() && result.ptr == end;
}

// The little-endian integer of the first width (at most 8) bytes of rest,
// which it moves past.
std::uint64_t littleEndian(std::string_view& rest, std::size_t width)
{
    std::uint64_t bits = 0;
    // The first byte is the lowest: 01 02 gives 1 + 2 * 256 = 513. The caller must have checked
    // that width bytes remain.
    for (std::size_t i = 0; i < width; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(rest[i])) << (8 * i);
    rest.remove_prefix(width);
    return bits;
}

} // namespace

namespace GeomText {

std::string_view TextFields::next()
{
    // The token is a view into the caller's text, which must outlive this object. An empty result
    // means the input is used up.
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

bool TextFields::real(double& value)
{
    // Numbers as the kernel writes them: no leading plus (which its readers
    // take in some places and not in others).
    return whole(next(), value) && std::isfinite(value) && std::abs(value) <= kMaxMagnitude;
}

bool TextFields::count(int& value, int low, int high)
{
    return whole(next(), value) && value >= low && value <= high;
}

bool TextFields::skipTo(std::string_view expected)
{
    for (std::string_view token = next(); !token.empty(); token = next()) {
        if (token == expected)
            return true;
    }
    return false;
}

bool BinaryFields::real(double& value)
{
    if (rest.size() < sizeof(double))
        return false;
    // Building the integer from bytes and copying its bits gives the same number on a host of
    // either byte order.
    const std::uint64_t bits = littleEndian(rest, sizeof(double));
    std::memcpy(&value, &bits, sizeof(double));
    return std::isfinite(value) && std::abs(value) <= kMaxMagnitude;
}

bool BinaryFields::shortReal()
{
    if (rest.size() < sizeof(float))
        return false;
    const auto bits = static_cast<std::uint32_t>(littleEndian(rest, sizeof(float)));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(float));
    return std::isfinite(value);
}

bool BinaryFields::integer(std::size_t width, int& value, int low, int high)
{
    if (rest.size() < width)
        return false;
    const std::uint64_t bits = littleEndian(rest, width);
    // Just the 4-byte width is signed: FF FF FF FF is -1, while a single byte FF is 255. Widening
    // to long long lets the range test run before the cast to int.
    const long long number = width == 4
        ? static_cast<long long>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)))
        : static_cast<long long>(bits);
    if (number < low || number > high)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool BinaryFields::literal(std::string_view bytes)
{
    if (rest.substr(0, bytes.size()) != bytes)
        return false;
    rest.remove_prefix(bytes.size());
    return true;
}

bool BinaryFields::header(std::string_view keyword, int& n)
{
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front())))
        rest.remove_prefix(1);
    if (!literal(keyword) || !literal(" "))
        return false;
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
        ++digits;
    const auto result = std::from_chars(rest.data(), rest.data() + digits, n);
    if (digits == 0 || result.ec != std::errc())
        return false;
    rest.remove_prefix(digits);
    // Each of the n announced items takes at least one byte, so a count above the remaining size
    // cannot be true.
    return literal("\n") && n >= 0 && static_cast<std::size_t>(n) <= rest.size();
}

bool checkCurve(Fields& fields, CurveRange& range, int depth)
{
    return checkAny(fields, 3, range, depth);
}

bool checkCurve2d(Fields& fields, CurveRange& range, int depth)
{
    return checkAny(fields, 2, range, depth);
}

bool checkSurface(Fields& f, int depth)
{
    int type = 0;
    // Surfaces and their basis curves share one depth count, since the sweeps pass depth + 1 to
    // checkCurve.
    if (depth > kMaxNesting || !f.type(type, 1, 11))
        return false;
    double r1 = 0.0, r2 = 0.0, value = 0.0;
    Vec p, d;
    CurveRange range;
    switch (type) {
    case 1: // plane
        return frame(f, 3);
    case 2: // cylinder: radius
    case 4: // sphere: radius
        return frame(f, 3) && nonNegative(f, r1);
    case 3: // cone: radius, half angle
        // The half angle, in radians, may have either sign but must stay clear of 0 and of a right
        // angle, where the cone would become a cylinder or a plane.
        return frame(f, 3) && nonNegative(f, r1) && f.real(value) && std::abs(value) > 1e-9
            && std::abs(value) < kPi / 2.0 - 1e-9;
    case 5: // torus: major and minor radius
        return frame(f, 3) && nonNegative(f, r1) && nonNegative(f, r2);
    case 6: // extrusion: direction, basis curve
        return direction(f, 3, d) && checkCurve(f, range, depth + 1);
    case 7: // revolution: axis location and direction, basis curve
        return coords(f, 3, p) && direction(f, 3, d) && checkCurve(f, range, depth + 1);
    case 8:
        return bezierSurface(f);
    case 9:
        return bsplineSurface(f);
    case 10: { // rectangular trim: u1 u2 v1 v2, basis surface
        double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
        return f.real(u1) && f.real(u2) && f.real(v1) && f.real(v2) && std::abs(u2 - u1) > Precision::PConfusion()
            && std::abs(v2 - v1) > Precision::PConfusion() && checkSurface(f, depth + 1);
    }
    default: // offset: value, basis surface
        return f.real(value) && checkSurface(f, depth + 1);
    }
}

opencascade::handle<Geom_Curve> readCurve(const std::string& text)
{
    opencascade::handle<Geom_Curve> curve;
    TextFields fields(text);
    CurveRange range;
    // atEnd() refuses text with tokens after the curve. The check consumes its own view, so the
    // kernel reads the text again from the start through a stream.
    if (text.empty() || !checkCurve(fields, range) || !fields.atEnd())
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
