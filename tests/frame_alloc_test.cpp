// A steady frame of the table allocates nothing: a counting operator new (for this test
// binary; it only counts on the thread that asks) watches a hundred frames in the middle of
// a round on each table, while the bots play and the cards glide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "ToolsGame.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (t_counting) ++t_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The nothrow forms too (std::stable_sort's buffer uses them): every form of new must come
// from the same malloc that our deletes free, or AddressSanitizer reports a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (t_counting) ++t_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
// Every delete frees what the news above took from malloc (GCC 12 takes the pairing for a
// mismatch once it inlines them).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Allocations made by one table frame.
long CountedFrame(tools::Game& table) {
    t_allocations = 0;
    t_counting = true;
    table.Frame();
    t_counting = false;
    return t_allocations;
}

// Every text on the table, one after the other (a change in one is an event of the game).
std::string Texts(const tools::Game& table) {
    std::string all;
    const eng::Scene* scene = const_cast<eng::Engine&>(table.engine).activeScene();
    for (const eng::Label* l : scene->ComponentsOf<eng::Label>()) all += l->text + '\n';
    for (const eng::TextMesh* t : scene->ComponentsOf<eng::TextMesh>()) all += t->text + '\n';
    return all;
}

// A steady frame is one in which the scripts had nothing to react to but the passing of
// time: the bots think and wait, cards glide, clips play, the table's lines are kept up.
// Frames in which a tap, a Start, a sequence's wake, a trigger contact, a new or gone
// component or a new text came are events, free to allocate (a drawn card is a new object,
// a caption a new line).
TEST(FrameAllocations, AHundredSteadyMidRoundFramesAllocateNothing) {
    eng::MainThread::SetLockstep(true);
    eng::Log::SetKeep(1000);
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        eng::Random::Seed(5);
        tools::Game table;
        tools::AutoPlayer player(5);
        tools::MatchRunner match(table, players);
        // Into the second round's table, past its deal.
        ASSERT_EQ(match.Play(1, [&] { player.BeforeFrame(table); }), "");
        for (int f = 0; f < 600 || !table.InTable(); ++f) {
            if (table.SceneName() == "ScoreScene") table.PressButton("Next round");
            player.BeforeFrame(table);
            table.Frame();
        }
        int steady = 0, moving = 0;
        for (int f = 0; steady < 100 && f < 5000 && table.InTable(); ++f) {
            player.BeforeFrame(table);
            const std::string before = Texts(table);
            const long n = CountedFrame(table);
            const eng::Engine::FrameReport& r = table.engine.lastFrame();
            if (r.Reacted() || !table.InTable() || Texts(table) != before) continue;
            ++steady;
            if (!r.quiet) ++moving;
            EXPECT_EQ(n, 0) << "steady frame " << table.engine.frame() << (r.quiet ? " (quiet)" : " (moving)");
        }
        EXPECT_EQ(steady, 100);
        EXPECT_GT(moving, 10) << "the frames should include glides and clips";
    }
    eng::MainThread::SetLockstep(false);
}

} // namespace
