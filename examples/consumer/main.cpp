// A minimal host: a weld path on an L-shaped part, one forward kinematics
// call, one planner call and a view not yet initialised (drawing needs an X
// server), all through the installed package.
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeBox.hxx>

#include <cstdio>

#include "kinematics/Artiko.h"
#include "shapes/TViewShape.h"
#include "taskplan/IExport.h"
#include "view/THalvik.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TWeldPath.h"

int main()
{
    // Upright wall x 0..50 on a base z 0..50: the inside corner runs along Y
    // at x = z = 50.
    const TopoDS_Shape wall = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(50, 100, 100)).Shape();
    const TopoDS_Shape base = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), gp_Pnt(100, 100, 50)).Shape();
    opencascade::handle<TViewShape> part = new TViewShape(BRepAlgoAPI_Fuse(wall, base).Shape());

    workpieces::OwnedPath<TWeldPath> weld(new TWeldPath());
    weld->init(TGeoCurve(gp_Pnt(50, 0, 50), gp_Pnt(50, 100, 50)), part);
    weld->geneWorkPtsOrg();
    const std::size_t poses = weld->getWorkPtsOrg().size();

    const double joints[6] = {0, 0, 0, 0, 0, 0};
    const TPoint9D tool = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double flange[6] = {0, 0, 0, 0, 0, 0};
    const TRobotParams arm = {78.6013, 0.0464, 341.097, 448.518, 80.0627, 427.78, 98.0679, 0, 0};
    kinematics6_Forward_zelRobot(joints, tool, flange, &arm);

    IExport* planner = CreateExportObj();
    const int sum = planner->TestSum(2, 3);
    DestroyExportObj(planner);

    THalvik view;
    const bool viewIdle = view.Scale() == -1.0f && view.ViewObserver() == nullptr;

    std::printf("weld poses: %zu, flange at (%.3f, %.3f, %.3f), planner sum %d, view idle %d\n", poses, flange[0],
        flange[1], flange[2], sum, viewIdle ? 1 : 0);
    return poses > 0 && sum == 5 && viewIdle ? 0 : 1;
}
