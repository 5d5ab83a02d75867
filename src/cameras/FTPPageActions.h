#pragma once

#include "cameras/FTPCameraRow.h"
#include "ftp/FTPRoute.h"

#include <QString>

#include <functional>
#include <optional>

class FTPCameraBook;
class FTPPageState;
class FTPServer;
class SyncEngine;
class UIState;

// What the FTP page can do: the views act only through these closures. A
// default-made record does nothing.
struct FTPPageActions {
    std::function<void(bool on)> setEnabled = [](bool) {};
    std::function<void()> selfTest = [] {};
    std::function<void()> togglePassword = [] {};
    // Asks before making a new password (the confirmation makes it).
    std::function<void()> regenerate = [] {};
    std::function<void(FTPRoute route)> setRoute = [](FTPRoute) {};
    std::function<void(const QString& job)> setJob = [](const QString&) {};
    std::function<void()> pickInbox = [] {};
    std::function<void()> revealInbox = [] {};
    std::function<void()> openLog = [] {};
    std::function<void(const QString& topic, const std::optional<QString>& faq)> manual =
        [](const QString&, const std::optional<QString>&) {};
    std::function<void()> startSending = [] {};
    std::function<void()> clearError = [] {};
    std::function<void(const FTPCameraRow& row, const QString& name)> renameCamera = [](const FTPCameraRow&, const QString&) {};
    std::function<void()> openTrash = [] {};
    // A deleted job's folder of a notice: shown inside its parent, or opened.
    std::function<void(const QString& path)> revealFolder = [](const QString&) {};
    std::function<void(const QString& path)> openFolder = [](const QString&) {};
    // Records that a received photo was passed on along the current route,
    // when it was; the page asks when it appears and when its ticked steps change.
    std::function<void()> persistDelivered = [] {};

    // A record whose closures all do nothing.
    static const FTPPageActions& none();

    // The actions bound to the live models. Each closure does nothing once
    // its model is gone. What needs the desktop comes in as closures:
    // `openFolder` shows a folder in the file manager, `openTrash` the trash
    // of the studio's web page. The self-test, the inbox picker and the log
    // viewer belong to the page and stay empty here.
    static FTPPageActions bind(FTPServer& ftp, SyncEngine& engine, UIState& ui, FTPCameraBook& book, FTPPageState& view,
                               std::function<void(const QString& folder)> openFolder, std::function<void()> openTrash);
};
