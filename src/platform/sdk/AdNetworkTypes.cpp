/*
 * Turns an ad kind into fixed lower-case text; the strings are literals, so callers never free
 * them.
 */
#include "sdk/AdNetworkTypes.h"

namespace engine {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "medium rectangle";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app open";
        case AdFormat::ConsentForm:
            return "consent form";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "ad";
}

}  // namespace engine
