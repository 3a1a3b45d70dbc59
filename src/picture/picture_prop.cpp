/*
 * Creates, finds and removes the props of a picture, with one slot for each id. Prop makes a
 * missing entry on request, in the kind that CreateProp fixes for the id, and leaves an existing
 * one as it is. The picture keeps ownership of what Prop returns.
 */
#include "picture/picture_prop.h"

#include "picture/picture_base.h"

namespace {

std::unique_ptr<cPictProp> CreateProp(int id)
{
    switch (id) {
    case kPictPropText:
    case kPictPropMake:
    case kPictPropModel:
        return std::make_unique<cPictPropString>();
    case kPictPropDateTimeOriginal:
    case kPictPropDateTime:
        return std::make_unique<cPictPropTimestamp>();
    case kPictPropExposureTime:
    case kPictPropFNumber:
    case kPictPropXResolution:
    case kPictPropYResolution:
    case kPictPropGPSLatitude:
    case kPictPropGPSLongitude:
    case kPictPropGPSAltitude:
        return std::make_unique<cPictPropDouble>();
    case kPictPropThumbnail:
    case kPictPropPreview:
        return std::make_unique<cPictPropImage>();
    case kPictPropMakerNote:
        return std::make_unique<cPictPropRaw>();
    // An id without a case above holds a whole number.
    default:
        return std::make_unique<cPictPropInt>();
    }
}

} // namespace

// Defined here, where cPictBase is a complete type, because the unique_ptr member needs that to
// delete its picture.
cPictPropImage::cPictPropImage() = default;
cPictPropImage::~cPictPropImage() = default;

cPictProp* cPictBase::Prop(int id, bool create)
{
    if (id < 0 || id >= kPictPropCount)
        return nullptr;
    if (!m_props[id] && create)
        m_props[id] = CreateProp(id);
    return m_props[id].get();
}

bool cPictBase::RemoveProp(int id)
{
    if (!Prop(id, false))
        return false;
    m_props[id].reset();
    return true;
}
