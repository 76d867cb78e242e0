// Writes the STEP assembly the example's test reads: a weldment of three
// plates welded together (a 300 x 200 base 10 thick and two uprights
// 300 x 10 x 80 standing on it at y 50..60 and 140..150), kept as one part
// of the file's root assembly and placed by it at (1000, 500, 0), turned a
// quarter turn about Z.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax1.hxx>

#include <cmath>
#include <cstdio>

#include "CadParts.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: weldcell_write_plates FILE.step\n");
        return 2;
    }
    BRep_Builder builder;
    TopoDS_Compound weldment;
    builder.MakeCompound(weldment);
    builder.Add(weldment, BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 300, 200, 10).Shape());
    for (double y : {50.0, 140.0})
        builder.Add(weldment, BRepPrimAPI_MakeBox(gp_Pnt(0, y, 10), 300, 10, 80).Shape());

    gp_Trsf turn, move;
    turn.SetRotation(gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), M_PI / 2);
    move.SetTranslation(gp_Vec(1000, 500, 0));
    return writeStepAssembly({{"weldment", weldment, move * turn}}, "plates-cell", argv[1]) ? 0 : 1;
}
