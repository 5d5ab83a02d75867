// render-pages OUTDIR [PREFIX]: draws every page from its demo snapshots
// into PNG files, in light and dark, at the smallest, default and largest
// text size, in the narrowest window and at the page's wide widths, and the
// status menu as it opens in its demo states, and lists what the layout
// checks find. With PREFIX, only the pictures whose file name
// starts with it. Exits with 1 when a typed value (address, port, user name,
// password) is cut anywhere.
#include "FakeTrayWatch.h"
#include "LayoutCheck.h"
#include "PageGallery.h"

#include "ui/kit/UIScale.h"
#include "ui/window/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QDir>
#include <QMenu>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // As the program sets it: the upgrade sheet shows it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.vorbel.vivadi.svg")));
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: render-pages OUTDIR [PREFIX]\n");
        return 2;
    }
    const QString prefix = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    int problems = 0;
    int cutValues = 0;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(PageGallery::palette(dark));
        for (const double size : PageGallery::sizes()) {
            UIScale::shared().setFactor(size);
            for (const auto& shot : PageGallery::shots()) {
                const QString name = PageGallery::fileName(shot, dark, size);
                if (!name.startsWith(prefix))
                    continue;
                const auto window = PageGallery::window(shot);
                if (!window->grab().save(out.filePath(name))) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                    return 1;
                }
                for (const QString& problem : LayoutCheck::all(window.get())) {
                    std::printf("%s: %s\n", qPrintable(name), qPrintable(problem));
                    ++problems;
                    if (problem.startsWith(QLatin1String("cut typed value")))
                        ++cutValues;
                }
            }
            for (const QString& state : PageGallery::trayStates()) {
                const QString name = PageGallery::fileName({QStringLiteral("tray"), state}, dark, size);
                if (!name.startsWith(prefix))
                    continue;
                FakeTrayWatch trays;
                const StatusItem::State shown = PageGallery::trayDemo(state);
                StatusItem item([&shown] { return shown; }, [](const QString&) {}, [](bool) {}, trays);
                QMenu* menu = item.menu();
                menu->popup(QPoint(0, 0));
                QApplication::processEvents();
                if (!menu->grab().save(out.filePath(name))) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
                    return 1;
                }
                for (const QString& problem : LayoutCheck::all(menu)) {
                    std::printf("%s: %s\n", qPrintable(name), qPrintable(problem));
                    ++problems;
                }
                menu->hide();
            }
        }
    }
    std::printf("%d problems\n", problems);
    if (cutValues > 0) {
        std::printf("%d typed values cut\n", cutValues);
        return 1;
    }
    return 0;
}
