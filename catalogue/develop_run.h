#pragma once
// RAW developments run on the thread pool, so that the window stays responsive and can show
// progress and offer Cancel. The pool runs one development per core, no more: each holds a whole
// sensor image.
//
//   auto* run = new TDevelopRun(commands.PlanHdrImages(id, settings), this);
//   connect(run, &TDevelopRun::Progress, dialog, ...);
//   connect(run, &TDevelopRun::Finished, this, [=] { commands.Record(run->Developed()); run->deleteLater(); });
//   run->Start();

#include "catalogue/photo_commands.h"

#include <QFutureWatcher>
#include <QList>
#include <QObject>

#include <memory>

class TDevelopRun : public QObject {
  Q_OBJECT
 public:
  explicit TDevelopRun(QList<TDevelopJob> jobs, QObject* parent = nullptr);
  // Waits for developments under way: their files must not be cut off by the run going away.
  ~TDevelopRun() override;

  void Start();
  // Jobs not begun yet are skipped; those under way finish and count as developed.
  void Cancel();
  bool Cancelled() const;
  int Total() const { return int(fJobs.size()); }
  // Once Finished: the jobs whose picture was made, in plan order.
  QList<TDevelopJob> Developed() const;

 signals:
  // On the thread that started the run.
  void Progress(int done, int total);
  void Finished();

 private:
  struct TState;
  QList<TDevelopJob> fJobs;
  std::shared_ptr<TState> fState;
  QFutureWatcher<void> fWatcher;
};
