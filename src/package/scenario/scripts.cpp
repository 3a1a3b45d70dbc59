// [Scripts]: what runs before and after the files are installed.
#include "base/byte_reader.h"
#include "package/format/layout.h"
#include "package/package.h"
#include "package/scenario/tokens.h"
#include "system/io/file_io.h"

#include <cerrno>

using enum eScenarioResult;

namespace {

constexpr int64_t kSmallestScriptFile = 3;
constexpr int64_t kLargestScriptFile = 65536;

_guardchar<char> DecodeScript(cByteReader in)
{
    constexpr std::string_view kUtf16Mark = "\xFF\xFE";
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

    if (in.StartsWith(kUtf16Mark)) {
        in.Skip(kUtf16Mark.size());
        std::vector<unsigned short> units;
        while (in.Has(sizeof(unsigned short)))
            units.push_back(in.U16());
        return Utf8FromWide(units.data(), units.size());
    }
    if (in.StartsWith(kUtf8Mark))
        in.Skip(kUtf8Mark.size());
    return _guardchar<char>(in.Text(in.Remaining()));
}

eScenarioResult LoadScript(const char* path, _guardchar<char>& script)
{
    cFileIO file;
    // A FIFO or a device has no size to check, and might never end.
    if (!file.OpenRegularFollowingLinks(path, kFileRead))
        return errno == EINVAL ? BadScript : CannotRead;
    const int64_t size = file.GetSize();
    if (size < kSmallestScriptFile || size > kLargestScriptFile)
        return BadScript;
    _typebuf<unsigned char> bytes(size);
    if (!file.ReadExact(bytes.data, bytes.Size()))
        return BadScript;
    script = DecodeScript(cByteReader(bytes.Span()));
    return script.View().size() <= kLongestPkgString ? Done : BadScript;
}

} // namespace

eScenarioResult cVUZUVFile::ParseScriptsLine(std::string_view line)
{
    const bool before = SkipKeyword(line, "pre");
    if (!before && !SkipKeyword(line, "post"))
        return UnknownKey;
    if (!SkipEqualsSign(line))
        return MalformedLine;
    _guardchar<char> path;
    if (!ReadFinalText(line, path))
        return BadText;
    AddSource(path.text);
    return LoadScript(path.text, m_globalStrings[before ? kPreInstallScriptKey : kPostInstallScriptKey]);
}
