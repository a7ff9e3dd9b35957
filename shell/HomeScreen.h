#pragma once
// The menu scene: decides at start whether to create, continue or list games, and loads the city.
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace platform {
class Image;
}
class FileManager;

class HomeScreen : public platform::Component {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  // Elements 0 and 1 show together with element 2, the play button; all are hidden while loading.
  std::vector<ObjRef> objectToDisable;
  platform::Ref<platform::Image> loadingBar;  // child 0 shows while loading
  ObjRef moreGamesPanel;
  bool isFileExits = false;
  platform::Ref<FileManager> fileManager;
  std::string rateUsAddress;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFirstRun() override;

  void CheckNotification(const std::string& data);
  void LoadButtonClick(const std::string& _name, int _index);
  platform::Routine LoadNextLevel(int levelToLoad);
  platform::Routine LoadLevel(int levelToLoad);
  void CheckForAutoLoad();
  void ObjectsHandle(bool _flag);
  void CheckForContinue();
  void OnPlayBtnClick();
  void OnContinueButtonClick();
  void OnMoreGamesBtnClick();
  void OpenGameLink(const std::string& _link);
  void OnRateUsBtnClick();

  platform::Object* PlayButton() const;

  PLATFORM_METHODS(HomeScreen, Component, {"CheckForAutoLoad", &HomeScreen::CheckForAutoLoad})

 private:
  // Loads the scene with the bar following its progress; the bar is shown already.
  platform::Routine Load(int levelToLoad);
  void ShowLoadingBar();
};
