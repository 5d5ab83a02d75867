#pragma once

#include <QWidget>

class TextLabel;

// The stage card while the receiver opens its ports: an hourglass, and a
// title and line that say to wait (about 30 s when a port is being reopened).
class FTPOpeningStage : public QWidget {
    Q_OBJECT
public:
    explicit FTPOpeningStage(QWidget* parent = nullptr);
    void show(bool reopening);
    QString title() const;
    QString line() const;

private:
    TextLabel* m_title;
    TextLabel* m_line;
};
