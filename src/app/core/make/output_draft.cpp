#include "app/core/make/output_draft.h"

#include "app/core/make/draft_signals.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

cOutputDraft::~cOutputDraft()
{
    m_file.Close();
    const cHeldDraftSignals held;
    if (m_path.empty())
        return;
    unlink(m_path.c_str());
    ForgetDraft();
}

bool cOutputDraft::Create(const std::string& path, unsigned permissions)
{
    if (path.size() > kLongestDraftPath) {
        errno = ENAMETOOLONG;
        return false;
    }
    // Taken before the file is there, as a copy that runs out of memory afterwards would leave it.
    m_path = path;
    const cHeldDraftSignals held;
    if (!m_file.CreateExclusive(m_path.c_str(), kFileWrite, permissions)) {
        m_path.clear();
        return false;
    }
    NoteDraft(m_path);
    return true;
}

bool cOutputDraft::PutInPlace(const char* outputPath)
{
    const cHeldDraftSignals held;
    if (m_path.empty() || std::rename(m_path.c_str(), outputPath) != 0)
        return false;
    m_path.clear();
    ForgetDraft();
    return true;
}
