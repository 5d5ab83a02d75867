/*
 * Shows one of three blocks in a single column, chosen anew from each snapshot. The constructor
 * builds all three through makeBusy(), makeIdle() and makeForm() and keeps them; show() picks the
 * form, switches visibility and fills the chosen block, so a hidden one keeps its older content
 * until its turn comes. The help strip below is refreshed for the idle and values forms. A scale
 * watcher writes the text-size factor to m_scale, from which show() computes its margins.
 */
#include "ui/ftppage/FTPWaitStage.h"

#include "ui/ftppage/FTPBox.h"
#include "ui/kit/WarnButton.h"
#include "ui/ftppage/FTPCamValuesRow.h"
#include "ui/ftppage/FTPCameraExtras.h"
#include "ui/ftppage/FTPHelpStrip.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPalette.h"
#include "ui/kit/PopPanel.h"
#include "ui/ftppage/FTPValueTile.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

FTPWaitStage::FTPWaitStage(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeBusy(actions));
    column->addWidget(makeIdle(actions));
    column->addWidget(makeForm(actions));
    m_help = new FTPHelpStrip(actions);
    column->addWidget(m_help);
    UIScale::shared().watch(this, [this](double s) { m_scale = s; });
}

// Works out the width left for one of four tiles after the side padding, 2 pixels and three gaps
// of 14 points, the gap placeTiles() uses for four columns. At factor 1 and not narrow, a width of
// 1140 leaves (1140 - 96 - 2 - 42) / 4 = 250, just enough for four columns; 1139 leaves 249.75 and
// gives two. There is no three-column case.
int FTPWaitStage::columnsFor(double cw, bool narrow, double s)
{
    const double padH = (narrow ? 28 : 48) * s;
    const double colW = (cw - 2 * padH - 2 - 42 * s) / 4;
    return colW >= 250 * s ? 4 : 2;
}

// Builds the block with the button at the end of the row, which is the state m_busyStacked = false
// stands for. show() moves the button later, so the row, the lower layout and the button are kept
// as members.
QWidget* FTPWaitStage::makeBusy(const FTPPageActions& actions)
{
    m_busy = new QWidget;
    m_busyBox = new QVBoxLayout(m_busy);
    auto* row = new QHBoxLayout;
    auto* icon = new FTPBox(14, [](const QWidget*) { return Palette::orange(); });
    auto* inIcon = new QVBoxLayout(icon);
    auto* glyph = new IconLabel(QStringLiteral("exclamationmark.triangle.fill"), 24);
    glyph->setColor(QColor::fromRgbF(0, 0, 0, 0.8f));
    inIcon->addWidget(glyph, 0, Qt::AlignCenter);
    auto* texts = new QVBoxLayout;
    texts->addWidget((new TextLabel(20, QFont::Bold, QStringLiteral("เปิดพอร์ตรับรูปไม่ได้ — มีโปรแกรมอื่นใช้อยู่")))->wrap());
    texts->addWidget((new TextLabel(15, QFont::Normal,
                                    QStringLiteral("ปิดโปรแกรม FTP ตัวอื่นที่เปิดค้างไว้ · แอพลองเปิดใหม่ให้เอง ไม่ต้องกดอะไร")))
                         ->secondary()
                         ->wrap());
    m_busyFix = new WarnButton(QStringLiteral("questionmark.circle"), QStringLiteral("ดูวิธีแก้"));
    // The lambda copies the callback, since the actions reference is only good during
    // construction.
    connect(m_busyFix, &QAbstractButton::clicked, this,
            [manual = actions.manual] { manual(QStringLiteral("ftpfix"), QStringLiteral("ftpport")); });
    m_busyRow = row;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    row->addWidget(m_busyFix, 0, Qt::AlignVCenter);
    m_busyBox->addLayout(row);
    // On a narrow page the button stands under the texts' left edge.
    m_busyBelow = new QHBoxLayout;
    m_busyBox->addLayout(m_busyBelow);
    UIScale::shared().watch(m_busy, [this, icon, row, texts](double s) {
        icon->setFixedSize(int(52 * s), int(52 * s));
        row->setSpacing(int(18 * s));
        texts->setSpacing(int(3 * s));
        m_busyBox->setSpacing(int(16 * s));
        // The indent is the icon's 52 points plus the row spacing of 18, so it must change
        // together with either of them.
        m_busyBelow->setContentsMargins(int(70 * s), 0, 0, 0);
    });
    return m_busy;
}

// Builds the block with an empty facts label and a values row; both get their content from show().
// The outer margins are left to show() too, because they depend on whether the page is narrow,
// while the watcher below handles what depends on the factor alone.
QWidget* FTPWaitStage::makeIdle(const FTPPageActions& actions)
{
    m_idle = new QWidget;
    m_idleBox = new QVBoxLayout(m_idle);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    m_idleTitle = new TextLabel(26, QFont::Bold, QStringLiteral("กล้องยังไม่ส่งรูป"));
    m_facts = (new TextLabel(15, QFont::Normal))->secondary()->wrap();
    texts->addWidget(m_idleTitle);
    texts->addWidget(m_facts);
    top->addWidget(new IconTile(QStringLiteral("camera"), Palette::orange(), 52, IconTile::Look::tint));
    top->addLayout(texts, 1);
    m_idleBox->addLayout(top);

    auto* hint = new FTPBox(12, [](const QWidget*) { return Palette::alpha(Palette::orange(), 0.08); },
                            [](const QWidget*) { return Palette::alpha(Palette::orange(), 0.25); });
    auto* hintRow = new QHBoxLayout(hint);
    auto* bulb = new IconLabel(QStringLiteral("lightbulb"), 16);
    bulb->setColor(Palette::orange());
    hintRow->addWidget(bulb, 0, Qt::AlignTop);
    hintRow->addWidget((new TextLabel(15, QFont::Normal,
                                      QStringLiteral("กล้องอาจพักหน้าจอ — กดชัตเตอร์ครึ่งหนึ่งให้กล้องตื่น · เช็คว่า "
                                                     "อัปโหลดอัตโนมัติ (Auto upload) ในกล้องยังเปิดอยู่")))
                           ->wrap(),
                       1);
    m_idleBox->addWidget(hint);
    m_values = new FTPCamValuesRow(actions);
    m_idleBox->addWidget(m_values);
    UIScale::shared().watch(m_idle, [this, top, texts, hintRow](double s) {
        m_idleBox->setSpacing(int(18 * s));
        top->setSpacing(int(18 * s));
        texts->setSpacing(int(3 * s));
        hintRow->setSpacing(int(12 * s));
        hintRow->setContentsMargins(int(16 * s), int(12 * s), int(16 * s), int(12 * s));
    });
    return m_idle;
}

// Builds the block of four tiles. The tile index (address, port, user, password) is fixed here and
// show() fills the tiles by the same index, while the number printed on each is one higher.
QWidget* FTPWaitStage::makeForm(const FTPPageActions& actions)
{
    m_main = new QWidget;
    m_mainBox = new QVBoxLayout(m_main);
    m_mainBox->setSpacing(0);
    m_pill = new OvPill(OvPill::Size::large, OvPill::Mark::ring);
    m_title = (new TextLabel(30, QFont::Bold, QStringLiteral("กรอก 4 ค่านี้ในกล้อง")))->wrap();
    m_title->setAlignment(Qt::AlignHCenter);
    auto* lead = (new TextLabel(16, QFont::Normal,
                                QStringLiteral("ในกล้อง: เมนูเครือข่าย (Network) → เชื่อมต่อกับเซิร์ฟเวอร์ FTP (Connect to FTP server)")))
                     ->secondary()
                     ->wrap();
    lead->setAlignment(Qt::AlignHCenter);
    m_grid = new QGridLayout;
    m_tiles[0] = new FTPValueTile(1, QStringLiteral("ที่อยู่"), QStringLiteral("Address"));
    m_tiles[1] = new FTPValueTile(2, QStringLiteral("พอร์ต"), QStringLiteral("Port"));
    m_tiles[2] = new FTPValueTile(3, QStringLiteral("ผู้ใช้"), QStringLiteral("User ID"));
    m_tiles[3] = new FTPValueTile(4, QStringLiteral("รหัส"), QStringLiteral("Password"));
    // Only the password tile gets an eye handler. It asks the page to toggle, and the tile changes
    // when the next snapshot comes through show().
    m_tiles[3]->onEye = [toggle = actions.togglePassword] { toggle(); };
    m_extras = new FTPLink(QStringLiteral("อีก 3 อย่างที่ต้องเปิดในกล้อง"));
    m_extrasPop = new PopPanel(m_extras, new FTPCameraExtras(actions));
    connect(m_extras, &QAbstractButton::clicked, m_extrasPop, &PopPanel::toggle);

    // Empty widgets serve as gaps because the distances differ from one another and must follow
    // the text size; the box's own spacing is 0 so that nothing is added to them.
    auto* gap1 = new QWidget, *gap2 = new QWidget, *gap3 = new QWidget, *gap4 = new QWidget;
    m_mainBox->addWidget(m_pill, 0, Qt::AlignHCenter);
    m_mainBox->addWidget(gap1);
    m_mainBox->addWidget(m_title);
    m_mainBox->addWidget(gap2);
    m_mainBox->addWidget(lead);
    m_mainBox->addWidget(gap3);
    m_mainBox->addLayout(m_grid);
    // The tiles must exist by now. m_cols starts at 0, so this first call gets past the early
    // return and fills the grid.
    placeTiles(4);
    m_mainBox->addWidget(gap4);
    m_mainBox->addWidget(m_extras, 0, Qt::AlignHCenter);
    // The gap pointers are locals and have to be captured by value; references would dangle once
    // this method returns.
    UIScale::shared().watch(m_main, [=](double s) {
        gap1->setFixedHeight(int(18 * s));
        gap2->setFixedHeight(int(6 * s));
        gap3->setFixedHeight(int(30 * s));
        gap4->setFixedHeight(int(18 * s));
    });
    return m_main;
}

// Moves the same four tiles between one row of four and two rows of two, and does nothing if the
// column count is unchanged.
void FTPWaitStage::placeTiles(int cols)
{
    if (cols == m_cols)
        return;
    m_cols = cols;
    // Taking a tile out of the layout does not delete it or change its parent, so it can be added
    // again at its new cell.
    for (FTPValueTile* t : m_tiles)
        m_grid->removeWidget(t);
    // With two columns, tile 2 goes to row 1, column 0 and tile 3 to row 1, column 1; with four,
    // all stay in row 0.
    for (int i = 0; i < 4; ++i)
        m_grid->addWidget(m_tiles[i], cols == 4 ? 0 : i / 2, cols == 4 ? i : i % 2);
    // Columns no longer in use must get stretch 0. Otherwise columns 2 and 3 would still claim
    // half the width after a change from four to two.
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnStretch(c, c < cols ? 1 : 0);
    const int gap = int((cols == 4 ? 14 : 12) * m_scale);
    m_grid->setHorizontalSpacing(gap);
    m_grid->setVerticalSpacing(gap);
}

// Call it with each new snapshot and also when the content width or the narrow state changes,
// since margins, title sizes and the column count are computed only here.
void FTPWaitStage::show(const FTPPageSnapshot& s, double cw, bool narrow)
{
    const double sc = m_scale;
    const double padH = (narrow ? 28 : 48) * sc;
    // Busy is tested first and wins if the snapshot is also idle.
    m_form = s.busyBlock() ? Form::busy : (s.idle() ? Form::idle : Form::values);
    m_busy->setVisible(m_form == Form::busy);
    m_idle->setVisible(m_form == Form::idle);
    m_main->setVisible(m_form == Form::values);
    m_help->setVisible(m_form != Form::busy);
    // The tooltip sits on the whole stage, so it has to be cleared when the busy form ends.
    setToolTip(m_form == Form::busy ? s.portMessage : QString());

    if (m_form == Form::busy) {
        const int pad = int((narrow ? 28 : 40) * sc);
        m_busyBox->setContentsMargins(pad, int(28 * sc), pad, int(28 * sc));
        // The button is moved only when the narrow state differs from the last busy display. A
        // change that happens in another form is caught up here the next time the busy form is
        // shown.
        if (narrow != m_busyStacked) {
            m_busyStacked = narrow;
            if (narrow) {
                m_busyRow->removeWidget(m_busyFix);
                m_busyBelow->addWidget(m_busyFix, 0, Qt::AlignLeft);
                m_busyBelow->addStretch(1);
            } else {
                // takeAt() hands over ownership of each layout item, so the items must be deleted
                // here. The loop also removes the stretch, which would otherwise pile up with
                // every switch to narrow.
                while (QLayoutItem* item = m_busyBelow->takeAt(0))
                    delete item; // the button itself stays
                m_busyRow->addWidget(m_busyFix, 0, Qt::AlignVCenter);
            }
        }
        return;
    }
    m_help->show(s, padH);
    if (m_form == Form::idle) {
        m_idleBox->setContentsMargins(int(padH), int((narrow ? 26 : 32) * sc), int(padH), int(24 * sc));
        m_idleTitle->setPoints(narrow ? 24 : 26);
        m_facts->setTextIfChanged(FTPPageTexts::idleFacts(s));
        m_values->show(s);
        return;
    }

    m_mainBox->setContentsMargins(int(padH), int((narrow ? 34 : 44) * sc), int(padH), int(28 * sc));
    m_title->setPoints(narrow ? 28 : 30);
    const FTPPalette ftp = FTPPalette::of(this);
    // A busy port takes precedence over a failed login when both are set.
    if (s.portBusy)
        m_pillText = QStringLiteral("ยังรับรูปไม่ได้");
    else if (s.loginProblem)
        m_pillText = QStringLiteral("กล้องมาถึงแล้ว · ล็อกอินไม่ผ่าน");
    else
        m_pillText = QStringLiteral("พร้อมรับแล้ว · รอกล้องต่อเข้ามา");
    const bool trouble = s.portBusy || s.loginProblem;
    // A receiver that waits shows a ring; a problem a plain dot.
    m_pill->setMark(trouble ? OvPill::Mark::dot : OvPill::Mark::ring);
    if (trouble)
        m_pill->set(m_pillText, Palette::orange());
    else
        m_pill->set(m_pillText, ftp.link, Palette::of(this).accent);
    placeTiles(columnsFor(cw, narrow, sc));

    // The address is passed twice: once as display text, which may be the notice instead, and once
    // as an optional that stays empty when there is no address.
    m_tiles[0]->set(s.macIP.value_or(QStringLiteral("ยังไม่ต่อ Wi-Fi")), s.macIP.has_value(), false,
                    FTPPageTexts::addressHint(s), s.macIP, std::nullopt,
                    s.subnetPrefix ? QStringList{*s.subnetPrefix + QLatin1Char('x')} : QStringList());
    m_tiles[1]->set(s.mainPort(), true, false, FTPPageTexts::portHint(s),
                    s.ports.isEmpty() ? std::nullopt : std::optional(s.mainPort()), std::nullopt, s.otherPorts());
    m_tiles[2]->set(s.username, true, false, QStringLiteral("เลือก “ป้อนชื่อผู้ใช้ (Enter user ID)” ไม่ใช่ Anonymous"),
                    s.username);
    // As with the address, display and real value are separate: shownPassword() is what the tile
    // shows, while s.password is passed whether or not it is visible.
    m_tiles[3]->set(s.shownPassword(), true, !s.showPassword, FTPPageTexts::passwordHint(s), s.password,
                    s.showPassword);
}

// Reads the label itself, so the result dates from the last show() that ended in the idle form.
QString FTPWaitStage::idleFacts() const
{
    return m_facts->text();
}
