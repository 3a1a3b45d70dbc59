// The progressions by which OpenJPEG walks the packets of a tile: the one that the coding style names, and those that
// progression order changes give instead. Each walks its whole range, also over the packets that an earlier one has
// read, so each costs visits of its own.
#pragma once

#include "base/byte_reader.h"

#include <cstdint>
#include <vector>

// What the walks over a tile go through: its layers, components and resolutions, the most precincts that one of them
// has, and the positions at which a walk by position looks for a precinct. Such a walk steps across the tile at the
// smallest precinct, in the grid of the whole image, of all components or, in component order, of the one it is in.
struct sTileShape {
    uint64_t layers = 0, components = 0, resolutions = 0, mostPrecincts = 0;
    uint64_t positions = 0, mostPositionsOfAComponent = 0;
};

// One progression: the layers up to an end, and the resolutions and components in a range.
struct sProgression {
    uint8_t order = 0;
    uint16_t endLayer = 0;
    uint8_t firstResolution = 0, endResolution = 0;
    uint16_t firstComponent = 0, endComponent = 0;
};

// OpenJPEG refuses a tile with more, from the main header and the tile's parts together.
inline constexpr size_t kMostProgressions = 31;

// Adds the entries of a progression order change, in a picture of at most 256 components. False when its length fits
// no whole number of them, or when they make more than the most.
bool ReadProgressions(cByteReader in, std::vector<sProgression>& progressions);

// What a walk of the progression costs: a visit to each layer, resolution, component and precinct in its range,
// and for a walk by position one to each position, resolution and component.
uint64_t ProgressionVisits(const sTileShape& tile, const sProgression& progression);
// The positions alone, for the progression that the coding style names, whose packets are counted apart.
uint64_t PositionVisits(const sTileShape& tile, const sProgression& progression);
