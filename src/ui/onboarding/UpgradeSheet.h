#pragma once

#include "core/UpgradeNotice.h"

#include <QList>
#include <QWidget>

#include <functional>

class OvButton;

// What an upgraded installation is told once: the application now only
// sends photos, administration lives in the administrator application, which
// photos will not be sent, what stays; with the ways on. Only the key button
// ends it.
class UpgradeSheet : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString symbol;
        QString text;
        bool operator==(const Line&) const = default;
    };

    // `openAdmin` empty: the administrator application is not installed.
    UpgradeSheet(const UpgradeNotice& notice, std::function<void()> enterCode, std::function<void()> openOut,
                 std::function<void()> openAdmin, QWidget* parent = nullptr);

    static QList<Line> lines(const UpgradeNotice& notice);
    static QStringList steps();

    OvButton* keyButton() const { return m_key; }
    OvButton* adminButton() const { return m_admin; }

private:
    OvButton* m_key;
    OvButton* m_admin = nullptr;
};
