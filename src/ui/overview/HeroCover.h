#pragma once

#include "status/OverviewSnapshot.h"

#include <QAbstractButton>

class QVariantAnimation;

// The current event's cover as guests see it: the picture filling the frame
// around the event's focal point and zoom, a caption along the bottom and
// the "แก้หน้าปก" pill at the top right; a click anywhere edits the cover.
// Without a picture: a soft gradient with the photo symbol.
class HeroCover : public QAbstractButton {
    Q_OBJECT
public:
    explicit HeroCover(QWidget* parent = nullptr);
    void show(const OverviewSnapshot::Hero& hero);
    QString caption() const;
    void setHoverPreview(bool on);
    // How far the hovered look has come in (0 to 1); it fades in and out
    // over 0.15 s.
    double hoverLevel() const { return m_hoverPreview ? 1.0 : m_level; }

    // Where the picture of `picture` size lands in a `frame`, before zoom.
    static QRectF placed(const QSizeF& picture, const QSizeF& frame, double focusX, double focusY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QImage m_image;
    bool m_hasCover = false;
    double m_x = 50, m_y = 50, m_zoom = 1;
    void setHover(bool on);

    bool m_hover = false;
    bool m_hoverPreview = false;
    double m_level = 0;
    QVariantAnimation* m_fade;
    double m_scale = 1;
};
