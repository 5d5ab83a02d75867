#pragma once

#include "ui/window/SyncPageActions.h"
#include "ui/window/SyncPageSnapshot.h"

#include <QWidget>

class Dot;
class FolderListView;
class LogList;
class OvButton;
class QComboBox;
class QSpinBox;
class QVBoxLayout;
class TextLabel;
class Tile;
class UISwitch;

// The sending page: figures, the auto-send settings with the watched
// folders and the web line, the latest sent photos and the in-app log. It
// updates its widgets from each snapshot and acts only through its actions.
class SyncPage : public QWidget {
    Q_OBJECT
public:
    explicit SyncPage(SyncPageActions actions = {}, QWidget* parent = nullptr);

    void show(const SyncPageSnapshot& snapshot);
    const SyncPageSnapshot& shown() const { return m_shown; }

private:
    class ActivityRow;

    void showActivity(const QList<Activity>& activity);

    SyncPageActions m_actions;
    SyncPageSnapshot m_shown;
    bool m_first = true;

    OvButton* m_syncNow;
    Tile* m_state;
    Tile* m_pending;
    Tile* m_sent;
    Tile* m_failed;
    UISwitch* m_running;
    TextLabel* m_runningText;
    FolderListView* m_folders;
    Dot* m_webDot;
    TextLabel* m_webLine;
    TextLabel* m_webError;
    QSpinBox* m_interval;
    QSpinBox* m_minAge;
    QComboBox* m_transfers;
    UISwitch* m_notify;
    TextLabel* m_noActivity;
    QVBoxLayout* m_activityBox;
    QList<ActivityRow*> m_activityRows;
    LogList* m_log;
};
