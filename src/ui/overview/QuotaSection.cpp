/*
 * Turns an optional usage record into one capacity panel in two stages. The static look function
 * maps the kind and the usage to a plain Look value holding texts, tints and the bar's share,
 * without touching a widget. show then copies that value into the head, labels and bar that the
 * constructor created once. Thresholds and wording therefore belong in look, while show decides
 * only what is visible and resolves tints through the current palette.
 */
#include "ui/overview/QuotaSection.h"

#include "core/Fmt.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/ThinBar.h"
#include "ui/overview/SectionHead.h"

#include <cmath>

QuotaSection::QuotaSection(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_head(new SectionHead(kind == Kind::jobs ? QStringLiteral("square.stack.3d.up") : QStringLiteral("externaldrive"),
                             kind == Kind::jobs ? QStringLiteral("งานที่เปิด") : QStringLiteral("พื้นที่สตูดิโอ"), false))
    , m_value((new TextLabel(32, QFont::DemiBold))->design(KitFont::Design::mono))
    , m_unit((new TextLabel(15, QFont::Normal))->secondary())
    , m_bar(new ThinBar(0, Palette::blue()))
    , m_line1((new TextLabel(13, QFont::Normal))->wrap())
    , m_line2((new TextLabel(13, QFont::Normal))->secondary()->wrap())
{
    auto* column = Boxes::column(0, this);
    column->addWidget(m_head);
    auto* big = Boxes::row(4);
    big->addWidget(m_value, 0, Qt::AlignBottom);
    big->addWidget(m_unit, 0, Qt::AlignBottom);
    big->addStretch(1);
    column->addLayout(big);
    column->addWidget(m_bar);
    auto* notes = Boxes::column(2);
    notes->addWidget(m_line1);
    notes->addWidget(m_line2);
    column->addLayout(notes);
    column->addStretch(1);
    Boxes::scaled(this, [column, notes](double s) {
        column->setSpacing(Boxes::px(12, s));
        notes->setSpacing(Boxes::px(2, s));
    });
}

// Converting a double to qint64 is defined only inside that type's range, which ends near
// 9.223e18, so the limit sits just below it. Fractions are cut off: 1500.7 counts as 1500.
QString QuotaSection::quotaBytes(double bytes)
{
    // A count beyond what 64 bits hold (or not a number) is no real figure.
    return Fmt::bytes(std::isfinite(bytes) && bytes < 9.2e18 ? qint64(bytes) : 0);
}

// The cases are tested in a fixed order, each returning: unknown, unlimited, jobs, then storage.
// Everything after the first test may dereference usage.
QuotaSection::Look QuotaSection::look(Kind kind, const std::optional<StudioUsage>& usage)
{
    Look l;
    const bool jobs = kind == Kind::jobs;
    if (!usage) {
        l.value = QStringLiteral("—");
        l.unit = jobs ? QStringLiteral("งาน") : QString();
        l.line1 = QStringLiteral("กำลังตรวจ…");
        l.line2 = jobs ? QStringLiteral("ใส่รหัสเชิญแล้วแอพดึงโควตาจากเว็บให้เอง") : OverviewSnapshot::studioStorageNote;
        return l;
    }
    // The flag wins over both limits, which are not read here. No bar is set, and the tints keep
    // their defaults.
    if (usage->unlimited) {
        l.pill = QStringLiteral("ไม่จำกัด");
        l.value = jobs ? QString::number(usage->jobs) : quotaBytes(usage->used);
        l.unit = jobs ? QStringLiteral("งาน") : QString();
        l.line1 = jobs ? QStringLiteral("ไม่จำกัดจำนวนงาน")
                       : QStringLiteral("ใช้ ") + quotaBytes(usage->used) + QStringLiteral(" · ไม่จำกัด");
        l.line2 = jobs ? OverviewSnapshot::unlimitedNote : OverviewSnapshot::studioStorageNote;
        return l;
    }
    if (jobs) {
        // A limit below 1 means no cap. The ratio then stays 0, which avoids a division by zero
        // and lands in the normal state.
        const bool capped = usage->maxJobs >= 1;
        const double ratio = capped ? double(usage->jobs) / double(usage->maxJobs) : 0;
        // With a quota of 10, 7 open jobs stay in the accent colour, 8 give 0.8 and turn orange,
        // and 10 give 1.0 and turn red.
        l.level = ratio < 0.8 ? Tint::accent : (ratio < 1.0 ? Tint::orange : Tint::red);
        l.pill = ratio < 0.8 ? QStringLiteral("ปกติ") : (ratio < 1.0 ? QStringLiteral("ใกล้เต็ม") : QStringLiteral("เต็มโควตา"));
        l.pillColor = ratio < 0.8 ? Tint::green : l.level;
        l.value = QString::number(usage->jobs);
        l.unit = capped ? QStringLiteral("/ ") + QString::number(usage->maxJobs) + QStringLiteral(" งาน") : QStringLiteral("งาน");
        l.levelNumber = ratio >= 0.8;
        // Over quota the bar stops at full: 12 of 10 gives 1.2, drawn as 1.0, and the line below
        // says 0 left rather than -2.
        if (capped)
            l.bar = std::min(ratio, 1.0);
        l.line1 = capped ? QStringLiteral("เปิดได้อีก ") + QString::number(std::max<qint64>(usage->maxJobs - usage->jobs, 0)) +
                               QStringLiteral(" งาน")
                         : QStringLiteral("ไม่จำกัดจำนวนงาน");
        l.line2 = QStringLiteral("งานที่ถึงวันลบแล้วไม่นับ · งานเต็ม = ลบงานเก่าก่อน หรือขอแอดมินเพิ่ม");
        return l;
    }
    const bool capped = usage->max > 0;
    const double ratio = capped ? usage->used / usage->max : 0;
    // The ratio is checked as well as its parts, because dividing a huge finite number by a tiny
    // one can still overflow to infinity.
    const bool finite = std::isfinite(ratio) && std::isfinite(usage->used) && std::isfinite(usage->max);
    // Storage turns red earlier than jobs do: 96 of 100 is already red here, while 96 of 100 jobs
    // would be orange.
    l.level = ratio < 0.8 ? Tint::accent : (ratio < 0.95 ? Tint::orange : Tint::red);
    l.pill = ratio < 0.8 ? QStringLiteral("ปกติ") : (ratio < 0.95 ? QStringLiteral("ใกล้เต็ม") : QStringLiteral("เต็ม"));
    l.pillColor = ratio < 0.8 ? Tint::green : l.level;
    l.value = finite ? quotaBytes(usage->used) : QStringLiteral("—");
    l.levelNumber = ratio >= 0.8;
    // A cap beyond the range of quotaBytes would be printed as 0, so it gets no unit and no bar,
    // and the line shows a dash. For 30 used of 40, the share is 0.75, with 10 left and 75% used.
    if (capped && finite && usage->max < 9.2e18) {
        l.unit = QStringLiteral("/ ") + quotaBytes(usage->max);
        l.bar = std::min(ratio, 1.0);
        l.line1 = QStringLiteral("เหลือ ") + quotaBytes(std::max(usage->max - usage->used, 0.0)) +
                  QStringLiteral(" · ใช้ไป ") + QString::number(std::llround(ratio * 100)) + QStringLiteral("%");
    } else {
        l.line1 = capped ? QStringLiteral("—") : QStringLiteral("ไม่จำกัดพื้นที่");
    }
    l.line2 = OverviewSnapshot::studioStorageNote;
    return l;
}

void QuotaSection::show(const std::optional<StudioUsage>& usage)
{
    const Palette pal = Palette::of(this);
    const Look l = look(m_kind, usage);
    // An empty pill text, as in the checking state, is passed on as no pill at all.
    m_head->set(pal.accent, l.pill.isEmpty() ? std::nullopt
                                            : std::optional(std::pair(l.pill, pal.tint(l.pillColor))));
    m_value->setTextIfChanged(l.value.value_or(QStringLiteral("—")));
    m_value->setColor(l.levelNumber ? std::optional(pal.tint(l.level)) : std::nullopt);
    m_unit->setTextIfChanged(l.unit);
    m_unit->setVisible(!l.unit.isEmpty());
    m_bar->setVisible(l.bar.has_value());
    if (l.bar)
        m_bar->set(*l.bar, pal.tint(l.level));
    m_line1->setTextIfChanged(l.line1);
    m_line2->setTextIfChanged(l.line2);
}

// Reads the widgets rather than a Look, so it returns what the last show left in them, pill first
// and the notes last.
QStringList QuotaSection::texts() const
{
    return {m_head->pillText(), m_value->text(), m_unit->text(), m_line1->text(), m_line2->text()};
}
