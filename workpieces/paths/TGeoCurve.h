#pragma once

#include <Geom_Curve.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <json/json.h>

#include <string>
#include <utility>

#include "bravix/TUuid.h"

// A seam curve: the working curve, the uncut curve it was trimmed from, the
// two faces that cut it and an identifier. Lengths in model units, angles in
// radians unless a name says degrees. Copies share the curve objects, so
// reverse() and Transform() act on every copy; copy() is the deep copy.
class TGeoCurve {
public:
    // Null curves and a new identifier.
    TGeoCurve();
    // The straight curve from a to b, a B-spline (null when the points
    // coincide); no uncut curve.
    TGeoCurve(const gp_Pnt& a, const gp_Pnt& b);
    // A bounded copy of the edge's 3D curve over the edge's range, which is
    // also the uncut curve.
    explicit TGeoCurve(TopoDS_Edge edge);
    // Shares c as the working curve; no uncut curve.
    TGeoCurve(const opencascade::handle<Geom_Curve>& c, const TUuid& id);

    void SetCurve(opencascade::handle<Geom_Curve> c);
    opencascade::handle<Geom_Curve> getCurve() const;
    opencascade::handle<Geom_Curve> GetOriCurve() const;
    // The second truncation face follows the first.
    TopoDS_Face* GetTruncatedPlane();
    TUuid GetUuid() const;

    double getStartParam() const;
    double getEndParam() const;
    double getCentreParam() const;
    gp_Pnt getStartPt() const;
    gp_Pnt getEndPt() const;
    gp_Pnt getCentralPt() const;
    std::pair<gp_Pnt, gp_Vec> getValue(double u) const;
    double getStartCutParam() const;
    double getEndCutParam() const;

    // The distance from the start to where the in-plane normals at the two
    // ends meet (the radius, for an arc of a circle); half the distance
    // between the ends when the end tangents are parallel or antiparallel; 0
    // when the normals do not meet.
    double getArcRadius() const;
    // The exact length for a B-spline curve. Any other curve is sampled every
    // `step` and the sample points, both ends included, are counted: the
    // result is (points x step), one to two steps longer than the curve (a
    // 10 long line gives 10.1 with step 0.1). 0 for a step that is not
    // positive. The library's own callers pass 0.1. Standard_NullObject
    // without a curve.
    double getLength(double step) const;
    // The parameter at arc length d from the start / from the end (d is
    // capped at the length less 0.1; below 0.001 the end parameter itself).
    double paramToStart(double d) const;
    double paramToEnd(double d) const;

    void reverse();
    void Transform(gp_Trsf t);
    TGeoCurve copy() const;
    TopoDS_Edge getTopoEdge(bool useOri) const;

    // Start, centre and end points each closer than tol to other's: direction
    // counts, so a curve is not equal to its reverse.
    bool isEqual(TGeoCurve& other, double tol) const;
    // Both curves straight, their getLength(0.1) within lenTol, and their
    // start tangents parallel or antiparallel within angleTolDeg degrees;
    // `reversed` tells antiparallel. Position is not compared: two parallel
    // seams anywhere are similar.
    bool isSimilar(TGeoCurve other, bool& reversed, double lenTol, double angleTolDeg) const;
    bool isLine() const;

    Json::Value ToJson() const;
    bool read(Json::Value v);

private:
    // The texts of the record this value was read from: written back for
    // the parts that have not changed since. Reading renormalises
    // directions, so writing a value as read can change its last digits,
    // and some texts never settle; the text read is the one that loads to
    // the same value again.
    struct ReadTexts {
        std::string curve;
        std::string curveWritten; // the working curve as read, written
        std::string oriCurve;
        std::string oriCurveWritten;
        std::string faces[2];
        TopoDS_Face facesRead[2];
    };

    opencascade::handle<Geom_Curve> curve;
    opencascade::handle<Geom_Curve> oriCurve;
    TopoDS_Face truncatedPlanes[2];
    TUuid uuid;
    ReadTexts readTexts;
};
