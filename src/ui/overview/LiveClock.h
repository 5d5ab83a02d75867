#pragma once

#include <QDateTime>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class Dot;
class TextLabel;

// The header's clock: a green dot and "อัปเดตสด · HH:mm:ss". Without a fixed
// moment it reads the clock once a second while it is on screen, redrawing
// only itself; with one it shows that moment and does not tick.
class LiveClock : public QWidget {
    Q_OBJECT
public:
    explicit LiveClock(std::function<QDateTime()> clock, QWidget* parent = nullptr);
    void setFixed(const std::optional<QDateTime>& fixed);
    QString text() const;
    bool ticking() const { return m_timer.isActive(); }

    static QString label(const QDateTime& time);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tick();

    std::function<QDateTime()> m_clock;
    std::optional<QDateTime> m_fixed;
    QTimer m_timer;
    TextLabel* m_text;
};
