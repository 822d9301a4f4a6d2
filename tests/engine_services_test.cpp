// Random numbers, the log and sound plays.
#include "EngineFixture.h"
#include "platform/log/PlainNumber.h"

#include <thread>

namespace {

using enginetest::Probe;

// ---- random -----------------------------------------------------------------------------

// Fixed numbers for fixed seeds: any compiler or CPU that gives other numbers shows here.
TEST(RandomSources, Pcg32GivesTheSameSequenceForASeed) {
    eng::Pcg32Source a(42);
    std::vector<uint32_t> raw;
    for (int i = 0; i < 6; ++i) raw.push_back(a.Next());
    EXPECT_EQ(raw, (std::vector<uint32_t>{1898997482u, 1014631766u, 4096008554u, 633901381u, 1139273534u, 2429548044u}));

    eng::Pcg32Source b(7);
    std::vector<int> below;
    // Each result lies in 0 to n - 1, so the last bound, 1, can only give 0. The draws come from
    // one running sequence, so adding or moving a bound can change the expected numbers after it.
    for (int n : {52, 52, 51, 50, 10, 3, 2, 1}) below.push_back(b.Below(n));
    EXPECT_EQ(below, (std::vector<int>{21, 41, 18, 2, 8, 2, 1, 0}));

    // This source is built after the other two have drawn, so a match also shows that sources
    // share no state.
    eng::Pcg32Source c(42);
    for (uint32_t v : raw) EXPECT_EQ(c.Next(), v) << "same seed, same numbers";
}

TEST(RandomSources, Pcg32StaysInRangeAndReachesEveryValue) {
    eng::Pcg32Source r(2024);
    std::vector<int> seen(13, 0);
    for (int i = 0; i < 13000; ++i) {
        const int v = r.Below(13);
        // These two checks stop the test, since v is used as an index into the 13 counters just
        // below.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 13);
        ++seen[static_cast<size_t>(v)];
    }
    // An even spread gives 13000 / 13 = 1000 hits a value, with a standard deviation of about 30,
    // so 800 leaves wide room. The fixed seed makes the counts the same in each run.
    for (int count : seen) EXPECT_GT(count, 800);
}

TEST(RandomSources, AScriptedSourceGivesItsValuesModuloTheRangeThenZero) {
    // The first four calls take 3, 12, -1 and 5 in that order, so the calls below cannot be
    // reordered without changing their results.
    eng::Random::SetSource(std::make_unique<eng::ScriptedSource>(std::vector<int>{3, 12, -1, 5}));
    EXPECT_EQ(eng::Random::Range(0, 10), 3);
    EXPECT_EQ(eng::Random::Range(0, 5), 2);   // 12 mod 5
    EXPECT_EQ(eng::Random::Range(0, 4), 3);   // -1 wraps to the top of the range
    EXPECT_EQ(eng::Random::Range(10, 13), 12); // 10 + 5 mod 3
    EXPECT_EQ(eng::Random::Range(0, 10), 0);  // used up
    // The zero of a used-up script is an offset from the lower bound, so this gives 4 and not 0.
    EXPECT_EQ(eng::Random::Range(4, 9), 4);
    EXPECT_EQ(eng::Random::Range(6, 6), 6) << "an empty range gives its start";
    eng::Random::Seed(1);
}

// ---- log --------------------------------------------------------------------------------

TEST(LogLines, LinesFromSeveralThreadsAreAllKeptInEachThreadsOrder) {
    // With a keep of 0 the test expects all 4000 lines back, so 0 sets no limit here. The log is
    // shared by the whole process, and Clear drops what earlier tests wrote.
    eng::Log::SetKeep(0);
    eng::Log::Clear();
    constexpr int kThreads = 8, kLines = 500;
    std::vector<std::thread> threads;
    // The worker's number is captured by value, because the loop moves on while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                const std::string text = "worker " + std::to_string(t) + " line " + std::to_string(i);
                if (i % 5 == 0) eng::Log::Error(text);
                else eng::Log::Info(text);
            }
        });
    // The joins must come before the log is read: they guarantee that the workers have finished
    // writing, and destroying a thread that is still joinable ends the program.
    for (auto& th : threads) th.join();

    const auto lines = eng::Log::Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        int t = -1, i = -1;
        // A failed parse has to stop the test, as t would still be -1 and is about to be used as
        // an index.
        ASSERT_EQ(std::sscanf(l.text.c_str(), "worker %d line %d", &t, &i), 2) << l.text;
        ASSERT_EQ(i, next[static_cast<size_t>(t)]) << "worker " << t << " out of order";
        EXPECT_EQ(l.error, i % 5 == 0);
        ++next[static_cast<size_t>(t)];
    }
    // Numbers 0, 5, ... 495 are errors, 100 a worker and 800 in all. The division is exact only
    // while kLines is a multiple of 5: with 501 lines a worker would log 101 errors.
    EXPECT_EQ(eng::Log::ErrorLines().size(), static_cast<size_t>(kThreads * kLines / 5));
    eng::Log::Clear();
}

// Whatever a call is handed (a document's field, a file's name) is one line: nothing in it
// can start a line of its own or reach the terminal as a control sequence.
TEST(LogLines, EachCallIsOneLineWithControlBytesWrittenOut) {
    // The C1 literal is split before "2J" because a hex escape takes in every hex digit after it,
    // and the 2 would join the 9B. The nul row gives its length, 8, since the text would otherwise
    // end at the zero byte. The byte C3 stays when A9 completes it as a character, and is written
    // out when a space follows.
    const std::pair<std::string, std::string> rows[] = {
        {"plain text, 42 %", "plain text, 42 %"},
        {"room\nE fake error line", "room\\nE fake error line"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1"}, // UTF-8 stays
        {"raw \xff\xc3 end", "raw \\xff\\xc3 end"},                // not UTF-8
        {"c1 \xC2\x9B" "2J", "c1 \\xc2\\x9b2J"},                      // a C1 control (CSI) in UTF-8
        {"over\xC0\xAFlong", "over\\xc0\\xaflong"},               // an overlong '/'
        {std::string("nul\0byte", 8), "nul\\x00byte"},
    };
    eng::Log::SetKeep(0);
    for (const auto& [given, written] : rows) {
        eng::Log::Clear();
        eng::Log::Error(given);
        const auto lines = eng::Log::Lines();
        // A newline let through as a real line break could show up as a second entry, so the count
        // is checked as well as the text.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, written);
    }
    eng::Log::Clear();

    // What a message quotes: cut short, control characters and stray bytes as '?', never half
    // a character.
    const std::pair<std::string, std::string> clips[] = {
        {std::string(100, 'x'), std::string(80, 'x') + "..."},
        {"a\nb\x1b", "a?b?"},
        {"\xff\xfe name", "?? name"},
        {std::string(79, 'x') + "\xC3\xA9", std::string(79, 'x') + "..."}, // the 2-byte character does not fit
        {std::string(78, 'x') + "\xC3\xA9", std::string(78, 'x') + "\xC3\xA9"},
    };
    // The limit is 80 bytes, not characters, and the dots come on top of it. With 79 x's the
    // two-byte character would end at byte 81, so it is dropped whole; with 78 it ends at 80 and
    // nothing is cut.
    for (const auto& [given, quoted] : clips) EXPECT_EQ(eng::Clip(given), quoted) << given;
    EXPECT_EQ(eng::Clip(std::string(300, '/'), eng::kPathLength), std::string(160, '/') + "...");
}

// ---- sound ------------------------------------------------------------------------------

class SoundPlays : public enginetest::EngineFixture {};

TEST_F(SoundPlays, EachOneShotIsRecordedWithItsFrameAndSource) {
    eng::RecordingAudio rec;
    eng::Audio::SetBackend(&rec);
    auto click = std::make_shared<eng::AudioClip>(eng::AudioClip{"click", 44100, {0.0f, 0.5f}});
    auto chime = std::make_shared<eng::AudioClip>(eng::AudioClip{"chime", 44100, {0.0f, 0.5f}});
    eng::AudioSource* src = nullptr;
    Load("level", [&](eng::Scene& s) {
        eng::GameObject* speaker = s.CreateObject("speaker");
        src = speaker->AddComponent<eng::AudioSource>();
        auto* p = speaker->AddComponent<Probe>("speaker", nullptr);
        // The captures are copies because the probe keeps this function after the setup has
        // returned. The source must therefore be added first, or a null pointer would be copied.
        p->update = [src, click, chime](Probe&) {
            if (eng::Time::frameCount() == 3) {
                src->PlayOneShot(click);
                src->PlayOneShot(chime); // overlapping plays are both kept
                src->PlayOneShot(nullptr);
            }
            if (eng::Time::frameCount() == 5) src->PlayOneShot(click);
        };
    });
    Frames(6);
    // Four calls were made, two with a clip and one with null in frame 3 and one in frame 5; the
    // null one leaves no record.
    ASSERT_EQ(rec.plays.size(), 3u);
    EXPECT_EQ(rec.plays[0].frame, 3);
    EXPECT_EQ(rec.plays[0].source, "speaker");
    EXPECT_EQ(rec.plays[0].clip, "click");
    EXPECT_EQ(rec.plays[1].frame, 3);
    EXPECT_EQ(rec.plays[1].clip, "chime");
    EXPECT_EQ(rec.plays[2].frame, 5);
    EXPECT_EQ(rec.plays[2].clip, "click");

    // Audio was given only the address of the local recorder, so it is detached before the
    // recorder goes out of scope.
    eng::Audio::SetBackend(nullptr); // silent: playing is harmless
    src->PlayOneShot(click);
    EXPECT_EQ(rec.plays.size(), 3u);
}

} // namespace

// The one reader of numbers from outside text: what it takes and what it refuses.
TEST(PlainNumbers, OnlyPlainDecimalsWithinTheirBoundAreTaken) {
    // The bound is inclusive, as the row for UINT64_MAX shows. Leading zeros are taken, yet 21
    // characters are refused even when the value is 1. The rows "0x10" and "1e3" have bounds above
    // 16 and 1000, so it is their form that is refused and not their size.
    struct Row { const char* text; uint64_t max; bool taken; uint64_t value; };
    const Row rows[] = {
        {"0", 10, true, 0},          {"42", 100, true, 42},     {"007", 10, true, 7},
        {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, false, 0},          // one past 2^64 - 1
        {"99999999999999999999", UINT64_MAX, false, 0},          // 20 digits, too large
        {"000000000000000000001", UINT64_MAX, false, 0},         // 21 characters
        {"", 10, false, 0},          {"+5", 10, false, 0},      {"-1", 10, false, 0},
        {" 5", 10, false, 0},        {"5 ", 10, false, 0},      {"0x10", 100, false, 0},
        {"1e3", 5000, false, 0},     {"11", 10, false, 0},      {"inf", UINT64_MAX, false, 0},
    };
    for (const Row& r : rows) {
        // A value that no row expects, so a write made during a refusal shows up.
        uint64_t v = 12345;
        EXPECT_EQ(eng::WholeNumber(r.text, r.max, v), r.taken) << '"' << r.text << '"';
        EXPECT_EQ(v, r.taken ? r.value : 12345u) << '"' << r.text << "\" (a refusal leaves the value alone)";
    }

    int64_t s = 0;
    // The lowest value has a magnitude of 2^63, one more than INT64_MAX, so reading the digits as
    // a positive int64_t and then negating would overflow.
    EXPECT_TRUE(eng::SignedNumber("-9223372036854775808", INT64_MIN, INT64_MAX, s));
    EXPECT_EQ(s, INT64_MIN);
    EXPECT_TRUE(eng::SignedNumber("-3", -5, 5, s));
    EXPECT_EQ(s, -3);
    // The first two lie one step outside either end of the range; the rest are malformed.
    for (const char* bad : {"-9223372036854775809", "9223372036854775808", "-", "--1", "+1", "- 1"})
        EXPECT_FALSE(eng::SignedNumber(bad, INT64_MIN, INT64_MAX, s)) << bad;
    // Well formed, so only the lower bound of -5 can refuse it.
    EXPECT_FALSE(eng::SignedNumber("-6", -5, 5, s));

    double d = 0;
    // Digits may be absent on one side of the point, but a lone "." is refused below.
    EXPECT_TRUE(eng::DecimalNumber(".5", 1, d));
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_TRUE(eng::DecimalNumber("2.", 2, d));
    // "3" is a plain number and fails only because it exceeds 2.5.
    for (const char* bad : {"", ".", "1.2.3", "1e2", "-1", "nan", "inf", "3"})
        EXPECT_FALSE(eng::DecimalNumber(bad, 2.5, d)) << bad;
}
