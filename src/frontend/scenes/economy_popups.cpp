/*
 * Builds the economy popups under a PopupManager and the round buttons that open three of them.
 * AddTo sends each full popup through MakePopup, which adds the controller component, the panel,
 * the title and the close button and then lets a filler add the rest; the task notice is put
 * together on its own. The fillers store the pictures, texts and buttons they make in the
 * controllers' fields, and those links are how the controllers reach their parts. Click actions
 * hold handles rather than pointers, so a click that outlives its component does nothing.
 * MakeButtons needs no stack when it runs, because its buttons look up the current PopupManager at
 * the moment of the click.
 */
#include "frontend/scenes/economy_popups.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/daily_gift_handler.h"
#include "frontend/daily_gift_items.h"
#include "frontend/iap_controller.h"
#include "frontend/install_app_controller.h"
#include "frontend/popup_controller_get_coin.h"
#include "frontend/popup_daily_gift_controller.h"
#include "frontend/popup_manager.h"
#include "frontend/scenes/scene_parts.h"
#include "frontend/shop_controller.h"
#include "frontend/ui_button.h"
#include "frontend/ui_toggle.h"
#include "platform/engine/render.h"
#include "platform/services/localization.h"

namespace economy_popups {
namespace {

using nw::GameObject;
using nw::Vec3;

constexpr nw::Color kBrown{0.55f, 0.16f, 0.05f, 1};
constexpr nw::Color kInk{0.3f, 0.15f, 0.1f, 1};
// Popups share this one sorting layer, so what covers what inside them is decided by the order
// numbers alone. The defaults run panel 0, sprites 1, buttons 2, texts 3; anything laid over those
// passes its own higher order.
constexpr const char* kLayer = "Popup";

// The translation is read once, while the popup is being built. Texts made from it keep that
// language until something sets them again, so the language has to be chosen before AddTo or
// MakeButtons runs.
std::string Term(const char* key) {
  return nw::Localization::GetTermTranslation(key);
}

nw::TextRenderer* Text(GameObject* parent, const char* name, const std::string& text, float size, Vec3 at,
                       nw::Color color = kInk, bool bold = false, int order = 3) {
  return scene_parts::MakeText(parent, name, text, size, at, color, bold, kLayer, order);
}

nw::SpriteRenderer* Sprite(GameObject* parent, const char* name, const char* sprite, nw::Vec2 size, Vec3 at,
                           int order = 1) {
  return scene_parts::MakeSprite(parent, name, sprite, size, at, kLayer, order);
}

// A button of a popup whose action runs on the popup's component, if it still lives.
template <class P, class F>
UiButton* Button(GameObject* parent, const char* name, const std::string& label, Vec3 at, nw::Vec2 size,
                 P* popup, F action, const char* sprite = "button", int order = 2) {
  // A handle, because a raw pointer in the lambda would dangle once the component is destroyed. P
  // need not be the popup itself: the shop's Buy button passes its row's ShopItem, so the action
  // runs on that row.
  nw::Handle<P> h(popup);
  return scene_parts::MakeButton(
      parent, name, label, at, size,
      [h, action] {
        if (P* p = h.Get()) action(*p);
      },
      kLayer, order, sprite);
}

// A title's line height: 40, smaller when a long title would reach the close button. Bold
// letters are about 0.55 of the line height wide; the title keeps 60 units from each side.
float TitleSize(const std::string& title, float panelWidth) {
  size_t letters = 0;
  // Counts characters, not bytes: in UTF-8 the continuation bytes have the form 10xxxxxx and are
  // skipped. An accented letter stored as C3 A9 adds one, since A9 & C0 is 80.
  for (unsigned char c : title) letters += (c & 0xC0) != 0x80;
  const float room = panelWidth - 120;
  // On a 400 wide panel the room is 280. A title of 12 letters would allow 42.4 and is capped at
  // 40; one of 16 letters gives 280 / 8.8, about 31.8. An empty title returns 40 before the
  // division.
  return letters == 0 ? 40.f : std::min(40.f, room / (0.55f * float(letters)));
}

// Makes the frame that the full popups share. The object is the return value and the new component
// comes back through the popup reference, whose type also tells the compiler which P to add. The
// component must exist before the close button is made, because the button's handle is taken from
// it.
template <class P>
GameObject* Panel(PopupManager* stack, const char* name, const std::string& title, nw::Vec2 size, P*& popup) {
  GameObject* obj = GameObject::Create(name, stack->gameObject());
  popup = obj->template AddComponent<P>();
  Sprite(obj, "Panel", "popup_panel", size, {0, 0, 0}, 0);
  // In the middle of the panel picture's title band (53 of its 560 units from the top).
  Text(obj, "Title", title, TitleSize(title, size.x), {0, size.y / 2 - size.y * 53.f / 560.f, 0}, kBrown,
       true, 2);
  // Placed from the panel's top right corner, so it follows the panel's size: on a 400 by 560
  // panel its centre is (170, 260).
  Button(
      obj, "Close", "", {size.x / 2 - 30, size.y / 2 - 20, 0}, {64, 64}, popup, [](P& p) { p.Close(); },
      "button_close", 3);
  return obj;
}

// A popup under the stack: its panel with the title and the close button, the rest filled in by
// `fill`, inactive until shown.
template <class P>
P* MakePopup(PopupManager* stack, const char* name, const char* titleKey, nw::Vec2 size,
             void (*fill)(GameObject*, P*)) {
  // P is deduced from the filler's second parameter, which is why AddTo names no controller type.
  // Panel sets this pointer, so it is valid by the time the filler receives it.
  P* popup = nullptr;
  GameObject* obj = Panel(stack, name, Term(titleKey), size, popup);
  fill(obj, popup);
  // Switched off on the root, after everything is in place. Parts that a filler switched off
  // itself, such as the rating row, keep their own flag and stay hidden when the popup is shown.
  obj->SetActive(false);
  return popup;
}

// ---- shop ----

void FillShop(GameObject* obj, PopupControllerShop* popup) {
  GameObject* listObj = GameObject::Create("Items", obj);
  auto* list = listObj->AddComponent<ShopController>();
  struct Row {
    const char* name;
    const char* sprite;
    Booster::BoosterType type;
    Booster::BoosterPrice price;
  };
  // Each entry ties a booster to its price through two separate enums. Nothing checks that the two
  // belong together, so a new row must name the matching pair.
  const Row rows[] = {
      {"Breaker", "shop_breaker", Booster::BoosterType::BREAKER, Booster::BoosterPrice::BREAKER},
      {"ColumnBreaker", "shop_column_breaker", Booster::BoosterType::COLUMN_BREAKER,
       Booster::BoosterPrice::COLUMN_BREAKER},
      {"RowBreaker", "shop_row_breaker", Booster::BoosterType::ROW_BREAKER,
       Booster::BoosterPrice::ROW_BREAKER}};
  // Rows are 100 high and 115 apart, which leaves a gap of 15: their centres fall at 140, 25 and
  // -90. The last one ends at -140, above the two buttons at the bottom, whose top edge is at
  // -178. A fourth row would run into them.
  float y = 140;
  for (const Row& r : rows) {
    nw::SpriteRenderer* bg = Sprite(listObj, r.name, "shop_row", {340, 100}, {0, y, 0});
    GameObject* rowObj = bg->gameObject();
    auto* item = rowObj->AddComponent<ShopItem>();
    item->shopController = list;
    item->type = r.type;
    // Despite its name this field takes the price; the kind of booster is in type, set just
    // before.
    item->boosterType = r.price;
    Sprite(rowObj, "Icon", r.sprite, {72, 72}, {-120, 0, 0}, 2);
    // Sits over the lower right corner of the icon, hence order 4 against the icon's 2. The "0" is
    // a placeholder, as is the empty price below.
    item->numberTxt = Text(rowObj, "Count", "0", 24, {-92, -28, 0}, kBrown, true, 4);
    Sprite(rowObj, "CoinIcon", "coin_icon", {30, 30}, {-30, 0, 0}, 2);
    item->priceText = Text(rowObj, "Price", "", 30, {10, 0, 0}, kBrown, true);
    Button(
        rowObj, "Buy", Term("buy"), {105, 0, 0}, {110, 56}, item, [](ShopItem& i) { i.BuyButtonClick(); },
        "button", 3);
    // The list gets the rows in the order they appear on screen, top to bottom.
    list->ListItem.push_back(item);
    y -= 115;
  }
  popup->shopController = list;
  popup->getCoins = Button(obj, "GetCoins", Term("free_coins"), {-95, -210, 0}, {170, 64}, popup,
                           [](PopupControllerShop& p) { p.GetFreeCoin(); })
                        ->gameObject();
  Button(obj, "BuyCoins", Term("buy_coins"), {95, -210, 0}, {170, 64}, popup,
         [](PopupControllerShop& p) { p.BuyCoins(); });
}

// Lays two alternative states over each other. Both messages share one spot, and Back, from -80 to
// 80, overlaps GetFree and BuyCoin, so the popup is readable only with one message and either the
// button pair or Back visible. Nothing is switched off here; the controller receives the links for
// choosing.
void FillNotEnough(GameObject* obj, PopupNotEnoughCoinController* popup) {
  Sprite(obj, "CoinIcon", "coin_icon", {90, 90}, {0, 60, 0}, 2);
  popup->msgGetFree = Text(obj, "MsgGetFree", Term("not_enough_get_free"), 24, {0, -10, 0})->gameObject();
  popup->msgNotGetFree = Text(obj, "MsgNotGetFree", Term("not_enough_buy"), 24, {0, -10, 0})->gameObject();
  // An empty parent for the two buttons, so that a single SetActive on it shows or hides the pair.
  GameObject* full = GameObject::Create("FullButtons", obj);
  Button(full, "GetFree", Term("free_coins"), {-90, -100, 0}, {160, 64}, popup,
         [](PopupNotEnoughCoinController& p) { p.HandleGetFreeBtn(); });
  Button(full, "BuyCoin", Term("buy_coins"), {90, -100, 0}, {160, 64}, popup,
         [](PopupNotEnoughCoinController& p) { p.HandleBuyCoinBtn(); });
  popup->fullButtons = full;
  popup->backBtn =
      Button(obj, "Back", Term("back"), {0, -100, 0}, {160, 64}, popup, [](PopupNotEnoughCoinController& p) {
        p.Close();
      })->gameObject();
}

// The controller parameter is unnamed because nothing here uses it; it stays in the signature so
// that MakePopup can deduce the popup's type. The pack buttons are linked to the GetCoinHandler on
// "Packs" instead.
void FillBuyCoins(GameObject* obj, PopupBuyCoinsController*) {
  GameObject* packs = GameObject::Create("Packs", obj);
  auto* handler = packs->AddComponent<GetCoinHandler>();
  // Product id and coin amount travel together. The amount also becomes the button's object name
  // and the number in its label, so changing one changes what the scene shows and what the object
  // is called.
  const std::pair<const char*, int> kPacks[] = {{IAPController::GETCOIN25, IAPController::COIN25},
                                                {IAPController::GETCOIN135, IAPController::COIN135},
                                                {IAPController::GETCOIN275, IAPController::COIN275},
                                                {IAPController::GETCOIN575, IAPController::COIN575},
                                                {IAPController::GETCOIN1475, IAPController::COIN1475},
                                                {IAPController::GETCOIN3125, IAPController::COIN3125}};
  int i = 0;
  for (const auto& [id, coins] : kPacks) {
    const std::string name = std::to_string(coins);
    // Two columns, filled left to right and then downward: i % 2 gives x -85 or 85, and i / 2
    // gives y 130, -10 or -150. The fourth pack, i = 3, lands at (85, -10).
    Vec3 at{float(i % 2) * 170.f - 85.f, 130.f - float(i / 2) * 140.f, 0};
    UiButton* b =
        scene_parts::MakeButton(packs, name.c_str(), "", at, {150, 124}, nullptr, kLayer, 2, "coin_pack");
    auto* pack = b->gameObject()->AddComponent<ItemButtonController>();
    pack->button = b;
    pack->itemID = id;
    pack->coins = coins;
    nw::Handle<ItemButtonController> h(pack);
    // The action MakeButton left on the button is moved into the new lambda and runs first, so
    // wrapping does not lose it. The capture is evaluated before the assignment, which makes
    // moving out of the same field sound. The test on click matters because calling an empty
    // std::function throws.
    b->onClick = [h, click = std::move(b->onClick)] {
      if (click) click();
      if (ItemButtonController* p = h.Get()) p->Purchase();
    };
    pack->textItemName =
        Text(b->gameObject(), "Name", name + " " + Term("coins"), 22, {0, 38, 0}, kBrown, true, 4);
    pack->textItemPrice = Text(b->gameObject(), "Price", "-", 22, {0, -38, 0}, nw::Color::white(), true, 4);
    handler->itemButtonList.push_back(pack);
    ++i;
  }
}

// ---- free coins ----

// The rating row on top while it is offered; the install list right under it, or in its place.
class FreeCoinsLayout : public nw::Component {
 public:
  // Rows' edges in the popup: just under the title band, the offers 100 high.
  static constexpr float TOP = 196, ROW_HEIGHT = 120, GAP = 12, OFFER_HEIGHT = 100;
  // Has to be spelled out: declaring the copy constructor on the next line suppresses the implicit
  // default one.
  FreeCoinsLayout() = default;
  FreeCoinsLayout(const FreeCoinsLayout&) = default;
  void LateUpdate() override {
    GameObject* rate = rateRow.Get();
    GameObject* list = offers.Get();
    // Without the offers list nothing is moved, the rating row included.
    if (!list) return;
    // True when there is no rating row or it is switched off. Since this is read again at each
    // LateUpdate, the list moves up or down by itself when the row is toggled.
    const bool rated = !rate || !rate->activeSelf();
    // With the row hidden the offers start at 196 and the list's centre is 146. With the row shown
    // they start at 196 - 120 - 12 = 64 and the centre is 14, while the row itself is centred at
    // 136.
    const float firstTop = rated ? TOP : TOP - ROW_HEIGHT - GAP;
    list->SetLocalPosition({0, firstTop - OFFER_HEIGHT / 2, 0});
    if (rate) rate->SetLocalPosition({0, TOP - ROW_HEIGHT / 2, 0});
  }
  nw::Handle<GameObject> rateRow, offers;
};

// Builds the rating row, the offers list with its row template, and the layout component that
// shares the space between them. The empty texts are placeholders without content of their own.
void FillGetCoin(GameObject* obj, PopupControllerGetCoin* popup) {
  // The row: the sentence across its top, the star and the Rate button (label, coins) under it.
  GameObject* rateRow = GameObject::Create("RateRow", obj);
  rateRow->SetLocalPosition({0, FreeCoinsLayout::TOP - FreeCoinsLayout::ROW_HEIGHT / 2, 0});
  Sprite(rateRow, "Bg", "shop_row", {340, FreeCoinsLayout::ROW_HEIGHT}, {0, 0, 0});
  Sprite(rateRow, "Star", "rate_star", {56, 56}, {-120, -18, 0}, 2);
  UiButton* rate = Button(
      rateRow, "RateApp", "", {100, -18, 0}, {120, 56}, popup, [](PopupControllerGetCoin& p) { p.RateApp(); },
      "button", 3);
  Text(rate->gameObject(), "Label", Term("rate"), 20, {0, 12, 0}, kBrown, true, 4);
  Text(rate->gameObject(), "Coin", "", 20, {0, -12, 0}, kBrown, true, 4);
  Text(rateRow, "Sentence", "", 20, {0, 34, 0});
  // Hidden from the start, so FreeCoinsLayout gives its place to the offers until the row is
  // switched on.
  rateRow->SetActive(false);
  popup->rateApp = rate;

  GameObject* offers = GameObject::Create("Offers", obj);
  // The same place the layout computes while the rating row is hidden, 196 - 50 = 146, so the list
  // does not jump at the first LateUpdate.
  offers->SetLocalPosition({0, FreeCoinsLayout::TOP - FreeCoinsLayout::OFFER_HEIGHT / 2, 0});
  auto* list = offers->AddComponent<InstallAppController>();
  GameObject* templ = Sprite(offers, "ItemTemplate", "shop_row", {340, 100}, {0, 0, 0})->gameObject();
  auto* row = templ->AddComponent<InstallAppItem>();
  row->icon = Sprite(templ, "Icon", "app_icon", {72, 72}, {-125, 0, 0}, 2);
  // Drawn at the icon's spot and one order above it, so the spinner covers the icon's middle while
  // it is on.
  row->Loading = Sprite(templ, "Loading", "spinner", {40, 40}, {-125, 0, 0}, 3)->gameObject();
  row->appname = Text(templ, "AppName", "", 22, {-10, 22, 0}, kBrown, true);
  row->description = Text(templ, "Description", "", 16, {-10, -2, 0});
  row->coin = Text(templ, "Coin", "", 20, {-10, -28, 0}, kBrown, true);
  row->GetButton = Button(
      templ, "Get", Term("get"), {115, 0, 0}, {90, 56}, row, [](InstallAppItem& r) { r.InstallNow(); },
      "button", 3);
  // The template is a model for rows and not an offer, so it must not be visible itself.
  templ->SetActive(false);
  list->ItemTemplate = templ;
  list->ListParent = offers;
  // Five more than the row's height of 100, which keeps neighbouring rows apart.
  list->rowSpacing = 105;
  popup->installAppController = list;

  auto* layout = obj->AddComponent<FreeCoinsLayout>();
  layout->rateRow = rateRow;
  layout->offers = offers;
}

// ---- daily gift ----

void FillDailyGift(GameObject* obj, PopupDailyGiftController* popup) {
  GameObject* days = GameObject::Create("Days", obj);
  days->SetLocalPosition({0, 160, 0});
  std::vector<Ref<GiftItem>> gifts;
  // d counts from 0 while the object names count from 1, so d = 0 makes "Day1". The vector is
  // filled in day order and handed to the countdown below.
  for (int d = 0; d < DailyGiftHandler::DAILY_MAX; ++d) {
    const std::string name = "Day" + std::to_string(d + 1);
    // d - 2 centres a row of five: x runs from -164 to 164 in steps of 82, and with tiles 76 wide
    // the row takes 404 of the panel's 440. Another value of DAILY_MAX would need a new offset and
    // step.
    GameObject* dayObj =
        Sprite(days, name.c_str(), "gift_day", {76, 104}, {float(d - 2) * 82.f, 0, 0})->gameObject();
    auto* item = dayObj->AddComponent<GiftItem>();
    // The cast relies on GiftDay's values starting at 0 and following the days in order.
    item->day = static_cast<GiftItem::GiftDay>(d);
    // As large as the day's own tile and one order above it, so it replaces the tile's look when
    // on. The coin, texts and tick have orders 3 to 5 to stay visible over it.
    item->completeBg = Sprite(dayObj, "CompleteBg", "gift_day_today", {76, 104}, {0, 0, 0}, 2)->gameObject();
    item->dateText = Text(dayObj, "Date", "", 16, {0, 34, 0}, kBrown, true, 4);
    Sprite(dayObj, "CoinIcon", "coin_icon", {34, 34}, {0, 2, 0}, 3);
    item->coinText = Text(dayObj, "Coins", "", 20, {0, -32, 0}, kBrown, true, 4);
    item->completeTick = Sprite(dayObj, "CompleteTick", "check_tick", {36, 36}, {24, -8, 0}, 5)->gameObject();
    gifts.push_back(item);
  }
  GameObject* taskObj = GameObject::Create("Task", obj);
  taskObj->SetLocalPosition({0, 10, 0});
  auto* task = taskObj->AddComponent<TaskItem>();
  task->itemBg = Sprite(taskObj, "ItemBg", "gift_day", {84, 84}, {-140, 0, 0})->gameObject();
  task->itemImage = Sprite(taskObj, "ItemImage", "fruit_blue", {60, 60}, {-140, 0, 0}, 2);
  task->completeItem = Sprite(taskObj, "CompleteItem", "check_tick", {70, 70}, {-140, 0, 0}, 2)->gameObject();
  task->textOfTask = Text(taskObj, "TaskText", "", 22, {40, 24, 0}, kBrown, true);
  GameObject* progress = Sprite(taskObj, "Progress", "progress_bg", {240, 26}, {40, -16, 0})->gameObject();
  task->progressTask = Sprite(progress, "Fill", "progress_fill", {240, 26}, {0, 0, 0}, 2);
  // Must equal the width given to the "Fill" sprite above; change the two together.
  task->progressFullWidth = 240;
  // A child of the task and not of the bar, placed at the bar's own position, with order 4 to stay
  // in front of the fill.
  task->progressText = Text(taskObj, "ProgressText", "", 18, {40, -16, 0}, nw::Color::white(), true, 4);

  auto* countdown = obj->AddComponent<CountDownTaskTime>();
  countdown->taskItem = task;
  countdown->giftList = gifts;
  countdown->tileText = Text(obj, "TimeTitle", "", 22, {0, -90, 0});
  countdown->timeDisplay = Text(obj, "Time", "", 40, {0, -132, 0}, kBrown, true);

  GameObject* remind = Sprite(obj, "Remind", "toggle_box", {44, 44}, {-130, -218, 0}, 2)->gameObject();
  auto* toggle = remind->AddComponent<UiToggle>();
  toggle->checkmark = Sprite(remind, "Checkmark", "check_tick", {40, 40}, {0, 0, 0}, 3)->gameObject();
  // The switch is two components on one object: the button takes the click and flips the toggle,
  // and the toggle's change callback calls the popup's HandleCheckBox. The button is added by hand
  // here, so its click area has to be set to the picture's 44 by 44.
  auto* remindButton = remind->AddComponent<UiButton>();
  remindButton->size = {44, 44};
  nw::Handle<UiToggle> t(toggle);
  remindButton->onClick = [t] {
    if (UiToggle* tg = t.Get()) tg->Flip();
  };
  nw::Handle<PopupDailyGiftController> p(popup);
  // The new value is ignored; the popup holds the switch itself through notifyCheckbox, linked at
  // the end.
  toggle->onValueChanged = [p](bool) {
    if (PopupDailyGiftController* c = p.Get()) c->HandleCheckBox();
  };
  Text(obj, "RemindLabel", Term("daily_remind"), 22, {30, -218, 0});
  popup->notifyCheckbox = toggle;
}

// Makes the notice without MakePopup, since it has neither title nor close button. The two markers
// are its siblings under the stack, not its children: as children they would move along with the
// notice and could not serve as fixed ends of its slide, 260 units apart.
PopupDailyTaskCompleteController* MakeTaskComplete(PopupManager* stack) {
  GameObject* show = GameObject::Create("TaskCompleteShow", stack->gameObject());
  show->SetLocalPosition({0, 300, 0});
  GameObject* hide = GameObject::Create("TaskCompleteHide", stack->gameObject());
  hide->SetLocalPosition({0, 560, 0});
  GameObject* obj = GameObject::Create("PopupDailyTaskComplete", stack->gameObject());
  auto* notice = obj->AddComponent<PopupDailyTaskCompleteController>();
  Sprite(obj, "Panel", "task_notice", {360, 120}, {0, 0, 0}, 0);
  Text(obj, "Text", Term("task_complete"), 26, {0, 26, 0}, kBrown, true, 2);
  Sprite(obj, "CoinIcon", "coin_icon", {40, 40}, {-40, -22, 0}, 2);
  notice->coinsNumberText = Text(obj, "Coins", "", 30, {20, -22, 0}, kBrown, true, 2);
  notice->showMarker = show;
  notice->hideMarker = hide;
  // Starts at the hide marker, so its first slide begins from above.
  obj->SetLocalPosition(hide->localPosition());
  obj->SetActive(false);
  return notice;
}

}  // namespace

// Does nothing on a null stack. Each call creates a new set of popups and points the stack's links
// at it, so a second call on the same stack would leave the first set behind, unlinked.
void AddTo(PopupManager* stack) {
  if (!stack) return;
  stack->popupShop = MakePopup(stack, "PopupShop", "shop", {400, 560}, FillShop);
  stack->popupNotEnoughCoinController =
      MakePopup(stack, "PopupNotEnoughCoin", "not_enough_coins", {400, 360}, FillNotEnough);
  stack->popupBuyCoin = MakePopup(stack, "PopupBuyCoins", "buy_coins", {400, 560}, FillBuyCoins);
  stack->popupGetCoin = MakePopup(stack, "PopupGetCoin", "free_coins", {400, 600}, FillGetCoin);
  stack->dialyGiftController = MakePopup(stack, "PopupDailyGift", "daily_gift", {440, 600}, FillDailyGift);
  stack->popupDailyTaskCompleteController = MakeTaskComplete(stack);
}

// Builds the bar from a small table and returns pointers to what it made. The bar is created
// without a parent, and its buttons draw on the "UI" layer, apart from the popups' layer.
Buttons MakeButtons(const Places& at) {
  Buttons made;
  made.bar = GameObject::Create("EconomyButtons");
  // Takes a pointer to a PopupManager field and returns the click action for it. Manager and popup
  // are both looked up at the click, so the buttons may be made before the popups; if either is
  // missing, the click does nothing.
  auto open = [](PopupRef PopupManager::*which) {
    return [which] {
      PopupManager* stack = PopupManager::poupManager.Get();
      if (stack && (stack->*which)) stack->ShowPopup((stack->*which).Get(), true, true);
    };
  };
  struct Entry {
    const char* name;
    const char* sprite;
    const char* term;
    PopupRef PopupManager::*popup;
    Vec3 at;
    // Points at a field of the local result, so the loop can store each button in its slot. It is
    // used before the return only.
    UiButton** made;
  };
  const Entry entries[] = {{"Shop", "icon_shop", "shop", &PopupManager::popupShop, at.shop, &made.shop},
                           {"FreeCoins", "icon_free_coins", "free_coins", &PopupManager::popupGetCoin,
                            at.freeCoins, &made.freeCoins},
                           {"DailyGift", "icon_daily_gift", "daily_gift", &PopupManager::dialyGiftController,
                            at.dailyGift, &made.dailyGift}};
  for (const Entry& e : entries) {
    UiButton* b =
        scene_parts::MakeButton(made.bar, e.name, "", e.at, {104, 104}, open(e.popup), "UI", 2, e.sprite);
    scene_parts::MakeText(b->gameObject(), "Label", Term(e.term), 20, {0, -66, 0},
                          nw::Color{1, 0.98f, 0.9f, 1}, true, "UI", 3);
    // Compared as a std::string because == on two const char* would compare addresses. The badge
    // depends on this name: renaming the entry without this test would drop it.
    if (std::string(e.name) == "DailyGift") {
      nw::SpriteRenderer* badge =
          scene_parts::MakeSprite(b->gameObject(), "Badge", "badge", {30, 30}, {38, 38, 0}, "UI", 4);
      // Hidden until needed; CheckNewTask receives it as its notify object.
      badge->gameObject()->SetActive(false);
      b->gameObject()->AddComponent<CheckNewTask>()->notify = badge->gameObject();
    }
    *e.made = b;
  }
  return made;
}

}  // namespace economy_popups
