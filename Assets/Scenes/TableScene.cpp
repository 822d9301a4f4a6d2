// The two table scenes, "GameLevel-2" (the human and one bot) and "GameLevel" (the human and
// three bots), built from their layouts.
#include "GameScenes.h"

#include "BotController.h"
#include "CartTrigger.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneKit.h"
#include "TableCaption.h"
#include "TableHint.h"
#include "TableStatus.h"
#include "TableLayout.h"
#include "InterstitialAdManager.h"
#include "Overlays.h"
#include "SceneNames.h"
#include "platform/screen/Screen.h"

namespace {

using eng::GameObject;
using kit::Make;

const eng::Color kFelt{0.07f, 0.36f, 0.22f, 1.0f};
const eng::Color kSignGreen{0.2f, 0.95f, 0.35f, 1.0f};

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

void BuildTable(eng::Scene& s, int players) {
    // The table is laid out for the screen it is dealt on.
    const layout::Plan& L = layout::For(players, eng::Screen::portrait());
    const kit::Sounds& snd = kit::GameSounds();

    ScreenShapeCamera::View wide, upright;
    wide.position = L.camera;
    wide.euler = L.cameraEuler;
    wide.fieldOfView = L.cameraFov;
    wide.fitWhole = upright.fitWhole = true; // the whole table, on any screen
    upright.targetAspectRatio = kit::kPortraitRatio;
    upright.position = L.portraitCamera;
    upright.euler = L.portraitCameraEuler;
    upright.fieldOfView = L.portraitCameraFov;
    kit::AddCamera(s, wide, upright);

    // The felt: tapping it puts a picked pile card back.
    GameObject* felt = Make(s, "Table", L.felt);
    felt->tag = names::tag::kBackground;
    kit::AddBox(felt, L.feltSize);
    kit::AddMesh(felt, L.feltSize, kFelt);

    // Controller and deck.
    GameObject* gmObj = Make(s, names::object::kGameMaster, {});
    gmObj->AddComponent<eng::AudioSource>();
    auto* gm = gmObj->AddComponent<GameMaster>();
    gm->soundEffect = {snd.cardOffDeck, snd.cardOnPile, snd.roundEnd};
    gm->Cards = kit::MakeDeck(s, L);

    GameObject* deck = Make(s, names::object::kDeck, L.deck);
    deck->tag = names::tag::kDeck;
    kit::AddBox(deck, {layout::kCardWidth, 0.2f, layout::kCardDepth});
    auto* deckMesh = kit::AddMesh(deck, {layout::kCardWidth, 0.2f, layout::kCardDepth}, {0.12f, 0.18f, 0.45f, 1.0f});
    deckMesh->top.pattern = true;
    deckMesh->top.color = {0.16f, 0.24f, 0.55f, 1.0f};
    GameObject* deckGlow = Make(s, "DeckHighlight", {0.0f, -0.09f, 0.0f}, {}, deck); // child 0
    auto* glowSprite = deckGlow->AddComponent<eng::SpriteRenderer>();
    glowSprite->size = {layout::kCardWidth + 0.2f, layout::kCardDepth + 0.2f};
    deckGlow->SetActive(false);
    gm->InLand = deck;

    // The human.
    GameObject* pcObj = Make(s, names::object::kHuman, L.human.seat);
    pcObj->AddComponent<eng::AudioSource>();
    auto* pc = pcObj->AddComponent<PlayerControl>();
    pc->soundEffect = {snd.cardOffDeck, snd.cardOnPile};
    GameObject* seatLabel = Make(s, "Seat", {0.0f, 0.05f, 0.0f}, {}, pcObj); // child 0
    kit::AddText(seatLabel, L.human.label, 0.35f, {0.85f, 0.95f, 0.85f, 1.0f});
    AddScrowSign(s, pcObj, L.human.scrowSign); // child 1
    for (size_t i = 0; i < L.human.slots.size(); ++i)
        pc->CartPostion.push_back(Make(s, "PlayerSlot" + std::to_string(i), L.human.slots[i], L.human.FaceDown()));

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

    // The powers' prompt.
    GameObject* info = Make(s, "CardInfo", L.cardInfo);
    pc->CardInfo = kit::AddText(info, "", 0.26f, {1.0f, 0.95f, 0.7f, 1.0f});
    info->SetActive(false);

    // The basra prompt.
    // It sits beside the human's hand, clear of every card and label; a ring marks the card
    // it asks about (the hint's mark, below).
    // On a portrait screen it lies across the bottom, under the picture.
    namespace Anchor = eng::Anchor;
    // (Its controls grow to a finger's size on a phone; the panel grows to hold them.)
    eng::Panel* basraPanel = kit::AddPanel(s, "BasraMassege", {790, 436, 340, 124});
    basraPanel->Place(basraPanel->rect, Anchor::Middle, {20, 1100, 680, 172}, Anchor::Bottom);
    GameObject* basra = basraPanel->gameObject;
    kit::AddLabel(s, "BasraText", {798, 439, 324, 42}, "Basra? Same as the pile top?", 22, basra)
        ->Place({798, 439, 324, 42}, Anchor::Middle, {30, 1104, 660, 60}, Anchor::Bottom);
    kit::AddButton(s, "BasraYes", {806, 498, 150, 52}, "Yes", [pc] { pc->basra(true); }, basra)
        ->Place({806, 498, 150, 52}, Anchor::Middle, {100, 1168, 240, 96}, Anchor::Bottom);
    kit::AddButton(s, "BasraNo", {964, 498, 150, 52}, "No", [pc] { pc->basra(false); }, basra)
        ->Place({964, 498, 150, 52}, Anchor::Middle, {380, 1168, 240, 96}, Anchor::Bottom);
    basra->SetActive(false);
    pc->BasraMassege = basra;

    // The scrow panel and, under it, its button.
    GameObject* button = Make(s, names::object::kScrowButton, L.scrowPanel + glm::vec3(0.0f, -0.03f, 0.0f));
    button->tag = names::tag::kScrowButton;
    TappablePlate(button, {1.1f, 0.04f, 0.6f}, {0.75f, 0.15f, 0.12f, 1.0f}, "SCROW!", "end the round");
    GameObject* panel = Make(s, names::object::kScrowPanel, L.scrowPanel);
    panel->tag = names::tag::kScrowPanel;
    TappablePlate(panel, {1.3f, 0.1f, 0.75f}, {0.22f, 0.22f, 0.3f, 1.0f}, "Scrow", "tap to open");
    auto* panelAnim = panel->AddComponent<eng::Animation>();
    panelAnim->AddClip(kit::ToPoseClip(names::clip::kScrowOpen, 0.25f, L.scrowPanelOpen, {}));
    panelAnim->AddClip(kit::ToPoseClip(names::clip::kScrowClose, 0.25f, L.scrowPanel, {}));
    auto* scrow = panel->AddComponent<PlayerInfo>();
    scrow->PC = pc;
    pc->playerInfo = scrow;

    // Turn signs and round totals.
    gm->PlayertGreenSign = TurnSign(s, "PlayerTurnSign", L.human.sign);
    gm->ScoreText.push_back(ScoreLabel(s, "ScoreText0", L.human.score));
    gm->numbers.push_back(0);

    // Deal order: the human's four slots, then each bot's, bot by bot.
    for (int i = 0; i < layout::Plan::kHumanSlots; ++i) gm->FirstCartPostion.push_back(pc->CartPostion[i]);

    // The bots.
    for (size_t b = 0; b < L.bots.size(); ++b) {
        const layout::Seat& seat = L.bots[b];
        const std::string n = std::to_string(b + 1);
        GameObject* botObj = Make(s, seat.name, seat.seat);
        botObj->AddComponent<eng::AudioSource>();
        auto* bot = botObj->AddComponent<BotController>();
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
        gm->ScoreText.push_back(ScoreLabel(s, "ScoreText" + n, seat.score));
        gm->numbers.push_back(0);

        GameObject* vol = Make(s, seat.name + "Hand", seat.volumeCenter);
        kit::AddBox(vol, seat.volumeSize, true);
        auto* trig = vol->AddComponent<CartTrigger>();
        trig->BC = bot;
        trig->ForPlayer = false;
    }

    GameObject* humanVol = Make(s, "PlayerHand", L.human.volumeCenter);
    kit::AddBox(humanVol, L.human.volumeSize, true);
    auto* humanTrig = humanVol->AddComponent<CartTrigger>();
    humanTrig->PC = pc;
    humanTrig->ForPlayer = true;

    gm->AdManger = Make(s, "AdManager", {})->AddComponent<InterstitialAdManager>();

    // What the human can do now, in one line at the top of the screen; under it, what the
    // last move was; in the corner, where the match stands. They only read the table.
    auto* hint = s.CreateObject("Hint")->AddComponent<TableHint>();
    hint->Text = kit::AddLabel(s, "HintText", {200, 8, 880, 44}, "", 26);
    hint->Text->Place(hint->Text->rect, Anchor::Top, {16, 4, 592, 80}, Anchor::Top);
    hint->GM = gm;
    hint->PC = pc;
    hint->Mark = Make(s, "BasraMark", {});
    auto* ring = hint->Mark->AddComponent<eng::SpriteRenderer>();
    ring->color = {1.0f, 0.7f, 0.15f, 1.0f};
    ring->size = {layout::kCardWidth + 0.3f, layout::kCardDepth + 0.3f};
    hint->Mark->SetActive(false);
    auto* caption = s.CreateObject("Caption")->AddComponent<TableCaption>();
    caption->Text = kit::AddLabel(s, "CaptionText", {200, 54, 880, 40}, "", 24);
    caption->Text->Place(caption->Text->rect, Anchor::Top, {16, 88, 688, 40}, Anchor::Top);
    caption->Text->color = {1.0f, 0.86f, 0.45f, 1.0f};
    caption->GM = gm;
    caption->PC = pc;
    auto* status = s.CreateObject("Status")->AddComponent<TableStatus>();
    status->Text = kit::AddLabel(s, "StatusText", {12, 644, 470, 64}, "", 24);
    status->Text->Place(status->Text->rect, Anchor::BottomLeft, {16, 130, 688, 60}, Anchor::Top);
    status->Text->color = {0.75f, 0.82f, 0.78f, 1.0f};
    status->GM = gm;

    // Last, so that it lies over everything: the pause panel (Esc, the back key).
    kit::AddPauseMenu(s);
}

} // namespace

void BuildGameLevel(eng::Scene& s) { BuildTable(s, 4); }
void BuildGameLevel2(eng::Scene& s) { BuildTable(s, 2); }
