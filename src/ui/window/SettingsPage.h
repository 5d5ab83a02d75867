#pragma once

#include "ui/window/SettingsPageActions.h"
#include "ui/window/SettingsPageSnapshot.h"

#include <QWidget>

class Dot;
class OvButton;
class SendReportButton;
class StudioStatusCard;
class PathCopyRow;
class QAbstractButton;
class TextLabel;
class UISwitch;

// The settings page: text size, studio, launch at login, web, the Lightroom
// plug-in (the photo folders in a build without it), the alert sound and the
// about block. Updates its widgets from each snapshot; acts only through its
// actions.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(SettingsPageActions actions = {}, QWidget* parent = nullptr);
    void show(const SettingsPageSnapshot& snapshot);

private:
    SettingsPageActions m_actions;
    SettingsPageSnapshot m_shown;
    bool m_first = true;

    TextLabel* m_noStudio;
    StudioStatusCard* m_studioCard;
    SendReportButton* m_report = nullptr;
    QWidget* m_loginSection;
    TextLabel* m_loginNote;
    UISwitch* m_loginItem;
    TextLabel* m_loginError;
    TextLabel* m_webURL;
    Dot* m_cloudDot;
    TextLabel* m_storage;
    QWidget* m_pluginSection;
    QWidget* m_foldersSection;
    Dot* m_pluginDot;
    TextLabel* m_pluginText;
    TextLabel* m_installed;
    TextLabel* m_running;
    TextLabel* m_restartHint;
    TextLabel* m_pluginOut;
    PathCopyRow* m_modules;
    OvButton* m_reinstall = nullptr;
    TextLabel* m_installLine = nullptr;
    OvButton* m_makeFolders = nullptr;
    TextLabel* m_foldersLine = nullptr;
    UISwitch* m_sound;
    TextLabel* m_alertsNote;
    TextLabel* m_version;
    TextLabel* m_device;
};
