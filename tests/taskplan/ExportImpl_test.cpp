// The planner object's own state, read through its internal accessors.

#include "taskplan/ExportImpl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "taskplan/ScopedSetting.h"
#include "taskplan/SeamInput.h"

namespace ordavan {
namespace {

class PlannerObject : public ::testing::Test {
protected:
    // The object is made through the public interface, and the cast gives access to the accessors
    // that IExport does not offer.
    PlannerObject() : object_(CreateExportObj()), impl_(static_cast<ExportImpl&>(*object_)) { impl_.setOutput(out_); }
    ~PlannerObject() override { DestroyExportObj(object_); }

    // The order of these members matters: impl_ is bound from *object_, so object_ has to be
    // initialised first. The destructor body destroys the object while the stream it prints to
    // still exists.
    std::ostringstream out_;
    IExport* object_;
    ExportImpl& impl_;
};

void expectSameExceptId(const RobotInfo& a, const RobotInfo& b)
{
    EXPECT_EQ(a.weldSpeed, b.weldSpeed);
    EXPECT_EQ(a.moveSpeed, b.moveSpeed);
    EXPECT_EQ(a.P.x, b.P.x);
    EXPECT_EQ(a.P.y, b.P.y);
    EXPECT_EQ(a.P.z, b.P.z);
    EXPECT_EQ(a.Q.x, b.Q.x);
    EXPECT_EQ(a.Q.y, b.Q.y);
    EXPECT_EQ(a.Q.z, b.Q.z);
    EXPECT_EQ(a.clearance1, b.clearance1);
    EXPECT_EQ(a.clearance2, b.clearance2);
}

TEST_F(PlannerObject, RobotsDifferOnlyInId)
{
    // Both references are taken once and read again after every SetRobots, so the test also
    // requires the object to update its robots in place.
    const RobotInfo& r1 = impl_.getRobot1();
    const RobotInfo& r2 = impl_.getRobot2();
    EXPECT_EQ(r1.id, 0);
    EXPECT_EQ(r1.weldSpeed, 0.0f);

    // The first two arguments do not show up in the robots: 3 and 4 go in, and the speeds read 20
    // and 40. The next six fill P and Q, the last two the clearances.
    object_->SetRobots(3.0f, 4.0f, 1.5f, -2, 3, 4, 5.25f, 6, 50, 800);
    EXPECT_EQ(r1.id, 1);
    EXPECT_EQ(r2.id, 2);
    expectSameExceptId(r1, r2);
    EXPECT_EQ(r1.weldSpeed, 20.0f);
    EXPECT_EQ(r1.moveSpeed, 40.0f);
    EXPECT_EQ(r1.P.x, 1.5);
    EXPECT_EQ(r1.P.y, -2.0);
    EXPECT_EQ(r1.Q.y, 5.25);
    EXPECT_EQ(r1.clearance1, 50.0f);
    EXPECT_EQ(r1.clearance2, 800.0f);

    object_->SetRobots(0, 0, 9, 9, 9, 9, 9, 9, 1, 2);
    expectSameExceptId(r1, r2);
    EXPECT_EQ(r2.P.x, 9.0);

    object_->SetGantrySpeed(12.5f);
    EXPECT_EQ(impl_.getGantrySpeed(), 12.5f);
}

TEST_F(PlannerObject, SeamFileReplacesTheSetAndAMissingFileLeavesNone)
{
    const std::filesystem::path dir
        = std::filesystem::temp_directory_path() / ("ordavan_object_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "cell.txt";
    // The temporary stream closes at the end of this statement, so the rows are on disk before
    // they are read. Row 1 runs from (10, 0, 0) to (10, 0, 50), hence its length of 50.
    std::ofstream(file) << "1 10 0 0 10 0 50\n2 0 0 0 0 0 20\n";

    // With one seam already set, a count of 2 after reading shows that the file replaces the set;
    // appending would give 3.
    object_->SetSeams(1, {0}, {0}, {0}, {3}, {4}, {0});
    std::optional<testing::ScopedEnvironment> seamFile;
    seamFile.emplace(kSeamFileVariable, file.string().c_str());
    out_.str("");
    object_->ReadSeamsFromFile();
    EXPECT_EQ(out_.str(), "Settig Seams From File...\n1\t10\t0\t0\t10\t0\t50\n2\t0\t0\t0\t0\t0\t20\n");
    const SeamSet& seams = impl_.getSeams();
    EXPECT_EQ(seams.count, 2);
    EXPECT_EQ(seams.lengths, (std::vector<double> {50.0, 20.0}));
    EXPECT_NEAR(seams.endPoints[0].y, 50.0, 1e-12); // z of the file is y of the planner

    // emplace destroys the first setting before it makes the second, so the two do not overlap.
    seamFile.emplace(kSeamFileVariable, (dir / "absent.txt").string().c_str());
    out_.str("");
    object_->ReadSeamsFromFile();
    EXPECT_EQ(out_.str(), "Settig Seams From File...\nCannot open file1. ");
    EXPECT_EQ(seams.count, 0);
    EXPECT_TRUE(seams.ids.empty());
    std::filesystem::remove_all(dir);
}

TEST_F(PlannerObject, RefusedRunsAppendNothing)
{
    object_->SetSeams(1, {0}, {0}, {0}, {3}, {4}, {0});
    object_->RunGA(); // robots and gantry not set
    object_->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
    object_->SetGantrySpeed(-5);
    // The robots are set by now, which leaves the negative gantry speed as the reason to refuse.
    object_->RunGA();
    EXPECT_TRUE(impl_.getGaOrderR1().empty());
    EXPECT_TRUE(impl_.getGaOrderR2().empty());
}

} // namespace
} // namespace ordavan
