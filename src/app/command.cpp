/*
 * Turns the program's words into an sCommand. A command block read from the program's path comes
 * first, and the words then decide only whether the install is silent. Otherwise the first word
 * must match a verb in both name and number of arguments, and ReadArguments fills the fields which
 * that mode uses. No words give a default command; words that match nothing give no command, which
 * makes Init fail.
 */
#include "app/command.h"

#include "app/core/self/command_block.h"
#include "app/core/uninstall/uninstaller_process.h"
#include "base/text/numbers.h"

namespace {

using Words = std::span<const char* const>;

// The limits count the words after the verb; without an upper one, extra words are accepted and
// ignored.
struct sVerb {
    std::string_view name;
    eMode mode;
    size_t leastArguments;
    size_t mostArguments = SIZE_MAX;
};

constexpr sVerb kVerbs[] = {
    {"install", eMode::Install, 1}, {"uninstall", eMode::Uninstall, 1}, {"update", eMode::Update, 1},
    {"make", eMode::Make, 3, 3},    {"remove", eMode::Remove, 0},       {"version", eMode::Version, 0},
};

// Turns a missing or null word into an empty string, so callers can compare and store the result
// without a check.
const char* WordAt(Words words, size_t index)
{
    return index < words.size() && words[index] ? words[index] : "";
}

uint32_t ParseOffset(const char* text)
{
    const uint64_t offset = ParseInt64(text);
    // Values of UINT32_MAX and above become 0. So do negative ones, which turn into huge unsigned
    // numbers: -1 becomes 2^64 - 1.
    return offset < UINT32_MAX ? offset : 0;
}

sCommand ReadArguments(eMode mode, Words arguments)
{
    sCommand command;
    command.mode = mode;
    command.argument = WordAt(arguments, 0);
    const char* const second = WordAt(arguments, 1);
    if (mode == eMode::Install) {
        command.packageOffset = ParseOffset(second);
    } else if (mode == eMode::Uninstall) {
        command.keepManager = second == std::string_view(kKeepManagerWord);
    } else if (mode == eMode::Update) {
        // Installed programs pass this very spelling.
        command.quiet = second == std::string_view("quite");
    } else if (mode == eMode::Make) {
        command.outputPath = second;
        command.build32Path = WordAt(arguments, 2);
    }
    return command;
}

} // namespace

std::optional<sCommand> ChooseCommand(const char* programPath, Words words)
{
    const std::string_view first = WordAt(words, 0);
    if (sCommand command; ReadCommandBlock(programPath, command.argument, command.packageOffset)) {
        // Any other first word, or none, installs interactively.
        command.mode = first == "silent" ? eMode::SilentInstall : eMode::Install;
        return command;
    }
    if (words.empty())
        return sCommand();

    const Words arguments = words.subspan(1);
    // "install" alone has 0 arguments where 1 is needed, so it matches nothing; "make" takes
    // exactly 3.
    for (const sVerb& verb : kVerbs)
        if (first == verb.name && arguments.size() >= verb.leastArguments && arguments.size() <= verb.mostArguments)
            return ReadArguments(verb.mode, arguments);
    return std::nullopt;
}
