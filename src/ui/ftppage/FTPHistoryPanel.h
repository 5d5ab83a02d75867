#pragma once

#include "ftp/FTPEvent.h"

#include <QDialog>

#include <functional>

class FTPEventLineRow;
class QVBoxLayout;
class TextLabel;

// Every FTP event the receiver still holds, newest first, with the sender's
// address, and the way to the FTP log file. A window-modal sheet; Escape or
// "ปิด" closes it.
class FTPHistoryPanel : public QDialog {
    Q_OBJECT
public:
    explicit FTPHistoryPanel(QWidget* parent = nullptr);
    void showEvents(const QList<FTPEvent>& events, const QString& username);
    std::function<void()> onOpenLog = [] {};

    QString countText() const;
    int shownLines() const;
    FTPEventLineRow* line(int i) const { return m_lines.value(i); }

private:
    TextLabel* m_count;
    TextLabel* m_empty;
    QVBoxLayout* m_list;
    QList<QWidget*> m_rules;
    QList<FTPEventLineRow*> m_lines;
};
