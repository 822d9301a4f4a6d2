#pragma once
// The sound settings' controls: a switch for the sound and a volume slider, showing and
// changing GameSettings (each change is applied at once and saved).
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class SoundPanel : public eng::ComponentOf<SoundPanel> {
public:
    eng::Button* Toggle = nullptr;  // "Sound: on" / "Sound: off"
    eng::Slider* Volume = nullptr;
    eng::Panel* Track = nullptr;    // the slider's groove
    eng::Panel* Fill = nullptr;     // its filled part, up to the value
    eng::Label* Value = nullptr;    // "Volume 80%"

    void Start() override;
    void SwitchSound();
    void SetVolume(float value); // 0..1
    void Show();
};
