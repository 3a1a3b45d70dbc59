#pragma once

#include "picture/properties/file_object_props.h"
#include "picture/properties/pe_resources.h"

bool IsWinExeWithResources(cFileIOTarget* stream);

// The properties of a Windows program or library: its version texts, its link time and its icon, each where it has one.
class cWinExeProps : public cFileObjectProps
{
public:
    int FileType() const override { return kFileTypeExe; }
    // The icon is made unless the thumbnail box is empty, whether it is wanted or not.
    bool Read(cFileIOTarget* stream, bool thumbnailWanted) override;

private:
    void ReadVersion(cStreamReader& in, const ResourcesById& versions);
    void ReadIcon(cFileIOTarget& stream, const ResourcesById& icons);
};
