#include "base/text/entities.h"

#include "base/guardchar.h"
#include "base/text/character_reference.h"
#include "base/text/text_span.h"

namespace {

struct sEntity {
    std::string_view name;
    unsigned short code;
};

// Sorted by name.
constexpr sEntity kEntities[] = {
#include "base/text/entities.inc"
};

constexpr size_t kLongestName =
    std::ranges::max(kEntities, {}, [](const sEntity& e) { return e.name.size(); }).name.size();

template <typename Char>
int CodeOfName(std::span<const Char> name)
{
    const auto isBefore = [&](const sEntity& entity) {
        return std::lexicographical_compare(entity.name.begin(), entity.name.end(), name.begin(), name.end());
    };
    const auto found = std::ranges::partition_point(kEntities, isBefore);
    return found != std::end(kEntities) && std::ranges::equal(found->name, name) ? found->code : -1;
}

sCharacterReference ReadReference(std::span<const unsigned short> text)
{
    if (text.front() != '&')
        return {};
    const auto window = text.subspan(1, std::min(text.size() - 1, kLongestName + 1));
    const std::span name(window.begin(), std::ranges::find(window, ';'));
    const int code = name.size() < window.size() ? CodeOfName(name) : -1;
    if (code < 0)
        return ReadDecimalReference(text);
    return {static_cast<unsigned short>(code), name.size() + 2};
}

} // namespace

int EntityCode(const char* name, int64_t length)
{
    return CodeOfName(TextSpan(name, length));
}

int EntityCodeWide(const unsigned short* name, int64_t length)
{
    return CodeOfName(TextSpan(name, length));
}

bool DecodeEntities(const char* text, int64_t length, _guardchar<char>& destination, int codePage)
{
    _guardchar<unsigned short> wide;
    wide.AssignFromCodePage(text, length, codePage);

    // A reference is longer than its character, so the text is decoded in place.
    int64_t written = 0;
    for (auto rest = wide.Span(); !rest.empty();) {
        const sCharacterReference reference = ReadReference(rest);
        wide.text[written++] = reference.length ? reference.unit : rest.front();
        rest = rest.subspan(std::max<size_t>(reference.length, 1));
    }
    destination.AssignUtf8FromWide(wide.text, written);
    return !destination.IsNull();
}
