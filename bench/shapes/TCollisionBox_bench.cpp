// CheckCollision of two proxies without trees: the two FCL triangle models
// of meshed spheres (radius 1000, about 10k triangles each), overlapping,
// apart, and apart within the sum of their margins (distance query).
#include <BRepPrimAPI_MakeSphere.hxx>
#include <benchmark/benchmark.h>

#include "fixtures/model/ViewShapes.h"
#include "shapes/TCollisionBox.h"
#include "shapes/TViewShape.h"

namespace {

constexpr double kRadius = 1000.0;

opencascade::handle<TViewShape> sphereAt(double x)
{
    return ViewShapes::leaf(BRepPrimAPI_MakeSphere(kRadius).Shape(), ViewShapes::translation(x, 0, 0));
}

void runCheck(benchmark::State& state, double gap, double margin)
{
    const opencascade::handle<TViewShape> a = sphereAt(0.0), b = sphereAt(2.0 * kRadius + gap);
    TCollisionBox* first = a->GetCollisionBox();
    TCollisionBox* second = b->GetCollisionBox();
    first->Expand(margin);
    second->Expand(margin);
    bool collide = false;
    for (auto _ : state) {
        collide = first->CheckCollision(second);
        benchmark::DoNotOptimize(collide);
    }
    state.counters["triangles"] = first->GetBVH()->NumTris();
    state.counters["collide"] = collide;
}

void BM_CheckCollision_Overlapping(benchmark::State& state)
{
    runCheck(state, -500.0, 0.0);
}
void BM_CheckCollision_Apart(benchmark::State& state)
{
    runCheck(state, 50.0, 0.0);
}
void BM_CheckCollision_ApartWithinMargins(benchmark::State& state)
{
    runCheck(state, 50.0, 30.0);
}

} // namespace

BENCHMARK(BM_CheckCollision_Overlapping)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckCollision_Apart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckCollision_ApartWithinMargins)->Unit(benchmark::kMicrosecond);
