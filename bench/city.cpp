// The game's own city in play, entered through the menu: the tutorial over, the game running, the clients of the
// roster made by the order loop, accepted and placed by it at their points, the player looking at the first figure so
// that the aim ray hits it. Reports the time of one frame and the heap allocations per frame, swept over the static
// colliders of the city, the client figures standing in it, the officers walking, and the pedestrians and police
// bikes. Also the terminal's screen of a long inventory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "allocations.h"
#include "app/front_end.h"
#include "mapstore/ShopManager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/fps_body.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "scenes/scenes.h"
#include "shell/EventManager.h"
#include "shell/LevelManager.h"
#include "shell/ReferanceManager.h"
#include "story/TutorialManager.h"
#include "trade/ClientManager.h"
#include "trade/DrugsManager.h"
#include "trade/Property.h"
#include "world/BikerPoliceManager.h"
#include "world/Pedestrians.h"
#include "world/PoliceManager.h"
#include "world/PoliceTables.h"
#include "tests/support/leave_tutorial.h"

namespace {

// What stands in the city besides its own scene. A new kind of figure is one more field and one more step in
// CityInPlay, and one more axis of the sweep.
struct Population {
  int staticColliders = 0;  // buildings: solid boxes without bodies, on the layer that blocks the police's view
  int clientFigures = 2;    // accepted orders, each client standing at a point (none: the city as it starts)
  int officers = 0;         // police on foot walking their areas, in both districts' sets
  bool staffHired = false;  // the bar and the chem lab owned, the bartender and the chemist hired and walking
  int pedestrians = 0;      // pedestrians walking the police graphs, in both districts' sets
  int policeBikes = 0;      // police bikes riding their loops
};

struct CityInPlay {
  platform::TempDir dir;
  platform::FixedClock clock{2024, 6, 5, 14, 5, 9};
  std::unique_ptr<platform::Engine> engine;
  LevelManager* lm = nullptr;
  ReferanceManager* refs = nullptr;
  ClientManager* cm = nullptr;

  explicit CityInPlay(const Population& people) {
    platform::log::SetConsole(false);
    platform::ProcessState::Reset();
    platform::EngineConfig cfg;
    cfg.clock = &clock;
    cfg.dataFolder = dir.path();
    cfg.prefs = std::make_unique<platform::MemoryPrefs>();
    // The police's one-time hint would freeze the game with its dialog.
    cfg.prefs->SetInt("isConfigrationDialogShown", 1);
    auto settings = std::make_shared<platform::Settings>();
    settings->Set("save_key", "BenchKey-16chars");
    cfg.settings = settings;
    engine = std::make_unique<platform::Engine>(std::move(cfg));
    scenes::RegisterScenes(*engine);
    engine->LoadScene(scenes::kMenu);
    for (int i = 0; i < 600 && engine->ActiveSceneIndex() != scenes::kCity; ++i) engine->Step();
    engine->Step();
    lm = LevelManager::Instance();
    refs = ReferanceManager::Instance();
    cm = ClientManager::Instance();
    if (!lm || !refs || !cm) throw std::runtime_error("the city did not load");
    // The tutorial is over and the player has the controls.
    lm->LoadGamePlay();
    testing_support::LeaveTutorial();
    lm->TogglePlayerControlUI(true, true, true, false, false);
    engine->Step();

    BuildStaticColliders(people.staticColliders);
    // Before the clients come, so that they still wait through the measured frames.
    if (people.staffHired) HireStaff();
    if (people.clientFigures > 0) {
      PlaceClients(people.clientFigures);
      FaceFirstFigure();
    }
    ShowOfficers(people.officers);
    ShowPeopleAndBikes(people.pedestrians, people.policeBikes);
    // Long enough for every buffer of the frame to have grown to its size.
    engine->StepSeconds(2);
    if (engine->time().timeScale() <= 0) throw std::runtime_error("the game is paused");
  }

  // Buildings on a grid over the played part of the city, none on a client's point or the player's. They stand on
  // the police's obstacle layer, as walls do: the view cones do not take them for targets, and they block sight.
  void BuildStaticColliders(int count) {
    if (count == 0) return;
    const PoliceTables police = ReadPoliceTables(platform::SourceDataFolder(), refs->maximumLevels);
    const int layer = police.obstacleLayers.empty() ? 0 : police.obstacleLayers.front();
    std::vector<platform::Vector3> keepClear;
    for (const auto& area : refs->clientGenrationArias)
      for (const auto& point : area.ariaPoints)
        if (point) keepClear.push_back(point->transform().position());
    keepClear.push_back(refs->FirstPersonPlayer->transform().position());
    platform::Object& root = engine->CreateObject("Buildings");
    const float spacing = 7;
    int made = 0;
    for (int row = 0; made < count; ++row)
      for (int col = 0; col < 60 && made < count; ++col) {
        platform::Vector3 at{-60 + col * spacing, 0, -80 + row * spacing};
        bool clear = true;
        for (platform::Vector3 p : keepClear)
          if ((p - at).SqrLength() < 6.0f * 6.0f) clear = false;
        if (!clear) continue;
        platform::Object& b = engine->CreateObject("Building", &root.transform());
        b.layer = layer;
        b.transform().SetPosition(at + platform::Vector3{0, 4, 0});
        b.AddComponent<platform::BoxCollider>().size = {4, 8, 4};
        ++made;
      }
  }

  // The order loop makes the orders once stock was first picked up; the player accepts each new one, and the loop
  // places the accepted clients at free points of the level's areas.
  void PlaceClients(int figures) {
    lm->SetLevelNumber(2);
    lm->totalNumberExperience(500);
    // The level's limits raised to the figures wanted, as a busier level's row would have them.
    int level = lm->levelNumber();
    auto& limits = refs->activeNonActiveClientsLimits.at(level - 1);
    limits.maxActiveClients = figures;
    limits.newOrderClientsLimit = 2;
    DrugsManager::Instance()->isPlayerReceiveItsFirstOrderFromSupplier = true;
    for (int second = 0; second < 600 && static_cast<int>(cm->allGeneratedClients.size()) < figures; ++second) {
      for (Client& c : cm->AllClients)
        if (c.clientOrderStatus == ClientOrderStatus::NewOrder && cm->GetTotalActiveClients() < figures)
          c.clientOrderStatus = ClientOrderStatus::ActiveOrder;
      engine->StepSeconds(1);
    }
    // The loop goes on making orders until more wait than it may add to; from then on the roster stands still.
    auto settled = [&] {
      int waiting = 0;
      for (const Client& c : cm->AllClients) waiting += c.clientOrderStatus == ClientOrderStatus::NewOrder;
      return waiting > limits.newOrderClientsLimit || cm->AllClients.size() >= cm->UnActiveClients.size();
    };
    for (int second = 0; second < 120 && !settled(); ++second) engine->StepSeconds(1);
    // The phone announces the last orders a pass later and puts its notice away ten seconds after.
    auto announced = [&] {
      for (const Client& c : cm->AllClients)
        if (c.clientOrderStatus == ClientOrderStatus::NewOrder && !c.isMobileNotificationSent) return false;
      return true;
    };
    for (int second = 0; second < 60 && !announced(); ++second) engine->StepSeconds(1);
    engine->StepSeconds(12);
    if (static_cast<int>(cm->allGeneratedClients.size()) != figures)
      throw std::runtime_error("placed " + std::to_string(cm->allGeneratedClients.size()) + " of " +
                               std::to_string(figures) + " client figures");
  }

  // The bar and the chem lab bought as the store records it, and their staff hired as the hiring cut-scenes end:
  // their readiness checks run and both figures walk.
  void HireStaff() {
    ShopManager* shop = ShopManager::Instance();
    if (!shop || shop->properties.size() < 3) throw std::runtime_error("the store has no property rows");
    for (int row : {0, 2}) {
      shop->properties[static_cast<std::size_t>(row)].isBaughted = true;
      shop->properties[static_cast<std::size_t>(row)].property->PropertyBaughted();
    }
    EventManager::CallBarTenderHeired();
    EventManager::CallChemistHeired();
    if (!refs->barTenderFollowing->activeInHierarchy() || !refs->chemistAtChemlab->activeInHierarchy())
      throw std::runtime_error("the staff is not in the city");
    // The hire completes the bar's and the lab's missions: their rewards count up and the game saves after each,
    // over about ten seconds. A save is no steady frame, so the measured frames start after them.
    engine->StepSeconds(15);
  }

  // The first officers of the pairs walk their areas; the rest stay hidden.
  void ShowOfficers(int officers) {
    PoliceManager* police = PoliceManager::Instance();
    if (!police) throw std::runtime_error("the city has no police");
    for (auto& set : refs->EasternNPCs)
      if (set) set->SetActive(true);
    for (auto& set : refs->WesternNPCs)
      if (set) set->SetActive(true);
    int shown = 0;
    for (auto& pair : police->policeGroup)
      for (auto& officer : pair.PoliceMan)
        if (officer) officer->SetActive(shown++ < officers);
    if (std::min(shown, officers) != officers)
      throw std::runtime_error("the city has only " + std::to_string(shown) + " officers");
  }

  // The first pedestrians of the districts' sets walk and the first police bikes ride; the rest stay hidden.
  void ShowPeopleAndBikes(int walkers, int bikes) {
    int shown = 0;
    for (auto* sets : {&refs->EasternNPCs, &refs->WesternNPCs})
      for (pedestrians* p : sets->at(0)->GetComponentsInChildren<pedestrians>(true))
        p->object().SetActive(shown++ < walkers);
    if (std::min(shown, walkers) != walkers)
      throw std::runtime_error("the city has only " + std::to_string(shown) + " pedestrians");
    BikerPoliceManager* bikers = BikerPoliceManager::Instance();
    if (!bikers) throw std::runtime_error("the city has no biker police");
    int riding = 0;
    for (auto& bike : bikers->BikerPolice)
      if (bike) bike->SetActive(riding++ < bikes);
    if (std::min(riding, bikes) != bikes)
      throw std::runtime_error("the city has only " + std::to_string(riding) + " police bikes");
  }

  // The player stands two metres from the first figure and looks at its chest.
  void FaceFirstFigure() {
    platform::Object* figure = cm->allGeneratedClients.begin()->second.get();
    auto* body = refs->FirstPersonPlayer->GetComponent<platform::FirstPersonBody>();
    platform::Vector3 at = figure->transform().position();
    body->SetPosition(at + platform::Vector3{2, 0, 0});
    body->LookAt(at + platform::Vector3{0, 1.2f, 0});
    engine->Step();
    platform::Ray aim = body->AimRay();
    auto hit = engine->GetSystem<platform::PhysicsWorld>().Raycast(aim.origin, aim.direction, body->reach);
    if (!hit || !hit->collider->transform().IsChildOf(figure->transform()))
      throw std::runtime_error("the aim ray misses the figure");
  }
};

// Steps the city once per iteration and reports the heap allocations per frame, and how many frames made any (the
// frames of events: a hint shown, a search begun), so that the steady frames show as the rest.
void RunFrames(benchmark::State& state, CityInPlay& city) {
  bench_allocations::StartTrace();
  const long long before = bench_allocations::Count();
  long long frames = 0, allocating = 0;
  for (auto _ : state) {
    const long long at = bench_allocations::Count();
    city.engine->Step();
    allocating += bench_allocations::Count() != at;
    ++frames;
  }
  bench_allocations::StopTrace();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_allocations::Count() - before) / static_cast<double>(frames);
  state.counters["frames_allocating"] = static_cast<double>(allocating);
}

void BM_CityFrame(benchmark::State& state) {
  Population people;
  people.staticColliders = static_cast<int>(state.range(0));
  people.clientFigures = static_cast<int>(state.range(1));
  CityInPlay city(people);
  RunFrames(state, city);
  state.counters["colliders"] = static_cast<double>(city.engine->GetSystem<platform::PhysicsWorld>().colliders().size());
  state.counters["figures"] = static_cast<double>(city.cm->allGeneratedClients.size());
}
// A fixed number of frames (50 s of play), so that each city is built once and its clients are still waiting.
BENCHMARK(BM_CityFrame)
    ->ArgNames({"static_colliders", "client_figures"})
    ->ArgsProduct({{0, 500, 2000}, {2, 8, 16}})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The police sweep over the busy city: 500 buildings, 16 client figures and 0, 8 or 16 officers walking.
void BM_CityWithPolice(benchmark::State& state) {
  Population people;
  people.staticColliders = 500;
  people.clientFigures = 16;
  people.officers = static_cast<int>(state.range(0));
  CityInPlay city(people);
  RunFrames(state, city);
  state.counters["officers"] = static_cast<double>(people.officers);
}
BENCHMARK(BM_CityWithPolice)->ArgName("officers")->Arg(0)->Arg(8)->Arg(16)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The city with its owned properties: the staff walking and their readiness checks, beside 2 client figures.
void BM_CityWithStaff(benchmark::State& state) {
  Population people;
  people.staffHired = state.range(0) != 0;
  CityInPlay city(people);
  RunFrames(state, city);
}
BENCHMARK(BM_CityWithStaff)->ArgName("staff_hired")->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The people sweep over the busy city with 8 officers: none, half or all of the city's pedestrians walking, and none,
// one or all of its police bikes riding.
void BM_CityWithPeople(benchmark::State& state) {
  Population people;
  people.staticColliders = 500;
  people.clientFigures = 16;
  people.officers = 8;
  people.pedestrians = static_cast<int>(state.range(0));
  people.policeBikes = static_cast<int>(state.range(1));
  CityInPlay city(people);
  RunFrames(state, city);
  state.counters["pedestrians"] = static_cast<double>(people.pedestrians);
  state.counters["police_bikes"] = static_cast<double>(people.policeBikes);
}
BENCHMARK(BM_CityWithPeople)
    ->ArgNames({"pedestrians", "police_bikes"})
    ->ArgsProduct({{0, 6, 13}, {0, 1, 3}})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The whole population at once: buildings, 16 client figures, every officer, pedestrian and police bike of the city,
// the staff walking, the player's aim on a figure and the game running.
void BM_CityFullPopulation(benchmark::State& state) {
  Population people;
  people.staticColliders = static_cast<int>(state.range(0));
  people.clientFigures = 16;
  people.officers = 16;
  people.staffHired = true;
  people.pedestrians = 13;
  people.policeBikes = 3;
  CityInPlay city(people);
  RunFrames(state, city);
  state.counters["colliders"] = static_cast<double>(city.engine->GetSystem<platform::PhysicsWorld>().colliders().size());
  state.counters["figures"] = static_cast<double>(city.cm->allGeneratedClients.size());
}
BENCHMARK(BM_CityFullPopulation)
    ->ArgName("static_colliders")
    ->Arg(500)
    ->Arg(2000)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// The terminal's screen of the open inventory with a bag of many rows: one listing of the draw order per screen.
void BM_ShowInventory(benchmark::State& state) {
  CityInPlay city(Population{0, 0});
  DrugsManager* dm = DrugsManager::Instance();
  dm->drugsInBag.assign(static_cast<std::size_t>(state.range(0)), SellableDrug{DrugType::Marijuana, {}, 1});
  LevelManager::Instance()->InventoryBtnClick();
  city.engine->Step();
  std::ostringstream out;
  app::FrontEnd fe(*city.engine, out);
  for (auto _ : state) {
    out.str("");
    fe.PrintScreen();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ShowInventory)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
