#pragma once

#include "picture/formats/dicom/dicom_frame.h"
#include "picture/stream_reader.h"

#include <vector>

enum class eDICOMSyntax {
    Explicit, // a preamble, "DICM", then elements that name their value representation (VR)
    Implicit, // elements without a VR from the first byte on
};

// Walks the little-endian data elements of a DICOM stream and collects those that describe images. It knows no data
// dictionary and no transfer syntax.
class cDICOMElementWalker
{
public:
    cDICOMElementWalker(cFileIOTarget& stream, eDICOMSyntax syntax) : m_in(stream), m_syntax(syntax) {}

    bool Walk();
    // One record, however incomplete, for the top-level data set and then for each sequence item.
    std::vector<sDICOMFrame>& Records() { return m_records; }

private:
    struct sElement {
        uint32_t tag = 0; // the group in the high half
        uint16_t vr = 0;
        uint64_t length = 0;
        bool undefinedLength = false;
    };

    enum class eStep { Element, End, Fault };

    bool IsImplicit() const { return m_syntax == eDICOMSyntax::Implicit; }
    bool WalkElements(uint64_t end, int depth);
    eStep ReadHeader(sElement& element, uint32_t previousTag, uint64_t end);
    bool ReadLength(sElement& element, uint32_t afterTag, uint64_t end);
    bool WalkSequence(uint64_t end, int depth);
    bool OnElement(const sElement& element, sDICOMFrame& record);
    bool ReadUnsigned(const sElement& element, uint32_t& value);

    cStreamReader m_in;
    const eDICOMSyntax m_syntax;
    std::vector<sDICOMFrame> m_records;
};
