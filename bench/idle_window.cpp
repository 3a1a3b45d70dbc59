// The processor time that the GUI thread uses while nothing happens to its window.
#include "toolkit/element.h"
#include "x11/framework.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Measures itself: the first paint starts a thread that watches the GUI thread, prints the result
// and closes the window.
class cIdleForm : public cChildElement
{
public:
    void OnPaint(cCanvas& canvas) override
    {
        canvas.FillRect(GetClientRect(), kWhite, kBlack);
        canvas.DrawText(10, 10, true, "Idle", -1);
        // Later paints find the thread joinable and do not start another.
        if (!m_watcher.joinable())
            m_watcher = std::jthread([this] { Watch(); });
    }

private:
    void Watch()
    {
        // Lets the work of opening the window die down before the first reading.
        std::this_thread::sleep_for(1s);
        const double before = GuiSeconds();
        std::this_thread::sleep_for(2s);
        const double used = GuiSeconds() - before;
        std::printf("%-60s %9.2f ms (goal 0)%s\n", "processor time of an idle window in 2 s", used * 1e3,
                    used > 0 ? " MISSED" : "");
        EndModal(0);
    }

    // Reads the clock of the GUI thread by its handle, because the caller runs on the watcher's
    // thread.
    double GuiSeconds() const
    {
        clockid_t clock;
        timespec time;
        pthread_getcpuclockid(m_guiThread, &clock);
        clock_gettime(clock, &time);
        return static_cast<double>(time.tv_sec) + time.tv_nsec * 1e-9;
    }

    // Taken during construction, so the form must be made on the GUI thread, as main does.
    const pthread_t m_guiThread = pthread_self();
    std::jthread m_watcher;
};

} // namespace

int main()
{
    const auto maker = StartToolkit(nullptr, nullptr, 0);
    return maker ? maker->RunModalWindow("Idle", 400, 300, std::make_unique<cIdleForm>()) : 1;
}
