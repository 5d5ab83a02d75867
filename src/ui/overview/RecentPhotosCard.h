#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

class PhotoMosaic;
class PhotoTile;
class SecHeader;
class TextLabel;

// The photos that most recently reached the gallery: the newest large,
// six more small, with a link to the send page or the event's gallery.
class RecentPhotosCard : public Card {
    Q_OBJECT
public:
    explicit RecentPhotosCard(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap, bool narrow);

    static QString linkText(const OverviewSnapshot& snap);

    SecHeader* header() const { return m_header; }
    const QList<PhotoTile*>& tiles() const { return m_tiles; }
    TextLabel* emptyText() const { return m_empty; }

private:
    const OverviewActions& m_actions;
    std::optional<EventMeta> m_event;
    SecHeader* m_header;
    PhotoMosaic* m_mosaic;
    QList<PhotoTile*> m_tiles;
    TextLabel* m_empty;
};
