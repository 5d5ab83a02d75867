/*
 * Drives the four set-up steps: agreement, plug-in and folders, invite code, and the finish. Facts
 * come from SetupProgress, the runtime and a background look at the machine, while the user's
 * actions come in through the public methods. Updates to m_state after construction go through
 * change(), which emits stateChanged() only for a real difference. stepFor() derives the step from
 * the facts; once the first reading is in, sync() can hold or lower the step but not raise it, so
 * the page does not jump ahead under the user.
 */
#include "tools/OnboardingModel.h"

#include "core/Links.h"
#include "core/WhenReady.h"
#include "platform/SettingsStore.h"
#include "tools/PluginInstaller.h"
#include "tools/SetupProgress.h"
#include "web/InviteCode.h"
#include "web/WebRuntime.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Keys in the stored settings: under a new name, values already saved on a machine would no longer
// be found.
const QString kOnboardingDone = QStringLiteral("onboardingDone");
const QString kAcceptedAt = QStringLiteral("pdpaLocalAt");

} // namespace

OnboardingModel::OnboardingModel(WebRuntime& runtime, SetupProgress& setup, AppPaths paths, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_setup(setup)
    , m_paths(std::move(paths))
    // A build without a plug-in folder is known at once; one with a folder is
    // confirmed once its version has been read.
    , m_pluginCarried(m_paths.bundledPlugin.has_value())
{
    SettingsStore& settings = *runtime.env().defaults;
    m_state.progress = counted(setup.onboarding(), m_pluginCarried);
    m_state.studio = runtime.studio();
    m_state.pluginResult = setup.pluginInstall();
    m_state.acceptedAt = settings.date(kAcceptedAt);
    m_state.progressKnown = setup.onboardingKnown();
    m_state.step = stepFor(m_state.progress);
    // Set-up finished on an earlier run stays finished while the facts are
    // read again and the key is confirmed.
    m_state.started = m_state.progress.complete() || settings.boolean(kOnboardingDone);

    connect(&setup, &SetupProgress::onboardingChanged, this, [this] {
        const OnboardingProgress progress = counted(m_setup.onboarding(), m_pluginCarried);
        // Only the first reading may move the step forward. It can also set `started`, but never
        // clears it.
        if (m_state.progressKnown)
            return sync(progress);
        // The first reading stands for the facts the model was made with.
        change([&](OnboardingState& s) {
            s.progressKnown = true;
            s.progress = progress;
            s.step = stepFor(progress);
            s.started = s.started || progress.complete();
        });
    });
    connect(&setup, &SetupProgress::pluginInstallChanged, this, [this] {
        // An empty result is ignored, so the last known outcome stays on the screen.
        if (const std::optional<PluginInstallResult>& result = m_setup.pluginInstall())
            change([&](OnboardingState& s) { s.pluginResult = result; });
    });
    connect(&runtime, &WebRuntime::studioChanged, this, &OnboardingModel::studioChanged);

    // The look for Lightroom and the reading of the plug-in's version run on a worker thread,
    // which gets its own copy of the paths and does not touch the model.
    QFuture<Machine> machine = QtConcurrent::run([paths = m_paths] {
        return Machine{!PluginInstaller::lightroomClassicFound(PluginInstaller::lightroomPrograms(paths.home)), PluginInstaller::bundledVersion(paths).has_value()};
    });
    whenReady(machine, this, [this](Machine machine) {
        // A step that stood at the first unfinished one follows the new counting.
        const int before = stepFor(m_state.progress);
        const bool carriedChanged = machine.pluginCarried != m_pluginCarried;
        m_pluginCarried = machine.pluginCarried;
        // Emitted by hand because m_pluginCarried lies outside m_state, where change() would not
        // notice the difference.
        if (carriedChanged)
            emit stateChanged(); // the step's texts follow
        const OnboardingProgress progress = counted(m_setup.onboarding(), m_pluginCarried);
        // With the agreement accepted, the folders ready and no code yet, a plug-in that turns out
        // not to be carried moves the step from 2 to 3. A user who had gone back to step 1 stays
        // there.
        change([&](OnboardingState& s) {
            s.progress = progress;
            if (!s.busy && s.step == before)
                s.step = stepFor(progress);
        });
        if (machine.lrClassicMissing == m_lrClassicMissing)
            return;
        m_lrClassicMissing = machine.lrClassicMissing;
        emit lrClassicMissingChanged();
    });
}

// `f` works on a copy, so m_state still holds the old values while it runs. The copy is stored
// before the signal, and listeners read the new state.
template <typename F>
void OnboardingModel::change(F&& f)
{
    OnboardingState next = m_state;
    f(next);
    if (next == m_state)
        return;
    m_state = std::move(next);
    emit stateChanged();
}

void OnboardingModel::studioChanged()
{
    // After logout nothing of the previous studio stays on the screen.
    change([this](OnboardingState& s) { s.studio = m_runtime.studio(); });
}

// A build without the plug-in counts it as installed, or step 2 could never be completed. The
// argument is a copy, so the record in SetupProgress is untouched.
OnboardingProgress OnboardingModel::counted(OnboardingProgress progress, bool pluginCarried)
{
    progress.pluginInstalled = progress.pluginInstalled || !pluginCarried;
    return progress;
}

// Gives the first unfinished step, whatever is done behind it: with the code confirmed but the
// folders missing the answer is 2, not 4.
int OnboardingModel::stepFor(const OnboardingProgress& progress)
{
    if (!progress.agreementAccepted)
        return 1;
    if (!progress.pluginInstalled || !progress.foldersReady)
        return 2;
    return progress.codeOK ? 4 : 3;
}

QString OnboardingModel::message(const ApiError& error, WebGeneration generation, const std::optional<QUrl>& tried)
{
    // From a web of the old generation these replies are read as a missing function, not as a
    // wrong code, so the user is told to wait for the update. From any other generation they get
    // the usual message.
    const bool missing = error.code == ApiCode::unauthorized || error.code == ApiCode::not_found
        || error.code == ApiCode::method_not_allowed;
    if (missing && generation == WebGeneration::old)
        return QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมินอัปเดตเว็บก่อน แล้วลองใหม่");
    const QString text = WebRuntime::submitMessage(error, generation);
    // A studio that did not answer as a studio: the address shows a mistyped or stale setting.
    if (!tried || !ApiCodes::transient(error.code))
        return text;
    return text + QStringLiteral("\nที่อยู่เว็บสตูดิโอที่ลองต่อ: ") + tried->toString();
}

std::optional<QUrl> OnboardingModel::termsURL() const
{
    // The function that gives the address may itself be unset, so it is tested before the call;
    // without an address there is no link.
    const std::optional<QUrl> base = m_runtime.env().apiBase ? m_runtime.env().apiBase() : std::nullopt;
    return base ? Links::terms(base->toString()) : std::nullopt;
}

void OnboardingModel::sync(const OnboardingProgress& progress)
{
    change([&](OnboardingState& s) {
        // A newly required agreement must be read to its end again.
        if (s.progress.agreementAccepted && !progress.agreementAccepted)
            s.agreementScrolledToEnd = false;
        s.progress = progress;
        // If the folders vanish while step 3 is open, min(3, 2) leads back to 2; if everything is
        // finished while step 2 is open, min(2, 4) stays at 2. During a submission the step is
        // left alone, as the reply sets it.
        if (!s.busy)
            s.step = std::min(s.step, stepFor(progress));
    });
}

void OnboardingModel::goTo(int step)
{
    // Limits the number to 1 to 4 but does not ask whether the earlier steps are done.
    change([&](OnboardingState& s) {
        s.step = std::clamp(step, 1, 4);
        s.error.reset();
    });
}

void OnboardingModel::next()
{
    change([](OnboardingState& s) {
        // From before the first unfinished step this jumps straight to it: from 1 to 3 when only
        // the code is missing. At or past that step it moves on by one, up to 4.
        int target = stepFor(s.progress);
        if (s.step >= target)
            target = std::min(s.step + 1, 4);
        s.step = target;
        s.error.reset();
    });
}

void OnboardingModel::setCodeDraft(const QString& text)
{
    change([&](OnboardingState& s) { s.codeDraft = text; });
}

void OnboardingModel::setScrolledToEnd()
{
    change([](OnboardingState& s) { s.agreementScrolledToEnd = true; });
}

void OnboardingModel::accept()
{
    if (!m_state.agreementScrolledToEnd)
        return;
    m_runtime.acceptAgreement();
    change([this](OnboardingState& s) {
        s.acceptedAt = m_runtime.env().clock();
        // Marked here at once, without waiting for SetupProgress to report it. The step chosen
        // below is the one stepFor() gives for an accepted agreement.
        s.progress.agreementAccepted = true;
        if (!s.progress.pluginInstalled || !s.progress.foldersReady)
            s.step = 2;
        else
            s.step = s.progress.codeOK ? 4 : 3;
    });
}

void OnboardingModel::install()
{
    // The flag is cleared only when the installation's result arrives, so a second request in
    // between does nothing.
    if (m_state.installing)
        return;
    change([](OnboardingState& s) { s.installing = true; });
    // Copying the plug-in and making the folders runs on a worker thread.
    whenReady(m_setup.installPlugin(), this, [this](const PluginInstallResult& result) {
        // Only the flag and the result are set; the step and the progress are not changed here.
        change([&](OnboardingState& s) {
            s.installing = false;
            s.pluginResult = result;
        });
    });
}

void OnboardingModel::submit()
{
    if (m_state.busy)
        return;
    // Checks the form before anything is submitted. The draft itself, not the normalized code, is
    // what submitCode() receives.
    if (!InviteCode::normalize(m_state.codeDraft)) {
        change([](OnboardingState& s) {
            s.error = QStringLiteral("รหัสเชิญเป็นตัวอักษรภาษาอังกฤษ + ตัวเลข 24 ตัว — ก๊อปจาก LINE มาวางใหม่ทั้งรหัส");
        });
        return;
    }
    change([](OnboardingState& s) {
        s.busy = true;
        s.error.reset();
    });
    whenReady(m_runtime.submitCode(m_state.codeDraft), this, [this](const ApiResult<StudioInfo>& result) {
        change([&](OnboardingState& s) {
            s.busy = false;
            // On failure the draft and the step are kept, so the user can correct the code. The
            // return leaves only the inner function, and change() still publishes the error and
            // the cleared busy flag.
            if (!result.ok()) {
                const auto& base = m_runtime.env().apiBase;
                s.error = message(result.error(), m_runtime.webGeneration(), base ? base() : std::nullopt);
                return;
            }
            s.studio = result.value();
            s.codeDraft.clear();
            // A newly accepted code puts the model back to not started, even where set-up was
            // finished before, until start() is called.
            s.started = false;
            // The key is confirmed; the files behind the other steps are read again on their way.
            s.progress = counted(m_setup.onboarding(), m_pluginCarried);
            // Set after counted(), which replaces the whole progress and would overwrite it. The
            // step below then depends on the agreement alone, so unfinished folders do not hold
            // the user back here.
            s.progress.codeOK = true;
            s.step = s.progress.agreementAccepted ? 4 : 1;
        });
    });
}

void OnboardingModel::start()
{
    // The state is published before the runtime is told, so `started` is already true when
    // finishOnboarding() runs.
    change([](OnboardingState& s) {
        s.started = true;
        s.error.reset();
    });
    m_runtime.finishOnboarding();
}
