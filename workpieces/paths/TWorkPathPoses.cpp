// Pose generation along a seam: binding, trimming, generation from the faces
// at the seam, cutting and extending at the ends, and current placement.
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepExtrema_TriangleSet.hxx>
#include <Geom_Line.hxx>
#include <Standard_NullObject.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "bravix/BVH_Ray.h"
#include "bravix/ShapeHandleSeams.h"
#include "bravix/gpHandle.h"
#include "shapes/SeamProbe.h"
#include "workpieces/paths/SeamPoseSteps.h"
#include "workpieces/paths/TWorkPath.h"

using namespace workpieces;

namespace {

gp_Vec toolAxis(const gp_Trsf& frame)
{
    return gp_Vec(frame.VectorialPart().Column(3));
}

// The faces at a seam, with their point classifiers, each made on first use.
class SeamFaces {
public:
    explicit SeamFaces(std::vector<TopoDS_Shape> faces) : faces_(std::move(faces)), probes_(faces_.size()) { }

    std::size_t size() const { return faces_.size(); }
    TopoDS_Face face(std::size_t k) const { return TopoDS::Face(faces_[k]); }

    // The outward normal of face k where p lies on it; none off the face.
    std::optional<gp_Vec> normalAt(std::size_t k, const gp_Pnt& p)
    {
        if (!probes_[k])
            probes_[k] = ShapeHandle::faceExplorer(face(k));
        return ShapeHandle::normalOnFace(face(k), *probes_[k], p, korvel::SeamProbe::kOnFaceTolerance);
    }

private:
    std::vector<TopoDS_Shape> faces_;
    std::vector<std::unique_ptr<ShapeHandle::FaceProbe>> probes_;
};

// Whether the torch can come along d to the seam point P: the point a step
// back from P lies outside the material (a ray from it, away from P, meets
// no surface from behind first).
bool openBehind(BRepExtrema_TriangleSet& triangles, const gp_Pnt& P, const gp_Vec& d)
{
    const gp_Dir away(-d);
    const gp_Pnt behind = P.Translated(gp_Vec(away) * korvel::SeamProbe::kOpenSideStep);
    return !BVH_Ray::RayMeets(triangles, 0.0, gp_Lin(behind, away));
}

// Directions into both of the seam's own faces, each with its sample, and
// the two faces of the first.
struct FaceDirections {
    std::vector<gp_Vec> dirs;
    std::vector<std::size_t> samples;
    std::vector<TopoDS_Face> faces;
};

// At each sample, the direction into both faces of the first pair (in face
// order) of the model's faces that the sample lies on whose normals are not
// opposite and whose open side, a step back along the direction, lies
// outside the material: the two faces of the corner or edge, not a face that
// only touches another solid's face there, nor a corner that another part
// fills. A sample without such a pair gets no direction.
FaceDirections directionsIntoBothFaces(TViewShape& model, const opencascade::handle<Geom_Curve>& curve,
    const std::vector<std::pair<gp_Pnt, gp_Vec>>& samples)
{
    // Every face within reach of the seam: a seam face narrower than the
    // probe circle is one that no probe meets.
    SeamFaces faces(korvel::SeamProbe::FaceReach(korvel::SeamProbe::facesOf(model.getShapes(true)))
                        .within(korvel::SeamProbe::probedBox(curve))
                        .faces());
    BRepExtrema_TriangleSet triangles;
    model.Triangle(triangles);
    FaceDirections found;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const gp_Pnt& P = samples[i].first;
        std::vector<std::pair<std::size_t, gp_Vec>> onFaces;
        for (std::size_t k = 0; k < faces.size(); ++k) {
            if (const std::optional<gp_Vec> normal = faces.normalAt(k, P))
                onFaces.emplace_back(k, *normal);
        }
        const auto take = [&]() {
            for (std::size_t a = 0; a < onFaces.size(); ++a) {
                for (std::size_t b = a + 1; b < onFaces.size(); ++b) {
                    const std::optional<gp_Vec> d = SeamPoseSteps::intoBothFaces(onFaces[a].second, onFaces[b].second);
                    if (!d || !openBehind(triangles, P, *d))
                        continue;
                    found.dirs.push_back(*d);
                    found.samples.push_back(i);
                    if (found.faces.empty())
                        found.faces = {faces.face(onFaces[a].first), faces.face(onFaces[b].first)};
                    return;
                }
            }
        };
        take();
    }
    return found;
}

// Whether the reversed normals of the two section points' faces (pointing
// into the material) meet in front of both points: the points then lie on
// the two sides of an outer edge, not in a corner.
bool normalsMeetInFront(const gp_Pnt& pA, const gp_Vec& nA, const gp_Pnt& pB, const gp_Vec& nB)
{
    opencascade::handle<Geom_Line> lineA = new Geom_Line(pA, gp_Dir(nA));
    opencascade::handle<Geom_Line> lineB = new Geom_Line(pB, gp_Dir(nB));
    gp_Pnt meet;
    if (!gpHandle::CurveToCurve(lineA, lineB, meet))
        return false;
    const gp_Vec toA(pA, meet), toB(pB, meet);
    if (toA.Magnitude() < 1e-9 || toB.Magnitude() < 1e-9)
        return false;
    const double window = korvel::SeamProbe::radians(korvel::SeamProbe::kFrontDegrees);
    return toA.Angle(nA) < window && toB.Angle(nB) < window;
}

// The poses that continue the path from `from` along the unit vector u,
// `length` in all and at most `step` apart, each turned like `from`. A
// length that is not finite adds none.
std::vector<LocEuler> extension(const LocEuler& from, const gp_Vec& u, double length, double step)
{
    std::vector<LocEuler> poses;
    if (!std::isfinite(length))
        return poses;
    LocEuler next = from;
    for (double r = length; r > 0.0;) {
        const double t = std::min(r, step);
        next.loc.Translate(u * t);
        poses.push_back(next);
        r -= t;
    }
    return poses;
}

enum class PathEnd { Start, End };

// Fits one end of the non-empty pose list to that end's length d: for d > 0
// the end pose moves onto the seam point d inside that end (when it is more
// than 1e-4 away; its angles stay); for d < 0 poses continue the path by -d
// beyond that end, along the seam's tangent there (turned outward at the
// start), each turned like the end pose. A null tangent there raises the
// kernel's construction error ("gp_Vec::Normalized() - vector has zero
// norm" at the start, "gp_Vec::Normalize() - ..." at the end).
void fitEnd(std::vector<LocEuler>& list, const TGeoCurve& seam, PathEnd end, double d, double step)
{
    const opencascade::handle<Geom_Curve> curve = seam.getCurve();
    const bool atStart = end == PathEnd::Start;
    LocEuler& endPose = atStart ? list.front() : list.back();
    if (d > 0.0) {
        const gp_Pnt q = curve->Value(atStart ? seam.paramToStart(d) : seam.paramToEnd(d));
        if (q.Distance(endPose.loc) > 1e-4)
            endPose.loc = q;
        return;
    }
    if (!(d < 0.0))
        return;
    gp_Pnt p;
    gp_Vec outward;
    curve->D1(atStart ? curve->FirstParameter() : curve->LastParameter(), p, outward);
    if (atStart)
        outward = (-outward).Normalized();
    else
        outward.Normalize();
    const std::vector<LocEuler> added = extension(endPose, outward, -d, step);
    if (atStart)
        list.insert(list.begin(), added.rbegin(), added.rend());
    else
        list.insert(list.end(), added.begin(), added.end());
}

} // namespace

void TWorkPath::init(TGeoCurve curve, opencascade::handle<TViewShape> shape)
{
    if (shape.IsNull())
        throw Standard_NullObject("TWorkPath::init: no model");
    model = shape;
    weld_curve = curve.copy();
    newCurve = curve.copy();
    initPts.clear();
    initTrsf = model->LocalTransformation();
}

void TWorkPath::init(
    TGeoCurve curve, opencascade::handle<TViewShape> shape, std::vector<TopoDS_Face> faces, gp_Vec base)
{
    init(curve, shape);
    crossFaces = faces;
    baseVec = base;
}

void TWorkPath::setWorkLen(double toStart, double toEnd)
{
    distToStart = toStart;
    distToEnd = toEnd;
    if (!weld_curve.getCurve().IsNull())
        newCurve = trimmedCurve(0.001);
}

void TWorkPath::geneWorkPtsOrg()
{
    if (!initPts.empty() || weld_curve.getCurve().IsNull() || model.IsNull())
        return;
    if (!crossFaces.empty()) {
        geneWorkPtsOrgByFace();
        return;
    }
    const opencascade::handle<Geom_Curve> curve = weld_curve.getCurve();
    const std::vector<TopoDS_Shape> faces = model->GetAllAdjacentFace(curve, 0.1);
    if (faces.size() < 2)
        return;
    adjFaces.clear();
    for (const TopoDS_Shape& face : faces)
        adjFaces.push_back(TopoDS::Face(face));
    const std::vector<std::pair<gp_Pnt, gp_Vec>> samples
        = ShapeHandle::discreteCurves(curve, pointStep, curve->FirstParameter(), curve->LastParameter());
    const std::size_t n = samples.size();
    model->ClearTriangle();

    // dirs[i] was found at samples[dirSamples[i]].
    std::vector<gp_Vec> dirs;
    std::vector<std::size_t> dirSamples;
    const auto oneDirectionForAll = [&](const gp_Vec d) { // by value: d may be one of dirs
        dirs.assign(n, d);
        dirSamples.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            dirSamples[i] = i;
    };
    if (gpHandle::IsLine(curve)) {
        // One direction serves the whole straight seam: the middle sample,
        // then the quarter, the eighth, ... toward the start.
        for (std::size_t k = n / 2; k >= 1 && dirs.empty(); k /= 2)
            checkWireSection(faces, {samples[k]}, dirs, dirSamples);
        if (dirs.empty())
            return;
        oneDirectionForAll(dirs.front());
    } else {
        checkWireSection(faces, samples, dirs, dirSamples);
        if (dirs.size() < n / 2) {
            // Too few sections framed the seam: each sample takes the
            // direction into both of the seam's own faces there. (The normal
            // of one face at its centre points anywhere on a curved face,
            // and a torch into one face alone comes from behind the other
            // wherever the faces open less than a right angle.)
            FaceDirections intoFaces = directionsIntoBothFaces(*model, curve, samples);
            dirs = std::move(intoFaces.dirs);
            dirSamples = std::move(intoFaces.samples);
            if (!intoFaces.faces.empty())
                adjFaces = intoFaces.faces;
        }
    }
    if (!SeamPoseSteps::enoughDirections(dirs.size(), n))
        return;
    SeamPoseSteps::smoothDirections(dirs);

    std::vector<LocEuler> poses;
    poses.reserve(dirs.size());
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        const std::pair<gp_Pnt, gp_Vec>& sample = samples[dirSamples[i]];
        poses.emplace_back(sample.first, SeamPoseSteps::poseAngles(dirs[i], sample.second));
    }
    initPts = poses;
    workPts = initPts;
}

void TWorkPath::checkWireSection(const std::vector<TopoDS_Shape>& faces,
    const std::vector<std::pair<gp_Pnt, gp_Vec>>& samples, std::vector<gp_Vec>& dirs,
    std::vector<std::size_t>& dirSamples)
{
    const korvel::SeamProbe::FaceReach reach(faces);
    const double maxPair = korvel::SeamProbe::radians(korvel::SeamProbe::kMaxPairDegrees);
    const double closing = korvel::SeamProbe::radians(korvel::SeamProbe::kClosingDegrees);
    const double maxTurn = korvel::SeamProbe::radians(korvel::SeamProbe::kMaxTurnDegrees);
    auto stop = [&]() {
        dirs.clear();
        dirSamples.clear();
    };

    int a = 0, b = 0;
    bool freshPair = true;
    int freshPairs = 0;
    for (std::size_t i = 0; i < samples.size();) {
        const gp_Pnt& P = samples[i].first;
        const gp_Vec& T = samples[i].second;
        std::vector<int> faceIndex;
        const std::vector<gp_Pnt> points = korvel::SeamProbe::sectionAt(reach, P, T.Normalized(), faceIndex);
        const auto isPoint = [&points](int k) { return k >= 0 && k < static_cast<int>(points.size()); };
        if (points.size() < 2) {
            ++i;
            continue;
        }
        if (freshPair) {
            if (freshPairs > 500) {
                stop();
                return;
            }
            ++freshPairs;
            model->GetWeldVectorFromSectionPoints(P, points, a, b);
            if (a == b) {
                stop();
                return;
            }
            if (faces.size() > 1 && isPoint(a) && isPoint(b)) {
                const TopoDS_Face fA = TopoDS::Face(faces[faceIndex[a]]);
                const TopoDS_Face fB = TopoDS::Face(faces[faceIndex[b]]);
                adjFaces.clear();
                const gp_Vec nA = -toolAxis(gpHandle::CalculateFaceNormalTrsf(fA));
                const gp_Vec nB = -toolAxis(gpHandle::CalculateFaceNormalTrsf(fB));
                if (normalsMeetInFront(points[a], nA, points[b], nB)) {
                    stop();
                    return;
                }
                adjFaces = {fA, fB};
            }
            freshPair = false;
        }
        if (!isPoint(a) || !isPoint(b)) {
            freshPair = true;
            continue;
        }
        const gp_Vec vA(P, points[a]), vB(P, points[b]);
        const double opening = vA.Angle(vB);
        if (opening > maxPair) {
            freshPair = true;
            continue;
        }
        AdjWeldTwoFaceAngle = opening;
        gp_Vec w = (vA + vB).Normalized();
        if (w.Angle(vA) < closing)
            return; // the faces close up: the seam ends here
        w.Reverse();
        // The torch turns with the seam: only the turn beyond the seam's
        // own, since the last direction's sample, counts.
        if (!dirs.empty()
            && w.Angle(SeamPoseSteps::turnedWithSeam(dirs.back(), samples[dirSamples.back()].second, T)) > maxTurn) {
            freshPair = true;
            continue;
        }
        dirs.push_back(w);
        dirSamples.push_back(i);
        ++i;
    }
}

void TWorkPath::geneWorkPtsOrgByFace()
{
    const opencascade::handle<Geom_Curve> curve = weld_curve.getCurve();
    if (curve.IsNull())
        return;
    const std::vector<std::pair<gp_Pnt, gp_Vec>> samples
        = ShapeHandle::discreteCurves(curve, pointStep, curve->FirstParameter(), curve->LastParameter());
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(curve).Edge();
    const bool straight = gpHandle::IsLine(curve);
    const bool hasBase = baseVec.Magnitude() > 0.0;
    adjFaces = crossFaces;
    initPts.clear();
    // The base direction, found at the middle, carried along with the seam:
    // on a curved seam it picks each sample's candidate.
    gp_Vec reference = baseVec;
    if (!straight && hasBase)
        reference = SeamPoseSteps::carriedAlong(
            curve, 0.5 * (curve->FirstParameter() + curve->LastParameter()), curve->FirstParameter(), baseVec);
    const gp_Vec* previousTangent = nullptr;
    for (const std::pair<gp_Pnt, gp_Vec>& sample : samples) {
        gp_Vec d(0.0, 0.0, 0.0);
        if (previousTangent != nullptr)
            reference = SeamPoseSteps::turnedWithSeam(reference, *previousTangent, sample.second);
        previousTangent = &sample.second;
        if (straight) {
            d = baseVec;
        } else {
            const std::vector<gp_Vec> candidates
                = ShapeHandle::getBisector(edge, sample.second, sample.first, crossFaces);
            if (candidates.empty())
                continue;
            // Without a reference direction no candidate is preferred.
            double best = M_PI;
            for (const gp_Vec& c : candidates) {
                const double angle = hasBase ? c.Angle(reference) : M_PI;
                if (angle < best) {
                    best = angle;
                    d = c;
                }
            }
        }
        if (d.IsEqual(gp_Vec(0.0, 0.0, 0.0), 0.001, 0.001))
            continue;
        const gp_Pnt angles = SeamPoseSteps::poseAngles(d, sample.second);
        const gp_Vec back = gpHandle::Euler2Vec(angles, gp::Origin()).Normalized();
        initPts.emplace_back(sample.first.Translated(-back), angles);
    }
    workPts = initPts;
}

std::vector<LocEuler> TWorkPath::GeneCurOrgPts()
{
    geneWorkPtsOrg();
    std::vector<LocEuler> list;
    const opencascade::handle<Geom_Curve> curve = weld_curve.getCurve();
    if (curve.IsNull())
        return list;
    const double s = distToStart, e = distToEnd;
    const double count = static_cast<double>(initPts.size());
    const double cutStart = s >= 0.0 ? std::floor(s / pointStep) : 0.0;
    const double cutEnd = e >= 0.0 ? std::floor(e / pointStep) : 0.0;
    if (!(cutStart + cutEnd < count))
        return list;
    list.assign(
        initPts.begin() + static_cast<std::ptrdiff_t>(cutStart), initPts.end() - static_cast<std::ptrdiff_t>(cutEnd));

    fitEnd(list, weld_curve, PathEnd::Start, s, pointStep);
    fitEnd(list, weld_curve, PathEnd::End, e, pointStep);
    return list;
}

std::vector<LocEuler> TWorkPath::getWorkPtsOrg()
{
    std::vector<LocEuler> list = GeneCurOrgPts();
    if (model.IsNull())
        return list;
    const gp_Trsf M = model->LocalTransformation() * initTrsf.Inverted();
    for (LocEuler& pose : list) {
        pose.loc.Transform(M);
        gp_Pnt position, angles;
        gpHandle::TrsfToEuler(M * gpHandle::EulerToRotateTrsf(pose.euler), position, angles);
        pose.euler = angles;
    }
    return list;
}
