/*
 * Keeps a model object's identity, flags and observers, and passes its changes on to the
 * observers. Erase, Restore and DoDelete set their flag first and then call the virtual Update, so
 * observers read the new state.
 */
#include "shapes/TShape.h"

#include "bravix/RecordMembers.h"
#include "shapes/TViewShape.h"

TShape::TShape() : uuid(TUuid::createUuid()) { }

void TShape::Update()
{
    for (const auto& entry : observers)
        entry.second->Update(this);
}

void TShape::AddObserver(TObserver* observer)
{
    if (observer == nullptr)
        return;
    // The map holds a bare pointer, so the observer must outlive its entry here.
    observers[observer->Name()] = observer;
}

std::vector<opencascade::handle<AIS_TextLabel>> TShape::Lables()
{
    return {};
}

void TShape::ToJson(Json::Value& json)
{
    json["uuid"] = uuid.to_string();
    json["selected"] = selected;
}

bool TShape::FromJson(const Json::Value& json)
{
    uuid = TUuid::fromStr(bravix::RecordMembers::OrThrow::text(json["uuid"], "record: \"uuid\""));
    return true;
}

void TShape::Erase()
{
    erased = true;
    Update();
}

void TShape::Restore()
{
    erased = false;
    Update();
}

void TShape::DoDelete()
{
    deleted = true;
    Update();
}

// Copies the observer map directly, without AddObserver or Update: nobody is notified, and a
// subclass gets no chance to pass observers on.
void TShape::assign(TShape* other)
{
    if (other == nullptr)
        return;
    if (other != this)
        name = other->name;
    uuid = other->uuid;
    if (other != this)
        observers = other->observers;
}

void TShape::CopyObserver(TShape* other)
{
    if (other == nullptr)
        return;
    // Iterate over a copy: AddObserver may change the source's map (other may
    // be this object).
    const std::map<std::string, TObserver*> source = other->observers;
    for (const auto& entry : source)
        AddObserver(entry.second);
}
