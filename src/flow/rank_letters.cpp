/*
 * The rank letters, indexed by area result points from 0 upward.
 */
#include "flow/rank_letters.h"

const char* const RankLetterTable[RANK_LETTERS] = {"E", "D", "C", "B", "A", "S", "SS", "X", "XS"};
