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

  // The mission bar: 0 title image (0 name, 1 place), 2 briefing, 3 requirement group (its first child holds a slot
  // per requirement row: 0 icon, 1 amount icon, 2 amount), 4 start group (0 plain button, 1 priced button: 0 caption,
  // 1 price with 0 icon and 1 amount). On the map it is the map panel's child missionInfoBarOnMapIndex.
  ObjRef missionBar;
  // The gangster bar: 0 heading, 1 owner, 2 the player's control, 3 the gangster's, 4 portrait (0 name), 5 control
  // fill, 6 RP asked, 7 a mark per requirement row (0 icon), 8 start button (0 caption, 1 price: 0 icon, 1 amount),
  // 9 back button. The sub-mission panel: 0 heading, 1 portrait (0 name), 2 the gangster's control, 3 the player's,
  // 4 control fill, 5 a row per task (0 done mark, 1 label, 2 task), 6 continue button.
  ObjRef gangsterInfoBar, gangsterSubMissionPanel;
  // The bosses' icons on the full map, one button per row; the map's markers take them over.
  ObjRef gangsterIconsOnMap;
  // The icons the full map shows for the story missions, one button per row; the map's markers take them over.
  ObjRef missionIconsOnMap;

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
