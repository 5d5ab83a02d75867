/*
 * Shows the current text size as a line of text over a row of chips, one per UIScale preset. A
 * chip's click sets the shared factor and changes nothing here directly; factorChanged then runs
 * refresh(), which rewrites the line and repaints the chips. No chip stores whether it is
 * selected: each compares its preset with the shared factor whenever it is measured or painted, so
 * the marking cannot drift from the real size.
 */
#include "ui/kit/TextSizeSettings.h"

#include "ui/kit/HLine.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Rounds rather than truncates, because a factor such as 1.15 has no exact binary form: 1.15 × 100
// comes out just under 115 and a plain cast would give 114%.
QString percentOf(double factor)
{
    return QString::number(static_cast<long long>(std::round(factor * 100))) + QStringLiteral("%");
}

// One named size: a sample in the preset's own size over its name.
class Chip : public QAbstractButton {
public:
    explicit Chip(const UIScale::Preset& preset)
        : m_preset(preset)
    {
        setCursor(Qt::PointingHandCursor);
        // Selection is not Qt's checked state; it comes from selected(), so a click alone never
        // marks a chip.
        setCheckable(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolTip(QStringLiteral("ตั้งขนาดตัวอักษร ") + preset.name + QStringLiteral(" (") + percentOf(preset.factor) +
                   QStringLiteral(")"));
        // The caption font follows the factor, so a change alters the size hint as well as the
        // picture.
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            updateGeometry();
            update();
        });
    }

    // The tolerance absorbs floating-point error: 1.0004 still counts as a preset of 1.0, while
    // 1.01 matches no such preset and is a custom size.
    bool selected() const { return std::abs(UIScale::shared().factor() - m_preset.factor) < 0.001; }

    QSize sizeHint() const override
    {
        const QFontMetricsF sample(sampleFont());
        const QFontMetricsF caption(captionFont());
        const double w = std::max(sample.horizontalAdvance(sampleText()), caption.horizontalAdvance(captionText()));
        // Leaves 6 points on each side of the wider text, and 10 above and below the two texts
        // with their gap of 4. With a sample 60 wide and a caption 80 wide the chip asks for 92.
        return {static_cast<int>(std::ceil(w + 12)),
                static_cast<int>(std::ceil(sample.height() + 4 + caption.height() + 20))};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette look = Palette::of(this);
        const bool on = selected();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(on ? Palette::alpha(look.accent, 0.1) : look.well);
        p.setPen(QPen(on ? look.accent : look.hairline, on ? 2 : 1));
        // The inset is half the pen width (1 for the 2-wide pen, 0.5 for the 1-wide one), since a
        // stroke is centred on its path and its outer half would be clipped at the widget's edge.
        const double inset = on ? 1 : 0.5;
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10, 10);

        const QFontMetricsF sample(sampleFont());
        const QFontMetricsF caption(captionFont());
        const double total = sample.height() + 4 + caption.height();
        // Centres sample, gap and caption as one block, using the same gap of 4 as sizeHint(): in
        // a chip 70 high with a total of 40, drawing starts at 15.
        double y = (height() - total) / 2;
        p.setPen(look.text);
        p.setFont(sampleFont());
        p.drawText(QRectF(0, y, width(), sample.height()), Qt::AlignCenter, sampleText());
        y += sample.height() + 4;
        p.setPen(on ? look.accent : look.secondary);
        p.setFont(captionFont());
        p.drawText(QRectF(0, y, width(), caption.height()), Qt::AlignCenter, captionText());
    }

private:
    static QString sampleText() { return QStringLiteral("กขค Aa"); }
    QString captionText() const { return m_preset.name + QStringLiteral(" ") + percentOf(m_preset.factor); }
    // The scale is fixed at 1.0 so that the sample shows its own preset and not the current
    // factor: a preset of 1.2 is drawn at 15.6 points whatever size is set.
    QFont sampleFont() const { return KitFont::sized(13 * m_preset.factor, 1.0, QFont::Medium); }
    QFont captionFont() const
    {
        return KitFont::text(UIText::caption, m_scale, selected() ? std::optional(QFont::DemiBold) : std::nullopt);
    }

    UIScale::Preset m_preset;
    double m_scale = 1;
};

} // namespace

TextSizeSettings::TextSizeSettings(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* head = new QVBoxLayout;
    head->setSpacing(2);
    head->addWidget(new TextLabel(UIText::body, QStringLiteral("ขนาดตัวอักษรทั้งแอพ")));
    // Created empty; the refresh() at the end of the constructor gives it its first text.
    m_current = (new TextLabel(UIText::caption))->secondary()->wrap();
    head->addWidget(m_current);
    column->addLayout(head);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(10);
    for (const auto& preset : UIScale::presets()) {
        auto* chip = new Chip(preset);
        // Copied by value for the click handler, which runs long after the loop's reference has
        // gone.
        const double factor = preset.factor;
        connect(chip, &QAbstractButton::clicked, this, [factor] { UIScale::shared().setFactor(factor); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    column->addLayout(chips);
    column->addWidget(new HLine);
    column->addWidget(
        (new TextLabel(UIText::caption,
                       QStringLiteral("คีย์ลัด: Ctrl++ ขยาย · Ctrl+− ย่อ · Ctrl+0 กลับขนาดปกติ (เมนู มุมมอง) · "
                                      "หรือกดปุ่ม A− / A+ มุมขวาบนของแต่ละหน้า · เล็กสุด 85% ใหญ่สุด 145%")))
            ->secondary()
            ->wrap());
    connect(&UIScale::shared(), &UIScale::factorChanged, this, &TextSizeSettings::refresh);
    refresh();
}

QString TextSizeSettings::currentLine()
{
    const auto& scale = UIScale::shared();
    // A factor that matches a preset is shown by name with its percentage; any other is called
    // custom and followed by a hint on how to get back.
    if (const auto name = scale.presetName())
        return QStringLiteral("ตอนนี้: ") + *name + QStringLiteral(" (") + scale.percentText() + QStringLiteral(")");
    return QStringLiteral("ตอนนี้: กำหนดเอง ") + scale.percentText() +
           QStringLiteral(" · กดเลือกขนาดด้านล่าง หรือ Ctrl+0 กลับขนาดปกติ");
}

void TextSizeSettings::refresh()
{
    m_current->setTextIfChanged(currentLine());
    for (auto* chip : m_chips)
        chip->update();
}
