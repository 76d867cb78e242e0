/*
 * Keeps a seam's ordered list of weld passes and carries calls on to them. Calls such as Update,
 * Erase and setModel run over setPasses, which leaves out empty slots, while access by index
 * counts those slots too. Passes are held as raw pointers and are freed through deletePass, which
 * tells their observers first, or through releasePasses, which does not. The bead and label maps
 * are keyed by pass pointer, so an entry has to go when its pass is freed.
 */
#include "workpieces/model/TMultiWeld.h"

#include <utility>

#include "workpieces/model/TWeldSeam.h"
#include "workpieces/paths/PathOwnership.h"
#include "workpieces/paths/TMultiPath.h"

using namespace workpieces;

TWeldPath* TMultiWeld::Iterator::operator*() const
{
    if (index == 0)
        return owner->getBasePath();
    if (index < 0 || index >= count)
        return nullptr;
    // Position k is list entry k - 1: with three passes count is 4 and position 3 reads passes[2].
    // Position 0 has to be handled above, since -1 would be taken as the last pass.
    return owner->getOneMultiPath(index - 1);
}

TMultiWeld::TMultiWeld(TWeldSeam* seam) : seam(seam) { }

TMultiWeld::TMultiWeld(TWeldSeam* seam, std::vector<TMultiPath*> given) : seam(seam), passes(std::move(given)) { }

std::vector<TMultiPath*> TMultiWeld::setPasses() const
{
    // A separate list, so a loop over it keeps its iterators if a call changes passes; it does not
    // keep the passes alive.
    std::vector<TMultiPath*> set;
    for (TMultiPath* pass : passes) {
        if (pass != nullptr)
            set.push_back(pass);
    }
    return set;
}

TWeldPath* TMultiWeld::getBasePath() const
{
    // Asked each time, so that it follows a weld path or series data the seam
    // was given later.
    return seam != nullptr ? seam->getWeldPath() : nullptr;
}

// ---- Virtual slots ----

void TMultiWeld::Update()
{
    for (TMultiPath* pass : setPasses())
        pass->Update();
}

void TMultiWeld::AddObserver(TObserver* observer)
{
    for (TMultiPath* pass : setPasses())
        pass->AddObserver(observer);
}

std::vector<opencascade::handle<TViewShape>> TMultiWeld::Shapes()
{
    std::vector<opencascade::handle<TViewShape>> shapes;
    for (TMultiPath* pass : setPasses())
        shapes.push_back(pass->GetPoseLineViewShape());
    return shapes;
}

void TMultiWeld::ToJson(Json::Value& array)
{
    // Empty slots leave no record, so positions can shift: A, null, B is written as two records
    // and read back as A, B.
    for (TMultiPath* pass : setPasses()) {
        Json::Value record;
        pass->ToJson(record);
        array.append(record);
    }
}

bool TMultiWeld::FromJson(const Json::Value& array)
{
    if (array.isNull())
        return true;
    if (!array.isArray())
        return false;
    for (const Json::Value& record : array) {
        OwnedPath<TMultiPath> pass(new TMultiPath());
        if (!pass->FromJson(record))
            return false;
        passes.push_back(pass.release());
    }
    return true;
}

void TMultiWeld::Erase()
{
    for (TMultiPath* pass : setPasses())
        pass->Erase();
}

void TMultiWeld::Restore()
{
    for (TMultiPath* pass : setPasses())
        pass->Restore();
}

void TMultiWeld::DoDelete()
{
    TShape::DoDelete();
    UpdateQuantity(0);
}

Json::Value TMultiWeld::ToCAMPath()
{
    return Json::Value();
}

// ---- Passes ----

TMultiPath* TMultiWeld::getOneMultiPath(int i) const
{
    const int count = multiWeldCount();
    // With three passes, -1 becomes 2 and -3 becomes 0, while -4 becomes -1 and gives null below.
    if (i < 0)
        i += count;
    if (i < 0 || i >= count)
        return nullptr;
    return passes[i];
}

void TMultiWeld::deletePass(TMultiPath* pass)
{
    if (pass == nullptr)
        return;
    // Its observers, the view among them, take its displays away first.
    pass->DoDelete();
    // Dropped before the pass is freed: a later pass could get the same address and would find the
    // old entries.
    beads.erase(pass);
    labels.erase(pass);
    destroyWorkPath(pass);
}

void TMultiWeld::setOneMultiPath(TMultiPath* pass, int i)
{
    // Setting the pass already held there must change nothing, or it would be freed while still in
    // the list.
    if (i < 0 || i >= multiWeldCount() || passes[i] == pass)
        return;
    TMultiPath* replaced = passes[i];
    passes[i] = pass;
    deletePass(replaced);
}

void TMultiWeld::UpdateQuantity(int n)
{
    // Emptied first, so that no observer sees a pass that is being freed.
    std::vector<TMultiPath*> held;
    held.swap(passes);
    for (TMultiPath* pass : held)
        deletePass(pass);
    passes.assign(n > 0 ? n : 0, nullptr);
}

void TMultiWeld::releasePasses()
{
    for (TMultiPath* pass : passes)
        destroyWorkPath(pass);
    passes.clear();
    beads.clear();
    labels.clear();
}

void TMultiWeld::copyPasses(const TMultiWeld& other)
{
    // A self-copy would free the passes before they are read.
    if (&other == this)
        return;
    UpdateQuantity(0);
    for (TMultiPath* source : other.passes) {
        TMultiPath* pass = nullptr;
        if (source != nullptr) {
            pass = new TMultiPath();
            pass->assign(static_cast<TWeldPath*>(source));
        }
        passes.push_back(pass);
    }
}

bool TMultiWeld::AllPathsValid() const
{
    for (TMultiPath* pass : setPasses()) {
        if (pass->getPoseLineColor() != 0)
            return false;
    }
    return true;
}

void TMultiWeld::setModel(const opencascade::handle<TViewShape>& model)
{
    for (TMultiPath* pass : setPasses())
        pass->setModel(model);
}

void TMultiWeld::TransformedByRemap(gp_Trsf T)
{
    for (TMultiPath* pass : setPasses())
        pass->TransformedByRemap(T);
}

TMultiWeld* TMultiWeld::read(TWeldSeam* seam, const Json::Value& array)
{
    auto* data = new TMultiWeld(seam);
    if (data->FromJson(array))
        return data;
    // The destructor frees no passes, so those read before the failing record are freed here.
    data->releasePasses();
    delete data;
    return nullptr;
}
