#pragma once

#include <QWidget>

#include <array>

// Today's photos by clock hour as bars in the accent colour (the current
// hour opaque, earlier ones at half strength), stubs for empty and future
// hours, and hour labels every third hour and at the current hour.
class HourlyChart : public QWidget {
    Q_OBJECT
public:
    explicit HourlyChart(QWidget* parent = nullptr);
    void set(const std::array<int, 24>& hourly, int now);

    // The first hour shown: an early start before 08:00, else 08:00 (or now when earlier).
    static int firstHour(const std::array<int, 24>& hourly, int now);
    static bool showLabel(int hour, int first, int now);
    // The bar's height in a plot `plot` points high at factor `s`; 0 for a stub.
    static double barHeight(int count, int top, double plot, double s);
    static int top(const std::array<int, 24>& hourly, int first, int now);
    QString tooltipFor(int hour) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int hourAt(double x) const;

    std::array<int, 24> m_hourly{};
    int m_now = 0;
    double m_scale = 1;
};
