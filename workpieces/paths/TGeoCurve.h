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
// two faces that cut it and an identifier. Copies share the curve objects;
// copy() is the deep copy.
class TGeoCurve {
public:
    TGeoCurve();
    TGeoCurve(const gp_Pnt& a, const gp_Pnt& b);
    explicit TGeoCurve(TopoDS_Edge edge);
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

    double getArcRadius() const;
    double getLength(double step) const;
    double paramToStart(double d) const;
    double paramToEnd(double d) const;

    void reverse();
    void Transform(gp_Trsf t);
    TGeoCurve copy() const;
    TopoDS_Edge getTopoEdge(bool useOri) const;

    bool isEqual(TGeoCurve& other, double tol) const;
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
