#include "intake/export_file_list.h"

#include "common/vx_utils.h"
#include "imaging/graphics_format_collection.h"

#include <algorithm>

namespace {

void RunBatchFile(const TExportListSettings& settings, const TExportFileInfo& file) {
  // An argument list, not a command line: the target path needs no quoting.
  if (settings.ExecuteBatch) vx_utils::RunAndWait(settings.BatchFile, {file.TargetPath()});
}

}  // namespace

TExportFileInfo& TExportFileList::Add(const QString& source, const QString& targetDirectory, const QString& targetExt,
                                      bool auxiliary, bool done, int groupNumber, const QString& groupText) {
  auto entry = std::make_shared<TExportFileInfo>(source, targetDirectory, targetExt);
  entry->SetAuxiliary(auxiliary);
  entry->SetDone(done);
  entry->SetGroupNumber(groupNumber);
  entry->SetGroupText(groupText);
  entry->SetListPosition(Count());
  fEntries.push_back(entry);
  return *entry;
}

void TExportFileList::Append(const TExportFileList& other) {
  // A copy of the pointers first: other may be this list.
  const auto entries = other.fEntries;
  fEntries.insert(fEntries.end(), entries.begin(), entries.end());
}

TExportFileInfo* TExportFileList::Entry(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return fEntries[static_cast<size_t>(index)].get();
}

QString TExportFileList::Key(int index) const {
  const TExportFileInfo* entry = Entry(index);
  return entry ? QString::number(entry->GroupNumber()) : QString();
}

int TExportFileList::NonAuxiliaryCount() const {
  return static_cast<int>(
      std::count_if(fEntries.begin(), fEntries.end(), [](const auto& e) { return !e->Auxiliary(); }));
}

void TExportFileList::Sort() {
  std::stable_sort(fEntries.begin(), fEntries.end(), [](const auto& a, const auto& b) {
    return QString::number(a->GroupNumber()).compare(QString::number(b->GroupNumber()), Qt::CaseInsensitive) < 0;
  });
}

int TExportFileList::Process(const TExportListSettings& settings, const TExportImageWriter& writer,
                             const TExportFileCallback& callback) {
  const TGraphicsFormatCollection& formats = TGraphicsFormatCollection::Instance();
  int handled = 0;
  int sequence = 0;
  bool first = true;
  QString lastDirectory;
  QString lastSource;
  // A copy of the pointers: the callback may add to the list.
  const auto entries = fEntries;
  for (const auto& entry : entries) {
    TExportFileInfo& file = *entry;
    if (first || file.TargetDirectory() != lastDirectory) {
      sequence = 0;
      lastDirectory = file.TargetDirectory();
    }
    if (first || file.SourceFileName() != lastSource) {
      ++sequence;
      lastSource = file.SourceFileName();
    }
    first = false;

    if (settings.RenameFile && formats.IsRegistered(file.TargetPath()))
      file.RenameToNumbered(settings.ExportFilePrefix, settings.ExportFileNrDigits, sequence);
    if (settings.ExportCase == 1 || settings.ExportCase == 2) file.ApplyCase(settings.ExportCase == 1);

    bool cancel = false;
    const bool resizable = TFileInfo::IsResizable(file.TargetPath());
    if (resizable && (!settings.FullSize || settings.UseImageText)) {
      if (!file.Done()) {
        ++handled;
        TExportImageJob job;
        job.Source = file.SourceFileName();
        job.Target = file.TargetPath();
        job.Size = settings.Size;
        job.WatermarkText =
            settings.UseWatermarkText ? file.ExpandTemplate(settings.WatermarkText, sequence) : QString();
        job.UseWatermarkImage = settings.UseWatermarkImage;
        job.UseWatermarkText = settings.UseWatermarkText;
        job.ImageText = settings.UseImageText ? file.ExpandTemplate(settings.ImageText, sequence) : QString();
        job.FullSize = settings.FullSize;
        job.Quality = settings.Quality;
        if (writer && writer(job)) {
          file.SetDone(true);
          cancel = callback && callback(file);
          if (!cancel) RunBatchFile(settings, file);
        }
      }
    } else {
      ++handled;
      file.Copy(settings.ForceImages);
      cancel = callback && callback(file);
      if (resizable && !cancel) RunBatchFile(settings, file);
    }
    if (cancel) break;
  }
  return handled;
}
