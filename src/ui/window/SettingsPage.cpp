/*
 * Builds the page's widgets once, then only changes their text, colour and visibility. The
 * constructor lays the sections out from top to bottom, connects the controls to the callbacks in
 * m_actions and ends by drawing the default snapshot. After that, data comes in through show(),
 * which compares each snapshot with m_shown and copies it into the widgets. User input leaves
 * through the callbacks, and its outcome comes back as a later snapshot. m_shown is also what the
 * login switch falls back to after a click.
 */
#include "ui/window/SettingsPage.h"

#include "core/DeviceIdentity.h"
#include "ui/kit/Dot.h"
#include "ui/kit/HLine.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/PageScroll.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PathCopyRow.h"
#include "ui/kit/Section2.h"
#include "ui/kit/SettingRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeSettings.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/UISwitch.h"
#include "ui/window/SendReportButton.h"
#include "ui/window/StudioStatusCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The row has no parent yet; the layout it is added to takes ownership. Zero margins keep nested
// rows flush with the cells around them.
QHBoxLayout* hbox(int spacing = 8)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

// Column 0 holds the labels at their natural width, while the stretch on column 1 gives the values
// all the spare width.
QGridLayout* grid()
{
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(16);
    g->setVerticalSpacing(12);
    g->setColumnStretch(1, 1);
    return g;
}

// Fills column 0 only; the caller puts the value in column 1 of the same row. Pass just the
// vertical part of the alignment, since AlignLeft is added here.
void gridLabel(QGridLayout* g, int row, const QString& text, Qt::Alignment align = Qt::AlignVCenter)
{
    g->addWidget((new TextLabel(UIText::body, text))->secondary(), row, 0, align | Qt::AlignLeft);
}

} // namespace

// The body must test m_actions, not the parameter, which has been moved from. Optional controls
// are decided here once: an action that is empty now gets no control later. The widget pointers
// without an initialiser in the class must all be set before the closing show() call, which uses
// them.
SettingsPage::SettingsPage(SettingsPageActions actions, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
{
    QVBoxLayout* page = PageScroll::fill(this);
    page->addWidget(new PageHeader(QStringLiteral("ตั้งค่า")));

    auto* size = new Section2(QStringLiteral("ขนาดตัวอักษร"));
    size->body()->addWidget(new TextSizeSettings);
    page->addWidget(size);

    // Studio.
    auto* studio = new Section2(QStringLiteral("สตูดิโอ"));
    studio->body()->setSpacing(12);
    // This hint and the studio card below share the section; show() makes exactly one of them
    // visible, depending on whether the snapshot has a studio.
    m_noStudio = (new TextLabel(UIText::callout,
                                QStringLiteral("ยังไม่ได้ใส่รหัสเชิญ — ใส่ในหน้า ตั้งค่าครั้งแรก (หน้า ภาพรวม)")))
                     ->secondary()
                     ->wrap();
    studio->body()->addWidget(m_noStudio);
    m_studioCard = new StudioStatusCard;
    studio->body()->addWidget(m_studioCard);
    if (m_actions.logout) {
        auto* logout = new OvButton(QStringLiteral("rectangle.portrait.and.arrow.right"),
                                    QStringLiteral("ออกจากระบบ / เปลี่ยนรหัส"), false, true);
        logout->setToolTip(QStringLiteral("ลืมรหัสเชิญในเครื่องนี้ แล้วใส่รหัสใหม่ที่ได้จากแอดมิน"));
        // The lambda reaches the action through the page, and the page is the connection's context
        // object, so the connection ends when the page is destroyed.
        connect(logout, &QAbstractButton::clicked, this, [this] { m_actions.logout(); });
        studio->body()->addWidget(logout, 0, Qt::AlignLeft);
    }
    if (m_actions.sendReport) {
        studio->body()->addWidget(new HLine);
        // m_report stays null when there is no sendReport action, so show() has to test it before
        // use.
        m_report = new SendReportButton([this] { m_actions.sendReport(); });
        studio->body()->addWidget(m_report);
        studio->body()->addWidget(
            (new TextLabel(UIText::caption,
                           QStringLiteral("ส่งบันทึกล่าสุดของเครื่องนี้ให้แอดมินช่วยดูเมื่อส่งรูปไม่ได้ · ไม่มีรหัสหรือรหัสผ่านในรายงาน · "
                                          "มีชื่อโฟลเดอร์งานและชื่อเครื่อง")))
                ->secondary()
                ->wrap());
    }
    page->addWidget(studio);

    // Launch at login.
    auto* login = new Section2(QStringLiteral("เปิดเครื่อง"));
    // Kept so that show() can hide the whole section, heading included, where launch at login is
    // not offered.
    m_loginSection = login;
    auto* loginRow = hbox(12);
    auto* loginTexts = new QVBoxLayout;
    loginTexts->setSpacing(3);
    loginTexts->addWidget(
        (new TextLabel(UIText::body, QStringLiteral("เปิดแอพเองเมื่อเปิดเครื่อง")))->weight(QFont::Medium));
    m_loginNote = (new TextLabel(UIText::caption))->secondary()->wrap();
    loginTexts->addWidget(m_loginNote);
    loginRow->addLayout(loginTexts, 1);
    m_loginItem = new UISwitch;
    m_loginItem->setObjectName(QStringLiteral("loginItem"));
    // Puts the switch back to the last snapshot's value after passing the request on. With false
    // shown, a click to on calls setLoginItem(true) and then returns the switch to off, unless the
    // action has already led to a show() that stored true. The reset has to happen here: if the
    // change fails and the next snapshot equals m_shown, show() returns early and would not
    // correct the switch.
    connect(m_loginItem, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_actions.setLoginItem)
            m_actions.setLoginItem(on);
        // The switch shows what the system holds: the next snapshot says
        // whether the change took.
        m_loginItem->setOn(m_shown.loginItem.value_or(false));
    });
    loginRow->addWidget(m_loginItem, 0, Qt::AlignTop);
    login->body()->addLayout(loginRow);
    m_loginError = (new TextLabel(UIText::caption))->wrap();
    m_loginError->setColor(Palette::red());
    login->body()->addWidget(m_loginError);
    page->addWidget(login);

    // Web.
    auto* web = new Section2(QStringLiteral("เว็บ"));
    auto* webGrid = grid();
    gridLabel(webGrid, 0, QStringLiteral("เว็บแกลเลอรี"));
    auto* urlRow = hbox();
    // Eliding in the middle keeps both the start and the end of a long address readable; show()
    // puts the full address in the tooltip.
    m_webURL = (new TextLabel(UIText::body))->elide(Qt::ElideMiddle)->selectable();
    urlRow->addWidget(m_webURL, 1);
    if (m_actions.openAdmin) {
        auto* open = new OvButton(QString(), QStringLiteral("เปิดในเบราว์เซอร์"), false, true);
        connect(open, &QAbstractButton::clicked, this, [this] { m_actions.openAdmin(); });
        urlRow->addWidget(open);
    }
    webGrid->addLayout(urlRow, 0, 1);
    gridLabel(webGrid, 1, QStringLiteral("พื้นที่สตูดิโอ"));
    auto* storageRow = hbox();
    m_cloudDot = new Dot;
    m_storage = (new TextLabel(UIText::callout))->wrap();
    storageRow->addWidget(m_cloudDot);
    storageRow->addWidget(m_storage, 1);
    webGrid->addLayout(storageRow, 1, 1);
    web->body()->addLayout(webGrid);
    page->addWidget(web);

    // The button that installs the plug-in or makes the photo folders, and
    // the line beside it with the last result.
    const auto installRow = [this](const QString& symbol, const QString& label, OvButton*& button, TextLabel*& line) {
        auto* row = hbox(10);
        // Both calls of this lambda connect to the same reinstallPlugin action. Without that
        // action the button reference keeps its null value, but the line is still created. That is
        // why show() checks the button and uses the line directly.
        if (m_actions.reinstallPlugin) {
            button = new OvButton(symbol, label, false, true);
            connect(button, &QAbstractButton::clicked, this, [this] { m_actions.reinstallPlugin(); });
            row->addWidget(button, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        line = (new TextLabel(UIText::caption))->wrap();
        row->addWidget(line, 1);
        return row;
    };

    // Lightroom plug-in.
    auto* plugin = new Section2(QStringLiteral("ปลั๊กอิน Lightroom"));
    // This section and the photo folders section are both built whatever the build carries,
    // because pluginCarried is known only from the snapshot.
    m_pluginSection = plugin;
    auto* pg = grid();
    gridLabel(pg, 0, QStringLiteral("สถานะ"));
    auto* stateRow = hbox();
    m_pluginDot = new Dot;
    m_pluginText = (new TextLabel(UIText::body))->wrap();
    stateRow->addWidget(m_pluginDot);
    stateRow->addWidget(m_pluginText, 1);
    pg->addLayout(stateRow, 0, 1);
    gridLabel(pg, 1, QStringLiteral("เวอร์ชันที่ติดตั้ง"));
    m_installed = new TextLabel(UIText::body);
    pg->addWidget(m_installed, 1, 1);
    gridLabel(pg, 2, QStringLiteral("Lightroom ใช้อยู่"));
    auto* runRow = hbox();
    m_running = new TextLabel(UIText::body);
    m_restartHint = (new TextLabel(UIText::caption, QStringLiteral("ปิด-เปิด Lightroom 1 ครั้ง ให้ใช้เวอร์ชันใหม่")))->wrap();
    m_restartHint->setColor(Palette::orange());
    runRow->addWidget(m_running);
    runRow->addWidget(m_restartHint, 1);
    pg->addLayout(runRow, 2, 1);
    gridLabel(pg, 3, QStringLiteral("ปลั๊กอินส่ง JPEG ไปที่"));
    m_pluginOut = (new TextLabel(UIText::callout))->elide(Qt::ElideMiddle);
    pg->addWidget(m_pluginOut, 3, 1);
    // Top alignment keeps the label beside the path, as this cell also holds the install row
    // underneath.
    gridLabel(pg, 4, QStringLiteral("ที่อยู่ปลั๊กอิน"), Qt::AlignTop);
    auto* where = new QVBoxLayout;
    where->setSpacing(6);
    m_modules = new PathCopyRow;
    where->addWidget(m_modules);
    where->addLayout(installRow(QStringLiteral("arrow.down.app"), QStringLiteral("ติดตั้งปลั๊กอินใหม่"), m_reinstall,
                                m_installLine));
    pg->addLayout(where, 4, 1);
    plugin->body()->addLayout(pg);
    page->addWidget(plugin);

    // The photo folders, in its place in a build without the plug-in.
    auto* folders = new Section2(QStringLiteral("โฟลเดอร์รูป"));
    m_foldersSection = folders;
    folders->body()->setSpacing(10);
    folders->body()->addWidget(
        (new TextLabel(UIText::callout,
                       QStringLiteral("แอพใช้โฟลเดอร์ FTP_IN, Tether_IN และ Vorbel_OUT ในโฟลเดอร์ Pictures · "
                                      "ถ้าหายไป กด สร้างโฟลเดอร์รูป แอพสร้างที่ยังไม่มีให้ใหม่")))
            ->secondary()
            ->wrap());
    folders->body()->addLayout(
        installRow(QStringLiteral("folder"), QStringLiteral("สร้างโฟลเดอร์รูป"), m_makeFolders, m_foldersLine));
    page->addWidget(folders);

    // Alerts.
    auto* alerts = new Section2(QStringLiteral("เตือนเมื่อระบบสะดุด"));
    m_sound = new UISwitch;
    // Unlike the login handler, this one leaves the switch where the user put it and only passes
    // the value on.
    connect(m_sound, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_actions.setAlertSound)
            m_actions.setAlertSound(on);
    });
    alerts->body()->addWidget(new SettingRow(
        QStringLiteral("เสียงเตือนเมื่อระบบสะดุด"),
        QStringLiteral("ดังซ้ำทุก 1 นาทีจนกว่าจะหาย หรือกด รับทราบ (เงียบ 10 นาที) · ปิดไว้ = แจ้งเตือนเงียบ ๆ ครั้งเดียว"),
        m_sound));
    alerts->body()->addWidget(new HLine);
    m_alertsNote = (new TextLabel(UIText::caption))->secondary()->wrap();
    alerts->body()->addWidget(m_alertsNote);
    page->addWidget(alerts);

    // About.
    auto* about = new Section2(QStringLiteral("เกี่ยวกับ"));
    about->body()->setSpacing(4);
    m_version = new TextLabel(UIText::callout);
    about->body()->addWidget(m_version);
    about->body()->addWidget(
        (new TextLabel(UIText::caption, QStringLiteral("ตัวส่งรูปผ่านเว็บ สำหรับสตูดิโอที่ใช้ระบบ Vorbel")))->secondary());
    m_device = (new TextLabel(UIText::caption))->secondary()->selectable()->wrap();
    about->body()->addWidget(m_device);
    page->addWidget(about);
    // The stretch takes up the spare height, so the sections stay packed at the top of a tall
    // window.
    page->addStretch(1);

    show(m_shown);
}

// Declaring this overload hides QWidget::show() for callers that hold a SettingsPage pointer;
// setVisible(true) still works for them. It sets every field's widget on each pass, including
// hidden ones, so a section that appears later is already up to date.
void SettingsPage::show(const SettingsPageSnapshot& s)
{
    // m_first lets the constructor's call through, where s is m_shown itself and so compares
    // equal. Later calls with an unchanged snapshot stop here.
    if (!m_first && s == m_shown)
        return;
    m_first = false;
    m_shown = s;

    m_noStudio->setVisible(!s.studio);
    m_studioCard->setVisible(s.studio.has_value());
    if (s.studio)
        m_studioCard->show(*s.studio);
    if (m_report) {
        m_report->show(s.report);
        m_report->setPluginCarried(s.pluginCarried);
    }

    m_loginSection->setVisible(s.loginItem.has_value());
    m_loginNote->setTextIfChanged(s.loginNote());
    // An absent value also hides the section above, so the false used here is not seen as a real
    // "off".
    m_loginItem->setOn(s.loginItem.value_or(false));
    m_loginError->setVisible(!s.loginItemError.isEmpty());
    m_loginError->setTextIfChanged(s.loginItemError);

    m_webURL->setTextIfChanged(s.webURL);
    m_webURL->setToolTip(s.webURL);
    m_cloudDot->setState(s.cloud);
    // An empty figure means that no web check has finished, so a "checking" text stands in for it.
    m_storage->setTextIfChanged(s.storageText.isEmpty() ? QStringLiteral("กำลังตรวจ…") : s.storageText);

    // These two conditions are opposites, so one of the two sections is always shown and never
    // both.
    m_pluginSection->setVisible(s.pluginCarried);
    m_foldersSection->setVisible(!s.pluginCarried);
    m_pluginDot->setState(s.plugin);
    m_pluginText->setTextIfChanged(s.pluginText);
    m_installed->setTextIfChanged(s.pluginInstalled.value_or(QStringLiteral("ยังไม่ได้ติดตั้ง")));
    // The explicit std::optional gives both branches a common type; std::nullopt and a bare colour
    // have none. Orange marks a plug-in that is not installed.
    m_installed->setColor(s.pluginInstalled ? std::nullopt : std::optional(Palette::orange()));
    m_running->setTextIfChanged(s.pluginRunning.value_or(QStringLiteral("— (ยังไม่เห็นใน log)")));
    m_restartHint->setVisible(s.pluginRestartNeeded());
    m_pluginOut->setTextIfChanged(s.pluginOut.isEmpty() ? QStringLiteral("— (ยังไม่เคยกด ▶ เริ่ม ในปลั๊กอิน)") : s.pluginOut);
    // A real path is set in the monospaced design and normal colour; the placeholder sentence is
    // plain and secondary.
    m_pluginOut->design(s.pluginOut.isEmpty() ? KitFont::Design::plain : KitFont::Design::mono);
    m_pluginOut->setSecondary(s.pluginOut.isEmpty());
    m_modules->set(s.modulesPath, s.modulesShown);
    // Picks the button of the visible section. It is null when the page was built without a
    // reinstallPlugin action.
    OvButton* button = s.pluginCarried ? m_reinstall : m_makeFolders;
    if (button)
        button->setToolTip(s.reinstallTip());
    TextLabel* resultLine = s.pluginCarried ? m_installLine : m_foldersLine;
    // The same install result is worded in two ways: as a plug-in install, or as the making of
    // photo folders. With no result yet, the line is hidden and its old text does not matter.
    const std::optional<SettingsPageSnapshot::Line> line = s.pluginCarried ? SettingsPageSnapshot::installLine(s.pluginInstall)
                                                                           : SettingsPageSnapshot::foldersLine(s.pluginInstall);
    resultLine->setVisible(line.has_value());
    if (line) {
        resultLine->setTextIfChanged(line->text);
        resultLine->setColor(Palette::of(this).tint(line->tint));
    }

    m_sound->setOn(s.alertSound);
    m_alertsNote->setTextIfChanged(s.alertsNote());
    m_version->setTextIfChanged(QStringLiteral("VORBEL VI VADI ") + s.version);
    // Without a device id the whole line goes, name included.
    m_device->setVisible(!s.deviceId.isEmpty());
    m_device->setTextIfChanged(QStringLiteral("เครื่องนี้: ") + s.deviceName + QStringLiteral(" · เลขเครื่อง ")
                                  + DeviceIdentity::shownId(s.deviceId));
}
