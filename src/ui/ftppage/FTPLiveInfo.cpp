/*
 * Shows the state of the live connection in one column, refreshed from a snapshot. The constructor
 * creates the widgets for both the one-camera and the several-camera form, and show() switches
 * between them by visibility, so no widget is rebuilt. Each of the three figures stacks a value, a
 * label and an optional note, and leaves the fitting of value and unit to a small widget that
 * places them by hand. The read-back methods test visibility first where a hidden label may still
 * hold an older text.
 */
#include "ui/ftppage/FTPLiveInfo.h"

#include "core/ThaiTime.h"
#include "ui/ftppage/FTPBox.h"
#include "ui/kit/CamTile.h"
#include "ui/ftppage/FTPCamValuesRow.h"
#include "ui/ftppage/FTPCameraList.h"
#include "ui/ftppage/FTPLink.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/PopPanel.h"
#include "ui/ftppage/FTPWhyWeak.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/OvPill.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A figure's value and its unit side by side, `gap` × the text-size factor
// apart, the unit on the value's first baseline. Where room is short the
// value is drawn smaller (down to its least size); the unit stays whole.
class ValueAndUnit : public QWidget {
public:
    // Both labels become children of this widget, which has no layout and places them itself in
    // place().
    ValueAndUnit(TextLabel* value, TextLabel* unit, double gap)
        : m_value(value)
        , m_unit(unit)
    {
        m_value->setParent(this);
        m_unit->setParent(this);
        UIScale::shared().watch(this, [this, gap](double s) {
            m_gap = int(gap * s);
            updateGeometry();
        });
    }
    // The two hints differ only in the value's width; the unit counts in full in both, so a layout
    // can squeeze the value alone.
    QSize sizeHint() const override { return measure(m_value->sizeHint().width()); }
    QSize minimumSizeHint() const override { return measure(m_value->minimumSizeHint().width()); }

protected:
    bool event(QEvent* event) override
    {
        // A new text or size of either label.
        if (event->type() == QEvent::LayoutRequest) {
            // Both calls are needed: updateGeometry passes the new hints on to the parent layout,
            // and place() covers the case where this widget keeps its size and gets no resize
            // event.
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    QSize measure(int valueWidth) const
    {
        return {valueWidth + m_gap + m_unit->sizeHint().width(),
                std::max(m_value->sizeHint().height(), m_unit->sizeHint().height())};
    }
    void place()
    {
        const QSize unit = m_unit->sizeHint();
        // What is left for the value once gap and unit are taken off: a width of 100 with a gap of
        // 6 and a unit of 24 leaves 70.
        const int room = width() - m_gap - unit.width();
        // With a least width of 54 and a full width of 90, a room of 70 is used as it is, 120
        // gives 90 and 30 gives 54. In the last case the unit runs past the right edge, which the
        // minimum size hint keeps a layout from causing.
        const int value = std::clamp(room, m_value->minimumSizeHint().width(), m_value->sizeHint().width());
        // The value gets its geometry before the unit is moved, because its baseline is read below
        // and depends on the size it is drawn at.
        m_value->setGeometry(0, 0, value, m_value->sizeHint().height());
        m_unit->resize(unit);
        // The value's baseline moves up as it is drawn smaller.
        m_unit->move(value + m_gap, qRound(m_value->firstBaseline() - m_unit->firstBaseline()));
    }

    TextLabel* m_value;
    TextLabel* m_unit;
    int m_gap = 0;
};

} // namespace

// One figure of today: the value large with its unit, the label, and an
// optional note with a symbol.
class FTPLiveInfo::Figure : public QWidget {
public:
    // `first` drops the left margin, so the leftmost figure lines up with the rest of the column
    // while the others keep clear of the vertical rule before them.
    Figure(const QString& unit, bool first)
    {
        auto* column = new QVBoxLayout(this);
        column->setSpacing(0);
        m_value = (new TextLabel(46, QFont::DemiBold))->shrink(0.6);
        m_unit = (new TextLabel(17, QFont::Medium, unit))->secondary();
        column->addWidget(new ValueAndUnit(m_value, m_unit, 6));
        m_label = (new TextLabel(15, QFont::Normal))->secondary()->shrink(0.8);
        auto* labelGap = new QWidget;
        column->addWidget(labelGap);
        column->addWidget(m_label);
        auto* noteRow = new QHBoxLayout;
        m_noteRow = noteRow;
        m_noteIcon = new IconLabel(QStringLiteral("clock"), 12);
        m_note = (new TextLabel(14, QFont::Normal))->shrink(0.8);
        noteRow->addWidget(m_noteIcon);
        noteRow->addWidget(m_note, 1);
        // A second fact stands under the first, where its text begins.
        m_noteMoreRow = new QHBoxLayout;
        m_noteMoreRow->setSpacing(0);
        m_noteMore = (new TextLabel(14, QFont::Normal))->shrink(0.8);
        m_noteMoreRow->addWidget(m_noteMore, 1);
        auto* noteLines = new QVBoxLayout;
        noteLines->setSpacing(0);
        noteLines->setContentsMargins(0, 0, 0, 0);
        noteLines->addLayout(noteRow);
        noteLines->addLayout(m_noteMoreRow);
        // Both note lines sit in one widget, so hiding it also takes away their top margin.
        m_noteBox = new QWidget;
        m_noteBox->setLayout(noteLines);
        column->addWidget(m_noteBox);
        // Takes up spare height, so the values stay level when only one figure carries a note.
        column->addStretch(1);
        UIScale::shared().watch(this, [column, first, labelGap, noteRow, noteLines](double s) {
            column->setContentsMargins(first ? 0 : int(22 * s), int(20 * s), 4, int(20 * s));
            labelGap->setFixedHeight(int(8 * s));
            noteRow->setSpacing(int(5 * s));
            noteLines->setContentsMargins(0, int(2 * s), 0, 0);
        });
    }

    // Refills the figure in place. An absent note only hides its box and leaves the old texts in
    // the labels, which is why note() and noteLines() check visibility.
    void set(const QString& value, const QString& label, const std::optional<QColor>& color,
             const std::optional<FTPPageTexts::Note>& note, const QColor& noteColor, bool narrow)
    {
        m_value->setPoints(narrow ? 40 : 46);
        m_value->setTextIfChanged(value);
        m_value->setColor(color);
        m_label->setTextIfChanged(label);
        m_noteBox->setVisible(note.has_value());
        if (note) {
            m_noteIcon->setSymbol(note->symbol);
            m_noteIcon->setColor(noteColor);
            m_note->setTextIfChanged(note->text);
            m_note->setColor(noteColor);
            m_noteMore->setTextIfChanged(note->more);
            m_noteMore->setColor(noteColor);
            m_noteMore->setVisible(!note->more.isEmpty());
            // The indent is the symbol's width plus the row's spacing, so 12 and 5 give 17. It is
            // worked out on each call because the spacing follows the text-size factor.
            m_noteMoreRow->setContentsMargins(m_noteIcon->sizeHint().width() + m_noteRow->spacing(), 0, 0, 0);
        }
    }
    QString value() const { return m_value->text(); }
    TextLabel* valueLabel() const { return m_value; }
    TextLabel* unitLabel() const { return m_unit; }
    IconLabel* noteIcon() const { return m_noteIcon; }
    // Visibility is judged relative to this figure, so the answer does not depend on whether the
    // window is open.
    QString note() const { return m_noteBox->isVisibleTo(this) ? m_note->text() : QString(); }
    QList<TextLabel*> noteLines() const
    {
        QList<TextLabel*> lines;
        // The second line can be hidden by itself or along with the box; isVisibleTo covers both,
        // so a figure without a note gives an empty list.
        for (TextLabel* line : {m_note, m_noteMore})
            if (line->isVisibleTo(this))
                lines.append(line);
        return lines;
    }

private:
    TextLabel* m_value;
    TextLabel* m_unit;
    TextLabel* m_label;
    QWidget* m_noteBox;
    IconLabel* m_noteIcon;
    TextLabel* m_note;
    QHBoxLayout* m_noteRow;
    QHBoxLayout* m_noteMoreRow;
    TextLabel* m_noteMore;
};

FTPLiveInfo::FTPLiveInfo(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pill = new OvPill(OvPill::Size::large, OvPill::Mark::dot);
    column->addWidget(m_pill, 0, Qt::AlignLeft);
    m_title = (new TextLabel(34, QFont::Bold))->shrink(0.7);
    m_title->setContentsMargins(0, 12, 0, 6);
    column->addWidget(m_title);

    m_route = new QWidget;
    auto* route = new QHBoxLayout(m_route);
    route->setContentsMargins(0, 0, 0, 0);
    route->setSpacing(10);
    m_cameraIP = (new TextLabel(15, QFont::Normal))->design(KitFont::Design::mono)->secondary()->typed();
    m_arrow = new IconLabel(QStringLiteral("arrow.right"), 12);
    m_arrow->setTertiary(true);
    m_macIP = (new TextLabel(15, QFont::Normal))->design(KitFont::Design::mono)->secondary()->typed();
    m_sinceDot = (new TextLabel(15, QFont::Normal, QStringLiteral("·")))->tertiary();
    // Where the column is at its narrowest the time gives way, the addresses never.
    m_since = (new TextLabel(15, QFont::Normal))->secondary()->shrink(0.8);
    route->addWidget(m_cameraIP);
    route->addWidget(m_arrow);
    route->addWidget(m_macIP);
    route->addWidget(m_sinceDot);
    route->addWidget(m_since);
    route->addStretch(1);
    column->addWidget(m_route);

    // The figures and their two rules share one widget, so that show() can set the distance around
    // the whole block through its margins.
    m_figures = new QWidget;
    auto* figuresBox = new QVBoxLayout(m_figures);
    figuresBox->setContentsMargins(0, 0, 0, 0);
    figuresBox->setSpacing(0);
    figuresBox->addWidget(new HLine);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(0);
    m_figure[0] = new Figure(QStringLiteral("รูป"), true);
    m_figure[1] = new Figure(QStringLiteral("วิ/รูป"), false);
    m_figure[2] = new Figure(QStringLiteral("ครั้ง"), false);
    figures->addWidget(m_figure[0], 1);
    figures->addWidget(new HLine(nullptr, Qt::Vertical));
    figures->addWidget(m_figure[1], 1);
    figures->addWidget(new HLine(nullptr, Qt::Vertical));
    figures->addWidget(m_figure[2], 1);
    figuresBox->addLayout(figures);
    figuresBox->addWidget(new HLine);
    column->addWidget(m_figures);

    m_cameras = new FTPCameraList(actions);
    // Goes through a lambda so that the callback set on this object at the time of the fold is the
    // one that runs.
    m_cameras->onFold = [this] { onFoldCameras(); };
    column->addWidget(m_cameras);

    m_advice = new FTPBox(12, [](const QWidget*) { return Palette::alpha(Palette::orange(), 0.09); },
                          [](const QWidget*) { return Palette::alpha(Palette::orange(), 0.28); });
    auto* advice = new QHBoxLayout(m_advice);
    auto* wifi = new IconLabel(QStringLiteral("wifi.exclamationmark"), 18);
    wifi->setColor(Palette::orange());
    m_adviceTile = new CamTile({}, 0, 22);
    m_adviceText = (new TextLabel(15, QFont::DemiBold))->maxLines(2);
    m_adviceText->wrap();
    m_adviceText->setColor(Palette::orange());
    m_why = new FTPLink(QStringLiteral("ทำไม?"), QString(), false);
    m_why->setUnderline(true);
    m_why->setColor(Palette::alpha(Palette::orange(), 0.9));
    m_whyWeak = new FTPWhyWeak(actions);
    m_whyPop = new PopPanel(m_why, m_whyWeak);
    connect(m_why, &QAbstractButton::clicked, m_whyPop, &PopPanel::toggle);
    advice->addWidget(wifi);
    advice->addWidget(m_adviceTile);
    advice->addWidget(m_adviceText, 1);
    advice->addWidget(m_why);
    column->addWidget(m_advice);

    // The flexible space that pushes the values row to the bottom of the column; show() makes it a
    // fixed gap in the narrow form.
    m_gap = new QWidget;
    m_gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column->addWidget(m_gap);
    column->addWidget(new HLine);
    m_values = new FTPCamValuesRow(actions);
    m_values->setContentsMargins(0, 16, 0, 0);
    column->addWidget(m_values);
    UIScale::shared().watch(this, [=, this](double s) {
        advice->setSpacing(int(12 * s));
        advice->setContentsMargins(int(16 * s), int(14 * s), int(16 * s), int(14 * s));
        m_gap->setMinimumHeight(int(16 * s));
        m_values->setContentsMargins(0, int(16 * s), 0, 0);
    });
}

// Fills the column from top to bottom out of one snapshot. Both forms share the pill, figures,
// advice and values row; only the part between pill and figures is swapped. Sizes that depend on
// the form are multiplied by the factor here, as the constructor's watcher does not know the form.
void FTPLiveInfo::show(const FTPPageSnapshot& s, bool narrow, bool allCameras)
{
    const double sc = UIScale::shared().factor();
    const bool multi = s.multiCamera();
    const FTPPageTexts::Line pill = FTPPageTexts::livePill(s);
    m_pillText = pill.text;
    m_pill->set(pill.text, Palette::of(this).tint(pill.color));

    // Exactly one of the two forms shows: title and route for one camera, the list for several.
    m_title->setVisible(!multi);
    m_route->setVisible(!multi);
    m_cameras->setVisible(multi);
    if (!multi) {
        m_title->setPoints(narrow ? 30 : 34);
        m_title->setTextIfChanged(s.cameraModel.value_or(QStringLiteral("กล้อง")));
        m_title->setContentsMargins(0, int((narrow ? 12 : 16) * sc), 0, int(6 * sc));
        m_cameraIP->setTextIfChanged(s.cameraIP.value_or(QStringLiteral("—")));
        m_macIP->setTextIfChanged(QStringLiteral("เครื่องนี้ ") + s.macIP.value_or(QStringLiteral("—")));
        // Without a connection time the dot goes too, so the route does not end in a loose
        // separator.
        const bool since = s.stats.lastConnectedAt.has_value();
        m_sinceDot->setVisible(since);
        m_since->setVisible(since);
        if (since)
            m_since->setTextIfChanged((s.connected() ? QStringLiteral("ต่ออยู่ตั้งแต่ ") : QStringLiteral("ต่อล่าสุด "))
                                      + hhmm(*s.stats.lastConnectedAt));
    } else {
        m_cameras->setContentsMargins(0, int(14 * sc), 0, int(18 * sc));
        m_cameras->show(s.cameras, allCameras, narrow);
    }
    // At a factor of 1 the wide form gets 26 above and 24 below with one camera, but 20 and 0 with
    // several.
    m_figures->setContentsMargins(0, int((multi ? (narrow ? 16 : 20) : (narrow ? 20 : 26)) * sc), 0,
                                  multi ? 0 : int(24 * sc));

    const Palette look = Palette::of(this);
    const std::optional<FTPPageTexts::Note> note = FTPPageTexts::receivedNote(s);
    // The note's colour is read only when there is a note, since an empty optional must not be
    // dereferenced.
    m_figure[0]->set(QString::number(s.stats.receivedToday), multi ? QStringLiteral("รับวันนี้ (รวม)") : QStringLiteral("รับวันนี้"),
                     std::nullopt, note, note ? look.tint(note->color) : QColor(), narrow);
    m_figure[1]->set(FTPPageTexts::secondsText(s.stats.avgSeconds), QStringLiteral("เฉลี่ยต่อรูป"), std::nullopt,
                     std::nullopt, QColor(), narrow);
    // Zero drops keep the default colour; the first one turns the figure orange.
    m_figure[2]->set(QString::number(s.stats.drops), QStringLiteral("สัญญาณหลุดวันนี้"),
                     s.stats.drops > 0 ? std::optional(Palette::orange()) : std::nullopt, std::nullopt, QColor(), narrow);

    // With one camera this list stays empty on purpose, and the advice then rests on s.signal
    // alone.
    m_adviceCams = multi ? s.weakCameras() : QList<FTPCameraRow>{};
    // With several cameras one weak camera is enough; with one camera a fair signal already
    // counts, not only a weak one.
    const bool advise = multi ? !m_adviceCams.isEmpty() : (s.signal == CameraSignal::weak || s.signal == CameraSignal::fair);
    m_advice->setVisible(advise);
    if (advise) {
        m_adviceText->setTextIfChanged(FTPPageTexts::advice(m_adviceCams, s.signal));
        // The tile can name just one camera. Two weak cameras hide it, and so does the one-camera
        // form, where the list is empty.
        m_adviceTile->setVisible(m_adviceCams.size() == 1);
        if (m_adviceCams.size() == 1)
            m_adviceTile->set(m_adviceCams.first().letter, m_adviceCams.first().colorIndex);
        m_whyWeak->show(s, m_adviceCams);
    }
    // Wide, the gap may stretch; narrow, it is held at 18 × the factor so the stacked column stays
    // compact.
    m_gap->setSizePolicy(QSizePolicy::Preferred, narrow ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    // setFixedHeight sets the minimum as well as the maximum. For the wide form this lifts the
    // limit left by a narrow pass, but also raises the minimum to QWIDGETSIZE_MAX.
    m_gap->setFixedHeight(narrow ? int(18 * sc) : QWIDGETSIZE_MAX);
    // Must follow the call above: it brings the minimum back down, without which the column would
    // ask for an enormous height.
    if (!narrow)
        m_gap->setMinimumHeight(int(16 * sc));
    m_values->show(s);
}

QString FTPLiveInfo::title() const
{
    // Empty with several cameras, when the label is hidden but may still hold the last single
    // camera's model.
    return m_title->isVisibleTo(this) ? m_title->text() : QString();
}

QString FTPLiveInfo::routeText() const
{
    if (!m_route->isVisibleTo(this))
        return QString();
    // Rebuilds the line from its labels; the arrow is an icon on screen, so it is written here as
    // a character.
    QString text = m_cameraIP->text() + QStringLiteral(" → ") + m_macIP->text();
    if (m_since->isVisibleTo(this))
        text += QStringLiteral(" · ") + m_since->text();
    return text;
}

TextLabel* FTPLiveInfo::figureValue(int i) const
{
    // i runs from 0 to 2: photos received, average seconds, drops.
    return m_figure[i]->valueLabel();
}

TextLabel* FTPLiveInfo::figureUnit(int i) const
{
    return m_figure[i]->unitLabel();
}

IconLabel* FTPLiveInfo::noteSymbol() const
{
    // Only the first figure is ever handed a note, so the note readers all go to index 0.
    return m_figure[0]->noteIcon();
}

QString FTPLiveInfo::figure(int i) const
{
    return m_figure[i]->value();
}

QString FTPLiveInfo::note() const
{
    return m_figure[0]->note();
}

QList<TextLabel*> FTPLiveInfo::noteLines() const
{
    return m_figure[0]->noteLines();
}

QString FTPLiveInfo::advice() const
{
    return m_advice->isVisibleTo(this) ? m_adviceText->text() : QString();
}

bool FTPLiveInfo::adviceShown() const
{
    return m_advice->isVisibleTo(this);
}
