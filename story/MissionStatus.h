/*
 * Holds progress as plain boolean structs, each paired with a JsonFields specialization that ties
 * a key string to a member pointer, so the JSON layer can reach the flags without hand-written
 * conversion. Every flag starts false, so a new record reads as locked and not yet begun. A flag
 * added to a struct stays out of its JSON form until it is also added to the matching list.
 */
#pragma once
// The saved status flags of story missions, gangster jobs and quests.
#include "platform/json.h"

// Being unlocked and being ready to start are separate flags: a record can hold the first without
// the second.
struct MissionStatus {
  bool isMissionUnLocked = false;
  bool isMissionCompleted = false;
  bool isMissionStartEffectShown = false;
  bool isMissionEndEffectShown = false;
  bool isMissionStartPanelShown = false;
  bool isMissionActive = false;
  bool isMoneySpent = false;
  bool isMissionFailed = false;
  bool isMissionReadyToStart = false;
};

struct GangsterStatus {
  bool isUnLocked = false;
  bool isStarted = false;
  bool isCompleted = false;
  bool isStartEffectShown = false;
  bool isEndEffectShown = false;
  bool isStartPanelShown = false;
  bool isActive = false;
  bool isFailed = false;
  bool isReadyToStart = false;
};

struct QuestStatus {
  bool isActive = false;
  bool isStarted = false;
  bool isCompleted = false;
};

template <>
struct platform::JsonFields<MissionStatus> {
  // The strings are the stored names: a member can be renamed while its string stays, but a
  // changed string no longer matches records already written.
  static constexpr auto fields = std::make_tuple(
      platform::Field("isMissionUnLocked", &MissionStatus::isMissionUnLocked),
      platform::Field("isMissionCompleted", &MissionStatus::isMissionCompleted),
      platform::Field("isMissionStartEffectShown", &MissionStatus::isMissionStartEffectShown),
      platform::Field("isMissionEndEffectShown", &MissionStatus::isMissionEndEffectShown),
      platform::Field("isMissionStartPanelShown", &MissionStatus::isMissionStartPanelShown),
      platform::Field("isMissionActive", &MissionStatus::isMissionActive),
      platform::Field("isMoneySpent", &MissionStatus::isMoneySpent),
      platform::Field("isMissionFailed", &MissionStatus::isMissionFailed),
      platform::Field("isMissionReadyToStart", &MissionStatus::isMissionReadyToStart));
};

template <>
struct platform::JsonFields<GangsterStatus> {
  // These keys lack the word Mission, so isUnLocked here and isMissionUnLocked above differ, and
  // one kind of record can't be read as the other.
  static constexpr auto fields = std::make_tuple(
      platform::Field("isUnLocked", &GangsterStatus::isUnLocked), platform::Field("isStarted", &GangsterStatus::isStarted),
      platform::Field("isCompleted", &GangsterStatus::isCompleted),
      platform::Field("isStartEffectShown", &GangsterStatus::isStartEffectShown),
      platform::Field("isEndEffectShown", &GangsterStatus::isEndEffectShown),
      platform::Field("isStartPanelShown", &GangsterStatus::isStartPanelShown),
      platform::Field("isActive", &GangsterStatus::isActive), platform::Field("isFailed", &GangsterStatus::isFailed),
      platform::Field("isReadyToStart", &GangsterStatus::isReadyToStart));
};

template <>
struct platform::JsonFields<QuestStatus> {
  static constexpr auto fields = std::make_tuple(platform::Field("isActive", &QuestStatus::isActive),
                                                 platform::Field("isStarted", &QuestStatus::isStarted),
                                                 platform::Field("isCompleted", &QuestStatus::isCompleted));
};
