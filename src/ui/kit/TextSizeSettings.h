#pragma once

#include <QWidget>

#include <QList>

class QAbstractButton;
class TextLabel;

// The text-size block of the settings page: the current size, one chip per
// named size, and the keyboard hint.
class TextSizeSettings : public QWidget {
    Q_OBJECT
public:
    explicit TextSizeSettings(QWidget* parent = nullptr);

    // "ตอนนี้: ปกติ (100%)" or the custom-size line.
    static QString currentLine();
    const QList<QAbstractButton*>& chips() const { return m_chips; }

private:
    void refresh();

    TextLabel* m_current;
    QList<QAbstractButton*> m_chips;
};
