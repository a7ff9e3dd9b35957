#include "app/front_end.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "app/hud_line.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/bike.h"
#include "platform/fps_body.h"
#include "platform/notifications.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "shell/ExtentionMethods.h"
#include "shell/FileManager.h"
#include "mapstore/ShopManager.h"
#include "story/Destroyable.h"
#include "story/GangsterNpc.h"
#include "story/WeaponHits.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/CutSceneManager.h"
#include "trade/DragableItem.h"
#include "world/BikeManager.h"

namespace app {

namespace {

// The direct child of a root canvas that holds the object: what the screen calls a panel.
platform::Object* PanelOf(platform::Object& o) {
  platform::Transform* t = &o.transform();
  while (t->parent() && t->parent()->parent()) t = t->parent();
  return &t->object();
}

// Shown unless a raycast target of another panel lies above its centre.
bool Uncovered(const platform::ui::Screen& screen, platform::Object& o) {
  platform::Rect r = platform::ScreenRectOf(o);
  platform::Graphic* top = screen.RaycastAt(r.center());
  if (!top) return true;
  return PanelOf(top->object()) == PanelOf(o);
}

// An object name as words: "MainMenuPanel" reads "Main menu panel", "okay_button" "Okay button", "Offer0"
// "Offer 0"; a run of capitals stays one word ("HUDCanvas": "HUD canvas"), and "Rp" is "RP".
std::string Readable(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words.push_back(word);
    word.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '_' || c == ' ' || c == '-' || c == '.') {
      flush();
      continue;
    }
    if (!word.empty()) {
      char prev = word.back();
      bool next_lower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
      bool up = std::isupper(static_cast<unsigned char>(c)), digit = std::isdigit(static_cast<unsigned char>(c));
      bool prevUp = std::isupper(static_cast<unsigned char>(prev)),
           prevDigit = std::isdigit(static_cast<unsigned char>(prev));
      if ((up && !prevUp) || (up && prevUp && next_lower) || digit != prevDigit) flush();
    }
    word += c;
  }
  flush();
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string w = words[i];
    bool acronym = w.size() > 1 &&
                   std::all_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    if (platform::ToLower(w) == "rp")
      w = "RP";
    else if (!acronym) {
      w = platform::ToLower(w);
      if (i == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    }
    out += (i ? " " : "") + w;
  }
  return out;
}

// "CashLabel" without "Label" is "Cash"; a name that is only the suffix stays whole.
std::string WithoutSuffix(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() && name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

// A counter's text: a number alone, perhaps signed, counted ("x4"), in grams or coins ("8g", "80c") or out of a
// whole ("4/30").
bool IsBareNumber(const std::string& text) {
  static const std::regex number(R"(^[+\-x]?\s*[0-9][0-9.,]*\s*[gc%]?(\s*/\s*[0-9][0-9.,]*)?$)");
  return std::regex_match(platform::Trim(text), number);
}

bool HasWords(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
         !IsBareNumber(text);
}

// The drug a picture shows, or empty.
std::string DrugOfPicture(const platform::Object& o) {
  auto* image = o.GetComponent<platform::Image>();
  LevelManager* lm = LevelManager::Instance();
  if (!image || image->sprite.empty() || !lm) return "";
  for (int i = 0; i < kDrugTypeCount; ++i)
    if (const DrugItem* item = lm->GetSelectedDrugItem(i))
      if (item->drugIcon == image->sprite.name || item->drugOffIcon == image->sprite.name)
        return ExtentionMethods::CapitalizeName(DrugTypeName(static_cast<DrugType>(i)), '_');
  return "";
}

// The first text with words among the direct children of a group, other than `self`.
const platform::Object* CaptionAmong(const platform::Object& group, const platform::Object& self) {
  for (platform::Transform* t : group.transform().children()) {
    const platform::Object& o = t->object();
    if (&o == &self || !o.activeInHierarchy()) continue;
    // A question over a group is its heading ("HOW MANY GRAMS?"), not what its numbers count.
    if (auto* text = o.GetComponent<platform::Text>(); text && text->isActiveAndEnabled())
      if (std::string plain = platform::Trim(text->Plain()); HasWords(plain) && !plain.ends_with("?")) return &o;
  }
  return nullptr;
}

struct Caption {
  std::string text;
  const platform::Object* from = nullptr;  // the caption text of the group it was taken from, if any
};

// What a bare number counts: its own name where that says it ("CashLabel": Cash), the drug of a picture beside it,
// and the caption of its group ("BAG" over "4/30", "POCKET 1" over a pocket's count).
Caption CaptionOf(const platform::Object& text) {
  // Names that only say the unit; the stock summary's slots are what the player carries.
  static const std::pair<const char*, const char*> kNamed[] = {
      {"SlotGrams", "Carried"}, {"Grams", ""}, {"Fill", ""}, {"Price", ""}, {"Text", ""}, {"Label", ""}};
  std::string own = text.name;
  bool named = false;
  for (auto [name, caption] : kNamed)
    if (own == name) {
      own = caption;
      named = true;
    }
  if (!named) own = Readable(WithoutSuffix(WithoutSuffix(own, "Label"), "Text"));
  const platform::Transform* parent = text.transform().parent();
  // The drug: a picture that is the number's group or beside it.
  std::string drug;
  if (parent) {
    drug = DrugOfPicture(parent->object());
    for (platform::Transform* t : parent->children())
      if (drug.empty() && &t->object() != &text) drug = DrugOfPicture(t->object());
  }
  // The group's caption, up to three groups out, short of the panel; only for names that do not say it.
  Caption out;
  const platform::Transform* g = parent;
  for (int level = 0; level < 3 && !out.from && (named || own.empty()) && g && g->parent() && g->parent()->parent();
       ++level, g = g->parent())
    out.from = CaptionAmong(g->object(), text);
  std::string group = out.from ? platform::Trim(out.from->GetComponent<platform::Text>()->Plain()) : "";
  for (const std::string& part : {group, own, drug})
    if (!part.empty() && part != out.text) out.text += (out.text.empty() ? "" : " ") + part;
  return out;
}

// A button's label as the player reads it: its text, else its picture, else its name, as words.
std::string ButtonLabel(const platform::ui::ButtonEntry& b) {
  platform::Object& o = b.button->object();
  for (platform::Text* t : o.GetComponentsInChildren<platform::Text>())
    if (t->isActiveAndEnabled() && !platform::Trim(t->Plain()).empty()) return b.label;
  if (auto* image = o.GetComponent<platform::Image>(); image && !image->sprite.empty()) {
    return Readable(WithoutSuffix(WithoutSuffix(image->sprite.name, "_button"), "Button"));
  }
  return Readable(o.name);
}

// Why a button of that label or name is not on the screen (hidden, faded, off-screen), from the finger's own
// refusal, or empty when the scene has none. A button the screen does not list never takes that tap.
std::string WhyNotShown(platform::Engine& engine, const platform::ui::Screen& screen, const std::string& want) {
  std::string w = platform::ToLower(want);
  std::unordered_set<const platform::Button*> listed;
  for (const auto& entry : screen.buttons) listed.insert(entry.button);
  for (platform::Button* b : engine.FindAll<platform::Button>(true)) {
    if (listed.count(b)) continue;
    platform::Object& o = b->object();
    bool named = platform::ToLower(o.name) == w || platform::ToLower(Readable(o.name)) == w;
    for (platform::Text* t : o.GetComponentsInChildren<platform::Text>(true))
      named = named || platform::ToLower(platform::Trim(t->Plain())) == w;
    if (!named) continue;
    if (platform::ui::TapResult r = platform::ui::Tap(o); !r) return "cannot tap " + want + ": " + r.reason;
  }
  return "";
}

bool LabelMatches(const platform::ui::ButtonEntry& b, const std::string& want) {
  std::string w = platform::ToLower(want);
  return platform::ToLower(ButtonLabel(b)) == w || platform::ToLower(b.label) == w ||
         platform::ToLower(b.button->object().name) == w;
}

// The places of a drag by the names the parser checked; "box" is whichever box the panel shows.
struct DropName {
  const char* name;
  StorageType place;
};
constexpr DropName kDropNames[] = {
    {kDragPlaces[0], StorageType::Storage},      {kDragPlaces[1], StorageType::Bag},
    {kDragPlaces[2], StorageType::Pocket_1},     {kDragPlaces[3], StorageType::Pocket_2},
    {kDragPlaces[4], StorageType::Delivery_Box}, {kDragPlaces[4], StorageType::Supplier_Box}};

std::string PlaceName(int place) {
  for (const DropName& d : kDropNames)
    if (static_cast<int>(d.place) == place) return d.name;
  return "?";
}

// The centre of the first shown drop picture of the place: where a finger lets go to drop there.
bool DropPoint(StorageType place, platform::Vector2& at) {
  ReferanceManager* refs = ReferanceManager::Instance();
  auto i = static_cast<std::size_t>(place);
  if (!refs || i >= refs->dragedItemPlacePositions.size()) return false;
  for (const auto& image : refs->dragedItemPlacePositions[i].dragablePlaces) {
    if (!image || !image->object().activeInHierarchy()) continue;
    platform::Rect r = platform::ScreenRectOf(image->object());
    if (!r.HasArea()) continue;
    at = r.center();
    return true;
  }
  return false;
}

// A pocket is both a drop place and a draggable; a drug row is only a draggable, and its texts are its label.
bool IsDropPlace(const platform::Object& o) {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return false;
  for (const auto& place : refs->dragedItemPlacePositions)
    for (const auto& image : place.dragablePlaces)
      if (image && &image->object() == &o) return true;
  return false;
}

// The drug rows and pockets a finger can pick up now, in the order of the screen.
std::vector<DragableItem*> ShownDrags(platform::Engine& engine, const platform::ui::Screen& screen) {
  // Rows made at run time are found after the pockets made with the scene: put them in the panel's order.
  std::vector<std::pair<std::vector<int>, DragableItem*>> found;
  for (DragableItem* d : engine.FindAll<DragableItem>()) {
    platform::Object& o = d->object();
    if (!d->isActiveAndEnabled() || !o.activeInHierarchy() || d->totalItems <= 0 ||
        !IsValidStorageType(d->currentPlaceIndex) || !platform::ScreenRectOf(o).HasArea() || !Uncovered(screen, o))
      continue;
    std::vector<int> path;
    for (const platform::Transform* t = &o.transform(); t; t = t->parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    found.emplace_back(std::move(path), d);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<DragableItem*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

// A button of a panel by its label, where a finger can tap it.
platform::Object* ButtonLabelled(platform::Object& panel, const std::string& label) {
  platform::ui::Screen screen;
  for (const auto& b : platform::ui::VisibleButtons(panel))
    if (b.label == label && Uncovered(screen, b.button->object())) return &b.button->object();
  return nullptr;
}

std::string DragLabel(const DragableItem& d) {
  return ExtentionMethods::CapitalizeName(DrugTypeName(d.drugType), '_') + " x" + std::to_string(d.totalItems) + " (" +
         PlaceName(d.currentPlaceIndex) + ")";
}

// How far apart two names are in spelling: the edits that turn one into the other, case aside.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  std::string x = platform::ToLower(a), y = platform::ToLower(b);
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= x.size(); ++i) {
    std::size_t diag = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[y.size()];
}

bool Shown(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }

// The front-most panel that takes touches at the middle of the screen, as words, or empty.
std::string TopPanel(const platform::ui::Screen& screen) {
  platform::Graphic* top = screen.RaycastAt({960, 540});
  return top ? Readable(PanelOf(top->object())->name) : "";
}

}  // namespace

const char* FrontEnd::Help() {
  return "commands, with an example of each:\n"
         "  show                   print the HUD line and the panels, buttons as [N], drug rows as {N}\n"
         "                           show\n"
         "  tap LABEL | tap N      tap a button by its label (or name), or by its number on the last screen\n"
         "                           tap Play\n"
         "  type TEXT              type into the input field on the screen, as the keyboard would\n"
         "                           type Second Run\n"
         "  drag ROW PLACE [GRAMS] drag row {N} (or the first row of storage, bag, pocket1, pocket2, box) onto\n"
         "                         storage, bag, pocket1, pocket2 or box; where a quantity selector opens, GRAMS\n"
         "                         sets it and taps its Okay (on a box panel a drop moves what fits or what the\n"
         "                         order needs, so GRAMS is refused there)\n"
         "                           drag 1 bag 3\n"
         "  slide NAME PERCENT     move a slider (by its caption) to a percentage from 0 to 100\n"
         "                           slide Music 40\n"
         "  goto PLACE             walk to a named place (on a bike, ride there)\n"
         "                           goto Laptop\n"
         "  places                 list the places goto knows, with their distance\n"
         "                           places\n"
         "  use                    use what the player stands at (a laptop, a supplier, a client)\n"
         "                           use\n"
         "  shoot                  fire the gun at the nearest gangster, camera or barrel within 40 m\n"
         "                           shoot\n"
         "  turn DEGREES           turn the player, right for positive degrees (-360 to 360)\n"
         "                           turn 90\n"
         "  wait SECONDS           let seconds of play pass (up to 3600)\n"
         "                           wait 10\n"
         "  frames N               run N frames of 1/60 s\n"
         "                           frames 30\n"
         "  timeout SECONDS        how long tap, type, drag, goto and use wait for what they name (5 to start)\n"
         "                           timeout 10\n"
         "  network on|off         the device gains or loses its internet connection\n"
         "                           network off\n"
         "  save                   save the game\n"
         "                           save\n"
         "  help                   this list\n"
         "                           help\n"
         "  quit                   leave (the game is saved as a phone app's would be)\n"
         "                           quit\n";
}

void FrontEnd::PrintScreen() {
  lastButtons_.clear();
  lastDrags_.clear();
  if (std::string hud = HudLine(); !hud.empty()) out_ << hud << "\n";
  const platform::ui::Screen screen;
  auto drags = ShownDrags(engine_, screen);
  std::unordered_set<const DragableItem*> draggable(drags.begin(), drags.end());
  // What each panel shows, gathered in one pass and printed back to front.
  struct Section {
    std::vector<std::string> texts;
    std::vector<DragableItem*> drags;
    std::vector<const platform::ui::InputEntry*> inputs;
    std::vector<const platform::ui::ButtonEntry*> buttons;
  };
  std::unordered_map<platform::Object*, Section> sections;
  // A number printed with its caption takes the caption's text along.
  std::unordered_map<const platform::Text*, std::string> captions;
  std::unordered_set<const platform::Object*> taken;
  for (const auto& t : screen.texts)
    if (IsBareNumber(t.plain) && !t.text->object().GetComponentInParent<platform::Button>()) {
      Caption c = CaptionOf(t.text->object());
      captions[t.text] = c.text;
      if (c.from) taken.insert(c.from);
    }
  // The texts of a drug row are its line: {N} where it can be dragged, else its texts on one line.
  std::unordered_set<const DragableItem*> rowsShown;
  for (const auto& t : screen.texts) {
    platform::Object& o = t.text->object();
    if (o.GetComponentInParent<platform::Button>() || taken.count(&o) || !Uncovered(screen, o)) continue;
    Section& section = sections[PanelOf(o)];
    // A slider's caption reads with its value.
    if (auto* slider = o.GetComponentInParent<platform::Slider>()) {
      section.texts.push_back(t.plain + ": " + std::to_string(std::lround(slider->value() * 100)) + "%");
      continue;
    }
    auto* row = o.GetComponentInParent<DragableItem>();
    if (row && !IsDropPlace(row->object())) {
      if (draggable.count(row) || !rowsShown.insert(row).second) continue;
      std::string line;
      for (platform::Text* part : row->object().GetComponentsInChildren<platform::Text>())
        if (part->isActiveAndEnabled() && part->color.a > 0)
          if (std::string plain = platform::Trim(part->Plain()); !plain.empty())
            line += (line.empty() ? "" : " ") + plain;
      section.texts.push_back(line);
      continue;
    }
    auto caption = captions.find(t.text);
    section.texts.push_back(caption == captions.end() || caption->second.empty()
                                ? t.plain
                                : caption->second + " " + platform::Trim(t.plain));
  }
  for (DragableItem* d : drags) sections[PanelOf(d->object())].drags.push_back(d);
  for (const auto& f : screen.inputs)
    if (Uncovered(screen, f.field->object())) sections[PanelOf(f.field->object())].inputs.push_back(&f);
  for (const auto& b : screen.buttons)
    if (Uncovered(screen, b.button->object())) sections[PanelOf(b.button->object())].buttons.push_back(&b);
  int inputNumber = 0;
  bool any = false;
  for (platform::Object* panel : screen.drawn) {
    auto it = sections.find(panel);
    if (it == sections.end()) continue;
    any = true;
    const Section& s = it->second;
    out_ << "== " << Readable(panel->name) << "\n";
    for (const std::string& text : s.texts) out_ << "  " << text << "\n";
    for (DragableItem* d : s.drags) {
      lastDrags_.emplace_back(&d->object());
      out_ << "  {" << lastDrags_.size() << "} " << DragLabel(*d) << "\n";
    }
    for (const auto* f : s.inputs)
      out_ << "  <" << ++inputNumber << ": " << platform::log::Printable(f->field->text()) << ">"
           << (f->interactable ? "" : " (unavailable)") << "\n";
    for (const auto* b : s.buttons) {
      lastButtons_.emplace_back(&b->button->object());
      out_ << "  [" << lastButtons_.size() << "] " << ButtonLabel(*b) << (b->interactable ? "" : " (unavailable)")
           << "\n";
    }
    sections.erase(it);
  }
  if (!any) out_ << "(nothing on screen)\n";
}

double FrontEnd::StepCounted() {
  const double dt = engine_.time().frameDt();
  double scale = engine_.time().timeScale();
  engine_.Step();
  return scale > 0 ? dt * scale : dt;
}

bool FrontEnd::Retry(const std::function<Try()>& attempt) {
  double waited = 0;
  for (;;) {
    Try t = attempt();
    if (t.state == Try::kDone) return true;
    if (t.state == Try::kFailed || waited >= timeout_ - 1e-6) {
      out_ << t.reason << "\n";
      return false;
    }
    waited += StepCounted();
  }
}

// Seconds of play: a slowed game takes more frames; while it stands still (a dialog that freezes it) the frames
// count as they pass, so a wait always ends.
void FrontEnd::WaitGameSeconds(double seconds) {
  double left = seconds - 1e-6;
  while (left > 0) left -= StepCounted();
}

bool FrontEnd::Tap(const std::string& what, int n) {
  bool byNumber = n > 0;
  platform::Ref<platform::Object> numbered;
  if (byNumber) {
    if (n > static_cast<int>(lastButtons_.size())) {
      out_ << "no button " << n << " on the last screen\n";
      return false;
    }
    numbered = lastButtons_[n - 1];
  }
  bool ok = Retry([&]() -> Try {
    if (byNumber) {
      if (!numbered) return Failed("button " + what + " is gone (show again)");
      platform::ui::TapResult r = platform::ui::Tap(*numbered);
      return r ? Done() : NotYet("cannot tap " + what + ": " + r.reason);
    }
    // Every button of that label, until one takes the finger: a label may stand in two panels.
    const platform::ui::Screen screen;
    std::string why;
    for (const auto& b : screen.buttons) {
      if (!LabelMatches(b, what)) continue;
      platform::ui::TapResult r = platform::ui::Tap(b.button->object());
      if (r) return Done();
      if (why.empty()) why = "cannot tap " + what + ": " + r.reason;
    }
    if (why.empty()) why = WhyNotShown(engine_, screen, what);
    return NotYet(why.empty() ? "no button '" + what + "' on the screen" : why);
  });
  if (ok) engine_.Step();
  return ok;
}

bool FrontEnd::Drag(const Command& c) {
  // The box panels move what is dropped at once: refused before anything moves.
  if (LevelManager* lm = LevelManager::Instance();
      c.grams > 0 && lm && (lm->isClientDeliverPanelOpen || lm->isSupplierDeliverPanelOpen)) {
    out_ << "on a box panel a drop moves what fits at once: drag without grams\n";
    return false;
  }
  const std::string& what = c.text;
  const std::string& source = c.from;
  const std::string& place = c.to;
  const int n = c.row, grams = c.grams;
  bool byNumber = n > 0;
  platform::Ref<platform::Object> numbered;
  if (byNumber) {
    if (n > static_cast<int>(lastDrags_.size())) {
      out_ << "no row {" << n << "} on the last screen\n";
      return false;
    }
    numbered = lastDrags_[n - 1];
  }
  DragableItem* drag = nullptr;
  platform::Vector2 to;
  bool found = Retry([&]() -> Try {
    const platform::ui::Screen screen;
    auto shown = ShownDrags(engine_, screen);
    drag = nullptr;
    if (byNumber) {
      if (!numbered) return Failed("row {" + what + "} is gone (show again)");
      auto* d = numbered->GetComponent<DragableItem>();
      if (!d || std::find(shown.begin(), shown.end(), d) == shown.end()) {
        std::string top = TopPanel(screen);
        bool covered = d && numbered->activeInHierarchy() && !Uncovered(screen, *numbered);
        return NotYet("row {" + what + "} is not on the screen" +
                      (covered ? ": " + top + " covers it" : " (show again)"));
      }
      drag = d;
    } else {
      for (DragableItem* d : shown)
        if (PlaceName(d->currentPlaceIndex) == source) {
          drag = d;
          break;
        }
      if (!drag) return NotYet("nothing to drag from the " + source + " on the screen");
    }
    for (const DropName& d : kDropNames)
      if (place == d.name && DropPoint(d.place, to)) return Done();
    return NotYet("there is no " + place + " on the screen");
  });
  if (!found) return false;
  // A finger: down on the row, across the panel, and up over the middle of the place.
  platform::Vector2 from = platform::ScreenRectOf(drag->object()).center();
  platform::Vector2 half = (from + to) * 0.5f;
  drag->OnPointerDown({from, {}});
  drag->OnDrag({half, half - from});
  drag->OnDrag({to, to - half});
  drag->OnPointerUp({to, {}});
  engine_.Step();
  if (grams == 0) return true;
  platform::Ref<platform::Object> selector;
  if (!Retry([&]() -> Try {
        ReferanceManager* refs = ReferanceManager::Instance();
        selector = refs ? refs->QuantitySelectionPanel : platform::Ref<platform::Object>();
        if (selector && selector->activeInHierarchy() && ButtonLabelled(*selector, "Okay")) return Done();
        return NotYet("the drop opened no quantity selector, so there were no grams to choose (show)");
      }))
    return false;
  return ChooseGrams(*selector, grams);
}

bool FrontEnd::ChooseGrams(platform::Object& selector, int grams) {
  LevelManager* lm = LevelManager::Instance();
  platform::Object* plus = ButtonLabelled(selector, "+");
  platform::Object* minus = ButtonLabelled(selector, "-");
  platform::Object* okay = ButtonLabelled(selector, "Okay");
  if (!lm || !plus || !minus || !okay) {
    out_ << "the quantity selector shows no +, - and Okay to choose with\n";
    return false;
  }
  platform::Ref<platform::Object> panel(&selector), up(plus), down(minus), done(okay);
  int chosen = lm->selectedItemAmountFromQuantityPanel();
  // One tap a frame, until the grams are reached or the selector stops at its limit.
  while (chosen != grams) {
    platform::Object* step = chosen < grams ? up.get() : down.get();
    if (!step || !panel || !panel->activeInHierarchy()) {
      out_ << "the quantity selector closed\n";
      return false;
    }
    if (platform::ui::TapResult r = platform::ui::Tap(*step); !r) {
      out_ << "cannot tap " << step->name << ": " << r.reason << "\n";
      return false;
    }
    engine_.Step();
    lm = LevelManager::Instance();
    int now = lm ? lm->selectedItemAmountFromQuantityPanel() : chosen;
    bool closer = std::abs(grams - now) < std::abs(grams - chosen);
    chosen = now;
    if (!closer) break;
  }
  if (!done || !done->activeInHierarchy()) {
    out_ << "the quantity selector closed\n";
    return false;
  }
  if (platform::ui::TapResult r = platform::ui::Tap(*done); !r) {
    out_ << "cannot tap Okay: " << r.reason << "\n";
    return false;
  }
  engine_.Step();
  if (chosen != grams) out_ << "the quantity selector goes only to " << chosen << " g here\n";
  return true;
}

bool FrontEnd::Type(const std::string& text) {
  platform::Ref<platform::InputField> field;
  if (!Retry([&]() -> Try {
        const platform::ui::Screen screen;
        bool any = false;
        for (const auto& f : screen.inputs) {
          if (!Uncovered(screen, f.field->object())) continue;
          any = true;
          if (f.interactable) {
            field = f.field;
            return Done();
          }
        }
        return NotYet(any ? "the input field is not available" : "there is no input field on the screen");
      }))
    return false;
  field->SetText(text);
  if (field) field->EndEdit();
  engine_.Step();
  return true;
}

bool FrontEnd::Slide(const std::string& name, double percent) {
  platform::Ref<platform::Slider> found;
  if (!Retry([&]() -> Try {
        const platform::ui::Screen screen;
        for (platform::Object* o : screen.drawn) {
          auto* slider = o->GetComponent<platform::Slider>();
          if (!slider || !slider->isActiveAndEnabled() || !Uncovered(screen, *o)) continue;
          auto* caption = o->GetComponentInChildren<platform::Text>();
          if (platform::ToLower(o->name) == platform::ToLower(name) ||
              (caption && platform::ToLower(platform::Trim(caption->Plain())) == platform::ToLower(name))) {
            found = slider;
            return Done();
          }
        }
        return NotYet("there is no slider '" + name + "' on the screen");
      }))
    return false;
  found->SetValue(static_cast<float>(percent / 100));
  engine_.Step();
  return true;
}

std::vector<platform::Object*> FrontEnd::AllPlaces() const {
  std::vector<platform::Object*> out;
  if (platform::Object* places = engine_.FindObject("Places", true))
    for (platform::Transform* t : places->transform().children()) out.push_back(&t->object());
  return out;
}

platform::Object* FrontEnd::Place(const std::string& name) const {
  for (platform::Object* o : AllPlaces())
    if (platform::ToLower(o->name) == platform::ToLower(name)) return o;
  return nullptr;
}

void FrontEnd::Places() {
  platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
  std::vector<std::pair<float, platform::Object*>> places;
  for (platform::Object* o : AllPlaces()) {
    platform::Vector3 d = body ? o->transform().position() - body->position() : platform::Vector3{};
    d.y = 0;
    places.emplace_back(d.Length(), o);
  }
  if (places.empty()) {
    out_ << "there are no places here\n";
    return;
  }
  // Nearest first; equal distances by name, so the list reads the same each time.
  std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second->name) < std::tie(b.first, b.second->name);
  });
  for (auto& [distance, o] : places) {
    out_ << "  " << o->name;
    if (body) out_ << "  " << platform::FormatFixed(distance, 1) << " m";
    out_ << "\n";
  }
}

std::string FrontEnd::ControlsBlocked() const {
  ReferanceManager* refs = ReferanceManager::Instance();
  if (!refs) return "";
  if (Shown(refs->mainMenuPanel)) return "the city's main menu is open: tap Play to play";
  if (CutSceneManager::IsCutSceneRunning()) return "a cut-scene is playing";
  if (Shown(refs->pausePanel)) return "the game is paused";
  const platform::ui::Screen screen;
  std::string top = TopPanel(screen);
  // The controls themselves may be hidden while the player walks: the first day's tutorial guides the player
  // with its own hints. What a finger cannot get past is a full-screen panel.
  LevelManager* lm = LevelManager::Instance();
  if (lm && lm->IsAnyPopUpVisible())
    return "the player's controls are not shown" + (top.empty() ? std::string() : ": " + top + " is open");
  // A panel over the HUD covers the controls as it would cover a finger.
  if (refs->PlayerContol && !Uncovered(screen, *refs->PlayerContol))
    return "the player's controls are covered" + (top.empty() ? std::string() : " by " + top);
  return "";
}

std::string FrontEnd::UnknownPlace(const std::string& name) const {
  // The names near in spelling, nearest first.
  std::vector<std::pair<std::size_t, std::string>> near;
  for (platform::Object* o : AllPlaces()) {
    std::size_t d = EditDistance(name, o->name);
    bool prefix = platform::ToLower(o->name).starts_with(platform::ToLower(name));
    if (d <= std::max<std::size_t>(2, name.size() / 3) || prefix) near.emplace_back(prefix ? 0 : d, o->name);
  }
  std::sort(near.begin(), near.end());
  std::string said;
  for (std::size_t i = 0; i < near.size() && i < 3; ++i) said += (i ? ", " : "") + near[i].second;
  return "no place called '" + name + "'" + (said.empty() ? "" : " (did you mean " + said + "?)") + "; places lists them";
}

bool FrontEnd::Ride(const std::string& name) {
  BikeManager* bikes = BikeManager::Instance();
  platform::Ref<platform::Object> bike = bikes ? bikes->CurrentDrivenBike.driveableBike : nullptr;
  platform::Ref<platform::BikeController> controller = bike ? bike->GetComponent<platform::BikeController>() : nullptr;
  if (!controller) {
    out_ << "the bike cannot be ridden\n";
    return false;
  }
  ReferanceManager* refs = ReferanceManager::Instance();
  if (refs && Shown(refs->mainMenuPanel)) {
    out_ << "the city's main menu is open: tap Play to play\n";
    return false;
  }
  if (CutSceneManager::IsCutSceneRunning()) {
    out_ << "a cut-scene is playing\n";
    return false;
  }
  platform::Ref<platform::Object> place = Place(name);
  if (!place) {
    out_ << UnknownPlace(name) << "\n";
    return false;
  }
  const std::string placeName = place->name;
  // The rider steers toward the place, slows as it nears and brakes there; a gate that carries the bike ends the
  // ride on the other side, as it ends a walk.
  constexpr float kArrived = 3, kSlowDown = 12;
  bool arrived = false;
  for (int i = 0; i < 60 * 120 && controller && place && engine_.time().timeScale() > 0; ++i) {
    if (!bike->activeInHierarchy()) {
      while (bike && !bike->activeInHierarchy() && i++ < 60 * 120) engine_.Step();
      break;
    }
    platform::Vector3 to = place->transform().position() - bike->transform().position();
    to.y = 0;
    if (to.Length() <= kArrived) {
      arrived = true;
      break;
    }
    platform::Vector3 local = bike->transform().rotation().Inverse() * to;
    float angle = std::atan2(local.x, local.z) * 57.2958f;
    controller->SetSteering(std::clamp(angle / 45.0f, -1.0f, 1.0f), to.Length() > kSlowDown ? 1.0f : 0.3f);
    engine_.Step();
  }
  if (controller) {
    controller->SetSteering(0, -1);
    for (int i = 0; i < 60 * 5 && controller && controller->speed() > 0.01f; ++i) engine_.Step();
    controller->SetSteering(0, 0);
  }
  if (!arrived && bike && bike->activeInHierarchy() && place) {
    platform::Vector3 left = place->transform().position() - bike->transform().position();
    left.y = 0;
    if (left.Length() > kSlowDown) {
      out_ << "the ride to " << placeName << " did not get there\n";
      return false;
    }
  }
  return true;
}

bool FrontEnd::Goto(const std::string& name) {
  if (BikeManager* bikes = BikeManager::Instance(); bikes && bikes->isPlayeronBike) return Ride(name);
  // Handles, not pointers: the walk runs many frames, in which the body or the place may go.
  platform::Ref<platform::FirstPersonBody> body;
  platform::Ref<platform::Object> place;
  bool ready = Retry([&]() -> Try {
    body = engine_.FindFirst<platform::FirstPersonBody>();
    if (!body) return NotYet("there is no player to walk here");
    if (std::string why = ControlsBlocked(); !why.empty()) return NotYet(why);
    place = Place(name);
    if (!place) return NotYet(UnknownPlace(name));
    if (engine_.time().timeScale() <= 0)
      return NotYet("the game stands still: answer what is on the screen first (show)");
    return Done();
  });
  if (!ready) return false;
  const std::string placeName = place->name;
  body->WalkTo(place->transform().position());
  // Two minutes of walking is more than any way across the city.
  for (int i = 0; i < 60 * 120 && body && body->walking() && engine_.time().timeScale() > 0; ++i) engine_.Step();
  if (!body) {
    out_ << "the walk to " << placeName << " ended: the player is gone\n";
    return false;
  }
  if (!place) {
    body->StopWalking();
    out_ << placeName << " is no longer there\n";
    return false;
  }
  if (body->walking() && engine_.time().timeScale() <= 0) {
    body->StopWalking();
    out_ << "the walk to " << placeName << " stopped: the game stands still (show)\n";
    return false;
  }
  // What blocks the last steps is most often what stands at the place (a client beside his own spot): arriving
  // within reach of it is arriving.
  platform::Vector3 left = place->transform().position() - body->position();
  left.y = 0;
  if (body->walkBlocked() && left.Length() <= body->reach + 0.5f) return true;
  if (body->walkBlocked() || body->walking()) {
    body->StopWalking();
    out_ << "the way to " << placeName << " is blocked\n";
    return false;
  }
  return true;
}

bool FrontEnd::Use() {
  return Retry([&]() -> Try {
    platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
    if (!body) return NotYet("there is no player here");
    if (std::string why = ControlsBlocked(); !why.empty()) return NotYet(why);
    body->RefreshAim();
    if (!body->aimedUsable()) {
      // Standing next to something usable is enough: turn to the nearest within reach.
      platform::Object* nearest = nullptr;
      float best = body->reach + 0.5f;
      for (platform::Object* o : engine_.FindAllWithTag("Usable")) {
        platform::Vector3 d = o->transform().position() - body->position();
        d.y = 0;
        if (d.Length() < best) {
          best = d.Length();
          nearest = o;
        }
      }
      if (nearest) {
        body->LookAt(nearest->transform().position());
        body->RefreshAim();
      }
    }
    if (!body->Use()) return NotYet("there is nothing to use here");
    engine_.Step();
    return Done();
  });
}

bool FrontEnd::Shoot() {
  constexpr float kRange = 40, kDamage = 100;
  return Retry([&]() -> Try {
    platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
    if (!body) return NotYet("there is no player here");
    if (std::string why = ControlsBlocked(); !why.empty()) return NotYet(why);
    ShopManager* shop = ShopManager::Instance();
    if (!shop || !shop->isWeaponItemBaughted()) return Failed("there is no gun to shoot with");
    platform::Object* nearest = nullptr;
    float best = kRange;
    auto consider = [&](platform::Object* o) {
      if (!o->activeInHierarchy()) return;
      platform::Vector3 d = o->transform().position() - body->position();
      if (d.Length() < best) {
        best = d.Length();
        nearest = o;
      }
    };
    for (GangsterNpc* npc : engine_.FindAll<GangsterNpc>())
      if (!npc->dead) consider(&npc->object());
    for (const char* tag : {"SecurityCam", "Barrel_explode"})
      for (platform::Object* o : engine_.FindAllWithTag(tag))
        if (o->GetComponent<Destroyable>()) consider(o);
    if (!nearest) return NotYet("there is nothing to shoot within 40 m");
    body->LookAt(nearest->transform().position());
    std::string name = nearest->name;
    GangsterWeaponHit(*nearest, kDamage);
    out_ << "hit " << name << "\n";
    engine_.Step();
    return Done();
  });
}

bool FrontEnd::Turn(double deg) {
  platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
  if (!body) {
    out_ << "there is no player to turn\n";
    return false;
  }
  if (std::string why = ControlsBlocked(); !why.empty()) {
    out_ << why << "\n";
    return false;
  }
  body->SetLook(body->yaw() + static_cast<float>(deg), body->pitch());
  engine_.Step();
  return true;
}

bool FrontEnd::Run(const std::string& line) {
  Command command;
  std::string error;
  if (!ParseCommand(line, command, &error)) {
    out_ << error << "\n";
    return false;
  }
  return Run(command);
}

bool FrontEnd::Run(const Command& c) {
  using Verb = Command::Verb;
  switch (c.verb) {
    case Verb::None:
      return true;
    case Verb::Show:
      PrintScreen();
      return true;
    case Verb::Help:
      out_ << Help();
      return true;
    case Verb::Quit:
      quit_ = true;
      return true;
    case Verb::Tap:
      return Tap(c.text, c.row);
    case Verb::Wait:
      WaitGameSeconds(c.number);
      return true;
    case Verb::Timeout:
      timeout_ = c.number;
      return true;
    case Verb::Frames:
      engine_.Step(static_cast<int>(c.number));
      return true;
    case Verb::Save: {
      LevelManager* lm = LevelManager::Instance();
      if (!lm) {
        out_ << "there is no game to save here\n";
        return false;
      }
      bool ok = lm->saveGameInternally();
      out_ << (ok ? "saved\n" : "the game could not be saved\n");
      return ok;
    }
    case Verb::Network:
      engine_.GetSystem<platform::Device>().SetInternetReachable(c.on);
      // The game notices within a tenth of a second.
      engine_.Step(7);
      return true;
    case Verb::Goto:
      return Goto(c.text);
    case Verb::Places:
      Places();
      return true;
    case Verb::Use:
      return Use();
    case Verb::Shoot:
      return Shoot();
    case Verb::Turn:
      return Turn(c.number);
    case Verb::Drag:
      return Drag(c);
    case Verb::Type:
      return Type(c.text);
    case Verb::Slide:
      return Slide(c.text, c.number);
  }
  return false;
}

void FrontEnd::RunLive(int fd) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration<double>(engine_.time().frameDt());
  std::string pending;
  auto start = Clock::now();
  std::uint64_t ran = 0;  // frames run since `start`
  bool open = true;
  while (open && !quit_) {
    // The frames that are due; a machine that falls behind drops them rather than running to catch up.
    auto due = static_cast<std::uint64_t>((Clock::now() - start) / frame);
    if (due > ran + 6) {
      start = Clock::now();
      ran = due = 0;
    }
    for (; ran < due; ++ran) engine_.Step();
    auto next = start + std::chrono::duration_cast<Clock::duration>(frame * static_cast<double>(ran + 1));
    int ms = static_cast<int>(
        std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count()));
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      open = false;
      if (pending.empty()) break;
      pending += '\n';
    } else {
      pending.append(buf, static_cast<std::size_t>(n));
    }
    for (std::size_t end; !quit_ && (end = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      Run(line);
      if (quit_) break;
      // After what acts on the game, what it shows now; show, help and places print what was asked for.
      std::string word = platform::ToLower(platform::Trim(line));
      word = word.substr(0, word.find(' '));
      if (word != "show" && word != "help" && word != "places") PrintScreen();
      out_ << "> " << std::flush;
    }
    // The frames a command ran are its own: the clock goes on from here.
    start = Clock::now();
    ran = 0;
  }
}

namespace {
// A script is a readable file (or a pipe); a folder or a file that cannot be read is refused before the game starts.
bool OpenScript(const std::string& path, std::ifstream& file, std::string* error) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    *error = "cannot read the script " + path + ": there is no such file";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    *error = "cannot read the script " + path + ": it is a folder, not a file of commands";
    return false;
  }
  // A device never ends its first line (/dev/zero would be read into memory for ever).
  if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_fifo(status)) {
    *error = "cannot read the script " + path + ": it is not a file of commands";
    return false;
  }
  file.open(path);
  if (!file) {
    *error = "cannot read the script " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
}  // namespace

int RunFrontEnd(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::ifstream file;
  if (!opt.script.empty() && opt.script != "-" && !OpenScript(opt.script, file, &error)) {
    std::cerr << error << "\n";
    return 2;
  }
  std::filesystem::path data =
      platform::DefaultDataFolder(opt.dataDir.empty() ? std::nullopt : std::optional<std::string>(opt.dataDir));
  platform::EngineConfig cfg;
  cfg.seed = opt.seed;
  cfg.dataFolder = data;
  try {
    cfg.settings = std::make_shared<platform::Settings>(
        platform::Settings::Load(platform::SourceDataFolder() / "settings.json", data));
  } catch (const std::exception& e) {
    std::cerr << "cannot read the settings: " << e.what() << "\n";
    return 2;
  }
  // Saved games cannot be written or read without their key: a malformed one stops the start (never shown).
  try {
    static_cast<void>(cfg.settings->SaveKey());
  } catch (const std::exception&) {
    std::cerr << "cannot start: the save_key setting must be 16 printable ASCII characters (data/settings.json, or "
                 "settings.json in the data folder)\n";
    return 2;
  }
  cfg.prefs = platform::OpenFilePrefs(data / "prefs.json");
  // The output is the screens: the console keeps only the warnings and errors, on stderr (in a live session the
  // game's info lines would otherwise run across the prompt).
  platform::log::SetConsoleLevel(platform::LogLevel::Warning);
  platform::Engine engine(std::move(cfg));
  if (!opt.openedFromNotification.empty())
    engine.GetSystem<platform::Notifications>().SetOpenedFromNotification(opt.openedFromNotification);
  // A save key that opens none of the saved games here is a changed setting, not damage: stop before anything is
  // moved or written.
  if (engine.HasFiles() && FileManager::KeyOpensNoSavedGame(engine.files(), engine.settings().SaveKey())) {
    std::cerr << "cannot start: the save key does not open the saved games in " << data.string()
              << " (check save_key in settings.json)\n";
    return 2;
  }
  scenes::RegisterScenes(engine);
  engine.LoadScene(scenes::kMenu);

  FrontEnd fe(engine, std::cout);
  bool failed = false;
  if (opt.interactive) {
    std::cout << "City. Type help for the commands.\n";
    engine.Step();
    fe.PrintScreen();
    std::cout << "> " << std::flush;
    fe.RunLive(STDIN_FILENO);
  } else {
    std::istream* in = file.is_open() ? static_cast<std::istream*>(&file) : &std::cin;
    std::string line;
    while (!fe.quit() && std::getline(*in, line)) failed = !fe.Run(line) || failed;
    if (in->bad()) {
      std::cerr << "reading the script stopped: " << std::strerror(errno) << "\n";
      failed = true;
    }
  }
  // Leaving the game is the app quitting: what is owed is credited and saved, as on a phone.
  engine.SendAppQuit();
  engine.prefs().Save();
  return failed ? 1 : 0;
}

}  // namespace app
