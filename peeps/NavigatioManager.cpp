/*
 * Registers at creation, so that first-frame code such as GoToPoint can find it through the hub.
 */
#include "peeps/NavigatioManager.h"

#include "game/Hub.h"

void NavigatioManager::OnCreate() { registerInHub(*this); }
