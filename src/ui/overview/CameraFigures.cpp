/*
 * Shows four camera figures in a framed grid: photos received, average time, drops and an
 * estimated signal. show() turns a camera snapshot into title, value, unit, caption and colours
 * for each cell, then calls arrange() to place the same cells and separator lines either two by
 * two or in one row. The signal bars sit inside the fourth cell, but the outer widget keeps a
 * pointer to them so that show() can set their level together with the word.
 */
#include "ui/overview/CameraFigures.h"

#include "core/Fmt.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/Card.h"
#include "ui/kit/HLine.h"
#include "ui/kit/TextLabel.h"
#include "ui/overview/SignalBars.h"

#include <QGridLayout>

// One figure: a small title, the value with bars and unit, a caption.
class CameraFigures::Cell : public QWidget {
public:
    // Bars passed in become a child of this cell through its layout; the other cells pass null and
    // start directly with the value.
    explicit Cell(SignalBars* bars = nullptr)
        : m_title((new TextLabel(12, QFont::Normal))->secondary())
        , m_value((new TextLabel(19, QFont::DemiBold))->design(KitFont::Design::mono))
        , m_unit((new TextLabel(13, QFont::Normal))->secondary())
        , m_caption((new TextLabel(12, QFont::Normal))->wrap())
    {
        auto* column = Boxes::column(1, this);
        column->addWidget(m_title);
        auto* line = Boxes::row(5);
        if (bars)
            line->addWidget(bars, 0, Qt::AlignBottom);
        line->addWidget(m_value, 0, Qt::AlignBottom);
        line->addWidget(m_unit, 0, Qt::AlignBottom);
        line->addStretch(1);
        column->addLayout(line);
        column->addWidget(m_caption);
        column->addStretch(1);
        Boxes::scaled(this, [column](double s) {
            column->setContentsMargins(Boxes::px(12, s), Boxes::px(10, s), Boxes::px(12, s), Boxes::px(10, s));
        });
    }
    void set(const QString& title, const QString& value, const QString& unit, const QString& caption,
             std::optional<QColor> color, std::optional<QColor> captionColor)
    {
        m_title->setTextIfChanged(title);
        m_value->setTextIfChanged(value);
        m_value->setColor(color);
        m_unit->setTextIfChanged(unit);
        // An empty unit is hidden so that the row does not spend its spacing on it.
        m_unit->setVisible(!unit.isEmpty());
        m_caption->setTextIfChanged(caption);
        m_caption->setColor(captionColor);
        // A caption without a colour of its own falls back to the secondary look.
        m_caption->setSecondary(!captionColor);
    }
    QStringList texts() const { return {m_title->text(), m_value->text(), m_unit->text(), m_caption->text()}; }

private:
    TextLabel* m_title;
    TextLabel* m_value;
    TextLabel* m_unit;
    TextLabel* m_caption;
};

CameraFigures::CameraFigures(QWidget* parent)
    : QWidget(parent)
    , m_bars(new SignalBars)
    , m_grid(new QGridLayout(this))
{
    // The margin of 1 keeps cells and lines off the frame that paintEvent() draws around the edge.
    m_grid->setContentsMargins(1, 1, 1, 1);
    m_grid->setSpacing(0);
    for (int i = 0; i < 4; ++i)
        m_cells.append(new Cell(i == 3 ? m_bars : nullptr));
    m_cells[3]->setToolTip(
        QStringLiteral("ประเมินจากความเร็วส่งรูปและจำนวนครั้งที่หลุด (กล้องไม่ได้บอกความแรงสัญญาณจริง)"));
    for (int i = 0; i < 3; ++i)
        m_lines.append(new HLine(this, Qt::Vertical));
    m_lines.append(new HLine(this));
    arrange(false);
}

// Returns nothing for fewer than two cameras, where a name would not tell them apart, and nothing
// when no sending camera is weak. A weak camera that is not sending is left out.
std::optional<QString> CameraFigures::weakWho(const OverviewSnapshot::Camera& camera)
{
    if (camera.cameras.size() < 2)
        return std::nullopt;
    QStringList names;
    for (const FTPCameraRow& row : camera.cameras) {
        if (row.sending && row.signal == CameraSignal::weak)
            names.append(row.name);
    }
    return names.isEmpty() ? std::nullopt : std::optional(names.join(QStringLiteral(", ")));
}

QString CameraFigures::average(const std::optional<double>& seconds)
{
    if (!seconds)
        return QStringLiteral("—");
    // Below ten seconds one decimal is kept, so 3.46 reads "3.5", while 12.4 reads "12".
    return *seconds < 10 ? QString::asprintf("%.1f", *seconds) : QString::asprintf("%.0f", *seconds);
}

void CameraFigures::show(const OverviewSnapshot::Camera& c, bool wide)
{
    const bool multi = c.multi();
    m_cells[0]->set(multi ? QStringLiteral("รับวันนี้ (รวม)") : QStringLiteral("รับวันนี้"), QString::number(c.receivedToday),
                    QStringLiteral("รูป"),
                    multi ? QString::number(c.cameras.size()) + QStringLiteral(" กล้อง · ผ่าน Wi‑Fi") : QStringLiteral("ผ่าน Wi‑Fi"),
                    std::nullopt, std::nullopt);
    m_cells[1]->set(QStringLiteral("เฉลี่ย"), average(c.avgSeconds), QStringLiteral("วิ/รูป"),
                    c.kbps        ? QStringLiteral("≈ ") + Fmt::speed(*c.kbps)
                    : c.avgSeconds ? QString() // a known average is data: say nothing rather than "no data"
                                   : QStringLiteral("ยังไม่มีข้อมูล"),
                    std::nullopt, std::nullopt);
    m_cells[2]->set(QStringLiteral("หลุด"), QString::number(c.drops), QStringLiteral("ครั้ง"), QStringLiteral("วันนี้"),
                    c.drops >= 1 ? std::optional(Palette::orange()) : std::nullopt, std::nullopt);

    // The word joiner U+2060 forbids a line break at that point, so the wrapping caption cannot
    // split the word there.
    const QString router = QStringLiteral("ขยับกล้องให้ใกล้เรา\u2060เตอร์");
    QString word = QStringLiteral("—");
    QString advice = QStringLiteral("รอรูปจากกล้อง");
    // These starting values are what an unknown signal shows: a dash, a waiting hint and no bars.
    // An empty colour, as in the fair case, means the normal text colour.
    std::optional<QColor> color = Palette::of(this).secondary;
    int level = 0;
    switch (c.signal) {
    case CameraSignal::good:
        word = QStringLiteral("ดี");
        advice = QStringLiteral("ส่งเร็ว ไม่ค่อยหลุด");
        color = Palette::green();
        level = 4;
        break;
    case CameraSignal::fair:
        word = QStringLiteral("พอใช้");
        advice = QStringLiteral("ถ้าส่งช้า ") + router;
        color = std::nullopt;
        level = 3;
        break;
    // With several cameras the advice starts with the names of the weak ones; with a single camera
    // it is just the advice.
    case CameraSignal::weak: {
        word = QStringLiteral("อ่อน");
        const std::optional<QString> who = weakWho(c);
        advice = (who ? *who + QStringLiteral(" · ") : QString()) + router + QStringLiteral("/hotspot");
        color = Palette::orange();
        level = 2;
        break;
    }
    case CameraSignal::unknown:
        break;
    }
    m_cells[3]->set(QStringLiteral("สัญญาณ"), word, QString(), advice, color,
                    c.signal == CameraSignal::weak ? std::optional(Palette::orange()) : std::nullopt);
    m_bars->set(level, color.value_or(Palette::of(this).text));
    arrange(wide);
}

void CameraFigures::arrange(bool wide)
{
    // m_wide starts at -1, which matches neither 0 nor 1, so the constructor's call always builds
    // the grid. Later calls with the same form return here.
    if (m_wide == int(wide))
        return;
    m_wide = wide;
    for (QWidget* w : m_cells)
        m_grid->removeWidget(w);
    // The two forms use different lines, 0, 1 and 3 or 0, 1 and 2. Taking a widget out of a layout
    // does not hide it, so the lines are hidden first and the needed ones shown again.
    for (QWidget* w : m_lines) {
        m_grid->removeWidget(w);
        w->hide();
    }
    // Cells take columns 0 and 2 of rows 0 and 2; the horizontal line fills row 1 across all three
    // columns.
    if (wide) {
        m_grid->addWidget(m_cells[0], 0, 0);
        m_grid->addWidget(m_lines[0], 0, 1);
        m_grid->addWidget(m_cells[1], 0, 2);
        m_grid->addWidget(m_lines[3], 1, 0, 1, 3);
        m_grid->addWidget(m_cells[2], 2, 0);
        m_grid->addWidget(m_lines[1], 2, 1);
        m_grid->addWidget(m_cells[3], 2, 2);
        for (int i : {0, 1, 3})
            m_lines[i]->show();
    } else {
        for (int i = 0; i < 4; ++i) {
            m_grid->addWidget(m_cells[i], 0, 2 * i);
            if (i < 3) {
                m_grid->addWidget(m_lines[i], 0, 2 * i + 1);
                m_lines[i]->show();
            }
        }
    }
    // Even columns hold cells and share the width equally. In the two by two form columns 4 and 6
    // go back to 0, because a stretch left from the one-row form would keep taking width for empty
    // columns.
    for (int col = 0; col < 7; ++col)
        m_grid->setColumnStretch(col, col % 2 == 0 && (!wide || col <= 2) ? 1 : 0);
}

QStringList CameraFigures::texts() const
{
    QStringList out;
    for (const Cell* cell : m_cells)
        out += cell->texts();
    return out;
}

void CameraFigures::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Card::paintShape(p, rect(), 10, Qt::transparent, std::nullopt, 0, Palette::of(this).hairline);
}
