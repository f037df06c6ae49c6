#pragma once
// Sprite pictures made on worker threads. Jobs are asked for and taken back on the main thread;
// the workers start when there is work and end when there is none, so a game at rest runs none.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sprite_raster.h"

namespace nw::sdl {

class RasterJobs {
 public:
  struct Job {
    std::shared_ptr<const SvgFile> file;
    int width = 0, height = 0;
    bool findFlat = false;
    SpritePicture picture;  // once done
    bool done = false;      // under the pool's lock until Finish or Done said so
  };

  // At most `workers` threads at a time (0: every job is made by Finish, on the caller's thread).
  explicit RasterJobs(int workers);
  // Waits for the jobs being made; the others are dropped.
  ~RasterJobs();
  RasterJobs(const RasterJobs&) = delete;
  RasterJobs& operator=(const RasterJobs&) = delete;

  // A job queued behind the others, or before them when `urgent`.
  std::shared_ptr<Job> Submit(std::shared_ptr<const SvgFile> file, int width, int height, bool findFlat,
                              bool urgent);
  // Whether the job's picture is made; once true, the picture is the caller's.
  bool Done(const Job& job);
  // Makes sure the job is done: made here if no worker took it yet, else waited for.
  void Finish(const std::shared_ptr<Job>& job);

  // The default number of workers: the cores beside the main thread's, at most three.
  static int DefaultWorkers();

 private:
  void Work();
  void JoinEnded();  // under the lock

  const int maxWorkers_;
  std::mutex mutex_;
  std::condition_variable doneSignal_;
  std::deque<std::shared_ptr<Job>> queue_;
  struct Worker {
    std::thread thread;
    bool ended = false;
  };
  std::vector<std::unique_ptr<Worker>> workers_;
  int running_ = 0;  // workers not yet ended
  bool stopping_ = false;
};

}  // namespace nw::sdl
