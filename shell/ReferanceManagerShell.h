#pragma once
// ReferanceManager, game-shell part: HUD, panels, menus and dialogs.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

class ReferanceManagerShell {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  int deviceIndex = 1;

  ObjRef UIParent;
  ObjRef mainMenuPanel;  // child 7 is the play button
  std::vector<std::string> mainMenuLoadButtonBg;  // sprites: 0 new game, 1 continue
  ObjRef FirstTimeMainMenuTutorial;
  ObjRef backUpSlotBtn;
  ObjRef FadeInOutpanel;
  ObjRef LoadingPanel;
  ObjRef pausePanel;  // the in-city main menu, which the pause opens
  ObjRef settingPanel;
  // Child 0 holds, by position: 0 the bust message (text at its child 0), 1 a second bust element, 2 death, 3 death
  // in a story mission, 4 quest failed, 5 death outside story missions, 6 the button row (0 first, 1 main with its
  // label at child 0, 2 third).
  ObjRef gameoverPanel;
  ObjRef rewardAnimationPanel;
  ObjRef savingPanel;
  ObjRef moreGamesPanel, moreGamescontent;
  ObjRef lvlClrPanel;
  ObjRef Temlate;
  // Panels of the rewards, the missions and the skills screen; each comes with its own screen, and until then stays
  // empty, which counts as hidden.
  ObjRef newRewardPanel, missionUnlockPanel, characterSkillPanel, CharacterSkillPopUP;

  // ---- HUD and controls
  ObjRef PlayerContol;       // the on-screen controls
  ObjRef instructionButton;  // the objective button
  ObjRef crossHair;          // an image
  ObjRef PlayerCamera;       // with an animator
  // Every label that shows the cash, gems, RP or level.
  std::vector<ObjRef> playerMoney, playerGems, playerRp, gameLevel;
  ObjRef rPTextParent;      // the RP bar: child 0 the fill image, child 1 the text
  ObjRef rPTextForBikeHUD;  // the bike HUD's RP element: child 1 the text

  // ---- the early area restriction's barrier
  ObjRef Restricted_Area;

  // ---- settings controls (sliders), and the run toggle: child 0 its off form, child 1 its on form
  ObjRef SoundSlider, MusicSlider, SensitivitySlider;
  ObjRef settingRunButton;
  // The HUD's sprint button: child 0 the hold-to-run form (setting off), child 1 the auto-run toggle (setting on),
  // whose picture is sprintBtns[0] while not running and sprintBtns[1] while running.
  ObjRef sprintButton;
  std::vector<platform::Sprite> sprintBtns;

  // ---- dialogs
  // The titled dialog: child 0 the frame, whose children are 0 the message area (0 icon, 1 text), 1 okay,
  // 2 title, 3 yes, 4 no.
  ObjRef policeBribePanel;
  // Child 0 the main page (its first child: 0 message, 1 the row of left, centre, right and video buttons),
  // child 1 the second page.
  ObjRef ConfirmationDialog;
  platform::Sprite yesButton, noButton, okayButtonSprite, okayButtonSprite_white, YesButtonSpriteOnMapstore,
      NoButtonSpriteOnMapstore;

  // ---- the phone. The phone: child 0 the notice page (child 1 holds the phone text at its child 0, child 2 the
  // swipe-up arrow, child 3 the order summary with three rows, text at each row's child 0), child 1 the call page.
  // The notice strip: child 0 the bar (its child 0 holds the text at its child 0, child 1 the gold marker),
  // child 1 the okay button. Slides use the y of the positions.
  ObjRef mobile;
  ObjRef mobileNotify;
  platform::Vector3 mobileHidePosition, mobileDefultPosition, mobileFullViewPosition;
  platform::Vector3 mobileNotifyHidePosition, mobileNotifyDefultPosition;
  // 0 the normal bar, 1 the gold-client bar.
  std::vector<platform::Sprite> mobileNotificationBar;
};
