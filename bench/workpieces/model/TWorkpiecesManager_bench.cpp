// Project save and load: projects of 10 and 100 T-joints carrying 10 welds
// each (beads built), in two weld groups. Loading should cost the same per
// weld at both sizes; the parts of a load are timed on their own.
#include <benchmark/benchmark.h>
#include <json/json.h>

#include <memory>
#include <sstream>
#include <string>

#include "fixtures/model/ClearingObserver.h"
#include "fixtures/model/ViewShapes.h"
#include "workpieces/model/ProjectFixtures.h"
#include "workpieces/model/TWeldGroup.h"
#include "workpieces/model/TWorkpiecesManager.h"

namespace {

// Must be even, since each of the two groups gets half: 11 would build 10 welds a part while the
// counters reported 11.
constexpr int kWeldsPerWorkpiece = 10;

// A project of n T-joints in a row, five welds on each inside corner, the
// welds split over two groups that place the parts differently.
struct Project {
    // Declared before the manager, which is given its address, so that it is destroyed after it.
    ClearingObserver view;
    TWorkpiecesManager manager;
    std::string text;

    explicit Project(int n)
    {
        manager.addObserver(&view);
        for (int i = 0; i < n; ++i)
            manager.addWorkpiece(
                ProjectFixtures::workpiece(Solids::tJoint(), ViewShapes::translation(0, 150.0 * i, 0)));
        for (int g = 0; g < 2; ++g) {
            TWeldGroup* group = manager.CurWeldGroup(manager.AddWeldGroup());
            // The first group keeps each part's own placement and the second shifts it by 50 in z:
            // part 2 stands at (0, 300, 0) in one and at (0, 300, 50) in the other.
            for (TWorkpiece* part : manager.getAllWorkpiece())
                group->addElementToWorkpieceMap(
                    part->Uuid(), part->getTransformation() * ViewShapes::translation(0, 0, 50.0 * g));
            manager.SetCurWeldGroup(group->Uuid());
            for (TWorkpiece* part : manager.getAllWorkpiece()) {
                // Five passes put three welds at 0.0 (k = 0, 2, 4) and two at -10.0 (k = 1, 3) in
                // each group, so a part has six and four over both.
                for (int k = 0; k < kWeldsPerWorkpiece / 2; ++k) {
                    TWeldSeam* weld
                        = ProjectFixtures::seam(part, ProjectFixtures::tJointCorner(k % 2 == 0 ? 0.0 : -10.0));
                    group->AddWeld(weld);
                    weld->geneWeldBead();
                }
            }
        }
        text = manager.AllToText();
    }
};

// Builds a project on first use and keeps it for later benchmarks, outside their timed loops.
// There is one slot for sizes up to 10 and one for larger sizes, and a filled slot is returned
// whatever n is: after project(100), project(200) still gives 100 parts. A further size needs its
// own slot.
const Project& project(int n)
{
    static std::unique_ptr<Project> small;
    static std::unique_ptr<Project> large;
    std::unique_ptr<Project>& held = n <= 10 ? small : large;
    if (!held)
        held = std::make_unique<Project>(n);
    return *held;
}

void setCounters(benchmark::State& state)
{
    const double welds = static_cast<double>(state.range(0) * kWeldsPerWorkpiece);
    state.counters["welds"] = welds;
    // Inverted rate, so seconds per weld: at size 10 there are 100 welds, and an iteration of 50
    // ms shows as 0.5 ms.
    state.counters["per_weld"]
        = benchmark::Counter(welds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SaveProject(benchmark::State& state)
{
    const Project& p = project(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(p.manager.AllToText());
    setCounters(state);
}

void LoadProject(benchmark::State& state)
{
    const Project& p = project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto loaded = std::make_unique<TWorkpiecesManager>();
        ClearingObserver view;
        loaded->addObserver(&view);
        if (!loaded->LoadFromText(p.text) || loaded->getWorkpiecesCount() != state.range(0))
            state.SkipWithError("project did not load");
        state.PauseTiming();
        // Destroys the manager while the view it observes through still exists, and keeps the
        // teardown out of the load time.
        loaded.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}

// The parts of a load: the text alone, and the workpieces without groups.
void ParseProjectText(benchmark::State& state)
{
    const Project& p = project(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Json::CharReaderBuilder builder;
        Json::Value root;
        std::string errors;
        // The stream's copy of the text is part of the measured time.
        std::istringstream in(p.text);
        benchmark::DoNotOptimize(Json::parseFromStream(builder, in, &root, &errors));
    }
    setCounters(state);
}

void LoadWorkpiecesOnly(benchmark::State& state)
{
    const Project& p = project(static_cast<int>(state.range(0)));
    Json::Value root = p.manager.AllToJson();
    // Emptied once before the loop, so the timing covers neither the groups nor any text parsing.
    root["group_arr"] = Json::Value();
    for (auto _ : state) {
        auto loaded = std::make_unique<TWorkpiecesManager>();
        loaded->LoadFromJson(root);
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    // Divides by the project's full weld count, although no groups are loaded, so the figure
    // compares directly with LoadProject's.
    setCounters(state);
}

} // namespace

BENCHMARK(SaveProject)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProject)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseProjectText)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadWorkpiecesOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
