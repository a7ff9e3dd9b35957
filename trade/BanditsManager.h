#pragma once
// The bandits for hire and their profit shares.
#include <string>
#include <vector>

#include "shell/Singleton.h"
#include "trade/BanditStatus.h"

struct Bandit {
  std::string banditName;
  ::BanditStatus BanditStatus;
  ::BanditProfitStatus BanditProfitStatus;
};

class BanditsManager : public Singleton<BanditsManager> {
 public:
  std::vector<Bandit> Bandits;
};
