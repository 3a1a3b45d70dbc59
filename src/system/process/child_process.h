#pragma once

#include <optional>
#include <span>
#include <sys/types.h>

// One child process. It starts with the default signal handling and with no descriptor but the standard three. A child
// whose end nobody waits for runs on, and is reaped when a later one is started. One thread uses the object at a time.
class cChildProcess
{
public:
    enum class eStart { Running, NotExecutable, NoProcess };
    enum class eErrors { WithOutput, Ours };

    // Stands for the wait status when waiting fails.
    static constexpr int kUnknownStatus = -1;
    static constexpr int kNotExecutableCode = 255;

    cChildProcess() = default;
    ~cChildProcess() { Forget(); }
    cChildProcess(const cChildProcess&) = delete;
    cChildProcess& operator=(const cChildProcess&) = delete;

    // `input` becomes the child's standard input, and `output` its standard output; -1 leaves them ours.
    // After NotExecutable there is a child too, which ends with kNotExecutableCode.
    eStart Start(std::span<const char* const> arguments, int input = -1, int output = -1,
                 eErrors errors = eErrors::WithOutput);
    bool Exists() const { return m_id != 0; }
    bool Signal(int number) const;

    // Both give the wait status and then know no child any more. Poll gives nothing while it runs.
    int Wait();
    std::optional<int> Poll();
    void Forget();

private:
    pid_t m_id = 0;
};

// Hands a child that nobody will wait for to the reaping of cChildProcess.
void ForgetChildProcess(pid_t id);

// Waits for a child; true when it exited with code 0.
bool WaitForProcess(pid_t id);
