// The draft of make's output: a new file beside the output, which takes the output's name once it is whole and goes
// on every other road. Its destructor removes it, and so does a signal that would end make, for as long as the
// cDraftSignals that must outlive it takes them. The thread that makes the owner uses it, and only one owner lives at
// a time.
#pragma once

#include "system/io/file_io.h"

#include <string>

class cOutputDraft
{
public:
    cOutputDraft() = default;
    ~cOutputDraft();
    cOutputDraft(const cOutputDraft&) = delete;
    cOutputDraft& operator=(const cOutputDraft&) = delete;

    // Makes the file, which must not be there yet. False, with errno set, when it can't be made.
    bool Create(const std::string& path, unsigned permissions);
    cFileIO& File() { return m_file; }
    // Writes it whole to the disk, and then gives it the output's name; false with errno set. A draft that is not put
    // in place stays for the destructor.
    bool Close() { return m_file.Sync() && m_file.CloseChecked(); }
    bool PutInPlace(const char* outputPath);

private:
    cFileIO m_file;
    // Empty while no file of ours is there.
    std::string m_path;
};
