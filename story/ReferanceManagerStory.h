#pragma once
// ReferanceManager, missions, quests and tutorial part.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "story/Mission.h"

class ReferanceManagerStory {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  std::vector<Mission> missionIngredients;
  // The tutorial's pointing hints; the tutorial fills it with its own screens.
  ObjRef tutorialClicksParent;

  // ---- missions, the informer and the gangsters
  ObjRef GangstersMapParent, infarmar, board, deadInformer, particleAtLaptop, missionBoardApartmentParticle;
  std::vector<platform::Sprite> boardTexture;
  ObjRef missionsQuestPanel, missionCompletePanel, bombTimer;
  std::vector<ObjRef> missionQuestPanels, questContent;
  ObjRef missionRp, missionCash, missionGems;
  platform::Vector2 missionGemsStartPoint;
  std::vector<platform::Sprite> requirdItemInMissionPanel, requirdItemStatus, questsBg;
  platform::Sprite MissionFailedInfoTxt, MissionFailedStatus, MissionCompleteTxt;

  // ---- the objective panel: its first child carries the label; it slides between the two positions
  ObjRef instructionPanel;
  platform::Vector3 showPosition_instructionPanel, hidePosition_instructionPanel;

  // ---- the tutorial
  ObjRef FirstHalfHideControlParent, UiTutorialParent, buyItemsButton, incareseItemsButton, decareseItemsButton,
      exitDarkwebItemsButton, tutorialControlesBlackoutPanel, tutorialMap, tutorialUIPanel,
      yesButtonFromConfimationPanel, reciveOrderParent_reciveOrderTutorial,
      receciveOrderUiParent_reciveOrderTutorial, acceptClientOrderParent, tutorialCompletePanel, afterRVTabletBuyTut,
      giveOrderParent, BackToAppartmentParent;
  std::vector<ObjRef> buttonsToHideInUiTutorial;
  std::vector<std::string> uiTutorialTexts;
  std::vector<platform::Sprite> handImagesForTutorial;
};
