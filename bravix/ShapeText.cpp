#include "bravix/ShapeText.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <charconv>
#include <cmath>
#include <set>

#include "bravix/GeomText.h"

namespace {

using GeomText::BinaryFields;
using GeomText::CurveRange;
using GeomText::Fields;
using GeomText::TextFields;

constexpr int kMaxCount = 1 << 24;

// The sections of a shape set, in the order the kernel writes them.
const char* const kLocations = "Locations";
const char* const kCurve2ds = "Curve2ds";
const char* const kCurves = "Curves";
const char* const kPolygon3D = "Polygon3D";
const char* const kPolygonsOnTriangulations = "PolygonOnTriangulations";
const char* const kSurfaces = "Surfaces";
const char* const kTriangulations = "Triangulations";
const char* const kShapes = "TShapes";

bool reals(Fields& f, long n)
{
    if (n < 0 || static_cast<std::size_t>(n) > f.capacity())
        return false;
    double value = 0.0;
    for (long i = 0; i < n; ++i) {
        if (!f.real(value))
            return false;
    }
    return true;
}

// A location: 1 and a 3x4 matrix, or 2 and (earlier location, power) pairs
// ending with 0.
bool location(Fields& f, int index)
{
    int type = 0;
    if (!f.type(type, 1, 2))
        return false;
    if (type == 1)
        return reals(f, 12);
    for (int item = 0, power = 0;;) {
        if (!f.count(item, 0, index - 1))
            return false;
        if (item == 0)
            return true;
        if (!f.count(power, -kMaxCount, kMaxCount))
            return false;
    }
}

bool polygon3D(Fields& f)
{
    int nodes = 0, hasParams = 0;
    double deflection = 0.0;
    return f.count(nodes, 2, kMaxCount) && f.flag(hasParams) && f.real(deflection)
        && reals(f, 3L * nodes + (hasParams == 1 ? nodes : 0));
}

// Node indices, then (text only) "p", deflection, and parameters.
bool polygonOnTriangulation(Fields& f, TextFields* text)
{
    int nodes = 0, index = 0, hasParams = 0;
    double deflection = 0.0;
    if (!f.count(nodes, 2, kMaxCount) || static_cast<std::size_t>(nodes) > f.capacity())
        return false;
    for (int i = 0; i < nodes; ++i) {
        if (!f.count(index, 1, kMaxCount))
            return false;
    }
    if (text != nullptr && !text->word("p"))
        return false;
    return f.real(deflection) && f.flag(hasParams) && reals(f, hasParams == 1 ? nodes : 0);
}

// Nodes, UV nodes, triangles (indices into the nodes) and normals, these
// as three numbers in text and three 4-byte floats in binary.
bool triangulation(Fields& f, bool withNormals, BinaryFields* binary)
{
    int nodes = 0, triangles = 0, hasUV = 0, hasNormals = 0, index = 0;
    double deflection = 0.0;
    if (!f.count(nodes, 1, kMaxCount) || !f.count(triangles, 0, kMaxCount) || !f.flag(hasUV)
        || (withNormals && !f.flag(hasNormals)) || !f.real(deflection))
        return false;
    if (!reals(f, 3L * nodes + (hasUV == 1 ? 2L * nodes : 0)))
        return false;
    if (3L * triangles > static_cast<long>(f.capacity()))
        return false;
    for (long i = 0; i < 3L * triangles; ++i) {
        if (!f.count(index, 1, nodes))
            return false;
    }
    if (hasNormals == 0)
        return true;
    if (binary == nullptr)
        return reals(f, 3L * nodes);
    if (12L * nodes > static_cast<long>(binary->size()))
        return false;
    for (long i = 0; i < 3L * nodes; ++i) {
        if (!binary->shortReal())
            return false;
    }
    return true;
}

// The geometry sections, each of n records; header(name, n) reads a
// section's title and count.
template <class Header>
bool geometry(Fields& f, Header header, TextFields* text, BinaryFields* binary, bool withNormals)
{
    int n = 0;
    CurveRange range;
    if (!header(kLocations, n))
        return false;
    for (int i = 1; i <= n; ++i) {
        if (!location(f, i))
            return false;
    }
    if (!header(kCurve2ds, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkCurve2d(f, range))
            return false;
    }
    if (!header(kCurves, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkCurve(f, range))
            return false;
    }
    if (!header(kPolygon3D, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!polygon3D(f))
            return false;
    }
    if (!header(kPolygonsOnTriangulations, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!polygonOnTriangulation(f, text))
            return false;
    }
    if (!header(kSurfaces, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkSurface(f))
            return false;
    }
    if (!header(kTriangulations, n))
        return false;
    for (int i = 0; i < n; ++i) {
        if (!triangulation(f, withNormals, binary))
            return false;
    }
    return header(kShapes, n) && n >= 1;
}

// Every number of the topology section finite and of a size a cell can
// have (its words: shape kinds, flags, continuities, are left to the
// kernel's reader).
bool finiteNumbers(TextFields& f)
{
    for (std::string_view token = f.token(); !token.empty(); token = f.token()) {
        double value = 0.0;
        const char* begin = token.data() + (token.front() == '+' ? 1 : 0);
        const char* end = token.data() + token.size();
        const auto result = std::from_chars(begin, end, value);
        if (result.ptr == end && result.ec != std::errc())
            return false; // a number out of double range
        if (result.ptr == end && !(std::isfinite(value) && std::abs(value) <= GeomText::kMaxMagnitude))
            return false;
    }
    return true;
}

// Orientations of the shape and of every sub-shape, read as stored: the
// iterator neither composes them nor moves the sub-shapes, so nothing is
// computed from an orientation before it is known to be in range.
bool orientationsInRange(const TopoDS_Shape& shape, std::set<const void*>& seen)
{
    if (static_cast<unsigned>(shape.Orientation()) > TopAbs_EXTERNAL)
        return false;
    if (!seen.insert(shape.TShape().get()).second)
        return true;
    for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next()) {
        if (!orientationsInRange(it.Value(), seen))
            return false;
    }
    return true;
}

} // namespace

namespace ShapeText {

bool checkBRep(std::string_view text)
{
    TextFields f(text);
    if (!f.skipTo("CASCADE") || !f.word("Topology"))
        return false;
    const std::string_view version = f.token();
    if (version != "V1," && version != "V2," && version != "V3,")
        return false;
    if (!f.word("(c)") || !f.word("Open") || !f.word("Cascade"))
        return false;
    const auto header = [&f](const char* name, int& n) {
        return f.word(name) && f.count(n, 0, kMaxCount) && static_cast<std::size_t>(n) <= f.capacity();
    };
    return geometry(f, header, &f, nullptr, version == "V3,") && finiteNumbers(f);
}

bool checkBinary(std::string_view bytes)
{
    BinaryFields f(bytes);
    if (!f.literal("\nOpen CASCADE Topology V4, (c) Open Cascade\n"))
        return false;
    const auto header = [&f](const char* name, int& n) { return f.header(name, n); };
    return geometry(f, header, nullptr, &f, true);
}

bool acceptable(const TopoDS_Shape& shape)
{
    std::set<const void*> seen;
    if (shape.IsNull() || !orientationsInRange(shape, seen))
        return false;
    try {
        for (TopExp_Explorer vertex(shape, TopAbs_VERTEX); vertex.More(); vertex.Next()) {
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
            if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
                return false;
        }
        return BRepCheck_Analyzer(shape).IsValid();
    } catch (const Standard_Failure&) {
        return false;
    }
}

} // namespace ShapeText
