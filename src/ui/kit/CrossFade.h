#pragma once

#include <QLabel>

class QVariantAnimation;

// A still picture of a widget laid over it that fades out while the widget
// takes its new look underneath, so that a change reads as one soft
// transition. It removes itself once faded.
class CrossFade : public QLabel {
    Q_OBJECT
public:
    // Pictures `target` as it is now and fades that picture out over `ms`
    // milliseconds with an ease-in-out curve. Nothing when `target` is not
    // on screen.
    static CrossFade* over(QWidget* target, int ms);

    QVariantAnimation* animation() const { return m_fade; }

private:
    CrossFade(QWidget* target, int ms);

    QVariantAnimation* m_fade;
};
