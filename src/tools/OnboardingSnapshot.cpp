/*
 * Turns the set-up state into finished texts and flags for drawing the first-run screen, deciding
 * nothing about the set-up itself. The of() overload for the model unpacks it and hands plain
 * values to the other overload, which fills a fresh snapshot and calls the text helpers for the
 * rows. demo() goes through that same overload with an invented state, so sample screens follow
 * the same rules as live ones. Nothing is kept between calls, and only the acceptance time in the
 * agreement text depends on `now`.
 */
#include "tools/OnboardingSnapshot.h"

#include "core/Fmt.h"
#include "core/ThaiTime.h"
#include "tools/Agreement.h"

#include <algorithm>

bool OnboardingSnapshot::operator==(const OnboardingSnapshot& o) const
{
    // Compares field by field, with std::equal over the three entries of each array. A field added
    // to the struct has to be added here too, or two snapshots that differ only in it count as
    // equal.
    return step == o.step && busy == o.busy && subtitle == o.subtitle && std::equal(rows, rows + 3, o.rows)
        && std::equal(lookAgain, lookAgain + 3, o.lookAgain) && startEnabled == o.startEnabled
        && agreementOpen == o.agreementOpen && agreementDetail == o.agreementDetail && scrolledToEnd == o.scrolledToEnd
        && termsURL == o.termsURL && pluginTitle == o.pluginTitle && pluginOpen == o.pluginOpen
        && pluginDetail == o.pluginDetail && installButton == o.installButton && installing == o.installing
        && installLabel == o.installLabel && installSymbol == o.installSymbol && resultLine == o.resultLine && lightroomNotice == o.lightroomNotice
        && folders == o.folders && modules == o.modules && nextButton == o.nextButton
        && codePanel == o.codePanel && codeDraft == o.codeDraft && error == o.error && submitEnabled == o.submitEnabled
        && studio == o.studio;
}

QString OnboardingSnapshot::when(const QDateTime& date, const QDateTime& now)
{
    // Both times are brought to local time first, so the calendar day decides and not the hours
    // between: 23:50 seen at 00:10 already gets the full date.
    if (date.toLocalTime().date() == now.toLocalTime().date())
        return QStringLiteral("วันนี้ ") + hhmm(date);
    return thaiDateTime(date);
}

QString OnboardingSnapshot::agreementDetailOf(const OnboardingState& state, const QDateTime& now)
{
    // Below step 2 the agreement is still to be accepted, so the text asks for it; from step 2 on
    // it reports the acceptance.
    if (state.step < 2) {
        const std::optional<StudioInfo>& s = state.studio;
        // A studio that requires consent and whose recorded version differs from the current one
        // gets the text asking to accept again. A missing recorded version is compared as an empty
        // string.
        if (s && s->pdpaRequired && s->pdpaVersion.value_or(QString()) != s->pdpaCurrent)
            return QStringLiteral("แอดมินปรับข้อตกลงเป็นฉบับ ") + s->pdpaCurrent + QStringLiteral(" — อ่านแล้วกด ยอมรับ อีกครั้ง");
        return QStringLiteral("อ่านให้จบ (เลื่อนลงจนสุด) แล้วกด ยอมรับ · ฉบับเต็มอยู่ที่ /terms");
    }
    QString text = QStringLiteral("ยอมรับแล้ว");
    if (state.acceptedAt)
        text += QLatin1Char(' ') + when(*state.acceptedAt, now);
    text += QStringLiteral(" · ฉบับ ") + Agreement::version();
    if (state.studio) {
        // Zero or a negative number of days is shown as unlimited; 30 is shown as "30 วัน".
        const qint64 days = state.studio->limits.retentionDays;
        text += QStringLiteral(" · รูปเก็บ ") + (days <= 0 ? QStringLiteral("ไม่จำกัด") : QString::number(days) + QStringLiteral(" วัน"));
    }
    return text + QStringLiteral(" · ห้ามส่งรหัสต่อ");
}

namespace {

// Needs both flags, so a build without a plug-in is ready only when its progress already reports
// pluginInstalled as true, as demo() arranges.
bool ready(const OnboardingProgress& p)
{
    return p.pluginInstalled && p.foldersReady;
}

std::optional<QString> installedVersion(const std::optional<PluginInstallResult>& result)
{
    if (!result)
        return std::nullopt;
    using Kind = PluginInstallResult::Kind;
    // The version sits in a different field for each kind: an update carries it in `to` and leaves
    // `version` empty. The two kinds that installed nothing give none, and the detail text then
    // omits the version.
    switch (result->kind) {
    case Kind::installed:
    case Kind::upToDate:
        return result->version;
    case Kind::updated:
        return result->to;
    case Kind::failed:
    case Kind::notBundled:
        break;
    }
    return std::nullopt;
}

} // namespace

QString OnboardingSnapshot::pluginDetailOf(const OnboardingState& state, bool pluginCarried)
{
    if (!pluginCarried) {
        return ready(state.progress) ? QStringLiteral("สร้างโฟลเดอร์รูปให้แล้ว · ใช้ตั้งโหมด FTP (ดูคู่มือ)")
                                     : QStringLiteral("แอพสร้างโฟลเดอร์รูป 3 โฟลเดอร์ให้ในโฟลเดอร์ Pictures: "
                                                      "FTP_IN, Tether_IN และ Vorbel_OUT");
    }
    if (!ready(state.progress))
        return QStringLiteral("แอพก๊อปปลั๊กอิน Vorbel Auto Export ไปไว้ใน Lightroom Classic และสร้างโฟลเดอร์รูป 3 โฟลเดอร์ให้");
    QString text = QStringLiteral("ติดตั้งแล้ว");
    if (const std::optional<QString> version = installedVersion(state.pluginResult))
        text += QStringLiteral(" (เวอร์ชัน ") + *version + QStringLiteral(")");
    return text + QStringLiteral(" · สร้างโฟลเดอร์ให้แล้ว ใช้ตั้ง Tethered Capture / โหมด FTP กับปลั๊กอิน (ดูคู่มือ)");
}

std::optional<OnboardingSnapshot::Line> OnboardingSnapshot::resultLineOf(const std::optional<PluginInstallResult>& result,
                                                                         bool pluginCarried)
{
    if (!result)
        return std::nullopt;
    using Kind = PluginInstallResult::Kind;
    // On such a build notBundled is the ordinary outcome, so it must not reach the red line that
    // the switch below has for it.
    if (!pluginCarried) {
        // Only the folders were asked for: their rows show once they are
        // made, and only a failure needs a line.
        if (result->kind != Kind::failed)
            return std::nullopt;
        return Line{QStringLiteral("สร้างโฟลเดอร์ไม่สำเร็จ: ") + result->message, Tint::red};
    }
    switch (result->kind) {
    case Kind::installed:
        return Line{QStringLiteral("ติดตั้งปลั๊กอินแล้ว (เวอร์ชัน ") + result->version + QStringLiteral(")"), Tint::green};
    // Orange also keeps this line on screen: of() drops green lines outside step 2, and the
    // restart hint has to outlast that step.
    case Kind::updated:
        return Line{QStringLiteral("อัปเดตปลั๊กอินแล้ว ") + result->from + QStringLiteral(" → ") + result->to
                        + QStringLiteral(" — ปิด-เปิด Lightroom Classic 1 ครั้ง"),
                    Tint::orange};
    case Kind::upToDate:
        return Line{QStringLiteral("ปลั๊กอินเป็นเวอร์ชันล่าสุดแล้ว (") + result->version + QStringLiteral(")"), Tint::green};
    case Kind::failed:
        return Line{QStringLiteral("ติดตั้งไม่สำเร็จ: ") + result->message, Tint::red};
    case Kind::notBundled:
        return Line{QStringLiteral("แอพตัวนี้ไม่มีปลั๊กอินมาด้วย — ขอไฟล์แอพตัวเต็มจากแอดมิน"), Tint::red};
    }
    return std::nullopt;
}

OnboardingSnapshot OnboardingSnapshot::of(const OnboardingState& state, const AppPaths& paths, bool lrClassicMissing,
                                          bool pluginCarried, const std::optional<QUrl>& termsURL, const QDateTime& now)
{
    OnboardingSnapshot s;
    s.step = state.step;
    s.busy = state.busy;
    s.subtitle = pluginCarried ? QStringLiteral("3 ขั้น ประมาณ 5 นาที (ไม่รวมตั้งค่า Lightroom)")
                               : QStringLiteral("3 ขั้น ประมาณ 5 นาที");
    // At step 2 the rows are done, current, pending; at step 4 all three are done. Looking again
    // is offered for finished rows 1 and 2 only, never for the key row, and not while a key check
    // runs.
    for (int n = 1; n <= 3; ++n) {
        s.rows[n - 1] = n < state.step ? Row::done : (n == state.step ? Row::current : Row::pending);
        s.lookAgain[n - 1] = n < state.step && n < 3 && !state.busy;
    }
    s.startEnabled = state.step >= 4 && state.progress.complete();

    s.agreementOpen = state.step == 1;
    s.agreementDetail = agreementDetailOf(state, now);
    s.scrolledToEnd = state.agreementScrolledToEnd;
    s.termsURL = termsURL;

    const bool isReady = ready(state.progress);
    s.pluginTitle = pluginCarried ? QStringLiteral("ติดตั้งปลั๊กอิน Lightroom Classic") : QStringLiteral("สร้างโฟลเดอร์รูป");
    // Once the work is done the row stays open through the later steps, so the folder list remains
    // in view. At step 3 or later with something missing it is closed.
    s.pluginOpen = state.step == 2 || (state.step >= 3 && isReady);
    s.pluginDetail = pluginDetailOf(state, pluginCarried);
    // The opposite of the condition for nextButton below: on step 2 exactly one of the two buttons
    // shows.
    s.installButton = state.step == 2 && !isReady;
    s.installing = state.installing;
    if (pluginCarried) {
        s.installLabel = state.installing ? QStringLiteral("กำลังติดตั้ง…") : QStringLiteral("ติดตั้งปลั๊กอิน + สร้างโฟลเดอร์");
        s.installSymbol = QStringLiteral("puzzlepiece.extension");
    } else {
        s.installLabel = state.installing ? QStringLiteral("กำลังสร้างโฟลเดอร์…") : QStringLiteral("สร้างโฟลเดอร์รูป");
        s.installSymbol = QStringLiteral("folder");
    }
    s.resultLine = resultLineOf(state.pluginResult, pluginCarried);
    // Good news is dropped once the user has left step 2, while red and orange lines stay because
    // they still ask for something.
    if (s.resultLine && state.step != 2 && s.resultLine->tint == Tint::green)
        s.resultLine.reset();
    s.lightroomNotice = state.step == 2 && lrClassicMissing && pluginCarried;
    if (isReady) {
        for (const QString& path : {paths.ftpIn(), paths.tetherIn(), paths.vorbelOut()})
            s.folders.append({path, Fmt::tilde(path, paths.home)});
        if (state.step == 2 && pluginCarried)
            s.modules = Folder{paths.lrModules(), Fmt::tilde(paths.lrModules(), paths.home)};
        s.nextButton = state.step == 2;
    }

    s.codePanel = state.step == 3;
    s.codeDraft = state.codeDraft;
    s.error = state.error;
    // A draft of spaces alone cannot be submitted. Only this test trims; the draft itself is shown
    // as typed.
    s.submitEnabled = !state.busy && !state.codeDraft.trimmed().isEmpty();
    if (state.step == 4)
        s.studio = state.studio;
    return s;
}

OnboardingSnapshot OnboardingSnapshot::of(const OnboardingModel& model, const QDateTime& now)
{
    return of(model.state(), model.paths(), model.lrClassicMissing(), model.pluginCarried(), model.termsURL(), now);
}

QStringList OnboardingSnapshot::demoStates()
{
    const QStringList carried{QStringLiteral("agreement"), QStringLiteral("plugin"),    QStringLiteral("plugin-ready"),
                              QStringLiteral("key"),       QStringLiteral("key-error"), QStringLiteral("done")};
    QStringList states = carried;
    // The loop takes each name by copy because replace() changes it in place. "plugin-ready"
    // becomes "noplugin-folders-ready", so the six names give twelve in all.
    for (QString step : carried)
        states.append(QStringLiteral("noplugin-") + step.replace(QStringLiteral("plugin"), QStringLiteral("folders")));
    return states;
}

OnboardingSnapshot OnboardingSnapshot::demo(const QString& state)
{
    // A fixed moment keeps the sample texts the same on every run.
    const QDateTime now(QDate(2026, 10, 14), QTime(10, 30));
    const bool carried = !state.startsWith(QLatin1String("noplugin-"));
    // Nine is the length of "noplugin-"; what remains is matched the same way for both builds.
    const QString name = carried ? state : state.mid(9);
    OnboardingState st;
    const bool second = name.startsWith(QLatin1String("plugin")) || name.startsWith(QLatin1String("folders"));
    // Any name that matches none of the tests ends up at step 4, which is how "done" gets there.
    st.step = name == QLatin1String("agreement") ? 1
        : second                                 ? 2
        : name.startsWith(QLatin1String("key"))  ? 3
                                                 : 4;
    // True for the "-ready" names and from step 3 on, so "plugin" shows the install button and
    // "plugin-ready" the folder list.
    const bool folders = st.step >= 3 || name.endsWith(QLatin1String("-ready"));
    // Without a carried plug-in the second flag is set from the start, which leaves the folders
    // alone to decide whether step 2 is ready.
    st.progress = {st.step >= 2, folders || !carried, folders, st.step >= 4};
    // Five minutes before the fixed moment is 10:25 on the same day, so the text takes the
    // "วันนี้" form.
    if (st.step >= 2)
        st.acceptedAt = now.addSecs(-300);
    if (folders)
        st.pluginResult = carried ? PluginInstallResult::installed(QStringLiteral("2.4.0")) : PluginInstallResult::notBundled();
    if (name == QLatin1String("key"))
        st.codeDraft = QStringLiteral("k3m9-p2x7-q8w4-z1c6-v5b0-n2r8");
    if (name == QLatin1String("key-error")) {
        st.codeDraft = QStringLiteral("k3m9p2x7q8w4z1c6v5b0n2r9");
        st.error = QStringLiteral("รหัสเชิญไม่ถูกต้อง หรือแอดมินเปลี่ยนรหัสแล้ว — ขอรหัสใหม่จากแอดมิน");
    }
    if (st.step >= 4) {
        StudioInfo info;
        info.name = QStringLiteral("สตูดิโอตัวอย่าง · บ้านสวนเวดดิ้ง");
        info.contact = QStringLiteral("LINE @sample-studio");
        info.status = StudioStatus::active;
        // 9 GiB is 9663676416 bytes, too large for 32 bits; the LL suffix makes the multiplication
        // 64-bit.
        info.usageBytes = 9 * 1073741824LL;
        info.jobsActive = 12;
        info.device = StudioDevice{true, {}, 3, 1};
        st.studio = info;
    }
    AppPaths paths = AppPaths::underHome(QStringLiteral("/home/photographer"));
    // Lightroom is reported missing on step 2 only, and of() still hides the notice where no
    // plug-in is carried.
    return of(st, paths, st.step == 2, carried, QUrl(QStringLiteral("https://gallery.example/terms")), now);
}
