#pragma once
// Wrapper of the maker's phone plug-in service (a background service that ends the game's process
// after it is swiped away). The plug-in is a class with two static entry points taking the current
// activity. On the desktop there is no such class: the handles are names and every call is only
// written to the log, so the scenes that bind the two buttons behave the same.

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Statics.h"

class ServiceManager final : public engine::Behaviour {
public:
    /// Calls the plug-in's "startService_ProcessKillAfter" with the activity; the argument is unused.
    void startService(const std::string& packageName);
    /// Calls the plug-in's "stopService_ProcessKilling" with the activity; the argument is unused.
    void stopService(const std::string& packagename);

    /// Registers `instance`, gets the current activity and opens the class named `packagename`.
    void Start() override;

    /// Class name of the plug-in.
    std::string packagename = "com.corvath.killprocess.Kill_Process";
    /// Handle of the engine's player class (the desktop bridge's name for it).
    std::string playerClass;
    /// Handle of the current activity, obtained through `playerClass`.
    std::string currentActivity;
    /// Handle of the plug-in class; empty until Start.
    std::string customClass;

    static inline engine::Static<engine::Ref<ServiceManager>> instance;

private:
    /// The desktop plug-in layer: logs the static call it stands for.
    void CallStatic(std::string_view method) const;
};
