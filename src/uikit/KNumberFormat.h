// How the kit writes numbers on labels, always with a '.' as the decimal point:
//   Whole(3.6f) == "4"        rounded to a whole number, halves away from zero
//   Fixed(3.5f) == "3.50"     two decimals (or `decimals`), halves away from zero
//   General(3.5f) == "3.5"    the shortest text that reads back as the same float;
//                             exponent form ("1E+07", "1E-05") for very large or small values
// Rounding works on the exact value of the float (2.675f is 2.67499995… and gives "2.67").
// A value that rounds to zero is written without a minus sign.
#pragma once

#include <string>

namespace kit {

std::string Whole(float v);
std::string Fixed(float v, int decimals = 2);
std::string General(float v);

}  // namespace kit
