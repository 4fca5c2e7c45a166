#include "catalogue/develop_run.h"

#include <QtConcurrent/QtConcurrentMap>

#include <atomic>
#include <numeric>
#include <vector>

// Shared with the workers, which may outlive a cancelled run's last signal.
struct TDevelopRun::TState {
  QList<TDevelopJob> Jobs;
  std::vector<int> Indices;
  std::vector<char> Made;  // one per job, each written by the worker of that job only
  std::atomic<bool> Cancel = false;
};

TDevelopRun::TDevelopRun(QList<TDevelopJob> jobs, QObject* parent)
    : QObject(parent), fJobs(std::move(jobs)), fState(std::make_shared<TState>()) {
  fState->Jobs = fJobs;
  fState->Indices.resize(size_t(fJobs.size()));
  std::iota(fState->Indices.begin(), fState->Indices.end(), 0);
  fState->Made.assign(size_t(fJobs.size()), 0);
  connect(&fWatcher, &QFutureWatcherBase::progressValueChanged, this,
          [this](int done) { emit Progress(done, Total()); });
  connect(&fWatcher, &QFutureWatcherBase::finished, this, &TDevelopRun::Finished);
}

TDevelopRun::~TDevelopRun() {
  Cancel();
  fWatcher.waitForFinished();
}

void TDevelopRun::Start() {
  std::shared_ptr<TState> state = fState;
  // The run's own flag, not the future's cancel: a cancelled future drops what workers still
  // report, and a picture made must be recorded, not left behind unknown.
  fWatcher.setFuture(QtConcurrent::map(state->Indices, [state](int index) {
    if (state->Cancel) return;
    state->Made[size_t(index)] = TPhotoCommands::Develop(state->Jobs[index]) ? 1 : 0;
  }));
}

void TDevelopRun::Cancel() {
  fState->Cancel = true;
}

bool TDevelopRun::Cancelled() const {
  return fState->Cancel;
}

QList<TDevelopJob> TDevelopRun::Developed() const {
  QList<TDevelopJob> developed;
  for (int i = 0; i < fJobs.size(); ++i)
    if (fState->Made[size_t(i)]) developed << fJobs[i];
  return developed;
}
