/*
 * Builds the rows of the rename popover once; show() then fills, shows or hides them for one
 * folder. The source picks which of the naming steps appear, while the count of held-back photos
 * and the folder's path decide on the lower part with its button. show() also stores the path that
 * a later click hands to the openFolder callback, so it has to run before the popover is of use.
 */
#include "ui/kit/TrashRenameHelp.h"

#include "ui/kit/Boxes.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TrashStrip.h"

#include <QDir>

// A step row: a tinted symbol tile, a semibold title over a wrapping detail.
class TrashRenameHelp::Step : public QWidget {
public:
    // Either text may be left out here and supplied later through set(), as m_editor and m_pending
    // do.
    Step(const QString& symbol, const QColor& color, const QString& title, const QString& detail = {})
        : m_title((new TextLabel(14, QFont::DemiBold, title))->wrap())
        , m_detail((new TextLabel(12, QFont::Normal, detail))->secondary()->wrap())
    {
        auto* row = Boxes::row(10, this);
        row->addWidget(new IconTile(symbol, color, 26, IconTile::Look::tint), 0, Qt::AlignTop);
        auto* texts = Boxes::column(2);
        texts->addWidget(m_title);
        texts->addWidget(m_detail);
        row->addLayout(texts, 1);
    }
    void set(const QString& title, const QString& detail)
    {
        m_title->setTextIfChanged(title);
        m_detail->setTextIfChanged(detail);
    }
    QStringList texts() const { return {m_title->text(), m_detail->text()}; }

private:
    TextLabel* m_title;
    TextLabel* m_detail;
};

TrashRenameHelp::TrashRenameHelp(std::function<void(const QString&)> openFolder, QWidget* parent)
    : QWidget(parent)
    , m_openFolder(std::move(openFolder))
    , m_explain((new TextLabel(12, QFont::Normal))->secondary()->wrap())
    , m_direct(new Step(QStringLiteral("wifi"), Palette::orange(), QStringLiteral("ส่งผ่าน FTP แบบส่งขึ้นคลาวด์เลย"),
                        QStringLiteral("หน้า โหมด FTP → ตั้งค่าขั้นสูง → ช่อง ชื่องาน = ชื่อใหม่ → กด บันทึก")))
    , m_lightroom(new Step(QStringLiteral("wifi"), Palette::orange(), QStringLiteral("ส่งผ่าน FTP"),
                           QStringLiteral("Lightroom → File → Auto Import → Auto Import Settings… → ช่อง Subfolder Name = ชื่อใหม่")))
    , m_tether(new Step(QStringLiteral("cable.connector"), Palette::orange(), QStringLiteral("ต่อสายกับกล้อง"),
                        QStringLiteral("Lightroom → File → Tethered Capture → Stop Tethered Capture แล้ว Start Tethered "
                                       "Capture… → ช่อง Session Name = ชื่อใหม่ · แล้วหน้าควบคุม Vorbel ① เลือกโฟลเดอร์ "
                                       "Session ใหม่ → ▶ เริ่ม (ถ้า ① ชี้ Tether_IN ทั้งโฟลเดอร์อยู่แล้ว ไม่ต้องแก้)")))
    , m_editor(new Step(QStringLiteral("folder"), Palette::orange(), QStringLiteral("โปรแกรมแต่งรูปของคุณ")))
    , m_rule(new HLine)
    , m_pending(new Step(QStringLiteral("photo.stack"), Palette::gray(), QString()))
    , m_openRow(new QWidget)
    , m_open(new OvButton(QStringLiteral("folder"), QStringLiteral("เปิดโฟลเดอร์เดิม"), false, true))
    , m_note((new TextLabel(12, QFont::Normal,
                            QStringLiteral("FTP แบบ ส่งขึ้นคลาวด์เลย: หน้า โหมด FTP → ตั้งค่าขั้นสูง → ชื่องาน → กด บันทึก")))
                 ->secondary()
                 ->wrap())
{
    // m_rule is declared as a plain QWidget, and the cast holds because the initializer list
    // creates it as an HLine. The colour is read once, here.
    static_cast<HLine*>(m_rule)->setColor(Palette::of(this).hair2);
    auto* column = Boxes::column(12, this);
    auto* head = Boxes::column(3);
    head->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("ตั้งชื่องานใหม่ แล้วถ่ายต่อ")));
    head->addWidget(m_explain);
    column->addLayout(head);
    // The next four steps are alternatives that share one place in the column; show() leaves
    // visible only those of the chosen source.
    column->addWidget(m_direct);
    column->addWidget(m_lightroom);
    column->addWidget(m_tether);
    column->addWidget(m_editor);
    // This step applies to every source, so no member keeps it and show() never touches it.
    column->addWidget(new Step(QStringLiteral("camera"), Palette::orange(), QStringLiteral("ถ่ายต่อได้เลย"),
                               QStringLiteral("รูปใหม่เข้าโฟลเดอร์ชื่อใหม่ · แอพสร้างงานและ QR ให้เองตอนรูปแรกขึ้นคลาวด์")));
    column->addWidget(m_rule);
    column->addWidget(m_pending);
    auto* open = Boxes::row(0, m_openRow);
    open->addStretch(1);
    open->addWidget(m_open);
    column->addWidget(m_openRow);
    column->addWidget(m_note);
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        // Nothing happens until show() has stored a path. The callback must hold a function, since
        // calling an empty std::function throws.
        if (m_path)
            m_openFolder(*m_path);
    });
    // A fixed width, 348 before scaling, gives the wrapping labels a definite line length, so
    // longer texts make the popover taller and not wider.
    Boxes::scaled(this, [this](double s) { setFixedWidth(Boxes::px(380 - 32, s)); });
}

// Builds the advice for photos held back in the old folder: move the ones taken after the deletion
// into the new folder, or take the old folder out of the root. It is static and gets `now` as an
// argument, so its result does not depend on a widget's state.
QString TrashRenameHelp::pendingDetail(const QString& name, const std::optional<QDateTime>& trashedAt,
                                       const QDateTime& now, const std::optional<QString>& path)
{
    // The root's name goes into the text three times: where to find the folder, what to move it
    // out of, and where not to move it back to.
    const QString root = TrashStrip::rootName(path);
    return QStringLiteral("อยากให้แขกเห็น → เปิด ") + root + QLatin1Char('/') + name +
           QStringLiteral(" เรียงตาม วันที่แก้ไข แล้วลากเฉพาะรูปที่ถ่ายหลัง") +
           (trashedAt ? QLatin1Char(' ') + TrashStrip::when(*trashedAt, now) : QStringLiteral("ลบงาน")) +
           QStringLiteral(" ไปไว้ในโฟลเดอร์ชื่อใหม่ (โฟลเดอร์ชื่อใหม่มีหลังรูปใหม่รูปแรกเข้า) · ห้ามลากทั้งโฟลเดอร์ — "
                          "มีรูปงานเก่าปน · ไม่ต้องการ → ย้ายโฟลเดอร์เดิมไปไว้นอก ") +
           root +
           QStringLiteral(" (หรือลบทิ้ง หลังย้ายรูปงานเก่าที่ต้องการเก็บออกแล้ว) · แถบส้มหายเอง "
                          "และแอพปลดชื่อให้ใช้กับงานใหม่ได้ · ย้ายออกแล้วอย่าย้ายกลับเข้า ") +
           root + QStringLiteral(" — รูปทั้งโฟลเดอร์จะขึ้นคลาวด์อีกรอบ");
}

TrashRenameHelp::Source TrashRenameHelp::sourceOf(bool direct, bool pluginCarried)
{
    // The direct route wins whatever the second flag says: (true, true) gives direct, (false,
    // true) lightroom and (false, false) editor.
    if (direct)
        return Source::direct;
    return pluginCarried ? Source::lightroom : Source::editor;
}

// Hides QWidget::show() by name and does not make the popover itself visible; it only prepares the
// contents. Each call sets the visibility of every row that varies, so it can be repeated for
// another folder without traces of the last one.
void TrashRenameHelp::show(const QString& name, int pending, Source source, const std::optional<QDateTime>& trashedAt,
                           const QDateTime& now, const std::optional<QString>& path)
{
    const bool direct = source == Source::direct;
    // Kept for the button's click handler; a call without a path clears the earlier one.
    m_path = path;
    m_explain->setTextIfChanged(
        QLatin1Char('"') + name +
        QStringLiteral("\" เป็นชื่อของงานที่ลบไปแล้ว รูปที่เข้าโฟลเดอร์ชื่อนี้จะไม่ขึ้นคลาวด์ — ใช้ชื่อใหม่ที่ไม่ซ้ำ · "
                       "อยากใช้ชื่อเดิม: ย้ายรูปที่ต้องการเก็บออกก่อน แล้วลบโฟลเดอร์เก่าในเครื่อง แอพจะปลดชื่อให้เอง"));
    m_direct->setVisible(direct);
    // This source has two ways for photos to come in, over FTP or by cable, so both steps appear
    // together.
    m_lightroom->setVisible(source == Source::lightroom);
    m_tether->setVisible(source == Source::lightroom);
    m_editor->setVisible(source == Source::editor);
    // Refilled on each call because the detail names the root folder taken from `path`.
    m_editor->set(QStringLiteral("โปรแกรมแต่งรูปของคุณ"),
                  QStringLiteral("ตั้งให้ export ลง ") + TrashStrip::rootName(path)
                      + QStringLiteral("/ชื่อใหม่ · ชื่อโฟลเดอร์ = ชื่องาน"));
    // With no photos held back, the rule, the step and the button row all disappear; a negative
    // count acts like 0.
    m_rule->setVisible(pending >= 1);
    m_pending->setVisible(pending >= 1);
    m_pending->set(QStringLiteral("รูป ") + QString::number(pending) + QStringLiteral(" รูปที่ถ่ายไปแล้ว ยังค้างในโฟลเดอร์เดิม"),
                   pendingDetail(name, trashedAt, now, path));
    // The button also needs a folder to open: with 3 photos but no path the advice still shows,
    // without the button.
    m_openRow->setVisible(pending >= 1 && path.has_value());
    // Without a path the old tooltip stays, but the row hidden above keeps it out of sight.
    if (path)
        m_open->setToolTip(*path);
    // The note repeats in brief the setting that m_direct explains, so it appears only on the
    // other routes.
    m_note->setVisible(!direct);
}

QStringList TrashRenameHelp::texts() const
{
    QStringList out;
    for (auto* label : findChildren<TextLabel*>()) {
        // isVisibleTo() asks whether the label would show if this widget did, so the list is right
        // even before the popover is on screen. Labels inside a hidden step are left out too, and
        // so are empty ones.
        if (label->isVisibleTo(this) && !label->text().isEmpty())
            out.append(label->text());
    }
    return out;
}
