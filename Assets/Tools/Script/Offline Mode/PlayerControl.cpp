#include "PlayerControl.h"
// Placeholder: the human's turn is being written.
void PlayerControl::Start() {}
void PlayerControl::Update() {}
void PlayerControl::basra(bool) {}
