// Drawing on a window-sized surface: the thick line that clears the window
// and a whole-surface fill_rect against a plain std::fill of the pixels, and
// a line of Greek text with its glyphs cached.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "host/font.h"
#include "host/surface.h"
#include "platform/cp_text.h"

namespace {

// The surface matches the window; the bytes reported below count four bytes per pixel, so 640 ×
// 480 × 4 = 1,228,800 bytes per iteration.
constexpr int kW = 640, kH = 480;

// A horizontal line through the middle row, drawn with a thickness of 2 × kH = 960, the way the
// window is cleared, so the reported bytes are those of the whole surface.
void BM_ClearWindowLine(benchmark::State& state) {
  host::Surface s(kW, kH);
  host::Colour c = 1;
  for (auto _ : state) {
    // The colour steps on every pass, so each pass stores new values; the mask keeps the top byte
    // zero, e.g. c = 0x1000000 gives 0.
    host::draw_line(s, 0, kH / 2, kW, kH / 2, c++ & 0xFFFFFF, 2 * kH);
    benchmark::DoNotOptimize(s.pixels.data());
    // Together with DoNotOptimize, this keeps the stores to the pixels from being dropped as
    // unused.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)kW * kH * 4);
}
BENCHMARK(BM_ClearWindowLine);

// The same whole-surface rectangle through fill_rect, to be set beside the line above and the
// plain std::fill below.
void BM_FillRectWhole(benchmark::State& state) {
  host::Surface s(kW, kH);
  host::Colour c = 1;
  for (auto _ : state) {
    host::fill_rect(s, host::Rect{0, 0, kW, kH}, c++ & 0xFFFFFF);
    benchmark::DoNotOptimize(s.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)kW * kH * 4);
}
BENCHMARK(BM_FillRectWhole);

void BM_StdFillPixels(benchmark::State& state) {
  host::Surface s(kW, kH);
  host::Colour c = 1;
  for (auto _ : state) {
    std::fill(s.pixels.begin(), s.pixels.end(), c++ & 0xFFFFFF);
    benchmark::DoNotOptimize(s.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * (int64_t)kW * kH * 4);
}
BENCHMARK(BM_StdFillPixels);

void BM_GreekTextLine(benchmark::State& state) {
  // A white surface, so the glyphs drawn later land on a known background.
  host::Surface s(kW, kH, false, 0x00FFFFFF);
  host::FontSpec spec;
  spec.face = "arial";
  spec.charset = 161;
  spec.height = 15;
  host::Font* f = host::create_font(spec);
  // 40 characters: "Καλημέρα σας, τηλέφωνο: 210 123456 ΑΘΗΝΑ" in code page 1253.
  const std::string text =
      "Καλημέρα σας, τηλέφωνο: 210 123456 ΑΘΗΝΑ"_cp;
  host::draw_text(s, f, 10, 10, text, 0, false, 0);  // fills the glyph cache
  for (auto _ : state) {
    // Each timed pass draws at a new row with a dark colour and no background fill, so only the
    // cached glyphs are used.
    host::draw_text(s, f, 10, 100, text, 0x00000080, false, 0);
    benchmark::ClobberMemory();
  }
  state.counters["chars"] = (double)text.size();
  host::delete_font(f);
}
BENCHMARK(BM_GreekTextLine);

void BM_GreekTextLineOpaque(benchmark::State& state) {
  host::Surface s(kW, kH, false, 0x00FFFFFF);
  host::FontSpec spec;
  spec.face = "arial";
  spec.charset = 161;
  spec.height = 15;
  host::Font* f = host::create_font(spec);
  // Forty copies of one character, so every glyph drawn is the same cached one.
  const std::string text(40, U'α'_cp);
  host::draw_text(s, f, 10, 10, text, 0, true, 0x00FFFFFF);
  for (auto _ : state) {
    // Opaque drawing with a white background, set beside the transparent line above.
    host::draw_text(s, f, 10, 100, text, 0x00000080, true, 0x00FFFFFF);
    benchmark::ClobberMemory();
  }
  host::delete_font(f);
}
BENCHMARK(BM_GreekTextLineOpaque);

void BM_CreateFontAgain(benchmark::State& state) {
  host::FontSpec spec;
  spec.face = "arial";
  spec.charset = 161;
  spec.height = 15;
  // One font is made and freed before the loop, so the loop measures creating the same spec again.
  host::delete_font(host::create_font(spec));
  for (auto _ : state) {
    host::Font* f = host::create_font(spec);
    benchmark::DoNotOptimize(f);
    host::delete_font(f);
  }
}
BENCHMARK(BM_CreateFontAgain);

}  // namespace

BENCHMARK_MAIN();
