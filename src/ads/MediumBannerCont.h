#pragma once
// Scene marker: tags the holder of the medium banner's background so scene code can find it. No behaviour.

#include "core/Component.h"

class MediumBannerCont final : public engine::Behaviour {};
