#include "home/VersionText.h"

#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/Text.h"

void VersionText::Start() {
    if (versionText) versionText->text = "VERSION " + engine::Services::Get<engine::Device>().version;
}
