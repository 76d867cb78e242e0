// The planner driven as a host drives it: loaded by file name, created and
// destroyed through the two C exports, called through IExport only.

#include "taskplan/IExport.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "taskplan/ScopedSetting.h"

namespace {

using CreateFn = IExport* (*)();
using DestroyFn = void (*)(IExport*);

// Opens the planner library afresh for each test and closes it afterwards. Planner code lives in
// that library, so every planner has to be destroyed before TearDown runs.
class HostInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves function references at load time, so an unresolved symbol fails here
        // and not in the middle of a test. RTLD_LOCAL leaves dlsym as the way to the exports.
        library_ = dlopen(ORDAVAN_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        // dlsym takes the plain symbol name, so this lookup only works while both exports keep C
        // linkage.
        create_ = reinterpret_cast<CreateFn>(dlsym(library_, "CreateExportObj"));
        destroy_ = reinterpret_cast<DestroyFn>(dlsym(library_, "DestroyExportObj"));
        ASSERT_NE(create_, nullptr);
        ASSERT_NE(destroy_, nullptr);
    }
    void TearDown() override
    {
        // gtest calls TearDown even after a fatal failure in SetUp, so the handle can still be
        // null here.
        if (library_ != nullptr)
            dlclose(library_);
    }

    // Runs body on a fresh planner and returns all it printed, "Release OK" included.
    template <typename Body>
    std::string capture(Body body)
    {
        ::testing::internal::CaptureStdout();
        // Creation and destruction both fall inside the capture, so text from either ends up in
        // the result. gtest allows one stdout capture at a time, so a body must not call capture
        // itself.
        IExport* planner = create_();
        body(*planner);
        destroy_(planner);
        return ::testing::internal::GetCapturedStdout();
    }

    void* library_ = nullptr;
    CreateFn create_ = nullptr;
    DestroyFn destroy_ = nullptr;
};

TEST_F(HostInterface, ConfigurationTextsAreExact)
{
    // The greetings end without a line break, which is why "Release OK" follows directly. The
    // match is byte for byte, spelling and number of dots included.
    EXPECT_EQ(capture([](IExport& p) { p.PrintHello(); }), "Hello WorldRelease OK");
    EXPECT_EQ(capture([](IExport& p) { p.PrintTestOK(); }), "Hi, Test OKRelease OK");
    EXPECT_EQ(capture([](IExport& p) {
        p.SetRobots(1.0f, 2.0f, 0, 0, 0, 0, 100, 0, 50, 800);
        p.SetGantrySpeed(50);
    }),
        "Setting Robots velocity and positions......Done\nSettig Gantry.....Done\nRelease OK");
}

TEST_F(HostInterface, TestSumAndEmptyResults)
{
    const std::string out = capture([](IExport& p) {
        // PrintHello changes later sums: 2 + 3 gives 5 before it and 105 after it. The offset
        // stays at 100 from call to call, as -5 + 0 then gives 95.
        EXPECT_EQ(p.TestSum(2, 3), 5);
        EXPECT_TRUE(p.GetAllocation().empty());
        EXPECT_TRUE(p.GetDirections().empty());
        EXPECT_TRUE(p.GetReservedResult().empty());
        p.PrintHello();
        EXPECT_EQ(p.TestSum(2, 3), 105);
        EXPECT_EQ(p.TestSum(-5, 0), 95);
    });
    // Only PrintHello and the destruction may print; TestSum and the three getters stay silent.
    EXPECT_EQ(out, "Hello WorldRelease OK");
}

TEST_F(HostInterface, PlannersDoNotShareState)
{
    // Both planners are alive at once, and only the first is greeted, configured and run. The
    // offset of 100 and the plan {1, 0} must therefore show up in the first and not in the second.
    capture([this](IExport& first) {
        IExport* second = create_();
        first.PrintHello();
        EXPECT_EQ(first.TestSum(0, 0), 100);
        EXPECT_EQ(second->TestSum(0, 0), 0);
        first.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
        first.SetSeams(1, {0}, {0}, {0}, {10}, {0}, {0});
        first.RunGreedy();
        EXPECT_EQ(first.GetAllocation(), (std::vector<std::vector<int>> {{1, 0}}));
        EXPECT_TRUE(second->GetAllocation().empty());
        destroy_(second);
    });
}

TEST_F(HostInterface, DestroyIgnoresNull)
{
    ::testing::internal::CaptureStdout();
    // Captured by hand because capture() would create a planner of its own, whose "Release OK"
    // would hide whether the null call printed anything.
    destroy_(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Planning before the configuring calls, or without seams, is refused with a
// message: no zero speeds reach the timelines.
TEST_F(HostInterface, PlannersRefuseMissingConfiguration)
{
    // Neither robots nor seams are set, yet the message names the robots: that check comes before
    // the one for seams. Each planner prints its heading first, then refuses.
    const std::string unconfigured = capture([](IExport& p) {
        p.RunGA();
        p.RunGreedy();
        EXPECT_TRUE(p.GetAllocation().empty());
    });
    EXPECT_EQ(unconfigured,
        "Start Seams allocation:\n"
        "The robots are not set: call SetRobots before planning.\n"
        "Start Seams Task Planning. Version 1.1\n"
        "The robots are not set: call SetRobots before planning.\n"
        "Release OK");

    const std::string noGantry = capture([](IExport& p) {
        p.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
        p.SetSeams(1, {0}, {0}, {0}, {10}, {0}, {0});
        p.SetGantrySpeed(0);
        p.RunGA();
    });
    // Searched for and not compared whole, because the configuring calls print their own text
    // first. Ending the pattern with "Release OK" shows that nothing follows the refusal.
    EXPECT_NE(noGantry.find("Start Seams allocation:\n"
                            "The gantry speed is not set: call SetGantrySpeed with a speed above 0 before planning.\n"
                            "Release OK"),
        std::string::npos)
        << noGantry;

    const std::string noSeams = capture([](IExport& p) {
        p.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
        p.SetGantrySpeed(50);
        p.RunGA();
        p.RunGreedy();
        EXPECT_TRUE(p.GetAllocation().empty());
        EXPECT_TRUE(p.GetDirections().empty());
    });
    EXPECT_NE(noSeams.find("Start Seams allocation:\nNo seams to plan.\n"
                           "Start Seams Task Planning. Version 1.1\nNo seams to plan.\nRelease OK"),
        std::string::npos)
        << noSeams;
}

TEST_F(HostInterface, UnequalSeamListsAreRefused)
{
    const std::string out = capture([](IExport& p) {
        // The fifth list holds one value where the others hold two. The next call has equal lists
        // of two but asks for three seams.
        p.SetSeams(2, {0, 1}, {0, 1}, {0, 1}, {5, 6}, {0}, {0, 1});
        p.SetSeams(3, {0, 1}, {0, 1}, {0, 1}, {5, 6}, {0, 1}, {0, 1});
        p.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 10, 500);
        p.RunGreedy();
        EXPECT_TRUE(p.GetAllocation().empty());
    });
    EXPECT_NE(out.find("Setting Seams From Upper Level:\n"
                       "Cannot set seams: the six coordinate lists differ in length.\n"
                       "Setting Seams From Upper Level:\n"
                       "Cannot set seams: 3 seams asked for, the coordinate lists hold 2.\n"),
        std::string::npos)
        << out;
    // Refused lists leave nothing to plan, so the run gets past the robot check and stops at the
    // seam check.
    EXPECT_NE(out.find("No seams to plan.\n"), std::string::npos);
}

// The seam file is "seams.txt" in the current directory unless the host's
// environment names another; the setting is read at every call.
TEST_F(HostInterface, SeamFilePathIsAnEnvironmentSetting)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("ordavan_host_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "seams.txt") << "1 0 0 0 100 0 0\n";
    // One seam against two: both the printed rows and the number of plan steps tell which file was
    // read.
    std::ofstream(dir / "other.txt") << "1 0 0 0 100 0 0\n2 0 0 500 100 0 500\n";
    const std::string defaultRows = "Settig Seams From File...\n1\t0\t0\t0\t100\t0\t0\n";
    const std::string otherRows = defaultRows + "2\t0\t0\t500\t100\t0\t500\n";

    const auto readAndPlan = [this] {
        std::size_t steps = 0;
        const std::string out = capture([&steps](IExport& p) {
            // Reading comes before SetRobots so that "Setting Robots" follows the last row.
            // Without that end mark the default rows would also match the output for other.txt,
            // which begins with the same row.
            p.ReadSeamsFromFile();
            p.SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            p.RunGreedy();
            steps = p.GetAllocation().size();
        });
        return std::make_pair(out, steps);
    };
    {
        ordavan::testing::ScopedCurrentDirectory inDir(dir);
        // Both values must lead to seams.txt in the current directory.
        for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
            ordavan::testing::ScopedEnvironment variable("ORDAVAN_SEAM_FILE", unset);
            const auto [out, steps] = readAndPlan();
            EXPECT_EQ(out.rfind(defaultRows + "Setting Robots", 0), 0u) << out;
            EXPECT_EQ(steps, 1u);
        }
        ordavan::testing::ScopedEnvironment variable("ORDAVAN_SEAM_FILE", "other.txt");
        const auto [out, steps] = readAndPlan();
        EXPECT_EQ(out.rfind(otherRows + "Setting Robots", 0), 0u) << out;
        // The file's z becomes y when read, so seam 2 lies at y = 500 and seam 1 at y = 0. With
        // zero clearances they are too far apart to pair, which gives two steps.
        EXPECT_EQ(steps, 2u);
    }
    {
        // The directory guard has ended by now, so this path has to be absolute.
        ordavan::testing::ScopedEnvironment variable("ORDAVAN_SEAM_FILE", (dir / "other.txt").c_str());
        const auto [out, steps] = readAndPlan();
        EXPECT_EQ(out.rfind(otherRows, 0), 0u) << out;
        EXPECT_EQ(steps, 2u);
    }
    {
        ordavan::testing::ScopedEnvironment variable("ORDAVAN_SEAM_FILE", (dir / "absent.txt").c_str());
        const auto [out, steps] = readAndPlan();
        EXPECT_EQ(out.rfind("Settig Seams From File...\nCannot open file1. Setting Robots", 0), 0u) << out;
        EXPECT_EQ(steps, 0u);
    }
    // Removed only after the guard has moved the process back out of this directory.
    fs::remove_all(dir);
}

} // namespace
