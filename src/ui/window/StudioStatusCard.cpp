/*
 * Shows one studio record as a read-only card. The constructor builds a fixed set of widgets, and
 * show() then fills, hides or recolours them for each new record. What to display is worked out by
 * static functions (rows, deviceText, reasonText, usageTexts, bar) that depend only on the record,
 * so they can be called without a card. The status colour chosen in show() and the scale received
 * from UIScale are kept as members, because painting the frame needs both later.
 */
#include "ui/window/StudioStatusCard.h"

#include "core/Fmt.h"

#include "ui/kit/Card.h"
#include "ui/kit/FitRow.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ThinBar.h"
#include "ui/kit/UIScale.h"
#include "ui/window/StudioFmt.h"
#include "ui/window/StudioTexts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The most entries rows() can return: contact, status, retention, quota and device. show() fills
// only this many, so another row there needs a higher number here.
constexpr int kRows = 5;
// The most texts usageTexts() can return, kept in step with it in the same way.
constexpr int kUsageTexts = 3;

} // namespace

StudioStatusCard::StudioStatusCard(QWidget* parent)
    : QFrame(parent)
{
    // Preferred, not Maximum: its rows stack at narrow widths, taller than its hint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);

    auto* header = new QHBoxLayout;
    m_icon = new IconLabel(QStringLiteral("checkmark.circle"), 16);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_title = (new TextLabel(16, QFont::DemiBold))->wrap();
    header->addWidget(m_title, 1);
    // The colours given to this pill, the status pill and the bar are only starting values; show()
    // sets the real ones.
    m_unlimited = new OvPill(QStringLiteral("ไม่จำกัด"), Palette::blue(), false);
    header->addWidget(m_unlimited, 0, Qt::AlignVCenter);
    m_status = new OvPill(QString(), Palette::gray(), true);
    header->addWidget(m_status, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_kvs = new FitRow;
    m_kvs->setSpacings(18, 4);
    for (int i = 0; i < kRows; ++i) {
        auto* row = new QWidget;
        auto* kv = new QHBoxLayout(row);
        kv->setContentsMargins(0, 0, 0, 0);
        auto* label = (new TextLabel(13, QFont::Normal))->secondary();
        auto* value = new TextLabel(14, QFont::DemiBold);
        kv->addWidget(label, 0, Qt::AlignBaseline);
        kv->addWidget(value, 0, Qt::AlignBaseline);
        m_kv.append(std::pair(label, value));
        m_kvs->addWidget(row);
    }
    column->addWidget(m_kvs);

    m_reason = (new TextLabel(13, QFont::Normal))->wrap();
    column->addWidget(m_reason);

    auto* usage = new QVBoxLayout;
    m_usage = new FitRow;
    m_usage->setSpacings(14, 2);
    for (int i = 0; i < kUsageTexts; ++i) {
        auto* text = new TextLabel(13, QFont::Normal);
        m_usageTexts.append(text);
        m_usage->addWidget(text);
    }
    // This slot is filled only by the file size text, which usageTexts() appends last.
    m_usageTexts.last()->setSecondary(true);
    usage->addWidget(m_usage);
    m_bar = new ThinBar(0, Palette::blue());
    usage->addWidget(m_bar);
    column->addLayout(usage);

    column->addWidget((new TextLabel(12, QFont::Normal,
                                     QStringLiteral("ชื่อและ LINE มาจากที่แอดมินตั้งให้ · แก้ไม่ได้ที่นี่ ให้แจ้งแอดมิน")))
                          ->secondary()
                          ->wrap());

    // Sizes are rounded to whole pixels for the current scale: at 1.5 the margin 14 becomes 21 and
    // the spacing 8 becomes 12. The scale is also stored for paintEvent(), hence the repaint at
    // the end.
    UIScale::shared().watch(this, [this, column, header, usage](double s) {
        m_scale = s;
        const int pad = static_cast<int>(std::round(14 * s));
        column->setContentsMargins(pad, pad, pad, pad);
        column->setSpacing(static_cast<int>(std::round(8 * s)));
        header->setSpacing(static_cast<int>(std::round(8 * s)));
        usage->setSpacing(static_cast<int>(std::round(4 * s)));
        // The label's parent is the row widget made in the constructor, whose layout is a
        // QHBoxLayout. The unchecked cast relies on that.
        for (const auto& [label, value] : m_kv)
            static_cast<QHBoxLayout*>(label->parentWidget()->layout())->setSpacing(static_cast<int>(std::round(5 * s)));
        update();
    });
}

void StudioStatusCard::show(const StudioInfo& studio)
{
    // An equal record changes nothing. The first call gets past this because m_shown is still
    // empty.
    if (m_shown == studio)
        return;
    m_shown = studio;
    // Set before the widgets are filled, as the icon, status pill and reason line take it too; the
    // frame picks it up at the repaint requested below.
    m_color = Palette::health(StudioTexts::studioHealth(studio.status));
    const QColor accent = Palette::of(this).accent;

    m_icon->setSymbol(studio.status == StudioStatus::active ? QStringLiteral("checkmark.circle")
                                                             : QStringLiteral("exclamationmark.circle"));
    m_icon->setColor(m_color);
    m_title->setTextIfChanged(QStringLiteral("สตูดิโอ: ") + studio.name + QStringLiteral(" · ")
                              + StudioTexts::headline(studio.status));
    m_unlimited->setVisible(studio.unlimited());
    m_unlimited->set(QStringLiteral("ไม่จำกัด"), accent);
    m_status->set(StudioStatuses::shown(studio.status), m_color);

    const auto kvs = rows(studio);
    // Entries fill the widgets from the front, so a missing contact moves the status up to the
    // first row and leaves an unused row hidden at the end.
    for (int i = 0; i < kRows; ++i) {
        QWidget* row = m_kv[i].first->parentWidget();
        row->setVisible(i < kvs.size());
        if (i < kvs.size()) {
            m_kv[i].first->setTextIfChanged(kvs[i].first);
            m_kv[i].second->setTextIfChanged(kvs[i].second);
        }
    }
    m_kvs->updateGeometry();

    const auto reason = reasonText(studio);
    m_reason->setVisible(reason.has_value());
    m_reason->setTextIfChanged(reason.value_or(QString()));
    m_reason->setColor(m_color);

    const QStringList usage = usageTexts(studio);
    for (int i = 0; i < kUsageTexts; ++i) {
        m_usageTexts[i]->setVisible(i < usage.size());
        // value() gives an empty string past the end of the list, so the third slot is cleared
        // when there are only two texts.
        m_usageTexts[i]->setTextIfChanged(usage.value(i));
    }
    m_usage->updateGeometry();
    const auto fill = bar(studio);
    m_bar->setVisible(fill.has_value());
    // Without a fraction the hidden bar keeps its last value, which is replaced before it is shown
    // again.
    if (fill) {
        const QColor tone = fill->second == BarTone::accent ? accent
                            : fill->second == BarTone::orange ? Palette::orange()
                                                              : Palette::red();
        m_bar->set(fill->first, tone);
    }
    update();
}

// Status, retention and quota are present for every record; contact and device come and go, giving
// three to five rows.
QList<std::pair<QString, QString>> StudioStatusCard::rows(const StudioInfo& studio)
{
    QList<std::pair<QString, QString>> out;
    if (!studio.contact.isEmpty())
        out.append(std::pair(QStringLiteral("ติดต่อ"), studio.contact));
    out.append(std::pair(QStringLiteral("สถานะ"), StudioStatuses::shown(studio.status)));
    out.append(std::pair(QStringLiteral("เก็บรูป"), StudioFmt::days(studio.limits.retentionDays)));
    out.append(std::pair(QStringLiteral("โควตา"), StudioFmt::quota(studio.limits)));
    if (const auto device = deviceText(studio))
        out.append(std::pair(QStringLiteral("เครื่อง"), *device));
    return out;
}

std::optional<QString> StudioStatusCard::deviceText(const StudioInfo& studio)
{
    if (!studio.device || !studio.device->max)
        return std::nullopt;
    const StudioDevice& d = *studio.device;
    // An allowed machine shows used/max, such as 2/3, with a missing count shown as 0. The refusal
    // reason is read only when the machine is not allowed.
    if (d.allowed)
        return QString::number(d.used.value_or(0)) + QLatin1Char('/') + QString::number(*d.max);
    if (d.reason == QLatin1String("revoked"))
        return QStringLiteral("ถูกเพิกถอน");
    if (d.reason == QLatin1String("limit"))
        return QStringLiteral("ครบ ") + QString::number(*d.max) + QStringLiteral(" เครื่อง");
    // Any other refusal is no full device list: the web does not know this machine.
    return QStringLiteral("เว็บไม่เห็นเลขเครื่องนี้");
}

std::optional<QString> StudioStatusCard::reasonText(const StudioInfo& studio)
{
    // An empty reason counts as none, so the prefix never stands alone.
    if (studio.status == StudioStatus::active || !studio.reason || studio.reason->isEmpty())
        return std::nullopt;
    return QStringLiteral("เหตุผลจากแอดมิน: ") + *studio.reason;
}

QStringList StudioStatusCard::usageTexts(const StudioInfo& studio)
{
    const StudioLimits& l = studio.limits;
    QString space = QStringLiteral("ใช้พื้นที่ ") + Fmt::bytes(studio.usageBytes);
    // The unlimited flag is tested before maxBytes. With neither the flag nor a maximum of at
    // least 1, only the used space is shown.
    if (l.unlimited)
        space += QStringLiteral(" · ไม่จำกัด");
    else if (l.maxBytes >= 1)
        space += QStringLiteral(" / ") + Fmt::bytes(l.maxBytes);
    QString jobs = QStringLiteral("งานที่เปิด ") + QString::number(studio.jobsActive);
    // With 3 open jobs and a maximum of 60 the text ends in "3 / 60"; with the unlimited flag or a
    // maximum of 0 it ends in "3".
    if (l.maxJobs >= 1 && !l.unlimited)
        jobs += QStringLiteral(" / ") + QString::number(l.maxJobs);
    QStringList out{space, jobs};
    if (l.maxFileMB >= 1)
        out.append(QStringLiteral("ไฟล์ละไม่เกิน ") + QString::number(l.maxFileMB) + QStringLiteral(" MB"));
    return out;
}

std::optional<std::pair<double, StudioStatusCard::BarTone>> StudioStatusCard::bar(const StudioInfo& studio)
{
    const StudioLimits& l = studio.limits;
    // Without a limit there is nothing to measure against, and this also keeps zero out of the
    // division below.
    if (l.unlimited || l.maxBytes < 1)
        return std::nullopt;
    const double r = static_cast<double>(studio.usageBytes) / static_cast<double>(l.maxBytes);
    // A full or overfull studio is held at 1.0. Below that, with a 25 GB limit, 24 GB gives 0.96
    // and red, 20 GB gives 0.8 and orange, and 1.8 GB gives 0.072 and the accent.
    if (r >= 1)
        return std::pair(1.0, BarTone::red);
    return std::pair(r, r >= 0.95 ? BarTone::red : (r >= 0.8 ? BarTone::orange : BarTone::accent));
}

void StudioStatusCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Card::paintShape(p, rect(), 12 * m_scale, Qt::transparent, m_color, 0.08, Palette::alpha(m_color, 0.35));
}
