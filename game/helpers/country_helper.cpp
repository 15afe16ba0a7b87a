/*
 * Maps country codes to continents. The constant table holds one string of codes per continent;
 * Continents() splits it into lists on first use, and the look-ups search those lists in table
 * order.
 */
#include "game/helpers/country_helper.h"

#include <sstream>

namespace Skarnvald {

namespace {

// Some entries are not standard codes ("ct", "en") or sit under an unusual continent
// ("kh", "sx", "kz", "tt"); stored data and the server rely on the table as it is.
constexpr std::pair<const char*, const char*> kTable[] = {
    {"Africa",
     "ao bf bi bj bw cd cf cg ci cm cv dj dz eg eh er et ga gh gm gn gq gw ke kh km lr ls ly ma mg ml mr mu mw "
     "mz na ne ng re rw sc sd sh sl sn so ss st sz td tf tg tn tz ug yt za zm zw"},
    {"Antarctic", "aq bv gs hm"},
    {"Asia",
     "ae af am bd bh bn bt cc cn cx hk id il in io iq ir jo jp kg kp kr kw la lb lk mm mn mo mv my np om ph pk "
     "ps qa sa sg sy th tj tl tm uz vn ye"},
    {"Europe",
     "sx ad al at ax az ba be bg by ch ct cy cz de dk ee en es fi fo fr ge gg gi gr hr hu ie im is it je kz li lt "
     "lu lv mc md me mk mt nl no pl pt ro rs ru se si sj sk sm tr ua va"},
    {"North America",
     "ag ai bb bl bm bs bz ca cr cu dm do gd gl gp gt hn ht jm kn ky lc mf mq ms mx ni pa pm pr sv tc um us vc "
     "vg vi"},
    {"Oceania", "as au ck fj fm gu ki mh mp nc nf nr nu nz pf pg pn pw sb tk to tv vu wf ws"},
    {"South America", "ar aw bo bq br cl co cw ec fk gf gy pe py sr tt uy ve"},
};

}  // namespace

const std::vector<std::pair<std::string, std::vector<std::string>>>& CountryHelper::Continents() {
  // Built once, on the first call, and kept for the rest of the run, so references to it stay
  // valid.
  static const auto continents = [] {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [name, codes] : kTable) {
      std::istringstream in(codes);
      std::vector<std::string> list;
      // Splits at white space. The pieces of a long table string are joined by the compiler, so
      // each piece but the last must end in a space: without it "mw" and "mz" would become the
      // single code "mwmz".
      for (std::string code; in >> code;) list.push_back(code);
      out.emplace_back(name, std::move(list));
    }
    return out;
  }();
  return continents;
}

std::string CountryHelper::getContinent(std::string_view suffix) {
  for (const auto& [continent, codes] : Continents()) {
    for (const auto& code : codes) {
      // Whole codes are compared, so neither "u" nor "US" finds "us".
      if (code == suffix) return continent;
    }
  }
  return "Unknown";
}

// The code is kept as given even when its continent comes out as "Unknown".
CountryHelper::Country CountryHelper::GetCountry(std::string_view countryCode) {
  Country country;
  country.countryCode = std::string(countryCode);
  country.continent = getContinent(countryCode);
  return country;
}

}  // namespace Skarnvald
