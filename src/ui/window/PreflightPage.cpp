/*
 * Builds all fixed widgets once in the constructor, then lets show() carry each snapshot into
 * them. Clicks leave through the callbacks in m_actions and change nothing on the page by
 * themselves; what the user sees changes with the next snapshot. m_shown keeps the last snapshot
 * drawn, which lets show() skip an equal one and lets the run button see whether a check is going.
 * The check's rows are a pool of widgets that grows when needed and is reused from one report to
 * the next.
 */
#include "ui/window/PreflightPage.h"

#include "core/ThaiTime.h"
#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Section2.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/window/PreflightLight.h"
#include "ui/window/PreflightRow.h"
#include "ui/window/SendReportButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kLightroomOK = QStringLiteral("ปลั๊กอินติดตั้งแล้ว · กำลังเฝ้าโฟลเดอร์");
const QString kLookBelow = QStringLiteral("ดูแถวสีแดง/ส้มด้านล่าง");

// The second light: the Lightroom route, or in a build without the plug-in
// the route photos come in by (the FTP direct route or the job folder).
// A red light names the first row it rests on that did not pass.
PreflightLight::Texts routeTexts(const PreflightPageSnapshot& s)
{
    // Without a report the list is empty and failedTitle() gives back the fallback title.
    const QList<PreflightItem::ID> rows = s.report ? s.report->routeRows : QList<PreflightItem::ID>{};
    if (s.pluginCarried) {
        // The values follow the field order of Texts: title, okText, badText, symbol, badTitle.
        // lrDetail() gives a text only when the plug-in row says Lightroom is not used; otherwise
        // the general ok text stands.
        return {QStringLiteral("Lightroom พร้อม"), PreflightPageSnapshot::lrDetail(s.report).value_or(kLightroomOK),
                QStringLiteral("เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel"), QStringLiteral("camera.aperture"),
                PreflightPageSnapshot::failedTitle(s.report, rows, QStringLiteral("Lightroom ยังไม่พร้อม"))};
    }
    // With no passed FTP or folder row the ok text is empty.
    return {QStringLiteral("ทางรับรูปพร้อม"), PreflightPageSnapshot::routeDetail(s.report).value_or(QString()), kLookBelow,
            QStringLiteral("camera.aperture"),
            PreflightPageSnapshot::failedTitle(s.report, rows, QStringLiteral("ทางรับรูปยังไม่พร้อม"))};
}

} // namespace

const QStringList& PreflightPage::reminderLines()
{
    static const QStringList lines{
        QStringLiteral("ห้ามปิดฝาโน้ตบุ๊กระหว่างงาน — ปิดฝา = หยุดส่ง"),
        QStringLiteral("เสียบสายชาร์จตลอดงาน · ตั้งค่าพลังงานของเครื่องให้ไม่พักเครื่องเองเมื่อเสียบสายชาร์จ"),
        QStringLiteral("แอพกันเครื่องหลับให้เองตอนมีรูปรอส่ง · ปิดหน้าต่างได้ แอพยังส่งต่อ (ดูไอคอนในถาดระบบ)"),
        QStringLiteral("ติด Wi‑Fi โรงแรม (เน็ตต้องล็อกอิน) → เปิดเบราว์เซอร์ ล็อกอินใหม่ แล้วแอพส่งต่อเอง"),
    };
    return lines;
}

PreflightPage::PreflightPage(Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    QVBoxLayout* page = PageScroll::fill(this);

    auto* header = new PageHeader(QStringLiteral("ก่อนวันงาน"));
    m_run = new OvButton(QStringLiteral("arrow.clockwise"), QStringLiteral("เริ่มตรวจ"), true, true);
    connect(m_run, &QAbstractButton::clicked, this, [this] {
        // Does nothing without a callback, or while the snapshot on show has a check running, so a
        // click cannot start a second one.
        if (m_actions.run && !m_shown.running)
            m_actions.run();
    });
    header->addTrailing(m_run);
    page->addWidget(header);

    page->addWidget((new TextLabel(UIText::callout,
                                   QStringLiteral("ตรวจเครื่องนี้ก่อนออกงาน 1 ครั้ง (ทำที่บ้านได้) · แอพส่งรูปทดสอบเล็ก ๆ 1 รูปขึ้นเว็บ "
                                                  "ดูว่าเห็นจริง แล้วลบทิ้งให้เอง")))
                        ->secondary()
                        ->wrap());

    auto* lights = new QHBoxLayout;
    // badTitle is left out and so starts empty; show() fills it in through setBadTitle().
    m_code = new PreflightLight({QStringLiteral("รหัสพร้อม"),
                                 QStringLiteral("รหัสใช้ได้ · สตูดิโอใช้งานอยู่ · รูปทดสอบขึ้นเว็บแล้ว"),
                                 kLookBelow, QStringLiteral("key.fill")});
    // m_shown is still the default snapshot here, with no report and pluginCarried true, so the
    // light starts with the Lightroom texts until show() brings others.
    m_lightroom = new PreflightLight(routeTexts(m_shown));
    lights->addWidget(m_code, 1);
    lights->addWidget(m_lightroom, 1);
    page->addLayout(lights);

    auto* list = new Section2(QStringLiteral("รายการตรวจ"));
    m_checkedAt = (new TextLabel(UIText::caption))->secondary();
    list->setTrailing(m_checkedAt);
    m_empty = (new TextLabel(UIText::callout))->secondary()->wrap();
    list->body()->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    // The gaps between rows come from the vertical margins of each row, which keeps the rule
    // centred between two rows.
    m_rows->setSpacing(0);
    list->body()->addLayout(m_rows);
    page->addWidget(list);

    auto* reminders = new Card(nullptr, Card::Look::settings, 14);
    reminders->setTint(Palette::orange());
    auto* day = new QHBoxLayout;
    day->setSpacing(6);
    auto* bulb = new IconLabel(QStringLiteral("lightbulb"), 15);
    day->addWidget(bulb);
    day->addWidget((new TextLabel(UIText::subheadline, QStringLiteral("วันงาน")))->weight(QFont::DemiBold));
    day->addStretch(1);
    reminders->body()->addLayout(day);
    QList<QHBoxLayout*> reminderRows;
    for (const QString& text : reminderLines()) {
        auto* row = new QHBoxLayout;
        row->addWidget((new TextLabel(UIText::callout, QStringLiteral("•")))->secondary(), 0, Qt::AlignTop);
        row->addWidget((new TextLabel(UIText::callout, text))->wrap(), 1);
        reminders->body()->addLayout(row);
        reminderRows.append(row);
    }
    page->addWidget(reminders);

    auto* help = new Section2(QStringLiteral("ติดปัญหา?"));
    help->body()->addWidget(
        (new TextLabel(UIText::caption,
                       QStringLiteral("กดส่งรายงาน แอดมินจะเห็นบันทึกล่าสุดของเครื่องนี้ (ไม่มีรหัสหรือรหัสผ่านในรายงาน) "
                                      "แล้วทักกลับทาง LINE")))
            ->secondary()
            ->wrap());
    m_report = new SendReportButton([this] {
        if (m_actions.sendReport)
            m_actions.sendReport();
    });
    help->body()->addWidget(m_report);
    page->addWidget(help);
    page->addStretch(1);

    // reminderRows is a local of the constructor, so the lambda needs its own copy; a reference
    // would dangle once the constructor returns.
    UIScale::shared().watch(this, [this, page, lights, reminders, reminderRows, help](double s) {
        // Kept because show() creates rows later and has to pad them for the current scale.
        m_scale = s;
        const int pad = static_cast<int>(std::round(10 * s));
        for (const auto& [rule, row] : m_rowWidgets)
            row->setContentsMargins(0, pad, 0, pad);
        const int gap = static_cast<int>(std::round(16 * s));
        page->setSpacing(gap);
        lights->setSpacing(static_cast<int>(std::round(14 * s)));
        reminders->body()->setSpacing(static_cast<int>(std::round(8 * s)));
        for (QHBoxLayout* row : reminderRows)
            row->setSpacing(static_cast<int>(std::round(8 * s)));
        help->body()->setSpacing(static_cast<int>(std::round(8 * s)));
    });
    // Compares m_shown with itself, so only m_first lets this first call through to fill the
    // labels.
    show(m_shown);
}

// This overload hides QWidget::show(), so code holding a PreflightPage makes it visible with
// setVisible(true) or QWidget::show().
void PreflightPage::show(const PreflightPageSnapshot& s)
{
    if (!m_first && s == m_shown)
        return;
    m_first = false;
    m_shown = s;

    m_run->setSymbol(s.running ? QStringLiteral("hourglass") : QStringLiteral("arrow.clockwise"));
    m_run->setLabel(s.running ? QStringLiteral("กำลังตรวจ…")
                              : (s.report ? QStringLiteral("ตรวจอีกครั้ง") : QStringLiteral("เริ่มตรวจ")));
    // The button stands out only until there is a first report.
    m_run->setPrimary(!s.report);
    m_run->setEnabled(!s.running);

    // Both verdicts stay empty until a report exists. During a repeated check the old report may
    // still be here, but the lights turn grey because running wins.
    const auto code = s.report ? std::optional(s.report->codeReady) : std::nullopt;
    const auto lightroom = s.report ? std::optional(s.report->lightroomReady) : std::nullopt;
    using ID = PreflightItem::ID;
    // The title goes in before the state: setBadTitle() redraws with the light's earlier state,
    // and the set() that follows leaves the final one. The ids are the checks the code light
    // answers for.
    m_code->setBadTitle(PreflightPageSnapshot::failedTitle(s.report, {ID::code, ID::app, ID::pdpa, ID::device, ID::testUpload},
                                                           QStringLiteral("รหัสยังไม่พร้อม")));
    m_code->set(code, s.running);
    m_lightroom->setTexts(routeTexts(s));
    m_lightroom->set(lightroom, s.running);

    m_checkedAt->setTextIfChanged(s.report ? QStringLiteral("ตรวจล่าสุด ") + hhmm(s.report->at) : QString());
    // Zero both without a report and for a report without items; either way the placeholder text
    // shows.
    const qsizetype count = s.report ? s.report->items.size() : 0;
    m_empty->setVisible(count == 0);
    m_empty->setTextIfChanged(s.running ? QStringLiteral("กำลังตรวจทีละข้อ ใช้เวลาไม่เกิน 1 นาที…")
                                        : QStringLiteral("ยังไม่ได้ตรวจ — กด เริ่มตรวจ ด้านบน"));
    // Pairs are added but not removed. After a report of 7 items, one of 5 hides the last two
    // pairs and keeps them for later.
    while (m_rowWidgets.size() < count) {
        auto* rule = new ::HLine;
        auto* row = new PreflightRow;
        m_rows->addWidget(rule);
        m_rows->addWidget(row);
        m_rowWidgets.append({rule, row});
    }
    const int pad = static_cast<int>(std::round(10 * m_scale));
    for (qsizetype i = 0; i < m_rowWidgets.size(); ++i) {
        auto [rule, row] = m_rowWidgets[i];
        const bool used = i < count;
        // A rule belongs above its row, so the first has none: with 3 items, the rules of the
        // second and third rows show.
        rule->setVisible(used && i > 0);
        row->setVisible(used);
        // Rows made just above have not been through the scale callback, so they get their padding
        // here.
        row->setContentsMargins(0, pad, 0, pad);
        // Unused pairs lie past the end of the items, and without a report there are no items to
        // read; `used` guards both.
        if (used)
            row->set(s.report->items[i]);
    }
    m_report->show(s.reportState);
    m_report->setPluginCarried(s.pluginCarried);
}
