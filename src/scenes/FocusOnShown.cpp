/*
 * Polls every frame; list order sets priority, and a choice whose marker or button is gone is
 * skipped.
 */
#include "scenes/FocusOnShown.h"

#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"

void FocusOnShown::Update() {
    if (!scope) return;
    for (const Choice& choice : choices) {
        if (choice.marker && choice.button && choice.marker->activeInHierarchy()) {
            scope->defaultButton = choice.button;
            return;
        }
    }
}
