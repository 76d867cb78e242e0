#include "bravix/ShapeText.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bravix/Base64.h"
#include "bravix/DataHandle.h"
#include "fixtures/kernel/SeamParts.h"
#include "fixtures/kernel/StepFiles.h"

// Shape texts the system writes (truncation faces in the binary form,
// display leaves in BRep text), damaged: each gives the null shape, never a
// crash, a hang, a huge allocation or a shape with an orientation out of
// range or a coordinate that is not finite.

namespace {

const std::string kBinary = "BinShape64:";

// Shapes whose texts hold every kind of record: a meshed cylinder (seams,
// triangulations, polygons on them) and swept faces over a spline (surfaces
// of extrusion and revolution, which need their basis curve).
std::vector<TopoDS_Shape> shapes()
{
    TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(5, 10).Shape();
    BRepMesh_IncrementalMesh(cylinder, 1.0);
    const TopoDS_Edge edge = BRepBuilderAPI_MakeEdge(SeamParts::spline()).Edge();
    return {cylinder, BRepPrimAPI_MakePrism(edge, gp_Vec(0, 0, 10)).Shape(),
        BRepPrimAPI_MakeRevol(edge, gp_Ax1(gp_Pnt(0, -20, 0), gp_Dir(1, 0, 0)), 1.0).Shape()};
}

std::string bytesOf(const std::string& binaryText)
{
    return *bravix::base64Decode(binaryText.substr(kBinary.size()));
}

std::string binaryText(const std::string& bytes)
{
    return kBinary + bravix::base64Encode(bytes);
}

// The offset of the first record of a section (just past "<name> <n>\n").
std::size_t sectionStart(const std::string& text, const std::string& name)
{
    const std::size_t at = text.find(name + " ");
    return text.find('\n', at) + 1;
}

template <class T>
void put(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(&bytes[at], &value, sizeof(T));
}

// The kernel's own text of a shape, and its own reading of a text.
std::string kernelText(const TopoDS_Shape& shape)
{
    std::ostringstream out;
    BRepTools::Write(shape, out);
    return out.str();
}

TopoDS_Shape kernelRead(const std::string& text)
{
    TopoDS_Shape shape;
    std::istringstream in(text);
    BRep_Builder builder;
    BRepTools::Read(shape, in, builder);
    return shape;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// Whether settled differs from raw only where settledBRep may change it:
// the free and checked digits of a flags line, and -0 written 0.
bool onlyFlagsAndZeroSigns(const std::string& raw, const std::string& settled)
{
    if (raw.size() != settled.size())
        return false;
    const bool flags = raw.size() == 7 && raw.find_first_not_of("01") == std::string::npos;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const bool digit = flags && (i == 0 || i == 2) && settled[i] == '0';
        const bool zeroSign = raw[i] == '-' && settled[i] == ' ' && i + 1 < raw.size() && raw[i + 1] == '0';
        if (raw[i] != settled[i] && !digit && !zeroSign)
            return false;
    }
    return true;
}

} // namespace

TEST(ShapeText, SettledBRepTextIsTheTextTheKernelReadsBack)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10, 20, 30).Shape();
    // Every flag the kernel keeps set on every sub-shape of a copy.
    const TopoDS_Shape flagged = BRepBuilderAPI_Copy(box).Shape();
    TopTools_IndexedMapOfShape all;
    TopExp::MapShapes(flagged, all);
    for (int i = 1; i <= all.Extent(); ++i) {
        TopoDS_Shape sub = all(i);
        sub.Free(true);
        sub.Checked(true);
        sub.Modified(true);
    }
    BRep_Builder builder;
    TopoDS_Compound placed;
    builder.MakeCompound(placed);
    builder.Add(placed, box.Moved(StepFiles::flippedPlacement()));
    builder.Add(placed, box);
    std::vector<TopoDS_Shape> cases = shapes();
    for (const TopoDS_Shape& shape : {box, flagged, box.Moved(StepFiles::flippedPlacement()), TopoDS_Shape(placed)})
        cases.push_back(shape);
    for (const TopoDS_Shape& part : StepFiles::placedBoxes())
        cases.push_back(part);

    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const std::string raw = kernelText(cases[c]);
        const std::string settled = ShapeText::settledBRep(raw);
        EXPECT_EQ(kernelText(kernelRead(settled)), settled);
        EXPECT_EQ(ShapeText::settledBRep(settled), settled);
        EXPECT_EQ(DataHandle::TopoDSToBRepText(cases[c]), settled);
        const std::vector<std::string> rawLines = lines(raw);
        const std::vector<std::string> settledLines = lines(settled);
        ASSERT_EQ(rawLines.size(), settledLines.size());
        for (std::size_t i = 0; i < rawLines.size(); ++i)
            EXPECT_TRUE(onlyFlagsAndZeroSigns(rawLines[i], settledLines[i])) << rawLines[i] << " | " << settledLines[i];
    }
    // The located shapes and the STEP parts hold what settles.
    EXPECT_NE(kernelText(cases[shapes().size() + 2]), DataHandle::TopoDSToBRepText(cases[shapes().size() + 2]));
    EXPECT_NE(kernelText(cases.back()), DataHandle::TopoDSToBRepText(cases.back()));
}

TEST(ShapeText, WrittenTextsLoad)
{
    for (const TopoDS_Shape& shape : shapes()) {
        EXPECT_FALSE(DataHandle::StringToTopoDS(DataHandle::TopoDSToChar(shape)).IsNull());
        EXPECT_FALSE(DataHandle::StringToTopoDS(DataHandle::TopoDSToBRepText(shape)).IsNull());
    }
}

TEST(ShapeText, TextsCutShortGiveNoShape)
{
    for (const TopoDS_Shape& shape : shapes()) {
        const std::string brep = DataHandle::TopoDSToBRepText(shape);
        const std::string bytes = bytesOf(DataHandle::TopoDSToChar(shape));
        for (const double part : {0.25, 0.5, 0.75}) {
            EXPECT_TRUE(DataHandle::StringToTopoDS(brep.substr(0, std::size_t(brep.size() * part))).IsNull());
            EXPECT_TRUE(
                DataHandle::StringToTopoDS(binaryText(bytes.substr(0, std::size_t(bytes.size() * part)))).IsNull());
        }
    }
}

TEST(ShapeText, SurfacesWithoutTheirBasisGiveNoShape)
{
    // The first surface of a swept face replaced by one whose basis is a
    // trimmed or offset curve over a curve of no known kind: the kernel's
    // reader gets a null basis for it without failing, and built on null.
    const std::string brep = DataHandle::TopoDSToBRepText(shapes()[1]);
    const std::size_t from = sectionStart(brep, "Surfaces");
    const std::size_t to = brep.find("Triangulations");
    for (const char* surface :
        {"6 0 0 1\n8 0 1\n99\n", "7 0 0 0 1 0 0\n9 1 0 0 1\n99\n", "10 0 1 0 1\n6 0 0 1\n8 0 1\n99\n", "11 1\n99\n"}) {
        const std::string damaged = brep.substr(0, from) + surface + brep.substr(to);
        EXPECT_TRUE(DataHandle::StringToTopoDS(damaged).IsNull()) << surface;
    }
}

TEST(ShapeText, DamagedBinaryTextsGiveNoShape)
{
    const std::string bytes = bytesOf(DataHandle::TopoDSToChar(shapes()[0]));
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;

    // The root's orientation (the first byte of the last reference) out of
    // range: the first walk over the shape read past a table.
    std::string orientation = bytes;
    orientation[orientation.size() - 9] = 7;
    cases.push_back({"orientation out of range", orientation});

    // The first vertex's X coordinate (after its kind and tolerance) NaN.
    std::string nan = bytes;
    put(nan, sectionStart(nan, "TShapes") + 1 + 8, std::nan(""));
    cases.push_back({"vertex that is not finite", nan});

    // A triangulation asking for 2^31 - 1 nodes: gigabytes before reading.
    std::string nodes = bytes;
    put(nodes, sectionStart(nodes, "Triangulations"), std::int32_t {0x7fffffff});
    cases.push_back({"huge node count", nodes});

    // A curve section of a few hundred bytes of trimmed curves, each the
    // basis of the one before: the binary reader spun on it.
    std::string nested = "\nOpen CASCADE Topology V4, (c) Open Cascade\nLocations 0\nCurve2ds 0\nCurves 1\n";
    for (int i = 0; i < 40; ++i) {
        nested += '\x08';
        nested.append(16, '\0');
    }
    cases.push_back({"nested trimmed curves", nested});

    for (const Case& c : cases)
        EXPECT_TRUE(DataHandle::StringToTopoDS(binaryText(c.bytes)).IsNull()) << c.what;
}
