#pragma once

#include "sidoc/markup/reader.h"

// The values of one tag's properties. Each Take leaves its output alone when the property is absent, and reports a bad
// value to the reader.
class cSiDocProperties
{
public:
    explicit cSiDocProperties(sSiDocReader& reader) : m_reader(reader) {}

    bool Parse(const sSiDocTagName& tag);
    // Null when it is absent.
    const char* Find(const char* name) const;

    // The margins, the size and the line break, which is there unless it is turned off.
    bool TakePlacement(sSiDocRecordHead& head) const;
    bool TakeTextColour(sColour& colour) const;
    bool TakeBackground(sColour& colour) const;
    bool TakeAlignment(eSiDocAlign& alignment) const;

private:
    // The number must fit the type.
    template <typename Number>
    bool TakeNumber(const char* name, Number& out, const char* fault) const;

    sSiDocReader& m_reader;
    cSiDocTagProps m_values;
};
