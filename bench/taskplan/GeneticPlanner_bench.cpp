// The genetic planner's cost against the seam count: whole RunGA calls with
// the output discarded, and single rounds with their heap allocations.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <ostream>
#include <random>
#include <streambuf>
#include <vector>

#include "taskplan/ExportImpl.h"
#include "taskplan/GeneticPlanner.h"

namespace {

// Counts calls of the replaced operator new from the whole process, on whichever thread they come.
// It only grows, so BM_Round works with the difference of two readings.
std::atomic<long> allocations {0};

} // namespace

// Replaces the global operator new for the whole program, so it has to stand outside the unnamed
// namespaces. The library's default array form forwards here, so array allocations are counted
// too.
__attribute__((noinline)) void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Has to match the operator new above: memory from malloc must go back through free.
__attribute__((noinline)) void operator delete(void* p) noexcept
{
    std::free(p);
}

// The sized form, which the compiler may call when it knows the object's size; it must release
// memory the same way.
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Formats everything and keeps nothing.
class DiscardBuffer final : public std::streambuf {
protected:
    // Returning eof would set the stream's badbit, and later output would then skip its
    // formatting, which is part of the measured cost.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

struct SeamLists {
    std::vector<float> sx, sy, sz, ex, ey, ez;
};

// Seams of length 50 to 300 on a table x [0, 1000], y [-600, 600].
SeamLists randomSeams(int n)
{
    // The fixed seed and four draws per seam, in a fixed order, make a longer list start with the
    // same seams as a shorter one.
    std::mt19937 engine(2024u);
    std::uniform_real_distribution<float> x(0.0f, 1000.0f);
    std::uniform_real_distribution<float> y(-600.0f, 600.0f);
    std::uniform_real_distribution<float> length(50.0f, 300.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    SeamLists lists;
    for (int i = 0; i < n; ++i) {
        const float sx = x(engine);
        const float sy = y(engine);
        const float l = length(engine);
        const float a = angle(engine);
        lists.sx.push_back(sx);
        lists.sy.push_back(sy);
        lists.sz.push_back(0.0f);
        // Only the start is kept on the table: from x = 1000, a length of 300 at angle 0 ends at x
        // = 1300.
        lists.ex.push_back(sx + l * std::cos(a));
        lists.ey.push_back(sy + l * std::sin(a));
        lists.ez.push_back(0.0f);
    }
    return lists;
}

// 100 members evaluated once at the start and three times in each of 1000 rounds.
constexpr double kEvaluationsPerRun = 100.0 + 3.0 * 100.0 * 1000.0;

void BM_RunGA(benchmark::State& state)
{
    DiscardBuffer buffer;
    std::ostream discard(&buffer);
    IExport* planner = CreateExportObj();
    auto& impl = static_cast<ordavan::ExportImpl&>(*planner);
    impl.setOutput(discard);
    impl.seedRandom(1u);
    const SeamLists s = randomSeams(static_cast<int>(state.range(0)));
    planner->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 50, 800);
    planner->SetGantrySpeed(50);
    planner->SetSeams(static_cast<int>(state.range(0)), s.sx, s.sy, s.sz, s.ex, s.ey, s.ez);
    for (auto _ : state)
        planner->RunGA();
    // The counter is multiplied by the iterations and divided by the time: 10 runs in 2 s give
    // 300100 * 10 / 2 = 1500500 per second.
    state.counters["evaluations/s"]
        = benchmark::Counter(kEvaluationsPerRun, benchmark::Counter::kIsIterationInvariantRate);
    DestroyExportObj(planner);
}
BENCHMARK(BM_RunGA)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_Round(benchmark::State& state)
{
    DiscardBuffer buffer;
    std::ostream discard(&buffer);
    IExport* planner = CreateExportObj();
    auto& impl = static_cast<ordavan::ExportImpl&>(*planner);
    impl.setOutput(discard);
    const SeamLists s = randomSeams(static_cast<int>(state.range(0)));
    planner->SetRobots(0, 0, 0, 0, 0, 0, 0, 0, 50, 800);
    planner->SetGantrySpeed(50);
    planner->SetSeams(static_cast<int>(state.range(0)), s.sx, s.sy, s.sz, s.ex, s.ey, s.ez);

    ordavan::SeededRandom random(1u);
    ordavan::GeneticPlanner ga(
        {impl.getSeams(), impl.getRobot1(), impl.getRobot2(), impl.getGantrySpeed()}, random, discard);
    ga.InitPopulation();
    int round = 0;
    for (; round < 20; ++round) // warm the scratch space and the best record
        ga.RunRound(round);
    // Read after the warm-up, so that allocations of the set-up and the first 20 rounds stay out
    // of the result.
    const long before = allocations.load();
    long rounds = 0;
    for (auto _ : state) {
        ga.RunRound(round++);
        ++rounds;
    }
    // With readings of 1000 and 1600 around 200 rounds, this reports 3.
    state.counters["allocs/round"] = static_cast<double>(allocations.load() - before) / static_cast<double>(rounds);
    state.counters["evaluations/s"] = benchmark::Counter(300.0, benchmark::Counter::kIsIterationInvariantRate);
    DestroyExportObj(planner);
}
BENCHMARK(BM_Round)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
