/*
 * Keeps the objective panel's text and its slide in and out in step. A gated request passes the
 * mission, gangster and quest managers, then the informer mission's list, and then runs a routine
 * that hides the panel, waits for the slide, changes the label and slides it back. Texts come from
 * a numbered switch, copied into a map at the first lookup. One routine handle holds the pending
 * automatic re-show: hiding sets it, showing cancels it, so at most one timer tracked there waits
 * at a time. Shown or hidden is remembered in a flag, which the task button and the delayed show
 * read.
 */
#include "story/InstructionManager.h"

#include <algorithm>

#include "platform/tween.h"
#include "platform/ui.h"
#include "shell/AnalyticsEventManager.h"
#include "shell/LevelManager.h"
#include "shell/MobileManager.h"
#include "shell/ReferanceManager.h"
#include "shell/SoundManager.h"
#include "story/GangstersManager.h"
#include "story/MissionManager.h"
#include "story/QuestsManager.h"

namespace {

constexpr int kTaskMinimisedEvent = 39;
constexpr int kTaskMaximisedEvent = 40;
constexpr float kSlideSeconds = 0.5f;
// As long as the slide itself, so the old text has left the screen before the label changes. If
// kSlideSeconds grows, this must grow with it.
constexpr float kSwapSeconds = 0.5f;
constexpr float kNoticePoll = 0.1f;

// A map icon inside a text: coloured, or plain.
std::string Icon(int index, const std::string& colour) {
  // The sprite's name is the atlas name plus the index: Icon(7, "FF0000") picks Map Atlas 2_7 with
  // color=#FF0000. The hash is added here, so the colour codes must come without one.
  return "<sprite=\"Map Atlas 2\" name=\"Map Atlas 2_" + std::to_string(index) + "\" color=#" + colour + ">";
}
std::string Icon(int index) { return "<sprite=\"Map Atlas 2\" name=\"Map Atlas 2_" + std::to_string(index) + "\">"; }

}  // namespace

// The case numbers are the indexes that callers and mission_1_Instructions use, so a new text
// belongs at the end; inserting one in the middle would shift the meaning of every later request.
std::string InstructionManager::GetInstruction(int i) const {
  // The icon numbers and colours as the scene has them now; none without a scene.
  struct Icons {
    int house = 0, supplier = 0, client = 0, hideOut = 0, bar = 0, chemLab = 0, informar = 0, bartender = 0,
        chemist = 0;
  } r;
  // Filled by position, not by name: the order here must match the order of the members in Icons,
  // or a text would show another place's icon.
  if (ReferanceManager* refs = ReferanceManager::Instance())
    r = {refs->mapIndex_house,    refs->mapIndex_supplier, refs->mapIndex_client,
         refs->mapIndex_hideOut,  refs->mapIndex_Bar,      refs->mapIndex_chemLab,
         refs->mapIndex_informar, refs->mapIndex_Bartender, refs->mapIndex_Chemist};
  // The same place can appear in two colours. Text 18 asks the player to buy the bar and uses the
  // buyable colour, text 12 sends him to collect profit there and uses the bought one. The
  // informer, bartender and chemist icons take no colour.
  std::string buy, owned, client;
  if (LevelManager* lm = LevelManager::Instance()) {
    buy = lm->buyableItemsColorCode;
    owned = lm->baughtedItemsColorCode;
    client = lm->clientsItemsColorCode;
  }
  switch (i) {
    case 0: return "Supplier is waiting! Look for the  " + Icon(r.supplier, buy) + "  sign on the map";
    case 1: return "Go to your apartment " + Icon(r.house, owned) + " to accept orders from clients";
    case 2: return "Client is waiting! Look for the  " + Icon(r.client, client) + "  sign on the map";
    case 3: return "Go to gas shop  <sprite=\"Map Atlas 2\" name=\"Map Atlas 2_1\">  on map and buy a backpack";
    case 4:
      return "Place orders from dark web in your apartment " + Icon(r.house, owned) +
             " and collect drugs from suppliers " + Icon(r.supplier, buy);
    case 5: return "Go to your apartment " + Icon(r.house, owned) + " to manage your orders and suppliers";
    case 6: return "Accept orders from dark web, and deliver to clients " + Icon(r.client, client);
    case 7: return "Clients are waiting at " + Icon(r.client, client) + " , go and deliver orders";
    case 8: return "Accept the client orders and deliver drugs";
    case 9: return "You can try to bribe the cops, otherwise they will snatch your drugs and throw you in jail";
    case 10:
      return "Cops keep patrolling across the streets, don't do any bad activity in front of them, otherwise they will "
             "investigate you";
    case 11: return "We are sorry, its our duty to keep this city crime free. Stay safe!";
    case 12: return "Go to your bar " + Icon(r.bar, owned) + " and collect profit";
    case 13:
      return "Go to your apartment " + Icon(r.house, owned) + " and stick secret documents on your board";
    case 14:
      return "Follow " + Icon(r.informar) +
             " on map, and snatch documents from informer before he reaches police station";
    case 15: return "Now you can access the board and find out some exciting stuff";
    case 16: return "Now you can also order weapons from dark web along drugs";
    case 17:
      return "Go to your apartment " + Icon(r.house, owned) +
             ", check notice board and meet bartender to run this bar";
    case 18: return "Tap  " + Icon(r.bar, buy) + "  on map or go to store , property to buy the bar";
    case 19: return "Take the BarTender to your bar";
    case 20: return "Go and find the bartender. See " + Icon(r.bartender) + " on map";
    case 21: return "Tap  " + Icon(r.hideOut, buy) + "  on map or go to store , property to buy the HideOut";
    case 22: return "To make this hideout operational, buy laptop from store and access dark web";
    case 23: return "Tap  " + Icon(r.chemLab, buy) + "  on map or go to store , property to buy the Chemlab";
    case 24:
      return "You need to hire a chemist for operating this Chem Lab. Go to your apartment " +
             Icon(r.house, owned) + " and see notice board";
    case 25: return "Find Chemist on map " + Icon(r.chemist) + ", and hire him";
    case 26: return "Take the chemist to your chemlab";
    case 27: return "Tap on map and buy a bag from store";
    case 28: return "Place orders from dark web and collect drugs from suppliers " + Icon(r.supplier, buy);
    case 29: return "Go to your HideOut! Look for the  " + Icon(r.hideOut, owned) + "  sign on the map";
    case 30:
      return "Pay expenses of your HideOut! Look for the " + Icon(r.hideOut, owned) + " sign on the map";
    case 31: return "Go to the Carl Goagi area, Destroy camera's and kill guards";
    case 32: return "Steal Briefcase (Having drugs)";
    case 33: return "Kill the Carl Goagi (The gangster)";
    case 34: return "Get out from bike, Go inside and eliminate guards";
    case 35: return "Enter the Pistol Petie area, kill his guards";
    case 36: return "Stop the secret meeting";
    case 37: return "Release the kidnapped girl";
    case 38: return "Collect drug bags from car of Pistol Petie";
    case 39: return "Activate bomb and burn the production unit";
    case 40: return "Go to <sprite=\"Quest_Icon\" index=21> point and mark your signature sign";
    case 41: return "Go to the casino <sprite=\"Quest_Icon\" index=18> , and provide them drugs";
    case 42: return "Go to <sprite=\"Quest_Icon\" index=30> tonny's apartment and steal drugs";
    case 43: return " Hurry up! Open the door and steal drugs";
    case 44: return "Steal drugs and leave tonny's apartment";
    case 45: return "Reached the spot <sprite=\"Quest_Icon\" index=20> before the meeting of DEA service agent";
    case 46: return "Kill and snatch breifcase from DEA service agent";
    case 47: return "Go to your Chemlab " + Icon(r.chemLab, owned) + " and collect Blue ice";
    case 48: return "Use gun to shoot the camera\u2019s and eliminate guards";
    case 49: return "Access DarkWeb from your tablet using button below";
    // Doubles as the end mark for FillData, so the cases must run without a gap: a missing number
    // in the middle would cut off all the texts after it.
    default: return kEnd;
  }
}

void InstructionManager::FillData() {
  // Drops the old map and starts an empty one, so a second call rebuilds the texts with the icons
  // and colours of that moment. References handed out earlier by GetInstructionByIndex into the
  // old map are then no longer valid.
  _instructions.emplace();
  // With maxDataInlist at 100 the loop stores 0 to 49 and stops at 50, where the end mark comes
  // back. A limit below 50 would leave the later texts out.
  for (int i = 0; i < maxDataInlist; ++i) {
    std::string text = GetInstruction(i);
    if (text == kEnd) break;
    (*_instructions)[i] = std::move(text);
  }
}

const std::string& InstructionManager::GetInstructionByIndex(int index) {
  if (!_instructions) FillData();
  // Looked up with find, so an unknown index adds no entry to the map. Index 50, or kNoIndex,
  // gives "Have Fun!".
  auto it = _instructions->find(index);
  return it == _instructions->end() ? noText_ : it->second;
}

bool InstructionManager::NoticeBarShowing() {
  MobileManager* phone = MobileManager::Instance();
  return phone && phone->isMobileNotificationisShowing;
}

// Lets the request through with its priority unchanged when the informer mission is not running or
// its list is empty. While it runs, a listed index gets priority 0 and any other is refused.
bool InstructionManager::CheckForMissionInstruction(int index, int& priority) const {
  MissionManager* missions = MissionManager::Instance();
  if (!missions || !missions->isInformarMissionRunning || mission_1_Instructions.empty()) return true;
  if (std::find(mission_1_Instructions.begin(), mission_1_Instructions.end(), index) == mission_1_Instructions.end())
    return false;
  priority = 0;
  return true;
}

void InstructionManager::ShowInstruction(int index, int Periority, bool canHide) {
  MissionManager* missions = MissionManager::Instance();
  GangstersManager* gangsters = GangstersManager::Instance();
  QuestsManager* quests = QuestsManager::Instance();
  // A manager that does not exist raises no objection; each one that does can refuse the request
  // alone.
  if ((missions && !missions->canShowInstruction(index)) || (gangsters && !gangsters->canShowInstruction(index)) ||
      (quests && !quests->canShowInstruction(index)))
    return;
  // May lower Periority to 0 through the reference, so it has to come before the phone compares
  // priorities. A refused request returns here and leaves the phone's notice alone.
  if (!CheckForMissionInstruction(index, Periority)) return;
  if (MobileManager* phone = MobileManager::Instance()) phone->NotificationPeriorityCheck(Periority);
  StartRoutine(callShowInstruction(index, Periority, canHide));
}

platform::Routine InstructionManager::callShowInstruction(int index, int priority, bool canHide) {
  (void)priority;
  if (index == lastInstructionIndex) co_return;
  // Also starts the waitForAutoShow timer. When the routine ends early below, that timer is what
  // later brings the panel back with the new text.
  HideInstctionPanel();
  co_await platform::Seconds{kSwapSeconds};
  SetLabel(GetInstructionByIndex(index));
  // The quiet path: the label has changed but the panel stays out, and lastInstructionIndex keeps
  // its old value, so asking for this index again is not taken for a repeat.
  if (canHide || NoticeBarShowing()) co_return;
  lastInstructionIndex = index;
  ShowInstctionPanel();
}

void InstructionManager::ShowInstruction_(int index, bool canHide) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm || !lm->isPlayerAlive) return;
  // Here canHide drops the whole request, text included, when a notice is up or the phone may not
  // show. Without canHide the panel comes in over a notice too.
  if (canHide && (NoticeBarShowing() || !lm->canShowMobile())) return;
  SetLabel(GetInstructionByIndex(index));
  ShowInstctionPanel();
}

void InstructionManager::SetLabel(const std::string& text) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* panel = refs ? refs->instructionPanel.get() : nullptr;
  // The label must be the panel's first child; a missing panel, child or text component leaves the
  // text as it was.
  platform::Transform* label = panel ? panel->transform().ChildOrNull(0) : nullptr;
  if (auto* t = label ? label->object().GetComponent<platform::Text>() : nullptr) t->SetText(text);
}

void InstructionManager::Slide(bool in) {
  ReferanceManager* refs = ReferanceManager::Instance();
  platform::Object* panel = refs ? refs->instructionPanel.get() : nullptr;
  if (!panel) return;
  // Activated only on the way in. On the way out the panel stays active and merely moves to its
  // hide position, so the tween can play to its end.
  if (in) panel->SetActive(true);
  platform::Vector3 to = in ? refs->showPosition_instructionPanel : refs->hidePosition_instructionPanel;
  // A panel on a canvas slides by its anchored position; a plain object by its local position.
  if (auto* rect = panel->GetComponent<platform::RectTransform>())
    platform::tween::AnchorPos(*rect, {to.x, to.y}, kSlideSeconds);
  else
    platform::tween::LocalMove(panel->transform(), to, kSlideSeconds);
}

void InstructionManager::ShowInstctionPanel() {
  isInstctionisShowing = true;
  Slide(true);
  // Cancels the pending re-show, which would otherwise slide in a panel that is already there.
  if (_instructionsCoroutine) StopRoutine(_instructionsCoroutine);
  _instructionsCoroutine = {};
}

void InstructionManager::HideInstctionPanel() {
  isInstctionisShowing = false;
  Slide(false);
  // Each hide restarts the count: hidden at 0 s and again at 20 s, the panel returns at 50 s with
  // the default wait of 30.
  if (_instructionsCoroutine) StopRoutine(_instructionsCoroutine);
  _instructionsCoroutine = StartRoutine(ShowAfterDely(waitForAutoShow));
}

platform::Routine InstructionManager::ShowAfterDely(float wait) {
  // After the wait it asks every tenth of a second whether the notice bar is gone, so the panel
  // does not slide in while a notice is up.
  co_await platform::Seconds{wait};
  while (NoticeBarShowing()) co_await platform::Seconds{kNoticePoll};
  // This is the pending re-show: it must not stop itself on the way in.
  _instructionsCoroutine = {};
  ShowInstctionPanel();
}

void InstructionManager::ShowInstructionAfterDely(float wait) {
  if (_instructionsCoroutine) StopRoutine(_instructionsCoroutine);
  _instructionsCoroutine = {};
  // With the panel already showing, nothing is scheduled; the old timer has been cancelled either
  // way.
  if (!isInstctionisShowing) _instructionsCoroutine = StartRoutine(ShowAfterDely(wait));
}

void InstructionManager::ShowAndHideInstructionPanel() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonClickSound();
  AnalyticsEventManager* analytics = AnalyticsEventManager::Instance();
  // A press while a notice is up counts as minimise even if the panel is already out: it stays out
  // and its re-show timer starts again.
  if (isInstctionisShowing || NoticeBarShowing()) {
    if (analytics) analytics->SendEvent(kTaskMinimisedEvent);
    HideInstctionPanel();
  } else {
    if (analytics) analytics->SendEvent(kTaskMaximisedEvent);
    ShowInstctionPanel();
  }
}
