#pragma once

#include <QString>

#include <functional>

class QWidget;
class SyncEngine;

// What the sending page can do; a default-made record does nothing.
struct SyncPageActions {
    std::function<void()> syncNow = [] {};
    std::function<void(bool on)> setRunning = [](bool) {};
    std::function<void(int seconds)> setInterval = [](int) {};
    std::function<void(int seconds)> setMinAge = [](int) {};
    std::function<void(int transfers)> setTransfers = [](int) {};
    std::function<void(bool on)> setNotify = [](bool) {};
    std::function<void()> refreshLog = [] {};
    std::function<void()> openUploadLog = [] {};
    std::function<void(const QString& path)> openFolder = [](const QString&) {};
    std::function<void(const QString& path)> removeFolder = [](const QString&) {};
    std::function<void()> pickFolder = [] {};
    // Asks first; forgets the retired folder when confirmed.
    std::function<void(const QString& path)> forgetRetired = [](const QString&) {};

    // Bound to the controller. `openPath` opens a file or folder with the
    // desktop's application; dialogs open over `window`; `pluginCarried`
    // tells whether the build carries the Lightroom plug-in.
    static SyncPageActions bind(SyncEngine& engine, std::function<void(const QString& path)> openPath,
                                std::function<QWidget*()> window, std::function<bool()> pluginCarried);
};
