// The names the logic asks the scene data for: a clip or an object missing under its name is
// one error line that names it, written once a run however often it is asked for.
#include <algorithm>

#include "SceneNames.h"
#include "TestGame.h"
#include "TablePlumbing.h"
#include "platform/animation/Animation.h"

namespace {

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

struct MissingCase {
    const char* what;
    std::function<void(TestGame&)> ask;
    std::string line;
};

class MissingName : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingName, IsReportedOnceByName) {
    const MissingCase& c = GetParam();
    TestGame t;
    t.StartTable(2);
    const auto before = t.ErrorLog();
    for (int i = 0; i < 3; ++i) c.ask(t);
    const auto after = t.ErrorLog();
    EXPECT_EQ(after.size(), before.size() + 1) << ::testing::PrintToString(after);
    EXPECT_EQ(Count(after, c.line), 1);
}

INSTANTIATE_TEST_SUITE_P(
    SceneNames, MissingName,
    ::testing::Values(
        MissingCase{"clip",
                    [](TestGame& t) { table::PlayClip(t.Find(names::object::kScrowPanel), "Scrow Anim"); },
                    "No clip \"Scrow Anim\" on \"ScrowPanel\": add it to the object's animation in the scene data, "
                    "or fix the name."},
        MissingCase{"object", [](TestGame&) { EXPECT_EQ(table::FindNamed("_GM2"), nullptr); },
                    "No object named \"_GM2\" in the scene: add it to the scene data, or fix the name."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SceneNames, EveryClipTheTableAsksForIsThere) {
    // The clips the logic plays by name are on every card template and on the scrow panel.
    TestGame t;
    t.StartTable(4);
    const eng::Animation* card = t.GM()->Cards.at(0)->GetComponent<eng::Animation>();
    ASSERT_NE(card, nullptr);
    for (const char* clip : {names::clip::kLook, names::clip::kReveal, names::clip::kShowDrawn, names::clip::kPickUp,
                             names::clip::kPutDown, names::clip::kBotLook})
        EXPECT_EQ(card->clips.count(clip), 1u) << clip;
    for (BotController* bot : t.GM()->BC)
        for (const std::string& clip : bot->botAnimation) EXPECT_EQ(card->clips.count(clip), 1u) << clip;
    const eng::Animation* panel = t.Find(names::object::kScrowPanel)->GetComponent<eng::Animation>();
    ASSERT_NE(panel, nullptr);
    for (const char* clip : {names::clip::kScrowOpen, names::clip::kScrowClose})
        EXPECT_EQ(panel->clips.count(clip), 1u) << clip;
}

} // namespace
