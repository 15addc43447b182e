/*
 * Recomputes the whole grid late in each frame from the children that are active at that moment,
 * keeping nothing between frames. It first finds a scale and column count, then places the entries
 * around the tray's centre.
 */
#include "scenes/TrayLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameObject.h"
#include "ui/RectTransform.h"

void TrayLayout::LateUpdate() {
    std::vector<engine::GameObject*> shown;
    const engine::Transform& tray = transform();
    for (int i = 0; i < tray.childCount(); ++i) {
        engine::GameObject& entry = tray.GetChild(i).gameObject();
        if (entry.activeSelf()) shown.push_back(&entry);
    }
    const auto* area = gameObject().GetComponent<engine::RectTransform>();
    // A cell without width or height would make the divisions below meaningless.
    if (shown.empty() || !area || cell.x <= 0.0f || cell.y <= 0.0f) return;
    const engine::Vector2 size = area->rect().size();
    // The largest scale (at most 1) at which every shown entry fits in whole rows.
    float scale = 1.0f;
    int columns = 1;
    // Shrinking can also add columns: seven 100×40 cells in a 300×80 tray need three rows until
    // the scale reaches 0.729, where four columns give two rows. The 0.2 limit ends the search
    // even for a tray with no height.
    for (;; scale *= 0.9f) {
        columns = std::max(1, static_cast<int>(size.x / (cell.x * scale)));
        const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
        if (static_cast<float>(rows) * cell.y * scale <= size.y || scale < 0.2f) break;
    }
    // Centred both ways: a short tray sits in the middle of its area.
    const int used = std::min(columns, static_cast<int>(shown.size()));
    const int rows = (static_cast<int>(shown.size()) + columns - 1) / columns;
    const float left = -static_cast<float>(used) * cell.x * scale * 0.5f;
    const float top = static_cast<float>(rows) * cell.y * scale * 0.5f;
    for (std::size_t n = 0; n < shown.size(); ++n) {
        auto* rect = shown[n]->GetComponent<engine::RectTransform>();
        // The entry still counts in `n`, so its cell stays empty.
        if (!rect) continue;
        const auto column = static_cast<float>(static_cast<int>(n) % columns);
        const auto row = static_cast<float>(static_cast<int>(n) / columns);
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->pivot = {0.5f, 0.5f};
        rect->sizeDelta = cell * scale;
        // Half a cell is added because the pivot is the entry's centre; y falls as rows go down.
        rect->anchoredPosition = {left + (column + 0.5f) * cell.x * scale,
                                  top - (row + 0.5f) * cell.y * scale};
    }
}
