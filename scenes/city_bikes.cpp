// The store's bikes in the city: each row's parked twin (at the dealer until bought, then in the garage by home) and
// its ridden twin, the bike camera and the bike HUD.
#include <string>
#include <vector>

#include "mapstore/ShopManager.h"
#include "platform/bike.h"
#include "platform/minimap.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/city_parts.h"
#include "scenes/ui_builder.h"
#include "shell/ReferanceManager.h"
#include "world/BikeManager.h"
#include "world/PlayerBikes.h"

namespace scenes {

namespace {

using platform::Object;

struct BikeRow {
  const char* name;
  const char* model;
  const char* description;
  int price;
  float topSpeed;
  // What the store shows of it, each against its scale.
  int speed, handling, brakes;
  BasicTransformData atDealer;
  BasicTransformData inGarage;
};

// The store's bars measure every bike against the same scales.
constexpr int kMaxSpeed = 100, kMaxHandling = 100, kMaxBrakes = 100;

const std::vector<BikeRow>& Bikes() {
  static const std::vector<BikeRow> rows = {
      {"Scooter", "City 50", "Light and cheap: it gets you across the district.", 1500, 14, 45, 80, 60,
       {{-40, 0, -20}, {0, 90, 0}}, {{-10, 0, -6}, {0, 0, 0}}},
      {"Street Bike", "Road 600", "Fast on the long roads between the districts.", 4000, 22, 75, 60, 70,
       {{-40, 0, -24}, {0, 90, 0}}, {{-12, 0, -6}, {0, 0, 0}}},
  };
  return rows;
}

}  // namespace

void BuildCityBikes(CityContext& c) {
  platform::Engine& e = c.e;
  ReferanceManager& r = c.refs;
  ShopManager& shop = *c.managers.GetComponent<ShopManager>();
  BikeManager& bikes = *c.managers.GetComponent<BikeManager>();
  Object& parent = e.CreateObject("PlayerBikes", &r.Environment->transform());
  for (std::size_t i = 0; i < Bikes().size(); ++i) {
    const BikeRow& row = Bikes()[i];
    int index = static_cast<int>(i);
    BikeShopItem item;
    item.name = row.name;
    item.modleName = row.model;
    item.itemDiscription = row.description;
    item.itemIcon = platform::Sprite::Named("bike_" + std::to_string(i));
    item.itemPrice = row.price;
    item.bikeSpeed = row.speed;
    item.bikeMaxSpeed = kMaxSpeed;
    item.bikeHandling = row.handling;
    item.bikeMaxHandling = kMaxHandling;
    item.bikeBreak = row.brakes;
    item.bikeMaxBreak = kMaxBrakes;
    shop.bikeShopItems.push_back(item);
    bikes.baughtedBikeOrentation.push_back(row.inGarage);

    // The parked twin is used like any usable thing; its volume lets the player walk past.
    Object& parked = e.CreateObject(std::string(row.name) + " Parked", &parent.transform());
    parked.tag = "Usable";
    auto& volume = parked.AddComponent<platform::BoxCollider>();
    volume.center = {0, 0.6f, 0};
    volume.size = {0.8f, 1.2f, 2};
    volume.isTrigger = true;
    parked.AddComponent<platform::Renderer>();
    parked.AddComponent<platform::MapItem>().iconSprite = 12;
    auto& stand = parked.AddComponent<PlayerNonDriveableBike>();
    stand.BikeIndex = index;
    stand.nonBaughtedBikeOrentation = row.atDealer;
    stand.baughtedBikeOrentation = row.inGarage;
    parked.transform().SetPosition(row.atDealer.Position());

    // The ridden twin carries the player's tag and layer, so that gates, zones and the police know the rider.
    Object& ridden = e.CreateObject(std::string(row.name) + " Ridden", &parent.transform());
    ridden.tag = "Player";
    ridden.layer = r.FirstPersonPlayer ? r.FirstPersonPlayer->layer : 0;
    ridden.AddComponent<platform::Rigidbody>();
    auto& body = ridden.AddComponent<platform::BoxCollider>();
    body.center = {0, 0.6f, 0};
    body.size = {0.8f, 1.2f, 2};
    auto& controller = ridden.AddComponent<platform::BikeController>();
    controller.active = false;
    controller.topSpeed = row.topSpeed;
    auto& rider = ridden.AddComponent<PlayerDriveableBike>();
    rider.BikeIndex = index;
    rider.BikePlayer = &e.CreateObject("Rider", &ridden.transform());
    ridden.SetActive(false);
    r.playerBikes.push_back({&ridden, &parked});
  }
  e.CreateObject("BikeDealer", &r.Environment->transform()).AddComponent<BikeDealer>();
  e.CreateObject("BikeDealer", &c.places.transform()).transform().SetPosition({-37, 0, -22});
  e.CreateObject("Garage", &c.places.transform()).transform().SetPosition({-11, 0, -4});

  Object& camera = e.CreateObject("BikeCamera");
  camera.AddComponent<platform::Camera>();
  camera.AddComponent<platform::CameraRig>().priority = 20;
  camera.AddComponent<platform::BikeFollowCamera>();
  camera.SetActive(false);
  r.bikeCamera = &camera;

  Object& hud = build::Group(e, "BikeControls", c.hud, false);
  BikeManager* manager = &bikes;
  build::Place(build::Button(e, "GetOffButton", hud, "Get Off", [manager] { manager->PlayerGetoutFromBike(); },
                             "BikeManager.PlayerGetoutFromBike"),
               760, -300, 200, 100);
  r.bikeControles = &hud;
}

}  // namespace scenes
