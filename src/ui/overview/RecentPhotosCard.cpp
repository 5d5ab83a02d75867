/*
 * Keeps a fixed set of photo tiles in a mosaic and refills it from each snapshot, with a text for
 * the case of no photos. show also stores the hero event, which the header link reads on a click,
 * so the link's label and its target both depend on whether there is a hero.
 */
#include "ui/overview/RecentPhotosCard.h"

#include "core/Fmt.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/SecHeader.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/PhotoMosaic.h"
#include "ui/overview/PhotoTile.h"

#include <QVBoxLayout>

RecentPhotosCard::RecentPhotosCard(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_header(new SecHeader(QStringLiteral("รูปที่เพิ่งขึ้นคลาวด์")))
    , m_mosaic(new PhotoMosaic)
    , m_empty((new TextLabel(13, QFont::Normal, QStringLiteral("ยังไม่มีรูปขึ้นคลาวด์ในบันทึก — รูปที่ส่งแล้วจะโชว์ที่นี่")))
                  ->secondary()
                  ->wrap())
{
    // Wrapping text needs room beyond the one-line size.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QList<QWidget*> tiles;
    for (int i = 0; i < 7; ++i) {
        // The first tile alone is big and has the placeholder flag set.
        auto* tile = new PhotoTile(i == 0, i == 0);
        m_tiles.append(tile);
        tiles.append(tile);
    }
    m_mosaic->setTiles(tiles);
    body()->addWidget(m_header);
    body()->addWidget(m_mosaic);
    body()->addWidget(m_empty);
    // The event is looked up at click time, so the link follows the latest show; with no event it
    // leads to the sync tab.
    connect(m_header, &SecHeader::linkClicked, this, [this] {
        if (m_event)
            m_actions.openGallery(*m_event);
        else
            m_actions.go(Tab::sync);
    });
    Boxes::scaled(this, [this](double s) {
        body()->setContentsMargins(Boxes::px(22, s), Boxes::px(20, s), Boxes::px(22, s), Boxes::px(22, s));
        body()->setSpacing(Boxes::px(16, s));
        m_mosaic->setGap(8 * s);
    });
}

QString RecentPhotosCard::linkText(const OverviewSnapshot& snap)
{
    if (!snap.hero)
        return QStringLiteral("การส่งรูป");
    if (!snap.eventPhotos)
        return QStringLiteral("ดูทั้งหมด");
    return QStringLiteral("ดูทั้งหมด ") + Fmt::grouped(*snap.eventPhotos) + QStringLiteral(" รูป");
}

void RecentPhotosCard::show(const OverviewSnapshot& snap, bool narrow)
{
    m_event = snap.hero ? std::optional(snap.hero->meta) : std::nullopt;
    m_header->setSub(snap.recent.isEmpty() ? QString() : QString::number(snap.recent.size()) + QStringLiteral(" รูปล่าสุด"));
    m_header->setLink(linkText(snap));
    // Every tile is set each time. With 3 photos, tiles 0 to 2 get one and tiles 3 to 6 get
    // nullopt, replacing what an earlier snapshot gave them.
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->set(i < snap.recent.size() ? std::optional(snap.recent[i]) : std::nullopt);
    m_mosaic->setCap(narrow ? std::optional(260 * UIScale::shared().factor()) : std::nullopt);
    m_empty->setVisible(snap.recent.isEmpty());
}
