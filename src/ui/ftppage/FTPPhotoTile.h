#pragma once

#include "cameras/FTPPageSnapshot.h"

#include <QWidget>

#include <optional>

// A received photo, filling its frame (cropped, never letter-boxed). Large:
// the newest photo with the "รูปล่าสุด" badge, its name, receive time and
// age and the camera it came from; with no photo, a camera symbol and how to
// test. Small: an earlier photo with its clock time and camera letter; an
// empty slot is a plain well.
class FTPPhotoTile : public QWidget {
    Q_OBJECT
public:
    enum class Size { large, small };
    explicit FTPPhotoTile(Size size, QWidget* parent = nullptr);
    void show(const std::optional<FTPPageSnapshot::Photo>& photo, const QDateTime& now);
    void setTileSize(const QSize& size);

    // The receive-time line of the large tile (empty without a time).
    static QString timeText(const FTPPageSnapshot::Photo& photo, const QDateTime& now);
    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFill(QPainter& p, const QRectF& box, const QString& name);
    void paintLarge(QPainter& p, const QRectF& box);
    void paintSmall(QPainter& p, const QRectF& box);

    Size m_kind;
    std::optional<FTPPageSnapshot::Photo> m_photo;
    QDateTime m_now;
    QSize m_size{160, 107};
    double m_scale = 1;
};
