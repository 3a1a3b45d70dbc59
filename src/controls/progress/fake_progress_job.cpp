/*
 * Reports a made-up percentage until stopped, about every 400 ms in short sleeps.
 */
#include "controls/progress/fake_progress_job.h"

#include <cmath>
#include <numbers>

namespace {

constexpr unsigned kSliceMs = 5;
constexpr int kSlicesPerReport = 80;
constexpr double kPhasePerReport = 0.1;

} // namespace

int cUnknownProgressFakeJob::Run()
{
    ResetPhase();
    for (int slice = 1; !IsStopRequested(); ++slice) {
        // Counted from a reset, the first report gives 0 and the eleventh, at phase 1.0, gives 50.
        if (slice % kSlicesPerReport == 0)
            m_target.OnProgress(100 * (2 / std::numbers::pi) * std::atan(m_reports++ * kPhasePerReport));
        SleepMs(kSliceMs);
    }
    return 0;
}
