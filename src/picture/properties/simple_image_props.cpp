#include "picture/properties/simple_image_props.h"

#include "picture/fitted_loading.h"
#include "system/io/file_io_target.h"

int cSimpleImageProps::FileType() const
{
    return m_decoder ? FileTypeOfPictureFormat(m_decoder->FormatId()) : kFileTypeGeneric;
}

bool cSimpleImageProps::Read(cFileIOTarget* stream, bool thumbnailWanted)
{
    sPictInfo info;
    if (!m_decoder || !m_decoder->ReadInfo(stream, &info))
        return false;
    SetIntProp(kFilePropWidth, static_cast<int32_t>(info.width));
    SetIntProp(kFilePropHeight, static_cast<int32_t>(info.height));
    if (m_decoder->IsMultiFrame() && stream->Seek(0))
        SetIntProp(kFilePropFrameCount, m_decoder->FrameCount(stream));

    if (thumbnailWanted || info.hasPreview) {
        const sPictSize box = ThumbnailBox();
        cPictDummy thumbnail;
        if (LoadIntoPicture(stream, thumbnail, box.width, box.height, true) == kPictLoaded && thumbnail.Pixels())
            SetPictureProp(kFilePropThumbnail, &thumbnail);
    }
    return true;
}
