/*
 * Compiles an index and the sources that it names into one binary target. The index gives a path
 * for each language; each source is parsed into the shared state and its stream is written at
 * once. The target holds the magic, then a language byte and a compressed stream for each
 * language, the end mark, and the compressed fonts and links, with the images last and
 * uncompressed. The first failure stops the run and fills the error, and what was written before
 * it stays in the target.
 */
#include "sidoc/compiler.h"

#include "sidoc/format.h"
#include "sidoc/markup/index_file.h"
#include "sidoc/markup/parser.h"
#include "sidoc/markup/source_file.h"
#include "system/io/file_io.h"

#include <zlib.h>

namespace {

constexpr int kCompressionLevel = 5;
constexpr const char* kCannotWrite = "Unable to write target";

using cBytes = std::span<const unsigned char>;

// One run over one index. The state lives through all languages, so the fonts, links and images
// can be written only after the last source is parsed.
class cCompileRun
{
public:
    cCompileRun(const char* indexPath, cFileIOTarget& target, sSiDocCompileError& error)
        : m_indexPath(indexPath), m_target(target), m_error(error)
    {}

    std::vector<std::string>& ReadFiles() { return m_state.readFiles; }

    bool Run(_ordtree<cStrKey, int>& langCodes)
    {
        _ordtree<int, _guardchar<char>> sources;
        // The index is read first, so a faulty one fails before anything is written.
        if (!ReadIndex(langCodes, sources) || !Write(kSiDocMagic.data(), kSiDocMagic.size()))
            return false;
        // A language with an empty path is skipped and leaves no entry.
        for (const auto& [language, path] : sources)
            if (!path.IsEmpty() && !(ParseSource(language, path.View()) && WriteLanguage(language)))
                return false;
        return WriteByte(kSiDocEndMark) && WriteCompressed(m_state.fonts.bytes.Span()) &&
               WriteCompressed(m_state.links.bytes.Span()) && WriteBlock(m_state.images.bytes.Span());
    }

private:
    bool ReadIndex(_ordtree<cStrKey, int>& langCodes, _ordtree<int, _guardchar<char>>& sources)
    {
        _guardchar<char> text;
        if (!ReadText(m_indexPath, text, "Unable to open index", "Unable to read idex"))
            return false;
        BuildLangCodeTable(langCodes);
        if (ParseSiDocIndex(langCodes, text.Text(), sources, m_error))
            return true;
        m_error.file = m_indexPath;
        return false;
    }

    bool ParseSource(int language, std::string_view writtenPath)
    {
        const std::string_view indexFolder = FolderOfSiDocFile(m_indexPath);
        // A path relative to the index needs the index's folder. If the index path names none, the
        // run fails, and the error names the index, where that path is written.
        if (IsBesideSiDocFile(writtenPath) && indexFolder.empty())
            return Fail("Path is specified as relative with no current folder", m_indexPath);

        const _guardchar<char> path = ResolveSiDocPath(indexFolder, writtenPath);
        _guardchar<char> text;
        if (!ReadText(path.Text(), text, "Unable to open source file", "Unable to read source as text file"))
            return false;
        // The parser gets only the state and the text, so the language and the folder must be set
        // before the call.
        m_state.language = language;
        m_state.sourceFolder = FolderOfSiDocFile(path.View());
        if (ParseSiDocSource(m_state, text.Text()))
            return true;
        m_error = m_state.error;
        // Set after the copy, which would otherwise overwrite it.
        m_error.file = path;
        return false;
    }

    bool ReadText(const char* path, _guardchar<char>& text, const char* cannotOpen, const char* cannotRead)
    {
        cFileIO file;
        // Noted before opening, so the list also holds files that could not be opened or read.
        m_state.readFiles.emplace_back(path);
        if (!file.OpenRegularFollowingLinks(path, kFileRead))
            return Fail(cannotOpen, path);
        return ReadWholeTextFile(file, text) || Fail(cannotRead, path);
    }

    bool WriteLanguage(int language)
    {
        return WriteByte(static_cast<uint8_t>(language)) && WriteCompressed(m_state.streams[language].Release());
    }

    bool WriteCompressed(cBytes bytes)
    {
        // An empty block is just a size of 0, with no zlib data after it.
        if (bytes.empty())
            return WriteBlock(bytes);
        // The buffer has room for the worst case; compress2 then sets `size` to the bytes really
        // used, and only those are written.
        uLongf size = compressBound(bytes.size());
        _typebuf<unsigned char> packed(size);
        if (compress2(packed.data, &size, bytes.data(), bytes.size(), kCompressionLevel) != Z_OK)
            return Fail(kCannotWrite);
        return WriteBlock(packed.Span().first(size));
    }

    bool WriteBlock(cBytes bytes)
    {
        cByteWriter size;
        // For compressed blocks this is the packed size; the unpacked size isn't stored.
        size.U32(static_cast<uint32_t>(bytes.size()));
        return Write(size.Span().data(), size.Size()) && (bytes.empty() || Write(bytes.data(), bytes.size()));
    }

    bool WriteByte(uint8_t byte) { return Write(&byte, sizeof byte); }

    bool Write(const void* bytes, size_t count)
    {
        return m_target.WriteExact(bytes, static_cast<uint32_t>(count)) || Fail(kCannotWrite);
    }

    bool Fail(const char* message, const char* file = nullptr)
    {
        // Gives false, so that callers can return it directly or chain it after ||.
        m_error.message = message;
        m_error.file = file;
        return false;
    }

    const char* const m_indexPath;
    cFileIOTarget& m_target;
    sSiDocCompileError& m_error;
    sSiDocCompileState m_state;
};

} // namespace

bool CompileSiDoc(_ordtree<cStrKey, int>& langCodes, const char* indexPath, cFileIOTarget* target,
                  sSiDocCompileError& error, std::vector<std::string>* readFiles)
{
    // Clears what an earlier compilation left, also when the target is null.
    error = {};
    if (!target) {
        error.message = "bad target";
        return false;
    }
    cCompileRun run(indexPath, *target, error);
    const bool compiled = run.Run(langCodes);
    // Handed over after a failure too, so the caller learns which files the run tried.
    if (readFiles)
        *readFiles = std::move(run.ReadFiles());
    return compiled;
}
