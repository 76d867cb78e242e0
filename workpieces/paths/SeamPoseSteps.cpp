/*
 * Small vector steps for posing a torch along a seam: building the tool frame, turning a direction
 * with the curve, aiming between two faces, and evening out a run of directions. They keep no
 * state, and carriedAlong is turnedWithSeam applied over short stretches.
 */
#include "workpieces/paths/SeamPoseSteps.h"

#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <gp_Trsf.hxx>

#include "bravix/gpHandle.h"

namespace workpieces::SeamPoseSteps {

gp_Pnt poseAngles(const gp_Vec& direction, const gp_Vec& tangent)
{
    const gp_Vec z = direction.Normalized();
    const gp_Vec travel = tangent.Normalized();
    // This double product removes from the tangent its part along Z: with z = (0, 0, 1) and travel
    // = (0.6, 0, 0.8) it gives (0.6, 0, 0), normalised to (1, 0, 0).
    const gp_Vec x = z.Crossed(travel.Crossed(z)).Normalized();
    const gp_Trsf frame = gpHandle::Ax2ToTrsf(gp_Ax2(gp::Origin(), gp_Dir(z), gp_Dir(x)));
    gp_Pnt position, euler;
    gpHandle::TrsfToEuler(frame, position, euler);
    return euler;
}

gp_Vec turnedWithSeam(const gp_Vec& d, const gp_Vec& from, const gp_Vec& to)
{
    const gp_Vec axis = from.Crossed(to);
    // The bound scales with both tangents, so their lengths do not matter, and a zero tangent also
    // returns here before gp_Dir could raise on a null axis.
    if (axis.Magnitude() <= 1e-12 * from.Magnitude() * to.Magnitude())
        return d;
    return d.Rotated(gp_Ax1(gp::Origin(), gp_Dir(axis)), from.Angle(to));
}

gp_Vec carriedAlong(const opencascade::handle<Geom_Curve>& curve, double from, double to, gp_Vec d)
{
    constexpr int steps = 32;
    gp_Pnt p;
    gp_Vec before;
    curve->D1(from, p, before);
    // Half a turn in one step would have opposite tangents and no axis; on a circle, 32 steps make
    // it about 5.6 degrees each.
    for (int k = 1; k <= steps; ++k) {
        gp_Vec after;
        curve->D1(from + (to - from) * k / steps, p, after);
        d = turnedWithSeam(d, before, after);
        before = after;
    }
    return d;
}

std::optional<gp_Vec> intoBothFaces(const gp_Vec& nA, const gp_Vec& nB)
{
    const gp_Vec sum = nA + nB;
    if (sum.Magnitude() <= 1e-6)
        return std::nullopt;
    return -sum.Normalized();
}

bool enoughDirections(std::size_t m, std::size_t n)
{
    return m > 0 && 2 * m >= n;
}

void smoothDirections(std::vector<gp_Vec>& dirs)
{
    if (dirs.size() < 2)
        return;
    std::vector<gp_Vec> changing, steady;
    // Each direction is sorted by its angle to the next, so the last is in neither list. For a, a,
    // b, b, b steady holds a, b, b and changing holds a; the middle is b, and all five become b. A
    // tie changes nothing.
    for (std::size_t i = 0; i + 1 < dirs.size(); ++i)
        (dirs[i].Angle(dirs[i + 1]) > 1e-4 ? changing : steady).push_back(dirs[i]);
    if (steady.size() <= changing.size())
        return;
    const gp_Vec middle = steady[steady.size() / 2];
    for (gp_Vec& d : dirs)
        d = middle;
}

} // namespace workpieces::SeamPoseSteps
