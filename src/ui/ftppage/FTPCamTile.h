#pragma once

#include <QWidget>

// A camera's letter on its colour: a square `size` × the text-size factor,
// radius 0.28 of the side, the letter bold at 0.56 of the side (shrunk to
// fit, down to 0.6 of that). Tooltip "กล้อง " and the letter.
class FTPCamTile : public QWidget {
    Q_OBJECT
public:
    explicit FTPCamTile(double size = 28, QWidget* parent = nullptr);
    void set(const QString& letter, int colorIndex);
    const QString& letter() const { return m_letter; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_letter;
    int m_index = 0;
    double m_size;
    double m_scale = 1;
};
