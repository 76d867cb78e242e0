#include "bravix/DataHandle.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <json/reader.h>
#include <json/writer.h>

#include <memory>
#include <optional>
#include <sstream>

#include "bravix/Base64.h"
#include "bravix/FileWrite.h"
#include "bravix/JsonNumber.h"
#include "bravix/SettledText.h"
#include "bravix/ShapeText.h"

namespace {

// The shape in the kernel's binary form (exact to the last bit, unlike its
// BRep text, which rounds vertices to 15 digits), as base64 text.
const std::string kBinaryShapePrefix = "BinShape64:";

// Arrays and objects inside one another that a JSON text may hold: what the
// records of this system need many times over, and few enough for the
// readers' recursion.
constexpr int kMaxJsonDepth = 1000;

bool hasNonFinite(const Json::Value& value)
{
    if (value.isDouble())
        return !std::isfinite(value.asDouble());
    if (value.isArray() || value.isObject()) {
        for (const auto& element : value) {
            if (hasNonFinite(element))
                return true;
        }
    }
    return false;
}

// A copy in which every non-finite number is null.
Json::Value finiteCopy(const Json::Value& value)
{
    if (value.isDouble())
        return JsonNumber::toJson(value.asDouble());
    if (value.isArray()) {
        Json::Value copy(Json::arrayValue);
        for (const auto& element : value)
            copy.append(finiteCopy(element));
        return copy;
    }
    if (value.isObject()) {
        Json::Value copy(Json::objectValue);
        for (const std::string& name : value.getMemberNames())
            copy[name] = finiteCopy(value[name]);
        return copy;
    }
    return value;
}

void writeJson(const Json::Value& value, const std::string& indentation, std::ostream& out)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = indentation;
    builder["precision"] = 17;
    builder["precisionType"] = "significant";
    builder["emitUTF8"] = true;
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    if (hasNonFinite(value))
        writer->write(finiteCopy(value), &out);
    else
        writer->write(value, &out);
}

} // namespace

namespace DataHandle {

Json::Value PtToJsonArr(const gp_Pnt& point)
{
    Json::Value json(Json::arrayValue);
    json.append(JsonNumber::toJson(point.X()));
    json.append(JsonNumber::toJson(point.Y()));
    json.append(JsonNumber::toJson(point.Z()));
    return json;
}

gp_Pnt JsonArr2Pt(const Json::Value& json)
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (!json.isArray() || json.size() != 3 || !JsonNumber::read(json[0], x) || !JsonNumber::read(json[1], y)
        || !JsonNumber::read(json[2], z))
        return gp_Pnt(0.0, 0.0, 0.0);
    return gp_Pnt(x, y, z);
}

bool readPoint(const Json::Value& json, gp_Pnt& point)
{
    if (json.isNull()) {
        point.SetCoord(0.0, 0.0, 0.0);
        return true;
    }
    if (!json.isArray() || json.size() != 3)
        return false;
    double xyz[3] = {0.0, 0.0, 0.0};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        if (!json[i].isNull() && !JsonNumber::read(json[i], xyz[i]))
            return false;
    }
    point.SetCoord(xyz[0], xyz[1], xyz[2]);
    return true;
}

std::string TopoDSToChar(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return std::string();
    std::ostringstream out;
    BinTools::Write(shape, out);
    return kBinaryShapePrefix + bravix::base64Encode(out.str());
}

std::string TopoDSToSettledChar(const TopoDS_Shape& shape)
{
    // Directions settle within a round or two; every round reads and checks
    // the whole shape, so few are allowed.
    return bravix::settledText(TopoDSToChar(shape), StringToTopoDS, TopoDSToChar, 8);
}

std::string TopoDSToBRepText(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return std::string();
    std::ostringstream out;
    BRepTools::Write(shape, out);
    return ShapeText::settledBRep(out.str());
}

TopoDS_Shape StringToTopoDS(const std::string& text)
{
    std::string data;
    bool binary = false;
    if (text.compare(0, kBinaryShapePrefix.size(), kBinaryShapePrefix) == 0) {
        std::optional<std::string> bytes = bravix::base64Decode(text.substr(kBinaryShapePrefix.size()));
        if (!bytes)
            return TopoDS_Shape();
        data = std::move(*bytes);
        binary = true;
    } else if (text.find("CASCADE Topology V") != std::string::npos) {
        // The kernel's BRep text; without its header the reader only
        // complains on the console.
        data = text;
    } else {
        return TopoDS_Shape();
    }
    // The kernel's readers trust what they read: the text is checked first,
    // and the shape they build after.
    if (!(binary ? ShapeText::checkBinary(data) : ShapeText::checkBRep(data)))
        return TopoDS_Shape();

    TopoDS_Shape shape;
    try {
        // A truncated BRep text would make the kernel's reader wait for the
        // end of a record forever; a failed read throws instead.
        std::istringstream in(data);
        in.exceptions(std::ios::failbit | std::ios::badbit);
        if (binary) {
            BinTools::Read(shape, in);
        } else {
            BRep_Builder builder;
            BRepTools::Read(shape, in, builder);
        }
    } catch (const Standard_Failure&) {
        return TopoDS_Shape();
    } catch (const std::exception&) {
        return TopoDS_Shape();
    }
    return ShapeText::acceptable(shape) ? shape : TopoDS_Shape();
}

std::string JsonToString(const Json::Value& value)
{
    std::ostringstream out;
    writeJson(value, "", out);
    return out.str();
}

bool StringToJson(const std::string& text, Json::Value& value, std::string& errors)
{
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxJsonDepth;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value read;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &read, &errors))
            return false;
    } catch (const std::exception& e) {
        // jsoncpp throws instead of failing for text nested too deep.
        errors = e.what();
        return false;
    }
    value.swap(read);
    return true;
}

bool SaveJson(const Json::Value& value, const std::string& path)
{
    return bravix::writeTextFile(path, [&value](std::ostream& out) {
        writeJson(value, "  ", out);
        out << '\n';
    });
}

void HexToDecimal(int value, int& a, int& b, int& c)
{
    const auto bits = static_cast<unsigned int>(value);
    a = static_cast<int>((bits >> 16) & 0xFFu);
    b = static_cast<int>((bits >> 8) & 0xFFu);
    c = static_cast<int>(bits & 0xFFu);
}

} // namespace DataHandle
