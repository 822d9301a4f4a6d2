/*
 * Shows the sound settings and changes them. Both controls write to GameSettings, apply and save
 * the change, then call Show, which redraws every control from the stored values.
 */
#include "SoundPanel.h"

#include <cmath>

#include "GameSettings.h"

void SoundPanel::Start() { Show(); }

void SoundPanel::SwitchSound() {
    GameSettings::sound().on = !GameSettings::sound().on;
    GameSettings::Apply();
    GameSettings::Save();
    Show();
}

void SoundPanel::SetVolume(float value) {
    // Rounded to a whole percent: 0.8 is stored as 80, and 0.004 as 0, which leaves the switch as
    // it was.
    GameSettings::sound().volume = static_cast<int>(std::lround(value * 100.0f));
    // Moving the slider means the player wants to hear it.
    if (GameSettings::sound().volume > 0) GameSettings::sound().on = true;
    GameSettings::Apply();
    GameSettings::Save();
    Show();
}

void SoundPanel::Show() {
    const GameSettings::Sound& s = GameSettings::sound();
    if (Toggle) Toggle->label = s.on ? "Sound: on" : "Sound: off";
    if (Volume) Volume->value = static_cast<float>(s.volume) / 100.0f;
    if (Fill && Track) {
        // The fill lies on the track's left part, on either shape of screen.
        const float part = static_cast<float>(s.volume) / 100.0f;
        // The fill is laid over the full track afresh before its width is scaled. Scaling the
        // previous width instead would shrink it further on each call.
        Fill->Place(Track->rect, Track->anchor, Track->portrait.value_or(Track->rect), Track->portraitAnchor);
        Fill->rect.w *= part;
        if (Track->portrait) Fill->portrait->w *= part;
        else Fill->portrait.reset();
        Fill->color = s.on ? eng::Color(0.3f, 0.75f, 0.45f, 1.0f) : eng::Color(0.45f, 0.47f, 0.5f, 1.0f);
    }
    if (Value) Value->text = "Volume " + std::to_string(s.volume) + "%";
}
