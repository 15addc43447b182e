// A marker has no behaviour; this unit keeps its header compiled on its own.
#include "ads/AdsTimer.h"
