// The rank letter of an area result by its points: "E" for 0 up to "SS" for
// 6, the most an area can score; "X" and "XS" are never reached.
#pragma once

constexpr int RANK_LETTERS = 9;
constexpr int RANK_POINTS_MAX = 6;  // the highest points an area result gives

extern const char* const RankLetterTable[RANK_LETTERS];
