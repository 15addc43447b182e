#pragma once
// Scene marker: tags a background drawn behind the small banner so scene code can find it. No behaviour.

#include "core/Component.h"

class BannerBgEnable final : public engine::Behaviour {};
