#pragma once
// A client of the roster: who it is, its chat and its placed order.
#include <string>
#include <vector>

#include "platform/json.h"
#include "trade/SellableDrug.h"

enum class ClientOrderStatus { NewOrder = 0, ActiveOrder, ClosedOrder, None };
enum class ClientType { Normal = 0, Gold };
enum class Gender { Male = 0, Female };

inline const char* GenderName(Gender g) { return g == Gender::Female ? "Female" : "Male"; }

// One exchange of the chat: the client's line and the player's reply.
struct Talk {
  std::string oponent;
  std::string You;
};

// One identity of the authored pool that new roster entries are made from.
struct ClientPersonalInfo {
  std::string name;
  Gender gender = Gender::Male;
};

struct Client {
  std::string name;
  Gender characterGender = Gender::Male;
  ClientOrderStatus clientOrderStatus = ClientOrderStatus::None;
  ClientType clientType = ClientType::Normal;
  std::vector<Talk> chat;
  std::vector<SellableDrug> placedOrder;
  bool isClientGenerated = false;
  bool isMobileNotificationSent = false;
  bool isRequestForCart = false;
};

template <>
struct platform::JsonFields<Talk> {
  static constexpr auto fields =
      std::make_tuple(platform::Field("oponent", &Talk::oponent), platform::Field("You", &Talk::You));
};

template <>
struct platform::JsonFields<Client> {
  static constexpr auto fields = std::make_tuple(
      platform::Field("name", &Client::name), platform::Field("characterGender", &Client::characterGender),
      platform::Field("clientOrderStatus", &Client::clientOrderStatus),
      platform::Field("clientType", &Client::clientType), platform::Field("chat", &Client::chat),
      platform::Field("placedOrder", &Client::placedOrder),
      platform::Field("isClientGenerated", &Client::isClientGenerated),
      platform::Field("isMobileNotificationSent", &Client::isMobileNotificationSent),
      platform::Field("isRequestForCart", &Client::isRequestForCart));
};
