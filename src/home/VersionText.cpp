/*
 * Writes the caption once at Start, so later version changes don't show.
 */
#include "home/VersionText.h"

#include "core/Services.h"
#include "services/Device.h"
#include "ui/Text.h"

void VersionText::Start() {
    if (versionText) versionText->text = "VERSION " + engine::Services::Get<engine::Device>().version;
}
