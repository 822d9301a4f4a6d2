/*
 * Polls the back key each frame: it closes one open overlay if there is one, and otherwise
 * switches between Pause and Resume. Those two keep paused_, the panel, the time scale and the
 * audio in step, though Pause leaves time and audio alone when StopsTime is false.
 */
#include "PauseMenu.h"

#include "GameInfo.h"
#include "GameSpeed.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace {
bool Shown(const eng::GameObject* o) { return o && o->activeSelf(); }
} // namespace

void PauseMenu::Update() {
    if (eng::Input::BackPressed()) {
        // Closing an overlay leaves paused_ as it was, so the panel stays up and a later press
        // resumes.
        if (CloseTopOverlay()) return;
        if (paused_) Resume();
        else Pause();
    } else if (eng::Input::Suspended() && !paused_ && StopsTime) {
        Pause();
    }
}

void PauseMenu::OnDestroy() {
    // Whatever comes next runs in normal time.
    if (paused_) {
        eng::Time::SetScale(1.0);
        eng::Audio::SetPaused(false);
    }
}

void PauseMenu::Pause() {
    paused_ = true;
    if (Panel) Panel->SetActive(true);
    if (!StopsTime) return;
    eng::Time::SetScale(0.0);
    eng::Audio::SetPaused(true);
}

void PauseMenu::Resume() {
    paused_ = false;
    for (eng::GameObject* o : {Rules, Sound, Ask, Panel})
        if (o) o->SetActive(false);
    eng::Time::SetScale(GameSpeed::PlayScale());
    eng::Audio::SetPaused(false);
}

void PauseMenu::Open(eng::GameObject* overlay) {
    if (!paused_) Pause();
    if (overlay) overlay->SetActive(true);
}

bool PauseMenu::CloseTopOverlay() {
    // Ask comes first, so with Ask and Rules both open one press closes Ask alone.
    for (eng::GameObject* o : {Ask, Sound, Rules})
        if (Shown(o)) {
            o->SetActive(false);
            return true;
        }
    return false;
}

void PauseMenu::LeaveMatch() {
    Resume();
    if (GameInfo* info = GameInfo::Find()) info->EndMatch();
    eng::SceneManager::LoadScene(names::scene::kMenu);
}
