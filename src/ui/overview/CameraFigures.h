#pragma once

#include "status/OverviewSnapshot.h"

#include <QWidget>

class HLine;
class QGridLayout;
class SignalBars;
class TextLabel;

// The four measured camera values under the system card's camera view:
// photos today, seconds per photo, drops, and the estimated signal with
// advice; two by two in the side column, one row across the page.
class CameraFigures : public QWidget {
    Q_OBJECT
public:
    explicit CameraFigures(QWidget* parent = nullptr);
    void show(const OverviewSnapshot::Camera& camera, bool wide);

    // The names of the sending cameras with a weak signal, joined by ", ".
    static std::optional<QString> weakWho(const OverviewSnapshot::Camera& camera);
    static QString average(const std::optional<double>& seconds);
    // Each cell's title, value, unit and caption.
    QStringList texts() const;
    SignalBars* bars() const { return m_bars; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Cell;

    void arrange(bool wide);

    QList<Cell*> m_cells;
    SignalBars* m_bars;
    QGridLayout* m_grid;
    QList<HLine*> m_lines;
    int m_wide = -1;
};
