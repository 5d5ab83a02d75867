/*
 * Connects a web page to the desktop through the functions in Env, so the page logic itself
 * doesn't open programs or print. Signals connected in the constructor handle finished loads, new
 * windows and downloads, while the overridden methods answer navigation, script dialogs and file
 * pickers. A download gets its path from uniqueFile, is held in m_saving while it runs, and ends
 * in downloadDone, which reveals the file or warns. Script messages lead to printing only after a
 * check of the page's origin.
 */
#include "ui/kit/WebUI.h"

#include "core/Links.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

constexpr qsizetype maxNameBytes = 255;

// `text` without its last characters until it fits in `bytes` UTF-8 bytes;
// never splits a character.
QString cutToBytes(QString text, qsizetype bytes)
{
    // Size is measured in UTF-8 but cut in UTF-16 units, so a surrogate pair loses both halves at
    // once. For example, two Thai letters take 6 bytes; a limit of 4 leaves one letter with 3.
    while (!text.isEmpty() && text.toUtf8().size() > bytes)
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    return text;
}

QString cleanName(const QString& name)
{
    QString clean = name;
    // Separators go first, so the result stays a single name within its folder: "../a:b.png"
    // becomes "..-a-b.png" and then "-a-b.png".
    clean.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char(':'), QLatin1Char('-'));
    clean = clean.trimmed();
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    return clean.isEmpty() ? QStringLiteral("download") : clean;
}

QWidget* dialogParent(QWebEnginePage& page)
{
    // A page without a view gives null, and its dialogs then open without a parent.
    QWidget* view = QWebEngineView::forPage(&page);
    return view ? view->window() : nullptr;
}

} // namespace

WebUI::Env WebUI::Env::live()
{
    Env env;
    env.openExternal = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    env.print = [](QWebEnginePage& page) {
        auto* printer = new QPrinter(QPrinter::HighResolution);
        QPrintDialog dialog(printer, dialogParent(page));
        if (dialog.exec() != QDialog::Accepted) {
            delete printer;
            return;
        }
        // The printer must live until the page has printed.
        QWebEngineView* view = QWebEngineView::forPage(&page);
        if (!view) {
            delete printer;
            return;
        }
        // The connection fires once, so a later print from the same view can't delete this printer
        // again.
        QObject::connect(view, &QWebEngineView::printFinished, view, [printer](bool) { delete printer; },
                         Qt::SingleShotConnection);
        view->print(printer);
    };
    env.downloadsFolder = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // The fallback covers systems that report no download location.
        return folder.isEmpty() ? QDir::homePath() + QStringLiteral("/Downloads") : folder;
    };
    env.reveal = [](const QString& path) {
        // Opens the folder that contains the file, not the file itself.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    env.warn = [](const QString& message, const QString& detail) {
        QMessageBox box(QMessageBox::Warning, message, message);
        box.setInformativeText(detail);
        box.exec();
    };
    return env;
}

WebUI::WebUI(QWebEngineProfile& profile, Env env, QObject* parent)
    : QWebEnginePage(&profile, parent)
    , m_env(std::move(env))
{
    // The load result is ignored, so finished is called after failed loads too.
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool) {
        if (finished)
            finished();
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // The page never gets a second window; web and mail addresses open outside.
        if (opensOutside(request.requestedUrl()))
            m_env.openExternal(request.requestedUrl());
    });
    // The profile announces downloads from all its pages, which is why download compares the page
    // first.
    connect(&profile, &QWebEngineProfile::downloadRequested, this, &WebUI::download);
}

void WebUI::scriptMessage(const QString& name)
{
    if (name != printMessage)
        return;
    // Only the studio's own page may ask; the bridge exists in the main frame only.
    const std::optional<QString> studio = studioOrigin ? studioOrigin() : std::nullopt;
    // With studioOrigin unset, or while it gives nothing, the message is dropped. The origin is
    // taken from the page's address at the time of the message.
    if (!studio || Links::origin(url().toString()) != studio)
        return;
    m_env.print(*this);
}

bool WebUI::opensOutside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

bool WebUI::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && url.scheme().toLower() == QLatin1String("data")) {
        // The base class method is named in full because WebUI has its own download, which takes a
        // request. Returning false keeps the current page in place.
        QWebEnginePage::download(url);
        return false;
    }
    return true;
}

QWebEnginePage* WebUI::createWindow(WebWindowType)
{
    return nullptr;
}

void WebUI::javaScriptAlert(const QUrl&, const QString& msg)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), msg, QMessageBox::Ok, dialogParent(*this));
    box.exec();
}

bool WebUI::javaScriptConfirm(const QUrl&, const QString& msg)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), msg, QMessageBox::NoButton, dialogParent(*this));
    QPushButton* ok = box.addButton(QStringLiteral("ตกลง"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("ยกเลิก"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.exec();
    // Closing the box in any other way than with this button counts as a refusal.
    return box.clickedButton() == ok;
}

QStringList WebUI::chooseFiles(FileSelectionMode mode, const QStringList&, const QStringList&)
{
    const QString title = QStringLiteral("เลือกรูปหน้าปก (JPEG/PNG)");
    const QString filter = QStringLiteral("JPEG, PNG, WebP (*.jpg *.jpeg *.png *.webp)");
    if (mode == FileSelectOpenMultiple)
        return QFileDialog::getOpenFileNames(dialogParent(*this), title, QString(), filter);
    const QString file = QFileDialog::getOpenFileName(dialogParent(*this), title, QString(), filter);
    // An empty list tells the page that the user chose nothing.
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString WebUI::uniqueFile(const QString& folder, const QString& name, const QList<QString>& reserved)
{
    const QString clean = cleanName(name);
    const qsizetype dot = clean.lastIndexOf(QLatin1Char('.'));
    // A dot counts only with text on both sides: "a.tar.gz" splits into "a.tar" and ".gz", while
    // "a." has no extension.
    const bool hasExt = dot > 0 && dot < clean.size() - 1;
    QString base = hasExt ? clean.left(dot) : clean;
    QString ext = hasExt ? QLatin1Char('.') + clean.mid(dot + 1) : QString();
    // An extension over 127 bytes is treated as part of the name, so that it can be shortened and
    // leaves room for the base.
    if (ext.toUtf8().size() > maxNameBytes / 2) {
        base = clean;
        ext.clear();
    }
    const auto candidate = [&](const QString& number) {
        const QString tail = number + ext;
        // Only the base is cut, so number and extension stay whole: " (1).png" takes 8 bytes and
        // leaves 247 for the base.
        return folder + QLatin1Char('/') + cutToBytes(base, maxNameBytes - tail.toUtf8().size()) + tail;
    };
    QString path = candidate(QString());
    // Reserved paths matter because a running download may not have its file on disk yet.
    for (int n = 1; QFileInfo::exists(path) || reserved.contains(path); ++n)
        path = candidate(QStringLiteral(" (%1)").arg(n));
    return path;
}

void WebUI::download(QWebEngineDownloadRequest* download)
{
    if (download->page() != this)
        return;
    const QString path = uniqueFile(m_env.downloadsFolder(), download->suggestedFileName(), m_saving.values());
    // Recorded before accept, so the next download already sees this path as reserved.
    m_saving.insert(download->id(), path);
    download->setDownloadDirectory(QFileInfo(path).absolutePath());
    download->setDownloadFileName(QFileInfo(path).fileName());
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download] {
        if (download->isFinished())
            downloadDone(download);
    });
    download->accept();
}

void WebUI::downloadDone(QWebEngineDownloadRequest* download)
{
    // Taking the entry releases the reserved path whatever the outcome.
    const QString path = m_saving.take(download->id());
    if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        if (!path.isEmpty())
            m_env.reveal(path);
        return;
    }
    // Reached for every finished state but completion, cancelling included.
    QStringList detail;
    if (!path.isEmpty())
        detail << QFileInfo(path).fileName();
    if (!download->interruptReasonString().isEmpty())
        detail << download->interruptReasonString();
    m_env.warn(QStringLiteral("โหลดไฟล์ไม่สำเร็จ"), detail.join(QLatin1Char('\n')));
}
