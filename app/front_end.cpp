#include "app/front_end.h"
#include "app/hud_line.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/files.h"
#include "platform/fps_body.h"
#include "platform/notifications.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "scenes/scenes.h"
#include "shell/LevelManager.h"

namespace app {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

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
         "  wait S             let S seconds of play pass\n"
         "  frames N           run N frames\n"
         "  goto PLACE         walk to a named place\n"
         "  use                use what the player faces\n"
         "  turn DEGREES       turn the player\n"
         "  drag FROM TO [G]   drag drugs in the inventory\n"
         "  save               save the game\n"
         "  quit               leave\n";
}

void FrontEnd::PrintScreen() {
  lastButtons_.clear();
  if (std::string hud = HudLine(); !hud.empty()) out_ << hud << "\n";
  std::vector<platform::Object*> panels;
  auto texts = platform::ui::VisibleTexts();
  auto buttons = platform::ui::VisibleButtons();
  for (auto& t : texts)
    if (Uncovered(t.text->object())) {
      platform::Object* p = PanelOf(t.text->object());
      if (std::find(panels.begin(), panels.end(), p) == panels.end()) panels.push_back(p);
    }
  for (auto& b : buttons)
    if (Uncovered(b.button->object())) {
      platform::Object* p = PanelOf(b.button->object());
      if (std::find(panels.begin(), panels.end(), p) == panels.end()) panels.push_back(p);
    }
  for (platform::Object* panel : panels) {
    out_ << "== " << panel->name << "\n";
    for (auto& t : texts) {
      // A button's own label is shown with the button.
      if (t.text->object().GetComponentInParent<platform::Button>()) continue;
      if (PanelOf(t.text->object()) == panel && Uncovered(t.text->object())) out_ << "  " << t.plain << "\n";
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
    std::string want = Lower(what);
    for (auto& b : platform::ui::VisibleButtons())
      if (Uncovered(b.button->object()) &&
          (Lower(b.label) == want || Lower(b.button->object().name) == want)) {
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

platform::Object* FrontEnd::Place(const std::string& name, std::string* known) const {
  platform::Object* places = engine_.FindObject("Places", true);
  if (!places) return nullptr;
  for (platform::Transform* t : places->transform().children()) {
    if (Lower(t->object().name) == Lower(name)) return &t->object();
    if (known) *known += (known->empty() ? "" : ", ") + t->object().name;
  }
  return nullptr;
}

bool FrontEnd::Goto(const std::string& name) {
  platform::FirstPersonBody* body = engine_.FindFirst<platform::FirstPersonBody>();
  if (!body) {
    out_ << "there is no player to walk here\n";
    return false;
  }
  std::string known;
  platform::Object* place = Place(name, &known);
  if (!place) {
    out_ << "no place called '" << name << "'" << (known.empty() ? "" : " (places: " + known + ")") << "\n";
    return false;
  }
  body->WalkTo(place->transform().position());
  // Two minutes of walking is more than any way across the city.
  for (int i = 0; i < 60 * 120 && body->walking(); ++i) engine_.Step();
  if (body->walkBlocked() || body->walking()) {
    body->StopWalking();
    out_ << "the way to " << place->name << " is blocked\n";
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
  std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream words(line);
  std::string cmd;
  words >> cmd;
  std::string rest;
  std::getline(words, rest);
  rest = Trim(rest);
  cmd = Lower(cmd);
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
    int frames = cmd == "frames" ? static_cast<int>(v) : static_cast<int>(std::ceil(v / engine_.time().frameDt() - 1e-6));
    engine_.Step(frames);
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
  if (cmd == "drag") {
    out_ << "the game cannot do '" << cmd << "' yet\n";
    return false;
  }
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
  cfg.prefs = platform::OpenFilePrefs(data / "prefs.json");
  if (!opt.interactive) platform::log::SetConsole(false);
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
      if (Lower(Trim(line)) != "show") fe.PrintScreen();
      std::cout << "> " << std::flush;
    }
  }
  engine.prefs().Save();
  return failed && !opt.interactive ? 1 : 0;
}

}  // namespace app
