#pragma once

#include "ftp/FTPEvent.h"

#include <QWidget>

#include <optional>

class IconTile;
class TextLabel;

// One FTP event on one line: the time, the event's symbol, its friendly
// title (in the tone's colour) with the detail, and optionally the sender's
// address at the end.
class FTPEventLineRow : public QWidget {
    Q_OBJECT
public:
    explicit FTPEventLineRow(bool showIP, QWidget* parent = nullptr);
    void show(const FTPEvent& ev, const QString& username, const std::optional<QString>& camera);
    QString text() const;
    IconTile* icon() const { return m_icon; }
    TextLabel* titleLabel() const { return m_title; }

private:
    bool m_showIP;
    TextLabel* m_time;
    IconTile* m_icon;
    TextLabel* m_title;
    TextLabel* m_detail;
    TextLabel* m_ip;
};
