#include "sidoc/markup/properties.h"

#include "base/text/numbers.h"

#include <limits>

namespace {

// In the order of eSiDocAlign.
constexpr std::string_view kAlignmentLetters = "lrcj";

} // namespace

bool cSiDocProperties::Parse(const sSiDocTagName& tag)
{
    return ParseSiDocTagProps(tag.properties, m_values) || m_reader.Fail("bad tag props");
}

const char* cSiDocProperties::Find(const char* name) const
{
    const _guardchar<char>* value = m_values.Find(name);
    return value ? value->Text() : nullptr;
}

template <typename Number>
bool cSiDocProperties::TakeNumber(const char* name, Number& out, const char* fault) const
{
    const char* value = Find(name);
    if (!value)
        return true;
    const int64_t number = ParseInt64(value);
    if (number < 0 || number > int64_t{std::numeric_limits<Number>::max()})
        return m_reader.Fail(fault);
    out = static_cast<Number>(number);
    return true;
}

bool cSiDocProperties::TakePlacement(sSiDocRecordHead& head) const
{
    head.newLine = true;
    return TakeNumber("ml", head.leftMargin, "bad left margin") &&
           TakeNumber("mr", head.rightMargin, "bad right margin") &&
           TakeNumber("mt", head.topMargin, "bad top margin") &&
           TakeNumber("mb", head.bottomMargin, "bad bottom margin") && TakeNumber("w", head.width, "bad width") &&
           TakeNumber("h", head.height, "bad height") && TakeNumber("br", head.newLine, "bad break");
}

bool cSiDocProperties::TakeTextColour(sColour& colour) const
{
    return TakeNumber("fg", colour, "bad FG color");
}

bool cSiDocProperties::TakeBackground(sColour& colour) const
{
    return TakeNumber("bg", colour, "bad BG color");
}

bool cSiDocProperties::TakeAlignment(eSiDocAlign& alignment) const
{
    const char* value = Find("a");
    if (!value)
        return true;
    const size_t place = kAlignmentLetters.find(static_cast<char>(ToLowerChar(*value)));
    if (place == kAlignmentLetters.npos)
        return m_reader.Fail("bad align");
    alignment = static_cast<eSiDocAlign>(place);
    return true;
}
