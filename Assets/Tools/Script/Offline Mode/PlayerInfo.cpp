#include "PlayerInfo.h"
// Placeholder: the scrow panel is being written.
void PlayerInfo::Start() {}
void PlayerInfo::Update() {}
void PlayerInfo::GetScrow() {}
