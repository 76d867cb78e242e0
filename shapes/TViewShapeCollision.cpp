/*
 * Makes a shape's collision proxy on first request and keeps each proxy it has held alive through
 * ownedCollisionBoxes, while collisionBox points to the current one. Creation and replacement both
 * pass through SetBVHCollisionBox, so ownership is taken in one place.
 */
#include <algorithm>

#include "bravix/gpHandle.h"
#include "shapes/KeepAlive.h"
#include "shapes/TCollisionBox.h"
#include "shapes/TViewShape.h"

namespace {

constexpr double kSamePlacement = 1e-7;

} // namespace

void TViewShape::CollisionBoxDeleter::operator()(TCollisionBox* box) const
{
    delete box;
}

bool TViewShape::CreateCollisionBox(TopBoxType type)
{
    if (collisionBox == nullptr) {
        const KeepAlive guard(this);
        SetBVHCollisionBox(new TCollisionBox(this, type));
    }
    return true;
}

TCollisionBox* TViewShape::GetCollisionBox()
{
    if (collisionBox == nullptr)
        return GetBVHCollisionBox(false);
    const gp_Trsf current = Transformation();
    if (!gpHandle::sameTrsf(current, collisionBox->GetBoxTrsf(), kSamePlacement))
        collisionBox->FollowPlacement(current);
    return collisionBox;
}

TCollisionBox* TViewShape::GetBVHCollisionBox(bool existingOnly)
{
    if (collisionBox == nullptr && !existingOnly)
        CreateCollisionBox(TopBox_MergedShape);
    return collisionBox;
}

void TViewShape::SetBVHCollisionBox(TCollisionBox* box)
{
    const bool owned = std::any_of(
        ownedCollisionBoxes.begin(), ownedCollisionBoxes.end(), [box](const auto& held) { return held.get() == box; });
    // A box set a second time must not be added again, since two unique_ptrs to one proxy would
    // each delete it.
    if (box != nullptr && !owned)
        ownedCollisionBoxes.emplace_back(box);
    collisionBox = box;
}
