#include "ui/onboarding/StepRow.h"

#include "ui/kit/KitFont.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// The round badge in front of a row.
class StepRow::Badge : public QWidget {
public:
    explicit Badge(int number)
        : m_number(number)
    {
        UIScale::shared().watch(this, [this](double s) {
            m_scale = s;
            setFixedSize(qRound(30 * s), qRound(30 * s));
            update();
        });
    }
    void setRow(OnboardingSnapshot::Row row)
    {
        if (row != m_row) {
            m_row = row;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Palette pal = Palette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        using Row = OnboardingSnapshot::Row;
        p.setBrush(m_row == Row::done ? Palette::alpha(Palette::green(), 0.18)
                                      : (m_row == Row::current ? pal.accent : pal.button));
        p.drawEllipse(QRectF(rect()));
        if (m_row == Row::done) {
            p.setFont(KitFont::icons(15, m_scale));
            p.setPen(Palette::green());
            p.drawText(rect(), Qt::AlignCenter, Icons::material(QStringLiteral("checkmark")));
        } else {
            p.setFont(KitFont::sized(14, m_scale, QFont::Bold));
            p.setPen(m_row == Row::current ? QColor(Qt::white) : pal.secondary);
            p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
        }
    }

private:
    int m_number;
    double m_scale = 1;
    OnboardingSnapshot::Row m_row = OnboardingSnapshot::Row::pending;
};

StepRow::StepRow(int number, const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_badge(new Badge(number))
    , m_title((new TextLabel(16, QFont::DemiBold, title))->wrap())
    , m_again(new LinkButton(QStringLiteral("ดูอีกครั้ง"), UIText::caption))
    , m_detail((new TextLabel(13, QFont::Normal))->secondary()->wrap())
    , m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_badge, 0, Qt::AlignTop);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(m_title, 1);
    titleLine->addWidget(m_again, 0, Qt::AlignTop);
    body->addLayout(titleLine);
    body->addWidget(m_detail);
    body->addWidget(m_content);
    row->addLayout(body, 1);
    UIScale::shared().watch(this, [row, body, this](double s) {
        row->setSpacing(qRound(14 * s));
        body->setSpacing(qRound(4 * s));
        setContentsMargins(0, 0, 0, qRound(18 * s));
        m_content->setContentsMargins(0, qRound(6 * s), 0, 0);
    });
    connect(m_again, &QAbstractButton::clicked, this, [this] { onLookAgain(); });
}

void StepRow::show(OnboardingSnapshot::Row row, const QString& detail, bool lookAgain, bool contentOpen)
{
    m_badge->setRow(row);
    m_title->setSecondary(row == OnboardingSnapshot::Row::pending);
    m_again->setVisible(lookAgain);
    m_detail->setTextIfChanged(detail);
    m_detail->setVisible(!detail.isEmpty());
    m_content->setVisible(contentOpen);
}

void StepRow::setTitle(const QString& title)
{
    m_title->setTextIfChanged(title);
}
