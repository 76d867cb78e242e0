#pragma once

#include <string>

#include "workpieces/paths/TWorkPath.h"

// The work path along which the torch welds a seam, with the welding settings
// that travel with it and a cached classification of the seam's shape.
class TWeldPath : public TWorkPath {
public:
    TWeldPath();

    using TWorkPath::assign;

    // Slots 4 and 5 of the work path.
    void ToJson(Json::Value& json) override;
    bool FromJson(const Json::Value& json) override;

    // Slots 16-20, in this order.
    virtual void setChannelPort(int port);
    virtual int getChannelPort() const;
    virtual double getWireLen() const;
    virtual void setWireLen(double length);
    // Work-path deep copy, then the welding settings and the seam class.
    virtual void assign(TWeldPath* other);

    // The user-facing smoothness level s, stored as the tolerance 0.2 / s.
    // A level that gives no positive finite tolerance is ignored.
    void SetSmoothness(double s);
    int getSmoothness() const;
    double getMaxSmoothness() const { return maxSmoothness; }

    int getRunWeldMode() const { return runWeldMode; }
    void setRunWeldMode(int mode) { runWeldMode = mode; }

    // The class of the seam's shape, computed from the uncut seam curve
    // (getOriCurve) on first use and kept afterwards, even when the curve
    // changes; empty while the path has no curve:
    //   "wrap"   a straight seam at most 30 long (getLength(0.1)): a short
    //            edge that the torch wraps around rather than runs along;
    //   "line"   a longer straight seam;
    //   "corner" a curved seam whose getArcRadius() is below 50;
    //   "arc"    a curved seam of radius 50 or more.
    std::string getEdgeType();

protected:
    void readRecord(const Json::Value& json);
    // Stores a smoothing tolerance only when it is positive and finite.
    void setMaxSmoothness(double tolerance);

    double maxSmoothness = 0.025;
    int channelPort = 1;
    int runWeldMode = 2;
    double wireLen = 15.0;
    std::string edgeType;
};
