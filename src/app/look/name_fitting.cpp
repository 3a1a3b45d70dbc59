#include "app/look/name_fitting.h"

#include "app/language/app_language.h"
#include "base/charset/utf8.h"

#include <algorithm>
#include <string>

namespace {

// The name's first bytes, without the blanks before the cut, and "...".
std::string CutName(std::string_view name, size_t bytes)
{
    std::string cut(name.substr(0, bytes));
    while (!cut.empty() && cut.back() == ' ')
        cut.pop_back();
    return cut + "...";
}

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
