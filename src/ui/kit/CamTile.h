#pragma once

#include <QWidget>

// A camera's letter tile: a rounded square `size` × the text-size factor in
// the camera's colour (eight colours by the index's low three bits), the
// letter bold at 0.56 of the size, shrinking to 0.6 of that to fit.
// Tooltip "กล้อง " + the letter.
class CamTile : public QWidget {
    Q_OBJECT
public:
    CamTile(const QString& letter, int colorIndex, double size = 28, QWidget* parent = nullptr);
    void set(const QString& letter, int colorIndex);
    const QString& letter() const { return m_letter; }
    static QColor color(int colorIndex);
    static QColor ink(int colorIndex);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    int m_index;
    double m_size;
    double m_scale = 1;
};
