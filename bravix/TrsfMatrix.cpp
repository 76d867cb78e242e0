#include "bravix/TrsfMatrix.h"

#include <Standard_Failure.hxx>
#include <Standard_SStream.hxx>
#include <gp_Mat.hxx>

#include <cmath>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <vector>

namespace {

// Tolerance on M^T M = I for a matrix read as a rotation.
constexpr double kOrthonormalTol = 1e-6;

bool isOrthonormal(const gp_Mat& m)
{
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            double dot = 0.0;
            for (int k = 1; k <= 3; ++k)
                dot += m(k, i) * m(k, j);
            if (std::abs(dot - (i == j ? 1.0 : 0.0)) > kOrthonormalTol)
                return false;
        }
    }
    return true;
}

bool isIdentity(const gp_Mat& m)
{
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            if (m(i, j) != (i == j ? 1.0 : 0.0))
                return false;
        }
    }
    return true;
}

// A factor r with scale * r == value in floating point: the quotient or one
// of its nearest neighbours (the product rounds, so the quotient alone may
// miss by an ulp).
std::optional<double> exactFactor(double value, double scale)
{
    double up = value / scale;
    double down = up;
    for (int step = 0; step < 4; ++step) {
        if (scale * up == value)
            return up;
        if (scale * down == value)
            return down;
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
    }
    return std::nullopt;
}

// The rotation part m / scale, when every coefficient times scale gives back
// the written one exactly.
std::optional<gp_Mat> exactRotation(const gp_Mat& m, double scale)
{
    gp_Mat r;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const std::optional<double> factor = exactFactor(m(i, j), scale);
            if (!factor)
                return std::nullopt;
            r(i, j) = *factor;
        }
    }
    return r;
}

// Scales to try, most likely first: the written matrix is scale * R rounded,
// and the cube root of its determinant misses scale by an ulp or so (3 reads
// as 2.9999999999999996). A scale written by a person or made by products of
// such placements is short in decimal, so the root rounded to 15 digits
// comes first, then the root, the column lengths and their neighbours.
std::vector<double> scaleCandidates(const gp_Mat& m, double det)
{
    const double sign = det > 0.0 ? 1.0 : -1.0;
    const double root = std::cbrt(det);
    std::vector<double> base;
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(15) << root;
    base.push_back(std::stod(text.str()));
    base.push_back(root);
    for (int j = 1; j <= 3; ++j)
        base.push_back(sign * std::sqrt(m(1, j) * m(1, j) + m(2, j) * m(2, j) + m(3, j) * m(3, j)));
    std::vector<double> all;
    for (const double s : base) {
        all.push_back(s);
        all.push_back(std::nextafter(s, -HUGE_VAL));
        all.push_back(std::nextafter(s, HUGE_VAL));
    }
    return all;
}

// The kernel's own JSON reader takes the matrix, scale and form as they are,
// where gp_Trsf::SetValues would re-orthogonalise.
bool build(const gp_Mat& m, double scale, const gp_XYZ& loc, gp_Trsf& trsf)
{
    gp_TrsfForm form = gp_CompoundTrsf;
    const bool noTurn = isIdentity(m);
    const bool noMove = loc.X() == 0.0 && loc.Y() == 0.0 && loc.Z() == 0.0;
    if (noTurn && scale == 1.0)
        form = noMove ? gp_Identity : gp_Translation;
    else if (noTurn && scale == -1.0)
        form = gp_PntMirror;
    else if (noTurn)
        form = gp_Scale;
    else if (scale == 1.0)
        form = gp_Rotation;

    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::setprecision(17);
    text << "\"Location\": [" << loc.X() << ", " << loc.Y() << ", " << loc.Z() << "], \"Matrix\": [";
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j)
            text << m(i, j) << (i == 3 && j == 3 ? "" : ", ");
    }
    text << "], \"shape\": " << static_cast<int>(form) << ", \"scale\": " << scale;

    try {
        Standard_SStream stream;
        stream << text.str();
        gp_Trsf read;
        Standard_Integer position = 1;
        if (!read.InitFromJson(stream, position))
            return false;
        trsf = read;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace

namespace TrsfMatrix {

bool fromRows(const std::array<double, 12>& v, gp_Trsf& trsf)
{
    for (const double value : v) {
        if (!std::isfinite(value))
            return false;
    }
    const gp_Mat m(v[0], v[1], v[2], v[4], v[5], v[6], v[8], v[9], v[10]);
    const gp_XYZ loc(v[3], v[7], v[11]);
    const double det = m.Determinant();
    if (!std::isfinite(det) || std::abs(det) < 1e-12)
        return false;
    if (std::abs(std::abs(det) - 1.0) <= 1e-9) {
        // A rotation (or mirror) as written, every bit kept.
        const double scale = det > 0.0 ? 1.0 : -1.0;
        const gp_Mat r = scale == 1.0 ? m : m * -1.0;
        return isOrthonormal(r) && build(r, scale, loc, trsf);
    }
    const std::vector<double> scales = scaleCandidates(m, det);
    for (const double scale : scales) {
        const std::optional<gp_Mat> r = exactRotation(m, scale);
        if (r && isOrthonormal(*r))
            return build(*r, scale, loc, trsf);
    }
    // No scale gives every coefficient back exactly (a matrix not written
    // by this system): the nearest placement, with the short scale, which
    // its own coefficients then give back exactly, so that it settles after
    // one save.
    const double scale = scales.front();
    const gp_Mat r = m / scale;
    return isOrthonormal(r) && build(r, scale, loc, trsf);
}

} // namespace TrsfMatrix
