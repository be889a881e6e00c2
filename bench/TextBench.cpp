// Laying out and rasterising a 200-character paragraph with the game's fonts,
// as a text box does for each new text: Clear, then DrawText.
#include "graphics/Freetype2.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <chrono>
#include <string>

using namespace Lumra;

namespace {

// File names are appended directly, hence the closing slash.
const std::string kFontDir = std::string(WYRM_GAME_DIR) + "/ResourceFiles/Fonts/";

// 200 characters.
const std::u16string kEnglish = u"The dragons of Wyrmhollow wake at dawn, stretch their wings over the misty "
                                u"valley and wait for breakfast. Feed them well, keep their scales clean and "
                                u"they will grow strong and loyal. Sing to them too.";
// 200 characters.
const std::u16string kJapanese =
    u"ワームホロウの竜たちは夜明けに目を覚まし、霧の谷の上で翼を広げて朝ごはんを待っています。よく食べさせ、"
    u"鱗をきれいに保てば、強く忠実に育つでしょう。卵は暖かい巣で静かに眠り、やがて小さな竜が殻を破って"
    u"生まれます。名前をつけて、毎日話しかけてあげましょう。竜は声を覚え、呼べば飛んできます。冒険に連れて"
    u"行けば、宝箱を見つけたり、森の魔物と戦ったりして経験を積みます。疲れたら病院で休ませましょう。元気でね";

// Loads the font once and then redraws the same text, so the loop measures layout and drawing with
// the first pass's glyphs already cached, not the loading.
void Paragraph(benchmark::State& state, const std::string& file, const std::u16string& text)
{
    cFreetype2 font;
    if (!font.Load(kFontDir + file, 16, 400, 300)) {
        state.SkipWithError("font missing: build the content first");
        return;
    }
    // The item rate below counts 200 characters a pass, so a text edited to another length is
    // refused. size() counts UTF-16 units, which equal characters here because neither text needs
    // surrogate pairs.
    if (text.size() != 200) {
        state.SkipWithError("the paragraph must hold 200 characters");
        return;
    }
    font.SetWordWrap(true);
    for (auto _ : state) {
        font.Clear();
        font.DrawText(0, 0, text, false);
        benchmark::DoNotOptimize(font.GetBuffer());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_TextParagraphEnglish(benchmark::State& state)
{
    Paragraph(state, "DejaVuSans.ttf", kEnglish);
}
BENCHMARK(BM_TextParagraphEnglish)->Unit(benchmark::kMicrosecond);

void BM_TextParagraphJapanese(benchmark::State& state)
{
    Paragraph(state, "NotoSansCJKjp-Regular.otf", kJapanese);
}
BENCHMARK(BM_TextParagraphJapanese)->Unit(benchmark::kMicrosecond);

// Both paragraphs in one run, each drawn as a text box draws a new text;
// prints the Japanese paragraph's time as a multiple of the English one's
// (goal: at most 2). The first draw of each, with no glyph yet cached, is
// printed too.
void BM_TextParagraphJapaneseToEnglish(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    // Returns one redraw's time in microseconds. The buffer goes to DoNotOptimize before the clock
    // is read again, so the drawing cannot be dropped as unused.
    const auto draw = [](cFreetype2& font, const std::u16string& text) {
        const auto start = Clock::now();
        font.Clear();
        font.DrawText(0, 0, text, false);
        benchmark::DoNotOptimize(font.GetBuffer());
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    cFreetype2 english, japanese;
    if (!english.Load(kFontDir + "DejaVuSans.ttf", 16, 400, 300) ||
        !japanese.Load(kFontDir + "NotoSansCJKjp-Regular.otf", 16, 400, 300)) {
        state.SkipWithError("font missing: build the content first");
        return;
    }
    english.SetWordWrap(true);
    japanese.SetWordWrap(true);
    // Drawn before the loop, while the fonts are newly loaded, so the first draws stay out of the
    // averages. The library may call this function several times with growing iteration counts,
    // and each call loads the fonts and takes these readings anew.
    const double englishFirst = draw(english, kEnglish);
    const double japaneseFirst = draw(japanese, kJapanese);
    double englishUs = 0.0, japaneseUs = 0.0;
    for (auto _ : state) {
        // Both paragraphs share each pass, so the time the library reports covers the pair; the
        // sums keep them apart.
        englishUs += draw(english, kEnglish);
        japaneseUs += draw(japanese, kJapanese);
    }
    // At least 1, so a run without passes does not divide by zero. With 100 passes summing to 5000
    // and 9000 microseconds, the counters read 50, 90 and a ratio of 1.8, within the goal.
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["english_us"] = englishUs / n;
    state.counters["japanese_us"] = japaneseUs / n;
    state.counters["ja_to_en"] = englishUs > 0.0 ? japaneseUs / englishUs : 0.0;
    state.counters["english_first_us"] = englishFirst;
    state.counters["japanese_first_us"] = japaneseFirst;
}
BENCHMARK(BM_TextParagraphJapaneseToEnglish)->Unit(benchmark::kMicrosecond);

// Same font, size and wrapping as BM_TextParagraphEnglish, but with no Clear or DrawText in the
// loop, so the two times can be compared.
void BM_TextMeasureEnglish(benchmark::State& state)
{
    cFreetype2 font;
    if (!font.Load(kFontDir + "DejaVuSans.ttf", 16, 400, 300)) {
        state.SkipWithError("font missing: build the content first");
        return;
    }
    font.SetWordWrap(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(font.MeasureText(kEnglish, nullptr, 0, 0, nullptr));
}
BENCHMARK(BM_TextMeasureEnglish)->Unit(benchmark::kMicrosecond);

} // namespace
