#pragma once
// Scene marker: tags the count-down overlay's object so scene code can find it. No behaviour.

#include "core/Component.h"

class AdsTimer final : public engine::Behaviour {};
