#include "LayoutCheck.h"
#include "PageGallery.h"

#include "ui/kit/OvButton.h"
#include "ui/kit/PathCopyRow.h"
#include "ui/kit/LogLine.h"
#include "ui/kit/LogList.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/UISwitch.h"
#include "ui/window/FolderActions.h"
#include "ui/window/MainWindow.h"
#include "ui/window/SettingsPage.h"
#include "ui/window/SideFooter.h"
#include "ui/window/Sidebar.h"
#include "ui/window/SyncPage.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpinBox>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// The texts a reader sees, in layout order.
QStringList shownTexts(QWidget* root)
{
    QStringList out;
    for (auto* label : root->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            out.append(label->text());
    }
    return out;
}

TEST(SyncPageShow, FiguresFollowTheSnapshot)
{
    SyncPage page;
    SyncPageSnapshot s = SyncPageSnapshot::demo(QStringLiteral("failing"));
    page.show(s);
    QStringList texts = shownTexts(&page);
    EXPECT_TRUE(texts.contains(QStringLiteral("148")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ต่อเว็บไม่ได้ — ตรวจ Wi‑Fi แล้วลองใหม่")));
    // offline is only a warning: its error text shows under the web line.
    EXPECT_TRUE(texts.contains(s.web.lastError));

    s.web.state = UploaderState::running;
    s.busy = false;
    s.running = false;
    page.show(s);
    texts = shownTexts(&page);
    EXPECT_FALSE(texts.contains(s.web.lastError));
    EXPECT_TRUE(texts.contains(QStringLiteral("หยุดอยู่ — ไฟล์ใหม่จะรอในคิว")));
    EXPECT_TRUE(texts.contains(QStringLiteral("หยุด")));

    s.activity.clear();
    page.show(s);
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("ยังไม่มีการส่งในบันทึก")));
}

// The note under the folder list follows the build: the plug-in's folder
// where one is carried, where the photos come from where none is.
TEST(SyncPageShow, FolderNoteFollowsTheBuild)
{
    SyncPage page;
    SyncPageSnapshot s = SyncPageSnapshot::demo(QStringLiteral("live"));
    for (const bool carried : {false, true, false}) {
        s.pluginCarried = carried;
        page.show(s);
        const QStringList texts = shownTexts(&page);
        EXPECT_TRUE(texts.contains(FolderActions::listNote(carried))) << carried;
        EXPECT_FALSE(texts.contains(FolderActions::listNote(!carried))) << carried;
    }
}

TEST(SyncPageShow, UpdatesTheSameWidgetsInsteadOfRebuilding)
{
    SyncPage page;
    page.show(SyncPageSnapshot::demo(QStringLiteral("live")));
    const QList<QWidget*> before = page.findChildren<QWidget*>();
    page.show(SyncPageSnapshot::demo(QStringLiteral("stopped")));
    page.show(SyncPageSnapshot::demo(QStringLiteral("live")));
    EXPECT_EQ(page.findChildren<QWidget*>(), before);
}

TEST(SyncPageShow, ControlsActThroughTheActionsOnly)
{
    std::vector<QString> calls;
    SyncPageActions actions;
    actions.syncNow = [&] { calls.push_back(QStringLiteral("syncNow")); };
    actions.setRunning = [&](bool on) { calls.push_back(on ? QStringLiteral("start") : QStringLiteral("stop")); };
    actions.setInterval = [&](int v) { calls.push_back(QStringLiteral("interval %1").arg(v)); };
    actions.setTransfers = [&](int v) { calls.push_back(QStringLiteral("transfers %1").arg(v)); };
    SyncPage page(actions);
    SyncPageSnapshot s = SyncPageSnapshot::demo(QStringLiteral("stopped"));
    page.show(s);
    EXPECT_TRUE(calls.empty()); // showing a snapshot acts on nothing

    auto buttons = page.findChildren<OvButton*>();
    auto syncNow = std::find_if(buttons.begin(), buttons.end(),
                                [](OvButton* b) { return b->text() == QStringLiteral("ส่งทั้งหมดตอนนี้"); });
    ASSERT_NE(syncNow, buttons.end());
    (*syncNow)->click();
    page.findChildren<UISwitch*>().first()->click();
    auto* interval = page.findChildren<QSpinBox*>().first();
    interval->setValue(61);
    auto* transfers = page.findChildren<QComboBox*>().first();
    emit transfers->activated(2);
    EXPECT_EQ(calls, (std::vector<QString>{"syncNow", "start", "interval 60", "transfers 8"}));

    s.busy = true;
    page.show(s);
    EXPECT_FALSE((*syncNow)->isEnabled());
    EXPECT_EQ((*syncNow)->text(), QStringLiteral("กำลังส่ง…"));
}

// New lines come in at the top and the oldest fall off the end; the page
// shows the log in order whatever the shift.
TEST(SyncPageShow, LogLinesKeepTheirOrderAsNewOnesArrive)
{
    SyncPage page;
    SyncPageSnapshot s;
    auto line = [](int n) { return QStringLiteral("10:00:%1  ⬆ photo %2").arg(n % 60, 2, 10, QLatin1Char('0')).arg(n); };
    page.resize(900, 700);
    page.QWidget::show();
    // The log's texts from top to bottom as laid out.
    auto texts = [&] {
        QApplication::processEvents();
        auto* list = page.findChild<LogList*>();
        QList<std::pair<int, QString>> rows;
        for (int r = 0; r < list->model()->rowCount(); ++r) {
            const QModelIndex index = list->model()->index(r, 0);
            rows.append({list->visualRect(index).y(), LogLine::parse(index.data().toString()).text});
        }
        std::sort(rows.begin(), rows.end());
        QStringList out;
        for (const auto& row : rows)
            out.append(row.second);
        return out;
    };
    s.log = {line(3), line(2), line(1)};
    page.show(s);
    EXPECT_EQ(texts(), (QStringList{"photo 3", "photo 2", "photo 1"}));
    s.log = {line(5), line(4), line(3), line(2)}; // two new, one dropped
    page.show(s);
    EXPECT_EQ(texts(), (QStringList{"photo 5", "photo 4", "photo 3", "photo 2"}));
    s.log = {line(9)}; // nothing in common
    page.show(s);
    EXPECT_EQ(texts(), QStringList{"photo 9"});
    s.log = {line(10), line(9)};
    page.show(s);
    EXPECT_EQ(texts(), (QStringList{"photo 10", "photo 9"}));
}

TEST(SyncPageShow, StoredTransfersOutsideTheOptionsChoosesNone)
{
    SyncPage page;
    SyncPageSnapshot s;
    s.transfers = 6;
    page.show(s);
    EXPECT_EQ(page.findChildren<QComboBox*>().first()->currentIndex(), -1);
}

TEST(SideFooterShow, SetupHidesEverythingElse)
{
    struct Case {
        SideFooter::State state;
        QStringList texts;
    };
    const std::vector<Case> cases{
        {{true, true, 3, QStringLiteral("1 GB")}, {QStringLiteral("ยังไม่ได้ตั้งค่า"), QStringLiteral("ส่งผ่านเว็บ")}},
        {{false, false, 0, QString()}, {QStringLiteral("ตัวส่งหยุดอยู่"), QStringLiteral("พื้นที่สตูดิโอ: กำลังตรวจ…")}},
        {{false, true, 1, QStringLiteral("1 GB")},
         {QStringLiteral("กำลังส่งอัตโนมัติ"), QStringLiteral("1 จุดต้องแก้"), QStringLiteral("พื้นที่สตูดิโอ 1 GB")}},
    };
    for (const auto& c : cases) {
        SideFooter footer;
        footer.show(c.state);
        EXPECT_EQ(shownTexts(&footer), c.texts);
    }
}

TEST(SettingsPageShow, HidesWhatIsNotOffered)
{
    SettingsPage page; // no actions bound
    SettingsPageSnapshot s = SettingsPageSnapshot::demo(QStringLiteral("fresh"));
    s.loginItem = std::nullopt;
    page.show(s);
    const QStringList texts = shownTexts(&page);
    EXPECT_FALSE(texts.contains(QStringLiteral("เปิดแอพเองเมื่อเปิดเครื่อง")));
    EXPECT_TRUE(texts.contains(QStringLiteral("ยังไม่ได้ติดตั้ง")));
    EXPECT_TRUE(texts.contains(QStringLiteral("— (ยังไม่เห็นใน log)")));
    EXPECT_TRUE(texts.contains(QStringLiteral("กำลังตรวจ…")));
    for (auto* button : page.findChildren<OvButton*>())
        EXPECT_FALSE(button->isVisibleTo(&page) && button->text() == QStringLiteral("ออกจากระบบ / เปลี่ยนรหัส"));
}

OvButton* buttonLabelled(QWidget* root, const QString& text)
{
    for (auto* button : root->findChildren<OvButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The plug-in's reinstall button with its tooltip, and the last install's
// result beside it.
TEST(SettingsPageShow, ReinstallButtonAndItsResult)
{
    int pressed = 0;
    SettingsPageActions actions;
    actions.reinstallPlugin = [&pressed] { ++pressed; };
    SettingsPage page(actions);
    SettingsPageSnapshot s = SettingsPageSnapshot::demo(QStringLiteral("fresh"));
    page.show(s);
    OvButton* reinstall = buttonLabelled(&page, QStringLiteral("ติดตั้งปลั๊กอินใหม่"));
    ASSERT_NE(reinstall, nullptr);
    EXPECT_TRUE(reinstall->isVisibleTo(&page));
    EXPECT_EQ(reinstall->toolTip(), s.reinstallTip());
    reinstall->click();
    EXPECT_EQ(pressed, 1);
    const QStringList before = shownTexts(&page);
    // Without a result line the button keeps to the left, under the path.
    page.resize(900, 2200);
    page.QWidget::show();
    QCoreApplication::processEvents();
    auto* modules = page.findChild<PathCopyRow*>();
    ASSERT_NE(modules, nullptr);
    EXPECT_EQ(reinstall->mapTo(&page, QPoint()).x(), modules->mapTo(&page, QPoint()).x());

    s.pluginInstall = PluginInstallResult::notBundled();
    page.show(s);
    const QString line = SettingsPageSnapshot::installLine(s.pluginInstall)->text;
    EXPECT_TRUE(shownTexts(&page).contains(line));
    EXPECT_FALSE(before.contains(line));
    s.pluginBundled = QStringLiteral("2.4.1");
    s.pluginInstall = PluginInstallResult::upToDate(QStringLiteral("2.4.1"));
    page.show(s);
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("เป็นเวอร์ชันล่าสุดแล้ว (2.4.1)")));
    EXPECT_FALSE(shownTexts(&page).contains(line));
    EXPECT_EQ(reinstall->toolTip(), s.reinstallTip());
}

// Every text a reader can meet on a page: labels, button texts and tooltips
// of the visible widgets.
QStringList everyVisibleText(QWidget* root)
{
    QStringList out;
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(root))
            continue;
        if (auto* label = qobject_cast<TextLabel*>(widget))
            out.append(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            out.append(button->text());
        else if (auto* plain = qobject_cast<QLabel*>(widget))
            out.append(plain->text());
        out.append(widget->toolTip());
    }
    out.removeAll(QString());
    return out;
}

// A build without the plug-in shows only what it does: its button makes the
// photo folders, and no caption, alert, button or tooltip names a plug-in;
// a build with one keeps the plug-in section and its texts.
TEST(SettingsPageShow, WithoutThePluginNothingNamesIt)
{
    SettingsPageActions actions;
    int pressed = 0;
    actions.logout = [] {};
    actions.sendReport = [] {};
    actions.reinstallPlugin = [&pressed] { ++pressed; };
    actions.openAdmin = [] {};
    actions.setLoginItem = [](bool) {};
    actions.setAlertSound = [](bool) {};
    SettingsPage page(actions);
    const auto plugin = [&page] {
        QStringList named;
        for (const QString& text : everyVisibleText(&page))
            if (text.contains(QStringLiteral("ปลั๊กอิน")) || text.contains(QStringLiteral("Lightroom"), Qt::CaseInsensitive))
                named.append(text);
        return named;
    };

    SettingsPageSnapshot studio = SettingsPageSnapshot::demo(QStringLiteral("studio"));
    const std::vector<std::pair<const char*, SettingsPageSnapshot>> cases{
        {"no-plugin demo", SettingsPageSnapshot::demo(QStringLiteral("no-plugin"))},
        {"a studio, nothing pressed", [&] { auto s = studio; s.pluginCarried = false; s.pluginInstall.reset(); return s; }()},
        {"folders made", [&] { auto s = studio; s.pluginCarried = false; s.pluginInstall = PluginInstallResult::installed("2.4.1"); return s; }()},
        {"folders failed", [&] {
             auto s = studio;
             s.pluginCarried = false;
             s.pluginInstall = PluginInstallResult::failed(QStringLiteral("สร้างโฟลเดอร์ /x ไม่ได้"));
             return s;
         }()},
    };
    for (const auto& [name, s] : cases) {
        SCOPED_TRACE(name);
        page.show(s);
        EXPECT_EQ(plugin().join(QStringLiteral(" | ")).toStdString(), "");
        OvButton* make = buttonLabelled(&page, QStringLiteral("สร้างโฟลเดอร์รูป"));
        ASSERT_NE(make, nullptr);
        EXPECT_TRUE(make->isVisibleTo(&page));
        EXPECT_EQ(make->toolTip(), QStringLiteral("สร้างโฟลเดอร์รูป FTP_IN, Tether_IN และ Vorbel_OUT ที่ยังไม่มีให้ใหม่"));
        const std::optional<SettingsPageSnapshot::Line> line = SettingsPageSnapshot::foldersLine(s.pluginInstall);
        if (line) {
            EXPECT_TRUE(shownTexts(&page).contains(line->text));
        }
        EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("เครื่องรีสตาร์ทเองตอนกลางคืน (อัปเดตระบบ) แอพก็ยังส่งรูปในวันงาน · "
                                                              "ไม่มีแอพ = รูปไม่ขึ้นเว็บ")));
    }
    EXPECT_TRUE(shownTexts(&page).contains(QStringLiteral("สร้างโฟลเดอร์ไม่สำเร็จ: สร้างโฟลเดอร์ /x ไม่ได้")));
    buttonLabelled(&page, QStringLiteral("สร้างโฟลเดอร์รูป"))->click();
    EXPECT_EQ(pressed, 1);

    // A build that carries the plug-in keeps the section and every text of it.
    page.show(studio);
    const QStringList texts = shownTexts(&page);
    for (const QString& kept :
         {QStringLiteral("ปลั๊กอิน Lightroom"), QStringLiteral("ปลั๊กอินส่ง JPEG ไปที่"), QStringLiteral("ที่อยู่ปลั๊กอิน"),
          QStringLiteral("เครื่องรีสตาร์ทเองตอนกลางคืน (อัปเดตระบบ) แอพก็ยังส่งรูปในวันงาน · "
                         "ปลั๊กอิน Lightroom เฝ้าต่อเองอยู่แล้ว แต่ไม่มีแอพ = รูปไม่ขึ้นเว็บ"),
          QStringLiteral("เตือนเมื่อ: ส่งรูปไม่ได้เกิน 5 นาทีทั้งที่มีรูปรอส่ง · ติด Wi‑Fi โรงแรม (ต้องล็อกอิน) · "
                         "สตูดิโอถูกพัก/พื้นที่เต็ม · Lightroom เงียบเกิน 10 นาทีระหว่างงาน · "
                         "ดิสก์ในเครื่องเหลือไม่ถึง 2 GB — เฉพาะตอนเปิด ส่งอัตโนมัติ")})
        EXPECT_TRUE(texts.contains(kept)) << kept.toStdString();
    EXPECT_TRUE(buttonLabelled(&page, QStringLiteral("ติดตั้งปลั๊กอินใหม่"))->isVisibleTo(&page));
    EXPECT_FALSE(buttonLabelled(&page, QStringLiteral("สร้างโฟลเดอร์รูป"))->isVisibleTo(&page));
}

// The switch shows what the system holds: a refused change flips it back and
// the page says why.
TEST(SettingsPageShow, LoginSwitchFollowsTheSystemAndSaysWhyAChangeFailed)
{
    QList<bool> asked;
    SettingsPageActions actions;
    actions.setLoginItem = [&asked](bool on) { asked << on; };
    SettingsPage page(actions);
    SettingsPageSnapshot s = SettingsPageSnapshot::demo(QStringLiteral("fresh"));
    page.show(s);
    auto* toggle = page.findChild<UISwitch*>(QStringLiteral("loginItem"));
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isVisibleTo(&page));
    for (int attempt = 0; attempt < 2; ++attempt) {
        toggle->click();
        EXPECT_FALSE(toggle->isChecked());
        s.loginItemError = SettingsPageSnapshot::demo(QStringLiteral("login-failed")).loginItemError;
        page.show(s); // the same refusal twice: the same snapshot
        EXPECT_FALSE(toggle->isChecked());
        EXPECT_TRUE(shownTexts(&page).contains(s.loginItemError));
    }
    EXPECT_EQ(asked, (QList<bool>{true, true}));
    s.loginItem = true;
    s.loginItemError.clear();
    page.show(s);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_FALSE(shownTexts(&page).join('\n').contains(QStringLiteral("ไม่ได้ (Permission")));
}

TEST(MainWindowRouter, PickingATabAsksAndShowsWhatIsToldOnly)
{
    MainWindow window(QStringLiteral("1.0"));
    auto* sync = new SyncPage;
    window.setPage(Tab::sync, sync);
    std::vector<Tab> picked;
    window.onPick = [&](Tab tab) { picked.push_back(tab); };
    window.sidebar()->row(Tab::sync)->click();
    EXPECT_EQ(picked, std::vector<Tab>{Tab::sync});
    EXPECT_NE(window.currentPage(), sync);
    window.showTab(Tab::sync);
    EXPECT_EQ(window.currentPage(), sync);
    for (const Tab tab : Tabs::visible()) {
        window.showTab(tab);
        EXPECT_NE(window.currentPage(), nullptr);
        EXPECT_TRUE(window.sidebar()->row(tab)->isChecked());
    }
}

TEST(MainWindowRouter, GateHoldsEveryTabItNamesUntilItOpens)
{
    MainWindow window(QStringLiteral("1.0"));
    auto* sync = new SyncPage;
    window.setPage(Tab::sync, sync);
    auto* gate = new QWidget;
    bool held = true;
    window.setGate(gate, [&held](Tab tab) { return held && tab != Tab::manual; });
    for (const Tab tab : Tabs::visible()) {
        window.showTab(tab);
        EXPECT_EQ(window.currentPage() == gate, tab != Tab::manual) << rawValue(tab).toStdString();
        EXPECT_TRUE(window.sidebar()->row(tab)->isChecked());
    }
    window.showTab(Tab::sync);
    held = false;
    window.regate();
    EXPECT_EQ(window.currentPage(), sync);
    held = true;
    window.regate();
    EXPECT_EQ(window.currentPage(), gate);
}

// Every page picture at the largest and the default text size, light and
// dark, in the narrowest window and (the "-w<width>" cases) at the page's
// wide widths: no text cut that is not meant to be, no typed value cut at
// all, no overlapping neighbours, Thai in a Thai font. One case per picture,
// so that each stays short on a loaded machine and they run side by side.
class PageLayoutOfShot : public ::testing::TestWithParam<std::string> {};

// "<tab>-<state>[-w<width>]": a picture's file name without its look and size.
std::string shotName(const PageGallery::Shot& shot)
{
    QString name = shot.tab + QLatin1Char('-') + shot.state;
    if (shot.width > 0)
        name += QStringLiteral("-w%1").arg(shot.width);
    return name.toStdString();
}

// The picture's name as a test's name allows it.
std::string caseName(std::string name)
{
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

std::vector<std::string> shotNames()
{
    std::vector<std::string> names;
    for (const auto& shot : PageGallery::shots())
        names.push_back(shotName(shot));
    return names;
}

TEST_P(PageLayoutOfShot, LargestTextSizeKeepsThePageReadable)
{
    const auto shots = PageGallery::shots();
    const auto shot = std::find_if(shots.begin(), shots.end(),
                                   [](const PageGallery::Shot& s) { return shotName(s) == GetParam(); });
    ASSERT_NE(shot, shots.end());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const bool dark : {false, true}) {
        QApplication::setPalette(PageGallery::palette(dark));
        for (const double size : {UIScale::maximum, 1.0}) {
            UIScale::shared().setFactor(size);
            const auto window = PageGallery::window(*shot);
            EXPECT_EQ(LayoutCheck::all(window.get()), QStringList())
                << PageGallery::fileName(*shot, dark, size).toStdString();
        }
    }
    UIScale::shared().setFactor(1.0);
}

INSTANTIATE_TEST_SUITE_P(Shots, PageLayoutOfShot, ::testing::ValuesIn(shotNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return caseName(info.param); });

// Each picture is its own case, found again by its name.
TEST(PageLayout, EveryPictureHasACaseOfItsOwn)
{
    std::vector<std::string> names;
    for (const std::string& name : shotNames())
        names.push_back(caseName(name));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(names.size(), size_t(PageGallery::shots().size()));
}

// The checks themselves find what they are for.
TEST(PageLayout, ChecksCatchCutTextAndOverlaps)
{
    QWidget box;
    auto* label = new TextLabel(UIText::body, QStringLiteral("ข้อความยาวมากที่ไม่พอดีกับช่อง"), &box);
    label->setGeometry(0, 0, 20, 10);
    auto* other = new TextLabel(UIText::body, QStringLiteral("x"), &box);
    other->setGeometry(5, 5, 40, 30);
    box.show();
    EXPECT_EQ(LayoutCheck::cutText(&box).size(), 1);
    EXPECT_TRUE(LayoutCheck::overlaps(&box).isEmpty()); // not managed by a layout

    QWidget managed;
    auto* row = new QHBoxLayout(&managed);
    auto* a = new TextLabel(UIText::body, QStringLiteral("a"));
    auto* b = new TextLabel(UIText::body, QStringLiteral("b"));
    row->addWidget(a);
    row->addWidget(b);
    managed.resize(200, 40);
    managed.show();
    a->setGeometry(0, 0, 100, 40);
    b->setGeometry(50, 0, 100, 40);
    EXPECT_EQ(LayoutCheck::overlaps(&managed).size(), 1);

    // A line cut short on purpose is still cut when it is lower than it asks:
    // the underscore of a path lies in its bottom row.
    QWidget paths;
    const auto path = [&paths] {
        return (new TextLabel(15, QFont::Medium, QStringLiteral("/root/Pictures/FTP_IN"), &paths))
            ->design(KitFont::Design::mono)
            ->elide(Qt::ElideMiddle);
    };
    TextLabel* low = path();
    low->setGeometry(0, 0, 80, low->sizeHint().height() - 1);
    TextLabel* narrow = path();
    narrow->setGeometry(0, 40, 80, narrow->sizeHint().height());
    paths.show();
    const QStringList cut = LayoutCheck::cutText(&paths);
    ASSERT_EQ(cut.size(), 1) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(cut[0].contains(QStringLiteral(" at 0,0 ")));
}

// The sidebar's FTP line stays on one line: the receiver's bold title with
// its state in grey, or a camera state alone.
TEST(Sidebar, FTPLineIsOneLineWithItsTitle)
{
    const struct {
        QString text, title, rest;
    } cases[] = {
        {QStringLiteral("ปิดอยู่"), QStringLiteral("รับรูป FTP"), QStringLiteral("· ปิดอยู่")},
        {QStringLiteral("รอกล้อง"), QStringLiteral("รับรูป FTP"), QStringLiteral("· รอกล้อง")},
        {QStringLiteral("กล้องเงียบ · 12 รูป"), QStringLiteral("กล้องเงียบ · 12 รูป"), QString()},
    };
    for (const double size : {1.0, UIScale::maximum}) {
        UIScale::shared().setFactor(size);
        for (const auto& c : cases) {
            Sidebar bar(QStringLiteral("1.0"));
            Sidebar::State state;
            state.ftpText = c.text;
            bar.show(state);
            bar.resize(bar.minimumWidth(), 700);
            bar.QWidget::show();
            EXPECT_EQ(bar.ftpTitle()->text(), c.title);
            EXPECT_GE(bar.ftpTitle()->font().weight(), QFont::DemiBold);
            EXPECT_EQ(bar.ftpState()->isVisibleTo(&bar), !c.rest.isEmpty());
            if (!c.rest.isEmpty()) {
                EXPECT_EQ(bar.ftpState()->text(), c.rest);
                EXPECT_EQ(bar.ftpState()->foregroundRole(), QPalette::PlaceholderText);
                EXPECT_EQ(bar.ftpState()->geometry().center().y(), bar.ftpTitle()->geometry().center().y());
            }
            // One line, as high as its Thai (fallback) font's line asks.
            EXPECT_LT(bar.ftpTitle()->height(), 2 * QFontMetrics(bar.ftpTitle()->font()).lineSpacing()) << "one line";
        }
    }
    UIScale::shared().setFactor(1.0);
}

// Beside each picture the sidebar says what its page's state says, as the
// application's does: the FTP receiver's line, the photos waiting to be sent,
// the sending state and whether set-up is done.
TEST(PageLayout, PicturedSidebarFollowsItsPage)
{
    const struct {
        const char* tab;
        const char* state;
        const char* ftp;
        int pending;
        bool running, setup;
    } cases[] = {
        {"ftp", "off", "ปิดอยู่", 0, true, false},
        {"ftp", "opening", "กำลังเปิด…", 0, true, false},
        {"ftp", "waiting", "รอกล้อง", 0, true, false},
        {"ftp", "busy", "เปิดพอร์ตไม่ได้", 0, true, false},
        {"ftp", "loginFail", "ล็อกอินไม่ผ่าน", 0, true, false},
        {"ftp", "live", "กล้องต่ออยู่ · 9 รูป", 0, true, false},
        {"ftp", "multi", "กล้องต่ออยู่ 2 ตัว · 14 รูป", 0, true, false},
        {"overview", "cameras", "กล้องต่ออยู่ 2 ตัว · 14 รูป", 0, true, false},
        {"overview", "ready", "ปิดอยู่", 0, true, false},
        {"overview", "paused", "ปิดอยู่", 12, true, false},
        {"manual", "ftpcam", "รอกล้อง", 0, true, false},
        {"manual", "ftpcam-off", "ปิดอยู่", 0, true, false},
        {"sync", "failing", "ปิดอยู่", 148, true, false},
        {"sync", "stopped", "ปิดอยู่", 12, false, false},
        {"sync", "empty", "ปิดอยู่", 0, false, false},
        {"onboarding", "agreement", "ปิดอยู่", 0, true, true},
    };
    for (const auto& c : cases) {
        const auto window = PageGallery::window({QString::fromUtf8(c.tab), QString::fromUtf8(c.state)});
        const Sidebar::State& side = window->sidebar()->shown();
        const std::string shot = std::string(c.tab) + "-" + c.state;
        EXPECT_EQ(side.ftpText, QString::fromUtf8(c.ftp)) << shot;
        EXPECT_EQ(side.pending, c.pending) << shot;
        EXPECT_EQ(side.footer.running, c.running) << shot;
        EXPECT_EQ(side.footer.setup, c.setup) << shot;
    }
}

// The sidebar's header carries the application's own icon, as the window
// and the upgrade notice do, at 28 points × the text size.
TEST(Sidebar, HeaderShowsTheApplicationIcon)
{
    QImage mark(64, 64, QImage::Format_ARGB32);
    mark.fill(QColor(200, 30, 90));
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(mark)));
    for (const double size : {UIScale::minimum, 1.0, UIScale::maximum}) {
        UIScale::shared().setFactor(size);
        Sidebar bar(QStringLiteral("1.0"));
        const int side = qRound(28 * size);
        const QImage want = QApplication::windowIcon().pixmap(side, side).toImage();
        int shown = 0;
        for (const QLabel* label : bar.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull() && label->pixmap().toImage() == want && label->size() == QSize(side, side))
                ++shown;
        }
        EXPECT_EQ(shown, 1) << size;
    }
    UIScale::shared().setFactor(1.0);
    QApplication::setWindowIcon(before);
}

// A typed value counts as cut when it is elided, and also when it only
// shrinks: at its smallest it must still show whole.
TEST(PageLayout, ChecksCatchACutTypedValue)
{
    QWidget box;
    auto* elided = (new TextLabel(30, QFont::DemiBold, QStringLiteral("192.168.100.200"), &box))->elide(Qt::ElideRight);
    elided->typed();
    elided->setGeometry(0, 0, 60, 40);
    auto* shrunk = (new TextLabel(30, QFont::DemiBold, QStringLiteral("192.168.100.200"), &box))->shrink(0.55)->typed();
    shrunk->setGeometry(0, 50, 60, 40); // too narrow even at 55 %, too low for a second line
    auto* fits = (new TextLabel(30, QFont::DemiBold, QStringLiteral("192.168.1.40"), &box))->shrink(0.55)->typed();
    fits->setGeometry(0, 100, fits->sizeHint().width() * 6 / 10, 40); // fits once shrunk
    box.show();
    const QStringList problems = LayoutCheck::cutText(&box);
    ASSERT_EQ(problems.size(), 2) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("cut typed value")));
    EXPECT_TRUE(problems[1].startsWith(QStringLiteral("cut typed value")));
    EXPECT_LT(fits->shownScale(), 0.65);
    EXPECT_GE(fits->shownScale(), 0.55);
}

} // namespace
