/*
 * Turns one FTP event into a single line of labels. show() lets FTPEventLine choose the wording,
 * symbol and tone, then maps the tone to colours and hides the parts that are empty; it sets every
 * part again, so a row can be reused for another event.
 */
#include "ui/ftppage/FTPEventLineRow.h"

#include "cameras/FTPEventLine.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>

#include <algorithm>

FTPEventLineRow::FTPEventLineRow(bool showIP, QWidget* parent)
    : QWidget(parent)
    , m_showIP(showIP)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_time = (new TextLabel(14, QFont::Normal))->design(KitFont::Design::mono)->secondary();
    m_icon = new IconTile(QStringLiteral("wifi"), Palette::gray(), 28, IconTile::Look::plain);
    // One line, cut at its end: the detail gives way first, then the title.
    m_title = (new TextLabel(14, QFont::Normal))->elide(Qt::ElideRight);
    // Preferred lets the title shrink below its hint when the detail has no more room to give.
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_detail = (new TextLabel(14, QFont::Normal))->secondary()->elide(Qt::ElideRight);
    m_ip = (new TextLabel(13, QFont::Normal))->design(KitFont::Design::mono)->secondary();
    row->addWidget(m_time);
    row->addWidget(m_icon);
    row->addWidget(m_title);
    row->addWidget(m_detail, 1);
    // Takes the spare width when the detail is hidden, so the address stays at the right edge.
    row->addStretch(0);
    row->addWidget(m_ip);
    UIScale::shared().watch(this, [this, row](double s) {
        row->setSpacing(int(12 * s));
    });
}

void FTPEventLineRow::show(const FTPEvent& ev, const QString& username, const std::optional<QString>& camera)
{
    const FTPEventLine line = FTPEventLine::of(ev, username, camera);
    // Fetched on every call, so the colours follow the palette in force at that moment.
    const Palette look = Palette::of(this);
    m_time->setTextIfChanged(FTPPageTexts::hhmmss(ev.time));
    // Every line's time takes the same room (70, more for wider digits),
    // so the icons line up.
    m_time->setFixedWidth(std::max(int(70 * UIScale::shared().factor()), m_time->sizeHint().width()));
    const bool muted = line.tone == FTPEventLine::Tone::muted;
    m_icon->setLook(muted ? IconTile::Look::plain : IconTile::Look::tint);
    m_icon->set(line.symbol, muted ? Palette::gray() : look.tint(line.color));
    // The text colour stands for any tone not named below.
    QColor tone = look.text;
    if (line.tone == FTPEventLine::Tone::warn)
        tone = Palette::orange();
    else if (line.tone == FTPEventLine::Tone::bad)
        tone = QColor::fromRgbF(1.0f, 0.48f, 0.44f);
    else if (line.tone == FTPEventLine::Tone::muted)
        tone = look.secondary;
    m_title->setTextIfChanged(line.title);
    m_title->setColor(tone);
    m_detail->setTextIfChanged(line.detail.isEmpty() ? QString() : QStringLiteral("· ") + line.detail);
    m_detail->setVisible(!line.detail.isEmpty());
    // Built from the event's own detail, not the line's, so the tooltip can be there even when the
    // detail label is hidden.
    setToolTip(FTPEventLine::friendly(ev.detail));
    m_ip->setTextIfChanged(ev.ip);
    // Needs both the constructor's choice and an address.
    m_ip->setVisible(m_showIP && !ev.ip.isEmpty());
}

QString FTPEventLineRow::text() const
{
    // The detail label already starts with its dot, so the result reads "title · detail".
    return m_title->text() + (m_detail->isVisibleTo(this) ? QStringLiteral(" ") + m_detail->text() : QString());
}
