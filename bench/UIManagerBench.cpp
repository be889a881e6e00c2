/*
 * Times a UI frame on the process-wide manager, which borrows a renderer local to the benchmark:
 * it is attached before the boxes are built and detached before it goes out of scope.
 */
#include "framework/SingleTone.h"
#include "graphics/NullRenderer.h"
#include "ui/ImageBox.h"
#include "ui/UIManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Lumra;

namespace {

// One frame of a busy screen on the null renderer: 500 boxes take the
// frame's mouse event, queue themselves at mixed depths, and the queue is
// sorted and drawn.
void BM_UIManagerFrame500Boxes(benchmark::State& state)
{
    cNullRenderer renderer;
    renderer.Initialize(1280, 720);
    cUIManager& manager = *cSingleTone<cUIManager>::GetInstance();
    manager.SetRenderer(&renderer, 4);
    const int count = int(state.range(0));
    std::vector<std::unique_ptr<cImageBox>> boxes;
    for (int i = 0; i < count; ++i) {
        auto box = std::make_unique<cImageBox>();
        box->Create(&renderer, 32 + i % 16, 24 + i % 8);
        box->SetPosition((i * 37) % 1240, (i * 53) % 690);
        // Gives seven depths from 1000 down to 940 in repeating order, so the queue never arrives
        // already sorted.
        box->SetDepth(1000 - (i % 7) * 10);
        box->SetMovable(i % 5 == 0);
        boxes.push_back(std::move(box));
    }
    int frame = 0;
    for (auto _ : state) {
        // Press and hold alternate between frames, and the pointer moves by up to two pixels.
        const UIInputEvent event{frame % 2 == 0 ? kMouseLeftPressed : kMouseLeftHeld, 400 + frame % 3, 300};
        for (auto& box : boxes) {
            box->ProcessInput(&event, 1);
            box->Render();
        }
        benchmark::DoNotOptimize(manager.Render());
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * count);
    // The manager drops its queue and renderer while the boxes and the renderer still exist.
    manager.Release();
    manager.SetRenderer(nullptr, 4);
    boxes.clear();
    GetUIShaderManager()->Release();
}
BENCHMARK(BM_UIManagerFrame500Boxes)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
