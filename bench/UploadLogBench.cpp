// How long one read of the upload log takes at its largest: the current log
// just under the read bound and all of today, so the rotated log is read too.
#include "core/UploadLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void writeLog(const QString& path, const QDateTime& day, qint64 bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    const QByteArray stamp = QLocale::c().toString(day, QStringLiteral("yyyy/MM/dd")).toUtf8();
    for (int i = 0; f.size() < bytes; ++i)
        f.write(stamp + " 10:" + QByteArray::number(10 + i % 50) + ":00 INFO  : Wedding 2026/IMG_" + QByteArray::number(i) + ".jpg: Copied (new)\n");
}

void BM_ReadLargestUploadLog(benchmark::State& state)
{
    QTemporaryDir dir;
    const QDateTime now = QDateTime::currentDateTime();
    writeLog(dir.path() + QStringLiteral("/sync.log"), now, 500 * 1024);
    writeLog(dir.path() + QStringLiteral("/sync.log.1"), now, 2 * 1024 * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(UploadLog::read(dir.path(), now));
}
BENCHMARK(BM_ReadLargestUploadLog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
