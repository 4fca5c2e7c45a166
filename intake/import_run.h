#pragma once
// The import run: turns a filled import file list into batches and photos. It sorts the groups,
// finds or starts the first batch, splits the groups over batches, numbers, copies and catalogues
// them, reporting every step through a progress callback that can cancel between groups.
//
// The numbering, the copies and every database write happen on the calling thread in group
// order; the file work of each copied group (TImportController::Prepare) runs ahead on the
// thread pool, a few groups at a time, so the archive ends up exactly as a single-threaded run
// leaves it.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TCatalogue;
class TExtendedFileInfo;
class TFilm;
class TImportController;
class TImportFileList;
class TImportOptions;

// Counts of one run, for its summary.
struct TImportTotals {
  int Groups = 0;    // groups in the list
  int Photos = 0;    // photo rows made
  int Copies = 0;    // files copied (the run's result)
  int Failures = 0;  // groups not catalogued: failed copies and files that are no pictures
  int Damaged = 0;   // photos catalogued with damaged picture data (a partial or placeholder thumbnail)
  int Excluded = 0;  // groups skipped by the exclusion list
  int Batches = 0;   // batches started (new ones and a continued one)
  bool Cancelled = false;
};

class TImportRun {
 public:
  // Answers true to ask for cancellation; the list's progress text and position are set.
  using TProgress = std::function<bool(TImportFileList& list)>;

  TImportRun(TCatalogue& catalogue, TImportFileList& list, TImportController& controller);

  // Groups whose file work may be under way at once; 1 does everything in turn on the calling
  // thread's pace. Default: twice the thread pool's size.
  void SetLookAhead(int groups) { fLookAhead = groups < 1 ? 1 : groups; }

  // Runs the import; answers the number of files copied. An error while cataloguing a photo ends
  // the run ("Finished import" is reported, groups copied ahead are removed again) and is raised.
  int Execute(const TProgress& progress = {});

  const TImportTotals& Totals() const { return fTotals; }

  // Told of every batch the run files photos in: created (continued false) or found (true).
  std::function<void(TFilm& batch, bool continued)> BatchStarted;

  // The split key of a group for a batch processing type: the source folder (1), the file date
  // "yyyyMMdd" (2), else empty.
  static QString SplitKey(const TExtendedFileInfo& group, int batchProcessingType);

 private:
  struct TPending;

  bool Report(const QString& text, int position);
  void StartBatch(const TExtendedFileInfo& opener, int position);
  void ContinueBatch(int filmId);

  TCatalogue& fCatalogue;
  TImportFileList& fList;
  TImportController& fController;
  const TImportOptions& fOptions;
  TProgress fProgress;
  int fLookAhead;

  // Run state.
  // The batches this run wrote; those that got no photo go again at its end.
  void RemoveEmptyBatches();
  std::vector<int> fStartedBatches;
  int fBatchNumber = 0;
  int fPhotoNumber = 0;
  int fCountInBatch = 0;
  TFilm* fBatch = nullptr;
  QString fCurrentKey;
  QString fPreviousKey;
  bool fCancel = false;
  TImportTotals fTotals;
};
