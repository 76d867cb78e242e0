#include "fuzz/RecordReaders.h"

#include <json/value.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "bravix/CADFileConfig.h"
#include "bravix/DataHandle.h"
#include "bravix/GrpState.h"
#include "bravix/gpHandle.h"
#include "shapes/TViewShapeUtils.h"
#include "workpieces/model/ModelOwnership.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWeldSeam.h"
#include "workpieces/model/TWorkpiecesManager.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TCameraPath.h"
#include "workpieces/paths/TGeoCurve.h"
#include "workpieces/paths/TMarkPoint.h"
#include "workpieces/paths/TSeriesWeldData.h"
#include "workpieces/paths/TWeldPath.h"
#include "workpieces/paths/TWeldPointData.h"

namespace {

using Written = std::optional<Json::Value>;

// The system's own reader of JSON text.
std::optional<Json::Value> parse(std::string_view text)
{
    Json::Value value;
    std::string errors;
    if (!DataHandle::StringToJson(std::string(text), value, errors))
        return std::nullopt;
    return value;
}

Written curve(const Json::Value& json)
{
    TGeoCurve c;
    try {
        if (!c.read(json))
            return std::nullopt;
    } catch (const Standard_Failure&) {
        return std::nullopt; // a truncation text that is no face: the read's own failure
    }
    return c.ToJson();
}

Written viewShape(const Json::Value& json)
{
    const opencascade::handle<TViewShape> shape = TViewShapeUtils::LoadFromJson(json);
    if (shape.IsNull())
        return std::nullopt;
    return TViewShapeUtils::exportToJson(shape, true);
}

template <class Path>
Json::Value written(const Path& path)
{
    Json::Value json;
    path->ToJson(json);
    return json;
}

// Every path reader: the search-path and weld-path families (each creates
// the class that wrote the record) and the plain work path.
Written path(const Json::Value& json)
{
    Json::Value out(Json::objectValue);
    if (workpieces::OwnedPath<TSearchPath> search {workpieces::readSearchPath(json)})
        out["search"] = written(search);
    if (workpieces::OwnedPath<TWeldPath> weld {workpieces::readWeldPath(json)})
        out["weld"] = written(weld);
    workpieces::OwnedPath<TWorkPath> work(new TWorkPath());
    if (work->FromJson(json))
        out["work"] = written(work);
    if (out.empty())
        return std::nullopt;
    return out;
}

// A record read into a fresh object of the class that writes it with
// ToJson(Json::Value&): series data, and weld records (a seam bound to no
// workpiece).
template <class Record>
Written fresh(const Json::Value& json)
{
    Record record;
    if (!record.FromJson(json))
        return std::nullopt;
    Json::Value out;
    record.ToJson(out);
    return out;
}

// Seam ends and marks: a record is read as each.
Written seamEnd(const Json::Value& json)
{
    Json::Value out(Json::objectValue);
    TWeldPointData end(gp_Pnt(0.0, 0.0, 0.0));
    if (end.FromJson(json))
        end.ToJson(out["end"]);
    TMarkPoint mark;
    if (mark.FromJson(json))
        out["mark"] = mark.ToJson();
    if (out.empty())
        return std::nullopt;
    return out;
}

// Robot states, poses and placements: a record is read as each.
Written state(const Json::Value& json)
{
    Json::Value out(Json::objectValue);
    TGrpState grp;
    if (grp.fromJson(json))
        out["state"] = grp.toJson();
    LocEuler pose;
    if (pose.FromJson(json))
        out["pose"] = pose.ToJson();
    gp_Trsf trsf;
    if (gpHandle::jsonArr2Trsf(json, trsf))
        out["trsf"] = gpHandle::trsf2jsonArr(trsf);
    if (out.empty())
        return std::nullopt;
    return out;
}

// A group record with its welds, read into a fresh group; the welds it
// creates are ours to free.
Written group(const Json::Value& json)
{
    TWeldGroup loaded;
    const bool read = loaded.FromJson(json);
    const Written out = read ? Written(loaded.ToJson()) : std::nullopt;
    for (TWeldSeam* w : loaded.getWeldList())
        ModelOwnership::destroy(w);
    return out;
}

// The default weld parameters go to a scratch file while the targets run.
class ScratchWeldParamFile {
public:
    ScratchWeldParamFile()
        : saved_(G_CADFileConfig.weldParamFile),
          path_((std::filesystem::temp_directory_path()
              / ("weldcell-fuzz-weld-params-" + std::to_string(::getpid()) + ".json"))
                    .string())
    {
        G_CADFileConfig.weldParamFile = path_;
    }
    ~ScratchWeldParamFile()
    {
        G_CADFileConfig.weldParamFile = saved_;
        std::remove(path_.c_str());
    }
    ScratchWeldParamFile(const ScratchWeldParamFile&) = delete;
    ScratchWeldParamFile& operator=(const ScratchWeldParamFile&) = delete;

private:
    std::string saved_;
    std::string path_;
};

// Default weld parameters applied to a new seam of each kind (plain, in
// series over two sections, found by a camera) and written back.
Written weldParams(const Json::Value& json)
{
    static const ScratchWeldParamFile scratch;
    TWeldSeam plain;
    TWeldSeam series;
    auto* sections = new TSeriesWeldData();
    sections->addWeldPath(new TWeldPath());
    sections->addWeldPath(new TWeldPath());
    series.setSeriesData(sections);
    TWeldSeam camera;
    camera.setSearchPath1(new TCameraPath());
    camera.setSearchType("3dCamSearch");
    const std::pair<const char*, TWeldSeam*> seams[] = {{"plain", &plain}, {"series", &series}, {"camera", &camera}};
    Json::Value out(Json::objectValue);
    for (const auto& [kind, seam] : seams) {
        seam->SetDefaultWeldParam(json);
        seam->GetDefaultWeldParam(out[kind]);
    }
    return out;
}

const std::map<std::string, std::function<Written(const Json::Value&)>>& jsonReaders()
{
    static const std::map<std::string, std::function<Written(const Json::Value&)>> readers = {
        {"curve", curve},
        {"view_shape", viewShape},
        {"path", path},
        {"series", fresh<TSeriesWeldData>},
        {"seam_end", seamEnd},
        {"state", state},
        {"weld", fresh<TWeldSeam>},
        {"group", group},
        {"weld_params", weldParams},
    };
    return readers;
}

// Shape texts are read as the kernel's text; what loads is written in both
// forms the system writes (the binary one as truncation faces are).
std::optional<std::string> shapeText(std::string_view text)
{
    const TopoDS_Shape shape = DataHandle::StringToTopoDS(std::string(text));
    if (shape.IsNull())
        return std::nullopt;
    return DataHandle::TopoDSToSettledChar(shape) + "\n" + DataHandle::TopoDSToBRepText(shape);
}

// A project document, read as the text a project file holds into a fresh
// manager (workpieces, groups, welds and their beads).
std::optional<std::string> project(std::string_view text)
{
    TWorkpiecesManager manager;
    if (!manager.LoadFromText(std::string(text)))
        return std::nullopt;
    return manager.AllToText();
}

// Whether two kernel shape texts hold the same shape: the same words, but
// numbers may lie an ulp apart (reading renormalises the directions a
// damaged text holds, so a second read may move them once more).
bool sameShapeText(const std::string& a, const std::string& b)
{
    std::istringstream inA(a);
    std::istringstream inB(b);
    std::string wordA;
    std::string wordB;
    while (true) {
        const bool moreA = static_cast<bool>(inA >> wordA);
        const bool moreB = static_cast<bool>(inB >> wordB);
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (wordA == wordB)
            continue;
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(wordA.c_str(), &endA);
        const double y = std::strtod(wordB.c_str(), &endB);
        if (*endA != '\0' || *endB != '\0' || !(std::abs(x - y) <= 1e-12 * std::max({1.0, std::abs(x), std::abs(y)})))
            return false;
    }
}

// Whether two records of the model (flag lines blanked) are the same, their
// shape texts compared as shapes.
bool sameModelRecord(const Json::Value& a, const Json::Value& b)
{
    if (a.isString() && b.isString() && a.asString().find("CASCADE Topology") != std::string::npos)
        return sameShapeText(a.asString(), b.asString());
    if (a.type() != b.type() || !(a.isArray() || a.isObject()))
        return a == b;
    if (a.size() != b.size() || (a.isObject() && a.getMemberNames() != b.getMemberNames()))
        return false;
    if (a.isArray()) {
        for (Json::ArrayIndex i = 0; i < a.size(); ++i) {
            if (!sameModelRecord(a[i], b[i]))
                return false;
        }
        return true;
    }
    for (const std::string& name : a.getMemberNames()) {
        if (!sameModelRecord(a[name], b[name]))
            return false;
    }
    return true;
}

// A display-shape record without its leaves' BRep texts (see checkRoundTrip).
Json::Value withoutShapeTexts(Json::Value record)
{
    if (record.isObject()) {
        record.removeMember("data");
        if (record["childs"].isArray()) {
            for (Json::Value& child : record["childs"])
                child = withoutShapeTexts(child);
        }
    }
    return record;
}

} // namespace

namespace RecordReaders {

const std::vector<std::string>& families()
{
    static const std::vector<std::string> all = {"curve", "shape_text", "view_shape", "path", "series", "seam_end",
        "state", "weld", "group", "project", "weld_params"};
    return all;
}

std::optional<std::string> load(const std::string& family, std::string_view text)
{
    if (family == "shape_text")
        return shapeText(text);
    if (family == "project")
        return project(text);
    const auto reader = jsonReaders().find(family);
    if (reader == jsonReaders().end())
        return std::nullopt;
    const std::optional<Json::Value> json = parse(text);
    if (!json)
        return std::nullopt;
    const Written out = reader->second(*json);
    if (!out)
        return std::nullopt;
    return DataHandle::JsonToString(*out);
}

std::string checkRoundTrip(const std::string& family, std::string_view text)
{
    const std::optional<std::string> first = load(family, text);
    if (!first)
        return "";
    if (family == "shape_text") {
        // Each written form loads again. Reading renormalises directions
        // and rebuilds placements (BRep text holds them at 15 digits), so a
        // shape text loads to the same shape within an ulp, not always to
        // the same text: the records that must write back what they read
        // keep the text (seam curves, checked in the "curve" family).
        const std::size_t split = first->find('\n');
        const std::string forms[2] = {first->substr(0, split), first->substr(split + 1)};
        for (int form = 0; form < 2; ++form) {
            if (!load(family, forms[form]))
                return std::string(form == 0 ? "the binary" : "the BRep") + " text it writes does not load";
        }
        return "";
    }
    const std::optional<Json::Value> record = parse(*first);
    if (!record)
        return "writes a text that is no JSON: " + *first;
    // The written record holds every reader's output; each must load again
    // as its own family and write itself once more.
    if (family == "path" || family == "seam_end" || family == "state" || family == "weld_params") {
        for (const std::string& part : record->getMemberNames()) {
            const std::string partText = DataHandle::JsonToString((*record)[part]);
            const std::optional<std::string> again = load(family, partText);
            if (!again)
                return "the \"" + part + "\" record it writes does not load: " + partText;
            const std::optional<Json::Value> reread = parse(*again);
            if (!reread || !reread->isMember(part) || (*reread)[part] != (*record)[part])
                return "the \"" + part + "\" record it writes loads to another value: " + partText;
        }
        return "";
    }
    const std::optional<std::string> second = load(family, *first);
    if (!second)
        return "the record it writes does not load: " + *first;
    if (family == "weld" || family == "group" || family == "project") {
        const std::optional<Json::Value> reread = parse(*second);
        if (!reread || !sameModelRecord(*reread, *record))
            return "the record it writes loads to another value:\n" + *first + "\n" + *second;
        return "";
    }
    if (family == "view_shape" ? withoutShapeTexts(*parse(*second)) != withoutShapeTexts(*record) : *second != *first)
        return "the record it writes loads to another value:\n" + *first + "\n" + *second;
    return "";
}

} // namespace RecordReaders
