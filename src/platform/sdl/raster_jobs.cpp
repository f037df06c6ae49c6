#include "platform/sdl/raster_jobs.h"

#include <malloc.h>

#include <algorithm>
#include <system_error>

namespace nw::sdl {

RasterJobs::RasterJobs(int workers) : maxWorkers_(std::max(0, workers)) {
#if defined(__GLIBC__)
  // The workers allocate from the one heap the renderer trims, not from heaps of their own that
  // would keep the pictures' pages after they ended.
  mallopt(M_ARENA_MAX, 1);
#endif
}

RasterJobs::~RasterJobs() {
  std::vector<std::unique_ptr<Worker>> workers;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    workers.swap(workers_);
  }
  for (auto& w : workers) w->thread.join();
}

int RasterJobs::DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : int(std::min(cores - 1, 3u));
}

std::shared_ptr<RasterJobs::Job> RasterJobs::Submit(std::shared_ptr<const SvgFile> file, int width,
                                                    int height, bool findFlat, bool urgent) {
  auto job = std::make_shared<Job>();
  job->file = std::move(file);
  job->width = width;
  job->height = height;
  job->findFlat = findFlat;
  std::lock_guard lock(mutex_);
  JoinEnded();
  if (urgent) {
    queue_.push_front(job);
  } else {
    queue_.push_back(job);
  }
  if (running_ < maxWorkers_ && running_ < int(queue_.size())) {
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    try {
      // It waits for the lock held here before it takes a job.
      worker->thread = std::thread([this, w] {
        std::unique_lock lock(mutex_);
        while (!stopping_ && !queue_.empty()) {
          std::shared_ptr<Job> next = std::move(queue_.front());
          queue_.pop_front();
          lock.unlock();
          SpritePicture picture = MakeSpritePicture(*next->file, next->width, next->height, next->findFlat);
          lock.lock();
          next->picture = std::move(picture);
          next->done = true;
          doneSignal_.notify_all();
        }
        w->ended = true;
        --running_;
      });
      ++running_;
      workers_.push_back(std::move(worker));
    } catch (const std::system_error&) {
      // No thread to be had: Finish makes the job.
    }
  }
  return job;
}

void RasterJobs::JoinEnded() {
  // An ended worker let go of the lock for the last time when it ended.
  for (auto it = workers_.begin(); it != workers_.end();) {
    if ((*it)->ended) {
      (*it)->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool RasterJobs::Done(const Job& job) {
  std::lock_guard lock(mutex_);
  return job.done;
}

void RasterJobs::Finish(const std::shared_ptr<Job>& job) {
  std::unique_lock lock(mutex_);
  if (job->done) return;
  if (auto it = std::find(queue_.begin(), queue_.end(), job); it != queue_.end()) {
    queue_.erase(it);
    lock.unlock();
    SpritePicture picture = MakeSpritePicture(*job->file, job->width, job->height, job->findFlat);
    lock.lock();
    job->picture = std::move(picture);
    job->done = true;
    return;
  }
  doneSignal_.wait(lock, [&] { return job->done; });
}

}  // namespace nw::sdl
