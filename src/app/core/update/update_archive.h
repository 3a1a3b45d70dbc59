#pragma once

class cFileIO;

// Unpacks a tar archive into a new private folder and starts the first program at its top level, without waiting for
// it. The folder is removed once that program has ended, or by a later update should that fail. The archive must be
// open for reading; its path is not used, as somebody else may have put another file there.
bool StartInstallerFromArchive(cFileIO& archive);
