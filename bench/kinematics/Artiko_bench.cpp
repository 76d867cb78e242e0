// Arm kinematics on one thread: forward, all-solution and nearest inverse,
// and the three orientation searches, over a fixed set of reachable
// targets. "solutions" is the mean number of solutions a call found.
// BM_ForwardTrigCalls is the floor of BM_Forward: only the sines, cosines
// and arc tangents that one forward call evaluates, on the same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "kinematics/Artiko.h"

namespace {

const TRobotParams kParams {78.6013, 0.0464, 341.097, 448.518, 80.0627, 427.78, 98.0679, 0, 0};
const TPoint9D kTool {10, 20, 350, 0, 0.4, 0, 0, 0, 0};

struct Target {
    double joints[6];
    TPoint9D pose;
    double pitchDir[3]; // the pose's own x axis: never parallel to its torch
    int solutions; // of the all-solution inverse
};

// The model angles (the user joints plus the joint offsets, with the default
// coupling of 0) whose sines and cosines the forward chain takes.
void ModelAngles(const double joints[6], double q[6])
{
    const double offsets[6] = {M_PI / 2, -M_PI / 2, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        q[k] = joints[k] + offsets[k];
}

const std::vector<Target>& Targets()
{
    static const std::vector<Target> targets = [] {
        std::mt19937 rng(20270101);
        std::uniform_real_distribution<double> u(-1, 1);
        std::vector<Target> out(100000);
        for (Target& t : out) {
            const double j[6] = {2.5 * u(rng), 0.8 * u(rng), 0.8 * u(rng), 2.5 * u(rng), 1.5 * u(rng), 2.5 * u(rng)};
            std::copy(j, j + 6, t.joints);
            double pose[6];
            kinematics6_Forward_zelRobot(j, kTool, pose, &kParams);
            t.pose = TPoint9D {pose[0], pose[1], pose[2], pose[3], pose[4], pose[5], 0, 0, 0};
            const double ry = pose[4], rz = pose[5];
            t.pitchDir[0] = std::cos(ry) * std::cos(rz); // first column of Rx * Ry * Rz
            const double rx = pose[3];
            t.pitchDir[1] = std::sin(rx) * std::sin(ry) * std::cos(rz) + std::sin(rz) * std::cos(rx);
            t.pitchDir[2] = std::sin(rz) * std::sin(rx) - std::cos(rx) * std::sin(ry) * std::cos(rz);
            TAllMcsResult all;
            t.solutions = kinematics6_Inverse_AllMcs_zelRobot(t.pose, kTool, &all, &kParams) == 0 ? all.count : 0;
        }
        return out;
    }();
    return targets;
}

// Runs call(target, out) over the targets and reports calls per second and
// the mean solution count.
template <typename Call>
void RunSolver(benchmark::State& state, Call call, const std::vector<Target>& targets = Targets())
{
    auto out = std::make_unique<TAllMcsResult>();
    size_t i = 0;
    double solutions = 0;
    for (auto _ : state) {
        const Target& t = targets[i++ % targets.size()];
        if (call(t, out.get()) == 0)
            solutions += out->count;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["solutions"] = benchmark::Counter(solutions, benchmark::Counter::kAvgIterations);
}

void BM_Forward(benchmark::State& state)
{
    const auto& targets = Targets();
    double pose[6];
    size_t i = 0;
    for (auto _ : state) {
        kinematics6_Forward_zelRobot(targets[i++ % targets.size()].joints, kTool, pose, &kParams);
        benchmark::DoNotOptimize(pose);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InverseAllSolutions(benchmark::State& state)
{
    RunSolver(state, [](const Target& t, TAllMcsResult* out) {
        return kinematics6_Inverse_AllMcs_zelRobot(t.pose, kTool, out, &kParams);
    });
}

// Only the targets with all eight solutions.
void BM_InverseEightSolutions(benchmark::State& state)
{
    static const std::vector<Target> eight = [] {
        std::vector<Target> out;
        for (const Target& t : Targets())
            if (t.solutions == 8)
                out.push_back(t);
        return out;
    }();
    RunSolver(
        state,
        [](const Target& t, TAllMcsResult* out) {
            return kinematics6_Inverse_AllMcs_zelRobot(t.pose, kTool, out, &kParams);
        },
        eight);
}

// What one forward call spends in the math library: a sine and cosine of
// each model angle, then the three arc tangents of the pose angles and the
// sine and cosine of rx that turn the tool matrix into a pose.
void BM_ForwardTrigCalls(benchmark::State& state)
{
    struct Arguments {
        double q[6];
        double atan2[3][2];
        double rx;
    };
    static const std::vector<Arguments> arguments = [] {
        std::vector<Arguments> out;
        for (const Target& t : Targets()) {
            Arguments a;
            ModelAngles(t.joints, a.q);
            const double cb = std::cos(t.pose.ry);
            const double args[3][2] = {{std::sin(t.pose.rx) * cb, std::cos(t.pose.rx) * cb}, {std::sin(t.pose.ry), cb},
                {std::sin(t.pose.rz), std::cos(t.pose.rz)}};
            std::copy(&args[0][0], &args[0][0] + 6, &a.atan2[0][0]);
            a.rx = t.pose.rx;
            out.push_back(a);
        }
        return out;
    }();
    size_t i = 0;
    for (auto _ : state) {
        const Arguments& a = arguments[i++ % arguments.size()];
        double out[17];
        for (int k = 0; k < 6; ++k) {
            out[2 * k] = std::sin(a.q[k]);
            out[2 * k + 1] = std::cos(a.q[k]);
        }
        for (int k = 0; k < 3; ++k)
            out[12 + k] = std::atan2(a.atan2[k][0], a.atan2[k][1]);
        out[15] = std::sin(a.rx);
        out[16] = std::cos(a.rx);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_InverseNearest(benchmark::State& state)
{
    RunSolver(state, [](const Target& t, TAllMcsResult* out) {
        const int rc = kinematics6_Inverse_zelRobot(t.pose, kTool, t.joints, out->solutions[0], &kParams);
        out->count = 1;
        return rc;
    });
}

void BM_SafePointSearch(benchmark::State& state)
{
    RunSolver(state, [](const Target& t, TAllMcsResult* out) {
        return kinematics6_SafePoint_AllMcs_zelRobot(t.pose, kTool, out, &kParams);
    });
}

void BM_ConeSearch(benchmark::State& state)
{
    RunSolver(state, [](const Target& t, TAllMcsResult* out) {
        return kinematics6_ConeSearch_zelRobot(t.pose, kTool, out, &kParams, 0.1);
    });
}

void BM_InvariantPitchSearch(benchmark::State& state)
{
    RunSolver(state, [](const Target& t, TAllMcsResult* out) {
        return kinematics6_InvariantPitchAngleSearch(t.pose, kTool, out, &kParams, t.pitchDir);
    });
}

} // namespace

BENCHMARK(BM_Forward);
BENCHMARK(BM_ForwardTrigCalls);
BENCHMARK(BM_InverseAllSolutions);
BENCHMARK(BM_InverseEightSolutions);
BENCHMARK(BM_InverseNearest);
BENCHMARK(BM_SafePointSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConeSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvariantPitchSearch)->Unit(benchmark::kMicrosecond);
