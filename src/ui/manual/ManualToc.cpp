/*
 * Turns snapshots into a searchable list of topics without filtering anything itself. Typed text
 * goes out through setQuery, and a later show() brings back the results that decide which rows and
 * headings are visible. show() rebuilds the rows first if the topics differ, then brings the field
 * into line, then sets visibility and selection on the rows that exist. A click on a row or on the
 * clear button likewise only calls an action, and the display changes with the next snapshot.
 */
#include "ui/manual/ManualToc.h"

#include "ui/kit/IconLabel.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/manual/ManualTocRow.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

// The search row's rounded well.
class SearchWell : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is looked up at each paint, not stored, so a repaint after a palette change
        // picks up the new one.
        p.setBrush(Palette::of(this).well);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

ManualToc::ManualToc(const ManualPageActions& actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_field(new QLineEdit)
    , m_clear(LinkButton::icon(QStringLiteral("xmark.circle.fill"), KitFont::base(UIText::body)))
    , m_scroll(new QScrollArea)
    , m_list(new QVBoxLayout)
    , m_none((new TextLabel(UIText::callout))->secondary()->wrap())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* well = new SearchWell;
    auto* search = new QHBoxLayout(well);
    search->setContentsMargins(10, 7, 10, 7);
    search->setSpacing(6);
    auto* glass = new IconLabel(QStringLiteral("magnifyingglass"), KitFont::base(UIText::body));
    glass->setSecondary(true);
    search->addWidget(glass, 0, Qt::AlignVCenter);
    m_field->setFrame(false);
    m_field->setPlaceholderText(QStringLiteral("ค้นหา เช่น รูปไม่ขึ้น, FTP, Err"));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette clear = m_field->palette();
    // A transparent base lets the rounded well behind the field show through.
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    m_field->setClearButtonEnabled(false);
    search->addWidget(m_field, 1, Qt::AlignVCenter);
    m_clear->setToolTip(QStringLiteral("ล้างคำค้น"));
    m_clear->hide();
    search->addWidget(m_clear, 0, Qt::AlignVCenter);
    auto* searchBox = new QVBoxLayout;
    searchBox->setContentsMargins(12, 12, 12, 12);
    searchBox->addWidget(well);
    column->addLayout(searchBox);
    UIScale::shared().watch(m_field, [this](double s) { m_field->setFont(KitFont::text(UIText::body, s)); });

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("manualTocContent"));
    content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(8, 0, 8, 12);
    outer->setSpacing(2);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    outer->addLayout(m_list);
    outer->addWidget(m_none);
    // The stretch takes up spare height, so a short list stays at the top of the scroll area.
    outer->addStretch(1);
    m_none->setContentsMargins(12, 12, 12, 12);
    m_none->hide();
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    // textEdited fires for the user's edits but not for setText(), so when show() writes the query
    // into the field it is not sent back out through setQuery.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        m_actions.setQuery(text);
    });
    // The field is not emptied here. That happens in show(), once a snapshot arrives with the
    // empty query.
    connect(m_clear, &QAbstractButton::clicked, this, [this] { m_actions.setQuery(QString()); });
}

// Linear search over the built rows by topic id. A row hidden by the search is still found; an
// unknown id gives null.
ManualTocRow* ManualToc::row(const QString& id) const
{
    for (ManualTocRow* r : m_rows) {
        if (r->topic().id == id)
            return r;
    }
    return nullptr;
}

QStringList ManualToc::shownGroups() const
{
    QStringList out;
    for (const auto& [title, heading] : m_groups) {
        // isHidden() looks at the heading's own hidden state, where isVisible() would also be
        // false whenever a parent is not on screen.
        if (!heading->isHidden())
            out << title;
    }
    return out;
}

// Drops all rows and headings, then adds each group's heading followed by its topics, in the order
// of s.groups and s.topics. A topic whose group is not in s.groups gets no row. A group without
// topics still gets a heading, which show() then hides.
void ManualToc::build(const ManualPageSnapshot& s)
{
    // Deleting a widget also takes it out of its layout, so m_list needs no clearing of its own
    // before it is filled again.
    qDeleteAll(m_rows);
    m_rows.clear();
    for (const auto& group : m_groups)
        delete group.second;
    m_groups.clear();
    for (const QString& group : s.groups) {
        auto* heading = (new TextLabel(UIText::caption, group))->weight(QFont::DemiBold)->secondary()->wrap();
        heading->setContentsMargins(10, 10, 10, 4);
        m_list->addWidget(heading);
        m_groups.append({group, heading});
        for (const ManualTopic& topic : s.topics) {
            if (topic.group != group)
                continue;
            auto* row = new ManualTocRow(topic);
            // The id is captured by value because the topic belongs to the snapshot, which need
            // not live as long as the row.
            connect(row, &QAbstractButton::clicked, this, [this, id = topic.id] { m_actions.pickTopic(id); });
            m_list->addWidget(row);
            m_rows.append(row);
        }
    }
    m_builtFor = s.topics;
}

void ManualToc::show(const ManualPageSnapshot& s)
{
    // m_builtFor starts empty, so the first snapshot that has topics always builds. After that, a
    // changed search or selection leaves the rows in place.
    if (s.topics != m_builtFor || m_groups.size() != s.groups.size())
        build(s);
    // Only a change from elsewhere (a cleared search) rewrites the field, so typing keeps its cursor.
    if (m_field->text() != s.query)
        m_field->setText(s.query);
    // Set here as well as in the typing handler, because a query changed from elsewhere does not
    // pass through textEdited.
    m_clear->setVisible(!s.query.isEmpty());

    // Collecting the ids once spares a walk through the results for each row.
    QSet<QString> found;
    for (const ManualTopic& t : s.results)
        found.insert(t.id);
    for (ManualTocRow* r : m_rows) {
        r->setVisible(found.contains(r->topic().id));
        r->setSelected(r->topic().id == s.topic.id);
    }
    // A heading shows only if at least one result carries its title. With groups A and B and
    // results only in B, the heading of A is hidden along with its rows.
    for (const auto& [title, heading] : m_groups) {
        bool any = false;
        for (const ManualTopic& t : s.results)
            any = any || t.group == title;
        heading->setVisible(any);
    }
    m_none->setVisible(s.results.isEmpty());
    if (s.results.isEmpty())
        m_none->setTextIfChanged(QStringLiteral("ไม่พบหัวข้อที่มีคำว่า “") + s.query + QStringLiteral("”"));
}

void ManualToc::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::alpha(Palette::of(this).well, 0.6));
}
