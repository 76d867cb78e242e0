#include "bravix/ShapeText.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "bravix/GeomText.h"

namespace {

using GeomText::BinaryFields;
using GeomText::CurveRange;
using GeomText::Fields;
using GeomText::kMaxCount;
using GeomText::TextFields;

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
bool triangulation(Fields& f, BinaryFields* binary)
{
    int nodes = 0, triangles = 0, hasUV = 0, hasNormals = 0, index = 0;
    double deflection = 0.0;
    if (!f.count(nodes, 1, kMaxCount) || !f.count(triangles, 0, kMaxCount) || !f.flag(hasUV) || !f.flag(hasNormals)
        || !f.real(deflection))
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

// How many records each section holds: the range of indices into it.
struct Counts {
    int locations = 0;
    int curve2ds = 0;
    int curves = 0;
    int polygon3Ds = 0;
    int polygonsOnTriangulations = 0;
    int surfaces = 0;
    int triangulations = 0;
    int shapes = 0;
};

// The geometry sections, each of n records; header(name, n) reads a
// section's title and count.
template <class Header>
bool geometry(Fields& f, Header header, TextFields* text, BinaryFields* binary, Counts& counts)
{
    int n = 0;
    CurveRange range;
    if (!header(kLocations, n))
        return false;
    counts.locations = n;
    for (int i = 1; i <= n; ++i) {
        if (!location(f, i))
            return false;
    }
    if (!header(kCurve2ds, n))
        return false;
    counts.curve2ds = n;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkCurve2d(f, range))
            return false;
    }
    if (!header(kCurves, n))
        return false;
    counts.curves = n;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkCurve(f, range))
            return false;
    }
    if (!header(kPolygon3D, n))
        return false;
    counts.polygon3Ds = n;
    for (int i = 0; i < n; ++i) {
        if (!polygon3D(f))
            return false;
    }
    if (!header(kPolygonsOnTriangulations, n))
        return false;
    counts.polygonsOnTriangulations = n;
    for (int i = 0; i < n; ++i) {
        if (!polygonOnTriangulation(f, text))
            return false;
    }
    if (!header(kSurfaces, n))
        return false;
    counts.surfaces = n;
    for (int i = 0; i < n; ++i) {
        if (!GeomText::checkSurface(f))
            return false;
    }
    if (!header(kTriangulations, n))
        return false;
    counts.triangulations = n;
    for (int i = 0; i < n; ++i) {
        if (!triangulation(f, binary))
            return false;
    }
    if (!header(kShapes, n) || n < 1)
        return false;
    counts.shapes = n;
    return true;
}

// Shape kinds of the topology section and the kinds each may hold.
enum class Kind { Vertex, Edge, Wire, Face, Shell, Solid, CompSolid, Compound };

bool kindOf(std::string_view word, Kind& kind)
{
    const std::pair<const char*, Kind> kinds[] = {{"Ve", Kind::Vertex}, {"Ed", Kind::Edge}, {"Wi", Kind::Wire},
        {"Fa", Kind::Face}, {"Sh", Kind::Shell}, {"So", Kind::Solid}, {"CS", Kind::CompSolid}, {"Co", Kind::Compound}};
    for (const auto& [name, k] : kinds) {
        if (word == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

bool mayHold(Kind parent, Kind child)
{
    switch (parent) {
    case Kind::Vertex:
        return false;
    case Kind::Edge:
        return child == Kind::Vertex;
    case Kind::Wire:
        return child == Kind::Edge || child == Kind::Vertex;
    case Kind::Face:
        return child == Kind::Wire || child == Kind::Edge || child == Kind::Vertex;
    case Kind::Shell:
        return child == Kind::Face || child == Kind::Edge || child == Kind::Vertex;
    case Kind::Solid:
        return child == Kind::Shell || child == Kind::Face || child == Kind::Edge || child == Kind::Vertex;
    case Kind::CompSolid:
        return child == Kind::Solid;
    default:
        return true;
    }
}

// An index into a section of n records (1..n), or 0..n for a location.
bool index(Fields& f, int n, bool zeroAllowed = false)
{
    int i = 0;
    return f.count(i, zeroAllowed ? 0 : 1, n);
}

// A curve parameter range: two numbers.
bool range(Fields& f)
{
    double first = 0.0, last = 0.0;
    return f.real(first) && f.real(last);
}

bool isContinuity(std::string_view word)
{
    for (const char* name : {"C0", "G1", "C1", "G2", "C2", "C3", "CN"}) {
        if (word == name)
            return true;
    }
    return false;
}

// The points of a vertex on curves and surfaces, ending with "0 0".
bool vertexGeometry(TextFields& f, const Counts& c)
{
    double tolerance = 0.0, parameter = 0.0;
    if (!f.real(tolerance) || !reals(f, 3))
        return false;
    for (int type = 0;;) {
        if (!f.real(parameter) || !f.count(type, 0, 3))
            return false;
        if (type == 0)
            return true;
        const bool ok = type == 1 ? index(f, c.curves)
            : type == 2           ? index(f, c.curve2ds) && index(f, c.surfaces)
                                  : f.real(parameter) && index(f, c.surfaces);
        if (!ok || !index(f, c.locations, true))
            return false;
    }
}

// A continuity between faces: a word in text, a byte (GeomAbs_Shape: C0
// .. CN) in binary.
bool continuity(TextFields& f)
{
    return isContinuity(f.token());
}

bool continuity(BinaryFields& f)
{
    int shape = 0;
    return f.type(shape, 0, 6);
}

// The second curve of a seam and its continuity: glued into one word in
// text ("4CN"), an index and a byte in binary.
bool seamSecond(TextFields& f, const Counts& c)
{
    const std::string_view word = f.token();
    std::size_t digits = 0;
    while (digits < word.size() && std::isdigit(static_cast<unsigned char>(word[digits])))
        ++digits;
    int i = 0;
    const auto read = std::from_chars(word.data(), word.data() + digits, i);
    return digits > 0 && read.ec == std::errc() && i >= 1 && i <= c.curve2ds && isContinuity(word.substr(digits));
}

bool seamSecond(BinaryFields& f, const Counts& c)
{
    return index(f, c.curve2ds) && continuity(f);
}

// The representations of an edge, ending with 0.
template <class Form>
bool edgeGeometry(Form& f, const Counts& c)
{
    double tolerance = 0.0;
    int flag = 0;
    if (!f.real(tolerance) || !f.flag(flag) || !f.flag(flag) || !f.flag(flag))
        return false;
    const int loc = c.locations;
    for (int type = 0;;) {
        if (!f.type(type, 0, 7))
            return false;
        bool ok = true;
        switch (type) {
        case 0:
            return true;
        case 1: // 3D curve
            ok = index(f, c.curves) && index(f, loc, true) && range(f);
            break;
        case 2: // curve on a surface
            ok = index(f, c.curve2ds) && index(f, c.surfaces) && index(f, loc, true) && range(f);
            break;
        case 3: // seam: two curves on a surface
            ok = index(f, c.curve2ds) && seamSecond(f, c) && index(f, c.surfaces) && index(f, loc, true) && range(f);
            break;
        case 4: // continuity between two faces
            ok = continuity(f) && index(f, c.surfaces) && index(f, loc, true) && index(f, c.surfaces)
                && index(f, loc, true);
            break;
        case 5: // polygon
            ok = index(f, c.polygon3Ds) && index(f, loc, true);
            break;
        case 6: // polygon on a triangulation
            ok = index(f, c.polygonsOnTriangulations) && index(f, c.triangulations) && index(f, loc, true);
            break;
        default: // two polygons on a triangulation (a seam)
            ok = index(f, c.polygonsOnTriangulations) && index(f, c.polygonsOnTriangulations)
                && index(f, c.triangulations) && index(f, loc, true);
        }
        if (!ok)
            return false;
    }
}

bool isFlags(std::string_view word)
{
    return word.size() == 7 && word.find_first_not_of("01") == std::string_view::npos;
}

// Surface of a face, then its triangulation ("2 index") if it has one; the
// flags follow.
bool faceGeometry(TextFields& f, const Counts& c, std::string_view& flags)
{
    int natural = 0;
    double tolerance = 0.0;
    if (!f.flag(natural) || !f.real(tolerance) || !index(f, c.surfaces) || !index(f, c.locations, true))
        return false;
    flags = f.token();
    if (flags != "2")
        return true;
    if (!index(f, c.triangulations))
        return false;
    flags = f.token();
    return true;
}

// A reference to a shape: orientation (+, -, i, e) and its index, then a
// location.
bool reference(std::string_view word, int& shape)
{
    if (word.size() < 2 || std::string_view("+-ie").find(word.front()) == std::string_view::npos)
        return false;
    const auto read = std::from_chars(word.data() + 1, word.data() + word.size(), shape);
    return read.ec == std::errc() && read.ptr == word.data() + word.size();
}

// The topology section: every shape of a known kind with its geometry,
// flags and sub-shapes, each an earlier shape of a kind it may hold, then
// the root shape. Shapes are numbered from the end: the first one written
// is the highest.
bool textShapes(TextFields& f, const Counts& c)
{
    std::vector<Kind> kinds(static_cast<std::size_t>(c.shapes) + 1);
    for (int written = 1; written <= c.shapes; ++written) {
        const int self = c.shapes - written + 1;
        Kind kind = Kind::Vertex;
        if (!kindOf(f.token(), kind))
            return false;
        kinds[static_cast<std::size_t>(self)] = kind;
        std::string_view flags;
        bool ok = true;
        if (kind == Kind::Vertex)
            ok = vertexGeometry(f, c);
        else if (kind == Kind::Edge)
            ok = edgeGeometry(f, c);
        if (kind == Kind::Face)
            ok = faceGeometry(f, c, flags);
        else if (ok)
            flags = f.token();
        if (!ok || !isFlags(flags))
            return false;
        for (std::string_view word = f.token(); word != "*"; word = f.token()) {
            int child = 0;
            if (!reference(word, child) || child <= self || child > c.shapes
                || !mayHold(kind, kinds[static_cast<std::size_t>(child)]) || !index(f, c.locations, true))
                return false;
        }
    }
    int root = 0;
    return reference(f.token(), root) && root >= 1 && root <= c.shapes && index(f, c.locations, true) && f.atEnd();
}

// The same, in the binary form: kinds, flags and orientations as bytes,
// indices as 4-byte ints; a shape's references end with '*'.
constexpr int kEndOfReferences = '*';

bool binaryVertexGeometry(BinaryFields& f, const Counts& c)
{
    double tolerance = 0.0, parameter = 0.0;
    if (!f.real(tolerance) || !reals(f, 3))
        return false;
    for (int type = 0;;) {
        if (!f.type(type, 0, 3))
            return false;
        if (type == 0)
            return true;
        const bool ok = f.real(parameter)
            && (type == 1       ? index(f, c.curves)
                    : type == 2 ? index(f, c.curve2ds) && index(f, c.surfaces)
                                : f.real(parameter) && index(f, c.surfaces));
        if (!ok || !index(f, c.locations, true))
            return false;
    }
}

// Surface, then 1 for no triangulation or 2 and the triangulation's index.
bool binaryFaceGeometry(BinaryFields& f, const Counts& c)
{
    int natural = 0, marker = 0;
    double tolerance = 0.0;
    if (!f.flag(natural) || !f.real(tolerance) || !index(f, c.surfaces) || !index(f, c.locations, true)
        || !f.type(marker, 1, 2))
        return false;
    return marker == 1 || index(f, c.triangulations);
}

// A reference: orientation (FORWARD .. EXTERNAL), shape index, location.
bool binaryReference(BinaryFields& f, int& shape, const Counts& c)
{
    int orientation = 0;
    return f.type(orientation, TopAbs_FORWARD, TopAbs_EXTERNAL) && f.count(shape, 1, c.shapes)
        && index(f, c.locations, true);
}

// Kinds as TopAbs_ShapeEnum numbers them (compound 0 .. vertex 7).
bool binaryShapes(BinaryFields& f, const Counts& c)
{
    const Kind byNumber[]
        = {Kind::Compound, Kind::CompSolid, Kind::Solid, Kind::Shell, Kind::Face, Kind::Wire, Kind::Edge, Kind::Vertex};
    std::vector<Kind> kinds(static_cast<std::size_t>(c.shapes) + 1);
    for (int written = 1; written <= c.shapes; ++written) {
        const int self = c.shapes - written + 1;
        int number = 0;
        if (!f.type(number, TopAbs_COMPOUND, TopAbs_VERTEX))
            return false;
        const Kind kind = byNumber[number];
        kinds[static_cast<std::size_t>(self)] = kind;
        const bool ok = kind == Kind::Vertex ? binaryVertexGeometry(f, c)
            : kind == Kind::Edge             ? edgeGeometry(f, c)
            : kind == Kind::Face             ? binaryFaceGeometry(f, c)
                                             : true;
        int flag = 0;
        for (int i = 0; ok && i < 7; ++i) {
            if (!f.flag(flag))
                return false;
        }
        if (!ok)
            return false;
        while (f.peek() != kEndOfReferences) {
            int child = 0;
            if (!binaryReference(f, child, c) || child <= self
                || !mayHold(kind, kinds[static_cast<std::size_t>(child)]))
                return false;
        }
        f.literal("*");
    }
    int root = 0;
    return binaryReference(f, root, c) && f.size() == 0;
}

// The line of text starting at begin, without its line end or trailing
// blanks.
std::string_view lineAt(const std::string& text, std::size_t begin)
{
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos)
        end = text.size();
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\r'))
        --end;
    return std::string_view(text).substr(begin, end - begin);
}

// Digits of the shape flags (free, modified, checked, orientable, closed,
// infinite, convex) that the kernel's reader does not give back as written.
constexpr std::size_t kFreeDigit = 0;
constexpr std::size_t kCheckedDigit = 2;

// Where the section's title line starts; npos when there is none.
std::size_t sectionAt(const std::string& text, const char* name)
{
    const std::size_t at = text.find(std::string("\n") + name + " ");
    return at == std::string::npos ? at : at + 1;
}

bool isWordAt(const std::string& text, std::size_t at, std::size_t length)
{
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    return at > 0 && blank(text[at - 1]) && (at + length == text.size() || blank(text[at + length]));
}

} // namespace

namespace ShapeText {

bool checkBRep(std::string_view text)
{
    TextFields f(text);
    if (!f.skipTo("CASCADE") || !f.word("Topology"))
        return false;
    const std::string_view version = f.token();
    if (version != "V3,")
        return false;
    if (!f.word("(c)") || !f.word("Open") || !f.word("Cascade"))
        return false;
    const auto header = [&f](const char* name, int& n) {
        return f.word(name) && f.count(n, 0, kMaxCount) && static_cast<std::size_t>(n) <= f.capacity();
    };
    Counts counts;
    return geometry(f, header, &f, nullptr, counts) && textShapes(f, counts);
}

std::string settledBRep(std::string text)
{
    const std::size_t locations = sectionAt(text, kLocations);
    const std::size_t curve2ds = sectionAt(text, kCurve2ds);
    if (locations != std::string::npos && curve2ds != std::string::npos) {
        // The matrices are written in columns, so a blank keeps the layout.
        for (std::size_t at = text.find("-0", locations); at < curve2ds; at = text.find("-0", at + 2)) {
            if (isWordAt(text, at, 2))
                text[at] = ' ';
        }
    }
    const std::size_t shapes = sectionAt(text, kShapes);
    if (shapes == std::string::npos)
        return text;
    // A shape's flags are the line before its references, the only lines
    // that end with "*".
    std::size_t previous = std::string::npos;
    for (std::size_t line = text.find('\n', shapes); line != std::string::npos && ++line < text.size();
         line = text.find('\n', line)) {
        const std::string_view content = lineAt(text, line);
        if (!content.empty() && content.back() == '*' && previous != std::string::npos
            && isFlags(lineAt(text, previous))) {
            text[previous + kFreeDigit] = '0';
            text[previous + kCheckedDigit] = '0';
        }
        previous = line;
    }
    return text;
}

bool checkBinary(std::string_view bytes)
{
    BinaryFields f(bytes);
    if (!f.literal("\nOpen CASCADE Topology V4, (c) Open Cascade\n"))
        return false;
    const auto header = [&f](const char* name, int& n) { return f.header(name, n); };
    Counts counts;
    return geometry(f, header, nullptr, &f, counts) && binaryShapes(f, counts);
}

bool acceptable(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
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
