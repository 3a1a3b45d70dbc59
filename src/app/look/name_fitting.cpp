#include "app/look/name_fitting.h"

#include "app/language/app_language.h"
#include "base/charset/utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The name's first bytes, without the blanks before the cut, and "...".
std::string CutName(std::string_view name, size_t bytes)
{
    std::string cut(name.substr(0, bytes));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + "...";
}

// The names of a path that has them, each with the slash before it.
std::vector<std::string_view> NamesWithTheirSlashes(std::string_view path)
{
    std::vector<std::string_view> names;
    for (size_t begin = 0; begin < path.size();) {
        const size_t next = path.find('/', begin + 1);
        const size_t end = next == path.npos ? path.size() : next;
        names.push_back(path.substr(begin, end - begin));
        begin = end;
    }
    return names;
}

// UTF-8 of the zero-width space.
constexpr std::string_view kBreak = "\xE2\x80\x8B";

} // namespace

_guardchar<char> FitNameInSentence(cCanvas& canvas, sSize box, double lineFactor, const char* format, const char* name)
{
    _guardchar<char> whole = FormatText(format, name ? name : "");
    if (!name || canvas.FitsTextEx(box.width, box.height, lineFactor, whole.Text()))
        return whole;
    // The most characters that fit, by halving; at least the first.
    const std::vector<size_t> ends = Utf8CharacterEnds(name);
    if (ends.empty())
        return whole;
    const auto fits = [&](size_t end) {
        return canvas.FitsTextEx(box.width, box.height, lineFactor,
                                 FormatText(format, CutName(name, end).c_str()).Text());
    };
    const auto tooLong = std::ranges::partition_point(ends.begin() + 1, ends.end(), fits);
    return FormatText(format, CutName(name, *(tooLong - 1)).c_str());
}

std::string ShownPath(std::string_view path, size_t leftOut)
{
    const std::vector<std::string_view> names = NamesWithTheirSlashes(path);
    // The first folder and the last name stay; the folders between them give way from the middle out.
    const size_t between = names.size() > 2 ? names.size() - 2 : 0;
    leftOut = std::min(leftOut, between);
    const size_t firstLeftOut = 1 + (between - leftOut) / 2;
    std::string shown;
    for (size_t index = 0; index < names.size(); ++index) {
        if (leftOut > 0 && index == firstLeftOut)
            shown += "/...";
        if (leftOut > 0 && index >= firstLeftOut && index < firstLeftOut + leftOut)
            continue;
        shown += names[index];
    }
    std::string breakable;
    for (const char c : shown) {
        breakable += c;
        if (c == '/')
            breakable += kBreak;
    }
    return breakable;
}

_guardchar<char> FitPathInSentence(cCanvas& canvas, sSize box, double lineFactor, const char* format, const char* path,
                                   const char* other)
{
    const std::string_view text = path ? path : "";
    const size_t folders = NamesWithTheirSlashes(text).size();
    for (size_t leftOut = 0;; ++leftOut) {
        _guardchar<char> sentence = FormatText(format, ShownPath(text, leftOut).c_str(), other ? other : "");
        if (leftOut + 2 >= folders || canvas.FitsTextEx(box.width, box.height, lineFactor, sentence.Text()))
            return sentence;
    }
}
