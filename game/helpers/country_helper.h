#pragma once
// Two-letter country codes to continents.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Skarnvald {

class CountryHelper {
 public:
  struct Country {
    std::string name;  // never filled
    std::string continent;
    std::string countryCode;
  };

  static Country GetCountry(std::string_view countryCode);
  // The first continent, in table order, listing exactly `suffix` (case matters);
  // "Unknown" otherwise.
  static std::string getContinent(std::string_view suffix);

  // Continent name -> its lower-case codes, in table order.
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& Continents();
};

}  // namespace Skarnvald
