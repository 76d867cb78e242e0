// Display of the passes of a multi-pass weld: pose lines, number labels and
// pass beads.
#include <Standard_Failure.hxx>

#include <exception>
#include <stdexcept>
#include <string>

#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/WeldDisplay.h"
#include "workpieces/paths/ChannelPortColor.h"
#include "workpieces/paths/TMultiPath.h"

namespace {

constexpr double kPassBeadTransparency = 0.6;

} // namespace

void TMultiWeld::genePoseLines()
{
    for (TMultiPath* pass : setPasses()) {
        pass->GenePoseLineViewShape();
        // GenePoseLineViewShape has to come first, as its display shape is used here without a
        // null test.
        pass->GetPoseLineViewShape()->SetVisible(true);
        pass->Update();
    }
}

void TMultiWeld::setMultiMdlVisible(bool visible)
{
    for (TMultiPath* pass : setPasses())
        pass->DisplayPoseLineViewShape(visible);
}

void TMultiWeld::transformedBy(gp_Trsf T)
{
    for (TMultiPath* pass : setPasses())
        pass->transformedBy(T);
    // geneMultiWeldBead stores a bead only once it is built, so no entry needs a null test here.
    for (const auto& [pass, bead] : beads)
        bead->transformBy(T);
    for (const auto& [pass, label] : labels)
        WeldDisplay::moveLabel(label, T);
}

void TMultiWeld::setLabelName(int i)
{
    // getOneMultiPath would take -1 as the last pass, which would then be labelled "0"; negative
    // indices are therefore turned away first.
    TMultiPath* pass = i >= 0 ? getOneMultiPath(i) : nullptr;
    if (pass == nullptr)
        return;
    const std::vector<LocEuler>& poses = pass->getWorkPts();
    if (poses.empty())
        throw std::out_of_range("invalid vector subscript");
    // Without a seam the default transformation is the identity, and the label sits at the pose's
    // own coordinates.
    const gp_Trsf toWorld = seam != nullptr ? WeldDisplay::seamToWorld(*seam) : gp_Trsf();
    labels[pass] = WeldDisplay::label(std::to_string(i + 1), poses.front().loc.Transformed(toWorld));
}

opencascade::handle<TViewShape> TMultiWeld::BuildPassBeadShape(TMultiPath* pass) const
{
    if (seam == nullptr || pass == nullptr)
        return nullptr;
    opencascade::handle<TViewShape> bead = WeldDisplay::bead(*seam, *pass, WeldDisplay::kPassRadii);
    if (bead.IsNull())
        return nullptr;
    // The port is read while the bead is built, so this code shows a changed port only when it
    // builds the bead again.
    bead->setFaceColor(ChannelPortColor(pass->getChannelPort()));
    bead->SetAllTransparency(kPassBeadTransparency);
    return bead;
}

bool TMultiWeld::geneMultiWeldBead(int i)
{
    TMultiPath* pass = i >= 0 ? getOneMultiPath(i) : nullptr;
    if (pass == nullptr)
        return false;
    opencascade::handle<TViewShape> bead;
    // A pass bead that cannot be built is left out; the weld works without it.
    try {
        bead = BuildPassBeadShape(pass);
    } catch (const Standard_Failure&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    if (bead.IsNull())
        return false;
    bead->SetVisible(true);
    // Reached only after a successful build, so a failed attempt leaves the pass's earlier bead in
    // the map.
    beads[pass] = bead;
    Update();
    return true;
}

void TMultiWeld::geneWeldBeads()
{
    // The result is ignored on purpose of the loop: a pass without a bead does not stop the later
    // ones. Each bead built already runs Update, so three beads give four updates with the one
    // below, which also runs when no bead was built.
    for (int i = 0; i < multiWeldCount(); ++i)
        geneMultiWeldBead(i);
    Update();
}
