/*
 * Builds the sending page once in the constructor and then refills it: each snapshot goes through
 * show(), which compares it with the last one and writes its values into the existing widgets.
 * User input runs the other way, through lambdas that call the stored actions and leave the
 * snapshot alone, so a changed setting reaches m_shown only with a later snapshot. show() needs
 * the finished widget tree, so the constructor calls it last. Activity rows form a pool that grows
 * to the longest list shown so far.
 */
#include "ui/window/SyncPage.h"

#include "ui/kit/Dot.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/LogList.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/Palette.h"
#include "ui/kit/Section2.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/Tile.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/UISwitch.h"
#include "ui/kit/Well.h"
#include "ui/window/FolderActions.h"
#include "ui/window/FolderListView.h"
#include "ui/window/StudioTexts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Spin boxes and pop-ups take the kit's body font at the current size.
template <class W>
W* scaled(W* widget)
{
    UIScale::shared().watch(widget, [widget](double s) { widget->setFont(KitFont::text(UIText::body, s)); });
    // Returning W* rather than QWidget* lets a caller wrap a new expression and still use the spin
    // box or combo box members.
    return widget;
}

// The row has no parent yet; the layout it is added to takes ownership.
QHBoxLayout* hbox(int spacing = 8)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

} // namespace

// One sent photo: time, symbol, text cut in the middle, then a hairline.
class SyncPage::ActivityRow : public QWidget {
public:
    ActivityRow()
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* row = hbox(10);
        row->setContentsMargins(0, 6, 0, 6);
        m_time = (new TextLabel(UIText::caption))->design(KitFont::Design::mono)->secondary();
        // A fixed width that follows the scale lines up the symbols and texts of all rows; at
        // scale 1.5 it is 90.
        UIScale::shared().watch(m_time, [this](double s) { m_time->setFixedWidth(static_cast<int>(60 * s)); });
        auto* icon = new IconLabel(QStringLiteral("arrow.up.circle.fill"), 13);
        icon->setColor(Palette::blue());
        m_text = (new TextLabel(UIText::callout))->elide(Qt::ElideMiddle);
        row->addWidget(m_time);
        row->addWidget(icon);
        row->addWidget(m_text, 1);
        column->addLayout(row);
        m_line = new HLine;
        column->addWidget(m_line);
    }

    // The last row hides its hairline, so lines stand between rows and the list does not end in
    // one.
    void set(const Activity& a, bool last)
    {
        m_time->setTextIfChanged(a.time);
        m_text->setTextIfChanged(a.text);
        // The tooltip holds the whole text, since the label may have cut its middle.
        m_text->setToolTip(a.text);
        m_line->setVisible(!last);
    }

private:
    // Owned by the row through its layouts, so these pointers stay valid as long as the row does.
    TextLabel* m_time;
    TextLabel* m_text;
    HLine* m_line;
};

// The lambdas read m_actions when they run, not when they are connected. With the page as context
// object, Qt drops the connections when the page is destroyed.
SyncPage::SyncPage(SyncPageActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    QVBoxLayout* page = PageScroll::fill(this);

    auto* header = new PageHeader(QStringLiteral("การส่งรูป"));
    m_syncNow = new OvButton(QStringLiteral("arrow.up.to.line"), QStringLiteral("ส่งทั้งหมดตอนนี้"));
    connect(m_syncNow, &QAbstractButton::clicked, this, [this] { m_actions.syncNow(); });
    header->addTrailing(m_syncNow);
    page->addWidget(header);

    auto* tiles = hbox(12);
    m_state = new Tile(QStringLiteral("สถานะ"));
    m_pending = new Tile(QStringLiteral("รอส่ง"));
    m_sent = new Tile(QStringLiteral("ส่งแล้ว"));
    m_failed = new Tile(QStringLiteral("ล้มเหลว"));
    for (Tile* tile : {m_state, m_pending, m_sent, m_failed})
        tiles->addWidget(tile, 1);
    page->addLayout(tiles);

    auto* settings = new Section2(QStringLiteral("การตั้งค่า"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    // Column 1 takes the spare width, so the captions keep their natural width and the controls
    // start at one left edge.
    grid->setColumnStretch(1, 1);
    int r = 0;
    // `r` is captured by reference: the caption goes into the current row, and the control added
    // after it uses r++ to close that row. Each label() call must therefore come before its
    // control. The first caption and its switch share row 0, the folder caption and the list share
    // row 1.
    auto label = [&](const QString& text, Qt::Alignment align = Qt::AlignVCenter) {
        grid->addWidget((new TextLabel(UIText::body, text))->secondary(), r, 0, align | Qt::AlignLeft);
    };

    label(QStringLiteral("ส่งอัตโนมัติ"));
    auto* runRow = hbox();
    m_running = new UISwitch;
    connect(m_running, &QAbstractButton::toggled, this, [this](bool on) { m_actions.setRunning(on); });
    m_runningText = (new TextLabel(UIText::body))->wrap();
    runRow->addWidget(m_running);
    runRow->addWidget(m_runningText, 1);
    grid->addLayout(runRow, r++, 1);

    label(QStringLiteral("โฟลเดอร์ต้นทาง"), Qt::AlignTop);
    m_folders = new FolderListView;
    // Matched by position. Three of the four take a path and have the same type, so swapping them
    // would still compile and run the wrong action.
    m_folders->setActions({m_actions.openFolder, m_actions.removeFolder, m_actions.pickFolder, m_actions.forgetRetired});
    grid->addWidget(m_folders, r++, 1);

    label(QStringLiteral("ปลายทาง"));
    auto* webRow = hbox();
    m_webDot = new Dot;
    m_webLine = (new TextLabel(UIText::body))->wrap();
    m_webError = (new TextLabel(UIText::caption))->maxLines(2);
    m_webError->setColor(Palette::orange());
    auto* webTexts = new QVBoxLayout;
    webTexts->setSpacing(2);
    webTexts->addWidget(m_webLine);
    webTexts->addWidget(m_webError);
    webRow->addWidget(m_webDot, 0, Qt::AlignTop);
    webRow->addLayout(webTexts, 1);
    grid->addLayout(webRow, r++, 1);

    label(QStringLiteral("ตรวจไฟล์ใหม่ทุก"));
    m_interval = scaled(new QSpinBox);
    m_interval->setRange(3, 60);
    m_interval->setSuffix(QStringLiteral(" วินาที"));
    connect(m_interval, &QSpinBox::valueChanged, this, [this](int v) { m_actions.setInterval(v); });
    grid->addWidget(m_interval, r++, 1, Qt::AlignLeft);

    label(QStringLiteral("รอไฟล์เขียนเสร็จ"));
    m_minAge = scaled(new QSpinBox);
    m_minAge->setRange(1, 15);
    m_minAge->setSuffix(QStringLiteral(" วินาที"));
    connect(m_minAge, &QSpinBox::valueChanged, this, [this](int v) { m_actions.setMinAge(v); });
    grid->addWidget(m_minAge, r++, 1, Qt::AlignLeft);

    label(QStringLiteral("ส่งพร้อมกัน"));
    m_transfers = scaled(new QComboBox);
    // The item data is the number of transfers; show() finds the item by it and the handler sends
    // it, so the order of the items carries no meaning.
    m_transfers->addItem(QStringLiteral("2 ไฟล์ (เน็ตช้า)"), 2);
    m_transfers->addItem(QStringLiteral("4 ไฟล์"), 4);
    m_transfers->addItem(QStringLiteral("8 ไฟล์ (เน็ตเร็ว)"), 8);
    m_transfers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated fires only for a choice made by the user, so selecting an item from code does not
    // call the action.
    connect(m_transfers, &QComboBox::activated, this,
            [this](int index) { m_actions.setTransfers(m_transfers->itemData(index).toInt()); });
    grid->addWidget(m_transfers, r++, 1, Qt::AlignLeft);

    label(QStringLiteral("แจ้งเตือน"));
    auto* notifyRow = hbox();
    m_notify = new UISwitch;
    connect(m_notify, &QAbstractButton::toggled, this, [this](bool on) { m_actions.setNotify(on); });
    notifyRow->addWidget(m_notify);
    notifyRow->addWidget((new TextLabel(UIText::body, QStringLiteral("เมื่อส่งสำเร็จ / ล้มเหลว")))->wrap(), 1);
    grid->addLayout(notifyRow, r++, 1);
    settings->body()->addLayout(grid);
    page->addWidget(settings);

    auto* recent = new Section2(QStringLiteral("กิจกรรมล่าสุด"));
    auto* refresh = new LinkButton(QStringLiteral("รีเฟรช"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { m_actions.refreshLog(); });
    recent->setTrailing(refresh);
    m_noActivity = (new TextLabel(UIText::callout, QStringLiteral("ยังไม่มีการส่งในบันทึก")))->secondary();
    recent->body()->addWidget(m_noActivity);
    // Starts empty below the placeholder label; showActivity() adds rows as they are needed.
    m_activityBox = new QVBoxLayout;
    m_activityBox->setSpacing(0);
    recent->body()->addLayout(m_activityBox);
    page->addWidget(recent);

    auto* logSection = new Section2(QStringLiteral("บันทึกการทำงาน"));
    auto* openLog = new LinkButton(QStringLiteral("เปิดบันทึกการส่ง"));
    connect(openLog, &QAbstractButton::clicked, this, [this] { m_actions.openUploadLog(); });
    logSection->setTrailing(openLog);
    // The log scrolls inside the well, the lines inset from its edges.
    auto* well = new Well;
    well->setFixedHeight(180);
    auto* wellColumn = new QVBoxLayout(well);
    wellColumn->setContentsMargins(10, 10, 4, 10);
    m_log = new LogList;
    wellColumn->addWidget(m_log);
    logSection->body()->addWidget(well);
    page->addWidget(logSection);
    // Takes the leftover height, so the sections stay together at the top of a tall window.
    page->addStretch(1);

    // Gives the widgets defined content before the first real snapshot. The argument is m_shown
    // itself, so the assignment in show() is a self-assignment here.
    show(m_shown);
}

// This overload hides the parameterless QWidget::show() for calls made on a SyncPage;
// setVisible(true) still makes the widget visible.
void SyncPage::show(const SyncPageSnapshot& s)
{
    // An unchanged snapshot costs no widget work. m_first lets the constructor's call through: it
    // passes m_shown, which equals itself, and would otherwise return here with the widgets
    // unfilled.
    if (!m_first && s == m_shown)
        return;
    m_first = false;
    m_shown = s;

    m_syncNow->setLabel(s.busy ? QStringLiteral("กำลังส่ง…") : QStringLiteral("ส่งทั้งหมดตอนนี้"));
    m_syncNow->setEnabled(!s.busy);

    // The colour follows `running` and the subtitle follows `busy`, so a page that was stopped
    // during a pass shows gray with the sending text.
    m_state->set(s.running ? QStringLiteral("ทำงาน") : QStringLiteral("หยุด"), QString(),
                 s.busy ? QStringLiteral("กำลังส่ง…") : QStringLiteral("รอบล่าสุด ") + s.lastRunAgo,
                 s.running ? std::optional(Palette::green()) : std::optional(Palette::gray()));
    m_pending->set(QString::number(s.pending), QStringLiteral("ไฟล์"), QStringLiteral("ในโฟลเดอร์ต้นทาง"), std::nullopt);
    m_sent->set(QString::number(s.uploadedSession), QStringLiteral("ไฟล์"), QStringLiteral("ตั้งแต่เปิดแอพ"),
                std::nullopt);
    // The last error replaces the retry note even at a count of 0; red depends on the count alone,
    // from 1 up.
    m_failed->set(QString::number(s.failed), QStringLiteral("ครั้ง"),
                  s.lastError.isEmpty() ? QStringLiteral("ลองใหม่อัตโนมัติ") : s.lastError,
                  s.failed < 1 ? std::nullopt : std::optional(Palette::red()));

    m_running->setOn(s.running);
    m_runningText->setTextIfChanged(s.running ? QStringLiteral("กำลังส่งทุก %1 วินาที").arg(s.interval)
                                              : QStringLiteral("หยุดอยู่ — ไฟล์ใหม่จะรอในคิว"));
    m_folders->show(s.folders, s.retired, FolderActions::listNote(s.pluginCarried));

    const Health::State health = StudioTexts::uploaderHealth(s.web.state);
    m_webDot->setState(health);
    m_webLine->setTextIfChanged(s.web.line());
    m_webError->setTextIfChanged(s.web.lastError);
    // An error text can outlast the trouble, so the line is hidden once the health is ok, even
    // while lastError is still set.
    m_webError->setVisible(!s.web.lastError.isEmpty() && health != Health::State::ok);

    {
        // Setting a spin box from code emits valueChanged, which would send the snapshot's value
        // back as if the user had entered it. With signals blocked, a value outside the range is
        // only clamped on screen: an interval of 90 shows as 60 and the action is not called. The
        // scope ends the block, so later edits are heard again.
        const QSignalBlocker b1(m_interval), b2(m_minAge), b3(m_transfers);
        m_interval->setValue(s.interval);
        m_minAge->setValue(s.minAge);
        // A stored value that is none of the three options shows no choice.
        m_transfers->setCurrentIndex(m_transfers->findData(s.transfers));
    }
    m_notify->setOn(s.notify);

    showActivity(s.activity);
    m_log->setLines(s.log);
}

// Rows are reused by position and surplus ones are hidden, not deleted. With five rows and two
// entries, rows 0 and 1 are refilled, row 1 loses its hairline as the last one, and rows 2 to 4
// disappear. An empty list hides all rows and shows the placeholder.
void SyncPage::showActivity(const QList<Activity>& activity)
{
    m_noActivity->setVisible(activity.isEmpty());
    while (m_activityRows.size() < activity.size()) {
        m_activityRows.append(new ActivityRow);
        // Adding the row to the layout gives it a parent widget, which owns it; the list only
        // keeps pointers.
        m_activityBox->addWidget(m_activityRows.last());
    }
    for (qsizetype i = 0; i < m_activityRows.size(); ++i) {
        const bool used = i < activity.size();
        m_activityRows[i]->setVisible(used);
        if (used)
            m_activityRows[i]->set(activity[i], i == activity.size() - 1);
    }
}
