// The manual's search runs on every key press in its search field: the time
// of one search over the whole manual, as the median (and the slow tail) of
// 1,000 queries typed one key at a time. The first search also reads the
// content; that one-time cost is printed apart.
#include "tools/manual/ManualSearch.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

// What users type, as each key press leaves the field: Thai with tone marks,
// Latin in both cases, error codes, port numbers and words found nowhere
// (a miss reads every text of every topic).
QStringList keyPresses()
{
    const QStringList words{"รูปไม่ขึ้น", "FTP", "Err:37", "Lightroom", "ลบงาน", "wi-fi", "สไลด์โชว์", "00021",
                            "ปลั๊กอินไม่ทำงาน", "hotspot", "คลาวด์", "zzzzqqqq", "ไม่มีคำนี้ในคู่มือ"};
    QStringList out;
    while (out.size() < 1000) {
        for (const QString& w : words) {
            for (qsizetype n = 1; n <= w.size() && out.size() < 1000; ++n)
                out.append(w.left(n));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Clock::time_point first = Clock::now();
    const qsizetype all = Manual::search(QString()).size();
    const double load = microseconds(Clock::now() - first);

    const QStringList queries = keyPresses();
    std::vector<double> times;
    times.reserve(queries.size());
    qsizetype found = 0;
    for (const QString& q : queries) {
        const Clock::time_point start = Clock::now();
        found += Manual::search(q).size();
        times.push_back(microseconds(Clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    std::printf("manual search: %lld topics, first search (reads the content) %.0f us\n", static_cast<long long>(all), load);
    std::printf("%zu queries (%lld results): median %.1f us, p99 %.1f us, max %.1f us\n", times.size(),
                static_cast<long long>(found), times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    return 0;
}
