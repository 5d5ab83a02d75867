#include "ui/ftppage/FTPStageCard.h"

#include "ui/ftppage/FTPLiveStage.h"
#include "ui/ftppage/FTPOffStage.h"
#include "ui/ftppage/FTPOpeningStage.h"
#include "ui/ftppage/FTPWaitStage.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A stack that is as tall as the face on show, not the tallest face.
class FaceStack : public QStackedWidget {
public:
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int w) const override
    {
        return currentWidget() ? currentWidget()->heightForWidth(w) : 0;
    }
};

} // namespace

FTPStageCard::FTPStageCard(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    m_faces = new FaceStack;
    m_off = new FTPOffStage(actions);
    m_opening = new FTPOpeningStage;
    m_wait = new FTPWaitStage(actions);
    m_live = new FTPLiveStage(actions);
    for (QWidget* face : {static_cast<QWidget*>(m_off), static_cast<QWidget*>(m_opening),
                          static_cast<QWidget*>(m_wait), static_cast<QWidget*>(m_live)}) {
        face->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
        m_faces->addWidget(face);
    }
    connect(m_faces, &QStackedWidget::currentChanged, this, [this](int index) {
        for (int i = 0; i < m_faces->count(); ++i)
            m_faces->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                              i == index ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        m_faces->updateGeometry();
    });
    m_off->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    column->addWidget(m_faces);
    UIScale::shared().watch(this, [this](double s) {
        m_scale = s;
        update();
    });
}

QWidget* FTPStageCard::face() const
{
    return m_faces->currentWidget();
}

void FTPStageCard::show(const FTPPageSnapshot& s, double cw, bool narrow)
{
    using Stage = FTPPageSnapshot::Stage;
    const bool idleOrBusy = s.portBusy || s.idle();
    if (s.stage != m_stage || idleOrBusy != m_idleOrBusy)
        update();
    m_stage = s.stage;
    m_idleOrBusy = idleOrBusy;
    switch (s.stage) {
    case Stage::off:
        m_off->show(narrow);
        m_faces->setCurrentWidget(m_off);
        break;
    case Stage::opening:
        m_opening->show(s.reopening);
        m_faces->setCurrentWidget(m_opening);
        break;
    case Stage::waiting:
        m_wait->show(s, cw, narrow);
        m_faces->setCurrentWidget(m_wait);
        break;
    case Stage::live:
        m_live->show(s, cw, narrow);
        m_faces->setCurrentWidget(m_live);
        break;
    }
}

void FTPStageCard::paintEvent(QPaintEvent*)
{
    using Stage = FTPPageSnapshot::Stage;
    const Palette look = Palette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    const double radius = 18 * m_scale;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, look.card);

    std::optional<QColor> tint;
    if (m_stage == Stage::waiting)
        tint = m_idleOrBusy ? Palette::orange() : look.accent;
    else if (m_stage == Stage::live)
        tint = Palette::green();
    const bool live = m_stage == Stage::live;
    const QColor glow = tint ? Palette::alpha(*tint, live ? 0.07 : 0.10) : QColor::fromRgbF(1, 1, 1, 0.035f);
    const QPointF centre(box.width() * (live ? 0.75 : 0.5), -0.12 * box.height());
    QRadialGradient gradient(centre, 0.62 * std::max(box.width(), box.height()));
    gradient.setColorAt(0, glow);
    gradient.setColorAt(1, Qt::transparent);
    p.save();
    p.setClipPath(shape);
    p.fillRect(box, gradient);
    p.restore();

    const QColor border = tint ? Palette::alpha(*tint, live ? 0.22 : 0.28) : look.hairline;
    p.setPen(QPen(border, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}
