#pragma once

#include "core/Tab.h"
#include "platform/LightLevel.h"
#include "ui/window/MenuModel.h"

#include <QIcon>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;
class QWidgetAction;
class TextLabel;
class TrayWatch;
class IconTile;
class UISwitch;

// The status icon with its menu. The icon is a camera with a dot in the
// status colour; its tooltip repeats the one-line status. The menu is built
// afresh each time it opens: a live header, the auto-send switch, then the
// commands. A click on the icon runs the window command. Where the desktop
// has no tray the menu still exists and the window stays the way in; the
// icon goes into a tray as soon as one appears, and is drawn anew when the
// desktop's colours change (light and dark).
class StatusItem : public QObject {
    Q_OBJECT
public:
    struct State {
        LightLevel level = LightLevel::warn;
        QString title;
        QString detail;     // the fix, or the last-upload line
        QString symbol;     // the summary's symbol
        QString eventTitle; // the current event, "ยังไม่มีงาน" or "—"
        int sentToday = 0;
        bool running = false;
        bool hasCurrent = false;
        bool alarm = false;
        std::optional<QDateTime> silencedUntil;
        bool slideshowOpen = false;
        std::optional<Tab> page = {}; // the page that shows more of the status

        bool operator==(const State&) const = default;
    };

    // `read` gives the state now; `run` performs a command by its id;
    // `setRunning` flips auto-send; `trays` tells where a tray is.
    StatusItem(std::function<State()> read, std::function<void(const QString& id)> run,
               std::function<void(bool)> setRunning, TrayWatch& trays, QObject* parent = nullptr);
    ~StatusItem() override;

    // Asks for a refresh of tooltip and icon; bursts within 300 ms make one.
    void changed();
    void refreshIcon();
    QMenu* menu() const { return m_menu; }
    // Null until the desktop offers a tray.
    QSystemTrayIcon* tray() const { return m_tray; }
    // The icon is in a tray now: closing the window leaves a way back.
    bool inTray() const;
    const QString& toolTip() const { return m_toolTip; }
    // Fills the menu as opening it does.
    void rebuildMenu();

    // The icon: the application's camera symbol with a dot of the level's colour.
    static QIcon icon(LightLevel level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeTray();
    void fitRows();

    std::function<State()> m_read;
    std::function<void(const QString&)> m_run;
    std::function<void(bool)> m_setRunning;
    TrayWatch& m_trays;
    QMenu* m_menu;
    QSystemTrayIcon* m_tray = nullptr;
    QWidgetAction* m_header;
    QWidgetAction* m_switchRow;
    QWidget* m_headerBox;
    QWidget* m_switchBox;
    IconTile* m_headerIcon;
    TextLabel* m_headerTitle;
    TextLabel* m_headerDetail;
    TextLabel* m_headerEvent;
    TextLabel* m_headerSent;
    UISwitch* m_switch;
    QTimer m_debounce;
    std::optional<LightLevel> m_level;
    QString m_toolTip;
};
