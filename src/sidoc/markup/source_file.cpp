#include "sidoc/markup/source_file.h"

#include "base/buffers.h"
#include "base/byte_reader.h"
#include "system/io/file_io_target.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSmallestFile = 3;
constexpr int64_t kLargestFile = 4 << 20;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kBeside = "./";

template <typename Units>
bool HasTextBehindZero(const Units& units)
{
    return std::any_of(std::ranges::find(units, 0), units.end(), [](auto unit) { return unit != 0; });
}

bool DecodeUtf16(cByteReader& in, _guardchar<char>& text)
{
    std::vector<unsigned short> units;
    while (in.Has(sizeof(unsigned short)))
        units.push_back(in.U16());
    units.push_back(0);
    if (HasTextBehindZero(units))
        return false;
    text.AssignUtf8FromWide(units.data());
    return true;
}

bool Decode(cByteReader in, _guardchar<char>& text)
{
    if (in.StartsWith(kUtf16Mark))
        return in.Skip(kUtf16Mark.size()) && DecodeUtf16(in, text);
    if (in.StartsWith(kUtf8Mark))
        in.Skip(kUtf8Mark.size());
    if (HasTextBehindZero(in.Rest()))
        return false;
    text = in.Text(in.Remaining());
    return true;
}

} // namespace

bool ReadWholeTextFile(cFileIOTarget& file, _guardchar<char>& text)
{
    text.Clear();
    const int64_t size = file.GetSize();
    if (size < kSmallestFile || size > kLargestFile)
        return false;
    _typebuf<unsigned char> bytes(size);
    return file.Seek(0) && file.ReadExact(bytes.data, static_cast<uint32_t>(size)) &&
           Decode(cByteReader(bytes.Span()), text);
}

std::string_view FolderOfSiDocFile(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == path.npos ? std::string_view() : path.substr(0, slash + 1);
}

bool IsBesideSiDocFile(std::string_view path)
{
    return path.starts_with(kBeside);
}

_guardchar<char> ResolveSiDocPath(std::string_view folder, std::string_view path)
{
    if (!IsBesideSiDocFile(path))
        return _guardchar<char>(path);
    return _guardchar<char>(std::string(folder).append(path.substr(kBeside.size())));
}
