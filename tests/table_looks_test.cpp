// The pieces of the table's look that follow the game: the deck's stack as high as the cards
// left in it, its bottom on the felt; a bot's seat saying what it knows, or that it is
// thinking while its turn sign shows, with its avatar's glow lit exactly then.
#include "HumanTable.h"
#include "BotController.h"
#include "GameMaster.h"
#include "platform/render/Renderer.h"

namespace {

eng::GameObject* ChildNamed(const eng::GameObject* o, const std::string& name) {
    for (eng::GameObject* c : o->children())
        if (c->name == name) return c;
    return nullptr;
}

struct Stack {
    float height, bottom;
};

Stack DeckStackOf(const TestGame& t) {
    const eng::GameObject* deck = t.Find("Deck");
    const eng::MeshRenderer* m = ChildNamed(deck, "DeckStack")->GetComponent<eng::MeshRenderer>();
    const float centre = deck->transform.position().y + m->offset.y;
    return {m->size.y, centre - 0.5f * m->size.y};
}

class TableLooks : public ::testing::TestWithParam<int> {};

TEST_P(TableLooks, TheDecksStackFollowsTheCardsLeftAndStaysOnTheFelt) {
    HumanTable t(GetParam(), HumanTable::Stack{{5, 9, 6, 8}, {}, {6}});
    const Stack dealt = DeckStackOf(t);
    const size_t left = t.GM()->Cards.size();
    t.TapDeck();
    t.RunFor(0.1);
    ASSERT_EQ(t.GM()->Cards.size(), left - 1);
    const Stack drawn = DeckStackOf(t);
    EXPECT_LT(drawn.height, dealt.height);
    EXPECT_GT(drawn.height, 0.0f);
    for (const Stack& s : {dealt, drawn}) EXPECT_NEAR(s.bottom, 0.0f, 1e-4f) << "the stack's bottom on the felt's top";
}

TEST_P(TableLooks, ABotsAvatarSaysItThinksWhileItsTurnSignShowsAndWhatItKnowsOtherwise) {
    HumanTable t(GetParam(), HumanTable::Stack{{5, 9, 6, 8}, {}, {6}});
    BotController* bot = t.Bot(0);
    eng::GameObject* sign = t.GM()->BotGreenSign[0];
    const eng::TextMesh& line = *ChildNamed(bot->gameObject, "Knows")->GetComponent<eng::TextMesh>();
    eng::GameObject* glow = ChildNamed(sign, "AvatarGlow");
    t.RunFor(0.1);
    EXPECT_EQ(line.text, "knows " + std::to_string(bot->CardsKnowing));
    EXPECT_FALSE(glow->activeInHierarchy());
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunTill([&] { return sign->activeSelf(); }, 10.0));
    t.RunFor(0.1);
    EXPECT_EQ(line.text, "thinking");
    EXPECT_TRUE(glow->activeInHierarchy());
    ASSERT_TRUE(t.RunTill([&] { return !sign->activeSelf(); }, 20.0));
    t.RunFor(0.1);
    EXPECT_EQ(line.text, "knows " + std::to_string(bot->CardsKnowing));
    EXPECT_FALSE(glow->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableLooks, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "players"; });

} // namespace
