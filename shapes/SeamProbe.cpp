/*
 * Cuts a small circle, set at a point of a curve, with the faces around it, and chooses two of the
 * crossing points as a pair of directions. FaceReach computes the boxes of faces and holes once;
 * each probe then uses them to leave out whatever its circle cannot touch before the costly
 * sections run. Crossing points travel with a parallel list of face indices, and what those
 * indices refer to changes from function to function. The comparisons of shapes and meshes tell
 * whether a list of faces still matches an earlier one.
 */
#include "shapes/SeamProbe.h"

#include <BRepAlgo.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRep_TFace.hxx>
#include <BRep_Tool.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <iostream>

#include "bravix/BVH_Ray.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/ShapeHandleSeams.h"
#include "shapes/ShapeTexts.h"

namespace korvel::SeamProbe {

namespace {

// Vertex points of a built section, or nothing (with the message) when the
// section failed or its result is not a valid shape.
std::vector<gp_Pnt> builtPoints(BRepAlgoAPI_Section& section)
{
    std::vector<gp_Pnt> points;
    if (section.HasErrors()) {
        std::cout << korvel::ShapeTexts::SectionFailed << std::endl;
        return points;
    }
    if (!BRepAlgo::IsValid(section.Shape())) {
        std::cout << korvel::ShapeTexts::NoSection << std::endl;
        return points;
    }
    // The explorer goes edge by edge, so a vertex shared by two section edges is returned twice.
    for (TopExp_Explorer it(section.Shape(), TopAbs_VERTEX); it.More(); it.Next())
        points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
    return points;
}

// The translation that brings a probe's centre (the middle of its box) to
// the origin, and back.
class ProbeFrame {
public:
    explicit ProbeFrame(const TopoDS_Shape& probe)
    {
        Bnd_Box box;
        BRepBndLib::Add(probe, box, false);
        // With nothing to bound, both transformations stay the identity and the section is
        // computed in place.
        if (box.IsVoid())
            return;
        const gp_Pnt centre = box.CornerMin().XYZ() * 0.5 + box.CornerMax().XYZ() * 0.5;
        toLocal.SetTranslation(gp_Vec(centre.XYZ()).Reversed());
        toWorld.SetTranslation(gp_Vec(centre.XYZ()));
    }
    TopoDS_Shape local(const TopoDS_Shape& shape) const { return shape.Moved(TopLoc_Location(toLocal)); }
    gp_Pnt world(const gp_Pnt& point) const { return point.Transformed(toWorld); }

private:
    gp_Trsf toLocal;
    gp_Trsf toWorld;
};

Bnd_Box circleBox(const TopoDS_Edge& circle)
{
    Bnd_Box box;
    BRepBndLib::Add(circle, box, false);
    // The margin keeps a face or hole that just touches the circle from being ruled out by
    // rounding.
    box.Enlarge(Precision::Confusion());
    return box;
}

} // namespace

// All limits are exclusive: an angle or a length equal to its limit is refused.
bool isAvailableEdge(double dihedralDegrees, double length)
{
    return kAvailableMinDegrees < dihedralDegrees && dihedralDegrees < kAvailableMaxDegrees
        && length > kAvailableMinLength;
}

// The boxes and wires are filled in the order of the faces; one index k addresses all three lists,
// so they must change together.
FaceReach::FaceReach(std::vector<TopoDS_Shape> faces) : all(std::move(faces))
{
    boxes.reserve(all.size());
    wires.reserve(all.size());
    for (const TopoDS_Shape& face : all) {
        Bnd_Box box;
        BRepBndLib::Add(face, box, false);
        boxes.push_back(box);
        wires.push_back(wiresOf(face));
    }
}

// Null stands for a face without holes, or without a stored outer wire; faceWithin then hands out
// the whole face.
std::shared_ptr<const FaceReach::Wires> FaceReach::wiresOf(const TopoDS_Shape& face)
{
    ShapeHandle::FaceWires stored = ShapeHandle::wiresOf(TopoDS::Face(face));
    if (stored.outer.IsNull() || stored.holes.empty())
        return nullptr;
    auto wires = std::make_shared<Wires>();
    wires->outer = stored.outer;
    for (const TopoDS_Shape& hole : stored.holes) {
        // The box where the face holds the hole.
        Bnd_Box box;
        BRepBndLib::Add(hole.Moved(face.Location()), box, false);
        wires->holes.emplace_back(hole, box);
    }
    return wires;
}

TopoDS_Shape FaceReach::faceWithin(int k, const Bnd_Box& box) const
{
    const std::shared_ptr<const Wires>& faceWires = wires[k];
    if (!faceWires)
        return all[k];
    std::vector<TopoDS_Shape> kept {faceWires->outer};
    for (const auto& [hole, holeBox] : faceWires->holes) {
        if (!holeBox.IsOut(box))
            kept.push_back(hole);
    }
    // When every hole is near, the original face serves and no new one is built. With three holes,
    // all near, 4 wires are kept and 4 equals 3 + 1; with one near, 2 are kept and a reduced face
    // is made.
    if (kept.size() == faceWires->holes.size() + 1)
        return all[k];
    return ShapeHandle::faceOfWires(TopoDS::Face(all[k]), kept);
}

std::vector<int> FaceReach::near(const Bnd_Box& box) const
{
    std::vector<int> found;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (!boxes[k].IsOut(box))
            found.push_back(static_cast<int>(k));
    }
    return found;
}

// Boxes and wires are carried over, not computed again. Indices start afresh in the result: if
// faces 2 and 5 are near, they become 0 and 1.
FaceReach FaceReach::within(const Bnd_Box& box) const
{
    FaceReach kept;
    for (int k : near(box)) {
        kept.all.push_back(all[k]);
        kept.boxes.push_back(boxes[k]);
        kept.wires.push_back(wires[k]);
    }
    return kept;
}

std::vector<TopoDS_Shape> facesOf(const std::vector<TopoDS_Shape>& leaves)
{
    // The map drops a face met again at the same location, whatever its orientation, and keeps the
    // order of first meeting; its indices start at 1.
    TopTools_IndexedMapOfShape map;
    for (const TopoDS_Shape& leaf : leaves)
        TopExp::MapShapes(leaf, TopAbs_FACE, map);
    std::vector<TopoDS_Shape> faces;
    faces.reserve(map.Extent());
    for (int i = 1; i <= map.Extent(); ++i)
        faces.push_back(map(i));
    return faces;
}

bool sameShapes(const std::vector<TopoDS_Shape>& a, const std::vector<TopoDS_Shape>& b)
{
    // The sizes are compared first because std::equal reads as many elements of b as a has.
    // IsEqual also compares location and orientation, so a moved or reversed face counts as
    // different, as does another order.
    return a.size() == b.size()
        && std::equal(
            a.begin(), a.end(), b.begin(), [](const TopoDS_Shape& x, const TopoDS_Shape& y) { return x.IsEqual(y); });
}

namespace {

// The address of the triangulation serves as its identity: a face meshed anew into another object
// no longer matches. Null means no mesh, or a face not stored as a plain BRep_TFace.
const void* meshOf(const TopoDS_Shape& face)
{
    const opencascade::handle<TopoDS_TShape>& stored = face.TShape();
    if (stored.IsNull() || stored->DynamicType() != STANDARD_TYPE(BRep_TFace))
        return nullptr;
    return static_cast<const BRep_TFace*>(stored.get())->Triangulation().get();
}

} // namespace

std::vector<const void*> meshesOf(const std::vector<TopoDS_Shape>& faces)
{
    std::vector<const void*> meshes;
    meshes.reserve(faces.size());
    for (const TopoDS_Shape& face : faces)
        meshes.push_back(meshOf(face));
    return meshes;
}

bool sameMeshes(const std::vector<TopoDS_Shape>& faces, const std::vector<const void*>& meshes)
{
    return faces.size() == meshes.size()
        && std::equal(faces.begin(), faces.end(), meshes.begin(),
            [](const TopoDS_Shape& face, const void* mesh) { return meshOf(face) == mesh; });
}

Bnd_Box probedBox(const opencascade::handle<Geom_Curve>& curve)
{
    Bnd_Box box;
    BndLib_Add3dCurve::Add(
        GeomAdaptor_Curve(curve, curve->FirstParameter(), curve->LastParameter()), Precision::Confusion(), box);
    // Room for the circles about the curve's points, and for the kernel's
    // approximate boxes of curves it cannot bound exactly.
    box.Enlarge(kRadius + 1e-3 + 1e-6 * std::sqrt(box.SquareExtent()));
    return box;
}

TopoDS_Edge circleAt(const gp_Pnt& point, const gp_Vec& tangent)
{
    return ShapeHandle::makeProbeCircle(point, tangent, kRadius);
}

// With a single face every index would be 0, so the indices are dropped.
std::vector<gp_Pnt> sectionWithFace(const TopoDS_Shape& circle, const TopoDS_Shape& face)
{
    std::vector<int> faceIndices;
    return sectionWithFaces(circle, {face}, faceIndices);
}

std::vector<gp_Pnt> sectionWithFaces(
    const TopoDS_Shape& circle, const std::vector<TopoDS_Shape>& faces, std::vector<int>& faceIndices)
{
    faceIndices.clear();
    std::vector<gp_Pnt> points;
    // The kernel's intersections lose precision on slanted surfaces far from
    // the origin: each section is computed about the probe's own centre.
    const ProbeFrame frame(circle);
    BRepAlgoAPI_Section section;
    TopTools_ListOfShape tools;
    tools.Append(frame.local(circle));
    section.SetTools(tools);
    // Each face is cut in a build of its own, which is what ties a point to its face. A failed cut
    // adds no points and the loop goes on with the next face.
    for (std::size_t k = 0; k < faces.size(); ++k) {
        TopTools_ListOfShape arguments;
        arguments.Append(frame.local(faces[k]));
        section.SetArguments(arguments);
        section.Build();
        for (const gp_Pnt& point : builtPoints(section)) {
            points.push_back(frame.world(point));
            faceIndices.push_back(static_cast<int>(k));
        }
    }
    return points;
}

// The indices here refer to met.faces, not to the reach. If faces 1 and 4 are near and just face 4
// is crossed, at two points, met.faces holds face 4 alone and the indices are 0, 0. The face
// recorded is the whole one, even when the cut used a copy with fewer holes.
Crossings facesMet(const FaceReach& reach, const TopoDS_Edge& circle)
{
    Crossings met;
    const Bnd_Box box = circleBox(circle);
    for (int k : reach.near(box)) {
        const std::vector<gp_Pnt> points = sectionWithFace(circle, reach.faceWithin(k, box));
        if (points.empty())
            continue;
        met.points.insert(met.points.end(), points.begin(), points.end());
        met.faceIndices.insert(met.faceIndices.end(), points.size(), static_cast<int>(met.faces.size()));
        met.faces.push_back(reach.faces()[k]);
    }
    return met;
}

std::vector<gp_Pnt> sectionAt(
    const FaceReach& reach, const gp_Pnt& point, const gp_Vec& tangent, std::vector<int>& faceIndices)
{
    const TopoDS_Edge circle = circleAt(point, tangent);
    const Bnd_Box box = circleBox(circle);
    const std::vector<int> inReach = reach.near(box);
    std::vector<TopoDS_Shape> faces;
    faces.reserve(inReach.size());
    for (int k : inReach)
        faces.push_back(reach.faceWithin(k, box));
    std::vector<gp_Pnt> points = sectionWithFaces(circle, faces, faceIndices);
    // The indices so far count the faces in reach and are turned into indices of the reach itself:
    // with inReach {2, 5}, the list {0, 1, 1} becomes {2, 5, 5}.
    for (int& k : faceIndices)
        k = inReach[k];
    return points;
}

std::vector<gp_Pnt> sectionAt(
    const FaceReach& reach, const opencascade::handle<Geom_Curve>& curve, double u, std::vector<int>& faceIndices)
{
    gp_Pnt point;
    gp_Vec tangent;
    curve->D1(u, point, tangent);
    return sectionAt(reach, point, tangent, faceIndices);
}

// Tries every pair of points, seen from `point`, and prefers a nearly right angle, else the
// smallest allowed one whose bisector ray misses the triangles. No entry of `points` may coincide
// with `point`, since a zero vector has no angle. Without a usable pair, as with fewer than two
// points, both results are 0 and the answer is false.
bool weldVectorPair(
    BRepExtrema_TriangleSet& triangles, const gp_Pnt& point, const std::vector<gp_Pnt>& points, int& first, int& second)
{
    const double maxPair = radians(kMaxPairDegrees), minPair = radians(kMinPairDegrees);
    const double rightWindow = radians(kRightAngleWindowDegrees);
    std::size_t chosenFirst = 0, chosenSecond = 0;
    double bestAngle = M_PI;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const gp_Vec vi(point, points[i]);
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const gp_Vec vj(point, points[j]);
            const double angle = vi.Angle(vj);
            if (angle >= maxPair || angle < minPair)
                continue;
            const gp_Dir bisector(vi + vj);
            // The ray starts one unit out from the point, not at it. The sum of the vectors halves
            // the angle just when both have the same length, as for points of a circle about
            // `point`.
            const gp_Lin ray(point.Translated(gp_Vec(bisector)), bisector);
            if (BVH_Ray::RayMeets(triangles, kRayReach, ray))
                continue;
            // A nearly right angle wins even over a narrower pair already held. The break ends the
            // search for this i alone; a later i can still replace the choice with another nearly
            // right angle or a narrower pair.
            if (std::abs(angle - M_PI / 2.0) < rightWindow) {
                bestAngle = angle;
                chosenFirst = i;
                chosenSecond = j;
                break;
            }
            if (angle < bestAngle) {
                bestAngle = angle;
                chosenFirst = i;
                chosenSecond = j;
            }
        }
    }
    // A chosen pair has j above i, so equal indices mean that nothing was chosen.
    if (chosenFirst == chosenSecond) {
        first = second = 0;
        return false;
    }
    first = static_cast<int>(chosenFirst);
    second = static_cast<int>(chosenSecond);
    return true;
}

} // namespace korvel::SeamProbe
