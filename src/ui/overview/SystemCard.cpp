/*
 * Builds the card that sums up the camera link and the studio's usage, and refreshes it from a
 * snapshot. The constructor makes the widgets for all cases once: FTP off, one camera, several
 * cameras. show() then picks the case by visibility, fills in the texts and passes the rest to the
 * figures and the two quota sections. Those sections sit in one grid, which show() rearranges when
 * the width mode changes. Links and buttons go out through m_actions, which switches tabs.
 */
#include "ui/overview/SystemCard.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/CamTile.h"
#include "ui/kit/Dot.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/SecHeader.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/Well.h"
#include "ui/overview/CameraFigures.h"
#include "ui/overview/QuotaSection.h"
#include "ui/overview/SectionHead.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>

namespace {

// The number of camera rows built up front; further cameras are just counted in the "+N" line.
constexpr int kListed = 3;

// One address: a small label over the value in monospace.
QWidget* address(const QString& label, TextLabel* value)
{
    auto* box = new QWidget;
    auto* column = Boxes::column(1, box);
    column->addWidget((new TextLabel(12, QFont::Normal, label))->secondary());
    column->addWidget(value);
    value->design(KitFont::Design::mono)->selectable();
    return box;
}

} // namespace

// One camera of the list: letter tile, name (and model while it fits), the
// day's count and its status.
class SystemCard::CameraRow : public QWidget {
public:
    CameraRow()
        : m_tile(new CamTile(QString(), 0, 24))
        , m_name(new TextLabel(14, QFont::DemiBold))
        , m_model((new TextLabel(12, QFont::Normal))->secondary())
        , m_count((new TextLabel(13, QFont::Medium))->design(KitFont::Design::mono))
        , m_dot(new Dot)
        , m_status(new TextLabel(12, QFont::Normal))
        , m_statusBox(new QWidget)
    {
        m_model->elide(Qt::ElideRight);
        // The effect is made by its member initialiser, so it exists by now. It fades the row as a
        // whole, with no need to dim each child.
        setGraphicsEffect(m_fade);
        auto* row = Boxes::row(10, this);
        row->addWidget(m_tile);
        row->addWidget(m_name, 0);
        // The model takes the spare width, which pushes the count and status to the far end.
        row->addWidget(m_model, 1);
        row->addWidget(m_count);
        auto* status = Boxes::row(4, m_statusBox);
        status->addWidget(m_dot);
        status->addWidget(m_status);
        status->addStretch(1);
        row->addWidget(m_statusBox);
        Boxes::scaled(this, [this, row](double s) {
            row->setContentsMargins(Boxes::px(12, s), Boxes::px(7, s), Boxes::px(12, s), Boxes::px(7, s));
            row->setSpacing(Boxes::px(10, s));
            // A common minimum keeps the counts of all rows in line while the status texts differ
            // in length, as long as they fit in it.
            m_statusBox->setMinimumWidth(Boxes::px(74, s));
        });
    }
    void set(const FTPCameraRow& r)
    {
        m_tile->set(r.letter, r.colorIndex);
        m_name->setTextIfChanged(r.name);
        // A camera without a model gets an empty text, which fitModel() takes as a reason to hide
        // the label.
        m_model->setTextIfChanged(r.model.value_or(QString()));
        m_count->setTextIfChanged(QString::number(r.receivedToday) + QStringLiteral(" รูป"));
        const QColor c = r.sending ? Palette::green() : Palette::orange();
        m_dot->setColor(c);
        m_status->setTextIfChanged(r.statusText());
        m_status->setColor(c);
        // The tip carries the model too, so it can still be read when the row is too narrow to
        // show it.
        QStringList tip{r.name};
        if (r.model)
            tip.append(*r.model);
        tip.append(r.ip);
        setToolTip(tip.join(QStringLiteral(" · ")));
        m_fade->setOpacity(r.sending ? 1.0 : 0.6);
        // New texts change the room the model has even if the row keeps its size, so a resize
        // alone wouldn't be enough.
        fitModel();
    }
    QString name() const { return m_name->text(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        fitModel();
    }

private:
    // The model goes before the name is cut.
    void fitModel()
    {
        const bool has = !m_model->text().isEmpty();
        // The row's wish without the model. A hidden widget is already missing from the layout's
        // size hint, so its share is taken off just when it isn't hidden; otherwise it would be
        // subtracted twice.
        const int without = sizeHint().width() - (m_model->isHidden() ? 0 : m_model->sizeHint().width() + 6);
        const int full = QFontMetrics(m_model->font()).horizontalAdvance(m_model->text());
        // With a hint of 300 and a model hint of 60, the rest needs 234. A model text 50 wide then
        // needs 234 + 50 + 6 = 290, so it shows at width 290 and goes at 289.
        m_model->setVisible(has && without + full + 6 <= width());
    }

    QGraphicsOpacityEffect* m_fade = new QGraphicsOpacityEffect(this);
    CamTile* m_tile;
    TextLabel* m_name;
    TextLabel* m_model;
    TextLabel* m_count;
    Dot* m_dot;
    TextLabel* m_status;
    QWidget* m_statusBox;
};

SystemCard::SystemCard(const OverviewActions& actions, QWidget* parent)
    : Card(parent, Look::overview)
    , m_actions(actions)
    , m_header(new SecHeader(QStringLiteral("ระบบ"), QString(), QStringLiteral("ตั้งค่า")))
    , m_camera(new QWidget)
    , m_ftpOff(new QWidget)
    , m_ftpOffText((new TextLabel(12, QFont::Normal, ftpOffText(true)))->secondary()->wrap())
    , m_enable(new OvButton(QString(), QStringLiteral("เปิดใช้"), false, true))
    , m_head(new SectionHead(QStringLiteral("camera"), QStringLiteral("กล้อง (FTP)"), true))
    , m_single(new QWidget)
    , m_model(new TextLabel(20, QFont::DemiBold))
    , m_cameraIP(new TextLabel(13, QFont::Normal))
    , m_macAddress(new TextLabel(13, QFont::Normal))
    , m_list(new Well(10))
    , m_moreLine(new ::HLine)
    , m_more((new TextLabel(12, QFont::Normal))->secondary())
    , m_figures(new CameraFigures)
    , m_quota(new QGridLayout)
    , m_jobs(new QuotaSection(QuotaSection::Kind::jobs, this))
    , m_storage(new QuotaSection(QuotaSection::Kind::storage, this))
    , m_quotaRule(new ::HLine)
    , m_quotaMiddle(new ::HLine(this, Qt::Vertical))
    , m_quotaBetween(new ::HLine(this))
{
    body()->setSpacing(0);
    body()->addWidget(m_header);
    connect(m_header, &SecHeader::linkClicked, this, [this] { m_actions.go(Tab::settings); });

    // FTP off.
    auto* off = Boxes::row(10, m_ftpOff);
    off->addWidget(new IconTile(QStringLiteral("camera"), Palette::gray(), 28, IconTile::Look::tint));
    auto* offTexts = Boxes::column(0);
    offTexts->addWidget(new TextLabel(14, QFont::DemiBold, QStringLiteral("กล้อง (FTP)")));
    offTexts->addWidget(m_ftpOffText);
    off->addLayout(offTexts, 1);
    off->addSpacing(8);
    off->addWidget(m_enable);
    m_enable->setToolTip(QStringLiteral("ไปหน้า โหมด FTP เพื่อเปิดรับรูปจากกล้องทาง Wi‑Fi"));
    connect(m_enable, &QAbstractButton::clicked, this, [this] { m_actions.go(Tab::ftp); });

    // One camera.
    auto* single = Boxes::column(0, m_single);
    single->addWidget(m_model);
    single->addSpacing(10);
    auto* box = new Well(10);
    auto* addresses = Boxes::row(10, box);
    addresses->addWidget(address(QStringLiteral("กล้อง"), m_cameraIP), 1);
    auto* arrow = new IconLabel(QStringLiteral("arrow.right"), 13);
    arrow->setSecondary(true);
    addresses->addWidget(arrow);
    addresses->addWidget(address(QStringLiteral("เครื่องนี้"), m_macAddress), 1);
    single->addWidget(box);

    // Several cameras.
    auto* list = Boxes::column(0, m_list);
    // Row and line share an index, which show() relies on. The first line is made too, to keep the
    // lists in step, though show() keeps it hidden.
    for (int i = 0; i < kListed; ++i) {
        auto* line = new ::HLine;
        auto* row = new CameraRow;
        list->addWidget(line);
        list->addWidget(row);
        m_rowLines.append(line);
        m_rows.append(row);
    }
    list->addWidget(m_moreLine);
    list->addWidget(m_more);

    auto* camera = Boxes::column(0, m_camera);
    camera->addWidget(m_ftpOff);
    camera->addWidget(m_head);
    camera->addWidget(m_single);
    camera->addWidget(m_list);
    camera->addWidget(m_figures);
    body()->addWidget(m_camera);
    body()->addWidget(m_quotaRule);
    m_quota->setSpacing(0);
    // The grid is still empty here; show() puts the sections in, as their places depend on the
    // width mode.
    body()->addLayout(m_quota);
    body()->addStretch(1);

    // The local pointers are captured by value because the function outlives this constructor.
    // What they point to belongs to the card's widget tree.
    Boxes::scaled(this, [=, this](double s) {
        m_header->setContentsMargins(Boxes::px(22, s), Boxes::px(20, s), Boxes::px(22, s), Boxes::px(4, s));
        camera->setContentsMargins(Boxes::px(22, s), Boxes::px(12, s), Boxes::px(22, s), Boxes::px(20, s));
        camera->setSpacing(Boxes::px(12, s));
        addresses->setContentsMargins(Boxes::px(12, s), Boxes::px(9, s), Boxes::px(12, s), Boxes::px(9, s));
        m_more->setContentsMargins(Boxes::px(12, s), Boxes::px(7, s), Boxes::px(12, s), Boxes::px(7, s));
        for (QuotaSection* q : {m_jobs, m_storage})
            q->setContentsMargins(Boxes::px(22, s), Boxes::px(18, s), Boxes::px(22, s), Boxes::px(20, s));
    });
}

QString SystemCard::sub(const OverviewSnapshot& snap)
{
    return snap.studioName ? QStringLiteral("สตูดิโอ: ") + *snap.studioName : QStringLiteral("ส่งผ่านเว็บ");
}

QString SystemCard::ftpOffText(bool pluginCarried)
{
    return pluginCarried ? QStringLiteral("โหมด FTP ปิดอยู่ · รูปมาทาง Lightroom ตามปกติ")
                         : QStringLiteral("โหมด FTP ปิดอยู่ · รูปมาจากโฟลเดอร์งานตามปกติ");
}

std::pair<QString, Tint> SystemCard::linkPill(const OverviewSnapshot::Camera& c)
{
    using Link = OverviewSnapshot::Camera::Link;
    // There is no default, so a compiler can warn when a new Link value isn't handled. The return
    // below the switch covers a value outside the list.
    switch (c.link) {
    case Link::connected:
        // The count appears from two live cameras on: with three known and two live the pill reads
        // "เชื่อมต่ออยู่ 2 ตัว", with one live it has no number.
        if (c.multi() && c.liveCount() >= 2)
            return {QStringLiteral("เชื่อมต่ออยู่ ") + QString::number(c.liveCount()) + QStringLiteral(" ตัว"), Tint::green};
        return {QStringLiteral("เชื่อมต่ออยู่"), Tint::green};
    case Link::quiet:
        return {QStringLiteral("กล้องเงียบ"), Tint::orange};
    case Link::waiting:
        return {QStringLiteral("รอกล้องต่อ"), Tint::gray};
    case Link::starting:
        return {QStringLiteral("กำลังเปิด…"), Tint::gray};
    case Link::busy:
        return {QStringLiteral("เปิดพอร์ตไม่ได้"), Tint::red};
    }
    return {QString(), Tint::gray};
}

// Every call refreshes texts and visibility, but the quota grid is laid out again just when `wide`
// changes. Anything that must happen for each snapshot therefore belongs above the early return.
void SystemCard::show(const OverviewSnapshot& snap, bool wide)
{
    const Palette look = Palette::of(this);
    m_header->setSub(sub(snap));
    setFill(wide);
    if (!wide)
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    const bool on = snap.camera.has_value();
    m_ftpOff->setVisible(!on);
    m_ftpOffText->setTextIfChanged(ftpOffText(snap.pluginCarried));
    m_head->setVisible(on);
    m_figures->setVisible(on);
    // `on` has to come first: without a camera, reading the optional would be undefined.
    m_single->setVisible(on && !snap.camera->multi());
    m_list->setVisible(on && snap.camera->multi());
    if (on) {
        const OverviewSnapshot::Camera& c = *snap.camera;
        const auto [text, tint] = linkPill(c);
        // Tile and pill take the same tint, so the link's state colours both.
        m_head->set(look.tint(tint), std::pair(text, look.tint(tint)));
        m_model->setTextIfChanged(c.model);
        m_cameraIP->setTextIfChanged(c.cameraIP);
        m_macAddress->setTextIfChanged(c.macAddress);
        // Five cameras give 3 rows and a rest of 2, shown as "+2"; three cameras or fewer leave a
        // rest of 0 and hide that line.
        const qsizetype shown = std::min<qsizetype>(c.cameras.size(), kListed);
        for (qsizetype i = 0; i < kListed; ++i) {
            m_rows[i]->setVisible(i < shown);
            // Lines stand between rows, so there is none above the first.
            m_rowLines[i]->setVisible(i >= 1 && i < shown);
            // The bound also protects the index: past `shown` there may be no camera. Rows beyond
            // it keep their old data while hidden.
            if (i < shown)
                m_rows[i]->set(c.cameras[i]);
        }
        const qsizetype rest = c.cameras.size() - shown;
        m_moreLine->setVisible(rest >= 1);
        m_more->setVisible(rest >= 1);
        m_more->setTextIfChanged(QStringLiteral("+") + QString::number(rest) + QStringLiteral(" ตัว · ดูทั้งหมดในหน้า โหมด FTP"));
        m_figures->show(c, wide);
    }
    m_jobs->show(snap.studioUsage);
    m_storage->show(snap.studioUsage);

    // Moving the widgets about in the grid is needed only on a switch between the two
    // arrangements.
    if (m_wide == int(wide))
        return;
    m_wide = wide;
    // Taken out first so that no widget ends up in two cells. Removing one that isn't in the grid
    // does nothing, which covers the rule the last arrangement didn't use.
    for (QWidget* w : {static_cast<QWidget*>(m_jobs), static_cast<QWidget*>(m_storage),
                       static_cast<QWidget*>(m_quotaMiddle)})
        m_quota->removeWidget(w);
    ::HLine* between = m_quotaBetween;
    m_quota->removeWidget(between);
    if (wide) {
        m_quota->addWidget(m_jobs, 0, 0);
        m_quota->addWidget(between, 1, 0);
        m_quota->addWidget(m_storage, 2, 0);
        // Leaving a layout doesn't hide a widget, so the rule that is out of use must be hidden by
        // hand and the other one shown.
        between->show();
        m_quotaMiddle->hide();
        // A stretch outlives the widgets of its column. Left at 1 from the side-by-side
        // arrangement, the empty column 2 would go on taking part of the width.
        m_quota->setColumnStretch(2, 0);
    } else {
        // Top alignment keeps a shorter section at the top, while the rule between them, added
        // without alignment, can fill the row's height.
        m_quota->addWidget(m_jobs, 0, 0, Qt::AlignTop);
        m_quota->addWidget(m_quotaMiddle, 0, 1);
        m_quota->addWidget(m_storage, 0, 2, Qt::AlignTop);
        between->hide();
        m_quotaMiddle->show();
        m_quota->setColumnStretch(0, 1);
        m_quota->setColumnStretch(2, 1);
    }
}

QStringList SystemCard::listTexts() const
{
    QStringList out;
    for (const CameraRow* row : m_rows) {
        // Visibility is judged up to the card, so a hidden m_list leaves its rows out even if they
        // are not hidden themselves. With one camera or FTP off the result is empty, and it holds
        // whether or not the card is on screen.
        if (row->isVisibleTo(this))
            out.append(row->name());
    }
    if (m_more->isVisibleTo(this))
        out.append(m_more->text());
    return out;
}
