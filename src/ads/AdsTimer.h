#pragma once
// Scene marker: tags the count-down overlay's object so scene code can find it. No behaviour.

#include "platform/Component.h"

class AdsTimer final : public engine::Behaviour {};
