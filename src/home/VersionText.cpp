#include "home/VersionText.h"

#include "services/Device.h"
#include "core/Services.h"
#include "ui/Text.h"

void VersionText::Start() {
    if (versionText) versionText->text = "VERSION " + engine::Services::Get<engine::Device>().version;
}
