#pragma once
// Conversions of fractional values to whole numbers, as the game's rules name them. Results are
// clamped to the int range; NaN gives 0.
#include <string>

namespace vk {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int RoundToEven(double value);
// Towards zero (1.9 -> 1, -1.9 -> -1).
int TruncateToInt(double value);
// Nearest integer, a half going away from zero (2.5 -> 3, -2.5 -> -3).
double RoundAwayFromZero(double value);
// a + b, held at the ends of the int range instead of overflowing.
int SaturatingAdd(int a, long long b);
// A number written with no decimals, halves away from zero; never "-0".
std::string FormatF0(double value);

}  // namespace vk
