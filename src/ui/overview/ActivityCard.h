#pragma once

#include "status/OverviewActions.h"
#include "status/OverviewSnapshot.h"
#include "ui/kit/Card.h"

class TextLabel;
struct Palette;

// The short feed of what just happened: photos in the gallery, cameras
// coming and going, guests opening the gallery, warnings in orange.
class ActivityCard : public Card {
    Q_OBJECT
public:
    explicit ActivityCard(const OverviewActions& actions, QWidget* parent = nullptr);
    void show(const OverviewSnapshot& snap);

    static QColor color(OverviewSnapshot::FeedItem::Tone tone, const Palette& look);
    // Each shown row's time, title and detail.
    QStringList rowTexts() const;
    TextLabel* emptyText() const { return m_empty; }

private:
    class Row;

    const OverviewActions& m_actions;
    TextLabel* m_empty;
    QVBoxLayout* m_rows;
    QList<Row*> m_rowWidgets;
    int m_shown = 0;
};
