// Seam section geometry: probe circles around a seam curve, their sections
// with the faces of the display shape, the weld-vector pair among the section
// points and the concavity tests built on it.
#include <BRepAlgo.hxx>
#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <iostream>

#include "bravix/BVH_Ray.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/gpHandle.h"
#include "shapes/ShapeTexts.h"
#include "shapes/TViewShape.h"

namespace {

constexpr double kProbeRadius = 5.0;
// Section-point pairs enclosing 171 degrees or more, or less than 22.5, are
// no corner.
constexpr double kMaxPairAngle = 2.9845130209103035;
constexpr double kMinPairAngle = M_PI / 8.0;
// A pair within 5 degrees of a right angle is taken at once.
constexpr double kRightAngleWindow = 0.08726646259971647;
// Reach of the free-space ray along the bisector.
constexpr double kRayReach = 100.0;
// Search edges whose face normal lies within 9 degrees of the opposite of a
// search direction are refused.
constexpr double kNormalWindow = 0.15707963267948966;

// A curve that can be probed: non-null, with finite end parameters.
bool hasFiniteRange(const opencascade::handle<Geom_Curve>& curve)
{
    if (curve.IsNull())
        return false;
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    return !Precision::IsInfinite(first) && !Precision::IsInfinite(last) && std::isfinite(last - first);
}

// Vertex points of a built section, or nothing (with the message) when the
// section failed or its result is not a valid shape.
std::vector<gp_Pnt> sectionPoints(BRepAlgoAPI_Section& section)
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
    for (TopExp_Explorer it(section.Shape(), TopAbs_VERTEX); it.More(); it.Next())
        points.push_back(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
    return points;
}

// The faces of a display shape with their bounding boxes, so that a probe
// sections only the faces its circle can reach. Faces whose box misses the
// circle's box cannot meet the circle, so the results are those of
// sectioning every face.
class ProbeFaces {
public:
    explicit ProbeFaces(TViewShape& shape)
    {
        TViewShape::ShapeMap map;
        shape.getAllFace(map);
        faces.reserve(map.Extent());
        boxes.reserve(map.Extent());
        for (int i = 1; i <= map.Extent(); ++i) {
            faces.push_back(map(i));
            Bnd_Box box;
            BRepBndLib::Add(map(i), box, false);
            boxes.push_back(box);
        }
    }

    // Calls f(face) for every face met by the circle, in face order.
    template <class F>
    void forEachMet(const TopoDS_Edge& circle, F&& f) const
    {
        Bnd_Box reach;
        BRepBndLib::Add(circle, reach, false);
        reach.Enlarge(Precision::Confusion());
        for (std::size_t k = 0; k < faces.size(); ++k) {
            if (boxes[k].IsOut(reach))
                continue;
            if (!TViewShape::GetCircleAndOneFaceSection(circle, faces[k]).empty())
                f(faces[k]);
        }
    }

private:
    std::vector<TopoDS_Shape> faces;
    std::vector<Bnd_Box> boxes;
};

gp_Vec faceNormal(const TopoDS_Shape& face)
{
    const gp_Trsf frame = gpHandle::CalculateFaceNormalTrsf(face);
    return gp_Vec(frame.Value(1, 3), frame.Value(2, 3), frame.Value(3, 3));
}

double middleParameter(const opencascade::handle<Geom_Curve>& curve)
{
    return 0.5 * (curve->FirstParameter() + curve->LastParameter());
}

} // namespace

std::vector<gp_Pnt> TViewShape::GetCircleAndOneFaceSection(const TopoDS_Shape& circle, TopoDS_Shape face)
{
    BRepAlgoAPI_Section section(face, circle, false);
    section.Build();
    return sectionPoints(section);
}

std::vector<gp_Pnt> TViewShape::GetCircleAndFaceSection(
    const TopoDS_Shape& circle, const std::vector<TopoDS_Shape>& faces, std::vector<int>& faceIndices)
{
    faceIndices.clear();
    std::vector<gp_Pnt> points;
    BRepAlgoAPI_Section section;
    TopTools_ListOfShape tools;
    tools.Append(circle);
    section.SetTools(tools);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        TopTools_ListOfShape arguments;
        arguments.Append(faces[k]);
        section.SetArguments(arguments);
        section.Build();
        for (const gp_Pnt& point : sectionPoints(section)) {
            points.push_back(point);
            faceIndices.push_back(static_cast<int>(k));
        }
    }
    return points;
}

std::vector<TopoDS_Shape> TViewShape::GetAdjacentFace(opencascade::handle<Geom_Curve> curve)
{
    std::vector<TopoDS_Shape> adjacent;
    if (!hasFiniteRange(curve))
        return adjacent;
    const ProbeFaces faces(*this);
    const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(curve, middleParameter(curve), kProbeRadius);
    faces.forEachMet(circle, [&adjacent](const TopoDS_Shape& face) { adjacent.push_back(face); });
    return adjacent;
}

std::vector<TopoDS_Shape> TViewShape::GetAllAdjacentFace(const opencascade::handle<Geom_Curve>& curve, double step)
{
    std::vector<TopoDS_Shape> adjacent;
    if (step <= 1e-5 || step > 0.5 || !hasFiniteRange(curve))
        return adjacent;
    const ProbeFaces faces(*this);
    const double range = curve->LastParameter() - curve->FirstParameter();
    TopTools_IndexedMapOfShape found;
    for (double u = curve->FirstParameter(); u < curve->LastParameter();) {
        const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(curve, u, kProbeRadius);
        faces.forEachMet(circle, [&found](const TopoDS_Shape& face) { found.Add(face); });
        const double next = u + step * range;
        if (!(next > u))
            break; // parameters too large for the step to move them on
        u = next;
    }
    for (int i = 1; i <= found.Extent(); ++i)
        adjacent.push_back(found(i));
    return adjacent;
}

BRepExtrema_TriangleSet& TViewShape::builtTriangles()
{
    if (triangleSet.Size() > 0)
        return triangleSet;
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : getShapes(true))
        builder.Add(compound, shape);
    triangleSet = BVH_Ray(compound).TriangleSet();
    triangleSet.BVH();
    return triangleSet;
}

void TViewShape::Triangle(BRepExtrema_TriangleSet& triangles)
{
    triangles = builtTriangles();
}

bool TViewShape::GetWeldVectorFromSectionPoints(
    const gp_Pnt& point, const std::vector<gp_Pnt>& points, int& first, int& second)
{
    // The cached set and its tree serve every query; the ray test reads them
    // in place.
    BRepExtrema_TriangleSet& triangles = builtTriangles();
    if (triangles.Size() == 0)
        return false;
    std::size_t chosenFirst = 0, chosenSecond = 0;
    double bestAngle = M_PI;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const gp_Vec vi(point, points[i]);
        for (std::size_t j = i + 1; j < points.size(); ++j) {
            const gp_Vec vj(point, points[j]);
            const double angle = vi.Angle(vj);
            if (angle >= kMaxPairAngle || angle < kMinPairAngle)
                continue;
            const gp_Dir bisector(vi + vj);
            const gp_Lin ray(point.Translated(gp_Vec(bisector)), bisector);
            if (BVH_Ray::RayMeets(triangles, kRayReach, ray))
                continue;
            if (std::abs(angle - M_PI / 2.0) < kRightAngleWindow) {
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
    if (chosenFirst == chosenSecond) {
        first = second = 0;
        return false;
    }
    first = static_cast<int>(chosenFirst);
    second = static_cast<int>(chosenSecond);
    return true;
}

std::vector<TopoDS_Shape> TViewShape::GetAdjacentValidFace(opencascade::handle<Geom_Curve> curve)
{
    const std::vector<TopoDS_Shape> faces = GetAdjacentFace(curve);
    if (faces.size() < 2)
        return {};
    const double middle = middleParameter(curve);
    const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(curve, middle, kProbeRadius);
    std::vector<int> faceIndices;
    const std::vector<gp_Pnt> points = GetCircleAndFaceSection(circle, faces, faceIndices);
    if (points.size() < 2)
        return {};
    int first = 0, second = 0;
    if (!GetWeldVectorFromSectionPoints(curve->Value(middle), points, first, second))
        return {};
    return {faces[faceIndices[first]], faces[faceIndices[second]]};
}

bool TViewShape::IsConcaveEdgeABS(opencascade::handle<Geom_Curve> curve, bool strict, std::vector<gp_Vec> directions)
{
    const std::vector<TopoDS_Shape> faces = GetAdjacentFace(curve);
    if (faces.size() < 2)
        return false;
    const double start = curve->FirstParameter();
    const double range = curve->LastParameter() - start;
    GeomAdaptor_Curve adaptor(curve, start, start + range);
    const double length = GCPnts_AbscissaPoint::Length(adaptor);
    if (strict && length < 40.0)
        return false;
    const bool checkNormals = strict && directions.size() == 2;
    // Samples halve their way from the middle toward the point 5 from the start.
    const double sampleEnd = start + 5.0 * range / length;
    int withPair = 0;
    for (double u = start + range / 2.0; u > sampleEnd; u = start + (u - start) / 2.0) {
        const TopoDS_Edge circle = ShapeHandle::makeProbeCircle(curve, u, kProbeRadius);
        std::vector<int> faceIndices;
        const std::vector<gp_Pnt> points = GetCircleAndFaceSection(circle, faces, faceIndices);
        if (points.size() < 2)
            return false;
        int first = 0, second = 0;
        if (!GetWeldVectorFromSectionPoints(curve->Value(u), points, first, second))
            continue;
        if (checkNormals) {
            const gp_Vec normalA = faceNormal(faces[faceIndices[first]]);
            const gp_Vec normalB = faceNormal(faces[faceIndices[second]]);
            for (const gp_Vec& direction : directions) {
                if (M_PI - normalA.Angle(direction) <= kNormalWindow
                    || M_PI - normalB.Angle(direction) <= kNormalWindow)
                    return false;
            }
        }
        if (++withPair == 2)
            return true;
    }
    return false;
}

bool TViewShape::IsConcaveEdge(opencascade::handle<Geom_Curve> curve)
{
    return !GetAdjacentValidFace(curve).empty();
}

bool TViewShape::IsValidSerchEdge(opencascade::handle<Geom_Curve> curve, std::vector<gp_Vec> directions)
{
    return IsConcaveEdgeABS(curve, true, directions);
}
