/*
 * Checks how shapes notify observers and what happens to names, identifiers, flags and observer
 * lists when a shape is assigned, copied or passed through JSON. Each recording observer appends
 * to a log owned by the test, so one comparison of that log checks both who was called and in what
 * order. The shapes register observers by address, so each test declares its log first, then the
 * observers, then the shapes that use them.
 */
#include "shapes/TObserver.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "shapes/TShape.h"
#include "shapes/TViewShape.h"

namespace {

// Records every notification it gets as "<name>:<object name>" in a shared log.
class RecordingObserver : public TObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>& log, bool throws = false)
        : name_(std::move(name)), log_(log), throws_(throws)
    {
    }
    void Update(TShape* shape) override
    {
        // The entry is written before the throw, so a failing observer still leaves its trace in
        // the log.
        log_.push_back(name_ + ":" + shape->Name());
        if (throws_)
            throw std::runtime_error("observer failed");
    }
    std::string Name() override { return name_; }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool throws_;
};

class Model : public TShape {
public:
    std::vector<opencascade::handle<TViewShape>> Shapes() override { return {}; }
    void Update() override
    {
        // Counting comes first, so a call is counted even when an observer throws out of the base
        // class.
        ++updates;
        TShape::Update();
    }
    int updates = 0;
};

// Passes each observer on to a part, as owners of paths do.
class Owner : public Model {
public:
    void AddObserver(TObserver* observer) override
    {
        // The observer must not be null here, because its name is read before anything else.
        added.push_back(observer->Name());
        TShape::AddObserver(observer);
        part.AddObserver(observer);
    }
    std::vector<std::string> added;
    Model part;
};

} // namespace

TEST(Observer, NotifiesInNameOrderAndReplacesByName)
{
    std::vector<std::string> log;
    RecordingObserver b1("B", log), a("A", log), b2("B", log);
    Model model;
    model.setName("m");
    model.AddObserver(&b1);
    model.AddObserver(&a);
    model.AddObserver(&b2);
    // A null observer is ignored: the update below logs two entries and does not fail.
    model.AddObserver(nullptr);

    model.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"A:m", "B:m"}));

    // Only the second "B" is registered: it gets the call, the first never does.
    log.clear();
    Model other;
    other.setName("o");
    // The copied observers are handed the shape being updated, not the one they were copied from,
    // hence "o" instead of "m" in the log.
    other.CopyObserver(&model);
    other.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"A:o", "B:o"}));
}

TEST(Observer, StateOperationsSetTheirFlagAndNotifyThroughTheVirtualUpdate)
{
    struct Case {
        const char* what;
        std::vector<void (TShape::*)()> calls;
        bool erased;
        bool deleted;
        int notifications;
    };
    // Restore takes back Erase but not DoDelete, and it notifies even when there was nothing to
    // restore. DoDelete followed by Restore therefore ends with deleted still true and two
    // notifications.
    const std::vector<Case> cases = {
        {"Erase", {&TShape::Erase}, true, false, 1},
        {"Erase, Restore", {&TShape::Erase, &TShape::Restore}, false, false, 2},
        {"Restore", {&TShape::Restore}, false, false, 1},
        {"DoDelete", {&TShape::DoDelete}, false, true, 1},
        {"DoDelete, Restore", {&TShape::DoDelete, &TShape::Restore}, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        RecordingObserver observer("Context", log);
        Model model;
        model.AddObserver(&observer);
        for (auto call : c.calls)
            (model.*call)();
        EXPECT_EQ(model.Erased(), c.erased);
        EXPECT_EQ(model.getDeleted(), c.deleted);
        // This counter grows only if the base class operations reach the override of Update in
        // Model.
        EXPECT_EQ(model.updates, c.notifications);
        EXPECT_EQ(static_cast<int>(log.size()), c.notifications);
        EXPECT_FALSE(model.isUpdating());
    }
}

TEST(Observer, ExceptionOfAnObserverStopsTheRestAndReachesTheCaller)
{
    std::vector<std::string> log;
    // The throwing observer is registered last but sorts first by name, so the missing "B" entry
    // proves that the loop stopped. The model has no name, which leaves "A:" with nothing after
    // the colon.
    RecordingObserver a("A", log, true), b("B", log);
    Model model;
    model.AddObserver(&b);
    model.AddObserver(&a);
    EXPECT_THROW(model.Update(), std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string> {"A:"}));
}

TEST(Observer, DefaultsOfANewModelObject)
{
    Model first, second;
    EXPECT_FALSE(first.Uuid().isNull());
    EXPECT_NE(first.Uuid(), second.Uuid());
    EXPECT_EQ(first.Name(), "");
    EXPECT_FALSE(first.Selected());
    EXPECT_FALSE(first.Erased());
    EXPECT_FALSE(first.getDeleted());
    EXPECT_TRUE(first.Lables().empty());
    first.setHighlight(true);
    EXPECT_FALSE(first.getHighlight());
}

TEST(Observer, JsonRestoresTheIdentifierButNotTheSelection)
{
    Model source;
    source.SetSelected(true);
    Json::Value json;
    // A key set beforehand shows that ToJson adds to the value it is given instead of replacing
    // it.
    json["kept"] = 7;
    source.ToJson(json);
    EXPECT_EQ(json["kept"].asInt(), 7);
    EXPECT_EQ(json["uuid"].asString(), source.Uuid().to_string());
    EXPECT_TRUE(json["selected"].asBool());

    Model loaded;
    EXPECT_TRUE(loaded.FromJson(json));
    EXPECT_EQ(loaded.Uuid(), source.Uuid());
    EXPECT_FALSE(loaded.Selected());

    // An object without "uuid" still loads successfully, but the identifier becomes null instead
    // of keeping its earlier value.
    EXPECT_TRUE(loaded.FromJson(Json::Value(Json::objectValue)));
    EXPECT_TRUE(loaded.Uuid().isNull());
}

TEST(Observer, AssignCopiesNameIdentifierAndObserversButKeepsFlags)
{
    std::vector<std::string> log;
    RecordingObserver observer("Context", log);
    Model source;
    source.setName("weld 1");
    source.AddObserver(&observer);
    source.SetSelected(true);
    source.Erase();

    Model target;
    // Source and target start with different flags, so a flag copied by assign would show up in
    // the checks below.
    target.DoDelete();
    target.assign(&source);
    EXPECT_EQ(target.Name(), "weld 1");
    EXPECT_EQ(target.Uuid(), source.Uuid());
    EXPECT_FALSE(target.Selected());
    EXPECT_FALSE(target.Erased());
    EXPECT_TRUE(target.getDeleted());
    // Erase on the source has already logged an entry, which would otherwise be counted with the
    // update below.
    log.clear();
    target.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"Context:weld 1"}));

    const TUuid before = target.Uuid();
    // Self-assignment must not drop the observers either; the update after the null calls would
    // then log nothing.
    target.assign(&target);
    EXPECT_EQ(target.Name(), "weld 1");
    EXPECT_EQ(target.Uuid(), before);
    EXPECT_TRUE(target.getDeleted());

    // No source: nothing is taken.
    target.assign(nullptr);
    target.CopyObserver(nullptr);
    EXPECT_EQ(target.Name(), "weld 1");
    EXPECT_EQ(target.Uuid(), before);
    log.clear();
    target.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"Context:weld 1"}));

    // A member-wise copy shares observers and identifier.
    Model copy(source);
    EXPECT_EQ(copy.Uuid(), source.Uuid());
    // Unlike assign, the copy constructor takes the erased flag along.
    EXPECT_TRUE(copy.Erased());
    log.clear();
    copy.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"Context:weld 1"}));
}

TEST(Observer, CopyObserverGoesThroughTheSubclassAddObserverInNameOrder)
{
    std::vector<std::string> log;
    RecordingObserver z("Z", log), context("Context", log), a("A", log);
    Model source;
    source.AddObserver(&z);
    source.AddObserver(&context);
    source.AddObserver(&a);

    Owner owner;
    owner.CopyObserver(&source);
    EXPECT_EQ(owner.added, (std::vector<std::string> {"A", "Context", "Z"}));
    owner.part.setName("part");
    // Only the part is updated, so these entries exist only if CopyObserver called the override
    // that forwards each observer.
    owner.part.Update();
    EXPECT_EQ(log, (std::vector<std::string> {"A:part", "Context:part", "Z:part"}));

    Owner empty;
    Model none;
    empty.CopyObserver(&none);
    EXPECT_TRUE(empty.added.empty());
}
