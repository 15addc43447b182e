/*
 * Both button handlers drop their argument and pass a fixed method name to CallStatic, which only
 * writes to the log. Start has to run first: it fills customClass, and CallStatic takes an empty
 * customClass to mean the class is not open yet.
 */
#include "home/ServiceManager.h"

#include "services/Log.h"

namespace {
// Names the desktop bridge gives the phone's classes and objects.
constexpr std::string_view kPlayerClass = "desktop.PlayerActivity";
constexpr std::string_view kCurrentActivity = "desktop.PlayerActivity.currentActivity";
}  // namespace

void ServiceManager::startService(const std::string& /*packageName*/) {
    CallStatic("startService_ProcessKillAfter");
}

void ServiceManager::stopService(const std::string& /*packagename*/) {
    CallStatic("stopService_ProcessKilling");
}

void ServiceManager::Start() {
    instance = this;
    playerClass = kPlayerClass;
    currentActivity = kCurrentActivity;
    // Copied once, so changing packagename later does not change the class named in the log. An
    // empty packagename leaves the handle empty, and calls keep logging the error.
    customClass = packagename;
    engine::Log::Info("ServiceManager: plug-in class {} opened (desktop: calls are logged only)",
                      customClass);
}

void ServiceManager::CallStatic(std::string_view method) const {
    if (customClass.empty()) {
        engine::Log::Error("ServiceManager: {} called before the plug-in class was opened", method);
        return;
    }
    engine::Log::Info("ServiceManager: plug-in call {}.{}({})", customClass, method, currentActivity);
}
