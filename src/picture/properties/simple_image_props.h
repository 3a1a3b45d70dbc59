#pragma once

#include "picture/properties/file_object_props.h"

// The properties of a picture file: its size, its number of frames and a thumbnail.
class cSimpleImageProps : public cFileObjectProps
{
public:
    explicit cSimpleImageProps(std::unique_ptr<cPictBase> decoder) : m_decoder(std::move(decoder)) {}

    int FileType() const override;
    // A file with an embedded preview gets a thumbnail even when none is wanted.
    bool Read(cFileIOTarget* stream, bool thumbnailWanted) override;

private:
    const std::unique_ptr<cPictBase> m_decoder;
};
