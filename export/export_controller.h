#pragma once
// One export run: albums (or a free selection) delivered to a local folder, web pages, an album
// XML file, a disc or a presentation folder, every step reported to a progress callback that the
// export wizard shows as its log and quillctl prints.
//
// Threads: Run works on the caller's thread (the archive session's), the pictures themselves are
// written on worker threads; Cancel may be called from any thread.

#include "export/album_images.h"
#include "common/dm_burner.h"
#include "export/export_hooks.h"
#include "imaging/watermark.h"
#include "intake/export_file_list.h"
#include "store/export_settings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TdmMain;

struct TExportCounters {
  int Selected = 0;
  int NotFound = 0;
  int Invalid = 0;  // pictures that could not be made, and files that could not be written
  int Copied = 0;
  int Uploaded = 0;
  qint64 KbUploaded = 0;
};

class TExportController {
 public:
  // Called after every step; answers true to stop (the picture work stops at the next picture,
  // the run then finishes its remaining steps without burning or clearing).
  using TProgress = std::function<bool(const TExportController&)>;
  using TCompletion = std::function<void(const TExportController&)>;
  // What the last report changed: a status line, the item being worked on, or a log line.
  enum class TReportKind { Status, Item, Message };

  explicit TExportController(TdmMain& main);
  ~TExportController();
  TExportController(const TExportController&) = delete;
  TExportController& operator=(const TExportController&) = delete;

  // The time the default export folder is named after ("yyyyMMdd_hhmm"); now unless set.
  void SetStartTime(const QDateTime& time) { fStartTime = time; }
  // Where a run without a "Directory" writes: the folder the wizard showed the user. Unset: the
  // local folder of the settings' category, else a folder named after the start time in "mailDir".
  void SetDefaultDirectory(const QString& folder) { fDefaultDirectory = folder; }
  // Called when everything, burning included, has finished.
  void SetCompletion(TCompletion completion) { fCompletion = std::move(completion); }
  // The web album generator and the album XML writer (not owned); without them their destinations
  // report that they cannot be made.
  void SetWebExporter(IWebExporter* exporter) { fWebExporter = exporter; }
  void SetXmlWriter(IAlbumXmlWriter* writer) { fXmlWriter = writer; }
  // The disc destination writes here: a drive ("/dev/sr0") or an ISO image file. Unset: the
  // writer chosen in the settings (WriterIndex) among TdmBurner::Writers().
  void SetBurnTarget(const QString& target) { fBurnTarget = target; }
  TdmBurner& Burner() { return fBurner; }
  // The pictures' writer; unset: SaveImage with the application's image text and watermarks.
  void SetImageWriter(TExportImageWriter writer) { fImageWriter = std::move(writer); }
  // Pictures written at once (0: one per core).
  void SetWorkers(int workers) { fWorkers = workers; }

  // Runs the whole export of albums (owned by the run until it ends). categoryCaption, when not
  // empty, is reported first.
  void Run(const TExportValues& settings, std::vector<std::unique_ptr<TAlbumImages>> albums,
           const QString& categoryCaption, const TProgress& progress);
  void Cancel() { fCancelled = true; }
  bool Cancelled() const { return fCancelled; }

  // What the progress callback reads.
  QString StatusText() const { return fStatus; }
  QString ItemText() const { return fItem; }
  // The last log line, indented four blanks per level.
  QString Message() const { return fMessage; }
  TReportKind LastReport() const { return fLastReport; }
  int Position() const { return fPosition; }
  int Total() const { return fTotal; }
  bool Burning() const { return fBurning; }
  // Of the whole run, and of the album at hand.
  const TExportCounters& Totals() const { return fTotals; }
  const TExportCounters& AlbumCounts() const { return fAlbum; }
  // The folder the last run wrote to, also when "Directory" was empty: what "View results" opens.
  QString ExportDirectory() const { return fExportDirectory; }
  // Every file this run wrote, in order.
  const QStringList& WrittenFiles() const { return fWritten; }
  // Every log line of the run, as Message() gave them.
  const QStringList& Log() const { return fLog; }
  // The disc was asked for and not written.
  bool BurnFailed() const { return fBurnFailed; }

  // Why folder must not be emptied ("" when it may): the file-system root, the home folder, system
  // and program folders, and any folder that holds the archive's database or its photos' files.
  QString ClearRefusal(const QString& folder) const;
  // Deletes the files directly in folder (never subfolders) unless it is refused; answers the
  // number deleted, or -1 (and *refusal) when refused.
  int ClearFolder(const QString& folder, QString* refusal = nullptr) const;

 private:
  struct TRun;
  bool Report(TReportKind kind, const QString& text, int level = 0);
  void SetStatus(const QString& status, const QString& item, const QString& message);
  void Step();
  QString ExportDirectoryFor(const TExportValues& settings) const;
  void ExportAlbum(TRun& run, TAlbumImages& album, int previousCategory);
  void QueueImage(TRun& run, TAlbumImages& album, const TAlbumImageItem& item, const QString& file,
                  const QString& directory, TExportFileList& files, int group);
  int CopyFiles(TRun& run, TExportFileList& files);
  void ExportPresentation(TRun& run);
  void Burn(TRun& run);
  void ClearAfter(TRun& run);
  TExportListSettings ListSettings(const TExportValues& settings) const;
  TExportImageWriter DefaultImageWriter();
  // The application's image text and this run's watermarks.
  TExportImageStyle ImageStyle() const;
  // Reports an upload's lines and counts it into into.
  void Upload(const TUploadCount& count, TExportCounters& into, int level);

  TdmMain& fMain;
  QDateTime fStartTime;
  QString fDefaultDirectory;
  TCompletion fCompletion;
  IWebExporter* fWebExporter = nullptr;
  IAlbumXmlWriter* fXmlWriter = nullptr;
  QString fBurnTarget;
  TdmBurner fBurner;
  TExportImageWriter fImageWriter;
  int fWorkers = 0;
  TWatermarkController fWatermarks;

  std::atomic_bool fCancelled{false};
  const TProgress* fProgress = nullptr;
  QString fStatus, fItem, fMessage;
  TReportKind fLastReport = TReportKind::Status;
  int fPosition = 0;
  int fTotal = 0;
  bool fBurning = false;
  bool fBurnFailed = false;
  TExportCounters fTotals, fAlbum;
  QString fExportDirectory;
  QStringList fWritten;
  QStringList fLog;
};
