/*
 * Update compares the coins with the last number shown, which is empty at first so that even a
 * zero balance gets written, and groups the digits only on a change.
 */
#include "race/CoinBalance.h"

#include <string>

#include "state/DataManager.h"
#include "ui/Text.h"

namespace {

/// "12 345": thousands apart, as the balance reads on a phone.
std::string Grouped(std::int32_t coins) {
    const std::string digits = std::to_string(coins);
    const size_t sign = digits.front() == '-' ? 1 : 0;
    std::string out = digits.substr(0, sign);
    for (size_t i = sign; i < digits.size(); ++i) {
        // 12345 breaks before the 3, with three digits left; `i > sign` keeps -123 from becoming
        // "- 123".
        if (i > sign && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

void CoinBalance::Update() {
    const DataManager* data = DataManager::Instance.ptr();
    if (!data || !label) return;
    const std::int32_t coins = data->localCurrency.coins;
    if (shown_ == coins) return;
    shown_ = coins;
    label->text = Grouped(coins);
}
