/*
 * Paints a button with a pass count and one coloured bar per check, and fills a popover with the
 * details of the same checks. show() stores the list, reuses or adds popover rows and asks for a
 * new size and repaint. sizeHint() and paintEvent() both work from the stored list and scale and
 * add up the same widths, so a change to one needs the same change in the other.
 */
#include "ui/overview/ChecklistButton.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/Card.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/Icons.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/TextLabel.h"

#include <cmath>

namespace {

// Three passing checks out of five end in "3/5"; an empty list gives "0/0".
QString count(const QList<OverviewSnapshot::CheckItem>& items)
{
    const auto ok = std::count_if(items.begin(), items.end(), [](const auto& i) { return i.ok; });
    return QStringLiteral("ก่อนเริ่มงาน %1/%2").arg(ok).arg(items.size());
}

} // namespace

// One check in the popover: its symbol, title and wrapping hint.
class ChecklistButton::Row : public QWidget {
public:
    Row()
        : m_icon(new IconLabel(QString(), 16))
        , m_title(new TextLabel(14, QFont::Medium))
        , m_detail((new TextLabel(12, QFont::Normal))->secondary()->wrap())
    {
        auto* row = Boxes::row(10, this);
        row->addWidget(m_icon, 0, Qt::AlignTop);
        auto* texts = Boxes::column(2);
        texts->addWidget(m_title);
        texts->addWidget(m_detail);
        row->addLayout(texts, 1);
    }
    void set(const OverviewSnapshot::CheckItem& item)
    {
        m_icon->setSymbol(item.ok ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("exclamationmark.circle.fill"));
        m_icon->setColor(item.ok ? Palette::green() : Palette::orange());
        m_title->setTextIfChanged(item.title);
        m_detail->setTextIfChanged(item.detail);
    }
    QStringList texts() const { return {m_title->text(), m_detail->text()}; }

private:
    IconLabel* m_icon;
    TextLabel* m_title;
    TextLabel* m_detail;
};

ChecklistButton::ChecklistButton(QWidget* parent)
    : QAbstractButton(parent)
    , m_pop(new PopPanel(this))
    , m_rows(Boxes::column(12))
    , m_closing((new TextLabel(12, QFont::Normal))->secondary()->wrap())
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("เช็คก่อนเริ่มงาน"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pop->body()->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("ก่อนเริ่มงาน")));
    m_pop->body()->addLayout(m_rows);
    m_pop->body()->addWidget(m_closing);
    // The same click signal opens and closes the popover through toggle().
    connect(this, &QAbstractButton::clicked, m_pop, &PopPanel::toggle);
    // The scale is kept because painting, the size hint and rows created later all need it. The
    // fixed width, 288 at scale 1, gives the wrapping texts a definite width to break at.
    Boxes::scaled(this, [this](double s) {
        m_scale = s;
        for (Row* row : m_rowWidgets)
            row->setFixedWidth(Boxes::px(320 - 32, s));
        m_closing->setFixedWidth(Boxes::px(320 - 32, s));
        updateGeometry();
        update();
    });
}

QString ChecklistButton::closing(const QList<OverviewSnapshot::CheckItem>& items)
{
    // An empty list counts as passed, since all_of is true when there is nothing to test.
    const bool allOk = std::all_of(items.begin(), items.end(), [](const auto& i) { return i.ok; });
    return allOk ? QStringLiteral("พร้อมเริ่มงานแล้ว") : QStringLiteral("แก้ข้อสีส้มก่อนเริ่มถ่าย รูปจะขึ้นเว็บเองทุกใบ");
}

void ChecklistButton::show(const QList<OverviewSnapshot::CheckItem>& items)
{
    // An unchanged list is skipped. The second test lets an empty first list through, so that the
    // closing line still gets its text.
    if (items == m_items && !m_rowWidgets.isEmpty())
        return;
    m_items = items;
    // Rows are added but never removed. A new row gets its width here because the scaling callback
    // reaches just the rows that exist when it runs.
    while (m_rowWidgets.size() < items.size()) {
        auto* row = new Row;
        row->setFixedWidth(Boxes::px(320 - 32, m_scale));
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        m_rowWidgets[i]->setVisible(i < items.size());
        if (i < items.size())
            m_rowWidgets[i]->set(items[i]);
    }
    m_closing->setTextIfChanged(closing(items));
    // An open popover is resized at once to fit the changed rows and closing line.
    if (m_pop->isVisible())
        m_pop->adjustSize();
    // The count and the number of bars change the width, so the parent layout has to ask for the
    // size hint again.
    updateGeometry();
    update();
}

QString ChecklistButton::countText() const
{
    return count(m_items);
}

QStringList ChecklistButton::popoverTexts() const
{
    QStringList out{QStringLiteral("ก่อนเริ่มงาน")};
    // The loop runs over the checks and not the rows, which leaves out hidden rows from a longer
    // earlier list.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        out += m_rowWidgets[i]->texts();
    out.append(m_closing->text());
    return out;
}

QSize ChecklistButton::sizeHint() const
{
    const double s = m_scale;
    const double text = QFontMetricsF(KitFont::sized(13, s, QFont::Normal, KitFont::Design::mono)).horizontalAdvance(countText());
    // Four checks at scale 1 need 4 * 8 for the bars, 3 * 2 between them and 8 after them, 46 in
    // all. With no checks the part falls away, including its trailing gap.
    const double bars = m_items.isEmpty() ? 0 : m_items.size() * 8 * s + (m_items.size() - 1) * 2 * s + 8 * s;
    const double w = 20 * s + 13 * 1.15 * s + 8 * s + text + 8 * s + bars + 10 * 1.15 * s;
    return {static_cast<int>(std::ceil(w)), Boxes::px(28, s)};
}

void ChecklistButton::paintEvent(QPaintEvent*)
{
    const Palette look = Palette::of(this);
    const double s = m_scale;
    QPainter p(this);
    p.setOpacity(isDown() ? 0.75 : 1);
    Card::paintShape(p, rect(), 8, look.well, std::nullopt, 0, look.hairline);
    double x = 10 * s;
    const double h = height();
    p.setPen(look.secondary);
    p.setFont(KitFont::icons(13 * 1.15, s));
    p.drawText(QRectF(x, 0, 13 * 1.15 * s, h), Qt::AlignCenter, Icons::material(QStringLiteral("checklist")));
    x += 13 * 1.15 * s + 8 * s;
    const QFont font = KitFont::sized(13, s, QFont::Normal, KitFont::Design::mono);
    p.setFont(font);
    p.setPen(look.text);
    // The text is measured with the font it is drawn in, and the rectangle gets one extra pixel so
    // that rounding does not cut the last character.
    const double textW = QFontMetricsF(font).horizontalAdvance(countText());
    p.drawText(QRectF(x, 0, textW + 1, h), Qt::AlignLeft | Qt::AlignVCenter, countText());
    x += textW + 8 * s;
    p.setPen(Qt::NoPen);
    for (const auto& item : m_items) {
        p.setBrush(item.ok ? Palette::green() : Palette::orange());
        p.drawRoundedRect(QRectF(x, (h - 5 * s) / 2, 8 * s, 5 * s), 2, 2);
        x += 10 * s;
    }
    // The last bar has already added its gap of 2, so 6 more make up the 8 that sizeHint()
    // reserves before the chevron.
    if (!m_items.isEmpty())
        x += 6 * s;
    p.setPen(look.secondary);
    p.setFont(KitFont::icons(10 * 1.15, s));
    p.drawText(QRectF(x, 0, 10 * 1.15 * s, h), Qt::AlignCenter, Icons::material(QStringLiteral("chevron.down")));
}
