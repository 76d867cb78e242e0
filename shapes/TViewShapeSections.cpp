// Seam section geometry: probe circles around a seam curve, their sections
// with the faces of the display shape, the weld-vector pair among the section
// points and the concavity tests built on it.
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Precision.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>

#include "bravix/BVH_Ray.h"
#include "bravix/ShapeHandleCurves.h"
#include "bravix/gpHandle.h"
#include "shapes/SeamProbe.h"
#include "shapes/TViewShape.h"

using namespace korvel;

namespace {

// A curve that can be probed: non-null, with finite end parameters.
bool hasFiniteRange(const opencascade::handle<Geom_Curve>& curve)
{
    if (curve.IsNull())
        return false;
    const double first = curve->FirstParameter(), last = curve->LastParameter();
    return !Precision::IsInfinite(first) && !Precision::IsInfinite(last) && std::isfinite(last - first);
}

gp_Vec faceNormal(const TopoDS_Shape& face)
{
    const gp_Trsf frame = gpHandle::CalculateFaceNormalTrsf(face);
    return gp_Vec(frame.Value(1, 3), frame.Value(2, 3), frame.Value(3, 3));
}

double middleParameter(const opencascade::handle<Geom_Curve>& curve)
{
    return 0.5 * (curve->FirstParameter() + curve->LastParameter());
}

SeamProbe::Crossings crossingsAt(
    const SeamProbe::FaceReach& reach, const opencascade::handle<Geom_Curve>& curve, double u)
{
    return SeamProbe::facesMet(reach, ShapeHandle::makeProbeCircle(curve, u, SeamProbe::kRadius));
}

} // namespace

std::vector<gp_Pnt> TViewShape::GetCircleAndOneFaceSection(const TopoDS_Shape& circle, TopoDS_Shape face)
{
    return SeamProbe::sectionWithFace(circle, face);
}

std::vector<gp_Pnt> TViewShape::GetCircleAndFaceSection(
    const TopoDS_Shape& circle, const std::vector<TopoDS_Shape>& faces, std::vector<int>& faceIndices)
{
    return SeamProbe::sectionWithFaces(circle, faces, faceIndices);
}

std::vector<TopoDS_Shape> TViewShape::GetAdjacentFace(opencascade::handle<Geom_Curve> curve)
{
    if (!hasFiniteRange(curve))
        return {};
    return crossingsAt(probeFaces(), curve, middleParameter(curve)).faces;
}

std::vector<TopoDS_Shape> TViewShape::GetAllAdjacentFace(const opencascade::handle<Geom_Curve>& curve, double step)
{
    std::vector<TopoDS_Shape> adjacent;
    if (step <= 1e-5 || step > 0.5 || !hasFiniteRange(curve))
        return adjacent;
    const SeamProbe::FaceReach faces = probeFaces().within(SeamProbe::probedBox(curve));
    const double range = curve->LastParameter() - curve->FirstParameter();
    TopTools_IndexedMapOfShape found;
    for (double u = curve->FirstParameter(); u < curve->LastParameter();) {
        for (const TopoDS_Shape& face : crossingsAt(faces, curve, u).faces)
            found.Add(face);
        const double next = u + step * range;
        if (!(next > u))
            break; // parameters too large for the step to move them on
        u = next;
    }
    for (int i = 1; i <= found.Extent(); ++i)
        adjacent.push_back(found(i));
    return adjacent;
}

SeamProbe::ShapeCache& TViewShape::probeCache()
{
    if (!probeCacheData)
        probeCacheData = std::make_shared<SeamProbe::ShapeCache>();
    return *probeCacheData;
}

const SeamProbe::FaceReach& TViewShape::probeFaces()
{
    SeamProbe::ShapeCache& cache = probeCache();
    std::vector<TopoDS_Shape> leaves = getShapes(true);
    if (!cache.hasFaces || !SeamProbe::sameShapes(leaves, cache.faceLeaves)) {
        cache.faces = SeamProbe::FaceReach(SeamProbe::facesOf(leaves));
        cache.faceLeaves = std::move(leaves);
        cache.hasFaces = true;
    }
    return cache.faces;
}

BRepExtrema_TriangleSet& TViewShape::builtTriangles()
{
    SeamProbe::ShapeCache& cache = probeCache();
    if (triangleSet.Size() > 0 && !cache.trianglesToCheck)
        return triangleSet;
    cache.trianglesToCheck = false;
    // The kept faces are brought up to date with the leaves first.
    const std::vector<TopoDS_Shape>& faces = probeFaces().faces();
    if (triangleSet.Size() > 0 && SeamProbe::sameShapes(cache.faceLeaves, cache.triangleLeaves)
        && SeamProbe::sameMeshes(faces, cache.meshes))
        return triangleSet; // a rebuild would give the same triangles
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const TopoDS_Shape& shape : cache.faceLeaves)
        builder.Add(compound, shape);
    triangleSet = BVH_Ray(compound).TriangleSet();
    triangleSet.BVH();
    // Read after the build, which meshes the faces that had no mesh.
    cache.meshes = SeamProbe::meshesOf(faces);
    cache.triangleLeaves = cache.faceLeaves;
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
    return SeamProbe::weldVectorPair(triangles, point, points, first, second);
}

std::vector<TopoDS_Shape> TViewShape::GetAdjacentValidFace(opencascade::handle<Geom_Curve> curve)
{
    if (!hasFiniteRange(curve))
        return {};
    // The probe that finds the faces also gives their section points.
    const double middle = middleParameter(curve);
    const SeamProbe::Crossings met = crossingsAt(probeFaces(), curve, middle);
    if (met.faces.size() < 2 || met.points.size() < 2)
        return {};
    int first = 0, second = 0;
    if (!GetWeldVectorFromSectionPoints(curve->Value(middle), met.points, first, second))
        return {};
    return {met.faces[met.faceIndices[first]], met.faces[met.faceIndices[second]]};
}

bool TViewShape::IsConcaveEdgeABS(opencascade::handle<Geom_Curve> curve, bool strict, std::vector<gp_Vec> directions)
{
    if (!hasFiniteRange(curve))
        return false;
    const double start = curve->FirstParameter();
    const double range = curve->LastParameter() - start;
    GeomAdaptor_Curve adaptor(curve, start, start + range);
    const double length = GCPnts_AbscissaPoint::Length(adaptor);
    if (strict && length < 40.0)
        return false;
    // Samples halve their way from the middle toward the point 5 from the start.
    std::vector<double> samples;
    const double sampleEnd = start + 5.0 * range / length;
    for (double u = start + range / 2.0; u > sampleEnd; u = start + (u - start) / 2.0)
        samples.push_back(u);
    // Every way out but two samples with a pair answers false, so the test
    // stops probing once too few samples are left for two pairs.
    if (samples.size() < 2)
        return false;
    const double middle = middleParameter(curve);
    const SeamProbe::Crossings met = crossingsAt(probeFaces(), curve, middle);
    const std::vector<TopoDS_Shape>& faces = met.faces;
    if (faces.size() < 2)
        return false;
    const SeamProbe::FaceReach reach(faces);
    const bool checkNormals = strict && directions.size() == 2;
    const double normalWindow = SeamProbe::radians(SeamProbe::kNormalWindowDegrees);
    std::size_t withPair = 0;
    for (std::size_t k = 0; k < samples.size() && withPair + (samples.size() - k) >= 2; ++k) {
        const double u = samples[k];
        // The first sample is usually the probe that found the faces.
        std::vector<int> faceIndices = met.faceIndices;
        const std::vector<gp_Pnt> points
            = u == middle ? met.points : SeamProbe::sectionAt(reach, curve, u, faceIndices);
        if (points.size() < 2)
            return false;
        int first = 0, second = 0;
        if (!GetWeldVectorFromSectionPoints(curve->Value(u), points, first, second))
            continue;
        if (checkNormals) {
            const gp_Vec normalA = faceNormal(faces[faceIndices[first]]);
            const gp_Vec normalB = faceNormal(faces[faceIndices[second]]);
            for (const gp_Vec& direction : directions) {
                if (M_PI - normalA.Angle(direction) <= normalWindow || M_PI - normalB.Angle(direction) <= normalWindow)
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
