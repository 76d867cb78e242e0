// The multi-pass data a weld seam owns.
#include "workpieces/model/TMultiWeld.h"
#include "workpieces/model/TWeldSeam.h"

// Takes ownership of data, which must come from new, since a later swap deletes it. Observers are
// added to the new object, so later changes reach them too.
void TWeldSeam::replaceMultiData(TMultiWeld* data)
{
    // Without this return, passing the held object would delete it and then store the dangling
    // pointer.
    if (data == multiData)
        return;
    if (multiData != nullptr) {
        multiData->DoDelete();
        delete multiData;
    }
    multiData = data;
    if (multiData != nullptr) {
        for (const auto& [observerName, observer] : observers)
            multiData->AddObserver(observer);
    }
}

void TWeldSeam::assignMultiData(const TMultiWeld* source)
{
    if (source == nullptr) {
        replaceMultiData(nullptr);
        return;
    }
    // The copy is complete before the old data goes, so the seam's own multiData can be the
    // source.
    auto* copy = new TMultiWeld(this);
    copy->copyPasses(*source);
    replaceMultiData(copy);
}

void TWeldSeam::releaseMultiData()
{
    if (multiData == nullptr)
        return;
    multiData->releasePasses();
    delete multiData;
    multiData = nullptr;
}
