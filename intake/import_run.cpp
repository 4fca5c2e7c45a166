#include "intake/import_run.h"

#include "catalogue/catalogue.h"
#include "catalogue/dm_film.h"
#include "catalogue/dm_foto.h"
#include "catalogue/film.h"
#include "catalogue/foto.h"
#include "common/log.h"
#include "intake/extended_file_info.h"
#include "intake/import_controller.h"
#include "intake/import_file_list.h"
#include "intake/import_journal.h"
#include "store/dm_main.h"
#include "store/fb_database.h"
#include "store/import_options.h"
#include "store/import_settings.h"
#include "store/transaction_scope.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <utility>
#include <utility>
#include <vector>
#include <exception>

namespace {

const QString kWhere = QStringLiteral("TImportFileList.Import");

// Waits for a group's file work. On the thread of a running application the events go on being
// handled meanwhile, so a window stays responsive and its Cancel button is heard.
TPreparedGroup Await(QFuture<TPreparedGroup>& future) {
  if (!future.isFinished()) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->thread() == QThread::currentThread()) {
      QEventLoop loop;
      QFutureWatcher<TPreparedGroup> watcher;
      QObject::connect(&watcher, &QFutureWatcher<TPreparedGroup>::finished, &loop, &QEventLoop::quit);
      watcher.setFuture(future);
      if (!future.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
  }
  return future.result();
}

// Index statistics of tables that were empty when their indexes were made stay those of an empty
// table until refreshed, and the optimiser then ignores the indexes.
void RefreshIndexStatistics(TdmMain& main) {
  try {
    TFbQuery indexes(main.Database(),
                     QStringLiteral("select trim(rdb$index_name) from rdb$indices\n"
                                    "where rdb$relation_name in ('FOTO', 'KW_ASSOC', 'AL_ASSOC', 'REPRODUCTIES')"));
    QStringList names;
    indexes.Open();
    while (indexes.Next()) names << indexes.Value(0).toString();
    // The names come from the system table: plain identifiers (dialect 1 has no quoted ones).
    for (const QString& name : names) main.ExecSQL(QStringLiteral("SET STATISTICS INDEX %1").arg(name));
  } catch (const std::exception& e) {
    Log(kWhere, QStringLiteral("-- index statistics not refreshed: %1").arg(QString::fromUtf8(e.what())));
  }
}

}  // namespace

struct TImportRun::TPending {
  TExtendedFileInfo* Group;
  int Position;
  QFuture<TPreparedGroup> Work;
};

TImportRun::TImportRun(TCatalogue& catalogue, TImportFileList& list, TImportController& controller)
    : fCatalogue(catalogue),
      fList(list),
      fController(controller),
      fOptions(controller.Options()),
      fLookAhead(2 * std::max(1, QThreadPool::globalInstance()->maxThreadCount())) {}

QString TImportRun::SplitKey(const TExtendedFileInfo& group, int batchProcessingType) {
  switch (batchProcessingType) {
    case 1:
      return group.Directory();
    case 2:
      return group.FileDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    default:
      return {};
  }
}

bool TImportRun::Report(const QString& text, int position) {
  fList.SetProgress(text, position);
  if (fProgress && fProgress(fList)) fCancel = true;
  return fCancel;
}

void TImportRun::StartBatch(const TExtendedFileInfo& opener, int position) {
  const TImportSettings& settings = fController.Settings();
  const QString year = QString::number(settings.FirstBatchYear());
  // This number when it is free, else the next free one, claimed against other programs importing
  // into the archive at the same time. Past 999 there is no number: none is wrapped to 000.
  fBatchNumber = fCatalogue.Film().ReserveBatchNumber(year, fBatchNumber);
  auto batch = TPersObj::CreateNew<TFilm>();
  batch->SetYear(year);
  batch->SetNumber(QString::asprintf("%.3d", fBatchNumber));
  batch->SetFileDirectory(fOptions.TargetPath());
  batch->SetReportageId(settings.TargetSeries());
  batch->SetDescription(settings.BatchRemarks().isEmpty() ? opener.Directory() : settings.BatchRemarks());
  batch->SetMonth(QString::asprintf("%.2d", settings.Date().date().month()));
  batch->SetBrand(fOptions.Brand());
  batch->SetFilmType(fOptions.FilmType());
  fCatalogue.Film().SetDefaultLookups(*batch);
  batch->SetIso(settings.ISO());
  batch->SetDate(settings.Date());
  // Written at once, so that the number is seen taken when the claim goes; a batch that gets no
  // photo is taken away again at the end of the run.
  const bool saved = batch->Save();
  fCatalogue.Film().ReleaseBatchNumber(year, fBatchNumber);
  if (!saved) throw EDatabaseError(QStringLiteral("the batch %1/%2 could not be written").arg(year, batch->Number()));
  fStartedBatches.push_back(batch->Id());
  fBatch = &fList.AddBatch(std::move(batch));
  ++fTotals.Batches;
  Report(QStringLiteral("Add new batch: %1/%2").arg(fBatch->Year(), fBatch->Number()), position);
  if (BatchStarted) BatchStarted(*fBatch, false);
}

void TImportRun::RemoveEmptyBatches() {
  for (const int id : std::exchange(fStartedBatches, {})) {
    try {
      fCatalogue.Main().ExecSQL(
          QStringLiteral("delete from film where filmid = %1 and not exists (select 1 from foto where filmid = %1)").arg(id));
    } catch (const EDatabaseError& e) {
      Log(kWhere, QStringLiteral("Error: ") + e.Message());
    }
  }
}

void TImportRun::ContinueBatch(int filmId) {
  fBatch = &fList.AddBatch(TPersObj::CreateLoaded<TFilm>(filmId));
  ++fTotals.Batches;
  if (BatchStarted) BatchStarted(*fBatch, true);
}

int TImportRun::Execute(const TProgress& progress) {
  fProgress = progress;
  fCancel = false;
  fTotals = TImportTotals{};
  fTotals.Groups = fList.Count();
  const TImportSettings& settings = fController.Settings();
  const int type = fOptions.BatchProcessingType();
  const int limit = fOptions.MaxImagesPerBatch();

  std::deque<TPending> pending;
  // Photos are written in chunks of one transaction each: a commit waits for the disk, and one
  // per photo would cost more than everything else the import does. A chunk ends after
  // kChunkGroups photos or kChunkMs, so a window shows progress and little is at stake.
  constexpr int kChunkGroups = 64;
  constexpr qint64 kChunkMs = 1000;
  // Copies not yet catalogued are noted beside them: a killed run leaves nothing for good.
  TImportJournal journal(fOptions.TargetDirectory(), fOptions.TargetPath());
  std::optional<TTransactionScope> chunk;
  std::vector<std::pair<TExtendedFileInfo*, QStringList>> inChunk;
  QElapsedTimer chunkClock;
  const QString photoClass = TFoto::StaticClass().ClassName;
  TFbDatabase& db = fCatalogue.Main().Database();
  // Commits the chunk; when the archive refuses, its photos are gone and so go their files.
  const auto commitChunk = [&] {
    if (!chunk) return true;
    bool committed = false;
    try {
      committed = chunk->Commit();
    } catch (const EDatabaseError& e) {
      Log(kWhere, QStringLiteral("Error: ") + e.Message());
    }
    chunk.reset();
    TPersObj::EndIdReservation(db, photoClass);
    if (committed) {
      QStringList catalogued;
      for (const auto& [group, written] : inChunk) catalogued << group->Written() << written;
      journal.Catalogued(catalogued);
    }
    if (!committed) {
      for (auto& [group, written] : inChunk) {
        group->RemoveCopies(written);
        const QString line =
            QStringLiteral("Not catalogued: %1: the archive refused the write").arg(group->SourceFileName());
        Log(kWhere, line);
        Report(line, -1);
      }
      fTotals.Photos -= static_cast<int>(inChunk.size());
      fTotals.Failures += static_cast<int>(inChunk.size());
    }
    inChunk.clear();
    return committed;
  };
  // Catalogues the oldest group whose file work was started.
  const auto finishOldest = [&] {
    TPending next = std::move(pending.front());
    pending.pop_front();
    const TPreparedGroup prepared = Await(next.Work);
    for (const QString& note : prepared.Notes) {
      Log(kWhere, QStringLiteral("-- ") + note);
      Report(QStringLiteral("-- ") + note, next.Position);
    }
    if (!prepared.Damage.isEmpty()) {
      // No row will point to these files, so they go again; the source stays as it was.
      next.Group->RemoveCopies(prepared.Written);
      ++fTotals.Failures;
      const QString line = QStringLiteral("Not catalogued: %1: %2").arg(next.Group->SourceFileName(), prepared.Damage);
      Log(kWhere, line);
      Report(line, next.Position);
      return;
    }
    if (!chunk) {
      chunk.emplace();
      chunkClock.start();
      TPersObj::ReserveIds(db, photoClass, std::min<int>(kChunkGroups, static_cast<int>(pending.size()) + 1));
    }
    if (!prepared.Warning.isEmpty()) {
      ++fTotals.Damaged;
      Log(kWhere, prepared.Warning);
      Report(prepared.Warning, next.Position);
    }
    inChunk.emplace_back(next.Group, prepared.Written);
    ++fTotals.Photos;
    fController.ImportImage(*next.Group, prepared);
    if (static_cast<int>(inChunk.size()) >= kChunkGroups || chunkClock.elapsed() >= kChunkMs) {
      if (!commitChunk()) throw EDatabaseError(QStringLiteral("the archive refused to store the imported photos"));
    }
  };

  int result = 0;
  try {
    Report(QStringLiteral("Initializing import process"), -1);
    fList.ClearBatches();
    fBatch = nullptr;
    const QStringList exclusions = TImportFileList::Exclusions(fOptions.UseExcludes(), fOptions.Excludes());

    for (const QString& name : fList.Unreadable()) {
      ++fTotals.Failures;
      const QString line = QStringLiteral("Not catalogued: %1: its name is not valid UTF-8 text; rename the file").arg(name);
      Log(kWhere, line);
      Report(line, -1);
    }
    if (fList.Count() > 0) {
      if (fOptions.BatchProcessingUseExif()) {
        Report(QStringLiteral("Retreiving Exif dates"), -1);
        fList.ReadDatesTaken(
            [this](int position) { return Report(QStringLiteral("Retreiving Exif dates"), position); });
      }
      if (type == 1) {
        Report(QStringLiteral("Sorting files by directory"), -1);
        fList.SortBySourceName();
      } else {
        Report(QStringLiteral("Sorting files by date"), -1);
        fList.SortByDateTaken();
      }

      const QString year = QString::number(settings.FirstBatchYear());
      // Without a number the run starts a new batch after the year's highest; a number that is
      // taken is continued.
      const bool automatic = settings.FirstBatchNo() < 0;
      const int existing = automatic ? -1 : fCatalogue.Film().BatchId(year, settings.FirstBatchNo());
      fBatchNumber = automatic ? fCatalogue.Film().NextBatchNumber(year).toInt() : settings.FirstBatchNo();
      if (existing < 0) {
        fPhotoNumber = fOptions.PhotoStartNo();
      } else {
        fPhotoNumber = fOptions.PhotoStartNo() >= 2 ? fOptions.PhotoStartNo()
                                                    : fCatalogue.Foto().NextPhotoNumber(existing).toInt();
        ContinueBatch(existing);
      }
      Report(QStringLiteral("Start copying files to: ") + fOptions.TargetPath(), -1);

      fCountInBatch = 0;
      for (int i = 0; i < fList.Count() && !fCancel; ++i) {
        TExtendedFileInfo& group = *fList.Group(i);
        if (!fBatch) StartBatch(group, i);  // the first batch, numbered as asked
        if (fCountInBatch == 0) fCurrentKey = fPreviousKey = SplitKey(group, type);
        fPreviousKey = fCurrentKey;
        fCurrentKey = SplitKey(group, type);
        // A batch holding photo 999 is full: the run goes on in the next batch.
        const bool limitReached = fCountInBatch >= limit || fPhotoNumber > TdmFoto::kLastNumber;
        const bool split =
            type == 0 ? limitReached : (type == 1 || type == 2) && (fCurrentKey != fPreviousKey || limitReached);
        if (split) {
          // The photos so far are written first: the next batch's number is claimed in the open.
          if (!commitChunk()) throw EDatabaseError(QStringLiteral("the archive refused to store the imported photos"));
          ++fBatchNumber;
          fPhotoNumber = fOptions.PhotoStartNo();
          fCountInBatch = 0;
          StartBatch(group, i);
        }
        if (group.IsExcluded(exclusions)) {
          ++fTotals.Excluded;
          Report(QStringLiteral("-- Excluded: ") + group.SourceFileName(), i);
          continue;
        }

        TImportCopyOptions copy;
        copy.TargetDirectory = fOptions.TargetPath();
        copy.CopyImage = fOptions.CopyImage();
        copy.CopyRaw = fOptions.CopyRaw();
        copy.CopyThumbnail = fOptions.CopyThumbnail();
        copy.ConvertToJpeg = fOptions.ConvertAllToJpg();
        copy.Rename = fOptions.RenameCopiedFiles();
        copy.Year = settings.FirstBatchYear();
        copy.BatchNumber = fBatchNumber;
        copy.PhotoNumber = fPhotoNumber;
        copy.Batch = fBatch;
        const int copies = group.CopyToTarget(copy);
        Report(QStringLiteral("Copy"), i);
        ++fPhotoNumber;
        result += copies;
        fTotals.Copies = result;
        if (!group.Copied()) {
          ++fTotals.Failures;
          Log(kWhere, QStringLiteral("Copy failed: ") + group.CopyError());
          Report(QStringLiteral("Copy failed"), i);
          Report(QStringLiteral("-- ") + group.CopyError(), i);
        } else {
          journal.Copied(group.Written());
          pending.push_back({&group, i, QtConcurrent::run([this, &group] { return fController.Prepare(group); })});
        }
        ++fCountInBatch;
        while (static_cast<int>(pending.size()) >= fLookAhead) finishOldest();
      }
      // Groups copied before a cancel are catalogued all the same: their files are in place.
      while (!pending.empty()) finishOldest();
      if (!commitChunk()) throw EDatabaseError(QStringLiteral("the archive refused to store the imported photos"));
    }
  } catch (...) {
    // What was written before the error stays; a chunk the archive refuses takes its files along.
    commitChunk();
    // Groups copied ahead of the failing one get no photo row: take their files away again.
    while (!pending.empty()) {
      TPending next = std::move(pending.front());
      pending.pop_front();
      next.Work.waitForFinished();
      next.Group->RemoveCopies(next.Work.result().Written);
    }
    RemoveEmptyBatches();
    journal.Finish();
    fTotals.Cancelled = fCancel;
    Report(QStringLiteral("Finished import"), -1);
    throw;
  }
  RemoveEmptyBatches();
  journal.Finish();
  fTotals.Cancelled = fCancel;
  if (fTotals.Photos >= 100) RefreshIndexStatistics(fCatalogue.Main());
  Report(QStringLiteral("Finished import"), -1);
  return result;
}
