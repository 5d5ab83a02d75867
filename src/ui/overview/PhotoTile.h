#pragma once

#include "status/OverviewSnapshot.h"

#include <QWidget>

#include <optional>

// One cell of the recent photos: the picture cropped to fill the cell, or
// the photo symbol while it is not loaded. The big cell carries the file
// name and send time over a dark fade and the "ล่าสุด" badge; a small cell
// its send time in a corner badge.
class PhotoTile : public QWidget {
    Q_OBJECT
public:
    PhotoTile(bool big, bool placeholder, QWidget* parent = nullptr);
    void set(const std::optional<OverviewSnapshot::Photo>& photo);
    const std::optional<OverviewSnapshot::Photo>& photo() const { return m_photo; }

    // The first of the three caption forms that fits `width` in `font`.
    static QString caption(const OverviewSnapshot::Photo& photo, const QFont& font, double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_big;
    bool m_placeholder;
    std::optional<OverviewSnapshot::Photo> m_photo;
    double m_scale = 1;
};
