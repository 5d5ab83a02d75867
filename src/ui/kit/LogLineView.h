#pragma once

#include "ui/kit/LogLine.h"

#include <QWidget>

class IconLabel;
class TextLabel;

// One log line drawn: the time (monospaced, secondary), the mark's symbol in
// its colour, then the text (at most 3 lines, selectable).
class LogLineView : public QWidget {
    Q_OBJECT
public:
    explicit LogLineView(QWidget* parent = nullptr);
    void set(const QString& line);

private:
    QString m_line;
    TextLabel* m_time;
    IconLabel* m_icon;
    TextLabel* m_text;
};
