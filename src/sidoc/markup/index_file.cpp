/*
 * Maps languages to source paths, one index line at a time. ParseSiDocIndex splits the text and
 * ParseEntry checks a line and stores its path. BuildLangCodeTable must have filled the code table
 * first, or every code is rejected.
 */
#include "sidoc/markup/index_file.h"

#include "lang/languages.h"
#include "sidoc/markup/scanner.h"

#include <string>

namespace {

// Gives the message for a faulty line, or null.
const char* ParseEntry(const _ordtree<cStrKey, int>& langCodes, cTextScanner line,
                       _ordtree<int, _guardchar<char>>& entries)
{
    line.TakeSpace();
    if (line.AtEnd())
        return nullptr;

    std::string code(line.TakeWord('='));
    // The table's keys are in upper case, so this lets the index spell codes in either case.
    std::ranges::transform(code, code.begin(), ToUpperChar);
    const int* language = langCodes.Find(cStrKey(code));
    if (!language)
        return "invalid lang code";
    line.TakeSpace();
    if (!line.Accept("="))
        return "expected EQ sign after lang code";
    line.TakeSpace();
    if (!line.Accept("\""))
        return "expected openning QUOTE sign after EQ";
    const auto path = line.TakeThrough('"');
    if (!path)
        return "expected openning QUOTE sign after end of path";
    line.TakeSpace();
    if (!line.AtEnd())
        return "not expected anything after file path";
    // Checked last, so a malformed line reports its syntax fault even when it repeats a language.
    if (entries.Contains(*language))
        return "lang already defined";
    entries[*language] = *path;
    return nullptr;
}

} // namespace

void BuildLangCodeTable(_ordtree<cStrKey, int>& langCodes)
{
    langCodes.Clear();
    for (int language = 0; language < kLanguageCount; ++language)
        langCodes.Emplace(GetLangCode3(language), language);
}

bool ParseSiDocIndex(const _ordtree<cStrKey, int>& langCodes, const char* text,
                     _ordtree<int, _guardchar<char>>& entries, sSiDocCompileError& error)
{
    entries.Clear();
    cTextScanner lines(text);
    // Lines count from 0 and blank ones count too. After a fault, the entries of earlier lines
    // stay in `entries`.
    for (int number = 0; !lines.AtEnd(); ++number) {
        const cTextScanner line(lines.TakeWhile([](char c) { return c != '\n'; }));
        if (const char* fault = ParseEntry(langCodes, line, entries)) {
            error.line = number;
            error.message = fault;
            return false;
        }
        lines.Accept("\n");
    }
    return true;
}
