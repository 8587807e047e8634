// Drawing pictures into the emulated video memory and putting the text screen
// back, as the Graphics viewer and the picture keys do.
#include <benchmark/benchmark.h>

#include "pcx/pcx.h"
#include "platform/dos/dos.h"
#include "platform/headless/headless.h"
#include "platform/video/graphics.h"

namespace {

void draw_and_close(benchmark::State& state, const char* dos_path) {
    headless_start();
    graph_reset();
    graph_register_driver();
    dos_reset();
    dos_mount(2, KS_SOURCE_DIR "/tests/fixtures/pcx");
    dos_set_drive(2);
    for (auto _ : state) {
        if (!show_pcx_draw(dos_path, nullptr)) {
            state.SkipWithError("the picture was not drawn");
            break;
        }
        show_pcx_close();
    }
    dos_reset();
}

void BM_pcx_16_colour_640x350(benchmark::State& state) { draw_and_close(state, "C:\\P16FULL.PCX"); }
void BM_pcx_16_colour_700x400(benchmark::State& state) { draw_and_close(state, "C:\\P16LARGE.PCX"); }
void BM_pcx_256_colour_large(benchmark::State& state) { draw_and_close(state, "C:\\P256LRG.PCX"); }

}  // namespace

BENCHMARK(BM_pcx_16_colour_640x350)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pcx_16_colour_700x400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pcx_256_colour_large)->Unit(benchmark::kMillisecond);
