#include "app/look/name_fitting.h"

#include "app/language/app_language.h"

#include <string>
#include <vector>

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where each character of the UTF-8 text ends.
std::vector<size_t> CharacterEnds(std::string_view text)
{
    std::vector<size_t> ends;
    for (size_t at = 1; at <= text.size(); ++at)
        if (at == text.size() || !IsContinuationByte(text[at]))
            ends.push_back(at);
    return ends;
}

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
    // The most characters that fit, by halving.
    const std::vector<size_t> ends = CharacterEnds(name);
    size_t kept = 0;
    for (size_t low = 1, high = ends.size(); low <= high;) {
        const size_t middle = (low + high) / 2;
        const _guardchar<char> text = FormatText(format, CutName(name, ends[middle - 1]).c_str());
        if (canvas.FitsTextEx(box.width, box.height, lineFactor, text.Text())) {
            kept = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return ends.empty() ? whole : FormatText(format, CutName(name, ends[std::max<size_t>(kept, 1) - 1]).c_str());
}
