// The off-screen view with 100 displayed parts (T-joints of two plates, on a
// 10 x 10 grid): dumping a 1280 x 1024 image, and one hover detection.
// Needs an X server ($DISPLAY), e.g. under xvfb-run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fixtures/kernel/Solids.h"
#include "fixtures/model/ViewShapes.h"
#include "view/THalvik.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kGrid = 10;

// One view for the whole run: set up once, as a host does.
THalvik* sceneOf100Parts()
{
    static const std::unique_ptr<THalvik> halvik = [] {
        auto view = std::make_unique<THalvik>();
        if (!view->InitViewer()) {
            return std::unique_ptr<THalvik>();
        }
        view->SetPos(kWidth, kHeight);
        Bnd_Box all;
        for (int i = 0; i < kGrid * kGrid; ++i) {
            const opencascade::handle<TViewShape> part = ViewShapes::leaf(Solids::tJoint(),
                ViewShapes::translation(250.0 * (i % kGrid), 150.0 * (i / kGrid), 0.0),
                Quantity_Color(Quantity_NOC_STEELBLUE));
            part->SetSelectionMode(4);
            view->DisplayViewShape(part);
            all.Add(ViewShapes::worldBox(part));
        }
        view->AdjustGripGap(all);
        view->view->SetProj(1.0, -1.0, 1.0);
        view->ZoomAllView();
        view->view->Redraw();
        return view;
    }();
    return halvik.get();
}

void BM_DumpImageOf100Parts(benchmark::State& state)
{
    THalvik* halvik = sceneOf100Parts();
    if (halvik == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    // The image stays in the current folder for a look.
    const std::string path = "halvik_bench_100_parts.png";
    for (auto _ : state) {
        if (!halvik->Dump(path)) {
            state.SkipWithError("dump failed");
            break;
        }
    }
    state.counters["pixels"] = kWidth * kHeight;
}
BENCHMARK(BM_DumpImageOf100Parts)->Unit(benchmark::kMillisecond);

void BM_HoverAmong100Parts(benchmark::State& state)
{
    THalvik* halvik = sceneOf100Parts();
    if (halvik == nullptr) {
        state.SkipWithError("no X display");
        return;
    }
    // Alternate between two parts, so that every call changes the highlight.
    int x[2], y[2];
    halvik->view->Convert(250.0 * 4 + 100.0, 150.0 * 4 + 50.0, 90.0, x[0], y[0]);
    halvik->view->Convert(250.0 * 6 + 100.0, 150.0 * 5 + 50.0, 90.0, x[1], y[1]);
    int k = 0;
    int detected = 0;
    for (auto _ : state) {
        halvik->MoveTo(x[k], y[k]);
        detected += halvik->HasDetected() ? 1 : 0;
        k = 1 - k;
    }
    state.counters["detected"] = benchmark::Counter(detected, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HoverAmong100Parts)->Unit(benchmark::kMicrosecond);

} // namespace
