#include "intake/export_file_list.h"

#include "catalogue/foto.h"
#include "common/log.h"
#include "common/vx_files.h"
#include "common/vx_utils.h"
#include "imaging/graphics_format_collection.h"

#include <QFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <deque>

namespace {

// One entry's work, decided on the caller's thread before any of it starts.
struct TStep {
  std::shared_ptr<TExportFileInfo> File;
  bool Write = false;  // through the writer; else a copy
  bool Batch = false;  // the batch file runs on it afterwards
  TExportImageJob Job;
};

void RunBatchFile(const TExportListSettings& settings, const TExportFileInfo& file) {
  if (!settings.ExecuteBatch) return;
  // An argument list, not a command line: the target path needs no quoting.
  const int code = vx_utils::RunAndWait(settings.BatchFile, {file.TargetPath()}, settings.BatchTimeLimitMs);
  if (code != 0)
    Log(QStringLiteral("TExportFileList.Process"),
        QStringLiteral("batch file %1 on %2 ended with %3").arg(settings.BatchFile, file.TargetPath()).arg(code));
}

// The writer's job for file: templates filled and the photo's texts read, here on the archive's
// thread, so that the worker never touches the archive.
TExportImageJob MakeJob(const TExportListSettings& settings, const TExportFileInfo& file, int sequence) {
  const std::unique_ptr<TFoto> photo = file.Photo();
  TExportImageJob job;
  job.Source = file.SourceFileName();
  job.Target = file.TargetPath();
  job.Size = settings.Size;
  job.UseWatermarkImage = settings.UseWatermarkImage;
  job.UseWatermarkText = settings.UseWatermarkText;
  if (settings.UseWatermarkText)
    job.WatermarkText = TExportFileInfo::ExpandTemplate(settings.WatermarkText, sequence, photo.get());
  if (settings.UseImageText) job.ImageText = TExportFileInfo::ExpandTemplate(settings.ImageText, sequence, photo.get());
  job.FullSize = settings.FullSize;
  job.Quality = settings.Quality;
  if (photo) {
    job.PhotoId = photo->Id();
    job.Description = photo->Description();
    job.Keywords = photo->KeywordTexts();
    job.Photographer = photo->Photographer();
  }
  return job;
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

  // Names first: numbering depends on the order, and the templates read the archive.
  std::vector<TStep> steps;
  steps.reserve(fEntries.size());
  int sequence = 0;
  bool first = true;
  QString lastDirectory;
  QString lastSource;
  for (const auto& entry : fEntries) {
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

    TStep step;
    step.File = entry;
    const bool resizable = TFileInfo::IsResizable(file.TargetPath());
    step.Batch = resizable;
    // A watermark is drawn even into a full-size picture: copying it would send it out unmarked.
    const bool drawn =
        !settings.FullSize || settings.UseImageText || settings.UseWatermarkImage || settings.UseWatermarkText;
    if (resizable && drawn) {
      if (file.Done()) continue;
      step.Write = true;
      step.Job = MakeJob(settings, file, sequence);
    }
    steps.push_back(std::move(step));
  }

  // Then the work, a few entries ahead of the reports, which keep the list's order.
  std::atomic_bool stopped{false};
  auto work = [&](TStep* step) {
    if (stopped) return false;
    TExportFileInfo& file = *step->File;
    if (!step->Write) return file.Copy(settings.ForceImages);
    // A picture exported onto itself would replace the archive's original with the smaller copy.
    if (vx_files::SamePath(step->Job.Source, step->Job.Target)) {
      file.SetError(QStringLiteral("the target is the source itself"));
      return false;
    }
    QString error;
    if (writer && writer(step->Job, &error)) return true;
    file.SetError(writer ? error : QStringLiteral("no image writer"));
    return false;
  };
  QThreadPool pool;
  pool.setMaxThreadCount(settings.Workers > 0 ? settings.Workers : std::max(1, QThread::idealThreadCount()));
  const size_t ahead = size_t(pool.maxThreadCount());  // one worker: nothing starts before its turn
  std::deque<QFuture<bool>> running;
  size_t next = 0;
  int handled = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    while (next < steps.size() && next < i + ahead) running.push_back(QtConcurrent::run(&pool, work, &steps[next++]));
    const bool ok = running.front().result();
    running.pop_front();
    ++handled;
    TStep& step = steps[i];
    TExportFileInfo& file = *step.File;
    if (step.Write && ok) {
      file.SetError({});
      file.SetDone(true);
    }
    const bool cancel = callback && callback(file);
    if (cancel) {
      stopped = true;
      break;
    }
    if (ok && step.Batch) RunBatchFile(settings, file);
  }
  for (QFuture<bool>& future : running) future.waitForFinished();
  return handled;
}
