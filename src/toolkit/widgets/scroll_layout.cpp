#include "toolkit/widgets/scroll_layout.h"

#include "toolkit/theme.h"

namespace {

constexpr int kExtensionLength = 5;

// The part of the track that corresponds to what is on show.
int ProportionalThumb(int track, uint64_t maximum)
{
    const uint64_t pixels = track;
    return track <= 0 || maximum > pixels * pixels ? 0 : static_cast<int>(pixels * pixels / (pixels + maximum));
}

} // namespace

sScrollLayout::sScrollLayout(sAxis barAxis, int barLength, uint64_t position, uint64_t maximum)
    : axis(barAxis), length(barLength)
{
    if (length <= ThemeMetric(kMetricScrollCapsOnlyLength)) {
        LayOutButtonsOnly(kImageScrollCompactStart, kImageScrollCompactEnd);
        return;
    }
    if (length <= ThemeMetric(kMetricScrollButtonsOnlyLength)) {
        LayOutButtonsOnly(kImageScrollBack, kImageScrollForward);
        return;
    }
    m_hasTrack = true;
    m_trackStart = LengthOf(kImageScrollTrackCap);
    pieces.push_back({kImageScrollTrackCap, eScrollArea::None, 0, m_trackStart});
    m_trackEnd = LayOutButtonBlock();
    pieces.push_back({kImageScrollTrack, eScrollArea::BeforeThumb, m_trackStart, m_trackEnd - m_trackStart});
    LayOutThumb(position, maximum);
}

const cPicture* sScrollLayout::Picture(int image, int look) const
{
    return ThemeImage(image + look + (axis.vertical ? kImageScrollVerticalOffset : 0));
}

int sScrollLayout::LengthOf(int image) const
{
    const cPicture* const picture = Picture(image);
    return picture ? axis.Along(picture->GetWidth(), picture->GetHeight()) : 0;
}

void sScrollLayout::LayOutButtonsOnly(int backImage, int forwardImage)
{
    const int back = LengthOf(backImage);
    const int forward = LengthOf(forwardImage);
    const int between = length - back - forward;
    pieces = {
        {backImage, eScrollArea::BackButton, 0, back},
        {forwardImage, eScrollArea::ForwardButton, length - forward, forward},
        {kImageScrollButtonExtension, eScrollArea::BackButton, back, between / 2},
        {kImageScrollButtonExtension, eScrollArea::ForwardButton, back + between / 2, between - between / 2},
    };
}

// From the far end backwards. Gives the block's start.
int sScrollLayout::LayOutButtonBlock()
{
    int start = length;
    const auto prepend = [&](int image, eScrollArea area, int pieceLength) {
        start -= pieceLength;
        pieces.push_back({image, area, start, pieceLength});
    };
    const int extension = Picture(kImageScrollButtonExtension) ? kExtensionLength : 0;
    prepend(kImageScrollForward, eScrollArea::ForwardButton, LengthOf(kImageScrollForward));
    prepend(kImageScrollButtonExtension, eScrollArea::ForwardButton, extension);
    prepend(kImageScrollSeparator, eScrollArea::None, LengthOf(kImageScrollSeparator));
    prepend(kImageScrollButtonExtension, eScrollArea::BackButton, extension);
    prepend(kImageScrollBack, eScrollArea::BackButton, LengthOf(kImageScrollBack));
    return start;
}

void sScrollLayout::LayOutThumb(uint64_t position, uint64_t maximum)
{
    const int track = m_trackEnd - m_trackStart;
    const int thumb = std::max(ThemeMetric(kMetricScrollMinThumb), ProportionalThumb(track, maximum));
    m_thumbStart = m_trackStart;
    if (thumb < track) {
        positionsPerPixel = static_cast<double>(maximum) / (track - thumb);
        m_thumbStart += static_cast<int>(static_cast<double>(position) / positionsPerPixel + 0.5);
    }
    m_thumbEnd = m_thumbStart + thumb;

    const int startCap = LengthOf(kImageScrollThumbStart);
    const int endCap = LengthOf(kImageScrollThumbEnd);
    pieces.push_back({kImageScrollThumbStart, eScrollArea::Thumb, m_thumbStart, startCap});
    pieces.push_back({kImageScrollThumbEnd, eScrollArea::Thumb, m_thumbEnd - endCap, endCap});
    pieces.push_back({kImageScrollThumbMiddle, eScrollArea::Thumb, m_thumbStart + startCap, thumb - startCap - endCap});
}

eScrollArea sScrollLayout::AreaAt(int coordinate) const
{
    if (!m_hasTrack)
        return coordinate < length / 2 ? eScrollArea::BackButton : eScrollArea::ForwardButton;
    if (coordinate >= m_trackStart && coordinate < m_trackEnd) {
        if (coordinate < m_thumbStart)
            return eScrollArea::BeforeThumb;
        return coordinate < m_thumbEnd ? eScrollArea::Thumb : eScrollArea::AfterThumb;
    }
    for (const sPiece& piece : pieces)
        if (coordinate >= piece.start && coordinate < piece.start + piece.length)
            return piece.area;
    return eScrollArea::None;
}
