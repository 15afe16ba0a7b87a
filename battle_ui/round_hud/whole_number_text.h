#pragma once
// A number as the HUD writes counted values: rounded to a whole number, thousands
// separated by commas ("1,250", "-3").
#include <cmath>
#include <cstdlib>
#include <string>

namespace Skarnvald {

inline std::string WholeNumberText(double value) {
  const long long whole = std::llround(value);
  const std::string digits = std::to_string(std::llabs(whole));
  std::string text;
  if (whole < 0) text.push_back('-');
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back(',');
    text.push_back(digits[i]);
  }
  return text;
}

}  // namespace Skarnvald
