// The par time of every map: the time-attack select shows it as the qualify
// time, and the area result sums it over the four maps of an area.
#pragma once

#include <cstdint>

constexpr int PAR_TIME_MAPS = 60;  // map index 0..59

// Whole seconds by map index; 0 in the slots of maps that do not exist.
extern const int32_t ParTimeTable[PAR_TIME_MAPS];

// ParTimeTable[mapIndex]; callers pass 0..59 (anything else reads 0).
int ParSeconds(int mapIndex);
