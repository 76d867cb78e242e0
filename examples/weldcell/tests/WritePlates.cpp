// Writes the STEP files the example's test reads:
//   weldment   three plates welded together (a 300 x 200 base 10 thick and
//              two uprights 300 x 10 x 80 standing on it at y 50..60 and
//              140..150), kept as one part of the file's root assembly and
//              placed by it at (1000, 500, 0), turned a quarter turn about Z;
//   assembly   a base plate 400 x 300 x 10 with two L brackets with holes
//              and a tube standing on it, each its own part of the root
//              assembly, separate solids that touch, placed by the
//              assembly's locations (one bracket turned a quarter turn);
//   holed      a single plate 300 x 200 x 10 with a hole through it;
//   apart      (a BRep file) two such plates without hole side by side,
//              0.02 apart: too far to touch.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "CadParts.h"

namespace {

gp_Trsf placement(double x, double y, double z, double turnAboutZ = 0.0)
{
    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), turnAboutZ);
    move.SetTranslation(gp_Vec(x, y, z));
    return move * turn;
}

TopoDS_Shape cut(const TopoDS_Shape& from, const TopoDS_Shape& tool)
{
    BRepAlgoAPI_Cut cutter(from, tool);
    return cutter.Shape();
}

// A hole of diameter `d` through a cut-out along `axis` from `at`.
TopoDS_Shape drill(const TopoDS_Shape& from, const gp_Pnt& at, const gp_Dir& axis, double d, double depth)
{
    return cut(from, BRepPrimAPI_MakeCylinder(gp_Ax2(at, axis), d / 2, depth).Shape());
}

bool weldment(const char* path)
{
    BRep_Builder builder;
    TopoDS_Compound plates;
    builder.MakeCompound(plates);
    builder.Add(plates, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 300, 200, 10).Shape());
    for (double y : {50.0, 140.0})
        builder.Add(plates, BRepPrimAPI_MakeBox(gp_Pnt(0, y, 10), 300, 10, 80).Shape());
    return writeStepAssembly({{"weldment", plates, placement(1000, 500, 0, M_PI / 2)}}, "plates-cell", path);
}

// An L bracket 100 long (along Y), its foot 60 x 8 on the floor, its
// upright 8 thick and 80 high at x 0..8, with two holes of 12 through the
// upright.
TopoDS_Shape lBracket()
{
    BRepBuilderAPI_MakePolygon profile;
    for (const gp_Pnt& p :
        {gp_Pnt(0, 0, 0), gp_Pnt(60, 0, 0), gp_Pnt(60, 0, 8), gp_Pnt(8, 0, 8), gp_Pnt(8, 0, 80), gp_Pnt(0, 0, 80)})
        profile.Add(p);
    profile.Close();
    TopoDS_Shape bracket
        = BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeFace(profile.Wire()).Face(), gp_Vec(0, 100, 0)).Shape();
    for (double y : {30.0, 70.0})
        bracket = drill(bracket, gp_Pnt(-1, y, 50), gp_Dir(1, 0, 0), 12, 10);
    return bracket;
}

// A tube 40 across, bore 30, 80 high, standing on the XY plane.
TopoDS_Shape tube()
{
    return cut(BRepPrimAPI_MakeCylinder(20, 80).Shape(),
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, -1), gp_Dir(0, 0, 1)), 15, 82).Shape());
}

// The plate covers x 500..900, y 200..500, z 0..10. Bracket 1 stands at
// x 560..620, y 260..360 with its upright at the back (x 560..568);
// bracket 2, turned, at x 740..840, y 300..360 with its upright at y
// 300..308; the tube around (700, 430).
bool assembly(const char* path)
{
    const TopoDS_Shape bracket = lBracket();
    return writeStepAssembly(
        {{"base-plate", BRepPrimAPI_MakeBox(400, 300, 10).Shape(), placement(500, 200, 0)},
            {"bracket", bracket, placement(560, 260, 10)}, {"bracket", bracket, placement(840, 300, 10, M_PI / 2)},
            {"tube", tube(), placement(700, 430, 10)}},
        "bracket-cell", path);
}

bool holed(const char* path)
{
    const TopoDS_Shape plate
        = drill(BRepPrimAPI_MakeBox(300, 200, 10).Shape(), gp_Pnt(150, 100, -1), gp_Dir(0, 0, 1), 40, 12);
    return writeStepAssembly({{"holed-plate", plate, placement(200, 100, 0)}}, "holed-cell", path);
}

bool apart(const char* path)
{
    BRep_Builder builder;
    TopoDS_Compound plates;
    builder.MakeCompound(plates);
    const TopoDS_Shape plate = BRepPrimAPI_MakeBox(300, 200, 10).Shape();
    builder.Add(plates, plate);
    builder.Add(plates, plate.Moved(TopLoc_Location(placement(300.02, 0, 0))));
    return BRepTools::Write(plates, path);
}

} // namespace

int main(int argc, char** argv)
{
    struct Kind {
        const char* name;
        bool (*write)(const char*);
    };
    const Kind kinds[] = {{"weldment", weldment}, {"assembly", assembly}, {"holed", holed}, {"apart", apart}};
    if (argc == 3)
        for (const Kind& kind : kinds)
            if (std::strcmp(argv[1], kind.name) == 0)
                return kind.write(argv[2]) ? 0 : 1;
    std::fprintf(stderr, "usage: weldcell_write_plates weldment|assembly|holed FILE.step, apart FILE.brep\n");
    return 2;
}
