/*
 * Asks a configured web service which country the device is in and turns the answer into two
 * analytics events. OnFirstRun starts the DetectCountry routine unless a saved preference says an
 * earlier run already succeeded. The routine fetches the answer, ReadCountry extracts the name,
 * TierOf grades it, and EventName shortens it for Report. The preference is written only after
 * both reports, so a lookup that ends early is tried again at a later start.
 */
#include "services/Locating.h"

#include <cctype>
#include <exception>

#include "platform/analytics.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/settings.h"

namespace {
// Runs during static initialization, so the retry count goes back to 0 whenever the process state
// is reset.
const bool kResetRegistered = (platform::ProcessState::OnReset([] { Locating::count = 0; }), true);
}

// TierOf compares whole names, case included, so an entry matches only when spelled as the service
// spells it.
Locating::Locating()
    : tier1{"Australia", "Austria",     "Belgium",     "Canada", "Denmark", "Finland",     "France",
            "Germany",   "Ireland",     "Italy",       "Luxembourg", "Netherlands", "New Zealand", "Norway",
            "Spain",     "Sweden",      "Switzerland", "United Kingdom", "United States"},
      tier2{"Andorra",      "Argentina",          "Bahamas",      "Belarus",     "Bolivia",
            "Bosnia and Herzegovina", "Brazil",   "Brunei",       "Bulgaria",    "Chile",
            "China",        "Colombia",           "Costa Rica",   "Croatia",     "Cyprus",
            "Czech Republic", "Dominican Republic", "Ecuador",    "Egypt",       "Estonia",
            "Fiji",         "Greece",             "Guyana",       "Hong Kong",   "Hungary",
            "Iceland",      "Indonesia",          "Israel",       "Japan",       "Kazakhstan",
            "Latvia",       "Lithuania",          "Macao",        "Malaysia",    "Malta",
            "Mexico",       "Montenegro",         "Morocco",      "Nepal",       "Oman",
            "Panama",       "Paraguay",           "Peru",         "Philippines", "Poland",
            "Portugal",     "Puerto Rico",        "Qatar",        "South Korea", "Romania",
            "Russia",       "Saudi Arabia",       "Serbia",       "Singapore",   "Slovakia",
            "Slovenia",     "South Africa",       "Thailand",     "Turkey",      "Ukraine",
            "United Arab Emirates", "Uruguay",    "Vanuatu"},
      tier3{"Albania",    "Algeria",    "Angola",     "Armenia",     "Azerbaijan", "Bahrain",    "Bangladesh",
            "Barbados",   "Belize",     "Benin",      "Botswana",    "Burkina Faso", "Burundi",  "Cambodia",
            "Cameroon",   "Cape Verde", "Chad",       "Comoros",     "Congo",      "El Salvador", "Ethiopia",
            "Gabon",      "Georgia",    "Guatemala",  "Guinea",      "Haiti",      "Honduras",   "India",
            "Iraq",       "Jamaica",    "Jordan",     "Kenya",       "Kuwait",     "Kyrgyzstan", "Laos",
            "Lebanon",    "Lesotho",    "Macedonia",  "Madagascar",  "Mali",       "Mauritania", "Mauritius",
            "Moldova",    "Mongolia",   "Mozambique", "Namibia",     "Nicaragua",  "Niger",      "Nigeria",
            "Pakistan",   "Senegal",    "Sri Lanka",  "Suriname",    "Swaziland",  "Tajikistan", "Tanzania",
            "Togo",       "Trinidad and Tobago", "Tunisia", "Turkmenistan", "Uganda", "Uzbekistan", "Vietnam",
            "Zambia"} {}

// A name found in none of the three sets falls into tier 4, so an unknown or differently spelled
// country still gets a valid tier.
int Locating::TierOf(std::string_view name) const {
  if (tier1.find(name) != tier1.end()) return 1;
  if (tier2.find(name) != tier2.end()) return 2;
  if (tier3.find(name) != tier3.end()) return 3;
  return 4;
}

// "Bosnia and Herzegovina" becomes "BosniaandHerzegovina". Bytes outside ASCII are dropped too, so
// the result can be empty.
std::string Locating::EventName(std::string_view name) {
  std::string out;
  for (char ch : name)
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) out += ch;
  return out;
}

std::optional<std::string> Locating::ReadCountry(std::string_view body) {
  std::optional<platform::ParsedJson> doc = platform::ParseJson(body);
  if (!doc || !doc->is_object()) return std::nullopt;
  auto it = doc->find("country");
  // The type is tested before the value is read as a string; the order of these conditions
  // matters.
  if (it == doc->end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
  return it->get<std::string>();
}

void Locating::OnFirstRun() {
  (void)kResetRegistered;
  if (engine().prefs().GetInt(kLookedUpPref, 0) != 1) StartRoutine(DetectCountry());
}

platform::Routine Locating::DetectCountry() {
  std::string server = engine().settings().GetString("country_lookup_server");
  while (!server.empty() && server.back() == '/') server.pop_back();
  // A setting made only of slashes also ends up empty here. The slashes are stripped because
  // kQuery brings its own leading one.
  if (server.empty()) co_return;
  // The answer names event names, so it is taken only over a verified connection.
  if (server.rfind("https://", 0) != 0) {
    platform::log::Warning("country lookup: the service must be an https address; no lookup is made");
    co_return;
  }
  for (;;) {
    co_await platform::Seconds{1};
    platform::HttpOptions options;
    options.timeoutSeconds = 10;
    options.maxBytes = 64 * 1024;
    auto request = engine().GetSystem<platform::HttpClient>().Get(server + kQuery, options);
    // The lambda's reference stays valid across the wait because request lives in the routine's
    // own frame.
    co_await platform::Until{[&request] { return request->done(); }};
    const platform::HttpResult& r = request->result();
    if (!r.error.empty()) {
      platform::log::Warning("QX--Error : " + r.error);
      // With count starting at 0, the first and second failures raise it to 1 and 2, and the third
      // ends the routine: three requests, about 2.2 s apart plus the request time. Because count
      // is static, a later run in the same process gets only what is left.
      if (count > 1) co_return;
      co_await platform::Seconds{1.2f};
      ++count;
      continue;
    }
    // An error page is an answer, not a failed exchange: no retry, and no country in it.
    if (!r.ok()) co_return;
    std::optional<std::string> name = ReadCountry(r.body);
    if (!name) co_return;
    Country answer{*name, 0};
    // The tier is looked up with the name as received; after EventName, "United States" would be
    // "UnitedStates" and land in tier 4.
    answer.tierNum = TierOf(answer.country);
    _country = EventName(answer.country);
    // Brazil gives "B_C_T2" and then "B_C_T2_Brazil".
    Report("B_C_T" + std::to_string(answer.tierNum));
    Report("B_C_T" + std::to_string(answer.tierNum) + "_" + _country);
    engine().prefs().SetInt(kLookedUpPref, 1);
    co_return;
  }
}

void Locating::Report(const std::string& name) {
  // The prefix "B_C_T2_" takes 7 of the 40 characters, leaving 33 for the country.
  std::string event = name.substr(0, kMaxEventName);
  try {
    engine().GetSystem<platform::Analytics>().events().LogEvent(event);
  } catch (const std::exception& e) {
    // A logging error stops here, so DetectCountry still goes on to save its preference.
    platform::log::Warning(std::string("LogEvent ") + e.what());
  }
}
