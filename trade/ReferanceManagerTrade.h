#pragma once
// ReferanceManager, drug-trade part: the drug and level tables, the city points of the trade and the trade screens.
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "trade/SellableDrug.h"

struct ActiveNonActiveClientsLimits {
  int newOrderClientsLimit = 0;
  int maxActiveClients = 0;
};

// A client area of the city: area i serves level i + 1; the positions of its points are where clients stand.
struct ClientAria {
  platform::Ref<platform::Object> aria;
  std::vector<platform::Ref<platform::Object>> ariaPoints;
};

// ---- inventory drop areas: the images that count as one place (indexed by StorageType) for a drop
struct DragableItemPace {
  std::vector<platform::Ref<platform::Image>> dragablePlaces;
};

// ---- where the reward rows fly in each screen situation (set per device class)
struct UiResourcePosition {
  platform::Vector2 moneyPosition, gemsPosition, rpPosition;
};
struct UiResourceLocations {
  UiResourcePosition spinMapScreenTopBar, mapScreenTopBar, darkWeb, Normal;
};

class ReferanceManagerTrade {
 public:
  using ObjRef = platform::Ref<platform::Object>;

  std::vector<DrugItem> drugItems;
  std::vector<std::string> DrugsDiscription;
  int maximumLevels = 9;
  int difficultyMultiplyer = 1;
  std::vector<int> maximumOrderGeneration, maximumItemTypeOrder, customerMaxOrderQuantity;
  std::vector<platform::Vector2> normalBagRange, basicWorthRange;
  std::vector<ActiveNonActiveClientsLimits> activeNonActiveClientsLimits;

  // ---- city points
  std::vector<ClientAria> clientGenrationArias;
  ObjRef ClientAriasParent;
  // Where clients and supplier agents walk off to; its children are the hide points.
  ObjRef clientsHidePointsParent;
  // One meeting point per supplier index.
  std::vector<ObjRef> supplierPoints;
  // Minimap atlas index of the supplier agents' icon.
  int mapIndex_supplier = 0;

  ObjRef playerLaptop;
  ObjRef playerDrawer;
  ObjRef playerDrawerViewCamera, playerDrawerVirtualCamera;
  ObjRef bagScrollerInInventory;

  // ---- the tablet frame: child 0 the tablet-only art, child 1 the holder of the dark-web screen (an image shown
  // only in tablet view; children 0 the black backdrop, 1 the screen, 2 and 3 tablet-only parts)
  ObjRef iPadPanel;
  platform::Vector3 darkwebScaleInIpadView{1, 1, 1}, darkwebScaleNormal{1, 1, 1};
  platform::Vector3 blackOverlayIpadView{1, 1, 1}, blackOverlayNormalView{1, 1, 1};
  float ipadViewVerticaleShowPosition = 0;
  float ipadViewVerticaleHidePosition = 0;

  // ---- the dark-web screen: the sign-in page and the home page
  ObjRef darkWebPanel;
  ObjRef darkWebSignInPanel, darkWebSignInButton, darkWebSignInPressedButton, darkWebHomePanel;
  // The contact list: child 0 the suppliers header, one child tagged "ClientNameUI" (the clients header), the rest
  // rows of the template (a button; children 0 name, 1 avatar, 2 status icon).
  ObjRef darkWebClientsContent, darkWebContactRowTemplate;
  // The two right-hand pages. Their parent's child 2 holds the stock summary: its child 0, then that one's child 0,
  // whose children are the slots (an image with a grams label as first child).
  ObjRef darkWebOrderPanel, darkWebChatPanel;
  // The order page: children 0 picture, 1 name, 2 description, 3 the rows, 5 the buy button (editable pages
  // only), 6 the total group, 7 the message line, 8 the order-accepted label. An order row is a button with the
  // children 0 icon, 1 grams, 2 price, 3 plus, 4 minus, 5 drug name.
  ObjRef darkWebSupplierTotalPriceInOrderPanel, darkWebOrderItemParentPanel, darkWebOrderRowTemplate;
  // The chat page: children 0 and 2 the text bar area, 3 the header (child 1 the gold mark), 4 the reply buttons,
  // 5 the status line. A chat row: 0 name, 1 the client's bubble and 2 the player's (a label first), 3 "You",
  // 4 the add-to-cart button, 5 the cart label.
  ObjRef darkWebChatPerent, darkWebChatRowTemplate;
  ObjRef darkWebGotItButtonInChatPanel, darkWebNopeButtonInChatPanel, darkWebActionButtonsParentInChatPanel;
  ObjRef darkWebTapTextEditBarTextInChatPanel;

  // ---- dark-web pictures: contact rows 0 unselected and 1 selected, gold clients, one status icon per order
  // status, and the dialog buttons of the order page
  std::vector<platform::Sprite> chatBoxSelectedAndUnSelected;
  platform::Sprite chatBoxForGoldClient;
  std::vector<platform::Sprite> darkWebOrderSprite;
  platform::Sprite nonTextButton, getCreditsButton, upgradeBagButton, goToStoreButton, laterButton;
  // Up to this level an order must serve the waiting client orders.
  int showFreeTipsUntillLevel = 2;

  // ---- client figures: map atlas icons (0 normal, 1 gold) and the blood effect of a hit
  std::vector<int> clientsIconOnMap;
  ObjRef bloodParticle;

  // ---- inventory and boxes. The panel's first child holds child 8, the action button (an image with a click and a
  // label), and child 9, the back button. Titles are the first child of inventoryTitleInInventory, deliveryBox and
  // supplierDeliveryBox; the bag fill text is child 3 of bagScrollerInInventory. A pocket is an image with a
  // DragableItem: child 0 the one-drug view (a text first), child 2 the several-drugs view (an image per line, a
  // text first). A drug row: 0 icon, 1 name, 2 grams, and a DragableItem.
  ObjRef inventoryPanel, inventoryTitleInInventory, storageScrollerInInventory, storageItemsParentInInventory,
      bagBaughtedInInventory, bagNonBaughtedInInventory, bagItemsParentInInventory, pocket_1_ItemsParentInInventory,
      pocket_2_ItemsParentInInventory, deliveryBox, deliveryBoxItemParent, supplierDeliveryBox,
      supplierDeliveryBoxItemParent, movableItemTemplate;
  ObjRef inventoryBagLine, deliveryBagLine, dropHereTextInDeliveryBox;
  // 0 the empty pocket, 1 the filled one.
  std::vector<platform::Sprite> pocketsEmpltyAndFilledSprite;
  platform::Sprite doneButtonForSupplierPickupPanel, declineButtonForClientDeliverPanel,
      deliverButtonForClientDeliverPanel;

  // ---- drag and drop and the quantity selector. The selector's first child's first child's first child holds: 1 the
  // selection row (0 icon, 1 plus, 2 grams text, 3 minus), 2 the okay button, 3 the warning text.
  ObjRef itemTodrag, inventoryParentCanvas, QuantitySelectionPanel;
  std::vector<DragableItemPace> dragedItemPlacePositions;

  // ---- the order-complete screen: a background image; its first child holds 0 the title (child 0 the declined
  // mark), 1 the cash text (child 0 the cash icon), 2 an element kept at scale 0, 3 the RP text. Only the named
  // coordinate of each position is used.
  ObjRef levelClearPanel;
  platform::Sprite respectImage, RewardImage;
  platform::Vector3 textInitialPosition, textFinalPosition, rPTextInitialPosition, rPTextFinalPosition,
      respectTextInitialPosition, respectTextFinalPosition, respectTextExitPosition;

  // ---- the reward panel of the reward grant (the panel itself is rewardAnimationPanel): a background image; its
  // first child holds 0 the title and 1 the grid-laid rows (0 cash, 1 gems, 2 RP). Kept beside the order-complete
  // screen, with which it shares its pictures and its one-at-a-time rule.
  platform::Sprite missionImage, QuestStartImage, QuestCompleteImage;
  platform::Vector3 rewardAnimationTextStartPosition, rewardAnimationTextStopPosition,
      rewardAnimationRewardStopPosition, rewardAnimationRewardExitPosition, spinRewardAnimationTextStartPosition,
      spinRewardAnimationTextStopPosition, rpTopBarPos, cashTopBarPos, gemsTopBarPos;
  // Where granted drugs fly: into the bag and into the storage drawer, and, as screen points, into bag and pockets.
  platform::Vector3 drugRewardAnimationInBagPosition, drugRewardAnimationInStoragePosition;
  platform::Vector2 drugMoveToBagPosition, drugMoveToPocket1Position, drugMoveToPocket2Position;
  UiResourceLocations locations;

  // ---- level-up: the new-drug panel (its first child holds 1 icon, 2 name, 3 description, 4 buying box, 5 selling
  // box, each box with its label first, 6 the next button) and the city gates (each open form: child 0 east, 1 west)
  ObjRef newDrugunlockPanel;
  platform::Vector3 drugUnlockTextShowPosition, drugUnlockTextHidePosition, drugUnlockDrugShowNamePosition,
      drugUnlockDrugHideNamePosition, drugUnlockBuyingPriceShowPosition, drugUnlockBuyingPriceHidePosition,
      drugUnlockSellingPriceShowNamePosition, drugUnlockSellingPriceHideNamePosition;
  std::vector<ObjRef> doorLockedThings, doorUnlockedThings;

  // ---- properties, and the bar and chem lab with their staff
  std::vector<ObjRef> propertiesToBuy;
  ObjRef barPeopleParent, barTenderFollowing, barTenderPlayerDetection, playerDetectionAtBar;
  ObjRef chemistFollowing, ChemistPlayerDetectionAtChemlab, chemistAtChemlab;
};
