#pragma once

#include "ui/kit/KitFont.h"
#include "ui/kit/Palette.h"
#include "ui/kit/UIScale.h"

#include <QBoxLayout>
#include <QPainter>
#include <QWidget>

#include <functional>

// Small layout helpers of the pages: boxes without margins, sizes in points
// × the text-size factor, and a hairline divider.
namespace Boxes {

inline QHBoxLayout* row(int spacing = 0, QWidget* parent = nullptr)
{
    auto* box = new QHBoxLayout(parent);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

inline QVBoxLayout* column(int spacing = 0, QWidget* parent = nullptr)
{
    auto* box = new QVBoxLayout(parent);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

// Calls `apply` with the text-size factor now and on every change while
// `owner` exists.
inline void scaled(QObject* owner, std::function<void(double)> apply)
{
    UIScale::shared().watch(owner, std::move(apply));
}

inline int px(double points, double s)
{
    return static_cast<int>(std::lround(points * s));
}

// A 1-point rule `length` × the factor long, in the stronger hairline colour.
class Divider : public QWidget {
public:
    Divider(double length, Qt::Orientation orientation = Qt::Vertical)
    {
        scaled(this, [this, length, orientation](double s) {
            if (orientation == Qt::Vertical)
                setFixedSize(1, px(length, s));
            else
                setFixedSize(px(length, s), 1);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Palette::of(this).hair2);
    }
};

} // namespace Boxes
