#include "BotController.h"
// Placeholder: the bots are being written.
void BotController::Start() {}
void BotController::Update() {}
void BotController::GetNewCart() {}
