/*
 * Lays out the settings panel once and fills it from page snapshots. Clicks do not change the
 * panel's own idea of the settings: they go out through the page actions, and the rows follow when
 * show() gets the next snapshot. The job name is the exception, as typing is kept as a draft in
 * the page state until it is committed. The local row classes at the top share one click handler
 * and give the sections their common look.
 */
#include "ui/ftppage/FTPAdvanced.h"

#include "cameras/FTPPageState.h"
#include "core/Fmt.h"
#include "ui/ftppage/FTPIconButton.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/ftppage/FTPPhoneBody.h"
#include "ui/kit/PopPanel.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace {

// A section title of the panel.
TextLabel* section(const QString& title, bool first)
{
    auto* label = (new TextLabel(13, QFont::DemiBold, title))->secondary();
    // The first title sits closer to the top edge. int() drops the fraction: at factor 1.3 the 12
    // becomes 15 and the 14 becomes 18.
    UIScale::shared().watch(label, [label, first](double s) {
        label->setContentsMargins(int(18 * s), int((first ? 12 : 14) * s), int(18 * s), int(4 * s));
    });
    return label;
}

// The route's selection dot.
class RadioDot : public QWidget {
public:
    RadioDot()
    {
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(int(20 * s), int(20 * s));
        });
    }
    void setOn(bool on)
    {
        m_on = on;
        update();
    }
    bool on() const { return m_on; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (m_on) {
            p.setPen(Qt::NoPen);
            p.setBrush(look.accent);
            p.drawEllipse(box);
            p.setBrush(Qt::white);
            // The inset is scaled with the dot, so the white centre stays half its width: 20 less
            // 5 on both sides leaves 10, and at factor 1.5 it is 30 less 7.5 twice, or 15.
            const double inset = 5 * m_scale;
            p.drawEllipse(box.adjusted(inset, inset, -inset, -inset));
            return;
        }
        p.setPen(QPen(Palette::alpha(look.text, 0.3), 1.5));
        p.setBrush(Qt::NoBrush);
        // Half of the 1.5 pen lies outside the path, so the ring is pulled in by 0.75 to keep its
        // edge from being cut by the widget.
        p.drawEllipse(box.adjusted(0.75, 0.75, -0.75, -0.75));
    }

private:
    bool m_on = false;
    double m_scale = 1;
};

// A row that runs its action when clicked anywhere.
class Tappable : public QWidget {
public:
    std::function<void()> tap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A press that is dragged off the row and let go outside does nothing. The check on tap
        // matters because rows such as the inbox row never set one, and calling an empty
        // std::function throws.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && tap)
            tap();
    }
};

} // namespace

// One choice of route: a dot, a title and a wrapped subtitle of at most two lines, with an
// optional rule above. The dot only displays what show() tells it; a tap does not switch it.
class FTPAdvanced::RouteRow : public Tappable {
public:
    explicit RouteRow(bool rule)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (rule)
            column->addWidget(new HLine);
        auto* row = new QHBoxLayout;
        m_dot = new RadioDot;
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_title = (new TextLabel(15, QFont::Medium))->wrap();
        texts->addWidget(m_title);
        m_sub = (new TextLabel(14, QFont::Normal))->secondary()->maxLines(2);
        m_sub->wrap();
        texts->addWidget(m_sub);
        row->addWidget(m_dot);
        row->addLayout(texts, 1);
        column->addLayout(row);
        setCursor(Qt::PointingHandCursor);
        UIScale::shared().watch(this, [row](double s) {
            row->setSpacing(int(12 * s));
            row->setContentsMargins(int(18 * s), int(11 * s), int(18 * s), int(11 * s));
        });
    }
    void set(const QString& title, const QString& sub)
    {
        m_title->setTextIfChanged(title);
        m_sub->setTextIfChanged(sub);
    }
    RadioDot* m_dot;
    TextLabel* m_title;
    TextLabel* m_sub;
};

// A row with an icon tile, two text lines and room for controls at the right end. It becomes
// clickable only when its owner sets tap, and the owner then sets the hand cursor too, unlike
// RouteRow, which sets its own.
class FTPAdvanced::SettingRow : public Tappable {
public:
    SettingRow(const QString& icon, const std::optional<QColor>& tint, bool rule, bool mono)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (rule)
            column->addWidget(new HLine);
        m_row = new QHBoxLayout;
        // No tint means a gray tile in the plain look; a given colour selects the tinted look.
        m_row->addWidget(new IconTile(icon, tint.value_or(Palette::gray()), 30,
                                      tint ? IconTile::Look::tint : IconTile::Look::plain));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        m_title = (new TextLabel(15, QFont::Medium))->elide(Qt::ElideMiddle);
        if (mono)
            m_title->design(KitFont::Design::mono);
        m_sub = (new TextLabel(14, QFont::Normal))->secondary()->elide(Qt::ElideMiddle);
        texts->addWidget(m_title);
        texts->addWidget(m_sub);
        m_row->addLayout(texts, 1);
        m_row->addSpacing(8);
        column->addLayout(m_row);
        UIScale::shared().watch(this, [this](double s) {
            m_row->setSpacing(int(12 * s));
            m_row->setContentsMargins(int(18 * s), int(11 * s), int(18 * s), int(11 * s));
        });
    }
    // Both colour settings are written on each call, so a row can go back: a colour turns the
    // secondary style off, and leaving it out clears the colour and turns the style on again.
    void set(const QString& title, const QString& sub, const std::optional<QColor>& subColor = std::nullopt)
    {
        m_title->setTextIfChanged(title);
        m_sub->setTextIfChanged(sub);
        m_sub->setColor(subColor);
        m_sub->setSecondary(!subColor);
    }
    void addTrailing(QWidget* w) { m_row->addWidget(w); }
    QHBoxLayout* m_row;
    TextLabel* m_title;
    TextLabel* m_sub;
};

// The actions are copied but the page state is held by reference, so the state must outlive this
// widget. Callbacks here capture this and read m_actions when they run.
FTPAdvanced::FTPAdvanced(const FTPPageActions& actions, FTPPageState& state, const QString& home, QWidget* parent)
    : QWidget(parent)
    , m_actions(actions)
    , m_state(state)
    , m_home(home)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(section(QStringLiteral("รูปที่รับมาไปทางไหน · เปลี่ยนได้กลางงาน"), true));
    m_lightroom = new RouteRow(false);
    // The tap only asks for the route. Both dots are set together in show() from the snapshot,
    // which keeps them from disagreeing with the route in use.
    m_lightroom->tap = [this] { m_actions.setRoute(FTPRoute::lightroom); };
    m_direct = new RouteRow(true);
    m_direct->tap = [this] { m_actions.setRoute(FTPRoute::direct); };
    column->addWidget(m_lightroom);
    column->addWidget(m_direct);

    // The job name of the direct route.
    m_jobRow = new QWidget;
    auto* jobColumn = new QVBoxLayout(m_jobRow);
    auto* jobLine = new QHBoxLayout;
    auto* jobLabel = (new TextLabel(14, QFont::Normal, QStringLiteral("ชื่องาน")))->secondary();
    m_jobField = new QLineEdit;
    m_jobField->setPlaceholderText(QStringLiteral("ชื่องาน เช่น งานแต่ง บ้านสวน"));
    // textEdited fires for the user's typing but not for setText(), so filling the field in show()
    // never creates a draft.
    connect(m_jobField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_state.setJobDraft(text);
        refreshJobSave();
    });
    connect(m_jobField, &QLineEdit::returnPressed, this, [this] { commitJob(); });
    m_jobSave = new OvButton(QString(), QStringLiteral("บันทึก"), true, true);
    connect(m_jobSave, &QAbstractButton::clicked, this, [this] { commitJob(); });
    jobLine->addWidget(jobLabel);
    jobLine->addWidget(m_jobField, 1);
    jobLine->addWidget(m_jobSave);
    jobColumn->addLayout(jobLine);
    auto* jobHelp = (new TextLabel(13, QFont::Normal,
                                   QStringLiteral("เว้นว่าง = ใช้ชื่อ FTP · รูปลง Vorbel_OUT/ชื่องาน → แกลเลอรีชื่อนี้ · ชื่องานที่เคยลบ "
                                                  "ใช้ไม่ได้ (รูปจะไม่ขึ้นคลาวด์) จนกว่าจะลบโฟลเดอร์เก่า Vorbel_OUT/<ชื่อ> ในเครื่อง — "
                                                  "ย้ายรูปที่ต้องการเก็บออกก่อน แอพจะปลดชื่อให้เอง")))
                        ->secondary()
                        ->wrap();
    jobColumn->addWidget(jobHelp);
    column->addWidget(m_jobRow);
    UIScale::shared().watch(m_jobRow, [=, this](double s) {
        jobColumn->setSpacing(int(4 * s));
        jobColumn->setContentsMargins(int(18 * s), int(4 * s), int(18 * s), int(12 * s));
        jobLine->setSpacing(int(12 * s));
        jobLabel->setFixedWidth(int(60 * s));
        // The help text starts under the field: 72 is the label's 60 plus the gap of 12. Change
        // the three together.
        jobHelp->setContentsMargins(int(72 * s), 0, 0, 0);
        m_jobField->setFont(KitFont::sized(15, s));
    });

    // The inbox of the Lightroom route.
    m_inbox = new QWidget;
    auto* inbox = new QVBoxLayout(m_inbox);
    inbox->setContentsMargins(0, 0, 0, 0);
    inbox->setSpacing(0);
    inbox->addWidget(section(QStringLiteral("โฟลเดอร์รับรูป"), false));
    m_inboxRow = new SettingRow(QStringLiteral("folder"), std::nullopt, false, true);
    m_inboxChange = new OvButton(QString(), QStringLiteral("เปลี่ยน…"), false, true);
    connect(m_inboxChange, &QAbstractButton::clicked, this, [this] { m_actions.pickInbox(); });
    m_inboxReveal = new FTPIconButton(QStringLiteral("folder"), QStringLiteral("เปิดโฟลเดอร์"));
    connect(m_inboxReveal, &QAbstractButton::clicked, this, [this] { m_actions.revealInbox(); });
    m_inboxRow->addTrailing(m_inboxChange);
    m_inboxRow->addTrailing(m_inboxReveal);
    inbox->addWidget(m_inboxRow);
    // One warning row serves two messages; show() picks between the route's reminder and the
    // notice of stuck photos.
    m_inboxWarn = new SettingRow(QStringLiteral("exclamationmark.triangle"), Palette::orange(), true, false);
    m_lightroomHow = new FTPLink(QStringLiteral("วิธีตั้ง"));
    connect(m_lightroomHow, &QAbstractButton::clicked, this,
            [this] { m_actions.manual(QStringLiteral("ftplr"), std::nullopt); });
    m_inboxWarn->addTrailing(m_lightroomHow);
    inbox->addWidget(m_inboxWarn);
    column->addWidget(m_inbox);

    column->addWidget(section(QStringLiteral("รหัสผ่าน"), false));
    m_password = new SettingRow(QStringLiteral("key"), std::nullopt, false, false);
    m_password->set(QStringLiteral("สุ่มรหัสใหม่…"), QStringLiteral("ต้องไปแก้รหัสในกล้องด้วย ไม่งั้นต่อไม่ติด"));
    auto* chevron = new IconLabel(QStringLiteral("chevron.right"), 14);
    chevron->setSecondary(true);
    m_password->addTrailing(chevron);
    m_password->tap = [this] { m_actions.regenerate(); };
    m_password->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_password);

    m_phone = new QWidget;
    auto* phone = new QVBoxLayout(m_phone);
    phone->setContentsMargins(0, 0, 0, 0);
    phone->setSpacing(0);
    phone->addWidget(section(QStringLiteral("ตรวจ"), false));
    m_phoneRow = new SettingRow(QStringLiteral("iphone"), std::nullopt, false, false);
    auto* phoneChevron = new IconLabel(QStringLiteral("chevron.right"), 14);
    phoneChevron->setSecondary(true);
    m_phoneRow->addTrailing(phoneChevron);
    m_phoneRow->setCursor(Qt::PointingHandCursor);
    m_phoneBody = new FTPPhoneBody(actions, false);
    m_phonePop = new PopPanel(phoneChevron, m_phoneBody);
    // The phone check opens in a pop-up instead of unfolding inside the panel.
    m_phoneRow->tap = [this] { m_phonePop->toggle(); };
    phone->addWidget(m_phoneRow);
    column->addWidget(m_phone);
    UIScale::shared().watch(this, [column](double s) { column->setContentsMargins(0, 0, 0, int(4 * s)); });
}

// Brings the rows in line with one snapshot. It may run at any moment, also while the user is
// typing a job name, so the draft and the focused field are left alone.
void FTPAdvanced::show(const FTPPageSnapshot& s)
{
    // Stored before refreshJobSave() runs below, which compares the draft with this name.
    m_job = s.job;
    const FTPPageTexts::InboxRoute texts = FTPPageTexts::inboxRoute(s.pluginCarried);
    m_lightroom->set(texts.title, texts.detail);
    m_direct->set(QStringLiteral("ส่งขึ้นคลาวด์เลย"), texts.directDetail);
    m_lightroom->m_dot->setOn(s.route == FTPRoute::lightroom);
    m_direct->m_dot->setOn(s.route == FTPRoute::direct);
    m_jobRow->setVisible(s.route == FTPRoute::direct);
    // A draft wins over the saved name even when it is empty, because an empty string is still a
    // value: a field the user has cleared does not fill up again with the old job name.
    const QString shown = m_state.jobDraft().value_or(s.job);
    // Writing only on a difference, and never into the focused field, keeps the cursor and
    // selection in place while the user types.
    if (m_jobField->text() != shown && !m_jobField->hasFocus())
        m_jobField->setText(shown);
    refreshJobSave();
    // Photos stuck in the inbox on the direct route: the folder shows, with
    // the way to open it.
    const qint64 stuck = FTPPageTexts::stuckInInbox(s);
    // On the direct route with 3 stuck photos the section shows with the stuck warning; with 0 it
    // is hidden. On the Lightroom route it shows whatever the count.
    m_inbox->setVisible(s.route == FTPRoute::lightroom || stuck > 0);
    m_inboxRow->set(Fmt::tilde(s.inboxDir, m_home), texts.inboxDetail);
    const auto [warnTitle, warnDetail] =
        stuck > 0 ? FTPPageTexts::stuckWarning(stuck) : std::pair(texts.warnTitle, texts.warnDetail);
    // The colour is passed again because set() without one would put the subtitle back to the
    // secondary style.
    m_inboxWarn->set(warnTitle, warnDetail, Palette::orange());
    m_phone->setVisible(s.stage == FTPPageSnapshot::Stage::opening);
    m_phoneRow->set(QStringLiteral("เช็คด้วยมือถือ · ส่งรูปทดสอบ"),
                    s.lastCheckAt ? FTPPageTexts::lastCheck(s, true) : QStringLiteral("สแกน QR ด้วยมือถือ · ส่งรูปทดสอบ 1 รูป"));
    // Filled even when the section is hidden or the pop-up closed, so the content is current when
    // toggle() opens it.
    m_phoneBody->show(s);
}

// Reached from both the button and the Enter key. Enter works even while the button is disabled,
// so the draft is checked here as well; without one there is nothing to commit.
void FTPAdvanced::commitJob()
{
    if (!m_state.jobDraft())
        return;
    m_state.commitJob(m_actions);
    // The commit goes through the page state, so the button is worked out again from the draft
    // that is left.
    refreshJobSave();
}

// Saving is offered only for a draft that differs from the job in the last snapshot. With job "A",
// no draft or a draft "A" disables the button, while "AB" or an empty draft enables it. Call it
// after any change to the draft or to m_job.
void FTPAdvanced::refreshJobSave()
{
    const auto& draft = m_state.jobDraft();
    m_jobSave->setEnabled(draft.has_value() && *draft != m_job);
}

// Defined here and not in the header, where the row classes are only declared and the compiler
// cannot yet know that they are widgets.
QWidget* FTPAdvanced::routeRow(FTPRoute route) const
{
    return route == FTPRoute::direct ? static_cast<QWidget*>(m_direct) : m_lightroom;
}

QString FTPAdvanced::inboxTitle() const
{
    return m_inboxRow->m_title->text();
}

QWidget* FTPAdvanced::passwordRow() const
{
    return m_password;
}

QString FTPAdvanced::phoneText() const
{
    return m_phoneRow->m_sub->text();
}
