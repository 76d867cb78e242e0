#pragma once

#include <AIS_TextLabel.hxx>
#include <Standard_Handle.hxx>
#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "bravix/TUuid.h"
#include "shapes/TObserver.h"

class TViewShape;

// Observable base of every displayed model object (work paths, traces, welds,
// workpieces). A change is published by calling Update, which hands the object
// to every registered observer in ascending order of observer name.
//
// The destructor is protected and not virtual: an owner destroys a model
// object as the class it was created as, never through a TShape pointer.
class TShape {
public:
    TShape();

    // Notifies every observer, in ascending name order.
    virtual void Update();
    // Registers the observer under its Name(), replacing one of the same name.
    // A null observer is ignored.
    virtual void AddObserver(TObserver* observer);
    // The display shapes of the object.
    virtual std::vector<opencascade::handle<TViewShape>> Shapes() = 0;
    // The text labels of the object; none by default.
    virtual std::vector<opencascade::handle<AIS_TextLabel>> Lables();
    // Writes "uuid" and "selected"; other members of json are left alone.
    virtual void ToJson(Json::Value& json);
    // Reads "uuid"; "selected" is not read back. bravix::RecordMembers::RecordError,
    // with nothing read, for a "uuid" that is no text.
    virtual bool FromJson(const Json::Value& json);
    virtual void Erase();
    virtual void Restore();
    virtual void DoDelete();
    // Takes name, identifier and observers of other; keeps this object's flags.
    virtual void assign(TShape* other);

    TUuid Uuid() const { return uuid; }
    void SetUuid(TUuid id) { uuid = id; }
    std::string Name() const { return name; }
    void setName(std::string text) { name = std::move(text); }
    bool Erased() const { return erased; }
    bool getDeleted() const { return deleted; }
    bool isUpdating() const { return updating; }
    void SetSelected(bool value) { selected = value; }
    bool Selected() const { return selected; }
    bool getHighlight() const { return false; }
    void setHighlight(bool) { }

    // Registers every observer of other on this object through the virtual
    // AddObserver, so that a subclass passes each one on to its parts.
    void CopyObserver(TShape* other);

protected:
    TShape(const TShape&) = default;
    TShape(TShape&&) = default;
    TShape& operator=(const TShape&) = default;
    TShape& operator=(TShape&&) = default;
    ~TShape() = default;

    std::map<std::string, TObserver*> observers;
    TUuid uuid;
    std::string name;
    bool updating = false;
    bool selected = false;
    bool erased = false;
    bool deleted = false;
};
