/*
 * Turns a line of sight and a face into a local frame: the line is intersected with the face, the
 * hit with the lowest parameter along V is chosen, and the face normal there becomes Z.
 */
#include "bravix/ShapeHandlePicking.h"

#include <BRepGProp_Face.hxx>
#include <IntCurvesFace_ShapeIntersector.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Lin.hxx>
#include <gp_Vec.hxx>

#include "bravix/gpHandle.h"

namespace ShapeHandle {

gp_Trsf getTrsfFromShape(const gp_Pnt& P, const gp_Dir& V, const TopoDS_Shape& face)
{
    if (face.IsNull() || face.ShapeType() != TopAbs_FACE) {
        return gp_Trsf();
    }
    IntCurvesFace_ShapeIntersector intersector;
    intersector.Load(face, Precision::Confusion());
    // The line is searched in both directions, so hits behind P count too: parameters -4 and 2
    // select -4.
    intersector.Perform(gp_Lin(P, V), -Precision::Infinite(), Precision::Infinite());
    if (!intersector.IsDone() || intersector.NbPnt() == 0) {
        return gp_Trsf();
    }
    int first = 1;
    for (int i = 2; i <= intersector.NbPnt(); ++i) {
        if (intersector.WParameter(i) < intersector.WParameter(first)) {
            first = i;
        }
    }
    const gp_Pnt hit = intersector.Pnt(first);
    gp_Pnt onFace;
    gp_Vec normal;
    BRepGProp_Face(TopoDS::Face(face))
        .Normal(intersector.UParameter(first), intersector.VParameter(first), onFace, normal);
    // At a singular point of the surface, face the viewer.
    const gp_Dir z = normal.Magnitude() > gp::Resolution() ? gp_Dir(normal) : V.Reversed();
    // Only the origin and Z are prescribed; gp_Ax2 picks the X direction itself.
    return gpHandle::Ax2ToTrsf(gp_Ax2(hit, z));
}

} // namespace ShapeHandle
