#pragma once

#include <functional>

// What the settings page can do. A control whose action is empty is not
// shown (its service is not there to act on).
struct SettingsPageActions {
    std::function<void(bool on)> setLoginItem;
    std::function<void()> logout;
    std::function<void()> sendReport;
    std::function<void()> reinstallPlugin;
    std::function<void()> openAdmin;
    std::function<void(bool on)> setAlertSound;
};
