#include "app/core/install/install_script.h"

#include "system/files/file_system.h"
#include "system/files/paths.h"
#include "system/files/places.h"
#include "system/io/file_io.h"
#include "system/process/command_line.h"
#include "system/threads/cancellation.h"

#include <cstdlib>

namespace {

constexpr unsigned kScriptPermissions = 0755;

// A fresh folder that no other user can enter, and that goes with all it holds.
class cPrivateFolder
{
public:
    cPrivateFolder()
    {
        if (_guardchar<char> parent; GetTempDirectory(parent))
            m_path = JoinPath(parent.Text(), "pkgdeck-script.XXXXXX");
        if (m_path.text && !mkdtemp(m_path.text))
            m_path.Clear();
    }

    ~cPrivateFolder()
    {
        const cNoCancellation noCancellation;
        if (m_path.text)
            DeleteTree(m_path.text, true);
    }

    // Null when it could not be made.
    const char* Path() const { return m_path.text; }

private:
    _guardchar<char> m_path;
};

} // namespace

bool RunInstallScript(const char* script, const char* argument)
{
    const int64_t length = TextLength(script);
    const cPrivateFolder folder;
    if (length == 0 || !folder.Path())
        return false;
    const _guardchar<char> path = JoinPath(folder.Path(), "_pyx_inst_script.cmd");
    cFileIO file;
    return file.CreateExclusive(path.text, kFileWrite, kScriptPermissions) && file.WriteExact(script, length) &&
           file.CloseChecked() && RunProgram({path.text, argument}, true) == 0;
}
