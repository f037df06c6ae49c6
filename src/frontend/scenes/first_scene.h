#pragma once
// The first scene, "Loading" (build index 0, opened at launch): the objects that live for the
// whole run, the interface language, the spinner and the loader that opens "Home".
//
//   "Bootstraping", "SoundController", "MusicController"   persistent (see persistent_objects.h)
//   "Main Camera"        Camera in reference pixels
//   "Background", "Title"
//   "Loader"             LanguageSetting, LoadingScene
//   "Spinner"            LoadingEffect (loading on) and its picture
//   "LoadingHandler"     LoadingHandler and its "Fade" cover
namespace nw {
class Scene;
}

class FirstScene {
 public:
  FirstScene() = delete;
  static constexpr const char* NAME = "Loading";

  // The scene the loader opens; "Home" unless set (the developer start opens "GamePlay").
  static inline const char* nextScene = "Home";
  // Opens nextScene on the first frame, without fade or wait (the developer start).
  static inline bool openAtOnce = false;

  static void Build(nw::Scene& scene);
};
