#pragma once
// The files of one export run (TExportFileInfo), in order and keyed by the decimal text of their
// group number, and the run that renames, resizes or copies them.
//
// Entries are shared: a list that appends another list's entries holds the same objects, and an
// entry lives as long as some list holds it.

#include "intake/export_file_info.h"

#include <QString>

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
};

// One image for the export image writer: scale, caption and watermark source into target.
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
};
using TExportImageWriter = std::function<bool(const TExportImageJob& job)>;
// Called after each file handled; answers true to stop the run.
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
  //   - a resizable target that is scaled (FullSize off) or captioned (UseImageText on) and not
  //     done goes through writer (templates expanded for the entry); when that succeeds it is
  //     done, callback is called and then the batch file run;
  //   - any other entry is copied (over an existing file only with ForceImages), then callback
  //     is called, and for resizable targets the batch file run.
  // A true answer of callback stops before the next entry. Answers the number of entries handled.
  // Without a writer the entries it would take are counted and fail.
  int Process(const TExportListSettings& settings, const TExportImageWriter& writer,
              const TExportFileCallback& callback = {});

 private:
  std::vector<std::shared_ptr<TExportFileInfo>> fEntries;
};
