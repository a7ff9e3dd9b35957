#include "app/front_end.h"
#include "app/hud_line.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/files.h"
#include "platform/format.h"
#include "platform/fps_body.h"
#include "platform/notifications.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "shell/ExtentionMethods.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "trade/DragableItem.h"

namespace app {

namespace {

// The direct child of a root canvas that holds the object: what the screen calls a panel.
platform::Object* PanelOf(platform::Object& o) {
  platform::Transform* t = &o.transform();
  while (t->parent() && t->parent()->parent()) t = t->parent();
  return &t->object();
}

// Shown unless a raycast target of another panel lies above its centre.
bool Uncovered(platform::Object& o) {
  platform::Rect r = platform::ScreenRectOf(o);
  platform::Graphic* top = platform::ui::RaycastAt(r.center());
  if (!top) return true;
  return PanelOf(top->object()) == PanelOf(o);
}

// The places a drag can end on, as the player names them; "box" is whichever box the panel shows.
struct DropName {
  const char* name;
  StorageType place;
};
constexpr DropName kDropNames[] = {{"storage", StorageType::Storage},   {"bag", StorageType::Bag},
                                   {"pocket1", StorageType::Pocket_1},  {"pocket2", StorageType::Pocket_2},
                                   {"box", StorageType::Delivery_Box}, {"box", StorageType::Supplier_Box}};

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
std::vector<DragableItem*> ShownDrags(platform::Engine& engine) {
  std::vector<DragableItem*> out;
  for (DragableItem* d : engine.FindAll<DragableItem>()) {
    platform::Object& o = d->object();
    if (!d->isActiveAndEnabled() || !o.activeInHierarchy() || d->totalItems <= 0 ||
        !IsValidStorageType(d->currentPlaceIndex) || !platform::ScreenRectOf(o).HasArea() || !Uncovered(o))
      continue;
    out.push_back(d);
  }
  // Rows made at run time are found after the pockets made with the scene: put them in the panel's order.
  auto path = [](const DragableItem* d) {
    std::vector<int> p;
    for (const platform::Transform* t = &d->object().transform(); t; t = t->parent())
      p.insert(p.begin(), t->GetSiblingIndex());
    return p;
  };
  std::stable_sort(out.begin(), out.end(),
                   [&](const DragableItem* a, const DragableItem* b) { return path(a) < path(b); });
  return out;
}

// The input fields a finger can reach now, in the order of the screen.
std::vector<platform::ui::InputEntry> ShownInputs() {
  std::vector<platform::ui::InputEntry> out;
  for (const auto& f : platform::ui::VisibleInputFields())
    if (Uncovered(f.field->object())) out.push_back(f);
  return out;
}

// A button of a panel by its label, where a finger can tap it.
platform::Object* ButtonLabelled(platform::Object& panel, const std::string& label) {
  for (const auto& b : platform::ui::VisibleButtons(panel))
    if (b.label == label && Uncovered(b.button->object())) return &b.button->object();
  return nullptr;
}

std::string DragLabel(const DragableItem& d) {
  return ExtentionMethods::CapitalizeName(DrugTypeName(d.drugType), '_') + " x" + std::to_string(d.totalItems) + " (" +
         PlaceName(d.currentPlaceIndex) + ")";
}

bool ParseNumber(const std::string& s, double& v) {
  try {
    std::size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& into) {
      if (i + 1 >= argc) {
        *error = a + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--data-dir") {
      if (!next(out.dataDir)) return false;
    } else if (a == "--script") {
      if (!next(out.script)) return false;
    } else if (a == "--opened-from-notification") {
      if (!next(out.openedFromNotification)) return false;
    } else if (a == "--seed") {
      if (!next(v)) return false;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        *error = "--seed needs a whole number";
        return false;
      }
    } else if (a == "--help" || a == "-h") {
      *error = "usage: city [--data-dir DIR] [--seed N] [--script FILE|-] [--opened-from-notification DATA]";
      return false;
    } else {
      *error = "unknown argument " + a;
      return false;
    }
  }
  out.interactive = out.script.empty() && isatty(STDIN_FILENO);
  return true;
}

const char* FrontEnd::Help() {
  return "commands:\n"
         "  show               print the screen\n"
         "  tap N | tap LABEL  tap a button by its number on the last screen, or by its label or name\n"
         "  type TEXT          type TEXT into the input field on the screen (the first, <1>, when there are more)\n"
         "  wait S             let S seconds of play pass\n"
         "  frames N           run N frames\n"
         "  goto PLACE         walk to a named place\n"
         "  use                use what the player faces\n"
         "  turn DEGREES       turn the player\n"
         "  drag N PLACE [GRAMS]\n"
         "                     drag row {N} of the last screen (or the first row of a place, by its name)\n"
         "                     onto storage, bag, pocket1, pocket2 or box; where a quantity selector opens,\n"
         "                     GRAMS sets it (as far as it goes) and taps its Okay, else tap + and - and Okay;\n"
         "                     on a client's or a supplier's box panel a drop moves the whole row at once, so\n"
         "                     GRAMS is refused there\n"
         "  save               save the game\n"
         "  quit               leave\n";
}

void FrontEnd::PrintScreen() {
  lastButtons_.clear();
  lastDrags_.clear();
  if (std::string hud = HudLine(); !hud.empty()) out_ << hud << "\n";
  auto texts = platform::ui::VisibleTexts();
  auto buttons = platform::ui::VisibleButtons();
  auto drags = ShownDrags(engine_);
  auto inputs = ShownInputs();
  // A drug row's own texts are shown as its numbered line.
  auto rowText = [&](platform::Object& text) {
    auto* d = text.GetComponentInParent<DragableItem>();
    return d && !IsDropPlace(d->object()) && std::find(drags.begin(), drags.end(), d) != drags.end();
  };
  // The panels that show something, back to front.
  std::vector<platform::Object*> showing;
  for (auto& t : texts)
    if (Uncovered(t.text->object())) showing.push_back(PanelOf(t.text->object()));
  for (auto& b : buttons)
    if (Uncovered(b.button->object())) showing.push_back(PanelOf(b.button->object()));
  for (DragableItem* d : drags) showing.push_back(PanelOf(d->object()));
  for (auto& f : inputs) showing.push_back(PanelOf(f.field->object()));
  std::vector<platform::Object*> panels;
  for (platform::Object* o : platform::ui::DrawnObjects())
    if (std::find(showing.begin(), showing.end(), o) != showing.end()) panels.push_back(o);
  int inputNumber = 0;
  for (platform::Object* panel : panels) {
    out_ << "== " << panel->name << "\n";
    for (auto& t : texts) {
      // A button's own label is shown with the button.
      if (t.text->object().GetComponentInParent<platform::Button>() || rowText(t.text->object())) continue;
      if (PanelOf(t.text->object()) == panel && Uncovered(t.text->object())) out_ << "  " << t.plain << "\n";
    }
    for (DragableItem* d : drags) {
      if (PanelOf(d->object()) != panel) continue;
      lastDrags_.emplace_back(&d->object());
      out_ << "  {" << lastDrags_.size() << "} " << DragLabel(*d) << "\n";
    }
    for (auto& f : inputs) {
      if (PanelOf(f.field->object()) != panel) continue;
      out_ << "  <" << ++inputNumber << ": " << platform::log::Printable(f.field->text()) << ">"
           << (f.interactable ? "" : " (unavailable)") << "\n";
    }
    for (auto& b : buttons) {
      if (PanelOf(b.button->object()) != panel || !Uncovered(b.button->object())) continue;
      lastButtons_.emplace_back(&b.button->object());
      out_ << "  [" << lastButtons_.size() << "] " << b.label << (b.interactable ? "" : " (unavailable)") << "\n";
    }
  }
  if (panels.empty()) out_ << "(nothing on screen)\n";
}

bool FrontEnd::Tap(const std::string& what) {
  platform::Object* target = nullptr;
  int n = 0;
  auto [p, ec] = std::from_chars(what.data(), what.data() + what.size(), n);
  if (ec == std::errc() && p == what.data() + what.size()) {
    if (n < 1 || n > static_cast<int>(lastButtons_.size())) {
      out_ << "no button " << n << " on the last screen\n";
      return false;
    }
    target = lastButtons_[n - 1].get();
  } else {
    std::string want = platform::ToLower(what);
    for (auto& b : platform::ui::VisibleButtons())
      if (Uncovered(b.button->object()) &&
          (platform::ToLower(b.label) == want || platform::ToLower(b.button->object().name) == want)) {
        target = &b.button->object();
        break;
      }
  }
  if (!target) {
    out_ << "no such button: " << what << "\n";
    return false;
  }
  platform::ui::TapResult r = platform::ui::Tap(*target);
  if (!r) {
    out_ << "cannot tap " << what << ": " << r.reason << "\n";
    return false;
  }
  engine_.Step();
  return true;
}

bool FrontEnd::Drag(const std::string& args) {
  std::istringstream words(args);
  std::string what, where, gramsWord, extra;
  words >> what >> where >> gramsWord;
  if (what.empty() || where.empty() || (words >> extra)) {
    out_ << "drag needs a row and a place, and may take grams: e.g. drag 1 bag, or drag 1 bag 3\n";
    return false;
  }
  int grams = 0;
  if (!gramsWord.empty()) {
    auto [p, ec] = std::from_chars(gramsWord.data(), gramsWord.data() + gramsWord.size(), grams);
    if (ec != std::errc() || p != gramsWord.data() + gramsWord.size() || grams < 1) {
      out_ << "the grams of a drag are a whole number from 1, not '" << gramsWord << "'\n";
      return false;
    }
    // The box panels move what is dropped at once: refused before anything moves.
    LevelManager* lm = LevelManager::Instance();
    if (lm && (lm->isClientDeliverPanelOpen || lm->isSupplierDeliverPanelOpen)) {
      out_ << "on a box panel a drop moves the whole row at once: drag without grams\n";
      return false;
    }
  }
  DragableItem* drag = nullptr;
  int n = 0;
  auto [p, ec] = std::from_chars(what.data(), what.data() + what.size(), n);
  if (ec == std::errc() && p == what.data() + what.size()) {
    if (n < 1 || n > static_cast<int>(lastDrags_.size())) {
      out_ << "no row {" << n << "} on the last screen\n";
      return false;
    }
    platform::Object* row = lastDrags_[n - 1].get();
    drag = row ? row->GetComponent<DragableItem>() : nullptr;
    auto shown = ShownDrags(engine_);
    if (!drag || std::find(shown.begin(), shown.end(), drag) == shown.end()) {
      out_ << "row {" << n << "} is no longer on the screen (show again)\n";
      return false;
    }
  } else {
    // A place instead of a number: its first row.
    std::string source = platform::ToLower(what);
    bool known = false;
    for (const DropName& d : kDropNames) known = known || source == d.name;
    if (!known) {
      out_ << "drag needs a row number or a place (storage, bag, pocket1, pocket2, box), not '" << what << "'\n";
      return false;
    }
    for (DragableItem* d : ShownDrags(engine_))
      if (PlaceName(d->currentPlaceIndex) == source) {
        drag = d;
        break;
      }
    if (!drag) {
      out_ << "nothing to drag from the " << source << "\n";
      return false;
    }
  }
  std::string place = platform::ToLower(where);
  platform::Vector2 to;
  bool known = false, shown = false;
  for (const DropName& d : kDropNames)
    if (place == d.name) {
      known = true;
      if (DropPoint(d.place, to)) {
        shown = true;
        break;
      }
    }
  if (!known) {
    out_ << "no place called '" << where << "' (places: storage, bag, pocket1, pocket2, box)\n";
    return false;
  }
  if (!shown) {
    out_ << "there is no " << place << " on the screen\n";
    return false;
  }
  // A finger: down on the row, across the panel, and up over the middle of the place.
  platform::Vector2 from = platform::ScreenRectOf(drag->object()).center();
  platform::Vector2 half = (from + to) * 0.5f;
  drag->OnPointerDown({from, {}});
  drag->OnDrag({half, half - from});
  drag->OnDrag({to, to - half});
  drag->OnPointerUp({to, {}});
  engine_.Step();
  if (grams == 0) return true;
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* selector = refs ? refs->QuantitySelectionPanel.get() : nullptr;
  if (!selector || !selector->activeInHierarchy()) {
    out_ << "the drop opened no quantity selector, so there were no grams to choose (show)\n";
    return false;
  }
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
  if (text.empty()) {
    out_ << "type needs the text, e.g. type My Game\n";
    return false;
  }
  auto inputs = ShownInputs();
  auto it = std::find_if(inputs.begin(), inputs.end(),
                         [](const platform::ui::InputEntry& f) { return f.interactable; });
  if (it == inputs.end()) {
    out_ << (inputs.empty() ? "there is no input field on the screen\n" : "the input field is not available\n");
    return false;
  }
  platform::Ref<platform::InputField> field(it->field);
  field->SetText(text);
  if (field) field->EndEdit();
  engine_.Step();
  return true;
}

platform::Object* FrontEnd::Place(const std::string& name, std::string* known) const {
  platform::Object* places = engine_.FindObject("Places", true);
  if (!places) return nullptr;
  for (platform::Transform* t : places->transform().children()) {
    if (platform::ToLower(t->object().name) == platform::ToLower(name)) return &t->object();
    if (known) *known += (known->empty() ? "" : ", ") + t->object().name;
  }
  return nullptr;
}

// Seconds of play: a slowed game takes more frames; while it stands still (a dialog that freezes it) the frames
// count as they pass, so a wait always ends.
void FrontEnd::WaitGameSeconds(double seconds) {
  const double dt = engine_.time().frameDt();
  double left = seconds - 1e-6;
  while (left > 0) {
    double scale = engine_.time().timeScale();
    engine_.Step();
    left -= scale > 0 ? dt * scale : dt;
  }
}

bool FrontEnd::Goto(const std::string& name) {
  // Handles, not pointers: the walk runs many frames, in which the body or the place may go.
  platform::Ref<platform::FirstPersonBody> body(engine_.FindFirst<platform::FirstPersonBody>());
  if (!body) {
    out_ << "there is no player to walk here\n";
    return false;
  }
  std::string known;
  platform::Ref<platform::Object> place(Place(name, &known));
  if (!place) {
    out_ << "no place called '" << name << "'" << (known.empty() ? "" : " (places: " + known + ")") << "\n";
    return false;
  }
  const std::string placeName = place->name;
  if (engine_.time().timeScale() <= 0) {
    out_ << "the game stands still: answer what is on the screen first (show)\n";
    return false;
  }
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
  platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
  if (!body) {
    out_ << "there is no player here\n";
    return false;
  }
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
  if (!body->Use()) {
    out_ << "there is nothing to use here\n";
    return false;
  }
  engine_.Step();
  return true;
}

bool FrontEnd::Run(const std::string& raw) {
  std::string line = platform::Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream words(line);
  std::string cmd;
  words >> cmd;
  std::string rest;
  std::getline(words, rest);
  rest = platform::Trim(rest);
  cmd = platform::ToLower(cmd);
  if (cmd == "show") {
    PrintScreen();
    return true;
  }
  if (cmd == "help") {
    out_ << Help();
    return true;
  }
  if (cmd == "quit" || cmd == "exit") {
    quit_ = true;
    return true;
  }
  if (cmd == "tap") return Tap(rest);
  if (cmd == "wait" || cmd == "frames") {
    double v = 0;
    if (!ParseNumber(rest, v) || v < 0 || v > 86400) {
      out_ << cmd << " needs a number\n";
      return false;
    }
    if (cmd == "frames") {
      engine_.Step(static_cast<int>(v));
      return true;
    }
    WaitGameSeconds(v);
    return true;
  }
  if (cmd == "save") {
    LevelManager* lm = LevelManager::Instance();
    if (!lm) {
      out_ << "there is no game to save here\n";
      return false;
    }
    bool ok = lm->saveGameInternally();
    out_ << (ok ? "saved\n" : "the game could not be saved\n");
    return ok;
  }
  if (cmd == "goto") return Goto(rest);
  if (cmd == "use") return Use();
  if (cmd == "turn") {
    double deg = 0;
    platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
    if (!ParseNumber(rest, deg) || !body) {
      out_ << (body ? "turn needs a number of degrees\n" : "there is no player to turn\n");
      return false;
    }
    body->SetLook(body->yaw() + static_cast<float>(deg), body->pitch());
    engine_.Step();
    return true;
  }
  if (cmd == "drag") return Drag(rest);
  if (cmd == "type") return Type(rest);
  out_ << "unknown command: " << cmd << " (try help)\n";
  return false;
}

int RunFrontEnd(int argc, char** argv) {
  Options opt;
  std::string error;
  if (!ParseOptions(argc, argv, opt, &error)) {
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
  // A script's output is its screens: the console keeps only the warnings and errors, on stderr.
  if (!opt.interactive) platform::log::SetConsoleLevel(platform::LogLevel::Warning);
  platform::Engine engine(std::move(cfg));
  if (!opt.openedFromNotification.empty())
    engine.GetSystem<platform::Notifications>().SetOpenedFromNotification(opt.openedFromNotification);
  scenes::RegisterScenes(engine);
  engine.LoadScene(scenes::kMenu);

  FrontEnd fe(engine, std::cout);
  std::ifstream file;
  std::istream* in = &std::cin;
  if (!opt.script.empty() && opt.script != "-") {
    file.open(opt.script);
    if (!file) {
      std::cerr << "cannot open " << opt.script << "\n";
      return 2;
    }
    in = &file;
  }
  bool failed = false;
  std::string line;
  if (opt.interactive) {
    std::cout << "City. Type help for the commands.\n";
    engine.Step();
    fe.PrintScreen();
    std::cout << "> " << std::flush;
  }
  while (!fe.quit() && std::getline(*in, line)) {
    bool ok = fe.Run(line);
    failed = failed || !ok;
    if (opt.interactive) {
      if (platform::ToLower(platform::Trim(line)) != "show") fe.PrintScreen();
      std::cout << "> " << std::flush;
    }
  }
  // Leaving the game is the app quitting: what is owed is credited and saved, as on a phone.
  engine.SendAppQuit();
  engine.prefs().Save();
  return failed && !opt.interactive ? 1 : 0;
}

}  // namespace app
