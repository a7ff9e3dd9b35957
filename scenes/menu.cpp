// Scene 0: the menu with the saved games.
#include "scenes/scenes.h"
#include "scenes/ui_builder.h"
#include "services/AdManager.h"
#include "services/NotificationReciveChecking.h"
#include "shell/DontDestroyObjects.h"
#include "shell/FileManager.h"
#include "shell/HomeScreen.h"
#include "shell/effects/Blink.h"
#include "shell/effects/FadeOutFadeInEffect.h"

namespace scenes {

namespace {

// A row of the list: background, picture (first row only), name, summary, date, time.
platform::Object& SlotRow(platform::Engine& e, const std::string& name, platform::Object& parent, bool withPicture) {
  // The optional picture shifts the labels among the row's children: Name is child 2 with it and
  // child 1 without it. Code that serves both kinds of row should find the labels by name, not by
  // position.
  platform::Object& row = e.CreateObject(name, &parent.transform());
  build::Place(row, 0, 0, 1600, 90);
  row.AddComponent<platform::Image>().color = platform::Color(0.2f, 0.2f, 0.25f, 1);
  row.AddComponent<platform::Button>();
  platform::Object& bg = build::Picture(e, "Background", row, "slot_bg");
  build::Place(bg, 0, 0, 1600, 90);
  if (withPicture) build::Place(build::Picture(e, "Picture", row, "game_icon"), -740, 0, 80, 80);
  build::Place(build::Label(e, "Name", row, ""), -450, 20, 400, 40);
  build::Place(build::Label(e, "Summary", row, ""), 150, 20, 900, 40);
  build::Place(build::Label(e, "Date", row, ""), -450, -22, 400, 36);
  build::Place(build::Label(e, "Time", row, ""), 150, -22, 400, 36);
  return row;
}

}  // namespace

// The managers are made first because the buttons' handlers capture them; the panels follow, and
// the finished widgets are handed to the FileManager at the end. The handlers run on a click,
// after that wiring is done.
void BuildMenu(platform::Engine& e) {
  using build::Button;
  using build::Label;
  e.CreateObject("Persistent").AddComponent<DontDestroyObjects>();
  // The first scene brings the one ad manager of the process.
  e.CreateObject("AdManager").AddComponent<AdManager>();
  platform::Object& managers = e.CreateObject("MenuManagers");
  HomeScreen& home = managers.AddComponent<HomeScreen>();
  FileManager& files = managers.AddComponent<FileManager>();
  managers.AddComponent<NotificationReciveChecking>();
  managers.AddComponent<Blink>();  // flashes the warning of a refused game name
  // Each manager holds the other, so both must exist before either link is set. They sit on one
  // object of this scene, as the handlers below rely on when they capture them by reference.
  home.fileManager = &files;
  files.homeScreen = &home;

  platform::Object& canvas = build::Canvas(e, "MenuCanvas");
  platform::Object& menu = build::Group(e, "Menu", canvas);
  Label(e, "Title", menu, "<size=120%><b>CITY</b></size>");
  platform::Object& more = Button(e, "MoreGamesButton", menu, "More Games", [&home] { home.OnMoreGamesBtnClick(); },
                                  "HomeScreen.OnMoreGamesBtnClick");
  platform::Object& list = Button(e, "SavedGamesButton", menu, "Saved Games", [&files] { files.OpenFilesPanel(); },
                                  "FileManager.OpenFilesPanel");
  platform::Object& play = Button(e, "PlayButton", menu, "Play");
  build::Column(menu, 300, 110);
  // The order gives the indexes: 0 More Games, 1 Saved Games, 2 Play.
  home.objectToDisable = {&more, &list, &play};
  // The faded start of a load (HomeScreen::LoadLevel) fades these and the bar, a twentieth a frame.
  for (platform::Object* o : {&more, &list, &play}) o->AddComponent<FadeOutFadeInEffect>().IncreseSpeed = 0.05f;
  // Both start hidden, so Play is the only button the menu offers until other code shows them.
  more.SetActive(false);
  list.SetActive(false);

  platform::Object& barObject = e.CreateObject("LoadingBar", &canvas.transform());
  build::Place(barObject, 0, -400, 1200, 40);
  auto& bar = barObject.AddComponent<platform::Image>();
  // The bar is for display only and must not catch taps meant for the controls around it.
  bar.raycastTarget = false;
  home.loadingBar = &bar;
  barObject.AddComponent<FadeOutFadeInEffect>().IncreseSpeed = 0.05f;
  platform::Object& loadingText = Label(e, "LoadingText", barObject, "Loading...");
  build::Place(loadingText, 0, 60, 600, 50);
  loadingText.SetActive(false);

  platform::Object& morePanel = build::Panel(e, "MoreGamesPanel", canvas, false);
  Label(e, "Text", morePanel, "More games are coming soon.");
  // The handler may hold the panel by reference because the button is the panel's own child.
  Button(e, "CloseButton", morePanel, "Close", [&morePanel] { morePanel.SetActive(false); }, "MoreGamesPanel.Close");
  build::Column(morePanel);
  home.moreGamesPanel = &morePanel;

  platform::Object& permission = build::Panel(e, "PermissionPanel", canvas, false);
  Label(e, "Question", permission, "You have more than one saved game. Do you want to choose which one to play?");
  // Neither answer hides the panel in its handler here, unlike Close above; both only call the
  // FileManager, which is given the panel below.
  Button(e, "YesButton", permission, "Yes", [&files] { files.PermissionYesButtonClick(); },
         "FileManager.PermissionYesButtonClick");
  Button(e, "NoButton", permission, "No", [&files] { files.PermissionNoButtonClick(); },
         "FileManager.PermissionNoButtonClick");
  build::Column(permission);
  files.PermissionPanel = &permission;

  platform::Object& listPanel = build::Panel(e, "SavedFileParent", canvas, false);
  build::Place(Label(e, "Title", listPanel, "Saved Games"), 0, 480, 1600, 70);
  platform::Object& first = SlotRow(e, "FirstSlot", listPanel, true);
  // The first row stands outside the grid. Centred at 380 and 90 high, it covers 335 to 425,
  // between the title, which starts at 445, and the grid's area, which ends at 300.
  build::Place(first, 0, 380, 1600, 90);
  platform::Object& slots = e.CreateObject("SaveFileSlotParent", &listPanel.transform());
  build::Place(slots, 0, 0, 1600, 600);
  // One column of rows, each cell the size SlotRow gives a row. With the gaps, six rows take 6 *
  // 90 + 5 * 10 = 590 of the 600 units set above; a seventh would need 690.
  auto& grid = slots.AddComponent<platform::GridLayout>();
  grid.cellSize = {1600, 90};
  grid.spacing = {0, 10};
  grid.columns = 1;
  platform::Object& load = Button(e, "LoadButton", listPanel, "Load", [&files] { files.LoadTheLevel(); },
                                  "FileManager.LoadTheLevel");
  platform::Object& del = Button(e, "DeleteButton", listPanel, "Delete", [&files] { files.DeletebtnClick(); },
                                 "FileManager.DeletebtnClick");
  platform::Object& create = Button(e, "NewGameButton", listPanel, "New Game", [&files] { files.OpenNamePanel(); },
                                    "FileManager.OpenNamePanel");
  platform::Object& back = Button(e, "BackButton", listPanel, "Back", [&files] { files.CloseFilesPanel(); },
                                  "FileManager.CloseFilesPanel");
  // Buttons 360 wide at steps of 400 leave gaps of 40 and span -780 to 780, inside the width of
  // the rows.
  build::Place(load, -600, -460, 360, 80);
  build::Place(del, -200, -460, 360, 80);
  build::Place(create, 200, -460, 360, 80);
  build::Place(back, 600, -460, 360, 80);

  // This message, the name panel and the delete confirmation are children of the list panel, so
  // hiding the list hides whichever of them is open.
  platform::Object& limit = build::Panel(e, "MaxLimitMessage", listPanel, false);
  Label(e, "Text", limit, "");
  Button(e, "OkButton", limit, "Okay", [&limit] { limit.SetActive(false); }, "MaxLimitMessage.Close");
  build::Column(limit);

  platform::Object& namePanel = build::Panel(e, "EnterName", listPanel, false);
  Label(e, "Prompt", namePanel, "Name your new game:");
  platform::Object& field = e.CreateObject("NameField", &namePanel.transform());
  field.AddComponent<platform::RectTransform>().sizeDelta = {800, 80};
  field.AddComponent<platform::Image>();
  field.AddComponent<platform::InputField>();
  platform::Object& fieldText = Label(e, "TextOfFileName", field, "");
  // Slightly smaller than the field, which leaves a margin of 10 at the sides and 5 above and
  // below. The FileManager is handed this label, not the input field around it.
  build::Place(fieldText, 0, 0, 780, 70);
  // The builder only words the rule about names and does not check it. Create calls LoadOnCreat,
  // so keep this text in step with what that accepts.
  platform::Object& warning = Label(e, "Massage", namePanel,
                                    "<color=#FF4040>Choose another name of at least two letters.</color>");
  warning.SetActive(false);
  platform::Object& createBtn = Button(e, "CreateButton", namePanel, "Create", [&files] { files.LoadOnCreat(); },
                                       "FileManager.LoadOnCreat");
  // Cancel only hides the panel; it does not clear what was typed.
  Button(e, "CancelButton", namePanel, "Cancel", [&namePanel] { namePanel.SetActive(false); }, "EnterName.Close");
  build::Column(namePanel);

  platform::Object& confirm = build::Panel(e, "DeleteConfirmation", listPanel, false);
  platform::Object& box = build::Group(e, "Box", confirm);
  // The FileManager gets this label but not the confirmation panel, which lies two levels above
  // it, past Box. Keep that depth in mind before moving the label.
  platform::Object& deleteText = Label(e, "Message", box, "");
  build::Place(deleteText, 0, 100, 1600, 70);
  // Delete on the list calls DeletebtnClick, while ComfirmDelete is bound to this button alone; No
  // just closes the panel.
  platform::Object& yes = Button(e, "YesButton", confirm, "Yes", [&files] { files.ComfirmDelete(); },
                                 "FileManager.ComfirmDelete");
  platform::Object& no = Button(e, "NoButton", confirm, "No", [&confirm] { confirm.SetActive(false); },
                                "DeleteConfirmation.Close");
  build::Place(yes, -300, -100, 400, 80);
  build::Place(no, 300, -100, 400, 80);

  // The template hangs on the canvas and not in the grid, so it takes up no cell and is not hidden
  // or shown with the list.
  platform::Object& templ = SlotRow(e, "SlotTemplate", canvas, false);
  templ.SetActive(false);

  files.FirstSlot = &first;
  files.SaveFileSlotParent = &slots;
  files.slotTemplate = &templ;
  files.maxlimtGameMassage = &limit;
  files.SavedFileParent = &listPanel;
  files.TextOfFileName = &fieldText;
  files.DeleteBtn = &del;
  files.loadBtn = &load;
  files.EnterName = &namePanel;
  files.CreteBtn = &createBtn;
  files.backBtn = &back;
  files.Massage = &warning;
  files.deleteGameMassage = &deleteText;
  files.iconsList = {"game_icon"};
  // The order matters and differs between the pairs: for the first row the selected background
  // comes before the plain one (0, 1), for the other rows after it (2, 3).
  files.slotbgs = {"slot_first_selected", "slot_first", "slot", "slot_selected"};
}

// Hands over the builder functions without building anything. A further scene needs its own id and
// a builder that takes the engine.
void RegisterScenes(platform::Engine& e) {
  e.RegisterScene(kMenu, BuildMenu);
  e.RegisterScene(kCity, BuildCity);
}

}  // namespace scenes
