#include "package/desktop/exec_line.h"

#include "system/process/command_line.h"

#include <cctype>

namespace {

constexpr std::string_view kGrantDisplayThenSudo = "xhost +si:localuser:root && sudo ";

// Whether the word means itself both to a shell and in an Exec key.
bool IsPlainWord(std::string_view word)
{
    constexpr std::string_view kPlainPunctuation = "/._-+,:@=%";
    constexpr unsigned char kFirstNonAscii = 0x80;
    return !word.empty() && std::ranges::all_of(word, [&](unsigned char c) {
        return c >= kFirstNonAscii || std::isalnum(c) || kPlainPunctuation.find(c) != kPlainPunctuation.npos;
    });
}

std::string ShellWord(std::string_view word)
{
    if (IsPlainWord(word))
        return std::string(word);
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    return quoted + "'";
}

// A single '%' would begin a field code.
std::string ExecWord(std::string_view word, bool quoted)
{
    std::string result;
    for (const char c : word) {
        if (c == '%')
            result += '%';
        else if (c == '"' || c == '`' || c == '$' || c == '\\')
            result += '\\';
        result += c;
    }
    return quoted ? '"' + result + '"' : result;
}

bool IsFieldCode(std::string_view word)
{
    return word == "%f" || word == "%F" || word == "%u" || word == "%U";
}

// The field codes that may stand inside a longer unquoted word; "%%" is a '%' of its own.
bool IsCodeWithinAWord(char code)
{
    constexpr std::string_view kCodes = "fuick%";
    return kCodes.find(code) != kCodes.npos;
}

// A word that needs no quoting keeps the field codes in it, as a launcher expands them within an unquoted argument. Any
// other '%' means itself.
std::string PlainExecWord(std::string_view word)
{
    if (IsFieldCode(word))
        return std::string(word);
    std::string result;
    for (size_t at = 0; at < word.size(); ++at) {
        const bool isCode = word[at] == '%' && at + 1 < word.size() && IsCodeWithinAWord(word[at + 1]);
        if (isCode)
            result += word.substr(at++, 2);
        else
            result += word[at] == '%' ? "%%" : std::string(1, word[at]);
    }
    return result;
}

// Each word as the Exec key's quoting rules keep it one word. Only a word that needs quoting is quoted, and then every
// '%' in it means itself, as the rules give no field code within quotes.
std::string ExecArguments(const char* arguments)
{
    std::string line;
    _guardchar<char> storage;
    _typebuf<const char*> words;
    SplitCommandLine(arguments, storage, words, false);
    for (const char* const word : words)
        line += ' ' + (IsPlainWord(word) ? PlainExecWord(word) : ExecWord(word, true));
    return line;
}

std::string ShellCommand(const char* program, const char* arguments)
{
    std::string command = ShellWord(program);
    _guardchar<char> storage;
    _typebuf<const char*> words;
    SplitCommandLine(arguments, storage, words, false);
    for (const char* const word : words)
        command += ' ' + ShellWord(word);
    return command;
}

bool IsInstalled(const char* program)
{
    return RunProgram({"which", program}, true) == 0;
}

} // namespace

eRootWrapper ChooseRootWrapper()
{
    static const eRootWrapper wrapper = IsInstalled("gksudo")    ? eRootWrapper::Gksudo
                                        : IsInstalled("kdesudo") ? eRootWrapper::Kdesudo
                                                                 : eRootWrapper::Sudo;
    return wrapper;
}

std::string BuildExecLine(const char* program, const char* arguments, eRootWrapper wrapper)
{
    if (wrapper == eRootWrapper::None)
        return ExecWord(program, !IsPlainWord(program)) + ExecArguments(arguments);

    const std::string command = ShellCommand(program, arguments);
    if (wrapper == eRootWrapper::Sudo)
        return "bash -c " + ExecWord(std::string(kGrantDisplayThenSudo) + command, true);
    return (wrapper == eRootWrapper::Gksudo ? "gksudo " : "kdesudo ") + ExecWord(command, true);
}
