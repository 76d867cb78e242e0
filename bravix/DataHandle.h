#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>
#include <json/value.h>

#include <string>

#include "bravix/LocEuler.h"
#include "bravix/gpHandle.h"

// JSON and text forms of placements, points, poses and shapes.
namespace DataHandle {

// Same form and reader as gpHandle::trsf2jsonArr / jsonArr2Trsf.
inline Json::Value TrsfToJsonArr(const gp_Trsf& trsf)
{
    return gpHandle::trsf2jsonArr(trsf);
}
inline bool JsonArrToTrsf(const Json::Value& json, gp_Trsf& trsf)
{
    return gpHandle::jsonArr2Trsf(json, trsf);
}

// [x, y, z]; a non-finite coordinate is written as null.
Json::Value PtToJsonArr(const gp_Pnt& point);
// The point of an array of three finite numbers; the origin for anything else.
gp_Pnt JsonArr2Pt(const Json::Value& json);
// The point of what PtToJsonArr writes: three numbers, a null one (the form
// of a non-finite coordinate) read as 0; null (a missing member) reads as
// the origin. Anything else leaves point as it was and returns false.
bool readPoint(const Json::Value& json, gp_Pnt& point);

// Same form as LocEuler::ToJson / FromJson; a malformed record gives the
// zero pose.
inline Json::Value LocEulerToJson(const LocEuler& pose)
{
    return pose.ToJson();
}
inline LocEuler LocEulerFromJson(const Json::Value& json)
{
    LocEuler pose;
    pose.FromJson(json);
    return pose;
}

// Text of the shape: "BinShape64:" and the kernel's binary form (with
// triangulations) in base64, which reads back to the last bit; "" for a
// null shape.
std::string TopoDSToChar(const TopoDS_Shape& shape);
// The text of TopoDSToChar that reads back to itself (see
// bravix::settledText); "" for a null shape.
std::string TopoDSToSettledChar(const TopoDS_Shape& shape);
// The kernel's BRep text of the shape ("CASCADE Topology V3"), the form of
// records that other tools read as BRep, written as the kernel reads it
// back: the kernel's bookkeeping flags that do not come back as written
// ("checked", "free") are written 0, and so is a -0 of a placement. A
// shape written, read and written again writes the same text. "" for a null
// shape.
std::string TopoDSToBRepText(const TopoDS_Shape& shape);
// The shape of either text form; the null shape for "" or a text that does
// not read (garbage, truncated, failing the checks of ShapeText, or giving
// a shape that is not valid). The text is checked before the kernel reads
// it and the shape after, which costs a run of the kernel's shape checker.
TopoDS_Shape StringToTopoDS(const std::string& text);

// Compact JSON text, numbers with 17 significant digits, UTF-8 and other
// bytes kept as they are; non-finite numbers are written as null.
std::string JsonToString(const Json::Value& value);
// The JSON value of text (the reader of what JsonToString writes, and of
// project files a host reads). Never throws: text that does not parse
// (truncated, not JSON, nested deeper than 1000 arrays and objects) gives
// false, with jsoncpp's message in errors and value unchanged.
bool StringToJson(const std::string& text, Json::Value& value, std::string& errors);
// Writes the value as indented JSON text (same number and text rules) to
// path, replacing the file only once the whole text is written. False when
// the file cannot be written.
bool SaveJson(const Json::Value& value, const std::string& path);

// The three bytes of a 0xAABBCC colour value: a = 0xAA, b = 0xBB, c = 0xCC.
void HexToDecimal(int value, int& a, int& b, int& c);

} // namespace DataHandle
