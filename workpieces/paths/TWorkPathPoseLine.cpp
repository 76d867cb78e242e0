// The pose line: one arrow per pose, oriented like the tool, the first one
// larger and with an axes marker standing back along its tool axis.
#include <Quantity_Color.hxx>
#include <TopLoc_Datum3D.hxx>

#include "bravix/ShapeHandleArrows.h"
#include "bravix/gpHandle.h"
#include "shapes/TViewShapeUtils.h"
#include "workpieces/paths/TWorkPath.h"

namespace {

// Any choice outside 0 to 4 falls back to yellow, the same as choice 2, so a colour number from
// elsewhere needs no check beforehand.
Quantity_Color poseLineArrowColor(int choice)
{
    switch (choice) {
    case 0:
        return Quantity_Color(Quantity_NOC_GREEN);
    case 1:
        return Quantity_Color(Quantity_NOC_RED);
    case 2:
        return Quantity_Color(Quantity_NOC_YELLOW);
    case 3:
        return Quantity_Color(Quantity_NOC_YELLOWGREEN);
    case 4:
        return Quantity_Color(45.0 / 255.0, 45.0 / 255.0, 45.0 / 255.0, Quantity_TOC_RGB);
    default:
        return Quantity_Color(Quantity_NOC_YELLOW);
    }
}

} // namespace

void TWorkPath::GenePoseLineViewShape()
{
    // The view's observer detaches and removes the old arrows on this request.
    poseLineShape->SetNeedClear(true);
    Update();
    // Arrows no observer took away would stay beside the new ones.
    removePoseLineChildren();
    // The request is withdrawn before the new arrows go in; left set, it would ask for their
    // removal at the next Update.
    poseLineShape->SetNeedClear(false);

    const std::vector<LocEuler> poses = getViewPts();
    if (!poses.empty()) {
        // Both arrow shapes are made once before the loop and reused, since the arrows differ only
        // in placement.
        const TopoDS_Shape smallArrow = ShapeHandle::geneTraceArrow(0.2, 50);
        const TopoDS_Shape firstArrow = ShapeHandle::geneTraceArrow(0.2, 100);
        const Quantity_Color color = poseLineArrowColor(poseLineColor);
        for (std::size_t i = 0; i < poses.size(); ++i) {
            const LocEuler& pose = poses[i];
            opencascade::handle<TViewShape> arrow = TViewShapeUtils::geneTraceArrow(
                i == 0 ? firstArrow : smallArrow, pose.loc, pose.euler, gp_Trsf(), color);
            // Attaching this way keeps the arrow's place in the world even when transformedBy has
            // moved the parent; a plain AddChild would add the parent's placement to it.
            poseLineShape->AddChildWithCurrentTransformation(arrow);
            if (i == 0) {
                // Normalized, so that the marker stands exactly 130 back: for a pose at the origin
                // whose axis is (0, 0, 1) it sits at (0, 0, -130).
                const gp_Vec axis = gpHandle::Euler2Vec(pose.euler, pose.loc).Normalized();
                opencascade::handle<TViewShape> marker = TViewShapeUtils::genDirModel();
                marker->SetLocalTransformation(new TopLoc_Datum3D(
                    gpHandle::locEuler2Trsf(LocEuler(pose.loc.Translated(-130.0 * axis), pose.euler))));
                poseLineShape->AddChildWithCurrentTransformation(marker);
            }
        }
    }
    // New arrows start hidden; DisplayPoseLineViewShape(true) shows them.
    poseLineShape->SetVisible(false);
}

void TWorkPath::removePoseLineChildren()
{
    // The list is copied because RemoveChild changes the parent's own list during the loop.
    const PrsMgr_ListOfPresentableObjects children = poseLineShape->Children();
    for (const opencascade::handle<PrsMgr_PresentableObject>& child : children)
        poseLineShape->RemoveChild(child);
}

void TWorkPath::DisplayPoseLineViewShape(bool show)
{
    poseLineShape->SetVisible(show);
    Update();
}

void TWorkPath::DeletePoseLineViewShape()
{
    // The request stays set after this call, until GenePoseLineViewShape withdraws it. The display
    // shape itself is kept and can be filled again.
    poseLineShape->SetNeedClear(true);
    Update();
}

opencascade::handle<TViewShape> TWorkPath::GetPoseLineViewShape()
{
    // Regeneration refills this same object, so a handle obtained earlier also shows the new
    // arrows.
    return poseLineShape;
}
