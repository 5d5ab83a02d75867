/*
 * Builds a fixed-width column of four rows once, then refreshes them in place from a page
 * snapshot. The constructor stores the changing widgets of each row in m_rows, and show() relies
 * on the order set there: address, port, user, password. The eye button only calls the page's
 * toggle action; its symbol and tooltip follow when show() receives a snapshot with the new
 * showPassword.
 */
#include "ui/ftppage/FTPValuesList.h"

#include "ui/ftppage/FTPCopyButton.h"
#include "ui/ftppage/FTPPageTexts.h"
#include "ui/kit/HLine.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextFormats.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/UIScale.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

FTPValuesList::FTPValuesList(const FTPPageActions& actions, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->setContentsMargins(16, 12, 16, 12);
    header->addWidget(new IconTile(QStringLiteral("camera"), Palette::blue(), 28, IconTile::Look::tint));
    header->addWidget(new TextLabel(15, QFont::DemiBold, QStringLiteral("ค่าที่กรอกในกล้อง")), 1);
    column->addLayout(header);

    const QString labels[4] = {QStringLiteral("ที่อยู่"), QStringLiteral("พอร์ต"), QStringLiteral("ผู้ใช้"),
                               QStringLiteral("รหัส")};
    m_eye = new FTPIconButton(QStringLiteral("eye"), QStringLiteral("ดูรหัส"));
    // The lambda keeps its own copy of the callback, so a click does not depend on the caller's
    // actions object still existing.
    connect(m_eye, &QAbstractButton::clicked, this, [toggle = actions.togglePassword] { toggle(); });
    for (int i = 0; i < 4; ++i) {
        column->addWidget(new HLine);
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->setContentsMargins(16, 8, 16, 8);
        auto* label = (new TextLabel(14, QFont::Normal, labels[i]))->secondary();
        // One width for all four labels makes the values start at the same x; at a factor of 1.25
        // it is 65 pixels.
        UIScale::shared().watch(label, [label](double s) { label->setFixedWidth(int(52 * s)); });
        Row& r = m_rows[i];
        r.value = (new TextLabel(15, QFont::Normal))->design(KitFont::Design::mono)->selectable()->shrink(0.55)->typed();
        // The other ports in monospace, the words between them in the text's face.
        r.extra = (new TextLabel(13, QFont::Normal))->tertiary();
        r.extra->setTextFormat(Qt::RichText);
        r.copy = new FTPCopyButton;
        row->addWidget(label);
        row->addWidget(r.value);
        row->addWidget(r.extra);
        row->addStretch(1);
        if (i == 3)
            row->addWidget(m_eye);
        row->addWidget(r.copy);
        column->addLayout(row);
    }
    UIScale::shared().watch(this, [this](double s) { setFixedWidth(int(380 * s)); });
}

void FTPValuesList::show(const FTPPageSnapshot& s)
{
    const QFont mono = KitFont::sized(13, UIScale::shared().factor(), QFont::Normal, KitFont::Design::mono);
    // The shown text and the text to copy are separate because the first can be a notice or a
    // masked password. Without a copy value the button is hidden and its earlier text is left as
    // it was.
    const auto put = [&](Row& r, const QString& value, const QString& extra, const std::optional<QString>& copy) {
        r.value->setTextIfChanged(value);
        r.extra->setTextIfChanged(TextFormats::withPiecesIn(extra, s.otherPorts(), mono));
        r.extra->setVisible(!extra.isEmpty());
        r.copy->setVisible(copy.has_value());
        if (copy)
            r.copy->setText(*copy);
    };
    put(m_rows[0], s.macIP.value_or(QStringLiteral("— ยังไม่ต่อ Wi-Fi")), QString(), s.macIP);
    const bool ports = !s.ports.isEmpty();
    put(m_rows[1], ports ? s.mainPort() : QStringLiteral("— ยังเปิดไม่ได้"), ports ? FTPPageTexts::otherPortsText(s) : QString(),
        ports ? std::optional(s.mainPort()) : std::nullopt);
    put(m_rows[2], s.username, QString(), s.username);
    // The button always gets the real password, whether or not it is shown.
    put(m_rows[3], s.shownPassword(), QString(), s.password);
    m_eye->setSymbol(s.showPassword ? QStringLiteral("eye.slash") : QStringLiteral("eye"));
    m_eye->setToolTip(s.showPassword ? QStringLiteral("ซ่อนรหัส") : QStringLiteral("ดูรหัส"));
}
