/*
 * Stands in for a browser's localStorage, with one map of slots per origin, reached in two ways. A
 * visible read looks up a single slot directly; a hidden run interprets a small script through
 * run(), which knows getItem, setItem, removeItem and a bare string. Results are settled at the
 * call and delivered from the event loop, except for a visible read kept back in heldVisibleRead.
 */
#include "MemoryWebKeyStorage.h"

#include <QCoreApplication>
#include <QPromise>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

namespace {

// Later, from the event loop, as a web page's answer comes.
void later(std::function<void()> f)
{
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(f));
}

bool usableSlot(const QString& slot)
{
    static const QRegularExpression letters(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]+")));
    return letters.match(slot).hasMatch();
}

} // namespace

void MemoryWebKeyStorage::readVisibleSlot(const QString& origin, const QString& slot, std::function<void(AdminKeyRead)> done)
{
    ++visibleReads;
    if (!visibleAnswers) {
        // Room for one held read: a second one replaces the first.
        heldVisibleRead = std::move(done);
        return;
    }
    if (!usableSlot(slot) || visibleLoading || visibleOrigin != origin)
        return later([done] { done(AdminKeyRead::notReady()); });
    // An unknown origin or slot, or a value of spaces only, ends up empty here and is answered as
    // none.
    const QString value = storageByOrigin.value(origin).value(slot).trimmed();
    later([done, value] { done(value.isEmpty() ? AdminKeyRead::none() : AdminKeyRead::key(value)); });
}

QFuture<std::optional<QString>> MemoryWebKeyStorage::runHidden(const QString& origin, const QString& script)
{
    hiddenScripts.append(script);
    // Shared because std::function needs a copyable callable and QPromise can only be moved.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    const std::optional<QString> result = hiddenLoads ? run(origin, script) : std::nullopt;
    later([promise, result] {
        promise->addResult(result);
        promise->finish();
    });
    return promise->future();
}

std::optional<QString> MemoryWebKeyStorage::run(const QString& origin, const QString& script)
{
    static const QRegularExpression get(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(localStorage\.getItem\('([A-Za-z0-9]+)'\) \|\| '')")));
    static const QRegularExpression set(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(localStorage\.setItem\('([A-Za-z0-9]+)', ["']([^"'\\]*)["']\))")));
    static const QRegularExpression remove(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(localStorage\.removeItem\('([A-Za-z0-9]+)'\))")));
    static const QRegularExpression text(QRegularExpression::anchoredPattern(QStringLiteral(R"('([^'\\]*)')")));

    // A working copy, stored back only after the last statement has matched.
    QMap<QString, QString> storage = storageByOrigin.value(origin);
    // Result of the latest statement: "localStorage.setItem('a', 'x'); localStorage.getItem('a')
    // || ''" yields x, while the same two in reverse order yield nullopt, since setItem resets it.
    std::optional<QString> last;
    for (const QString& part : script.split(QLatin1Char(';'))) {
        const QString statement = part.trimmed();
        if (statement.isEmpty())
            continue;
        // A missing slot gives an empty string rather than nullopt, as the || '' in the script
        // would.
        if (const auto m = get.match(statement); m.hasMatch()) {
            last = storage.value(m.captured(1));
        } else if (const auto m = set.match(statement); m.hasMatch()) {
            storage.insert(m.captured(1), m.captured(2));
            last.reset();
        } else if (const auto m = remove.match(statement); m.hasMatch()) {
            storage.remove(m.captured(1));
            last.reset();
        } else if (const auto m = text.match(statement); m.hasMatch()) {
            last = m.captured(1);
        } else {
            return std::nullopt; // a script error changes nothing
        }
    }
    storageByOrigin.insert(origin, storage);
    return last;
}
