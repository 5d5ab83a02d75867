/*
 * Covers a widget with a sibling label holding its snapshot and fades that label out, so over()
 * has to be called before the widget changes.
 */
#include "ui/kit/CrossFade.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

CrossFade* CrossFade::over(QWidget* target, int ms)
{
    if (!target || !target->isVisible() || !target->parentWidget() || target->size().isEmpty())
        return nullptr;
    return new CrossFade(target, ms);
}

CrossFade::CrossFade(QWidget* target, int ms)
    : QLabel(target->parentWidget())
    , m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPixmap(target->grab());
    setGeometry(target->geometry());
    auto* opacity = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacity);
    raise();
    // A child created under a parent already on screen stays hidden until it is shown itself.
    QLabel::show();
    m_fade->setDuration(ms);
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QVariantAnimation::valueChanged, opacity,
            [opacity](const QVariant& v) { opacity->setOpacity(v.toDouble()); });
    // The overlay deletes itself here, so a caller must not use the returned pointer after the
    // fade.
    connect(m_fade, &QVariantAnimation::finished, this, &QObject::deleteLater);
    m_fade->start();
}
