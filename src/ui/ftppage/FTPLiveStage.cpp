/*
 * Places one large photo, four small ones and the information column, either side by side or
 * stacked. show() picks the form from the width, has arrange() move the widgets if the form
 * changed, then computes the tile sizes and hands the snapshot on. The minimum height is taken
 * last, from the finished layout.
 */
#include "ui/ftppage/FTPLiveStage.h"

#include "ui/ftppage/FTPLiveInfo.h"
#include "ui/ftppage/FTPPhotoTile.h"
#include "ui/kit/UIScale.h"

#include <QBoxLayout>
#include <QGridLayout>

FTPLiveStage::FTPLiveStage(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_photoBox = new QWidget;
    m_photos = new QGridLayout(m_photoBox);
    m_photos->setContentsMargins(0, 0, 0, 0);
    m_shot = new FTPPhotoTile(FTPPhotoTile::Size::large);
    for (FTPPhotoTile*& t : m_thumbs)
        t = new FTPPhotoTile(FTPPhotoTile::Size::small);
    m_info = new FTPLiveInfo(actions);
    m_info->onFoldCameras = [this] { onFoldCameras(); };
    // The photos keep to the leading edge, whatever room is left over.
    m_photoBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_row->addWidget(m_photoBox, 0, Qt::AlignTop | Qt::AlignLeft);
    m_row->addWidget(m_info, 1);
    // Puts the tiles into the grid at once, so they have a place before the first show().
    arrange(true);
}

bool FTPLiveStage::sideBySideFor(double cw, bool narrow, double s)
{
    // Takes off the two side margins of 28 and 2 more: at a factor of 1, a cw of 958 leaves 900
    // and just qualifies, while 957 does not.
    const double w = cw - 56 * s - 2;
    return !narrow && w >= 900 * s;
}

void FTPLiveStage::arrange(bool side)
{
    // m_arranged lets the first call through even when the wanted side equals m_side.
    if (m_arranged && side == m_side)
        return;
    m_arranged = true;
    m_side = side;
    // The tiles leave their old cells before they get new ones; on the first call they are in none
    // and this does nothing.
    m_photos->removeWidget(m_shot);
    for (FTPPhotoTile* t : m_thumbs)
        m_photos->removeWidget(t);
    if (side) {
        m_row->setDirection(QBoxLayout::LeftToRight);
        m_photos->addWidget(m_shot, 0, 0, 1, 4, Qt::AlignLeft | Qt::AlignTop);
        for (int i = 0; i < 4; ++i)
            m_photos->addWidget(m_thumbs[i], 1, i, Qt::AlignLeft | Qt::AlignTop);
    } else {
        m_row->setDirection(QBoxLayout::TopToBottom);
        m_photos->addWidget(m_shot, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
        // The large photo spans both rows of column 0, so the small ones fill columns 1 and 2:
        // index 2 lands in row 1, column 1.
        for (int i = 0; i < 4; ++i)
            m_photos->addWidget(m_thumbs[i], i / 2, 1 + i % 2, Qt::AlignLeft | Qt::AlignTop);
    }
}

void FTPLiveStage::show(const FTPPageSnapshot& s, double cw, bool narrow)
{
    const double sc = UIScale::shared().factor();
    const bool side = sideBySideFor(cw, narrow, sc);
    arrange(side);
    const double w = cw - 56 * sc - 2;
    const int gap = int(8 * sc);
    m_photos->setSpacing(gap);
    m_row->setContentsMargins(int(28 * sc), int(28 * sc), int(28 * sc), int(28 * sc));
    if (side) {
        m_row->setSpacing(int(40 * sc));
        // Photos and information share the width 0.86 to 1 after the spacing of 40: a w of 970
        // gives the photos about 430, and each small tile about 101.
        const double w1 = (w - 40 * sc) * 0.86 / 1.86;
        const double t = (w1 - 3 * gap) / 4;
        m_shot->setTileSize(QSize(int(w1), int(w1 * 2 / 3)));
        for (FTPPhotoTile* tile : m_thumbs)
            tile->setTileSize(QSize(int(t), int(t * 2 / 3)));
    } else {
        m_row->setSpacing(int(24 * sc));
        const double a = (w - gap) * 1.5 / 2.5;
        // Two small tiles and their gap match the large photo's height: with w 708 and gap 8, a is
        // 420 and its height 280, so th is (280 - 8) / 2 = 136.
        const double tw = (w - 2 * gap - a) / 2, th = (a * 2 / 3 - gap) / 2;
        m_shot->setTileSize(QSize(int(a), int(a * 2 / 3)));
        for (FTPPhotoTile* tile : m_thumbs)
            tile->setTileSize(QSize(int(tw), int(th)));
    }
    const auto photo = [&s](int i) {
        // Indexes past the end give an empty optional, so each tile is refreshed even with fewer
        // than five photos.
        return i < s.photos.size() ? std::optional(s.photos.at(i)) : std::nullopt;
    };
    m_shot->show(photo(0), s.now);
    for (int i = 0; i < 4; ++i)
        m_thumbs[i]->show(photo(i + 1), s.now);
    // The stacked form counts as narrow here even if the caller's `narrow` is false.
    m_info->show(s, !side, m_allCameras);
    // The face keeps the height its column asks for.
    m_row->invalidate();
    // Comes after the tiles and the column are filled, since the hint is measured from their new
    // contents.
    setMinimumHeight(m_row->sizeHint().height());
}
