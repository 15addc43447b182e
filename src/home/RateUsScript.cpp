#include "home/RateUsScript.h"

#include "home/WebLinks.h"

void RateUsScript::RateUs() {
    // The store page opens its own offline notice, so the rate link is tried without a network.
    WebLinks::Open(WebLinks::FromSettings(WebLinks::kOtherGame), "RateUsScript");
}
