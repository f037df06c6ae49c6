/*
 * Runs ads, analytics and the start-up server requests from one object that stays across scene
 * changes. CreateInstance builds it, Awake settles which copy stays and loads the stored
 * identifiers, and Start sets the ad switches before it asks for a banner and launches three
 * requests as separate sequences. A request posts a form, waits, and hands the answer to Parse,
 * which fills the public records; the full-screen answer can start picture downloads in turn. The
 * two static switches are shared state, tested before an ad is loaded or shown. Ad and analytics
 * steps swallow exceptions, so a failing service does not stop the game.
 */
#include "services/zel_lib.h"

#include "frontend/daily_gift_handler.h"
#include "frontend/music_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/screen.h"
#include "platform/net/server_address.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "services/parse.h"
#include "services/server_values.h"
#include "services/video_ads_controller.h"
#include "services/zel_debug.h"

namespace {

// An answer as it may go to the log: control characters shown as "?", cut after 512 bytes.
std::string ForLog(const std::string& text) {
  constexpr size_t kMax = 512;
  std::string out = text.substr(0, kMax);
  // The cast matters where char is signed: bytes from 128 up would be negative, count as below 32,
  // and turn UTF-8 text into question marks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  // The count is the full length: a 2000-byte answer ends in "... (2000 bytes)", while one of
  // exactly 512 bytes gets no suffix.
  if (text.size() > kMax) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

// The lambda holds its own shared pointer, so the request lives at least as long as the wait on
// it.
nw::WaitUntil Done(const std::shared_ptr<nw::WebRequest>& req) {
  return nw::WaitUntil{[req] { return req->isDone(); }};
}

// A handler that removes itself from its event once it has run.
template <class Ev, class F>
void SubscribeOnce(Ev& event, F fn) {
  // The id is known only after Subscribe returns, yet the handler needs it, so both share a heap
  // cell that is filled in afterwards. The event is held by reference and must outlive the
  // handler.
  auto id = std::make_shared<typename Ev::Id>(0);
  *id = event.Subscribe([&event, id, fn](auto... args) {
    fn(args...);
    event.Unsubscribe(*id);
  });
}

}  // namespace

ZelLib* ZelLib::CreateInstance() {
  if (ZelLib* live = zelLib.Get()) return live;
  nw::GameObject* obj = nw::GameObject::Create("ZelLib");
  ZelLib* lib = obj->AddComponent<ZelLib>();
  lib->zelDebug = obj->AddComponent<ZelDebug>();
  obj->AddComponent<VideoAdsController>();
  lib->dailyGiftHandler = DailyGiftHandler::AddTo(obj);
  // Read through the component added one line up, so AddTo has to come first and must return a
  // valid object.
  lib->notificationController = lib->dailyGiftHandler->notificationController;
  lib->GA = &nw::Analytics::Instance();
  return lib;
}

void ZelLib::Awake() {
  // The copy marks itself before it asks for its own destruction. Start tests the mark, so a
  // duplicate sends no requests, and returning here keeps zelLib on the first instance.
  if (zelLib && zelLib.Get() != this) {
    duplicate_ = true;
    nw::GameObject::Destroy(gameObject());
    return;
  }
  // A value already set on the instance wins over the stored setting, and the stored setting wins
  // over the default.
  if (APPID_ANDROID.empty()) APPID_ANDROID = nw::Prefs::GetString(APPID_ANDROID_KEY, DEFAULT_APPID_ANDROID);
  if (UUID.empty()) UUID = nw::Prefs::GetString(UUID_KEY, DEFAULT_UUID);
  appId = APPID_ANDROID;
  RateURL = packageName;
  gameObject()->DontDestroyOnLoad();
  zelLib = this;
  // The name must match the string passed to Invoke in RequestBanner, which is how a failed banner
  // request is tried again.
  RegisterMessage("RequestBanner", [this](const std::any&) { RequestBanner(); });
}

void ZelLib::PlatformDependent() {
  appId = APPID_ANDROID;
  RateURL = packageName;
}

void ZelLib::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the live instance, hence the test.
  if (zelLib.Get() == this) zelLib.Reset();
}

void ZelLib::Start() {
  if (duplicate_) return;
  // A missing setting reads as 0, so ads are on until some other value is stored. The switches
  // must be set before InitAdmob, because RequestBanner tests one of them.
  bool ads = nw::Prefs::GetInt(REMOVE_ADS_KEY, 0) == 0;
  SetEnabledBanner(ads);
  SetEnabledFullScreen(ads);
  StartOnSelf(GetFullScreen());
  StartOnSelf(GetMoreApp());
  StartOnSelf(GetFreeCoin());
  InitAdmob();
  CheckShowAds();
  try {
    Analytics().StartSession();
  } catch (...) {
  }
}

nw::Analytics& ZelLib::Analytics() const {
  return GA ? *GA : nw::Analytics::Instance();
}

void ZelLib::StartOnSelf(nw::Sequence seq) {
  nw::Engine::Current().scheduler().Start(std::move(seq), gameObject());
}

// ---- ads ----

void ZelLib::InitAdmob() {
  try {
    nw::MobileAds& ads = nw::MobileAds::Instance();
    if (!ads.IsInitialized()) ads.Initialize();
    ads.SetGender("male");
    ads.AddKeyword("game");
    ads.SetBirthday(1989, 3, 18);
    ads.TagForChildDirectedTreatment(false);
  } catch (...) {
  }
  // Outside the try block, so a banner is still requested when one of the calls above has thrown.
  RequestBanner();
}

void ZelLib::RequestBanner() {
  if (!enabledBanner) return;
  try {
    banner = nw::MobileAds::Instance().CreateBanner(textAnchor, bannerSize);
    banner->showOnLoad = false;
    SubscribeOnce(banner->onLoaded, [](nw::BannerView*) {});
    SubscribeOnce(banner->onFailedLoading, [](nw::BannerView*) {});
  } catch (...) {
    // Only an exception leads here; a failure reported through onFailedLoading starts no retry.
    // The retry tests enabledBanner again, so the attempts end once that switch is off.
    Invoke("RequestBanner", 5.0f);
  }
}

void ZelLib::CheckShowAds() {
  // With a connection nothing changes: the switches are not turned back on here, so ads switched
  // off while offline stay off until the setters are called again.
  if (IsInternetConnection()) return;
  SetEnabledBanner(false);
  SetEnabledFullScreen(false);
  HideBanner();
}

void ZelLib::ShowBanner() {
  try {
    // A call made before the banner has loaded is dropped, not remembered, because showOnLoad is
    // set only inside this test.
    if (enabledBanner && banner && banner->isLoaded) {
      banner->showOnLoad = true;
      banner->Show();
    }
  } catch (...) {
  }
}

void ZelLib::HideBanner() {
  try {
    // enabledBanner is deliberately not part of this test: CheckShowAds turns the switch off first
    // and still needs the banner hidden.
    if (banner && (banner->isLoaded || banner->isOnScreen)) {
      banner->showOnLoad = false;
      banner->Hide();
    }
  } catch (...) {
  }
}

void ZelLib::RequestInterstitial() {
  if (!enabledFullScreen || _isInterstitialshow) return;
  try {
    nw::MobileAds& ads = nw::MobileAds::Instance();
    ads.LoadInterstitial();
    SubscribeOnce(ads.onInterstitialLoaded, [] {});
    SubscribeOnce(ads.onInterstitialFailedLoading, [] {});
    SubscribeOnce(ads.onInterstitialOpened, [] {
      if (MusicController* music = MusicController::music.Get()) music->SetVolumn(0);
    });
    // Closing sets the volume to 1 whatever it was before the advertisement opened.
    SubscribeOnce(ads.onInterstitialClosed, [] {
      if (MusicController* music = MusicController::music.Get()) music->SetVolumn(1);
    });
  } catch (...) {
  }
}

void ZelLib::ShowInterstitial() {
  if (!enabledFullScreen) return;
  try {
    nw::MobileAds::Instance().ShowInterstitial();
    _isInterstitialshow = false;
  } catch (...) {
  }
}

// ---- analytics, network, rating ----

void ZelLib::SendEvent(const std::string& label, const std::string& category, const std::string& action) {
  try {
    // SendEvent takes the label first, LogEvent takes it third; swapping them would go unnoticed
    // because all three are strings.
    Analytics().LogEvent(category, action, label, 1);
  } catch (...) {
  }
}

void ZelLib::SendLogScreen(const std::string& name) {
  try {
    Analytics().LogScreen(name);
  } catch (...) {
  }
}

bool ZelLib::IsInternetConnection() const {
  return nw::DeviceServices::Instance().internetReachability() != nw::NetworkReachability::NotReachable;
}

void ZelLib::Rate() {
  std::string host = nw::Prefs::GetString(STORE_HOST_KEY, DEFAULT_STORE_HOST);
  nw::DeviceServices::Instance().OpenURL(host + "/store/apps/details?id=" + packageName);
  // Stored once the page has been requested, whether or not a rating follows. From then on the
  // free-coin button no longer counts the rate offer as open.
  nw::Prefs::SetInt(APP_RATED_KEY, 1);
}

bool ZelLib::isItemAvailable(const InstallItem& data) const {
  // Each offer has its own setting, keyed by its install address. An offer of 50 coins with
  // nothing stored is available; a nonzero setting or a reward of 0 closes it.
  return nw::Prefs::GetInt(INSTALL_APP_KEY + data.installUrl, 0) == 0 && data.coin > 0;
}

bool ZelLib::CheckHasItemInstall() const {
  for (const InstallItem& item : InstallApp)
    if (isItemAvailable(item)) return true;
  return false;
}

nw::Sequence ZelLib::HandleSetEnableGetFreeCoinButton(nw::GameObject* obj, int, nw::GameObject* replace) {
  nw::Handle<nw::GameObject> shown(obj), other(replace);
  // The rate offer needs three things: no rating mark stored by Rate, a reward of at least 1 coin,
  // and an address. If one is missing, an open install offer alone can still show the button.
  bool rateOpen = nw::Prefs::GetInt(APP_RATED_KEY, 0) == 0 && rewardInfo.rate_reward.coin >= 1 &&
                  !rewardInfo.rate_reward.url.empty();
  bool open = rateOpen || CheckHasItemInstall();
  if (nw::GameObject* o = shown.Get()) o->SetActive(open);
  if (nw::GameObject* r = other.Get()) r->SetActive(!open);
  // This wait also makes the function a coroutine, which it must be to return a Sequence.
  co_await nw::WaitFrame{};
}

// ---- server requests ----

std::shared_ptr<nw::WebRequest> ZelLib::Send(const char* path, const nw::WebForm& form) const {
  std::string url = nw::ServerAddress::Url(path);
  // A missing address becomes a failed request, so the callers' isError test covers this case too.
  if (url.empty()) return nw::WebRequest::Failed("offline: no server address");
  return nw::WebRequest::Post(url, form);
}

nw::Sequence ZelLib::GetFullScreen() {
  nw::WebForm form{{"appId", appId},
                   {"uuid", UUID},
                   {"merchantId", MERCHANTID},
                   {"versionCode", VERSION_CODE},
                   {"versionName", VERSION_NAME},
                   {"screenWidth", std::to_string(nw::Screen::width())},
                   {"screenHigh", std::to_string(nw::Screen::height())},
                   {"time", StoredTime()}};
  auto www = Send(urlFreeScreen, form);
  nw::WaitUntil answered = Done(www);  // a named awaiter: g++ 12 destroys a temporary one twice
  co_await answered;
  // Logged before the error test, so the text of a failed request is recorded as well.
  nw::Log::Debug("GetFullScreen: " + ForLog(www->text()));
  if (www->isError()) {
    nw::Log::Debug("GetFullScreen: erros");
    co_return;
  }
  // No record means the previous dataInfo stays; otherwise it is replaced whole.
  std::optional<DataInfo> info = Parse().GetFullScreen(www->text());
  if (!info) {
    nw::Log::Debug("GetFullScreen: nodata");
    co_return;
  }
  // Only an answer that is a JSON object says what the reward time is now.
  const bool wellFormed = Parse::IsObject(www->text());
  dataInfo = std::move(*info);
  if (!dataInfo.thumbnailUrl.empty()) StartOnSelf(IELoadImageFullScreen(dataInfo.thumbnailUrl));
  const std::string& picture = dataInfo.twiter_share.picture;
  if (!picture.empty()) {
    // The field may list several addresses separated by semicolons, and one is drawn at random.
    // "a.png;b.png" gives two pieces; a trailing semicolon adds an empty piece, which
    // IsImageAddress turns down if it is drawn. There is at least one piece, so the range is not
    // empty.
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at; (at = picture.find(';', from)) != std::string::npos; from = at + 1)
      pieces.push_back(picture.substr(from, at - from));
    pieces.push_back(picture.substr(from));
    const std::string& pick =
        pieces[static_cast<size_t>(nw::Random::Range(0, static_cast<int>(pieces.size())))];
    // A 1 by 1 texture stands in at once; the download later fills this same object.
    dataInfo.twiter_share.twitterImage = std::make_shared<nw::Texture2D>(1, 1);
    StartOnSelf(IELoadImageAndAddToList(pick, dataInfo.twiter_share.twitterImage));
  }
  if (!wellFormed) {
    nw::Log::Warning("GetFullScreen: the answer is no JSON object; the stored reward time is kept");
  } else if (!server_values::IsStorableTime(dataInfo.daily_reward.time)) {
    nw::Log::Warningf("GetFullScreen: a reward time of {} bytes that is no plain text is refused",
                      dataInfo.daily_reward.time.size());
  } else {
    nw::Prefs::SetString(TIME_REWARD_KEY, dataInfo.daily_reward.time);
  }
}

std::string ZelLib::StoredTime() {
  std::string time = nw::Prefs::GetString(TIME_REWARD_KEY, "");
  // Tested on reading as well as before storing, so an unsuitable value already in the settings is
  // not sent.
  return server_values::IsStorableTime(time) ? time : std::string();
}

nw::Sequence ZelLib::GetMoreApp() {
  nw::WebForm form{{"appId", appId},
                   {"screenWidth", std::to_string(nw::Screen::width())},
                   {"screenHigh", std::to_string(nw::Screen::height())}};
  auto www = Send(urlMoreApp, form);
  nw::WaitUntil answered = Done(www);  // a named awaiter: g++ 12 destroys a temporary one twice
  co_await answered;
  if (www->isError()) co_return;
  // A failed request keeps the old list, but an answer that cannot be parsed empties it.
  MoreApp = Parse().GetMoreApp(www->text()).value_or(std::vector<MoreVo>{});
}

nw::Sequence ZelLib::GetFreeCoin() {
  auto www = Send(urlGetFreeCoin, {{"appId", appId}});
  nw::WaitUntil answered = Done(www);  // a named awaiter: g++ 12 destroys a temporary one twice
  co_await answered;
  if (www->isError()) co_return;
  InstallApp = Parse().GetInstallApp(www->text(), rewardInfo).value_or(std::vector<InstallItem>{});
  for (size_t i = 0; i < InstallApp.size(); ++i) IconInstallAppList.push_back(nullptr);
}

nw::Sequence ZelLib::GetRateUrl() {
  auto www = Send(urlRate, {{"appId", appId}});
  nw::WaitUntil answered = Done(www);  // a named awaiter: g++ 12 destroys a temporary one twice
  co_await answered;
  if (!www->isError()) RateURL = Parse().GetRateUrl(www->text());
}

bool ZelLib::IsImageAddress(const std::string& url) {
  // The dot must be fourth from the end: "pic.png" has it at 3 and 3 + 4 is the length 7, while
  // "pic.jpeg" has length 8 and fails. Anything after the extension, such as a query, also fails.
  size_t dot = url.rfind('.');
  if (dot == std::string::npos) return url.size() == 3;
  return dot + 4 == url.size();
}

nw::Sequence ZelLib::IELoadImageFullScreen(std::string URL) {
  if (!IsImageAddress(URL)) co_return;
  // Only a picture that could be read replaces the one shown (or the stand-in).
  std::shared_ptr<nw::Texture2D> picture;
  co_await picture_fetch::Read(picture_fetch::Request(URL), &picture, true);
  if (picture) FullSceenImage = std::move(picture);
}

// Both parameters are taken by value because the sequence outlives the call: the address comes
// from a local list, and the shared pointer keeps the texture alive even if dataInfo is replaced
// meanwhile.
nw::Sequence ZelLib::IELoadImageAndAddToList(std::string URL, std::shared_ptr<nw::Texture2D> destination) {
  if (!IsImageAddress(URL) || !destination) co_return;
  std::shared_ptr<nw::Texture2D> picture;
  co_await picture_fetch::Read(picture_fetch::Request(URL), &picture, true);
  // The picture is moved into the existing texture instead of swapping the pointer, so dataInfo,
  // which shares it, sees the result.
  if (picture) *destination = std::move(*picture);
}
