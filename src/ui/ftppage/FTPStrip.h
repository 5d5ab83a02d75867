#pragma once

#include <QWidget>

class IconLabel;
class QHBoxLayout;
class TextLabel;

// A notice of the FTP page: an orange badge with the symbol, the title over
// an optional detail (both wrap, never cut), then the trailing control, on a
// faint orange rounded box.
class FTPStrip : public QWidget {
    Q_OBJECT
public:
    FTPStrip(const QString& symbol, QWidget* trailing, QWidget* parent = nullptr);
    void set(const QString& title, const QString& detail);
    QString title() const;
    QString detail() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_title;
    TextLabel* m_detail;
    double m_scale = 1;
};
