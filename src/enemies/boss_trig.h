// The trigonometry of the boss routines, as the game evaluates it: in
// double, with the single-precision pi, the angle term multiplied left to
// right (a x pi / div) and the result truncated toward zero. Angles stay in
// 64 bits: products of an object's age are never folded into one turn, since
// the single-precision pi does not make 1024 steps exactly one period.
#pragma once

#include <cmath>
#include <cstdint>

#include "shell/maths.h"

inline double Radians(int64_t a, double div) { return static_cast<double>(a) * PI_F / div; }

// trunc(n x cos(a x pi / div)) and trunc(n x sin(a x pi / div)).
inline int TruncMulCos(int n, int64_t a, double div) {
  return static_cast<int>(static_cast<double>(n) * std::cos(Radians(a, div)));
}
inline int TruncMulSin(int n, int64_t a, double div) {
  return static_cast<int>(static_cast<double>(n) * std::sin(Radians(a, div)));
}
