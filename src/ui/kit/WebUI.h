#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEnginePage>

#include <functional>
#include <optional>

class QWebEngineDownloadRequest;

// What the studio page may do inside the application: navigations stay in
// the view (a main-frame data address is saved instead), windows the page
// opens go to the system's browser or mail program, script dialogs and file
// pickers are answered with native ones, downloads are saved into the
// Downloads folder under names that never overwrite a file, and the page's
// print bridge prints the page. Main thread only.
class WebUI : public QWebEnginePage {
    Q_OBJECT
public:
    // The desktop side effects, replaced in tests.
    struct Env {
        std::function<void(const QUrl&)> openExternal;          // system browser or mail program
        std::function<void(QWebEnginePage&)> print;              // print panel, then print the page
        std::function<QString()> downloadsFolder;                // where downloads go
        std::function<void(const QString& path)> reveal;         // shows a saved file
        std::function<void(const QString& message, const QString& detail)> warn; // a modal alert

        static Env live();
    };

    // The page message that prints the page.
    static inline const QString printMessage = QStringLiteral("vorbelPrint");

    WebUI(QWebEngineProfile& profile, Env env, QObject* parent = nullptr);

    // Called after each completed page load.
    std::function<void()> finished;
    // The studio's origin; page messages from any other origin are ignored.
    std::function<std::optional<QString>()> studioOrigin;

    // A message posted by the page's main frame through the script bridge.
    void scriptMessage(const QString& name);

    // The file to save a download named `name` into `folder`: the name
    // cleaned ("/" and ":" become "-", blanks and leading dots removed, at
    // most 255 bytes, "download" when nothing is left), numbered " (n)"
    // before the extension while a file or a reserved path has it.
    static QString uniqueFile(const QString& folder, const QString& name, const QList<QString>& reserved);

    // A window the page opens goes to the system's browser or mail program
    // only for these schemes; nothing opens for others.
    static bool opensOutside(const QUrl& url);

    // Downloads in progress: id -> file.
    const QHash<quint32, QString>& saving() const { return m_saving; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void download(QWebEngineDownloadRequest* download);
    void downloadDone(QWebEngineDownloadRequest* download);

    Env m_env;
    QHash<quint32, QString> m_saving;
};
