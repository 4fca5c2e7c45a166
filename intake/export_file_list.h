#pragma once
// The files of one export run (TExportFileInfo), in order and keyed by the decimal text of their
// group number, and the run that renames, resizes or copies them.
//
// Entries are shared: a list that appends another list's entries holds the same objects, and an
// entry lives as long as some list holds it.

#include "intake/export_file_info.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The export settings a run of the list reads, named after their keys. The application's
// watermark text travels with them.
struct TExportListSettings {
  bool RenameFile = false;
  QString ExportFilePrefix;
  int ExportFileNrDigits = 3;
  int ExportCase = 0;  // 1 upper case, 2 lower case, else unchanged
  bool FullSize = false;
  int Size = 800;
  int Quality = 99;
  bool UseImageText = false;
  QString ImageText;
  bool UseWatermarkImage = false;
  bool UseWatermarkText = false;
  QString WatermarkText;
  bool ForceImages = false;  // overwrite existing files
  bool ExecuteBatch = false;
  QString BatchFile;  // run with the target path as its argument
  // A batch file still running after this long is stopped, so one hanging script cannot hold the
  // export for ever.
  int BatchTimeLimitMs = 5 * 60 * 1000;
  // Pictures written and files copied at the same time; 0: one per processor core.
  int Workers = 0;
};

// One image for the export image writer: scale, caption and watermark source into target. The
// photo's texts are read before the work leaves the archive's thread.
struct TExportImageJob {
  QString Source;
  QString Target;
  int Size = 0;
  QString WatermarkText;
  bool UseWatermarkImage = false;
  bool UseWatermarkText = false;
  bool KeepMetadata = true;
  QString ImageText;
  bool FullSize = false;
  int Quality = 0;
  int PhotoId = -1;
  QString Description;
  QStringList Keywords;
  QString Photographer;
};
// Writes one picture; false (and *error) when it failed. Called on worker threads, several at once.
using TExportImageWriter = std::function<bool(const TExportImageJob& job, QString* error)>;
// Called after each file handled, in list order, on the caller's thread; the file is Done() when it
// was written or copied, else its Error() says why. Answers true to stop the run.
using TExportFileCallback = std::function<bool(TExportFileInfo& file)>;

class TExportFileList {
 public:
  // Creates the entry, appends it and answers it; the caller sets the photo id.
  TExportFileInfo& Add(const QString& source, const QString& targetDirectory, const QString& targetExt, bool auxiliary,
                       bool done, int groupNumber, const QString& groupText);
  // Appends other's entries themselves, not copies.
  void Append(const TExportFileList& other);

  int Count() const { return static_cast<int>(fEntries.size()); }
  // nullptr out of range.
  TExportFileInfo* Entry(int index) const;
  // The decimal text of the entry's group number; empty out of range.
  QString Key(int index) const;
  int NonAuxiliaryCount() const;
  // By key, letter case ignored, as text: "10" before "9". Entries of one key keep their order.
  void Sort();
  // Lets go of every entry (freed unless another list still holds it).
  void Clear() { fEntries.clear(); }

  // Walks the entries in order with a sequence number that restarts at 0 in every new target
  // directory and grows by one with every new source file:
  //   - RenameFile: entries with a registered target extension get prefix + number;
  //   - ExportCase 1/2: target names upper- or lower-cased;
  //   - a resizable target that is scaled (FullSize off), captioned (UseImageText on) or
  //     watermarked and not done goes through writer (templates expanded for the entry); when that succeeds it is
  //     done, callback is called and then the batch file run;
  //   - any other entry is copied (over an existing file only with ForceImages), then callback
  //     is called, and for resizable targets the batch file run.
  // Names and texts are fixed first on this thread; the pictures are then written and the files
  // copied on worker threads, and callback and batch file follow in list order. A true answer of
  // callback stops before the next entry (work already under way is finished, not reported).
  // Answers the number of entries handled. Without a writer the entries it would take fail.
  int Process(const TExportListSettings& settings, const TExportImageWriter& writer,
              const TExportFileCallback& callback = {});

 private:
  std::vector<std::shared_ptr<TExportFileInfo>> fEntries;
};
