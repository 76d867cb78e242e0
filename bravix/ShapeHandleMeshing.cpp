/*
 * Triangulates a whole shape as soon as one of its faces is found without a triangulation.
 */
#include "bravix/ShapeHandleMeshing.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

namespace ShapeHandle {

void meshIfNeeded(const TopoDS_Shape& shape)
{
    if (shape.IsNull())
        return;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        TopLoc_Location location;
        if (BRep_Tool::Triangulation(TopoDS::Face(it.Current()), location).IsNull()) {
            // The mesher covers all faces and stores its result in them, so the scan can stop
            // here.
            BRepMesh_IncrementalMesh(shape, kMeshDeflection, false, kMeshAngle, false);
            return;
        }
    }
}

} // namespace ShapeHandle
