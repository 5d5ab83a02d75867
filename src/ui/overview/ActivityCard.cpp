/*
 * Shows the overview's activity feed as a card of rows, or a hint when the feed is empty. show()
 * keeps a pool of Row widgets that grows to the longest feed seen; spare rows are hidden and
 * reused instead of deleted. m_shown records how many rows hold current items, and rowTexts()
 * relies on it to skip the spare ones. The header's link leads to the sync tab.
 */
#include "ui/overview/ActivityCard.h"

#include "status/OvTime.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/SecHeader.h"
#include "ui/kit/TextLabel.h"

#include <QVBoxLayout>

// One feed row: time, tinted symbol tile, title over detail; a rule above
// every row but the first.
class ActivityCard::Row : public QWidget {
public:
    Row()
        : m_rule(new ::HLine)
        , m_time((new TextLabel(13, QFont::Normal))->design(KitFont::Design::mono)->secondary())
        , m_tile(new IconTile(QString(), Palette::gray(), 28, IconTile::Look::tint))
        , m_title((new TextLabel(14, QFont::Normal))->maxLines(2))
        , m_detail((new TextLabel(12, QFont::Normal))->secondary()->maxLines(2))
    {
        auto* column = Boxes::column(0, this);
        column->addWidget(m_rule);
        m_row = Boxes::row(12);
        m_row->addWidget(m_time, 0, Qt::AlignTop);
        m_row->addWidget(m_tile, 0, Qt::AlignTop);
        auto* texts = Boxes::column(1);
        texts->setContentsMargins(0, 1, 0, 0);
        texts->addWidget(m_title);
        texts->addWidget(m_detail);
        m_row->addLayout(texts, 1);
        column->addLayout(m_row);
        // The time column gets the larger of its scaled width and the measured width of "00:00"
        // plus 2 px, so the digits are not cut when the font runs wide. If the text measures 43
        // px, digits is 45 and wins over a scaled width of 40. In a monospaced font every
        // five-character time is equally wide, which keeps the tiles aligned.
        Boxes::scaled(this, [this](double s) {
            const int digits = QFontMetrics(m_time->font()).horizontalAdvance(QStringLiteral("00:00")) + 2;
            m_time->setFixedWidth(std::max(Boxes::px(40, s), digits));
            m_time->setContentsMargins(0, Boxes::px(5, s), 0, 0);
        });
    }
    void set(const OverviewSnapshot::FeedItem& item, bool first)
    {
        const double s = UIScale::shared().factor();
        const bool warn = item.tone == OverviewSnapshot::FeedItem::Tone::warn;
        m_rule->setVisible(!first);
        // The margins depend on whether the row is first, so they are worked out here with the
        // current scale factor. The first row has no rule and needs no gap above it.
        m_row->setContentsMargins(0, first ? 0 : Boxes::px(11, s), 0, Boxes::px(11, s));
        m_time->setTextIfChanged(OvTime::hm(item.time));
        m_tile->set(item.symbol, ActivityCard::color(item.tone, Palette::of(this)));
        m_title->setTextIfChanged(item.title);
        // Rows are reused, so the plain case must be set as well; otherwise a row that last held a
        // warning would keep its orange title.
        m_title->setColor(warn ? std::optional(Palette::orange()) : std::nullopt);
        m_detail->setTextIfChanged(item.detail);
        m_detail->setVisible(!item.detail.isEmpty());
    }
    QStringList texts() const
    {
        QStringList out{m_time->text(), m_title->text()};
        // isVisibleTo() asks whether the detail would show if this row were shown, so the answer
        // holds even while the card is off screen, where isVisible() is false.
        if (m_detail->isVisibleTo(this))
            out.append(m_detail->text());
        return out;
    }

private:
    ::HLine* m_rule;
    QHBoxLayout* m_row;
    TextLabel* m_time;
    IconTile* m_tile;
    TextLabel* m_title;
    TextLabel* m_detail;
};

ActivityCard::ActivityCard(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_empty((new TextLabel(13, QFont::Normal,
                             QStringLiteral("ยังไม่มีความเคลื่อนไหว — รูปขึ้นคลาวด์ กล้องต่อ/หลุด และแขกเปิดแกลเลอรี จะขึ้นที่นี่")))
                  ->secondary()
                  ->wrap())
    , m_rows(Boxes::column())
{
    setFill(true);
    auto* header = new SecHeader(QStringLiteral("ความเคลื่อนไหว"), QString(), QStringLiteral("บันทึกทั้งหมด"));
    connect(header, &SecHeader::linkClicked, this, [this] { m_actions.go(Tab::sync); });
    body()->setSpacing(0);
    body()->addWidget(header);
    body()->addSpacing(16);
    body()->addWidget(m_empty);
    body()->addLayout(m_rows);
    body()->addStretch(1);
    Boxes::scaled(this, [this](double s) {
        body()->setContentsMargins(Boxes::px(22, s), Boxes::px(20, s), Boxes::px(22, s), Boxes::px(22, s));
    });
}

QColor ActivityCard::color(OverviewSnapshot::FeedItem::Tone tone, const Palette& look)
{
    using Tone = OverviewSnapshot::FeedItem::Tone;
    switch (tone) {
    case Tone::upload:
        return look.accent;
    case Tone::guest:
        return Palette::green();
    case Tone::warn:
        return Palette::orange();
    // Tones without a case of their own take the muted secondary colour.
    default:
        return look.secondary;
    }
}

void ActivityCard::show(const OverviewSnapshot& snap)
{
    const auto& feed = snap.feed;
    // Adds just the rows that are lacking. After a feed of five, a feed of three keeps five
    // widgets, hides the last two and sets m_shown to 3; a following feed of four creates nothing.
    while (m_rowWidgets.size() < feed.size()) {
        auto* row = new Row;
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    m_shown = static_cast<int>(feed.size());
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        m_rowWidgets[i]->setVisible(i < feed.size());
        if (i < feed.size())
            m_rowWidgets[i]->set(feed[i], i == 0);
    }
    m_empty->setVisible(feed.isEmpty());
}

QStringList ActivityCard::rowTexts() const
{
    QStringList out;
    // Stops at m_shown, not at the pool's size, because hidden spare rows still hold the texts of
    // earlier items. Before the first show() the pool is empty.
    for (int i = 0; i < m_shown; ++i)
        out += m_rowWidgets[i]->texts();
    return out;
}
