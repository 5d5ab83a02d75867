/*
 * Builds a window-modal dialog around one guest link. The constructor derives that link once from
 * the web address and the event code, and the drawn code, the visible text, the copy button and
 * the saved PNG all work from the stored string. An empty string marks an event without a link and
 * blocks copying and saving. Saving runs from chooseFile through a non-blocking file dialog into
 * write, which renders a separate PNG and reports failures in the label under the buttons.
 */
#include "ui/overview/QRSheet.h"

#include "core/Links.h"
#include "core/ThaiTime.h"
#include "status/QRCode.h"
#include "ui/kit/Boxes.h"
#include "ui/kit/Card.h"
#include "ui/kit/Icons.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/TextLabel.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QShortcut>
#include <QStandardPaths>

namespace {

// The code on white, drawn without smoothing.
class BigCode : public QWidget {
public:
    explicit BigCode(const QImage& code)
        : m_code(code)
    {
        Boxes::scaled(this, [this](double s) {
            m_scale = s;
            // The extra 36 pixels are the 18 on each side that paintEvent takes off again, so the
            // code gets the scaled 232 to itself. At scale 1 the widget is 268 pixels square; the
            // margin does not grow with the scale.
            setFixedSize(Boxes::px(232, s) + 36, Boxes::px(232, s) + 36);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Card::paintShape(p, rect(), 14, Qt::white, std::nullopt, 0, Palette::of(this).hairline);
        const QRectF inner = QRectF(rect()).adjusted(18, 18, -18, -18);
        if (!m_code.isNull()) {
            // Smoothing would blur the edges between dark and light squares whenever the image is
            // stretched to the inner square.
            p.setRenderHint(QPainter::SmoothPixmapTransform, false);
            p.drawImage(inner, m_code);
        } else {
            p.setPen(Palette::alpha(Palette::of(this).secondary, 0.6));
            p.setFont(KitFont::icons(120, m_scale));
            p.drawText(inner, Qt::AlignCenter, Icons::material(QStringLiteral("qrcode")));
        }
    }

private:
    QImage m_code;
    double m_scale = 1;
};

} // namespace

QRSheet::QRSheet(const EventMeta& meta, const QString& web, std::function<void(const QString&)> copy, QWidget* parent)
    : QDialog(parent)
    , m_meta(meta)
    , m_copyText(std::move(copy))
    , m_copy(new OvButton(QStringLiteral("link"), QStringLiteral("ก๊อปลิงก์แขก"), false, true))
    , m_save(new OvButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("บันทึก PNG…"), false, true))
    , m_done(new OvButton(QString(), QStringLiteral("เสร็จ"), true, true))
    , m_message((new TextLabel(12, QFont::Normal))->wrap())
{
    setWindowTitle(QStringLiteral("QR ของแขก"));
    setWindowModality(Qt::WindowModal);
    const std::optional<QUrl> guest = Links::guest(web, meta.code);
    // An empty string stands for "no link" from here on; the button states and the guards in
    // copyLink and chooseFile test it. Full encoding keeps the text plain ASCII.
    m_link = guest ? guest->toString(QUrl::FullyEncoded) : QString();

    auto* column = Boxes::column(16, this);
    column->setContentsMargins(24, 24, 24, 24);
    auto* title = (new TextLabel(17, QFont::DemiBold, meta.title))->wrap();
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (!meta.date.isEmpty()) {
        auto* date = (new TextLabel(UIText::callout, thaiEventDate(meta.date)))->secondary();
        date->setAlignment(Qt::AlignCenter);
        column->addWidget(date);
    }
    column->addWidget(new BigCode(QRCode::matrix(m_link, 12)), 0, Qt::AlignHCenter);
    auto* link = (new TextLabel(11, QFont::Normal, m_link))->design(KitFont::Design::mono)->secondary()->elide(Qt::ElideMiddle);
    link->selectable();
    link->setAlignment(Qt::AlignCenter);
    column->addWidget(link);
    auto* hint = (new TextLabel(UIText::caption, QStringLiteral("แขกสแกนแล้วเปิดแกลเลอรีของงานนี้ได้ทันที")))->secondary();
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    auto* buttons = Boxes::row(8);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_save);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    column->addLayout(buttons);
    m_message->setColor(Palette::red());
    m_message->hide();
    column->addWidget(m_message);

    // Nothing to copy or save without a link.
    m_copy->setEnabled(!m_link.isEmpty());
    m_save->setEnabled(!m_link.isEmpty());
    // Return closes the sheet as its default button.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &QDialog::accept);
    connect(m_copy, &QAbstractButton::clicked, this, &QRSheet::copyLink);
    connect(m_save, &QAbstractButton::clicked, this, &QRSheet::chooseFile);
    connect(m_done, &QAbstractButton::clicked, this, &QDialog::accept);
    // Only the width is fixed, so a long title or error message wraps and adds height instead of
    // widening the sheet.
    Boxes::scaled(this, [this](double s) { setFixedWidth(Boxes::px(420, s)); });
}

void QRSheet::copyLink()
{
    if (m_link.isEmpty())
        return;
    m_copyText(m_link);
    m_copied = true;
    m_copy->setSymbol(QStringLiteral("checkmark"));
    m_copy->setLabel(QStringLiteral("ก๊อปแล้ว"));
}

void QRSheet::chooseFile()
{
    if (m_link.isEmpty())
        return;
    // A window of its own, so the sheet stays usable meanwhile.
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("บันทึก QR"),
                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The dialog has no parent that would delete it, so it has to delete itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(QStringLiteral("PNG (*.png)"));
    // A name typed without an extension gets one: "party" is saved as "party.png".
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(QRCode::fileName(m_meta.title));
    // Passing the sheet as context drops the connection when the sheet is destroyed first, so the
    // lambda cannot run on a dead object.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { write(path); });
    // Returns at once. The path arrives later through fileSelected, and cancelling emits nothing,
    // so nothing is written then.
    dialog->open();
}

bool QRSheet::write(const QString& path)
{
    const QByteArray png = QRCode::png(m_link, 1024);
    if (png.isEmpty()) {
        m_message->setTextIfChanged(QStringLiteral("ทำภาพ QR ไม่ได้"));
        m_message->show();
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit moves it over the target. A failed open or a
    // short write stops the chain before commit, so a file already at the path keeps its old
    // content.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
    if (ok) {
        // Clears the message a previous failed attempt may have left.
        m_message->hide();
        return true;
    }
    m_message->setTextIfChanged(QStringLiteral("บันทึก QR ไม่สำเร็จ: ") + QDir::toNativeSeparators(path) +
                                QStringLiteral(" — ") + file.errorString());
    m_message->show();
    return false;
}
