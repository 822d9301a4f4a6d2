// The two table scenes, "GameLevel-2" (the human and one bot) and "GameLevel" (the human and
// three bots), built from their layouts.
//
// Sections: pieces of the look (rim, avatar, scrow sign, plates, signs, labels); the table's
// parts, one builder each (camera, felt, controller and deck, the human, pass control,
// prompts, scrow panel, the human's sign, each bot, row and adverts, readouts, history, hand
// marks, keys, turn); BuildTable, which calls them in the order the objects are made.
#include "GameScenes.h"

#include "BotController.h"
#include "BotLevels.h"
#include "GameSettings.h"
#include "CartTrigger.h"
#include "GameMaster.h"
#include "GameSpeed.h"
#include "StatisticsPanel.h"
#include "HandRow.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneKit.h"
#include "TableCaption.h"
#include "TableHistory.h"
#include "HandMarks.h"
#include "TableHint.h"
#include "TableKeys.h"
#include "TableWords.h"
#include "TableStatus.h"
#include "TableTurn.h"
#include "TableLayout.h"
#include "OnlineSession.h"
#include "OnlineTable.h"
#include "Tutorial.h"
#include "TutorialScene.h"
#include "TableLooks.h"
#include "InterstitialAdManager.h"
#include "Overlays.h"
#include "SceneNames.h"
#include "platform/screen/Screen.h"

namespace {

using eng::GameObject;
using kit::Make;

// The shape a phone's table is made for held sideways (upright, 9:16); a screen narrower
// than it sees the same picture widened to keep its width, a wider one more of the room.
constexpr float kPhoneWideRatio = 844.0f / 390.0f;

const eng::Color kFelt{0.07f, 0.36f, 0.22f, 1.0f};
const eng::Color kSignGreen{0.2f, 0.95f, 0.35f, 1.0f};
// The room round the table: lamplit behind the table's far side, dark in the corners.
const eng::Color kRoom{0.30f, 0.22f, 0.16f, 1.0f};
const eng::Color kRoomCorners{0.05f, 0.035f, 0.03f, 1.0f};
const eng::Color kWood{0.40f, 0.22f, 0.10f, 1.0f};
const eng::Color kWoodTop{0.56f, 0.33f, 0.16f, 1.0f};
// Each seat's avatar colour: the human's, then the bots' in turn order.
const eng::Color kSeatColors[4] = {{0.85f, 0.62f, 0.2f, 1.0f}, {0.3f, 0.55f, 0.85f, 1.0f}, {0.75f, 0.35f, 0.55f, 1.0f},
                                    {0.35f, 0.7f, 0.55f, 1.0f}};

// Where the table's interface pieces lie on each shape of screen, one description each (those
// whose place depends on the table's layout are placed where they are made).
namespace Anchor = eng::Anchor;
// The hint: clear of the pause button at the left and the history strip at the right, tall
// enough for the longest hint on two lines; the caption under it. Upright, the caption and the
// history strip share the row under the hint, the caption at the left: the far bot's cards
// begin just under that row on a 9:16 phone, so the row is as tall as a finger and no more.
const kit::Spot kHintText{{100, 2, 750, 64}, Anchor::Top, {108, 4, 604, 76}, Anchor::Top};
// Sideways the caption's row is as wide as the hint's, so the longest caption keeps to one line
// (a second one lay on the top bot's seat); upright it starts under the pause button and
// holds it on two lines, in the larger words too.
const kit::Spot kCaptionText{{100, 68, 750, 36}, Anchor::Top, {16, 102, 296, 74}, Anchor::Top};
// The history strip holds to the top-right corner (tall enough for a long move on two lines);
// upright, beside the caption. Its list opens under it.
const kit::Spot kHistoryStrip{{860, 54, 412, 48}, Anchor::TopRight, {320, 84, 384, 88}, Anchor::Top};
const kit::Spot kHistoryList{{840, 106, 432, 154}, Anchor::TopRight, {16, 176, 688, 170}, Anchor::Top};
kit::Spot HistoryLine(int i) {
    return {{850, 112.0f + 24.0f * i, 414, 24}, Anchor::TopRight, {26, 180.0f + 27.0f * i, 668, 27}, Anchor::Top};
}

// A piece of the look that never moves: its first look for quiet frames is taken now, so that
// the engine's look after the load (which stops at the first object it has not seen still)
// is not held up by it.
GameObject* Settled(GameObject* o) {
    o->transform.MovedSinceLastLook();
    return o;
}

// The felt's wooden rim, four rails raised round its edge (their shadows fall on the felt's
// edge); `centre` and `size` are the felt's.
void AddRim(eng::Scene& s, const glm::vec3& centre, const glm::vec3& size) {
    const float w = 0.55f, h = 0.32f, top = centre.y + 0.5f * size.y;
    const float hx = 0.5f * size.x, hz = 0.5f * size.z, y = top + 0.5f * h - 0.1f;
    struct Rail {
        glm::vec3 at, size;
    };
    const Rail rails[4] = {{{centre.x, y, centre.z - hz - 0.5f * w}, {size.x + 2 * w, h, w}},
                           {{centre.x, y, centre.z + hz + 0.5f * w}, {size.x + 2 * w, h, w}},
                           {{centre.x - hx - 0.5f * w, y, centre.z}, {w, h, size.z}},
                           {{centre.x + hx + 0.5f * w, y, centre.z}, {w, h, size.z}}};
    for (int i = 0; i < 4; ++i) {
        auto* m = kit::AddMesh(Settled(Make(s, "Rim" + std::to_string(i), rails[i].at)), rails[i].size, kWood);
        m->top.color = kWoodTop;
    }
}

// A seat's avatar beside its name: a disc in the seat's colour with a face of the seat's own
// look; a ring round it, a child of the seat's turn sign, so it shows exactly while the sign
// does. A bot's seat also says, in a line under its name (or under the avatar at a side seat),
// what it knows or that it is thinking (SeatBadge), in letters larger than the name's, so that
// it reads from across the table.
void AddAvatar(eng::Scene& s, GameObject* player, const layout::Seat& seat, int index, GameObject* turnSign,
               BotController* bot) {
    const glm::vec3 at = seat.avatar;
    GameObject* disc = Settled(Make(s, "Avatar", at, {}, player));
    auto* m = kit::AddMesh(disc, {0.9f, 0.02f, 0.9f}, kSeatColors[index]);
    m->top.round = true;
    m->top.avatar = index + 1;
    m->top.textColor = {0.18f, 0.1f, 0.1f, 1.0f};
    m->color = m->bottom.color = kSeatColors[index] * 0.6f;
    const glm::vec3 fromSign = seat.seat - turnSign->transform.localPosition;
    GameObject* glow = Settled(Make(s, "AvatarGlow", fromSign + at + glm::vec3(0.0f, 0.01f, 0.0f), {}, turnSign));
    auto* ring = glow->AddComponent<eng::SpriteRenderer>();
    ring->color = kSignGreen;
    ring->size = {1.14f, 1.14f};
    ring->round = true;
    if (!bot) return;
    // (A side seat's line lies past the end of its row, a little toward the table's middle;
    // the far seat's between its name and its row, a little larger, as it is seen from farther.)
    GameObject* line = Settled(Make(s, "Knows", seat.knows, {}, player));
    auto* badge = player->AddComponent<SeatBadge>();
    badge->Bot = bot;
    badge->TurnSign = turnSign;
    badge->Line = kit::AddText(line, "", seat.knowsSize, {1.0f, 0.88f, 0.55f, 1.0f});
}

// A scrow sign: child 1 of a player object; its default clip pops it up.
void AddScrowSign(eng::Scene& s, GameObject* player, const glm::vec3& worldPos) {
    GameObject* sign = Make(s, "ScrowSign", worldPos - player->transform.localPosition, {}, player);
    sign->transform.localScale = glm::vec3(0.0f);
    kit::AddText(sign, "SCROW!", 0.5f, {1.0f, 0.8f, 0.2f, 1.0f});
    auto* anim = sign->AddComponent<eng::Animation>();
    eng::Keyframe a, b, c;
    a.time = 0.0f;
    b.time = 0.25f;
    b.scale = glm::vec3(1.3f);
    b.position = {0, 0.3f, 0};
    c.time = 0.4f;
    c.scale = glm::vec3(1.0f);
    c.position = {0, 0.3f, 0};
    anim->AddClip(kit::RelativeClip("Scrow Sign", {a, b, c}), true);
}

// A plate on the table with a caption on top, that the ray can hit.
void TappablePlate(GameObject* o, const glm::vec3& size, const eng::Color& color, const char* text, const char* note) {
    kit::AddBox(o, size);
    auto* mesh = kit::AddMesh(o, size, color);
    mesh->top.text = text;
    mesh->top.note = note;
    mesh->top.textColor = eng::Colors::white;
}

GameObject* TurnSign(eng::Scene& s, const std::string& name, const glm::vec3& pos) {
    GameObject* sign = Make(s, name, pos);
    auto* sprite = sign->AddComponent<eng::SpriteRenderer>();
    sprite->color = kSignGreen;
    sprite->size = {0.9f, 0.45f};
    kit::AddText(sign, "TURN", 0.3f, kSignGreen);
    sign->SetActive(false);
    return sign;
}

eng::TextMesh* ScoreLabel(eng::Scene& s, const std::string& name, const glm::vec3& pos) {
    GameObject* o = Make(s, name, pos);
    auto* t = kit::AddText(o, "0", 0.45f, eng::Colors::white);
    o->SetActive(false);
    return t;
}

// The camera over the table, for the wide and the upright screen.
void AddTableCamera(eng::Scene& s, const layout::Plan& L) {
    ScreenShapeCamera::View wide, upright;
    wide.position = L.camera;
    wide.euler = L.cameraEuler;
    wide.fieldOfView = L.cameraFov;
    wide.fitWhole = upright.fitWhole = true; // the whole table, on any screen
    upright.targetAspectRatio = kit::kPortraitRatio;
    // A phone's table fills its screen: the room reaches every edge.
    wide.fillScreen = upright.fillScreen = L.phone;
    if (L.phone) wide.targetAspectRatio = kPhoneWideRatio;
    upright.position = L.portraitCamera;
    upright.euler = L.portraitCameraEuler;
    upright.fieldOfView = L.portraitCameraFov;
    auto* camera = kit::AddCamera(s, wide, upright)->GetComponent<eng::Camera>();
    camera->backgroundColor = kRoom;
    camera->backgroundEdge = kRoomCorners;
    camera->backgroundGlow = {0.5f, 0.2f};
}

void AddFelt(eng::Scene& s, const layout::Plan& L) {
    // The felt: tapping it puts a picked pile card back.
    GameObject* felt = Make(s, "Table", L.felt);
    felt->tag = names::tag::kBackground;
    kit::AddBox(felt, L.feltSize)->ground = true; // a tap near a card reaches past it
    kit::AddMesh(felt, L.feltSize, kFelt);
    AddRim(s, felt->transform.localPosition, L.feltSize);

}

// The table's controller, the deck and the pile's stack.
GameMaster* AddControllerAndDeck(eng::Scene& s, const layout::Plan& L, const kit::Sounds& snd) {
    GameObject* gmObj = Make(s, names::object::kGameMaster, {});
    gmObj->AddComponent<eng::AudioSource>();
    auto* gm = gmObj->AddComponent<GameMaster>();
    gm->soundEffect = {snd.cardOffDeck, snd.cardOnPile, snd.roundEnd};
    gm->Cards = kit::MakeDeck(s, L);

    GameObject* deck = Make(s, names::object::kDeck, L.deck);
    deck->tag = names::tag::kDeck;
    kit::AddBox(deck, {layout::kCardWidth, 0.2f, layout::kCardDepth});
    GameObject* deckGlow = Make(s, "DeckHighlight", {0.0f, -0.09f, 0.0f}, {}, deck); // child 0
    auto* glowSprite = deckGlow->AddComponent<eng::SpriteRenderer>();
    glowSprite->size = {layout::kCardWidth + 0.2f, layout::kCardDepth + 0.2f};
    deckGlow->SetActive(false);
    gm->InLand = deck;
    // The stack itself: the cards' paper edges on the sides, a back on top, as high as the
    // cards left (DeckStack); the deck's collider keeps its size.
    GameObject* stackObj = Settled(Make(s, "DeckStack", {}, {}, deck));
    auto* stack = kit::AddMesh(stackObj, {layout::kCardWidth, 0.2f, layout::kCardDepth}, {0.86f, 0.84f, 0.78f, 1.0f});
    stack->top.pattern = true;
    stack->top.color = kit::kBackColor;
    stack->top.mark = kit::kBackMark;
    auto* deckStack = deck->AddComponent<DeckStack>();
    deckStack->GM = gm;
    deckStack->Stack = stack;
    deckStack->floorY = -L.deck.y;

    return gm;
}

// The human's seat: its name, its scrow sign and its slot markers.
PlayerControl* AddHuman(eng::Scene& s, const layout::Plan& L, const kit::Sounds& snd) {
    GameObject* pcObj = Make(s, names::object::kHuman, L.human.seat);
    pcObj->AddComponent<eng::AudioSource>();
    auto* pc = pcObj->AddComponent<PlayerControl>();
    pc->soundEffect = {snd.cardOffDeck, snd.cardOnPile};
    GameObject* seatLabel = Make(s, "Seat", {0.0f, 0.05f, 0.0f}, {}, pcObj); // child 0
    kit::AddText(seatLabel, L.human.label, 0.35f, {0.85f, 0.95f, 0.85f, 1.0f});
    AddScrowSign(s, pcObj, L.human.scrowSign); // child 1
    for (size_t i = 0; i < L.human.slots.size(); ++i)
        pc->CartPostion.push_back(Make(s, "PlayerSlot" + std::to_string(i), L.human.slots[i], L.human.FaceDown()));

    return pc;
}

void AddPassControl(eng::Scene& s, const layout::Plan& L, PlayerControl* pc) {
    // The pass control, which is also the human's pile marker: it floats just above the pile
    // so that, while shown, a tap over the pile meets it first.
    GameObject* pass = Make(s, "PassCard", L.pile);
    pass->tag = names::tag::kPass;
    kit::AddBox(pass, {1.0f, 0.1f, 1.3f}, false, {0.0f, 0.35f, 0.0f});
    // It shows as a ring round the pile, which leaves the pile's top card in sight, and its
    // name just in front of the pile.
    const eng::Color passColor{0.95f, 0.78f, 0.25f, 1.0f};
    GameObject* passRing = Make(s, "PassRing", {0.0f, 0.04f, 0.0f}, {}, pass);
    auto* passSprite = passRing->AddComponent<eng::SpriteRenderer>();
    passSprite->color = passColor;
    passSprite->size = {layout::kCardWidth + 0.34f, layout::kCardDepth + 0.34f};
    GameObject* passLabel = Make(s, "PassLabel", {0.0f, 0.04f, 0.95f}, {}, pass);
    kit::AddText(passLabel, "PASS", 0.3f, passColor);
    pass->SetActive(false);
    pc->PassCard = pass;

}

// The powers' prompt and the basra prompt.
void AddPrompts(eng::Scene& s, const layout::Plan& L, PlayerControl* pc) {
    GameObject* info = Make(s, "CardInfo", L.cardInfo);
    pc->CardInfo = kit::AddText(info, "", 0.26f, {1.0f, 0.95f, 0.7f, 1.0f});
    info->SetActive(false);

    // The basra prompt.
    // It sits above the pile it asks about, clear of every card and label, however long the
    // human's row grows; a ring marks the card it asks about (the hint's mark, below). On a
    // portrait screen it lies across the bottom, between your seat and the status line, the
    // question in a tight line over the answers so that it keeps under your avatar. (Its
    // controls grow to a finger's size on a phone; the panel grows to hold them.)
    namespace Anchor = eng::Anchor;
    // Wide enough for the question on one line in a phone's larger letters. (A sideways
    // phone's rows reach higher up the screen: there it holds to the left edge, beside the
    // deck, where the felt is bare.)
    const bool aside = L.phone && !L.portrait && L.players == 2;
    // (With four players there, it lies across the felt between the pile and your row.)
    const bool below = L.phone && !L.portrait && L.players == 4;
    const float bx = aside ? 16.0f : 450.0f, by = aside ? 250.0f : below ? 440.0f : 204.0f;
    const glm::vec2 at = aside ? Anchor::Left : Anchor::Middle;
    eng::Panel* basraPanel = kit::AddPanel(s, "BasraMassege", {bx, by, 380, 124});
    basraPanel->anchor = at;
    basraPanel->portrait = eng::CanvasRect{20, 1086, 680, 126};
    basraPanel->portraitAnchor = Anchor::Bottom;
    GameObject* basra = basraPanel->gameObject;
    kit::AddLabel(s, "BasraText", {bx + 8, by + 4, 364, 40}, "Basra? Same as the pile top?", 20, basra)
        ->Place({bx + 8, by + 4, 364, 40}, at, {30, 1087, 660, 25}, Anchor::Bottom);
    kit::AddButton(s, "BasraYes", {bx + 36, by + 62, 150, 52}, "Yes", [pc] { pc->basra(true); }, basra)
        ->Place({bx + 36, by + 62, 150, 52}, at, {100, 1112, 240, 96}, Anchor::Bottom);
    kit::AddButton(s, "BasraNo", {bx + 194, by + 62, 150, 52}, "No", [pc] { pc->basra(false); }, basra)
        ->Place({bx + 194, by + 62, 150, 52}, at, {380, 1112, 240, 96}, Anchor::Bottom);
    basra->SetActive(false);
    pc->BasraMassege = basra;

}

void AddScrowPanel(eng::Scene& s, const layout::Plan& L, PlayerControl* pc) {
    // The scrow panel and, under it, its button.
    GameObject* button = Make(s, names::object::kScrowButton, L.scrowPanel + glm::vec3(0.0f, -0.03f, 0.0f));
    button->tag = names::tag::kScrowButton;
    // The button says only its name, large; what it does is in the hint while the panel is open.
    // (On a phone both are larger, so their words read; the panel's small line is left out
    // there, as it would not: the hint says what the panel does while it is open.)
    const glm::vec3 grow(L.plateScale, 1.0f, L.plateScale);
    TappablePlate(button, glm::vec3(1.1f, 0.04f, 0.6f) * grow, {0.75f, 0.15f, 0.12f, 1.0f}, "SCROW!", "");
    GameObject* panel = Make(s, names::object::kScrowPanel, L.scrowPanel);
    panel->tag = names::tag::kScrowPanel;
    TappablePlate(panel, glm::vec3(1.3f, 0.1f, 0.75f) * grow, {0.22f, 0.22f, 0.3f, 1.0f}, "Scrow", L.phone || layout::DenseScreen() ? "" : "tap to open");
    auto* panelAnim = panel->AddComponent<eng::Animation>();
    panelAnim->AddClip(kit::ToPoseClip(names::clip::kScrowOpen, 0.25f, L.scrowPanelOpen, {}));
    panelAnim->AddClip(kit::ToPoseClip(names::clip::kScrowClose, 0.25f, L.scrowPanel, {}));
    auto* scrow = panel->AddComponent<PlayerInfo>();
    scrow->PC = pc;
    pc->playerInfo = scrow;
    auto* plate = panel->AddComponent<ScrowPlate>();
    plate->Panel = scrow;
    plate->Face = panel->GetComponent<eng::MeshRenderer>();
    plate->Notes = !L.phone && !layout::DenseScreen();

}

// The human's turn sign, avatar and round total; the deal starts with the human's slots.
void AddHumanSign(eng::Scene& s, const layout::Plan& L, GameMaster* gm, PlayerControl* pc) {
    GameObject* pcObj = pc->gameObject;
    gm->PlayertGreenSign = TurnSign(s, "PlayerTurnSign", L.human.sign);
    AddAvatar(s, pcObj, L.human, 0, gm->PlayertGreenSign, nullptr);
    gm->ScoreText.push_back(ScoreLabel(s, "ScoreText0", L.human.score));
    gm->numbers.push_back(0);

    // Deal order: the human's four slots, then each bot's, bot by bot.
    for (int i = 0; i < layout::Plan::kHumanSlots; ++i) gm->FirstCartPostion.push_back(pc->CartPostion[i]);

}

// The level of bot seat `b` (0 for the first bot): the settings' (or the bench's, seat by
// seat), unless the round is the tutorial's.
BotLevel LevelOfSeat(size_t b, const Tutorial* tutorial) {
    if (tutorial) return Tutorial::kBotLevel;
    const auto& perSeat = botlevel::PerSeat();
    return b < perSeat.size() ? perSeat[b] : GameSettings::play().bots;
}

// Bot seat `b`: its controller at its level, its name, scrow sign and slot markers, its pile
// marker, turn sign, avatar, round total and hand volume.
void AddBot(eng::Scene& s, const layout::Plan& L, const kit::Sounds& snd, GameMaster* gm, size_t b, BotLevel level) {
    const layout::Seat& seat = L.bots[b];
    const std::string n = std::to_string(b + 1);
    GameObject* botObj = Make(s, seat.name, seat.seat);
    botObj->AddComponent<eng::AudioSource>();
    auto* bot = botObj->AddComponent<BotController>();
    bot->policy = &botlevel::PolicyFor(level);
    if (bot->policy->Remembers()) {
        bot->memory = botObj->AddComponent<BotMemory>();
        bot->memory->Seat = static_cast<int>(b) + 1;
        bot->memory->Bot = bot;
    }
    bot->soundEffect = {snd.cardOffDeck, snd.cardOnPile};
    bot->botAnimation = {"Bot Draw " + n, "Bot Discard " + n};
    GameObject* nameLabel = Make(s, "Seat", {0.0f, 0.05f, 0.0f}, {}, botObj); // child 0
    kit::AddText(nameLabel, seat.label, 0.35f, {0.85f, 0.95f, 0.85f, 1.0f});
    AddScrowSign(s, botObj, seat.scrowSign); // child 1
    for (size_t i = 0; i < seat.slots.size(); ++i) {
        GameObject* m = Make(s, seat.name + "Slot" + std::to_string(i), seat.slots[i], seat.FaceDown());
        bot->CartPostion.push_back(m);
        gm->FirstCartPostion.push_back(m);
    }
    bot->PassCard = Make(s, seat.name + "Pile", L.pile, {});
    gm->BC.push_back(bot);
    gm->BotGreenSign.push_back(TurnSign(s, seat.name + "TurnSign", seat.sign));
    AddAvatar(s, botObj, seat, static_cast<int>(b + 1), gm->BotGreenSign.back(), bot);
    gm->ScoreText.push_back(ScoreLabel(s, "ScoreText" + n, seat.score));
    gm->numbers.push_back(0);

    GameObject* vol = Make(s, seat.name + "Hand", seat.volumeCenter);
    kit::AddBox(vol, seat.volumeSize, true);
    auto* trig = vol->AddComponent<CartTrigger>();
    trig->BC = bot;
    trig->ForPlayer = false;
}

// The human's row kept tidy, the human's hand volume and the advert between rounds.
void AddHumanRowAndAdverts(eng::Scene& s, const layout::Plan& L, GameMaster* gm, PlayerControl* pc) {
    auto* row = s.CreateObject("HandRow")->AddComponent<HandRow>();
    row->PC = pc;
    row->GM = gm;

    GameObject* humanVol = Make(s, "PlayerHand", L.human.volumeCenter);
    kit::AddBox(humanVol, L.human.volumeSize, true);
    auto* humanTrig = humanVol->AddComponent<CartTrigger>();
    humanTrig->PC = pc;
    humanTrig->ForPlayer = true;

    gm->AdManger = Make(s, "AdManager", {})->AddComponent<InterstitialAdManager>();

}

// What the human can do now, in one line at the top of the screen; under it, what the last
// move was; in the corner, where the match stands. They only read the table. Then the
// table's pace and its statistics.
void AddReadouts(eng::Scene& s, const layout::Plan& L, GameMaster* gm, PlayerControl* pc) {
    namespace Anchor = eng::Anchor;
    auto* hint = s.CreateObject("Hint")->AddComponent<TableHint>();
    hint->Text = kit::PlaceAt(kit::AddLabel(s, "HintText", kHintText.wide, "", 26), kHintText);
    hint->Text->spoken = true; // a screen reader hears it as it changes
    hint->GM = gm;
    hint->PC = pc;
    hint->Mark = Make(s, "BasraMark", {});
    auto* ring = hint->Mark->AddComponent<eng::SpriteRenderer>();
    ring->color = {1.0f, 0.7f, 0.15f, 1.0f};
    ring->size = {layout::kCardWidth + 0.3f, layout::kCardDepth + 0.3f};
    hint->Mark->SetActive(false);
    auto* caption = s.CreateObject("Caption")->AddComponent<TableCaption>();
    caption->Text = kit::PlaceAt(kit::AddLabel(s, "CaptionText", kCaptionText.wide, "", 24), kCaptionText);
    caption->Text->spoken = true;
    caption->Text->color = {1.0f, 0.86f, 0.45f, 1.0f};
    caption->GM = gm;
    caption->PC = pc;
    auto* status = s.CreateObject("Status")->AddComponent<TableStatus>();
    // Two lines in the window; room for the totals on a third, as three-figure totals or a
    // phone's larger letters wrap them between seats (upright, the width holds them on two).
    status->Text = kit::AddLabel(s, "StatusText", {12, 638, 476, 80}, "", 20);
    status->Text->Place(status->Text->rect, Anchor::BottomLeft, {16, 1214, 688, 60}, Anchor::Bottom);
    // (A sideways phone's two-player table has your name at the left of your row: the line
    // goes right, as it does on a table dealt upright and turned.)
    if (L.phone && L.players == 2) status->Text->Place({876, 638, 392, 80}, Anchor::BottomRight, {16, 1214, 688, 60}, Anchor::Bottom);
    if (L.phone && L.players == 4) status->Text->Place({866, 604, 402, 114}, Anchor::BottomRight, {16, 1214, 688, 60}, Anchor::Bottom);
    status->Text->color = {0.75f, 0.82f, 0.78f, 1.0f};
    status->Text->alignLeft = true;
    status->GM = gm;
    // The table's pace (the player's speed setting), through the game-time scale.
    s.CreateObject("Speed")->AddComponent<GameSpeed>()->GM = gm;
    // The human's basras and scrow calls count in the statistics (of the matches against bots).
    if (!OnlineSession::Get().inMatch()) s.CreateObject("Statistics")->AddComponent<TableStatistics>()->GM = gm;

}

// The round's moves, newest first: a strip at the top right, opened and closed by a tap.
// The open list lies over the felt's far corner, where no card lies, and lets taps through.
void AddHistory(eng::Scene& s, GameMaster* gm) {
    auto* history = s.CreateObject("History")->AddComponent<TableHistory>();
    history->GM = gm;
    history->Strip = kit::PlaceAt(
        kit::AddButton(s, "HistoryStrip", kHistoryStrip.wide, "Moves: none yet", [history] { history->Toggle(); }),
        kHistoryStrip);
    history->Strip->fontSize = 17.0f;
    history->Strip->color = {0.16f, 0.2f, 0.27f, 0.95f};
    eng::Panel* list = kit::PlaceAt(kit::AddPanel(s, "HistoryList", kHistoryList.wide), kHistoryList);
    list->color = {0.08f, 0.1f, 0.14f, 0.88f};
    list->raycastTarget = false;
    for (int i = 0; i < 6; ++i) {
        const kit::Spot at = HistoryLine(i);
        eng::Label* line = kit::PlaceAt(
            kit::AddLabel(s, "HistoryLine" + std::to_string(i), at.wide, "", 17, list->gameObject), at);
        line->alignLeft = true;
        if (i > 0) line->color = {0.8f, 0.84f, 0.88f, 1.0f};
        history->Lines.push_back(line);
    }
    history->List = list;

}

// Marks on the human's cards that a bot swapped in or looked at, and easy mode's ranks.
// Their texts hang on the slot markers (they never move but with the row), so that a mark
// coming or going is no motion.
void AddHandMarks(eng::Scene& s, GameMaster* gm, PlayerControl* pc) {
    auto* marks = s.CreateObject("HandMarks")->AddComponent<HandMarks>();
    marks->GM = gm;
    marks->PC = pc;
    for (size_t i = 0; i < pc->CartPostion.size(); ++i) {
        marks->Slots.push_back(pc->CartPostion[i]);
        // A marker lies turned over, as its card does: turned back, the texts read from above.
        GameObject* mark = Settled(Make(s, "Mark", {0.0f, -0.03f, -0.75f}, {0.0f, 0.0f, 180.0f}, pc->CartPostion[i]));
        marks->Marks.push_back(kit::AddText(mark, "", 0.24f, eng::Colors::white));
        GameObject* rank = Settled(Make(s, "Rank", {0.25f, -0.04f, 0.38f}, {0.0f, 0.0f, 180.0f}, pc->CartPostion[i]));
        marks->Ranks.push_back(kit::AddText(rank, "", 0.22f, {0.95f, 0.92f, 0.75f, 1.0f}));
    }

}

// The table's keys: each taps what it names (TableKeys.h).
void AddKeys(eng::Scene& s, GameMaster* gm, PlayerControl* pc) {
    auto* keys = s.CreateObject("Keys")->AddComponent<TableKeys>();
    keys->GM = gm;
    keys->PC = pc;
    keys->Scrow = pc->playerInfo;
    keys->Deck = s.Find(names::object::kDeck);
    keys->ScrowPanel = s.Find(names::object::kScrowPanel);
    keys->ScrowButton = s.Find(names::object::kScrowButton);
    // And the table in words, on request (a screen reader's view of it).
    auto* words = keys->gameObject->AddComponent<TableWords>();
    words->GM = gm;
    words->PC = pc;
    if (GameObject* marks = s.Find("HandMarks")) words->Marks = marks->GetComponent<HandMarks>();

}

void BuildTable(eng::Scene& s, int players, bool portrait, bool twin);

// Turned mid-round, the table is laid out again for the new shape.
void AddTurn(eng::Scene& s, int players, bool portrait, PlayerControl* pc) {
    auto* turn = Settled(s.CreateObject("TableTurn"))->AddComponent<TableTurn>();
    turn->players = players;
    turn->portrait = portrait;
    turn->PC = pc;
    turn->Build = [players](eng::Scene& into, bool upright) { BuildTable(into, players, upright, true); };
}

// The table's words, each with a place on the interface for a phone, where the words in the
// world would be too small to read (TableTags).
void AddTableTags(eng::Scene& s, GameMaster* gm, PlayerControl* pc) {
    std::vector<eng::TextMesh*> texts = s.ComponentsOf<eng::TextMesh>();
    auto* tags = s.CreateObject("TableTags")->AddComponent<TableTags>();
    tags->GM = gm;
    tags->PC = pc;
    // A bot's "knows 2" goes on the interface under its name, in the name's tag.
    auto lineUnder = [&](const eng::TextMesh* name) -> eng::TextMesh* {
        if (name->gameObject->name != "Seat" || !name->gameObject->parent()) return nullptr;
        for (eng::TextMesh* t : texts)
            if (t->gameObject->name == "Knows" && t->gameObject->parent() == name->gameObject->parent()) return t;
        return nullptr;
    };
    for (eng::TextMesh* t : texts) {
        if (t->gameObject->name == "Knows") continue;
        eng::Label* label = kit::AddLabel(s, "Tag" + t->gameObject->name, {0, 0, 10, 10}, "", 20);
        label->anchor = label->portraitAnchor = eng::Anchor::TopLeft;
        label->enabled = false;
        // (The powers' prompt is a long line: on a phone it goes where the interface has room.)
        tags->Tags.push_back({t, lineUnder(t), label, t->gameObject->name == "CardInfo"});
    }
}

// `twin`: the pieces only, for TableTurn to take their places from (no tutorial, no turn).
// Objects are made in a fixed order (it is the order their components run in).
void BuildTable(eng::Scene& s, int players, bool portrait, bool twin = false) {
    // The table is laid out for the screen it is dealt on (and again when it turns).
    const layout::Plan& L = layout::For(players, portrait);
    const kit::Sounds& snd = kit::GameSounds();
    // An online match: the server's lines drive the table. Made first, so that it sees each
    // frame before the table's own components do.
    OnlineTable* online = !twin && OnlineSession::Get().inMatch() ? s.CreateObject("OnlineTable")->AddComponent<OnlineTable>() : nullptr;
    AddTableCamera(s, L);
    // The menu's "Learn to play": the tutorial starts before the table deals.
    Tutorial* tutorial = !twin && players == 2 && Tutorial::Pending() ? kit::AddTutorial(s) : nullptr;
    AddFelt(s, L);
    GameMaster* gm = AddControllerAndDeck(s, L, snd);
    PlayerControl* pc = AddHuman(s, L, snd);
    AddPassControl(s, L, pc);
    AddPrompts(s, L, pc);
    AddScrowPanel(s, L, pc);
    AddHumanSign(s, L, gm, pc);
    for (size_t b = 0; b < L.bots.size(); ++b) AddBot(s, L, snd, gm, b, LevelOfSeat(b, tutorial));
    AddHumanRowAndAdverts(s, L, gm, pc);
    AddReadouts(s, L, gm, pc);
    AddHistory(s, gm);
    if (online) {
        // Whose turn it is when a friend is thinking, a refused move, a dropped connection.
        // Sideways under the caption at the left, clear of the seat across (its avatar and name
        // lie under the caption's middle); upright over the status line, under the table.
        online->Line = kit::AddLabel(s, "OnlineLine", {100, 106, 420, 64}, "", 24);
        online->Line->Place(online->Line->rect, eng::Anchor::TopLeft, {16, 1140, 688, 64}, eng::Anchor::Bottom);
        online->Line->alignLeft = true;
        online->Line->color = {0.6f, 0.9f, 1.0f, 1.0f};
        online->Line->spoken = true;
    }
    AddHandMarks(s, gm, pc);
    AddTableTags(s, gm, pc);
    if (tutorial) {
        kit::AddTutorialPanels(s, tutorial);
        for (TableStatus* status : s.ActiveComponents<TableStatus>()) status->oneRound = true; // its one round
    }
    // Last, so that it lies over everything: the pause panel (Esc, the back key).
    kit::AddPauseMenu(s);
    if (twin) return;
    AddKeys(s, gm, pc);
    AddTurn(s, players, portrait, pc);
}

} // namespace

void BuildGameLevel(eng::Scene& s) { BuildTable(s, 4, eng::Screen::portrait()); }
void BuildGameLevel2(eng::Scene& s) { BuildTable(s, 2, eng::Screen::portrait()); }
